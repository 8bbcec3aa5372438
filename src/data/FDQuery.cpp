/*
 * Runs the dataset's command text as a statement through its connection, with the overloads
 * storing text and parameters first and then sharing the plain ExecSQL().
 */
#include "data/FDQuery.h"

#include "data/FDConnection.h"
#include "platform/db/DbError.h"

TFDQuery::TFDQuery(TFDConnection *connection, QObject *parent)
    : TFDDataSet(connection, parent)
{ }

qint64 TFDQuery::ExecSQL()
{
    if (!fdConnection())
        throw platform::db::DbError(QStringLiteral("Consulta sem conexão: %1").arg(objectName()));
    QVariantMap params;
    for (const QString &name : paramNames())
        params.insert(name, param(name));
    return fdConnection()->execSQL(commandText(), params);
}

qint64 TFDQuery::ExecSQL(const QString &sql)
{
    // The open rows belong to the old text, so the dataset is closed before the text changes.
    if (isActive())
        close();
    setCommandText(sql);
    return ExecSQL();
}

qint64 TFDQuery::ExecSQL(const QString &sql, const QVariantMap &params)
{
    if (isActive())
        close();
    setCommandText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        setParam(it.key(), it.value());
    return ExecSQL();
}
