#pragma once
// What the look-up dialogs and the print-log viewer ask of the main data module and of
// the chart-of-accounts engine. The program installs the real services at start-up;
// until then each has a default that works on the dialog's own connection.
#include <QString>

#include <functional>

namespace platform::db {
class Connection;
}

namespace components {

struct ServicosPesquisa {
    // Tdm.GET_MODULO. Default "MERAX".
    std::function<QString()> modulo;
    // Tdm.ANO as a number. Default: CADCLI.MEXER of the session's entity.
    std::function<int(platform::db::Connection &)> exercicio;
    // IPCASP.MascaraFonte ("9.999;1;"). Default: no mask.
    std::function<QString()> mascaraFonte;
    // TVerificacoesCadastro.VALIDA_FONTESTN. Default: every source is valid.
    std::function<bool(const QString &fonteStn)> validaFonteSTN;
    // Tdm.RETORNA_PARAMETRO. Default: the general value of CONFIG_ZOLV.
    std::function<QString(platform::db::Connection &, const QString &modulo, const QString &parametro)> parametro;
    // Closes and reopens Tdm.qrCliente, so the entity row is read afresh. Default: nothing.
    std::function<void()> reabreCliente;
    // The entity filter of the context (" AND A.DB = 3 "). Default: no filter.
    std::function<QString(const QString &alias, const QString &conector)> filtroEmpresa;
};

// Installs the services; members left empty keep their defaults.
void setServicosPesquisa(ServicosPesquisa servicos);
// Installs the entity filter alone; answers the previous one.
std::function<QString(const QString &, const QString &)>
setFiltroEmpresa(std::function<QString(const QString &alias, const QString &conector)> filtro);
void restauraServicosPesquisa();

QString moduloAtual();
int exercicioAtual(platform::db::Connection &conexao);
QString mascaraFonteAtual();
bool fonteStnValida(const QString &fonteStn);
void reabreClienteAtual();
QString parametroAtual(platform::db::Connection &conexao, const QString &modulo, const QString &parametro);
QString filtroEmpresaAtual(const QString &alias, const QString &conector);

} // namespace components
