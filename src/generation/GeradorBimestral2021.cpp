/*
 * Sets up the generator from the global main data module dm. Exercise and state are copied first,
 * because both account conditions are derived from est; the expense conditions are built last.
 */
#include "generation/GeradorBimestral2021.h"

#include "core/Dm.h"

TdmGeradorBimestral2021::TdmGeradorBimestral2021(ITelaGerador &v, QObject *parent)
    : QObject(parent), verbos(v)
{
    if (dm) {
        ANO = dm->ANO;
        est = dm->est;
        FILTRO_CONTAS = Tdm::RETORNA_FILTROCONTAS_RE(est);
        FILTRO_CONTAS_DED = Tdm::RETORNA_FILTROCONTAS_REF(est);
    }
    // Called with or without dm; without it ANO, est and both account conditions are still empty
    // here.
    MONTA_FILTROS_DESPESA();
}

TdmGeradorBimestral2021::~TdmGeradorBimestral2021() = default;

// Not written yet: the frame of the run.
bool TdmGeradorBimestral2021::GERA_ARQUIVO() { return false; }
void TdmGeradorBimestral2021::AJUSTA_GAUGE(QObject *gauge, int posicao, int maximo, bool passo)
{
    ::AJUSTA_GAUGE(verbos, gauge, posicao, maximo, passo);
}
void TdmGeradorBimestral2021::ATUALIZA_STATUS(const QString &, const QString &) {}
std::shared_ptr<IPCASP> TdmGeradorBimestral2021::getPCASP_OBJ() const { return dm ? dm->PCASP_OBJ : nullptr; }
void TdmGeradorBimestral2021::PREPARA_REL_RECEITA() {}
void TdmGeradorBimestral2021::PREPARA_REL_DESPESA() {}
