#pragma once
// The project's query: a TFDDataSet that also runs statements.
#include "data/FDDataSet.h"

#include <QVariantMap>

class TFDQuery : public TFDDataSet
{
    Q_OBJECT
public:
    explicit TFDQuery(TFDConnection *connection = nullptr, QObject *parent = nullptr);

    // Runs the command text with the parameters set; answers the rows affected. Runs in
    // the connection's transaction while one is active.
    qint64 ExecSQL();
    qint64 ExecSQL(const QString &sql);
    qint64 ExecSQL(const QString &sql, const QVariantMap &params);
};
