#pragma once
// What the look-up dialogs and the print-log viewer ask of the main data module and of
// the chart-of-accounts engine. Whoever opens a dialog hands it the services (the program
// builds them on its context); a member left empty has a default that works on the
// dialog's own connection.
#include <QString>

#include <functional>

namespace platform::db {
class Connection;
}

namespace components {

struct ServicosPesquisa
{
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

    // Each service, or its default.
    QString moduloAtual() const;
    int exercicioAtual(platform::db::Connection &conexao) const;
    QString mascaraFonteAtual() const;
    bool fonteStnValida(const QString &fonteStn) const;
    void reabreClienteAtual() const;
    QString parametroAtual(platform::db::Connection &conexao, const QString &modulo, const QString &parametro) const;
    QString filtroEmpresaAtual(const QString &alias, const QString &conector) const;
};

} // namespace components
