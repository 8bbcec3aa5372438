// The funding-source part whitelists: the rules are the tables of listas/fontes.lst and
// listas/detalhes.lst, answered by the one evaluator of Listas.h.
#include "refdata/RegrasFonte.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Funcoes.h"
#include "data/Instalacao.h"
#include "refdata/Listas.h"

bool TRegrasFonte::valida(const char *validador, const QString &X) const
{
    return refdata::avalia(validador, m_sessao.uf(), m_sessao.mexer(), X,
                           [this] { return Verifica_EntidadeEspecialMG(); });
}

bool TRegrasFonte::VALIDA_IDUSO_FR(const QString &X) const { return valida("VALIDA_IDUSO_FR", X); }

bool TRegrasFonte::VALIDA_GRUPO_FR(const QString &X) const { return valida("VALIDA_GRUPO_FR", X); }

bool TRegrasFonte::VALIDA_CODIGO_FR(const QString &X) const { return valida("VALIDA_CODIGO_FR", X); }

bool TRegrasFonte::VALIDA_FONRO_FR(const QString &X) const { return valida("VALIDA_FONRO_FR", X); }

// The configured CNPJ and the entity's are compared by their digits, so a mask on either
// side does not matter; with no CNPJ configured no entity is special.
bool TRegrasFonte::Verifica_EntidadeEspecialMG() const
{
    const QString configurado = SoNumeros(data::ajuste(data::Ajuste::CnpjEspecialMG));
    if (configurado.isEmpty() || SoNumeros(m_sessao.cgc()) != configurado)
        return false;
    return refdata::converte(m_sessao.mexer()) <= 2017;
}
