#pragma once
// What the report screens' tests read off a screen as its user meets it: the controls the
// Tab key visits, and how a check box draws its box; and the answer a user gives their
// application-code look-up.
#include "components/FrmPesquisaVinculo.h"
#include "usuario/ComoUsuario.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The words of a text separated by blanks (names written down in one line).
inline QStringList palavras(const char *texto) { return QString::fromLatin1(texto).split(QLatin1Char(' ')); }

// The controls the Tab key visits, in order, from inicio round to it again: each widget
// of the focus chain that is shown, enabled and takes the focus by Tab itself (not through
// a proxy, as Tab skips those), named by the
// nearest of itself and its ancestors whose name nomes lists (a control's parts are the
// control), else by its own name or class; a control met twice in a row counts once.
inline QStringList cadeiaDeTab(QWidget *inicio, const QStringList &nomes)
{
    QStringList r;
    QWidget *w = inicio;
    int passos = 0;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(inicio->window())
            && w->isEnabled()) {
            QString nome;
            for (QWidget *p = w; p && nome.isEmpty(); p = p->parentWidget())
                if (nomes.contains(p->objectName()))
                    nome = p->objectName();
            if (nome.isEmpty())
                nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            if (r.isEmpty() || r.last() != nome)
                r << nome;
        }
        w = w->nextInFocusChain();
    } while (w && w != inicio && ++passos < 5000);
    return r;
}

// The picture of a check box's 13 x 13 box as the box draws it.
inline QImage caixaDe(QCheckBox *c)
{
    // Grabbed first: a box on a page not shown yet takes its place in its layout (and its
    // style) as it is painted.
    const QImage img = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyleOptionButton opcao;
    opcao.initFrom(c);
    const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, c);
    return img.copy(QRect(r.left() + (r.width() - 13) / 2, r.top() + (r.height() - 13) / 2, 13, 13));
}

// A scripted answer that picks a code in the application-code look-up as a user does: the
// code's line clicked in the tree, then "Confirmar".
inline std::function<int(QWidget &)> escolheVinculo(const QString &grupo, const QString &codigo)
{
    return [grupo, codigo](QWidget &w) {
        auto &p = dynamic_cast<TFrmPesquisaVinculo &>(w);
        p.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&p));
        const QString rotulo = grupo + QLatin1Char(' ') + codigo + QStringLiteral("   ");
        QTreeWidgetItem *achado = nullptr;
        for (int i = 0; i < p.TreeView1->topLevelItemCount() && !achado; ++i)
            for (int j = 0; j < p.TreeView1->topLevelItem(i)->childCount(); ++j)
                if (p.TreeView1->topLevelItem(i)->child(j)->text(0).startsWith(rotulo))
                    achado = p.TreeView1->topLevelItem(i)->child(j);
        EXPECT_NE(achado, nullptr) << rotulo.toStdString();
        if (!achado || !comoUsuario::clicaCelula(p.TreeView1, p.TreeView1->indexFromItem(achado))
            || !comoUsuario::pressiona(p.BtnConfirmar)) {
            p.reject();
            return int(QDialog::Rejected);
        }
        EXPECT_FALSE(p.isVisible());
        return p.result();
    };
}

} // namespace testsupport
