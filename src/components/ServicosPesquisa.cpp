#include "components/ServicosPesquisa.h"

#include "platform/db/Query.h"

#include <utility>

namespace components {

QString ServicosPesquisa::moduloAtual() const
{
    return modulo ? modulo() : QStringLiteral("MERAX");
}

int ServicosPesquisa::exercicioAtual(platform::db::Connection &conexao) const
{
    if (exercicio)
        return exercicio(conexao);
    platform::db::Query q(conexao, QStringLiteral("SELECT FIRST 1 CC.MEXER FROM CADCLI CC ")
                                       + filtroEmpresaAtual(QStringLiteral("CC"), QStringLiteral("WHERE")));
    q.exec();
    const int ano = q.next() ? q.asString(0).trimmed().toInt() : 0;
    q.close();
    return ano;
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

QString ServicosPesquisa::mascaraFonteAtual() const
{
    return mascaraFonte ? mascaraFonte() : QString();
}

bool ServicosPesquisa::fonteStnValida(const QString &fonteStn) const
{
    return validaFonteSTN ? validaFonteSTN(fonteStn) : true;
}

QString ServicosPesquisa::parametroAtual(platform::db::Connection &conexao, const QString &nomeModulo,
                                         const QString &nomeParametro) const
{
    if (this->parametro)
        return this->parametro(conexao, nomeModulo, nomeParametro);
    platform::db::Query q(conexao, QStringLiteral(
        "SELECT A.VALOR FROM CONFIG_ZOLV A WHERE A.MODULO = :MODULO AND A.PARAMETRO = :PARAMETRO ")
        + filtroEmpresaAtual(QStringLiteral("A"), QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), nomeModulo);
    q.setParam(QStringLiteral("PARAMETRO"), nomeParametro);
    q.exec();
    const QString valor = q.next() ? q.asString(0).trimmed() : QString();
    q.close();
    return valor;
}

} // namespace components
