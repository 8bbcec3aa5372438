#include "relations/ConsultasRelacao.h"

#include "data/Dm.h"

namespace relations {

QString sqlRelacaoReceita(const QString &estado)
{
    return QStringLiteral("select RECDIS.CONTA_MERAX, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE "
                          "from RECDIS inner join RECTAB on (RECTAB.CODRE = RECDIS.CODRE) "
                          "where (RECDIS.EXTRA='N') AND ")
        + Tdm::RETORNA_FILTROCONTAS_RE(estado) + QStringLiteral("order by RECDIS.CODRE");
}

QString sqlRelacaoDespesa()
{
    // Categories that education expense (function 12) uses, by budget record or by commitment.
    return QStringLiteral(
        "select T.CONTA_MERAX, T.CATEC, upper(T.NOME) as NOME from TABCATEC T "
        "where exists (select 1 from DESDIS D where D.CATEGORIA = T.CATEGORIA and D.GRUPO = T.GRUPO "
        "and D.MODALIDADE = T.MODALIDADE and D.ELEMENTO = T.ELEMENTO and D.DESDOBRO = T.DESDOBRO "
        "and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12') "
        "or exists (select 1 from DESPES P inner join DESDIS D on (D.FICHA = P.FICHA) "
        "where P.CATEGORIA = T.CATEGORIA and P.GRUPO = T.GRUPO and P.MODALIDADE = T.MODALIDADE "
        "and P.ELEMENTO = T.ELEMENTO and P.DESDOBRO = T.DESDOBRO "
        "and coalesce(D.EXTRA, 'N') <> 'S' and D.FUNCAO = '12') "
        "ORDER BY T.CATEC");
}

QString sqlRelacaoDeducao(const QString &estado)
{
    return QStringLiteral("select D.CONTA_MERAX, D.FICHA, D.CODRE_REF, T.NOMRE "
                          "from RECORC_DEDUCOES D inner join RECDIS R on (R.FICHA = D.FICHA) "
                          "inner join RECTAB T on (T.CODRE = D.CODRE) "
                          "where (R.EXTRA = 'N') AND ")
        + Tdm::RETORNA_FILTROCONTAS_REF(estado);
}

} // namespace relations
