/*
 * Runs the court predicates through one table of function pointers. Each returns true for a client
 * of its own state and then writes its system's name into the string passed by reference; on false
 * the string keeps its content.
 */
#include "QtPrint.h"

#include "pcasp/TCEVerifica.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace UTCE_verifica;

TEST(TCEVerifica, EachCourtNamesItsSystem)
{
    struct Caso
    {
        bool (*predicado)(const TClienteTCE &, QString &);
        const char *uf, *mexer, *sistema;
    } casos[] = {
        {TCE_PA, "PA", "2024", "ECONTAS"}, {TCE_PR, "PR", "2012", "SIMAM"},  {TCE_TO, "TO", "2024", "SICAP"},
        {TCE_AL, "AL", "2021", "SICAP"},   {TCE_AL, "AL", "2022", "SIAP"},   {TCE_PE, "PE", "2024", "SAGRES"},
        {TCE_PI, "PI", "2024", "SAGRES"},  {TCE_SE, "SE", "2024", "SAGRES"}, {TCE_MG, "MG", "2024", "SICOM"},
        {TCE_MT, "MT", "2024", "APLIC"},   {TCE_RS, "RS", "2024", "SIAPC"},  {TCE_RO, "RO", "2024", "SIGAP"},
        {TCE_CE, "CE", "2024", "SIM"},
    };
    QString sistema;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.mexer);
        // The marker is reset per row, so the false call for SP can be seen to leave it alone
        // before the matching call overwrites it.
        sistema = u"antes"_s;
        EXPECT_FALSE(c.predicado(TClienteTCE{u"SP"_s, QString::fromLatin1(c.mexer), u"S"_s, {}}, sistema));
        EXPECT_EQ(sistema, u"antes"_s);
        EXPECT_TRUE(
            c.predicado(TClienteTCE{QString::fromLatin1(c.uf), QString::fromLatin1(c.mexer), u"S"_s, {}}, sistema));
        EXPECT_EQ(sistema, QString::fromLatin1(c.sistema));
        // The state is compared upper-cased by every court, MG included.
        sistema.clear();
        EXPECT_TRUE(c.predicado(
            TClienteTCE{QString::fromLatin1(c.uf).toLower(), QString::fromLatin1(c.mexer), u"N"_s, {}}, sistema));
        EXPECT_EQ(sistema, QString::fromLatin1(c.sistema));
    }
    sistema = u"SICAP"_s;
    // The right state is not enough for PR: 2012 passes in the table, 2011 does not.
    EXPECT_FALSE(TCE_PR(TClienteTCE{u"PR"_s, u"2011"_s, u"S"_s, {}}, sistema));
    EXPECT_EQ(sistema, u"SICAP"_s);
    // The two clients differ just in the third field, which decides.
    EXPECT_TRUE(ClientePCASPAtivo(TClienteTCE{u"SP"_s, u"2024"_s, u"S"_s, {}}));
    EXPECT_FALSE(ClientePCASPAtivo(TClienteTCE{u"SP"_s, u"2024"_s, u"N"_s, {}}));
}
