#pragma once
// The data module that holds the module's second engine and a few rules of its own: the
// detailed-source question, the MT detail level, the version gate of the databases and the
// account filter of a revenue or expense code. It borrows the current exercise's and the
// reference database's connections of the main data module.
#include "pcasp/DadosPCASP.h"
#include "pcasp/IPCASP.h"
#include "pcasp/TCEVerifica.h"
#include "platform/ui/Interaction.h"

#include <functional>
#include <memory>

namespace platform::db {
class Connection;
}

class TdmPCASP
{
public:
    // Module parameter look-up (module, parameter) -> trimmed value, empty when absent.
    using RetornaParametro = std::function<QString(const QString &, const QString &)>;

    // How a closed connection is opened again before a query (a plain attach without one).
    using Abertura = std::function<void(platform::db::Connection &)>;

    // ui: where its boxes go (its context's interaction). db: the entity number of the
    // entity context (negative: no entity filter). Without a parameter look-up the
    // module's CONFIG_ZOLV is read on the exercise connection.
    TdmPCASP(platform::ui::Interaction &ui, platform::db::Connection &conexao, platform::db::Connection &conexaoPCASP,
             int db, RetornaParametro retornaParametro = {}, Abertura abertura = {});

    // Set by the main window; empty until then.
    std::shared_ptr<IPCASP> PCASP_OBJ;
    // The system of the audit court whose predicate last answered true for this module's
    // entity (UTCE_verifica); empty at start, gone with the module at the end of the run.
    QString SistemaTCE;

    bool Usa_Fonro();
    bool AtivaNivelDetalha(const QString &varFicha);
    bool PRAXEL_OK_PCASP(bool MSG);
    QString RETORNA_FILTRO_PCASP(const QString &Tipo, const QString &tpfiltro, const QString &Codigo,
                                 const QString &_FichaReceitaDedutora);

    // The valid expense natures of the entity and its audit-court account plan, with the
    // SQL their datasets open with.
    QString SQLValidaCatec() const;
    QString SQLCONPLA_TCE() const;
    TDadosPCASP ValidaCatec();
    TDadosPCASP CONPLA_TCE();

    TClienteTCE Cliente();

private:
    QString FiltraDB(const QString &alias, const QString &conector) const;

    void mostra(platform::ui::MessageKind tipo, const QString &texto);

    platform::ui::Interaction &m_ui;
    platform::db::Connection &m_conexao;
    platform::db::Connection &m_conexaoPCASP;
    int m_db;
    RetornaParametro m_retornaParametro;
    Abertura m_abertura;
};
