/*
 * Builds a stacked bar of captioned button groups and switches between them. Groups are recorded
 * in one list, which the button, query and click routines search by frame pointer, so a group must
 * be added before its buttons. A caption click goes through one handler that either folds its own
 * group or opens it and folds the others.
 */
#include "app/GrupoBotoes.h"

#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kEstilo
    = "TGrupoBotoes { background: rgb(0,127,127); }"
      "QFrame#grupo { background: rgb(0,127,127); border: 4px solid rgb(0,127,127); }"
      "QToolButton[papel=\"titulo\"] { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #e8f4f4,"
      " stop:1 #9fcfcf); color: black; font-weight: bold; border: 1px solid #005f5f; padding: 4px;"
      " text-align: left; }"
      "QToolButton[papel=\"botao\"] { background: transparent; color: white; font-weight: bold;"
      " border: none; padding: 6px; }"
      "QToolButton[papel=\"botao\"]:hover { background: rgb(0,159,159); }";

} // namespace

TGrupoBotoes::TGrupoBotoes(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(kEstilo));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(4);
    // The trailing stretch takes the spare height, keeping the groups packed at the top;
    // adicionaGrupo relies on it staying last.
    m_layout->addStretch(1);
}

QFrame *TGrupoBotoes::adicionaGrupo(const QString &nome, const QString &titulo, bool aberto, bool fixo)
{
    Grupo g;
    g.quadro = new QFrame(this);
    g.quadro->setObjectName(nome);
    g.quadro->setAttribute(Qt::WA_StyledBackground, true);
    auto *lay = new QVBoxLayout(g.quadro);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    g.titulo = new QToolButton(g.quadro);
    g.titulo->setObjectName(nome + QStringLiteral("Titulo"));
    g.titulo->setProperty("papel", QStringLiteral("titulo"));
    g.titulo->setText(titulo);
    g.titulo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    g.titulo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lay->addWidget(g.titulo);
    g.corpo = new QWidget(g.quadro);
    auto *corpo = new QVBoxLayout(g.corpo);
    corpo->setContentsMargins(2, 6, 2, 6);
    corpo->setSpacing(6);
    lay->addWidget(g.corpo);
    g.corpo->setVisible(aberto);
    g.fixo = fixo;
    // Inserts just before the stretch: with two groups present count() is 3, so the third goes in
    // at index 2.
    m_layout->insertWidget(m_layout->count() - 1, g.quadro);
    QFrame *quadro = g.quadro;
    // Captures the frame pointer, not the local g, which is gone by the time of a click.
    connect(g.titulo, &QToolButton::clicked, this, [this, quadro] { clicouTitulo(quadro); });
    m_grupos << g;
    return quadro;
}

// Answers nullptr when the frame did not come from adicionaGrupo.
QToolButton *TGrupoBotoes::adicionaBotao(QFrame *grupo, const QString &nome, const QString &titulo, const QIcon &icone)
{
    for (const Grupo &g : m_grupos) {
        if (g.quadro != grupo)
            continue;
        auto *b = new QToolButton(g.corpo);
        b->setObjectName(nome);
        b->setProperty("papel", QStringLiteral("botao"));
        b->setText(titulo);
        b->setIcon(icone);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        static_cast<QVBoxLayout *>(g.corpo->layout())->addWidget(b);
        return b;
    }
    return nullptr;
}

void TGrupoBotoes::abre(QFrame *grupo)
{
    // One pass opens the match and folds the rest, fixed groups included; an unknown frame folds
    // them all.
    for (const Grupo &g : m_grupos)
        g.corpo->setVisible(g.quadro == grupo);
}

bool TGrupoBotoes::aberto(const QFrame *grupo) const
{
    for (const Grupo &g : m_grupos)
        if (g.quadro == grupo)
            return !g.corpo->isHidden();
    return false;
}

void TGrupoBotoes::clicouTitulo(QFrame *grupo)
{
    for (const Grupo &g : m_grupos) {
        if (g.quadro != grupo)
            continue;
        if (aberto(grupo)) {
            // A fixed group ignores a click on its own open caption.
            if (!g.fixo)
                g.corpo->setVisible(false);
        } else {
            abre(grupo);
        }
        return;
    }
}
