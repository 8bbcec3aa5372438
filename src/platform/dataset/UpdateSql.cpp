/*
 * Builds INSERT, UPDATE, DELETE and COUNT statements as text with numbered markers, plus the list
 * of values to bind. Each builder fills one Statement: addParam() stores a value and hands back
 * its marker. The next number comes from the list's length, so numbering runs on across SET, keys
 * and checks.
 */
#include "platform/dataset/UpdateSql.h"

#include <QStringList>

namespace platform {

namespace {

QString addParam(UpdateSql::Statement &st, const QVariant &value)
{
    const QString name = QStringLiteral("P%1").arg(st.params.size() + 1);
    st.params.append({name, value});
    return QLatin1Char(':') + name;
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() && name.at(0).unicode() < 128))
        return false;
    for (QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))))
            return false;
    return true;
}

} // namespace

// cliente becomes CLIENTE; "Pedido" loses its quotes and keeps its case, and a doubled quote
// inside becomes one. A name with a space or an accent passes as written, apart from the trimming.
QString UpdateSql::storedName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        return n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return isPlainName(n) ? n.toUpper() : n;
}

// Always quoted: a stored name may be a reserved word (ORDER, DATE...) that a bare name would break.
QString UpdateSql::quoted(const QString &storedName)
{
    QString inner = storedName;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString UpdateSql::where(const Values &keys, Statement &st)
{
    return QStringLiteral(" WHERE ") + conditions(keys, {}, st, {});
}

QString UpdateSql::conditions(const Values &keys, const Values &checks, Statement &st, const QString &qualifier)
{
    QStringList conds;
    // A null key gets IS NULL and no parameter, since = NULL is never true in SQL.
    for (const auto &[column, value] : keys)
        conds << (value.isNull() ? QString(qualifier + quoted(column) + QStringLiteral(" IS NULL"))
                                 : qualifier + quoted(column) + QStringLiteral(" = ") + addParam(st, value));
    // IS NOT DISTINCT FROM treats two NULLs as equal, so a null check can stay a bound value.
    for (const auto &[column, value] : checks)
        conds << qualifier + quoted(column) + QStringLiteral(" IS NOT DISTINCT FROM ") + addParam(st, value);
    return conds.join(QStringLiteral(" AND "));
}

// Goes on a finished statement: RETURNING must follow every WHERE condition.
void UpdateSql::returningRecordKey(Statement &st) { st.sql += QStringLiteral(" RETURNING RDB$DB_KEY"); }

UpdateSql::Statement UpdateSql::count(const QString &table, const Values &keys, const Values &checks)
{
    Statement st;
    st.sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(quoted(table)) + conditions(keys, checks, st, {});
    return st;
}

UpdateSql::Statement UpdateSql::insert(const QString &table, const Values &values)
{
    Statement st;
    if (values.isEmpty()) {
        st.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table));
        return st;
    }
    QStringList cols, marks;
    for (const auto &[column, value] : values) {
        cols << quoted(column);
        marks << addParam(st, value);
    }
    // The three texts go in with one arg() call, so a %1 inside a column name is not taken for a
    // place to fill.
    st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(quoted(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return st;
}

UpdateSql::Statement UpdateSql::update(const QString &table, const Values &sets, const Values &keys)
{
    Statement st;
    QStringList assigns;
    for (const auto &[column, value] : sets)
        assigns << quoted(column) + QStringLiteral(" = ") + addParam(st, value);
    st.sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), assigns.join(QStringLiteral(", ")));
    // Keys follow the SET values in the numbering: two sets and one non-null key give P1, P2 and
    // P3.
    st.sql += where(keys, st);
    return st;
}

UpdateSql::Statement UpdateSql::update(const QString &table, const Values &sets, const Values &keys,
                                       const Values &checks)
{
    // The text already ends in its WHERE clause, so the checks only add to it; keys must not be
    // empty, or the first AND would have nothing before it.
    Statement st = update(table, sets, keys);
    for (const auto &[column, value] : checks)
        st.sql += QStringLiteral(" AND ") + quoted(column) + QStringLiteral(" IS NOT DISTINCT FROM ")
                  + addParam(st, value);
    return st;
}

UpdateSql::Statement UpdateSql::remove(const QString &table, const Values &keys)
{
    Statement st;
    st.sql = QStringLiteral("DELETE FROM %1").arg(quoted(table));
    st.sql += where(keys, st);
    return st;
}

} // namespace platform
