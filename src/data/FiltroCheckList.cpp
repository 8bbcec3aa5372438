#include "data/Funcoes.h"

#include "platform/db/SqlText.h"

#include <QListWidget>

QString FiltroCheckList(const QListWidget *lista, const QString &campo)
{
    QStringList condicoes;
    for (int i = 0; lista && i < lista->count() && condicoes.size() < 15; ++i) {
        const QListWidgetItem *item = lista->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString texto = item->text();
        condicoes << (texto.isEmpty()
                          ? QStringLiteral(" ") + campo + QStringLiteral(" IS NULL")
                          : QStringLiteral(" ") + campo + QStringLiteral(" = ")
                                + platform::db::quoteLiteral(texto));
    }
    if (condicoes.isEmpty())
        return {};
    QString junto;
    for (int i = 0; i < condicoes.size(); ++i)
        junto += (i ? QStringLiteral(" or ") : QString()) + QStringLiteral(" ") + condicoes.at(i);
    return QStringLiteral("(") + junto + QStringLiteral(")");
}
