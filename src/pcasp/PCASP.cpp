/*
 * Answers accounting-plan questions for one state, exercise and entity by querying the reference
 * and entity databases and applying the rule modules. The constructor settles the state that later
 * calls rely on: the PCASP flag, the source expression for MG and the three UFs for revenue,
 * expense and plan. Lookups then format a code by the entity's own state but select rows by the UF
 * decided for that kind of data. Whether PCASP applies is asked on first use and remembered.
 * Assign carries these settings to another engine without querying again.
 */
#include "pcasp/PCASP.h"

#include "pcasp/CamposTCE.h"
#include "pcasp/Catec.h"
#include "pcasp/Codre.h"
#include "pcasp/ErroPCASP.h"
#include "pcasp/Exercicio.h"
#include "pcasp/FiltroDB.h"
#include "pcasp/FiltrosFonte.h"
#include "pcasp/PCASPDespesaResult.h"
#include "pcasp/PCASPReceitaResult.h"
#include "pcasp/RegrasPCASP.h"
#include "pcasp/UFPCASP.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"

using namespace Qt::Literals::StringLiterals;
using platform::db::quoteLiteral;

namespace {
const QString MarcaConta = QStringLiteral("/*CONTA*/");

QString trocaConta(QString filtro) { return filtro.replace(MarcaConta, QLatin1String("BALCO"), Qt::CaseSensitive); }
} // namespace

std::shared_ptr<IPCASP> TPCASP::Create(const QString &Estado, const QString &Exercicio,
                                       std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
                                       const QString &cnpjFonteLegada)
{
    return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess), _DB, cnpjFonteLegada);
}

TPCASP::TPCASP(const QString &Estado, const QString &Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
               const QString &cnpjFonteLegada)
    : FDataAccess(std::move(DataAccess))
    , FExercicio(Exercicio)
    , FDB(_DB)
    , FEstado(Estado)
    , FCunsultaUtilizaPcasp(true)
{
    // A negative _DB means that no entity was named, which is accepted only while cadcli cannot be
    // ambiguous: a count of 1 goes on, a count of 2 raises before anything else is read.
    if (_DB < 0) {
        const TDadosPCASP n = FDataAccess->ConsultaBase(QStringLiteral("select count(CGC) from cadcli "));
        if (n.valor(0, 0).toLongLong() > 1)
            throw ErroPCASP(QStringLiteral("Necessário informar o DB no construtor da classe "
                                           "“TPCASP” do Projeto!"));
    }
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    const TDadosPCASP p = FDataAccess->ConsultaBase(QStringLiteral("select pcasp from cadcli ") + filtro);
    FPCASPAtivo = p.valor(0, 0).toString() == QLatin1String("S");

    // Only MG gets a source expression here; it is handed on later by CamposInfoComplementarTCE.
    if (FEstado == QLatin1String("MG")) {
        const TDadosPCASP c = FDataAccess->ConsultaBase(QStringLiteral("select cgc from cadcli ") + filtro);
        const QString cgc = c.texto(0, QStringLiteral("CGC"));
        const int ano = exercicioInteiro(FExercicio);
        // The first match wins: the legacy entity gets the first form up to 2017 and, from 2018 to
        // 2022, the second like the others; from 2023 the third applies to all. In the second form
        // a foncodigo of '5' is padded to '05' and yields '5', and a vingrupo of '7' is padded to
        // '007' and yields '07'. An empty column becomes NULL through nullif, which makes the
        // whole concatenation NULL.
        if (!cnpjFonteLegada.isEmpty() && cgc == cnpjFonteLegada && ano <= 2017)
            FFiltroFonte = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
        else if (ano <= 2022)
            FFiltroFonte = QStringLiteral("SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                                          "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
        else
            FFiltroFonte = QStringLiteral(" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
    }
    // Comes last because it closes both connections, which the queries above still use.
    DefineUFs();
}

QString TPCASP::FiltraDB(const QString &Alias, const QString &Conector) const
{
    return FiltroEntidade(FDB, Alias, Conector);
}

void TPCASP::DefineUFs()
{
    // Both connections are closed at the end, also when the decision fails.
    try {
        DecideUFsDaBase();
    } catch (...) {
        // A failure while disconnecting is dropped here so that the rethrow below still reports
        // the original error from the decision.
        try {
            FDataAccess->Desconecta();
        } catch (...) { }
        throw;
    }
    // On the successful path a disconnect failure is not swallowed; it leaves the constructor as
    // an exception.
    FDataAccess->Desconecta();
}

void TPCASP::DecideUFsDaBase()
{
    const TDadosPCASP r = FDataAccess->ConsultaPCASP(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                       "from ESTADOS_PCASP where uf = ")
        + quoteLiteral(FEstado));
    // Only the exact text "S" switches a standard table on; any other content counts as no.
    auto padrao = [&](const char *coluna) { return r.texto(0, QLatin1String(coluna)) == QLatin1String("S"); };
    const RegrasPCASP::UFs u = RegrasPCASP::DecideUFs(FEstado, FExercicio, padrao("UTILIZA_RECEITA_PADRAO"),
                                                      padrao("UTILIZA_DESPESA_PADRAO"), padrao("UTILIZA_PLANO_PADRAO"));
    // These UFs, not FEstado, select the rows in the later account lookups, so they must be set
    // before any of those run.
    F_UF_RECEITA = u.receita;
    F_UF_DESPESA = u.despesa;
    F_UF_PLANO = u.plano;
    FUtilizaPlanoPadrao = u.planoPadrao;
}

int TPCASP::GetVersaoEventos()
{
    // COALESCE turns a NULL version into 0, so a row without a number compares as the lowest
    // version.
    const TDadosPCASP r
        = FDataAccess->ConsultaPCASP(QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO"));
    return r.valor(0, QStringLiteral("VERSAO")).toInt();
}

bool TPCASP::VersaoEventosMinima(int Versao)
{
    try {
        // With version 5 stored, asking for 5 or less is true and asking for 6 is false.
        return Versao <= GetVersaoEventos();
    } catch (const platform::db::DbError &e) {
        // A reference database older than the event version (no VERSAO table, or no
        // NROVERSAOEVENTO column) has not got that version. Any other failure (a lost
        // connection, a database that cannot be opened) is no answer: the caller reports it.
        if (e.hasCode(platform::db::isc::table_unknown) || e.hasCode(platform::db::isc::column_unknown))
            return false;
        throw;
    }
}

bool TPCASP::ConsultaUtilizaPcasp()
{
    // This one combination is decided by the entity's own flag and skips the reference database;
    // with the flag off, the ordinary start-year test below still applies.
    if (FEstado == QLatin1String("PA") && FExercicio == QLatin1String("2014") && FPCASPAtivo)
        return true;
    // A start of "2013" against exercise "2014" gives true, and "2015" gives false; text order
    // matches year order because both have four digits.
    const TDadosPCASP r = FDataAccess->ConsultaPCASP(
        QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ") + quoteLiteral(FEstado));
    // Ordinal text comparison; a state without a row (empty text) is always under PCASP.
    return QString::compare(r.valor(0, 0).toString(), FExercicio, Qt::CaseSensitive) <= 0;
}

bool TPCASP::GetUtilizaPcasp()
{
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = ConsultaUtilizaPcasp();
        // Cleared only after the query has returned, so an exception leaves the flag set and the
        // next call asks again.
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

bool TPCASP::UtilizaSubdesdobro()
{
    // May query the reference database on the first call, and rules out subdivision for an
    // exercise that is not yet under PCASP.
    if (!GetUtilizaPcasp())
        return false;
    static const QStringList ufs = {u"PR"_s, u"TO"_s, u"RO"_s, u"MT"_s, u"AL"_s, u"RS"_s, u"PA"_s};
    return ufs.contains(FEstado);
}

bool TPCASP::UtilizaNovaEstrutura() { return RegrasPCASP::UtilizaNovaEstrutura(FEstado, FExercicio); }

// Depends on the revenue UF as well as the entity's state, so it is valid only once DefineUFs has
// run.
int TPCASP::QuantidadeNiveis() { return RegrasPCASP::QuantidadeNiveis(FEstado, FExercicio, F_UF_RECEITA); }

QString TPCASP::MascaraReceita() { return RegrasPCASP::MascaraReceita(QuantidadeNiveis(), UtilizaNovaEstrutura()); }

QString TPCASP::MascaraFonte() { return RegrasPCASP::MascaraFonte(FExercicio); }

std::shared_ptr<IPCASPDespesaResult> TPCASP::RetornaContasDespesa(const QString &Catec)
{
    const TCatec catec(Catec);
    const int s = IndiceUF(FEstado);
    // The code is written in the format of the entity's own state, while the row is chosen by
    // F_UF_DESPESA; the two can differ.
    TDadosPCASP r = FDataAccess->ConsultaPCASP(
        QStringLiteral("select * from TABCATEC where CATEC = ") + quoteLiteral(catec.ToString(s, FExercicio))
        + QStringLiteral(" and uf = ") + quoteLiteral(F_UF_DESPESA) + QStringLiteral(" and ano = ")
        + quoteLiteral(FExercicio) + QLatin1Char(' '));
    auto res = std::make_shared<TPCASPDespesaResult>();
    // RS alone has a second chance in the entity's own table, searched with the code exactly as
    // the caller passed it rather than the formatted one.
    if (r.isEmpty() && FEstado == QLatin1String("RS")) {
        r = FDataAccess->ConsultaBase(QStringLiteral("select * from tabcatec_sub where catecsub = ")
                                      + quoteLiteral(Catec) + QStringLiteral(" and valido = 'S' and importado = 'N' "));
        // The caller gets an object with nothing filled in, not a null pointer.
        if (r.isEmpty())
            return res;
    }
    res->SetFiltroDebito(trocaConta(r.texto(0, QStringLiteral("EMPENHO_DEBITO"))));
    res->SetFiltroCredito(trocaConta(r.texto(0, QStringLiteral("EMPENHO_CREDITO"))));
    res->SetContaDebito(r.texto(0, QStringLiteral("CONTA_VARIACAO")));
    res->SetContaCredito(r.texto(0, QStringLiteral("CONTA_COMPETEN")));
    return res;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::RetornaContasReceita(const QString &Codre)
{
    const TCodre codre(Codre);
    const int s = IndiceUF(FEstado);
    QString codigo = codre.ToString(s, FExercicio);
    // The revenue table is searched without separators: a formatted "1.1.1" is looked up as "111".
    codigo.remove(QLatin1Char('.'));
    const TDadosPCASP r = FDataAccess->ConsultaPCASP(
        QStringLiteral("select * from tabreceita where codre = ") + quoteLiteral(codigo) + QStringLiteral(" and uf = ")
        + quoteLiteral(F_UF_RECEITA) + QStringLiteral(" and ano = ") + quoteLiteral(FExercicio) + QLatin1Char(' '));
    auto res = std::make_shared<TPCASPReceitaResult>();
    res->SetFILTRO_BALCO_PATRIM_V(trocaConta(r.texto(0, QStringLiteral("FILTRO_VARIACAO"))));
    res->SetFILTRO_BALCO_PATRIM_C(trocaConta(r.texto(0, QStringLiteral("FILTRO_COMPETEN"))));
    res->SetCONTA_BALCO_PATRIM_V(r.texto(0, QStringLiteral("CONTA_VARIACAO")));
    res->SetCONTA_BALCO_PATRIM_C(r.texto(0, QStringLiteral("CONTA_COMPETEN")));
    return res;
}

// Measured for the state given as argument, independently of the engine's own state.
int TPCASP::TamanhoSubdesdobro(const QString &UF) { return int(SubdesdobroPadrao(IndiceUF(UF)).size()); }

QString TPCASP::RetornaContraPartida(const QString &Conta)
{
    // The pairs are read from the preceding exercise: an engine for 2023 searches ANO '2022'.
    const int anterior = exercicioInteiro(FExercicio) - 1;
    const TDadosPCASP r = FDataAccess->ConsultaPCASP(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' "
                       "AND ANO=")
        + quoteLiteral(QString::number(anterior)) + QStringLiteral(" AND UF = ") + quoteLiteral(F_UF_PLANO)
        + QStringLiteral(" ORDER BY GRUPO"));
    // Pairing rests on adjacency in GRUPO order, so the ORDER BY must stay. With rows X (D) and Y
    // (C), asking for X returns Y, while asking for Y returns empty because its D_C is not "D".
    // The first row holding the account decides; later duplicates are not examined.
    for (int i = 0; i < r.count(); ++i) {
        if (r.texto(i, QStringLiteral("CONTA")) != Conta)
            continue;
        if (r.texto(i, QStringLiteral("D_C")) != QLatin1String("D"))
            return {};
        // The counterpart is the next row; the last row has none.
        return i + 1 < r.count() ? r.texto(i + 1, QStringLiteral("CONTA")) : QString();
    }
    return {};
}

QVariant TPCASP::CamposInfoComplementarTCE(int TipoInfo, const QString &Modo)
{
    // By the state of the account plan, not the entity's own state.
    return camposTCE::Campos(F_UF_PLANO, FExercicio, FFiltroFonte, TipoInfo, Modo);
}

QString TPCASP::FiltroRecursoProprio(const QString &Alias)
{
    // The source filters go by the entity's own state, unlike the account lookups.
    return FiltrosFonte::FiltroRecursoProprio(FEstado, Alias);
}

QString TPCASP::FiltroFonteEmendas(const QString &Alias, std::uint8_t Categoria, const ControleCategorias &Controle)
{
    return FiltrosFonte::FiltroFonteEmendas(FEstado, FExercicio, Alias, Categoria, Controle);
}

QString TPCASP::FiltroFonteVinculacao(const QString &Alias, std::uint8_t Categoria, const ControleCategorias &Controle)
{
    return FiltrosFonte::FiltroFonteVinculacao(FEstado, FExercicio, Alias, Categoria, Controle);
}

QString TPCASP::FiltroFonteCategoria(const QString &Alias, const QString &AliasAnterior, TGrupoRecurso Categoria,
                                     const ControleCategorias &Controle)
{
    return FiltrosFonte::FiltroFonteCategoria(FEstado, FExercicio, Alias, AliasAnterior, int(Categoria), Controle);
}

void TPCASP::Assign(std::shared_ptr<IPCASP> &pObj)
{
    if (!pObj)
        pObj = std::make_shared<TPCASP>();
    // The target must be a TPCASP, since private fields are written directly; another
    // implementation raises before any field has changed.
    auto *alvo = dynamic_cast<TPCASP *>(pObj.get());
    if (!alvo)
        throw ErroPCASP(QStringLiteral("Conversão de tipo inválida"));
    // Both engines share one data access afterwards, so a disconnect through either closes the
    // connections for both.
    alvo->FDataAccess = FDataAccess;
    alvo->FPCASPAtivo = FPCASPAtivo;
    alvo->FExercicio = FExercicio;
    alvo->FDB = FDB;
    // Dropped instead of copied, so the target keeps nothing it held under its former settings.
    alvo->_CdsNMSC.reset();
    alvo->FEstado = FEstado;
    alvo->FFiltroFonte = FFiltroFonte;
    alvo->FUtilizaPcasp = FUtilizaPcasp;
    alvo->FUtilizaPlanoPadrao = FUtilizaPlanoPadrao;
    // Has to travel with FUtilizaPcasp: the flag tells whether that value has been determined yet.
    alvo->FCunsultaUtilizaPcasp = FCunsultaUtilizaPcasp;
    // Copying the decided UFs spares the target the DefineUFs query, which an engine built by
    // default arguments would not have run for these settings.
    alvo->F_UF_RECEITA = F_UF_RECEITA;
    alvo->F_UF_DESPESA = F_UF_DESPESA;
    alvo->F_UF_PLANO = F_UF_PLANO;
}
