/*
 * Ties a generation run to its context, screen verbs and shared state. The methods add no logic of
 * their own beyond choosing what to hand on: status, gauges and parameter checks go to free
 * functions, with tela, m_estado and m_clock as arguments. The screen must therefore have filled
 * tela before a method that reads or writes a control is called.
 */
#include "generation/Gerador.h"
#include "generation/QuadroGeracao.h"
#include "generation/RelatorioValores.h"

#include "data/CadCli.h"
#include "data/Contexto.h"
#include "data/Dm.h"

#include <utility>

namespace generation {

Gerador::Gerador(TContexto &ctx, ITelaGerador &verbos, Impressao impressao)
    : m_ctx(ctx)
    , m_verbos(verbos)
    , m_impressao(std::move(impressao))
{ }

Gerador::~Gerador() = default;

std::unique_ptr<TArquivoRetorno> Gerador::criaArquivo(const QString &caminho)
{
    return std::make_unique<TArquivoRetorno>(caminho);
}

Tdm *Gerador::principal() const { return m_ctx.dmOuNulo(); }

QString Gerador::entidadeDaTela() const
{
    return LE_EDIT(m_verbos, QStringLiteral("PEGA_TEXTO"), tela.edEmpresa).toString().trimmed();
}

// The call is qualified with :: because this member hides the free function of the same name.
void Gerador::AJUSTA_GAUGE(QObject *gauge, int posicao, int maximo, bool passo)
{
    ::AJUSTA_GAUGE(m_verbos, gauge, posicao, maximo, passo);
}

void Gerador::ATUALIZA_STATUS(const QString &caption, const QString &estado)
{
    atualizaStatus(m_verbos, tela, m_estado, *m_clock, caption, estado);
}

void Gerador::IMPRIME(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores)
{
    if (m_impressao) {
        m_impressao(titulo, dados, titulosValores);
        return;
    }
    // The misses reports show the entity's city.
    const Tdm *d = principal();
    // Without a main module or its CadCli the report still opens, with an empty city.
    const QString cidade = d && d->CadCli ? d->CadCli->CIDADE() : QString();
    TRelatorioValores(titulo, dados, titulosValores, cidade).visualiza(m_ctx);
}

QString Gerador::VERIFICA_FILTRO_VINCULO()
{
    return generation::VERIFICA_FILTRO_VINCULO(m_ctx.dm().Conexao, m_ctx.interacao(), abreVinculos);
}

QStringList Gerador::VERIFICA_FONCODIGO()
{
    return generation::VERIFICA_FONCODIGO(m_ctx.dm().Conexao, m_ctx.interacao(), abreRecursos);
}

} // namespace generation
