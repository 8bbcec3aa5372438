#pragma once
// The status list of a generation screen as a user reads it after a run: each line's caption
// (written out by the test) shown whole, or its start where the first column (440 wide) is too
// narrow for it, and the whole caption read in the tip a user gets hovering over the line; the
// headings and the values of the other columns whole. Answers what a user would not read so.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace linhasDoStatus {

inline QStringList confere(QTreeWidget *lista, const QStringList &legendas)
{
    QStringList falhas;
    if (lista->topLevelItemCount() != legendas.size())
        falhas << QStringLiteral("%1 linhas, esperadas %2").arg(lista->topLevelItemCount()).arg(legendas.size());
    QHeaderView *cab = lista->header();
    if (cab->sectionSize(0) != 440)
        falhas << QStringLiteral("a coluna \"Arquivo Gerado\" com %1 de largura").arg(cab->sectionSize(0));
    const QStringList titulos = {QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"), QStringLiteral("Data"),
                                 QStringLiteral("Erros")};
    for (int c = 0; c < titulos.size(); ++c) {
        if (lista->headerItem()->text(c) != titulos.at(c))
            falhas << QStringLiteral("cabeçalho ") + lista->headerItem()->text(c);
        if (cab->sectionSize(c) < cab->sectionSizeHint(c))
            falhas << QStringLiteral("cabeçalho cortado ") + titulos.at(c);
    }
    for (int r = 0; r < std::min(int(legendas.size()), lista->topLevelItemCount()); ++r) {
        QTreeWidgetItem *item = lista->topLevelItem(r);
        const QString &legenda = legendas.at(r);
        if (item->text(0) != legenda)
            falhas << QStringLiteral("linha %1: ").arg(r) + item->text(0);
        const QModelIndex i0 = lista->model()->index(r, 0);
        // Longer than the column: what shows is its start ("…" at the end).
        if (lista->visualRect(i0).width() < lista->sizeHintForIndex(i0).width()
            && lista->textElideMode() != Qt::ElideRight)
            falhas << QStringLiteral("linha %1 cortada fora do fim").arg(r);
        for (int c = 1; c < 3; ++c) {
            const QModelIndex i = lista->model()->index(r, c);
            if (lista->visualRect(i).width() < lista->sizeHintForIndex(i).width())
                falhas << QStringLiteral("linha %1 coluna %2 cortada: ").arg(r).arg(c) + i.data().toString();
        }
        // The mouse resting on the line.
        lista->scrollToItem(item);
        const QPoint ponto = lista->visualRect(i0).center();
        QTest::mouseMove(lista->viewport(), ponto);
        QHelpEvent dica(QEvent::ToolTip, ponto, lista->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(lista->viewport(), &dica);
        if (!QToolTip::isVisible() || QToolTip::text() != legenda)
            falhas << QStringLiteral("linha %1: dica \"%2\"")
                          .arg(r)
                          .arg(QToolTip::isVisible() ? QToolTip::text() : QString());
        QToolTip::hideText();
    }
    return falhas;
}

} // namespace linhasDoStatus
