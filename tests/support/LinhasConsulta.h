#pragma once
// The rows a statement gives, each as its columns joined by "|" (a null as "<null>", CHAR
// padding dropped), so a test compares them with the rows written out.
#include "platform/db/Query.h"

#include <QStringList>

inline QStringList linhasConsulta(platform::db::Query &q)
{
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.columnCount(); ++i) {
            QString v = q.isNull(i) ? QStringLiteral("<null>") : q.asString(i);
            while (v.endsWith(QLatin1Char(' ')))
                v.chop(1);
            colunas << v;
        }
        linhas << colunas.join(QLatin1Char('|'));
    }
    q.close();
    return linhas;
}

// The column names of a statement's rows, in order.
inline QStringList colunasConsulta(const platform::db::Query &q)
{
    QStringList nomes;
    for (int i = 0; i < q.columnCount(); ++i)
        nomes << q.column(i).name;
    return nomes;
}
