#pragma once
// The reference-data checker as the main data module builds it: its session (own
// connection to the exercise database, the entity's exercise, state and flags read once,
// the work datasets) and the routines callers know it by. The work is done by the parts
// the routines hand it to, each built on the one session.
#include "refdata/AreasOCA.h"
#include "refdata/AtualizacaoCadastro.h"
#include "refdata/CodigosAplicacao.h"
#include "refdata/ComposicoesFonte.h"
#include "refdata/CoordenadasMunicipio.h"
#include "refdata/CorrecaoEmpenhosExtras.h"
#include "refdata/FonteExtra.h"
#include "refdata/FontesSTN.h"
#include "refdata/FuncoesGoverno.h"
#include "refdata/RegrasFonte.h"
#include "refdata/RelatorioConsistencia.h"
#include "refdata/RelatorioDescon.h"
#include "refdata/SessaoVerificacao.h"
#include "refdata/TabelasSagresPI.h"
#include "refdata/VerificacaoPlano.h"
#include "refdata/VinculoReceitaFonte.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TContexto;

class TVerificacoesCadastro : public QObject
{
    Q_OBJECT
public:
    // StrConn and StrConnPCASP: database paths of the exercise and reference databases.
    // With a negative _DB and several CNPJs in CADCLI the entity is ambiguous: refused.
    TVerificacoesCadastro(QObject *AOwner, const QString &CodEmpresa, const QString &StrConn,
                          const QString &StrConnPCASP, bool UtilizaPlanoPadrao, int _DB = -1);
    ~TVerificacoesCadastro() override;

    QString Empresa() const { return m_sessao.empresa(); }
    int DB() const { return m_sessao.db(); }
    bool UtilizaPlanoPadrao() const { return m_sessao.planoPadrao(); }
    QString Mexer() const { return m_sessao.mexer(); }
    QString UF() const { return m_sessao.uf(); }
    QString CGC() const { return m_sessao.cgc(); }
    QString CORR_EXTRA() const { return m_sessao.corrExtra(); }
    QString PCASP() const { return m_sessao.pcasp(); }
    QString StrConnPCASP() const { return m_sessao.strConnPCASP(); }

    platform::db::Connection &Conexao() { return m_sessao.conexao(); }
    // The reference database (StrConnPCASP) and a previous exercise (no database until an
    // operation names one): both stay closed until an operation uses them.
    platform::db::Connection &ConexaoPCASP() { return m_sessao.conexaoPCASP(); }
    platform::db::Connection &ConexaoAnt() { return m_sessao.conexaoAnt(); }

    // The work datasets, owned by the owner given to the constructor (by the checker when
    // none was given). Each opens its connection again on use when an operation closed it;
    // the entity connection then gets the session's entity and log switch again.
    // Qrx, QrxGrava ("QRXGRAVA_TEMP", cached updates) and the queries of the AUX and
    // VERIFICA triples run on Conexao; Qra and the ANT triple on ConexaoAnt.
    platform::DataSet *Qrx() const { return m_sessao.qrx(); }
    platform::DataSet *Qra() const { return m_sessao.qra(); }
    platform::DataSet *QrxGrava() const { return m_sessao.qrxGrava(); }
    // The triples: the client dataset ("CDS_..._TEMP", its ProviderName property naming
    // its provider) reads and writes through the provider ("DSP_..._TEMP") over the query
    // ("Q_..._TEMP"): provider->Abre(*client), provider->Aplica(*client).
    TClientDataSet *CDSAUX() const { return m_sessao.cdsAux(); }
    TDataSetProvider *DSPAUX() const { return m_sessao.dspAux(); }
    platform::DataSet *QAUX() const { return m_sessao.qAux(); }
    TClientDataSet *CDSVERIFICA() const { return m_sessao.cdsVerifica(); }
    TDataSetProvider *DSPVERIFICA() const { return m_sessao.dspVerifica(); }
    platform::DataSet *QVERIFICA() const { return m_sessao.qVerifica(); }
    TClientDataSet *CDSANT() const { return m_sessao.cdsAnt(); }
    TDataSetProvider *DSPANT() const { return m_sessao.dspAnt(); }
    platform::DataSet *QANT() const { return m_sessao.qAnt(); }

    // The session every part of the checker works on, and the parts.
    TSessaoVerificacao &Sessao() { return m_sessao; }
    const TRegrasFonte &RegrasFonte() const { return m_regrasFonte; }
    TFontesSTN &FontesSTN() { return m_fontesSTN; }
    TFonteExtra &FonteExtra() { return m_fonteExtra; }
    const TCodigosAplicacao &CodigosAplicacao() const { return m_codigosAplicacao; }
    const TTabelasSagresPI &TabelasSagresPI() const { return m_tabelasSagresPI; }
    const TFuncoesGoverno &FuncoesGoverno() const { return m_funcoesGoverno; }
    const TComposicoesFonte &ComposicoesFonte() const { return m_composicoesFonte; }
    TVinculoReceitaFonte &VinculoReceitaFonte() { return m_vinculoReceitaFonte; }
    TVerificacaoPlano &VerificacaoPlano() { return m_verificacaoPlano; }
    TRelatorioConsistencia &RelatorioConsistencia() { return m_relatorioConsistencia; }
    TRelatorioDescon &RelatorioDescon() { return m_relatorioDescon; }
    TCoordenadasMunicipio &CoordenadasMunicipio() { return m_coordenadas; }
    TAtualizacaoCadastro &AtualizacaoCadastro() { return m_atualizacao; }

    // Closes the three connections; a closed one is left as it is. The next query
    // reconnects the entity connection (conectada).
    void FechaConexoes() { m_sessao.fechaConexoes(); }
    // The error text of the last fill: each of its failures, in order; empty on a fresh
    // checker.
    QString Erros() const { return m_atualizacao.Erros(); }

    // " [connector ][alias.]DB = n ", empty for a negative entity number.
    QString FiltroDB(const QString &alias, const QString &conector) const { return m_sessao.filtroDB(alias, conector); }

    // --- Reference-data loading (TAtualizacaoCadastro) and the OCA areas (TAreasOCA) ---
    // The fills show their boxes through the context given to DefineContexto (read at each
    // box, so scripted answers installed later are used); without one a box is not shown
    // and its text stays in Erros.
    // Brings the six funding-source registries (and, first, FONTE_STN) of the entity up to
    // the lists of its state and exercise. Every failure stays in Erros, one after another,
    // and is shown in an error box (a block's own box, or one at the end).
    void ATUALIZA_FONTES() { m_atualizacao.ATUALIZA_FONTES(); }
    // The STN source registry of the exercise; a failing save is reported in Erros and in
    // an error box, saying the registry was not written.
    void ATUALIZA_FONTE_STN() { m_atualizacao.ATUALIZA_FONTE_STN(); }
    // The 17 goals and 169 targets of the 2030 Agenda into OBJETIVO_ODS and META_ODS;
    // failures as for ATUALIZA_FONTES.
    void ATUALIZA_OBJETIVO_META_ODS() { m_atualizacao.ATUALIZA_OBJETIVO_META_ODS(); }
    // The child-and-adolescent budget's areas of a function and subfunction and the
    // sub-areas of an area; Tp "D": "code - description", "V": the code alone.
    QStringList CarregaComboarea_OCA(const QString &Funcao, const QString &SubFuncao, const QString &Tp,
                                     bool LimpaCampos) const
    {
        return TAreasOCA::CarregaComboarea_OCA(Funcao, SubFuncao, Tp, LimpaCampos);
    }
    QStringList CarregaComboSubArea_OCA(const QString &Area, const QString &Tp, bool LimpaCampos) const
    {
        return TAreasOCA::CarregaComboSubArea_OCA(Area, Tp, LimpaCampos);
    }

    // Whether the STN source code F (its digits; none count as 0) is valid in the
    // entity's exercise. Before 2019 every code is. A non-numeric exercise, or digits
    // beyond the int range, raise data::EConvertError.
    bool VALIDA_FONTESTN(const QString &F) const { return m_fontesSTN.VALIDA_FONTESTN(F); }
    // The same test for a given exercise text.
    static bool ValidaFonteSTN(const QString &exercicio, const QString &F)
    {
        return TFontesSTN::ValidaFonteSTN(exercicio, F);
    }
    // The valid codes of an exercise as numbers (digits only), ascending; empty before 2019.
    static std::vector<int> ListaFontesSTN(int exercicio) { return TFontesSTN::ListaFontesSTN(exercicio); }

    // --- The extra-budget source (SP from 2021) ----------------------------------------
    bool Existe_Fonte_Extra() const { return m_fonteExtra.Existe_Fonte_Extra(); }
    // Existe_Fonte_Extra and the parameter CONFIG_ZOLV CONTAS / CONTROLE_EXTRA is "S".
    bool Obriga_fonte_extra_tce() { return m_fonteExtra.Obriga_fonte_extra_tce(); }
    // The reserved value of a part ("FONGRUPO", "VINGRUPO", "VINCODIGO",
    // "VINGRUPOVINCODIGO", any case); empty for other parts or where none is reserved.
    QString Retorna_Fonte_Extra(const QString &AtpFonte) const { return m_fonteExtra.Retorna_Fonte_Extra(AtpFonte); }
    bool Fonte_Extra_Valida(const QString &AtpFonte, const QString &AFonte)
    {
        return m_fonteExtra.Fonte_Extra_Valida(AtpFonte, AFonte);
    }
    // Whether an extra-budget item carries the reserved source, and whether a budget item
    // keeps clear of it; a refusal explains itself in MsgErro by TipoValidacao ("FICHA",
    // "RECEITA", "PAGAMENTO").
    bool Valida_Fonte_Extra(const QString &Foninduso, const QString &FONGRUPO, const QString &Foncodigo,
                            const QString &FONRO, const QString &VINGRUPO, const QString &VINCODIGO,
                            const QString &TipoValidacao, QString &MsgErro)
    {
        return m_fonteExtra.Valida_Fonte_Extra(Foninduso, FONGRUPO, Foncodigo, FONRO, VINGRUPO, VINCODIGO,
                                               TipoValidacao, MsgErro);
    }
    bool Valida_Fonte_Orcam(const QString &Foninduso, const QString &FONGRUPO, const QString &Foncodigo,
                            const QString &FONRO, const QString &VINGRUPO, const QString &VINCODIGO,
                            const QString &TipoValidacao, QString &MsgErro)
    {
        return m_fonteExtra.Valida_Fonte_Orcam(Foninduso, FONGRUPO, Foncodigo, FONRO, VINGRUPO, VINCODIGO,
                                               TipoValidacao, MsgErro);
    }

    // --- STN sources and complements ------------------------------------------------
    // Whether the STN complement F (its digits; none count as 0) is valid in the exercise.
    bool VALIDA_COMPL_FONTESTN(const QString &F) const { return m_fontesSTN.VALIDA_COMPL_FONTESTN(F); }
    // The STN codes of the exercise, each in single quotes, joined by ", "; empty before 2019.
    QString RETORNA_LISTA_FONTE_STN() const { return m_fontesSTN.RETORNA_LISTA_FONTE_STN(); }
    // In 2019, the registered code of FONTE_STN followed by ".0000" (empty when there is
    // none); otherwise FONTE_STN itself. The registry is read once and kept until the
    // connections are closed (every fill closes them), so a fill's rows are seen.
    QString RETORNA_FONTE_STN(const QString &FONTE_STN) { return m_fontesSTN.RETORNA_FONTE_STN(FONTE_STN); }
    // The STN source derived from the source parts by the state's rule: the derived
    // source when FONTE_STN is empty, empty when it is equal or the derived one is not
    // valid, else the question "Fonte STN (...) incompatível ... Continuar mesmo assim ?".
    QString RETORNA_FONTE_STN_TCE(const QString &FONIDUSO, const QString &FONGRUPO, const QString &FONCODIGO,
                                  const QString &FONRO, const QString &FONTE_STN) const
    {
        return m_fontesSTN.RETORNA_FONTE_STN_TCE(FONIDUSO, FONGRUPO, FONCODIGO, FONRO, FONTE_STN);
    }
    // The same for the STN complement, compared as numbers; a given or derived complement
    // that is no number raises data::EConvertError.
    QString RETORNA_COMPL_STN_TCE(const QString &FONCODIGO, const QString &FONRO, const QString &COMPLEMENTO_STN) const
    {
        return m_fontesSTN.RETORNA_COMPL_STN_TCE(FONCODIGO, FONRO, COMPLEMENTO_STN);
    }

    // --- Application groups and codes ----------------------------------------------
    // A group or code that a rule compares by value and that is not a number (blanks
    // alone, where the rule does not trim) raises data::EConvertError.
    bool VERIFICA_GRUPO_VINCULO(const QString &X) const { return m_codigosAplicacao.VERIFICA_GRUPO_VINCULO(X); }
    // False for a blank group, else VERIFICA_GRUPO_VINCULO.
    bool VALIDA_VINGRUPO(const QString &VINGRUPO) const { return m_codigosAplicacao.VALIDA_VINGRUPO(VINGRUPO); }
    // The pair of group and code (SP, ES, RN and RR; every other state true).
    // INVALIDAVINCODIGOZERO: from 2026 the code "000" of the SP groups 800-804 and 900-903
    // is refused.
    bool VALIDA_APLICACAO(const QString &VINGRUPO, const QString &VINCODIGO, bool INVALIDAVINCODIGOZERO) const
    {
        return m_codigosAplicacao.VALIDA_APLICACAO(VINGRUPO, VINCODIGO, INVALIDAVINCODIGOZERO);
    }

    // --- The PI audit court's combination tables (whatever the entity's state) --------
    // Source group against application group; a refusal explains itself in MSG.
    bool VALIDA_VINGRUPO_SAGRES_PI(const QString &FONGRUPO, const QString &VINGRUPO, QString &MSG) const
    {
        return m_tabelasSagresPI.VALIDA_VINGRUPO_SAGRES_PI(FONGRUPO, VINGRUPO, MSG);
    }
    // Source complement against source group; some complements depend on whether
    // TIPO_ENTIDADE is 8. No table before 2020: true.
    bool VALIDA_COMPL_FONTE_SAGRES_PI(const QString &FONGRUPO, const QString &FONRO, QString &MSG,
                                      const QString &TIPO_ENTIDADE) const
    {
        return m_tabelasSagresPI.VALIDA_COMPL_FONTE_SAGRES_PI(FONGRUPO, FONRO, MSG, TIPO_ENTIDADE);
    }

    // --- Government function and subfunction codes (by their digits) ----------------
    // No digits: false; digits beyond the int range, or an exercise that is not a number,
    // raise data::EConvertError.
    bool VALIDA_FUNCAO(const QString &X) const { return m_funcoesGoverno.VALIDA_FUNCAO(X); }
    // ANO: the exercise; empty for the entity's.
    bool VALIDA_SUBFUNCAO(const QString &X, const QString &ANO = QString()) const
    {
        return m_funcoesGoverno.VALIDA_SUBFUNCAO(X, ANO);
    }
    // No pair is tested: always true.
    bool VALIDA_FUNCAOSUBFUNCAO(const QString &F, const QString &S) const
    {
        return m_funcoesGoverno.VALIDA_FUNCAOSUBFUNCAO(F, S);
    }

    // --- Funding-source parts, for the entity's state and exercise -----------------
    // A state without rules accepts every value. A value that its rule compares by value,
    // or an exercise, that is not a number within range raises data::EConvertError.
    bool VALIDA_IDUSO_FR(const QString &X) const { return m_regrasFonte.VALIDA_IDUSO_FR(X); }
    bool VALIDA_GRUPO_FR(const QString &X) const { return m_regrasFonte.VALIDA_GRUPO_FR(X); }
    bool VALIDA_CODIGO_FR(const QString &X) const { return m_regrasFonte.VALIDA_CODIGO_FR(X); }
    bool VALIDA_FONRO_FR(const QString &X) const { return m_regrasFonte.VALIDA_FONRO_FR(X); }
    // The one MG entity (its CNPJ is the setting CnpjEntidadeEspecialMG) whose rules
    // differ up to 2017. Tests no state.
    bool Verifica_EntidadeEspecialMG() const { return m_regrasFonte.Verifica_EntidadeEspecialMG(); }

    // --- Where the checker meets its installation ------------------------------------
    // The context whose interaction shows the checker's few boxes and whose path codes
    // locate the previous exercise's database (the module's checker gets its data
    // module's). Without one no box is shown (the text goes to the program's log) and no
    // previous exercise is found.
    void DefineContexto(const TContexto *ctx) { m_sessao.defineContexto(ctx); }

    // --- MA source compositions (from 2018) --------------------------------------------
    // The valid compositions of the exercise for the state given; none for another state
    // or before 2018. A non-numeric exercise raises data::EConvertError (for "MA").
    std::optional<QStringList> Composicoes(const QString &UF) const { return m_composicoesFonte.Composicoes(UF); }
    // Pads the four parts in place (1, 1, 2 and 6 digits; 9 for the detail in 2020) and
    // answers whether their composition is listed; another state or exercise: true.
    bool Composicao_valida(QString &Foniduso, QString &FONGRUPO, QString &Foncodigo, QString &FONRO) const
    {
        return m_composicoesFonte.Composicao_valida(Foniduso, FONGRUPO, Foncodigo, FONRO);
    }
    // The listed compositions (those containing Desdobro, when given), five to a line.
    QString Composicao_valida_string(const QString &Desdobro) const
    {
        return m_composicoesFonte.Composicao_valida_string(Desdobro);
    }
    static void CompletaZeros(QString &texto, int largura) { TComposicoesFonte::CompletaZeros(texto, largura); }

    // --- MG and GO revenue-source links -------------------------------------------------
    bool UtilizaVinculoReceitaFonte() const { return m_vinculoReceitaFonte.UtilizaVinculoReceitaFonte(); }
    // MG up to 2022: the use indicator and source group of an application group; empty
    // otherwise. A group that is no number raises data::EConvertError.
    QString RetornaFoniduso_SICOMMG(const QString &VINGRUPO) const
    {
        return m_vinculoReceitaFonte.RetornaFoniduso_SICOMMG(VINGRUPO);
    }
    QString RetornaFongrupo_SICOMMG(const QString &VINGRUPO) const
    {
        return m_vinculoReceitaFonte.RetornaFongrupo_SICOMMG(VINGRUPO);
    }
    // The values of CampoFonteRetorno linked to the revenue code in TABRECEITA_FONTE of the
    // reference database, joined by ", ". CampoSQL names the selected column (a plain
    // column name or list of them; anything else is refused). Filtros: "FRG=..." and
    // "FRC=..." entries narrow the look-up for GO.
    QString RetornaFiltroVincReceita(const QString &Codre, const QString &CampoSQL, const QString &CampoFonteRetorno,
                                     const QStringList *Filtros = nullptr)
    {
        return m_vinculoReceitaFonte.RetornaFiltroVincReceita(Codre, CampoSQL, CampoFonteRetorno, Filtros);
    }
    bool ValidaVinculoReceitaFonte(const QString &Codre, const QString &Fonte, const QString &CampoFonteRetorno,
                                   const QStringList *Filtros = nullptr)
    {
        return m_vinculoReceitaFonte.ValidaVinculoReceitaFonte(Codre, Fonte, CampoFonteRetorno, Filtros);
    }
    // " AND ((col LIKE 'v%') OR ...) " over the linked values; empty without links.
    QString MontaFiltroVinculoReceitaFonte(const QString &CampoSQL, const QString &Codre,
                                           const QString &CampoFonteRetorno, const QStringList *Filtros = nullptr)
    {
        return m_vinculoReceitaFonte.MontaFiltroVinculoReceitaFonte(CampoSQL, Codre, CampoFonteRetorno, Filtros);
    }

    // --- Whether the audit-court chart must be updated ----------------------------------
    bool VERIFICA_SE_ATUALIZA_PLANO() { return m_verificacaoPlano.VERIFICA_SE_ATUALIZA_PLANO(); }

    // --- The two consistency reports -------------------------------------------------
    // Balances, dates and classifications of the exercise, with the correction pass of
    // carried-over extra-budget commitments (once per entity).
    QStringList VERIFICACOES_COM_ERRO() { return m_relatorioConsistencia.VERIFICACOES_COM_ERRO(); }
    // Sources and application codes of the fichas, completing extra-budget fichas.
    QStringList VERIFICACOES_DESCON_DETALHE() { return m_relatorioDescon.VERIFICACOES_DESCON_DETALHE(); }

    // --- Municipal coordinate ranges ----------------------------------------------------
    QString GetIntervaloLatitude(const QString &CodCidade_IBGE)
    {
        return m_coordenadas.GetIntervaloLatitude(CodCidade_IBGE);
    }
    QString GetIntervaloLongitude(const QString &CodCidade_IBGE)
    {
        return m_coordenadas.GetIntervaloLongitude(CodCidade_IBGE);
    }
    bool LatitudePermitida(const QString &CodCidade_IBGE, const QString &Latitude)
    {
        return m_coordenadas.LatitudePermitida(CodCidade_IBGE, Latitude);
    }
    bool LongitudePermitida(const QString &CodCidade_IBGE, const QString &Longitude)
    {
        return m_coordenadas.LongitudePermitida(CodCidade_IBGE, Longitude);
    }

private:
    // The session first: the parts are built on it and go before it.
    TSessaoVerificacao m_sessao;
    TRegrasFonte m_regrasFonte{m_sessao};
    TFontesSTN m_fontesSTN{m_sessao};
    TFonteExtra m_fonteExtra{m_sessao};
    TCodigosAplicacao m_codigosAplicacao{m_sessao, m_regrasFonte};
    TTabelasSagresPI m_tabelasSagresPI{m_sessao};
    TFuncoesGoverno m_funcoesGoverno{m_sessao};
    TComposicoesFonte m_composicoesFonte{m_sessao};
    TVinculoReceitaFonte m_vinculoReceitaFonte{m_sessao, m_regrasFonte};
    TVerificacaoPlano m_verificacaoPlano{m_sessao};
    TCorrecaoEmpenhosExtras m_correcaoEmpenhosExtras{m_sessao};
    TRelatorioConsistencia m_relatorioConsistencia{m_sessao, m_correcaoEmpenhosExtras};
    TRelatorioDescon m_relatorioDescon{m_sessao};
    TCoordenadasMunicipio m_coordenadas{m_sessao};
    TAtualizacaoCadastro m_atualizacao{m_sessao};
};

class Tdm;

// The one reference-data checker of a main data module, made on the first call as its
// child (freed with it) for the session's entity.
TVerificacoesCadastro *clVerificacoesCadastro(Tdm &dm);
