#include "relations/TabelasEntidade.h"

#include "data/FDConnection.h"
#include "platform/db/Query.h"

namespace relations {

TabelasEntidade::TabelasEntidade(QSet<QString> tabelas)
    : m_tabelas(std::move(tabelas))
{ }

TabelasEntidade TabelasEntidade::daBase(platform::db::Connection &conexao, const QStringList &tabelas)
{
    if (tabelas.isEmpty())
        return {};
    QStringList marcadores;
    for (int i = 0; i < tabelas.size(); ++i)
        marcadores << QStringLiteral(":T%1").arg(i);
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
    return QStringLiteral(" AND %1.DB IS NOT DISTINCT FROM %2.DB").arg(aliasA, aliasB);
}

QString TabelasEntidade::daEntidade(const QString &tabelaFicha, const QString &aliasFicha, const QString &tabelaBusca,
                                    const QString &aliasBusca, const QStringList &chaves) const
{
    if (!tem(tabelaBusca))
        return {};
    // The other rows of the same key, under an alias of their own.
    const QString x = aliasBusca + QStringLiteral("_E");
    QStringList mesmaChave;
    for (const QString &c : chaves)
        mesmaChave << QStringLiteral("%1.%3 = %2.%3").arg(x, aliasBusca, c);
    const QString outras = QStringLiteral(" FROM ") + tabelaBusca + QLatin1Char(' ') + x + QStringLiteral(" WHERE ")
                           + mesmaChave.join(QStringLiteral(" AND "));
    const QString l = aliasBusca + QStringLiteral(".DB");
    const QString semNumero = l + QStringLiteral(" = (SELECT MIN(") + x + QStringLiteral(".DB)") + outras
                              + QStringLiteral(") AND NOT EXISTS (SELECT 1") + outras + QStringLiteral(" AND ") + x
                              + QStringLiteral(".DB IS NULL)");
    if (!tem(tabelaFicha))
        return QStringLiteral(" AND (") + l + QStringLiteral(" IS NULL OR (") + semNumero + QStringLiteral("))");
    const QString f = aliasFicha + QStringLiteral(".DB");
    return QStringLiteral(" AND (") + l + QStringLiteral(" = ") + f + QStringLiteral(" OR (") + l
           + QStringLiteral(" IS NULL AND NOT EXISTS (SELECT 1") + outras + QStringLiteral(" AND ") + x
           + QStringLiteral(".DB = ") + f + QStringLiteral(")) OR (") + f + QStringLiteral(" IS NULL AND ") + semNumero
           + QStringLiteral("))");
}

QString TabelasEntidade::coluna(const QString &tabela, const QString &alias) const
{
    return tem(tabela) ? QStringLiteral(", %1.DB").arg(alias) : QString();
}

} // namespace relations
