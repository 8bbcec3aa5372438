#include "relations/ConsultasRelacao.h"
#include "relations/ConsultasRelacao2021.h"

#include "data/Dm.h"

namespace relations {
namespace {

// The layouts from 2021 read one more column of each row (the account's type); `extra` is
// that column with its leading comma, or empty.
QString receita(const QString &estado, const QString &extra)
{
    return QStringLiteral("select RECDIS.CONTA_MERAX, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE") + extra
           + QStringLiteral(" from RECDIS inner join RECTAB on (RECTAB.CODRE = RECDIS.CODRE) "
                            "where (RECDIS.EXTRA='N') AND ")
           + Tdm::RETORNA_FILTROCONTAS_RE(estado) + QStringLiteral("order by RECDIS.CODRE");
}

QString despesa(const QString &extra)
{
    // Categories that education expense (function 12) uses, by budget record or by commitment.
    return QStringLiteral("select T.CONTA_MERAX, T.CATEC, upper(T.NOME) as NOME") + extra
           + QStringLiteral(
               " from TABCATEC T "
               "where exists (select 1 from DESDIS D where D.CATEGORIA = T.CATEGORIA and D.GRUPO = T.GRUPO "
               "and D.MODALIDADE = T.MODALIDADE and D.ELEMENTO = T.ELEMENTO and D.DESDOBRO = T.DESDOBRO "
               "and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12') "
               "or exists (select 1 from DESPES P inner join DESDIS D on (D.FICHA = P.FICHA) "
               "where P.CATEGORIA = T.CATEGORIA and P.GRUPO = T.GRUPO and P.MODALIDADE = T.MODALIDADE "
               "and P.ELEMENTO = T.ELEMENTO and P.DESDOBRO = T.DESDOBRO "
               "and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12') "
               "order by T.CATEC");
}

QString deducao(const QString &estado, const QString &extra)
{
    // The budget fichas by EXISTS, not by a join: a ficha with several revenue codes in
    // RECDIS would list each of its deductions once per code, and saving the copies would
    // refuse all but the first as changed by another user.
    return QStringLiteral("select D.CONTA_MERAX, D.FICHA, D.CODRE_REF, T.NOMRE") + extra
           + QStringLiteral(" from RECORC_DEDUCOES D inner join RECTAB T on (T.CODRE = D.CODRE) "
                            "where exists (select 1 from RECDIS R where R.FICHA = D.FICHA and R.EXTRA = 'N') AND ")
           + Tdm::RETORNA_FILTROCONTAS_REF(estado);
}

} // namespace

QString sqlRelacaoReceita(const QString &estado) { return receita(estado, QString()); }
QString sqlRelacaoDespesa() { return despesa(QString()); }
QString sqlRelacaoDeducao(const QString &estado) { return deducao(estado, QString()); }

QString sqlRelacaoReceita2021(const QString &estado) { return receita(estado, QStringLiteral(", RECTAB.TIPO")); }
QString sqlRelacaoDespesa2021() { return despesa(QStringLiteral(", T.TIPO_CAT")); }
QString sqlRelacaoDeducao2021(const QString &estado) { return deducao(estado, QStringLiteral(", T.TIPO")); }

// Up to 2020 each tab is saved by the keys the next exercise's tabs take from 2021.
QString chavesRelacao(TipoRelacao tipo) { return chavesRelacao2021(tipo, true); }

QString chavesRelacao2021(TipoRelacao tipo, bool seguinte)
{
    switch (tipo) {
    case TipoRelacao::Receita: return seguinte ? QStringLiteral("FICHA") : QStringLiteral("FICHA;CODRE");
    case TipoRelacao::Despesa: return QStringLiteral("CATEC");
    case TipoRelacao::Deducao: return QStringLiteral("FICHA;CODRE_REF");
    }
    return {};
}

} // namespace relations
