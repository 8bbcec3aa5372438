#pragma once
// The one implementation of IPCASP.
#include "pcasp/IPCASP.h"
#include "pcasp/IPCASPDataAccess.h"

#include <memory>
#include <optional>

class TPCASP : public IPCASP
{
public:
    // Builds the engine for a state, an exercise and an entity number (negative when the
    // database has no entity column or the entity is unknown). Runs its queries at once and
    // leaves both connections of the data access closed. cnpjFonteLegada is the CNPJ of the
    // client whose MG sources keep the legacy form up to 2017 (a setting; empty: nobody).
    static std::shared_ptr<IPCASP> Create(const QString &Estado, const QString &Exercicio,
                                          std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
                                          const QString &cnpjFonteLegada = {});

    TPCASP() = default; // everything empty; only Assign uses it
    TPCASP(const QString &Estado, const QString &Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
           const QString &cnpjFonteLegada = {});

    int GetVersaoEventos() override;
    bool VersaoEventosMinima(int Versao) override;
    std::shared_ptr<IPCASPDespesaResult> RetornaContasDespesa(const QString &Catec) override;
    std::shared_ptr<IPCASPReceitaResult> RetornaContasReceita(const QString &Codre) override;
    bool GetUtilizaPcasp() override;
    bool UtilizaSubdesdobro() override;
    bool GetUtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    QString GetUF_RECEITA() override { return F_UF_RECEITA; }
    QString GetUF_DESPESA() override { return F_UF_DESPESA; }
    QString GetUF_PLANO() override { return F_UF_PLANO; }
    bool UtilizaNovaEstrutura() override;
    int QuantidadeNiveis() override;
    QString MascaraReceita() override;
    QString MascaraFonte() override;
    int TamanhoSubdesdobro(const QString &UF) override;
    QString RetornaContraPartida(const QString &Conta) override;
    QVariant CamposInfoComplementarTCE(int TipoInfo, const QString &Modo) override;
    QVariant SQLInfoComplementarMSC(int TipoInfo, const QString &Parte) override;
    QVariant SQLInfoComplementarMSCFonro(int TipoInfo, const QString &Parte) override;
    QVariant RetornaArquivoAuxiliar(const QString &NomeArq) override;
    QString FiltroRecursoProprio(const QString &Alias) override;
    bool ValidaNaturezaMSC(const QString &Catec, bool Analitica) override;
    QString FiltroNaturezaMSC(const QString &Catec, const QString &Complemento) override;
    QString FiltroFonteEmendas(const QString &Alias, std::uint8_t Categoria,
                               const ControleCategorias &Controle = {}) override;
    QString FiltroFonteVinculacao(const QString &Alias, std::uint8_t Categoria,
                                  const ControleCategorias &Controle = {}) override;
    QString FiltroFonteCategoria(const QString &Alias, const QString &AliasAnterior, TGrupoRecurso Categoria,
                                 const ControleCategorias &Controle = {}) override;
    bool PossuiMovimento(std::uint8_t Periodo, const QString &Empresa) override;
    bool CarregaComplementoFonte(const ControleComplemento &Controle, const QString &Fonte, const QString &TipoDR,
                                 const QString &Funcao, const QString &NaturezaReceita, int TipoEntidade) override;
    bool CarregaComplementoFonteV2(const ControleComplemento &Controle, const QString &Fonte,
                                   int TipoEntidade) override;
    TDadosPCASP RetornaNaturezasMSC() override;
    bool NaturezaDeMaterial(const QString &Catec) override;
    bool PlanoUFHabilitado2022() override;
    void Assign(std::shared_ptr<IPCASP> &pObj) override;

    // Read by the rule parts of the engine.
    QString Estado() const { return FEstado; }
    QString Exercicio() const { return FExercicio; }
    int DB() const { return FDB; }
    bool PCASPAtivo() const { return FPCASPAtivo; }
    QString FiltroFonte() const { return FFiltroFonte; }
    IPCASPDataAccess *DataAccess() const { return FDataAccess.get(); }

    // The entity filter: empty for a negative entity number, else " [ CONECTOR ][ALIAS.]DB = n ".
    QString FiltraDB(const QString &Alias, const QString &Conector) const;

private:
    void DefineUFs();
    void DecideUFsDaBase();
    bool ConsultaUtilizaPcasp();
    QString JoinReceitaMSC(bool faixa2018, bool faixa2020, bool outras);
    // The national expense-nature catalogue, loaded once on first use.
    const TDadosPCASP &CatalogoNMSC();

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int FDB = 0;
    // The national expense-nature cache belongs to the MSC questions; it starts empty and a
    // copy starts empty again.
    std::optional<TDadosPCASP> _CdsNMSC;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = false;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};
