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

    // The condition that joins a row of `aliasA` (of tabelaA) to the rows of its own entity in
    // `aliasB` (of tabelaB): " AND A.DB IS NOT DISTINCT FROM B.DB" when both carry the column,
    // else nothing. Rows without an entity number meet each other, as in a database of one
    // entity whose column is left empty.
    QString mesmaEntidade(const QString &tabelaA, const QString &aliasA, const QString &tabelaB,
                          const QString &aliasB) const;

    // ", <alias>.DB" when the table carries the column, else nothing.
    QString coluna(const QString &tabela, const QString &alias) const;

private:
    QSet<QString> m_tabelas;
};

} // namespace relations
