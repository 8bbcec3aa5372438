/*
 * Links a dataset to a TFDConnection, so that opening it connects on first use and stamps the
 * activity time. Field definitions are first built by the base class, then lose the required mark
 * on key and entity columns if the connection's switches allow it.
 */
#include "data/FDDataSet.h"

#include "data/FDConnection.h"
#include "data/InterceptFlags.h"

TFDDataSet::TFDDataSet(TFDConnection *connection, QObject *parent)
    : platform::DataSet(parent)
{
    setConnection(connection);
}

void TFDDataSet::setConnection(TFDConnection *connection)
{
    m_fdConnection = connection;
    platform::DataSet::setConnection(connection ? &connection->connection() : nullptr);
}

bool TFDDataSet::isKeyOrEntityName(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.startsWith(QLatin1String("PK_")) || upper == QLatin1String("DB");
}

const TInterceptFlags &TFDDataSet::interceptFlags() const
{
    // Static because a reference is returned, which must stay valid when no connection is set.
    static const TInterceptFlags semChaves;
    return m_fdConnection ? m_fdConnection->interceptFlags() : semChaves;
}

void TFDDataSet::applyKeyColumnRule(QList<platform::FieldDef> &defs, const TInterceptFlags &flags)
{
    if (!flags.keyRuleApplies())
        return;
    for (auto &def : defs)
        if (isKeyOrEntityName(def.name))
            def.required = false;
}

void TFDDataSet::SetFieldAttributes(QList<platform::FieldDef> &defs, const TInterceptFlags &flags)
{
    if (!flags.keyRuleApplies())
        return;
    for (auto &def : defs) {
        // The two tests are independent: a field named CODE whose origin is PK_X keeps inKey and
        // loses unique.
        if (def.name.toUpper().startsWith(QLatin1String("PK_")))
            def.inKey = false;
        if (def.origin.toUpper().startsWith(QLatin1String("PK_")))
            def.unique = false;
    }
}

void TFDDataSet::doBeforeOpen()
{
    // With blank text the base hook goes first, because a handler may supply the text there. If it
    // is still blank afterwards, nothing connects.
    if (commandText().trimmed().isEmpty()) {
        // Its before-open handler gives it its text; then it connects as any other.
        platform::DataSet::doBeforeOpen();
        if (m_fdConnection && !commandText().trimmed().isEmpty()) {
            m_fdConnection->ensureConnected();
            m_fdConnection->updateActivity();
        }
        return;
    }
    if (m_fdConnection && !commandText().isEmpty()) {
        m_fdConnection->ensureConnected();
        m_fdConnection->updateActivity();
    }
    platform::DataSet::doBeforeOpen();
}

void TFDDataSet::doInitFieldDefs(QList<platform::FieldDef> &defs)
{
    platform::DataSet::doInitFieldDefs(defs);
    applyKeyColumnRule(defs, interceptFlags());
}
