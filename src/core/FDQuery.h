#pragma once
// The project's query over a TFDConnection: connects on first use, joins the
// connection's transaction while one is active, stamps the connection's activity, and
// builds field definitions with the key-column rule (PK_ fields and DB optional).
#include "platform/dataset/FieldDef.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class TFDConnection;

class TFDQuery
{
public:
    explicit TFDQuery(TFDConnection &connection, const QString &sql = {});
    ~TFDQuery();
    TFDQuery(const TFDQuery &) = delete;
    TFDQuery &operator=(const TFDQuery &) = delete;

    TFDConnection &connection() const { return *m_connection; }

    void setSQL(const QString &sql);
    QString sql() const;
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // Runs a statement that returns rows and stands before the first one.
    void open();
    bool next();
    void close();
    bool active() const;
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    int indexOf(const QString &name) const;
    const QList<platform::db::Column> &columns() const;

    // Statements: each answers the rows affected.
    qint64 execSQL();
    qint64 execSQL(const QString &sql);
    qint64 execSQL(const QString &sql, const QVariantMap &params);

    // Field definitions of the result, PK_ fields and DB made optional when the
    // key-column rule applies.
    QList<platform::FieldDef> fieldDefs() const;

    // True for the names the key-column rule concerns.
    static bool isKeyOrEntityName(const QString &name);
    // Clears the required mark of PK_ fields and DB when the rule applies.
    static void applyKeyColumnRule(QList<platform::FieldDef> &defs);
    // Takes PK_ fields out of the update key and their columns' unique mark when the
    // rule applies. Nothing calls it: the update key keeps its PK_ fields.
    static void setFieldAttributes(QList<platform::FieldDef> &defs);
    // The dataset type of a result column.
    static platform::FieldDef fieldDefOf(const platform::db::Column &column);

private:
    void prepareRun();

    TFDConnection *m_connection;
    std::unique_ptr<platform::db::Query> m_query;
};
