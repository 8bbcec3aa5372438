#pragma once
// The chart-of-accounts engine as everybody outside it sees it: bound to one state, one
// exercise and one entity number when built. Holders keep it as std::shared_ptr<IPCASP>.
#include "pcasp/ControleCategorias.h"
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
    // The reference database has at least that event-table version; false on any failure.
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
    virtual QString FiltroRecursoProprio(const QString &Alias) = 0;
    virtual QString FiltroFonteEmendas(const QString &Alias, std::uint8_t Categoria,
                                       const ControleCategorias &Controle = {}) = 0;
    virtual QString FiltroFonteVinculacao(const QString &Alias, std::uint8_t Categoria,
                                          const ControleCategorias &Controle = {}) = 0;
    virtual QString FiltroFonteCategoria(const QString &Alias, const QString &AliasAnterior,
                                         TGrupoRecurso Categoria,
                                         const ControleCategorias &Controle = {}) = 0;
    // Copies this engine's settings into pObj, creating an engine when pObj is empty.
    virtual void Assign(std::shared_ptr<IPCASP> &pObj) = 0;
};
