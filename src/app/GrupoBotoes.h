#pragma once
// The left-hand group bar of the main window: groups stacked top to bottom, each with a
// caption strip and a body of flat buttons; one group open at a time.
#include <QFrame>
#include <QList>

class QToolButton;
class QVBoxLayout;

class TGrupoBotoes : public QFrame
{
    Q_OBJECT
public:
    explicit TGrupoBotoes(QWidget *parent = nullptr);

    // A new group (its frame carries objectName nome); fixo: it stays open when its
    // caption is clicked.
    QFrame *adicionaGrupo(const QString &nome, const QString &titulo, bool aberto, bool fixo = false);
    // A flat button with its glyph above the caption, in the group's body.
    QToolButton *adicionaBotao(QFrame *grupo, const QString &nome, const QString &titulo, const QIcon &icone);

    void abre(QFrame *grupo);
    bool aberto(const QFrame *grupo) const;

private:
    struct Grupo
    {
        QFrame *quadro = nullptr;
        QToolButton *titulo = nullptr;
        QWidget *corpo = nullptr;
        bool fixo = false;
    };
    void clicouTitulo(QFrame *grupo);

    QList<Grupo> m_grupos;
    QVBoxLayout *m_layout = nullptr;
};
