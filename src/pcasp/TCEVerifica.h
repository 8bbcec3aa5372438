#pragma once
// One predicate per state audit court: whether the entity belongs to it and, when it does,
// the name of the court's reporting system (kept in SistemaTCE).
#include <QString>

#include <functional>

namespace platform::db {
class Connection;
}

// The entity row's columns the predicates read.
struct TClienteTCE
{
    QString EST;
    QString MEXER;
    QString PCASP;
    QString TCEMT_NIVELDETALHA;
};

namespace UTCE_verifica {

// Name of the system of the last court that answered true; empty at start.
inline QString SistemaTCE;

// Reads the entity row (the first row of CADCLI for the entity number; negative: no filter).
// abertura: how the connection is opened when closed (a plain attach without one).
TClienteTCE LerCliente(platform::db::Connection &conexao, int db,
                       const std::function<void(platform::db::Connection &)> &abertura = {});

bool ClientePCASPAtivo(const TClienteTCE &c);
bool TCE_PA(const TClienteTCE &c);
bool TCE_PR(const TClienteTCE &c);
bool TCE_TO(const TClienteTCE &c);
bool TCE_AL(const TClienteTCE &c);
bool TCE_PE(const TClienteTCE &c);
bool TCE_PI(const TClienteTCE &c);
bool TCE_SE(const TClienteTCE &c);
bool TCE_MG(const TClienteTCE &c);
bool TCE_MT(const TClienteTCE &c);
bool TCE_RS(const TClienteTCE &c);
bool TCE_RO(const TClienteTCE &c);
bool TCE_CE(const TClienteTCE &c);

} // namespace UTCE_verifica
