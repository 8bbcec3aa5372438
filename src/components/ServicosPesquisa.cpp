#include "components/ServicosPesquisa.h"

#include "platform/db/Query.h"

#include <utility>

namespace components {

namespace {

ServicosPesquisa &servicos()
{
    static ServicosPesquisa s;
    return s;
}

} // namespace

void setServicosPesquisa(ServicosPesquisa novos)
{
    servicos() = std::move(novos);
}

std::function<QString(const QString &, const QString &)>
setFiltroEmpresa(std::function<QString(const QString &alias, const QString &conector)> filtro)
{
    return std::exchange(servicos().filtroEmpresa, std::move(filtro));
}

void restauraServicosPesquisa()
{
    servicos() = ServicosPesquisa{};
}

QString moduloAtual()
{
    return servicos().modulo ? servicos().modulo() : QStringLiteral("MERAX");
}

int exercicioAtual(platform::db::Connection &conexao)
{
    if (servicos().exercicio)
        return servicos().exercicio(conexao);
    platform::db::Query q(conexao, QStringLiteral("SELECT FIRST 1 CC.MEXER FROM CADCLI CC ")
                                       + filtroEmpresaAtual(QStringLiteral("CC"), QStringLiteral("WHERE")));
    q.exec();
    const int ano = q.next() ? q.asString(0).trimmed().toInt() : 0;
    q.close();
    return ano;
}

QString filtroEmpresaAtual(const QString &alias, const QString &conector)
{
    return servicos().filtroEmpresa ? servicos().filtroEmpresa(alias, conector) : QString();
}

void reabreClienteAtual()
{
    if (servicos().reabreCliente)
        servicos().reabreCliente();
}

QString mascaraFonteAtual()
{
    return servicos().mascaraFonte ? servicos().mascaraFonte() : QString();
}

bool fonteStnValida(const QString &fonteStn)
{
    return servicos().validaFonteSTN ? servicos().validaFonteSTN(fonteStn) : true;
}

QString parametroAtual(platform::db::Connection &conexao, const QString &modulo, const QString &parametro)
{
    if (servicos().parametro)
        return servicos().parametro(conexao, modulo, parametro);
    platform::db::Query q(conexao, QStringLiteral(
        "SELECT A.VALOR FROM CONFIG_ZOLV A WHERE A.MODULO = :MODULO AND A.PARAMETRO = :PARAMETRO ")
        + filtroEmpresaAtual(QStringLiteral("A"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), modulo);
    q.setParam(QStringLiteral("PARAMETRO"), parametro);
    q.exec();
    const QString valor = q.next() ? q.asString(0).trimmed() : QString();
    q.close();
    return valor;
}

} // namespace components
