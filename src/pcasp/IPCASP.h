#pragma once
// The chart-of-accounts engine as everybody outside it sees it: bound to one state, one
// exercise and one entity number when built. Holders keep it as std::shared_ptr<IPCASP>.
#include "pcasp/ControleCategorias.h"
#include "pcasp/ControleComplemento.h"
#include "pcasp/DadosPCASP.h"
#include "pcasp/GrupoRecurso.h"
#include "pcasp/IPCASPDespesaResult.h"
#include "pcasp/IPCASPReceitaResult.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class IPCASP
{
public:
    virtual ~IPCASP() = default;

    // Event-table version of the reference database (0 without a row).
    virtual int GetVersaoEventos() = 0;
    // The reference database has at least that event-table version; false when it lacks the
    // version table or column. Any other database failure (a lost connection) raises.
    virtual bool VersaoEventosMinima(int Versao) = 0;
    virtual std::shared_ptr<IPCASPDespesaResult> RetornaContasDespesa(const QString &Catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> RetornaContasReceita(const QString &Codre) = 0;
    virtual bool GetUtilizaPcasp() = 0;
    virtual bool UtilizaSubdesdobro() = 0;
    virtual bool GetUtilizaPlanoPadrao() = 0;
    virtual QString GetUF_RECEITA() = 0;
    virtual QString GetUF_DESPESA() = 0;
    virtual QString GetUF_PLANO() = 0;
    virtual bool UtilizaNovaEstrutura() = 0;
    virtual int QuantidadeNiveis() = 0;
    virtual QString MascaraReceita() = 0;
    virtual QString MascaraFonte() = 0;
    virtual int TamanhoSubdesdobro(const QString &UF) = 0;
    virtual QString RetornaContraPartida(const QString &Conta) = 0;
    // Key columns of CONDIA_TCE of an information-complement type for the plan's state:
    // a QStringList (Modo "A"), a QString, or an invalid QVariant (no answer).
    virtual QVariant CamposInfoComplementarTCE(int TipoInfo, const QString &Modo) = 0;
    // Select ("S"), join ("L") and group ("G") parts of an MSC information complement; an
    // invalid QVariant where the set or the part is not known.
    virtual QVariant SQLInfoComplementarMSC(int TipoInfo, const QString &Parte) = 0;
    // The same in the FONRO form (exercises from 2022), plus "A": the key-column names.
    virtual QVariant SQLInfoComplementarMSCFonro(int TipoInfo, const QString &Parte) = 0;
    // Content of an auxiliary file of the reference database; a null QVariant when absent.
    virtual QVariant RetornaArquivoAuxiliar(const QString &NomeArq) = 0;
    virtual QString FiltroRecursoProprio(const QString &Alias) = 0;
    // The expense nature exists in the national catalogue (analytic only, or either kind).
    virtual bool ValidaNaturezaMSC(const QString &Catec, bool Analitica) = 0;
    // Condition on TABCATEC.CATEC for the longest prefix the national catalogue knows.
    virtual QString FiltroNaturezaMSC(const QString &Catec, const QString &Complemento) = 0;
    virtual QString FiltroFonteEmendas(const QString &Alias, std::uint8_t Categoria,
                                       const ControleCategorias &Controle = {})
        = 0;
    virtual QString FiltroFonteVinculacao(const QString &Alias, std::uint8_t Categoria,
                                          const ControleCategorias &Controle = {})
        = 0;
    virtual QString FiltroFonteCategoria(const QString &Alias, const QString &AliasAnterior, TGrupoRecurso Categoria,
                                         const ControleCategorias &Controle = {})
        = 0;
    // The entity is active (period 0) or has movement in the month (1 to 12).
    virtual bool PossuiMovimento(std::uint8_t Periodo, const QString &Empresa) = 0;
    // Fill the picker with the admitted source complements; true when any applies. An
    // exercise that is not a number answers false; no other failure is swallowed.
    virtual bool CarregaComplementoFonte(const ControleComplemento &Controle, const QString &Fonte,
                                         const QString &TipoDR, const QString &Funcao, const QString &NaturezaReceita,
                                         int TipoEntidade)
        = 0;
    virtual bool CarregaComplementoFonteV2(const ControleComplemento &Controle, const QString &Fonte, int TipoEntidade)
        = 0;
    // The national expense-nature catalogue of the exercise (CATEC, DESCRICAO, TIPO).
    virtual TDadosPCASP RetornaNaturezasMSC() = 0;
    virtual bool NaturezaDeMaterial(const QString &Catec) = 0;
    virtual bool PlanoUFHabilitado2022() = 0;
    // Copies this engine's settings into pObj, creating an engine when pObj is empty.
    virtual void Assign(std::shared_ptr<IPCASP> &pObj) = 0;
};
