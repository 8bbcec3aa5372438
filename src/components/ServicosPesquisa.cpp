/*
 * Each method calls its function member when one is set and otherwise uses a default, so a
 * default-constructed ServicosPesquisa is usable; calling an empty std::function directly would
 * throw std::bad_function_call.
 */
#include "components/ServicosPesquisa.h"

#include "data/ConsultasPesquisa.h"

#include <utility>

namespace components {

QString ServicosPesquisa::moduloAtual() const { return modulo ? modulo() : QStringLiteral("MERAX"); }

int ServicosPesquisa::exercicioAtual(platform::db::Connection &conexao) const
{
    if (exercicio)
        return exercicio(conexao);
    // The default still passes through filtroEmpresaAtual, so an entity filter set by the caller
    // narrows it too; the alias handed over is "CC" here and "A" in parametroAtual.
    return data::exercicioDaEntidade(
        conexao, [this](const QString &conector) { return filtroEmpresaAtual(QStringLiteral("CC"), conector); });
}

QString ServicosPesquisa::filtroEmpresaAtual(const QString &alias, const QString &conector) const
{
    return filtroEmpresa ? filtroEmpresa(alias, conector) : QString();
}

void ServicosPesquisa::reabreClienteAtual() const
{
    if (reabreCliente)
        reabreCliente();
}

QString ServicosPesquisa::mascaraFonteAtual() const { return mascaraFonte ? mascaraFonte() : QString(); }

bool ServicosPesquisa::fonteStnValida(const QString &fonteStn) const
{
    return validaFonteSTN ? validaFonteSTN(fonteStn) : true;
}

QString ServicosPesquisa::parametroAtual(platform::db::Connection &conexao, const QString &nomeModulo,
                                         const QString &nomeParametro) const
{
    if (this->parametro)
        return this->parametro(conexao, nomeModulo, nomeParametro);
    return data::parametroGeral(conexao, nomeModulo, nomeParametro, [this](const QString &conector) {
        return filtroEmpresaAtual(QStringLiteral("A"), conector);
    });
}

} // namespace components
