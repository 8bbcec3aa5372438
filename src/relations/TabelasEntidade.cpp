/*
 * Asks the Firebird catalogue which tables carry the DB column, keeps their names in m_tabelas,
 * and from then on only builds pieces of SQL text. A table outside the set yields an empty piece,
 * or a condition that treats its rows as having no number, so callers can append the result
 * without testing first. Conditions begin with " AND" and the column with a comma, ready to follow
 * existing text. Aliases and column names go into the text as they are; the table names asked of
 * the catalogue are bound as parameters.
 */
#include "relations/TabelasEntidade.h"

#include "data/FDConnection.h"
#include "platform/db/Query.h"

namespace relations {

TabelasEntidade::TabelasEntidade(QSet<QString> tabelas)
    : m_tabelas(std::move(tabelas))
{ }

TabelasEntidade TabelasEntidade::daBase(platform::db::Connection &conexao, const QStringList &tabelas)
{
    // An empty list would write "IN ()", which Firebird rejects.
    if (tabelas.isEmpty())
        return {};
    QStringList marcadores;
    // Two tables give ":T0, :T1"; the loop below binds the same names without the colon.
    for (int i = 0; i < tabelas.size(); ++i)
        marcadores << QStringLiteral(":T%1").arg(i);
    // The catalogue pads names with blanks, so without TRIM the lookup in tem() would miss them.
    platform::db::Query q(conexao, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS"
                                                  " WHERE RDB$FIELD_NAME = 'DB' AND RDB$RELATION_NAME IN (")
                                       + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (int i = 0; i < tabelas.size(); ++i)
        q.setParam(QStringLiteral("T%1").arg(i), tabelas.at(i));
    q.exec();
    QSet<QString> com;
    while (q.next())
        com.insert(q.asString(0));
    return TabelasEntidade(std::move(com));
}

TabelasEntidade TabelasEntidade::daBase(TFDConnection &conexao, const QStringList &tabelas)
{
    conexao.ensureConnected();
    return daBase(conexao.connection(), tabelas);
}

QString TabelasEntidade::mesmaEntidade(const QString &tabelaA, const QString &aliasA, const QString &tabelaB,
                                       const QString &aliasB) const
{
    if (!tem(tabelaA) || !tem(tabelaB))
        return {};
    // Unlike "=", this also holds when both numbers are NULL.
    return QStringLiteral(" AND %1.DB IS NOT DISTINCT FROM %2.DB").arg(aliasA, aliasB);
}

QString TabelasEntidade::daEntidade(const QString &tabelaFicha, const QString &aliasFicha, const QString &tabelaBusca,
                                    const QString &aliasBusca, const QStringList &chaves) const
{
    if (!tem(tabelaBusca))
        return {};
    // The other rows of the same key, under an alias of their own.
    const QString x = aliasBusca + QStringLiteral("_E");
    // `chaves` must name at least one column, or the WHERE of the sub-selects would begin with
    // AND.
    QStringList mesmaChave;
    for (const QString &c : chaves)
        mesmaChave << QStringLiteral("%1.%3 = %2.%3").arg(x, aliasBusca, c);
    const QString outras = QStringLiteral(" FROM ") + tabelaBusca + QLatin1Char(' ') + x + QStringLiteral(" WHERE ")
                           + mesmaChave.join(QStringLiteral(" AND "));
    const QString l = aliasBusca + QStringLiteral(".DB");
    // The lowest number's row, where the key has no row the ficha meets first: `antes` is
    // the condition of such a row of the key.
    const auto menor = [&](const QString &antes) -> QString {
        return QStringLiteral("NOT EXISTS (SELECT 1") + outras + QStringLiteral(" AND (") + antes
               + QStringLiteral(")) AND ") + l + QStringLiteral(" = (SELECT MIN(") + x + QStringLiteral(".DB)") + outras
               + QLatin1Char(')');
    };
    if (!tem(tabelaFicha))
        return QStringLiteral(" AND (") + l + QStringLiteral(" IS NULL OR (") + menor(x + QStringLiteral(".DB IS NULL"))
               + QStringLiteral("))");
    // A ficha without a number has no row of its own: "= NULL" holds for none.
    const QString f = aliasFicha + QStringLiteral(".DB");
    // Three cases that exclude each other: own number, no number, lowest number. For a key with
    // rows NULL, 3 and 5, ficha 5 meets 5 and ficha 4 meets NULL; without the NULL row, ficha 4
    // meets 3.
    return QStringLiteral(" AND (") + l + QStringLiteral(" = ") + f + QStringLiteral(" OR (") + l
           + QStringLiteral(" IS NULL AND NOT EXISTS (SELECT 1") + outras + QStringLiteral(" AND ") + x
           + QStringLiteral(".DB = ") + f + QStringLiteral(")) OR (")
           + menor(x + QStringLiteral(".DB IS NULL OR ") + x + QStringLiteral(".DB = ") + f) + QStringLiteral("))");
}

QString TabelasEntidade::ordemDaEntidade(const QString &tabelaFicha, const QString &aliasFicha,
                                         const QString &tabelaBusca, const QString &aliasBusca) const
{
    if (!tem(tabelaBusca))
        return {};
    const QString l = aliasBusca + QStringLiteral(".DB");
    if (!tem(tabelaFicha))
        return QStringLiteral("IIF(%1 IS NULL, 0, 1), %1").arg(l);
    // For ficha 3, rows 1, NULL, 3 and 5 rank 2, 1, 0 and 2, so they come as 3, NULL, 1, 5; the
    // second key settles equal ranks.
    return QStringLiteral("IIF(%1 = %2.DB, 0, IIF(%1 IS NULL, 1, 2)), %1").arg(l, aliasFicha);
}

QString TabelasEntidade::coluna(const QString &tabela, const QString &alias) const
{
    return tem(tabela) ? QStringLiteral(", %1.DB").arg(alias) : QString();
}

} // namespace relations
