/*
 * Wraps one platform query and ties each run to the connection's present state. Both open() and
 * execSQL() go through prepareRun(); open() leaves the result to be read with next() and value(),
 * while execSQL() closes it and answers a count. The SQL text is set first, then its parameters,
 * then the query is run. Result columns become dataset field definitions, on which the key-column
 * rule is applied last.
 */
#include "core/FDQuery.h"

#include "core/FDConnection.h"
#include "core/InterceptFlags.h"

// The connection is kept as a plain pointer and must outlive the query. It need not be connected
// yet, since prepareRun() sees to that.
TFDQuery::TFDQuery(TFDConnection &connection, const QString &sql)
    : m_connection(&connection),
      m_query(std::make_unique<platform::db::Query>(connection.connection(), sql))
{
}

TFDQuery::~TFDQuery() = default;

void TFDQuery::setSQL(const QString &sql)
{
    m_query->setSql(sql);
}

QString TFDQuery::sql() const
{
    return m_query->sql();
}

QStringList TFDQuery::paramNames() const
{
    return m_query->paramNames();
}

bool TFDQuery::hasParam(const QString &name) const
{
    return m_query->hasParam(name);
}

void TFDQuery::setParam(const QString &name, const QVariant &value)
{
    m_query->setParam(name, value);
}

QVariant TFDQuery::param(const QString &name) const
{
    return m_query->param(name);
}

void TFDQuery::prepareRun()
{
    // The former result is closed before anything else changes. The transaction is asked for on
    // each run and only after connecting, so a query created before a transaction began still
    // joins it.
    m_query->close();
    m_connection->ensureConnected();
    m_query->setTransaction(m_connection->activeTransaction());
    m_connection->updateActivity();
}

void TFDQuery::open()
{
    prepareRun();
    m_query->exec();
}

bool TFDQuery::next()
{
    return m_query->next();
}

void TFDQuery::close()
{
    m_query->close();
}

bool TFDQuery::active() const
{
    return m_query->isActive();
}

QVariant TFDQuery::value(const QString &name) const
{
    return m_query->value(name);
}

QVariant TFDQuery::value(int index) const
{
    return m_query->value(index);
}

int TFDQuery::indexOf(const QString &name) const
{
    return m_query->indexOf(name);
}

const QList<platform::db::Column> &TFDQuery::columns() const
{
    return m_query->columns();
}

qint64 TFDQuery::execSQL()
{
    prepareRun();
    m_query->exec();
    // The count is read while the statement is still open, before close() ends it.
    const qint64 rows = m_query->rowsAffected();
    m_query->close();
    return rows;
}

qint64 TFDQuery::execSQL(const QString &sql)
{
    setSQL(sql);
    return execSQL();
}

qint64 TFDQuery::execSQL(const QString &sql, const QVariantMap &params)
{
    // The text goes first, because the parameter names belong to the new statement.
    setSQL(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        setParam(it.key(), it.value());
    return execSQL();
}

// Letter case is ignored, and DB must be the whole name: "pk_cli" and "db" match, "DBX" does not.
bool TFDQuery::isKeyOrEntityName(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.startsWith(QLatin1String("PK_")) || upper == QLatin1String("DB");
}

void TFDQuery::applyKeyColumnRule(QList<platform::FieldDef> &defs)
{
    if (!TInterceptFlags::keyRuleApplies())
        return;
    // The list is changed in place. The name in the result decides, so a column given a PK_ alias
    // is made optional too.
    for (auto &def : defs)
        if (isKeyOrEntityName(def.name))
            def.required = false;
}

void TFDQuery::setFieldAttributes(QList<platform::FieldDef> &defs)
{
    if (!TInterceptFlags::keyRuleApplies())
        return;
    for (auto &def : defs) {
        if (def.name.toUpper().startsWith(QLatin1String("PK_")))
            def.inKey = false;
        if (def.origin.toUpper().startsWith(QLatin1String("PK_")))
            def.unique = false;
    }
}

platform::FieldDef TFDQuery::fieldDefOf(const platform::db::Column &c)
{
    using DT = platform::db::FieldType;
    using T = platform::FieldType;
    platform::FieldDef d;
    // The name is the one in the result and the origin is the table's column: ID AS PK_CLI gives
    // the name PK_CLI and the origin ID.
    d.name = c.name;
    d.relation = c.relation;
    d.origin = c.field;
    d.required = !c.nullable;
    switch (c.type) {
    case DT::SmallInt: d.type = T::SmallInt; break;
    case DT::Integer: d.type = T::Integer; break;
    case DT::BigInt: d.type = T::BigInt; break;
    // Numeric columns stay exact decimals with their scale, while the floating types become
    // Double.
    case DT::Numeric: d.type = T::Decimal; d.scale = c.scale; break;
    case DT::Float:
    case DT::Double: d.type = T::Double; break;
    case DT::Date: d.type = T::Date; break;
    case DT::Time: d.type = T::Time; break;
    case DT::Timestamp: d.type = T::DateTime; break;
    case DT::Char: d.type = T::FixedChar; d.size = c.size; break;
    case DT::VarChar: d.type = T::String; d.size = c.size; break;
    case DT::TextBlob: d.type = T::Memo; break;
    case DT::Blob:
    case DT::Binary: d.type = T::Blob; d.size = c.size; break;
    case DT::Boolean: d.type = T::Boolean; break;
    // A column of unknown type is still given a definition, as text of the column's size.
    case DT::Unknown: d.type = T::String; d.size = c.size; break;
    }
    return d;
}

QList<platform::FieldDef> TFDQuery::fieldDefs() const
{
    QList<platform::FieldDef> defs;
    for (const auto &c : m_query->columns())
        defs.append(fieldDefOf(c));
    // Applied after the conversion, because fieldDefOf() sets the required mark from the column's
    // nullability and would overwrite the rule.
    applyKeyColumnRule(defs);
    return defs;
}
