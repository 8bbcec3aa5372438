// The funding-source part whitelists: the rules are the tables of listas/fontes.lst and
// listas/detalhes.lst, answered by the one evaluator of Listas.h.
#include "refdata/VerificacoesCadastro.h"

#include "data/Funcoes.h"
#include "data/Instalacao.h"
#include "refdata/Listas.h"

bool TVerificacoesCadastro::valida(const char *validador, const QString &X) const
{
    return refdata::avalia(validador, m_uf, m_mexer, X, [this] { return Verifica_EntidadeEspecialMG(); });
}

bool TVerificacoesCadastro::VALIDA_IDUSO_FR(const QString &X) const
{
    return valida("VALIDA_IDUSO_FR", X);
}

bool TVerificacoesCadastro::VALIDA_GRUPO_FR(const QString &X) const
{
    return valida("VALIDA_GRUPO_FR", X);
}

bool TVerificacoesCadastro::VALIDA_CODIGO_FR(const QString &X) const
{
    return valida("VALIDA_CODIGO_FR", X);
}

bool TVerificacoesCadastro::VALIDA_FONRO_FR(const QString &X) const
{
    return valida("VALIDA_FONRO_FR", X);
}

// The configured CNPJ and the entity's are compared by their digits, so a mask on either
// side does not matter; with no CNPJ configured no entity is special.
bool TVerificacoesCadastro::Verifica_EntidadeEspecialMG() const
{
    const QString configurado = SoNumeros(core::ajuste(core::Ajuste::CnpjEspecialMG));
    if (configurado.isEmpty() || SoNumeros(m_cgc) != configurado)
        return false;
    return refdata::converte(m_mexer) <= 2017;
}
