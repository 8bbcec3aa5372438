/*
 * Gives the modules of one run their shared state and answers from whatever is installed at the
 * moment of the call. Dialog calls pass through one permanent forwarding object to the installed
 * interaction or the headless default. Folder and entity filter fall back to a default when unset,
 * while the main data module and its engine raise an exception until they exist.
 */
#include "data/Contexto.h"

#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Instalacao.h"

#include <QDir>

// The private members, m_dm among them, are declared after consultasErroBanco and are not yet
// initialised here, so the lookups may keep the reference but not read those members during this
// call.
TContexto::TContexto()
    : consultasErroBanco(data::consultasErroBancoPadrao(*this))
{ }

Tdm &TContexto::dm() const
{
    if (!m_dm)
        throw data::Exception(QStringLiteral("O módulo de dados principal ainda não foi criado."));
    return *m_dm;
}

platform::ui::Interaction &TContexto::interacao() const { return m_emVigor; }

// Handing the returned pointer back later restores the earlier state, nullptr included.
platform::ui::Interaction *TContexto::defineInteracao(platform::ui::Interaction *interacao)
{
    platform::ui::Interaction *anterior = m_interacao;
    // The context's own reference installed on it is the default (it would call itself).
    m_interacao = interacao == &m_emVigor ? nullptr : interacao;
    return anterior;
}

platform::ui::Interaction &TContexto::InteracaoEmVigor::alvo() const
{
    // Chosen anew on each call, so holders of the reference follow a later defineInteracao.
    return m_ctx.m_interacao ? *m_ctx.m_interacao : m_ctx.m_interacaoPadrao;
}

platform::ui::Button TContexto::InteracaoEmVigor::message(const platform::ui::MessageRequest &request)
{
    return alvo().message(request);
}

bool TContexto::InteracaoEmVigor::input(const QString &title, const QString &prompt, QString *value)
{
    return alvo().input(title, prompt, value);
}

QString TContexto::InteracaoEmVigor::openFile(const platform::ui::FileRequest &request)
{
    return alvo().openFile(request);
}

QString TContexto::InteracaoEmVigor::saveFile(const platform::ui::FileRequest &request)
{
    return alvo().saveFile(request);
}

int TContexto::InteracaoEmVigor::showModal(QWidget &widget) { return alvo().showModal(widget); }

QString TContexto::pastaPrograma() const { return m_pastaPrograma.isEmpty() ? data::pastaPrograma() : m_pastaPrograma; }

void TContexto::definePastaPrograma(const QString &pasta)
{
    // cleanPath drops a trailing slash except for the root, hence the check before adding one:
    // "/opt//zolv/" becomes "/opt/zolv/" and "/" stays "/".
    const QString limpa = pasta.trimmed().isEmpty() ? QString() : QDir::cleanPath(pasta);
    m_pastaPrograma = limpa.isEmpty() || limpa.endsWith(QLatin1Char('/')) ? limpa : limpa + QLatin1Char('/');
}

void TContexto::defineBibliotecaCliente(const QString &nome)
{
    m_bibliotecaCliente = nome.trimmed().isEmpty() ? QStringLiteral("libfbclient.so.2") : nome.trimmed();
}

QString TContexto::filtroEmpresa(const QString &alias, const QString &conector) const
{
    return provedorFiltroEmpresa ? provedorFiltroEmpresa(alias, conector) : QString();
}

bool TContexto::utilizaPCASP() const
{
    if (!m_dm || !m_dm->PCASP_OBJ)
        throw data::Exception(QStringLiteral("O motor do PCASP ainda não foi criado."));
    return m_dm->PCASP_OBJ->UtilizaNovaEstrutura();
}

TfrmAppException &TContexto::tratadorExcecao() const
{
    // Must run first: it makes the handler when none exists, and the next line dereferences the
    // instance.
    AtivaTratamentoExcecao();
    return *TfrmAppException::instancia();
}
