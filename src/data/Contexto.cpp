#include "data/Contexto.h"

#include "data/Dm.h"
#include "data/Exception.h"

TContexto::TContexto() : consultasErroBanco(core::consultasErroBancoPadrao(*this))
{
}

Tdm &TContexto::dm() const
{
    if (!m_dm)
        throw core::Exception(QStringLiteral("O módulo de dados principal ainda não foi criado."));
    return *m_dm;
}

QString TContexto::filtroEmpresa(const QString &alias, const QString &conector) const
{
    return provedorFiltroEmpresa ? provedorFiltroEmpresa(alias, conector) : QString();
}

bool TContexto::utilizaPCASP() const
{
    if (!m_dm || !m_dm->PCASP_OBJ)
        throw core::Exception(QStringLiteral("O motor do PCASP ainda não foi criado."));
    return m_dm->PCASP_OBJ->UtilizaNovaEstrutura();
}
