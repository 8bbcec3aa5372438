#pragma once
// The tables of an exercise database that carry the entity column DB. One database may
// hold several entities (the town hall, the council, a fund), each with its own fichas,
// codes and look-up rows under its number, so a ficha number or a code repeats in each. A
// statement over such tables joins each row to the rows of its own entity, and a row saved
// from it is found by its entity too. In a database without the column there is one entity.
#include <QSet>
#include <QString>
#include <QStringList>

class TFDConnection;
namespace platform::db {
class Connection;
}

namespace relations {

// The tables the relation statements read, by name as the catalogue holds them.
inline const QString kDesdis = QStringLiteral("DESDIS");
inline const QString kDespes = QStringLiteral("DESPES");
inline const QString kFoncodigo = QStringLiteral("FONCODIGO");
inline const QString kFongrupo = QStringLiteral("FONGRUPO");
inline const QString kRecdis = QStringLiteral("RECDIS");
inline const QString kDeducoes = QStringLiteral("RECORC_DEDUCOES");
inline const QString kReceit = QStringLiteral("RECEIT");
inline const QString kRectab = QStringLiteral("RECTAB");
inline const QString kTabcatec = QStringLiteral("TABCATEC");
inline const QString kPrograma = QStringLiteral("TABPROGRAMA");
inline const QString kProjativ = QStringLiteral("TABPROJATIV");
inline const QString kSubfuncao = QStringLiteral("TABSUBFUNCAO");
inline const QString kVincodigo = QStringLiteral("VINCODIGO");

class TabelasEntidade
{
public:
    // No table carries the column.
    TabelasEntidade() = default;
    explicit TabelasEntidade(QSet<QString> tabelas);

    // Those of `tabelas` (upper-case names) that carry the column in the database.
    static TabelasEntidade daBase(platform::db::Connection &conexao, const QStringList &tabelas);
    // The same on a connection of the module, connected first when it is not.
    static TabelasEntidade daBase(TFDConnection &conexao, const QStringList &tabelas);

    bool tem(const QString &tabela) const { return m_tabelas.contains(tabela); }

    // The condition that joins a row of `aliasA` (of tabelaA) to the rows derived from that
    // same row in `aliasB` (of tabelaB), which carry its entity number as it stands: " AND
    // A.DB IS NOT DISTINCT FROM B.DB" when both carry the column, else nothing. For the levels
    // a procedure gives per ficha, and for two rows of one table.
    QString mesmaEntidade(const QString &tabelaA, const QString &aliasA, const QString &tabelaB,
                          const QString &aliasB) const;

    // The condition that meets a row of `aliasFicha` (of tabelaFicha) with the rows of
    // `aliasBusca` (of tabelaBusca) it is joined to by the columns `chaves` of tabelaBusca
    // (the join's own equalities stay the caller's): the row of its own entity number; else
    // the row without a number; else the row of the lowest number. A ficha without a number
    // has no row of its own, so it meets the row without one, else the lowest number's. So
    // every row meets exactly one entity's rows of each key it finds at all, whatever the
    // entity columns hold (empty, the number on one side only, another entity's number
    // alone), and an entity's own row wins over a shared one. Without the column in
    // tabelaFicha its rows count as rows without a number; without it in tabelaBusca there
    // is no condition.
    QString daEntidade(const QString &tabelaFicha, const QString &aliasFicha, const QString &tabelaBusca,
                       const QString &aliasBusca, const QStringList &chaves) const;

    // The order in which a row of `aliasFicha` (of tabelaFicha) takes the rows of
    // `aliasBusca` (of tabelaBusca) of one key, daEntidade's: the first is the row it meets.
    // For a sub-select that reads that row (FIRST 1 ... ORDER BY); empty without the column
    // in tabelaBusca.
    QString ordemDaEntidade(const QString &tabelaFicha, const QString &aliasFicha, const QString &tabelaBusca,
                            const QString &aliasBusca) const;

    // ", <alias>.DB" when the table carries the column, else nothing.
    QString coluna(const QString &tabela, const QString &alias) const;

private:
    QSet<QString> m_tabelas;
};

} // namespace relations
