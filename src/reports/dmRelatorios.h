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

#include "platform/ui/HeadlessInteraction.h"
#include "reports/TelasRelatorio.h"
#include <QVariantMap>

#include <optional>

class TFDConnection;
class TContexto;
class QObject;
namespace platform::ui {
class Interaction;
}
namespace platform::db {
class DbError;
class Transaction;
} // namespace platform::db

namespace printing {
class Relatorio;
}

class TdmRelatorios : public QObject
{
    Q_OBJECT
public:
    // ctx: whose interaction shows the boxes and dialogs (the process's default without one).
    TdmRelatorios(TFDConnection &conexao, QObject *owner = nullptr, TContexto *ctx = nullptr);
    ~TdmRelatorios() override;

    TFDConnection &Conexao() const { return m_conexao; }

    // One stored layout as the lists show it.
    struct Linha
    {
        qint64 chave = 0;
        QString nome;
        QDateTime modificado;
        QString padrao;
        // A row that comes with the suite (CHAVE_VELANORI filled): never changed, renamed
        // or deleted here.
        bool daSuite = false;
    };

    // True when the last CarregarLayoutPadrao loaded a stored layout.
    bool bCarregouLayoutPadrao = false;

    // Replaces RELATORIO's layout with the default layout stored for its set (form
    // NOMELAYOUT, component RELATORIO's name); with several defaults the user picks one
    // in the chooser (telas()). Without any the report keeps its own layout. A stored value that is
    // not a layout of ours is refused (data::Exception) and the report keeps its layout.
    void CarregarLayoutPadrao(QObject *FORM, const QString &NOMELAYOUT, printing::Relatorio &RELATORIO);
    // What the two reports do before they print: CarregarLayoutPadrao, and when the stored
    // default cannot be used, the error box naming the layout and why, and false (the
    // report is not printed; nothing escapes to the screen that asked for the print).
    bool CarregarLayoutPadraoParaImprimir(QObject *FORM, const QString &NOMELAYOUT, printing::Relatorio &RELATORIO);
    // Imports the layout file ARQUIVO of the report-layout folder (then of the data folder)
    // as the new default of the set and renames the file "_IMPORTADO_" + ARQUIVO.
    void ImportarArquivoLayout(const QString &FORMULARIO, const QString &ARQUIVO, printing::Relatorio &RELATORIO);

    // Stores a layout as a new row of the set (the layout manager's write, numbered
    // MAX(CODIGO) + 1 over the whole table; an imported row keeps CODIGO 0); answers its key.
    qint64 GravarLayout(const QString &FORMULARIO, const QString &COMPONENTE, const QString &NOME,
                        const QByteArray &LAYOUT, bool padrao, bool numerar = true);
    // The default layouts of a set, in name order.
    QList<Linha> LayoutsPadrao(const QString &FORMULARIO, const QString &COMPONENTE);

    // Every layout of a set, default or not, in name order (rows of one name by key).
    QList<Linha> Layouts(const QString &FORMULARIO, const QString &COMPONENTE);
    // The stored bytes of one row; empty when the row is gone. A row larger than the cap of
    // the files handed to the module (data::tamanhoMaximoArquivo) is refused with
    // printing::ErroLayout before its bytes are read.
    QByteArray LayoutDaChave(qint64 chave);
    // The writes of the layout manager, each in its own transaction (or the caller's).
    // The row is named by its key; the suite's rows are left alone by the first three
    // (false: no row of ours has that key).
    bool AtualizarLayout(qint64 chave, const QByteArray &LAYOUT);
    bool Renomear(qint64 chave, const QString &NOME);
    bool Excluir(qint64 chave);
    bool MarcarPadrao(qint64 chave);
    // Every row of the set back to PADRAO = 'N'.
    void RestaurarOriginal(const QString &FORMULARIO, const QString &COMPONENTE);

    // Opens the layout manager over RELATORIO (the live report it previews, edits and
    // stores); "Incluir" starts from the layout REL_ORIGINAL holds at this call. ARQUIVO
    // (a work-file name) is kept for the callers and not used.
    void AbrirGerenciadorLayout(const QString &FORMULARIO, const QString &ARQUIVO, printing::Relatorio &RELATORIO,
                                printing::Relatorio &REL_ORIGINAL);

    // The screens the reports show (preview, printer, chooser, manager): the ones installed,
    // or none (TTelasRelatorioAusentes). The installed ones must outlive the module.
    ITelasRelatorio &telas() const { return m_telas ? *m_telas : m_semTelas; }
    void defineTelas(ITelasRelatorio *telas) { m_telas = telas; }

    // The context's interaction; without a context, a headless one of its own.
    platform::ui::Interaction &interacao() const;
    TContexto *contexto() const { return m_ctx; }

    // " AND DB = n " for the connection's entity; empty without an entity column.
    QString CondicaoEntidade() const;
    // Days since 30 December 1899, the fraction being the time of day.
    static double paraDataHora(const QDateTime &momento);
    static QDateTime deDataHora(double dias);

private:
    int entidade() const;
    // Runs one write in a transaction of its own (or the caller's); a database error goes
    // to the translator and is thrown on. Answers the rows the statement touched.
    qint64 escreve(const QString &sql, const QVariantMap &parametros);
    // The transaction a write runs in: the connection's open one (the caller's), else
    // `propria`, started here. The write commits `propria` once it is done; however else it
    // ends, `propria` rolls back as it goes.
    platform::db::Transaction &transacao(std::optional<platform::db::Transaction> &propria);
    // One statement with its parameters in tr; the rows it touched.
    qint64 executa(platform::db::Transaction &tr, const QString &sql, const QVariantMap &parametros);
    qint64 gravaLayout(platform::db::Transaction &tr, const QString &FORMULARIO, const QString &COMPONENTE,
                       const QString &NOME, const QByteArray &LAYOUT, bool padrao, bool numerar);
    // The database error of a write, through the translator of the context (or the headless one).
    void trataErroBanco(const platform::db::DbError &e);

    TFDConnection &m_conexao;
    TContexto *m_ctx = nullptr;
    // Where the boxes go without a context: nobody answers them (headless, kept).
    mutable platform::ui::HeadlessInteraction m_semContexto;
    ITelasRelatorio *m_telas = nullptr;
    mutable TTelasRelatorioAusentes m_semTelas;
};
