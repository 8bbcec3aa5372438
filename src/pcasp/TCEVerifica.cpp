/*
 * Reads one entity row and answers, from its state code and in two cases its exercise, which audit
 * court it belongs to. A caller loads the row with LerCliente and can pass it to several
 * predicates, since none of them touches the database. They share two helpers, one comparing the
 * state and one writing the system name into the caller's variable.
 */
#include "pcasp/TCEVerifica.h"

#include "pcasp/Exercicio.h"
#include "pcasp/FiltroDB.h"
#include "pcasp/PCASPDataZOLV.h"

namespace UTCE_verifica {

namespace {
// Every court compares the state upper-cased, MG included.
bool estado(const TClienteTCE &c, const char *uf) { return c.EST.toUpper() == QLatin1String(uf); }

// Writes the name only on a true answer, so a chain of predicates sharing one variable keeps the
// name of the last match.
bool marca(bool resposta, const QString &sistema, QString &sistemaTCE)
{
    if (resposta)
        sistemaTCE = sistema;
    return resposta;
}
} // namespace

TClienteTCE LerCliente(platform::db::Connection &conexao, int db,
                       const std::function<void(platform::db::Connection &)> &abertura)
{
    const TDadosPCASP d
        = TPCASPDataZOLV::Consulta(&conexao,
                                   QStringLiteral("SELECT EST, MEXER, PCASP, TCEMT_NIVELDETALHA FROM CADCLI ")
                                       + FiltroEntidade(db, QString(), QStringLiteral("WHERE")),
                                   abertura);
    return TClienteTCE{d.texto(0, QStringLiteral("EST")), d.texto(0, QStringLiteral("MEXER")),
                       d.texto(0, QStringLiteral("PCASP")), d.texto(0, QStringLiteral("TCEMT_NIVELDETALHA"))};
}

// Compared exactly, unlike the state: a lower-case "s" counts as inactive.
bool ClientePCASPAtivo(const TClienteTCE &c) { return c.PCASP == QLatin1String("S"); }
bool TCE_PA(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "PA"), QStringLiteral("ECONTAS"), sistemaTCE);
}
bool TCE_PR(const TClienteTCE &c, QString &sistemaTCE)
{
    // In 2011 the answer for PR is false and the name stays as it was. The state is tested first,
    // so MEXER is converted for PR alone.
    return marca(estado(c, "PR") && exercicioInteiro(c.MEXER) >= 2012, QStringLiteral("SIMAM"), sistemaTCE);
}
bool TCE_TO(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "TO"), QStringLiteral("SICAP"), sistemaTCE);
}
bool TCE_AL(const TClienteTCE &c, QString &sistemaTCE)
{
    // Returning here keeps MEXER from being converted for other states, since the arguments of
    // marca are evaluated before the call.
    if (!estado(c, "AL"))
        return false;
    // The year changes the name, not the answer: 2021 gives SICAP, 2022 gives SIAP.
    return marca(true, exercicioInteiro(c.MEXER) < 2022 ? QStringLiteral("SICAP") : QStringLiteral("SIAP"), sistemaTCE);
}
bool TCE_PE(const TClienteTCE &c, QString &sistemaTCE)
{
    // PE, PI and SE share this name, so the name alone does not identify the court.
    return marca(estado(c, "PE"), QStringLiteral("SAGRES"), sistemaTCE);
}
bool TCE_PI(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "PI"), QStringLiteral("SAGRES"), sistemaTCE);
}
bool TCE_SE(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "SE"), QStringLiteral("SAGRES"), sistemaTCE);
}
bool TCE_MG(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "MG"), QStringLiteral("SICOM"), sistemaTCE);
}
bool TCE_MT(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "MT"), QStringLiteral("APLIC"), sistemaTCE);
}
bool TCE_RS(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "RS"), QStringLiteral("SIAPC"), sistemaTCE);
}
bool TCE_RO(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "RO"), QStringLiteral("SIGAP"), sistemaTCE);
}
bool TCE_CE(const TClienteTCE &c, QString &sistemaTCE)
{
    return marca(estado(c, "CE"), QStringLiteral("SIM"), sistemaTCE);
}

} // namespace UTCE_verifica
