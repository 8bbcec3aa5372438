#pragma once
// The report-layout data module: created at start-up on the current exercise's
// connection (the program owns it); the layout store and its manager work through it.
// The stored layouts of one report (its "set") are the rows of RB_RELATORIOS in folder
// 0 with the report's form and component names, upper-cased, and the session's entity
// when the database keeps one (the entity context of the connection).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class TFDConnection;
class QObject;
namespace platform::ui {
class Interaction;
}

namespace report {
class Relatorio;
}

class TdmRelatorios : public QObject
{
    Q_OBJECT
public:
    // ui: where its boxes and the layout chooser go (its context's interaction).
    TdmRelatorios(platform::ui::Interaction &ui, TFDConnection &conexao, QObject *owner = nullptr);
    ~TdmRelatorios() override;

    TFDConnection &Conexao() const { return m_conexao; }

    // One stored layout as the lists show it.
    struct Linha
    {
        qint64 chave = 0;
        QString nome;
        QDateTime modificado;
        QString padrao;
    };

    // True when the last CarregarLayoutPadrao loaded a stored layout.
    bool bCarregouLayoutPadrao = false;

    // Replaces RELATORIO's layout with the default layout stored for its set (form
    // NOMELAYOUT, component RELATORIO's name); with several defaults the user picks one
    // in the chooser. Without any the report keeps its own layout. A stored value that is
    // not a layout of ours is refused (core::Exception) and the report keeps its layout.
    void CarregarLayoutPadrao(QObject *FORM, const QString &NOMELAYOUT, report::Relatorio &RELATORIO);
    // Imports the layout file ARQUIVO of the report-layout folder (then of the data folder)
    // as the new default of the set and renames the file "_IMPORTADO_" + ARQUIVO.
    void ImportarArquivoLayout(const QString &FORMULARIO, const QString &ARQUIVO, report::Relatorio &RELATORIO);

    // Stores a layout as a new row of the set (the layout manager's write, numbered
    // MAX(CODIGO) + 1 over the whole table; an imported row keeps CODIGO 0); answers its key.
    qint64 GravarLayout(const QString &FORMULARIO, const QString &COMPONENTE, const QString &NOME,
                        const QByteArray &LAYOUT, bool padrao, bool numerar = true);
    // The default layouts of a set, in name order.
    QList<Linha> LayoutsPadrao(const QString &FORMULARIO, const QString &COMPONENTE);

    // " AND DB = n " for the connection's entity; empty without an entity column.
    QString CondicaoEntidade() const;
    // Days since 30 December 1899, the fraction being the time of day.
    static double paraDataHora(const QDateTime &momento);
    static QDateTime deDataHora(double dias);

private:
    QByteArray layoutDaChave(qint64 chave);
    int entidade() const;

    platform::ui::Interaction &m_ui;
    TFDConnection &m_conexao;
};
