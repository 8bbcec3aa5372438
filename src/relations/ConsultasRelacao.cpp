/*
 * Composes the SQL behind the revenue, expense and deduction tabs of the account relation, without
 * running it. Each tab has one private builder shared by both layouts: the layout up to 2020
 * passes no extra column and the one from 2021 passes the account's type, so a change to a join or
 * filter reaches both. The entity object adds its column and join conditions where the tables
 * carry them. The save keys returned at the end must name columns these queries select, or a row
 * could not be found again when its relation is saved.
 */
#include "relations/ConsultasRelacao.h"
#include "relations/ConsultasRelacao2021.h"

#include "data/Dm.h"

namespace relations {
namespace {

// The layouts from 2021 read one more column of each row (the account's type); `extra` is
// that column with its leading comma, or empty.
QString receita(const QString &estado, const TabelasEntidade &e, const QString &extra)
{
    // The inner join leaves out a ficha's code that has no account in RECTAB, and EXTRA='N' also
    // leaves out rows where EXTRA is null.
    return QStringLiteral("select RECDIS.CONTA_MERAX, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE")
           + e.coluna(kRecdis, kRecdis) + extra
           + QStringLiteral(" from RECDIS inner join RECTAB on (RECTAB.CODRE = RECDIS.CODRE")
           + e.daEntidade(kRecdis, kRecdis, kRectab, kRectab, {QStringLiteral("CODRE")})
           + QStringLiteral(") where (RECDIS.EXTRA='N') AND ") + Tdm::RETORNA_FILTROCONTAS_RE(estado)
           + QStringLiteral("order by RECDIS.CODRE");
}

QString despesa(const TabelasEntidade &e, const QString &extra)
{
    // The education condition is made of EXISTS tests, so a category used by many fichas still
    // comes out once and no DISTINCT is needed. With an entity column the same CATEC may come once
    // per entity, and DB then settles the order between them.
    return QStringLiteral("select T.CONTA_MERAX, T.CATEC, upper(T.NOME) as NOME")
           + e.coluna(kTabcatec, QStringLiteral("T")) + extra + QStringLiteral(" from TABCATEC T where ")
           + condicaoCategoriaDaEducacao(e) + QStringLiteral(" order by T.CATEC")
           + (e.tem(kTabcatec) ? QStringLiteral(", T.DB") : QString());
}

QString deducao(const QString &estado, const TabelasEntidade &e, const QString &extra)
{
    // The budget fichas by EXISTS, not by a join: a ficha with several revenue codes in
    // RECDIS would list each of its deductions once per code, and saving the copies would
    // refuse all but the first as changed by another user. The deducted code (CODRE) is
    // read for the save: one ficha may deduct the same code from two of its revenue codes.
    const QString d = QStringLiteral("D");
    return QStringLiteral("select D.CONTA_MERAX, D.FICHA, D.CODRE_REF, T.NOMRE, D.CODRE") + e.coluna(kDeducoes, d)
           + extra + QStringLiteral(" from RECORC_DEDUCOES D inner join RECTAB T on (T.CODRE = D.CODRE")
           + e.daEntidade(kDeducoes, d, kRectab, QStringLiteral("T"), {QStringLiteral("CODRE")})
           + QStringLiteral(") where exists (select 1 from RECDIS R where R.FICHA = D.FICHA")
           + e.daEntidade(kDeducoes, d, kRecdis, QStringLiteral("R"), {QStringLiteral("FICHA")})
           + QStringLiteral(" and R.EXTRA = 'N') AND ") + Tdm::RETORNA_FILTROCONTAS_REF(estado);
}

} // namespace

// The text refers to the outer table as T, so the query that uses it must give TABCATEC that
// alias.
QString condicaoCategoriaDaEducacao(const TabelasEntidade &e)
{
    const QString t = QStringLiteral("T");
    const QString d = QStringLiteral("D");
    const QString p = QStringLiteral("P");
    const QStringList partes{QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"), QStringLiteral("MODALIDADE"),
                             QStringLiteral("ELEMENTO"), QStringLiteral("DESDOBRO")};
    // Two ways in: a budget ficha of function 12 has the same five parts as the category, or a
    // commitment has them and its ficha is of function 12. If a ficha is budgeted under desdobro
    // 00 and committed under 01, the second test brings in the 01 category. A null EXTRA counts as
    // 'N' here. The outer parentheses keep the OR together when a caller adds an AND.
    return QStringLiteral("(exists (select 1 from DESDIS D where D.CATEGORIA = T.CATEGORIA and D.GRUPO = T.GRUPO "
                          "and D.MODALIDADE = T.MODALIDADE and D.ELEMENTO = T.ELEMENTO and D.DESDOBRO = T.DESDOBRO")
           + e.daEntidade(kDesdis, d, kTabcatec, t, partes)
           + QStringLiteral(" and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12') "
                            "or exists (select 1 from DESPES P inner join DESDIS D on (D.FICHA = P.FICHA")
           + e.daEntidade(kDespes, p, kDesdis, d, {QStringLiteral("FICHA")})
           + QStringLiteral(") where P.CATEGORIA = T.CATEGORIA and P.GRUPO = T.GRUPO and P.MODALIDADE = T.MODALIDADE "
                            "and P.ELEMENTO = T.ELEMENTO and P.DESDOBRO = T.DESDOBRO")
           + e.daEntidade(kDespes, p, kTabcatec, t, partes)
           + QStringLiteral(" and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12'))");
}

QString sqlRelacaoReceita(const QString &estado, const TabelasEntidade &entidade)
{
    return receita(estado, entidade, QString());
}
QString sqlRelacaoDespesa(const TabelasEntidade &entidade) { return despesa(entidade, QString()); }
QString sqlRelacaoDeducao(const QString &estado, const TabelasEntidade &entidade)
{
    return deducao(estado, entidade, QString());
}

QString sqlRelacaoReceita2021(const QString &estado, const TabelasEntidade &entidade)
{
    return receita(estado, entidade, QStringLiteral(", RECTAB.TIPO"));
}
QString sqlRelacaoDespesa2021(const TabelasEntidade &entidade)
{
    return despesa(entidade, QStringLiteral(", T.TIPO_CAT"));
}
// The type column is written with the alias of its own builder: T is RECTAB here but TABCATEC in
// the expense query, and the revenue query uses the full table name.
QString sqlRelacaoDeducao2021(const QString &estado, const TabelasEntidade &entidade)
{
    return deducao(estado, entidade, QStringLiteral(", T.TIPO"));
}

QStringList tabelasRelacao(TipoRelacao tipo)
{
    // The first table is the one the relation is saved to, and chavesRelacao looks at it to decide
    // on DB, so the order matters. A new TipoRelacao needs a case here, since taking the first
    // element requires a list that is not empty.
    switch (tipo) {
    case TipoRelacao::Receita: return {kRecdis, kRectab};
    case TipoRelacao::Despesa: return {kTabcatec, kDesdis, kDespes};
    case TipoRelacao::Deducao: return {kDeducoes, kRectab, kRecdis};
    }
    return {};
}

QString chavesRelacao(TipoRelacao tipo, const TabelasEntidade &entidade)
{
    QString chaves;
    switch (tipo) {
    case TipoRelacao::Receita: chaves = QStringLiteral("FICHA;CODRE"); break;
    case TipoRelacao::Despesa: chaves = QStringLiteral("CATEC"); break;
    case TipoRelacao::Deducao: chaves = QStringLiteral("FICHA;CODRE;CODRE_REF"); break;
    }
    // DB joins the key only if the saved table carries the entity column; a deduction then has
    // "FICHA;CODRE;CODRE_REF;DB". Adding it otherwise would name a column the query does not
    // return.
    return entidade.tem(tabelasRelacao(tipo).constFirst()) ? chaves + QStringLiteral(";DB") : chaves;
}

} // namespace relations
