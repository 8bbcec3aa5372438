#pragma once
// One predicate per state audit court: whether the entity belongs to it and, when it does,
// the name of the court's reporting system, written into the caller's sistemaTCE (the
// chart-of-accounts data module of each context keeps its own).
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

// Reads the entity row (the first row of CADCLI for the entity number; negative: no filter).
// abertura: how the connection is opened when closed (a plain attach without one).
TClienteTCE LerCliente(platform::db::Connection &conexao, int db,
                       const std::function<void(platform::db::Connection &)> &abertura = {});

bool ClientePCASPAtivo(const TClienteTCE &c);
// Each answers whether the entity belongs to the court; a true answer writes the court's
// system name into sistemaTCE, a false one leaves it unchanged.
bool TCE_PA(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_PR(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_TO(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_AL(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_PE(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_PI(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_SE(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_MG(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_MT(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_RS(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_RO(const TClienteTCE &c, QString &sistemaTCE);
bool TCE_CE(const TClienteTCE &c, QString &sistemaTCE);

} // namespace UTCE_verifica
