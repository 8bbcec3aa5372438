#include "QtPrint.h"

#include "pcasp/TCEVerifica.h"

#include <gtest/gtest.h>

using namespace UTCE_verifica;

TEST(TCEVerifica, EachCourtNamesItsSystem)
{
    struct Caso
    {
        bool (*predicado)(const TClienteTCE &);
        const char *uf, *mexer, *sistema;
    } casos[] = {
        {TCE_PA, "PA", "2024", "ECONTAS"}, {TCE_PR, "PR", "2012", "SIMAM"}, {TCE_TO, "TO", "2024", "SICAP"},
        {TCE_AL, "AL", "2021", "SICAP"},   {TCE_AL, "AL", "2022", "SIAP"},  {TCE_PE, "PE", "2024", "SAGRES"},
        {TCE_PI, "PI", "2024", "SAGRES"},  {TCE_SE, "SE", "2024", "SAGRES"}, {TCE_MG, "MG", "2024", "SICOM"},
        {TCE_MT, "MT", "2024", "APLIC"},   {TCE_RS, "RS", "2024", "SIAPC"},  {TCE_RO, "RO", "2024", "SIGAP"},
        {TCE_CE, "CE", "2024", "SIM"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.mexer);
        SistemaTCE = "antes";
        EXPECT_FALSE(c.predicado(TClienteTCE{"SP", c.mexer, "S", {}}));
        EXPECT_EQ(SistemaTCE, "antes");
        EXPECT_TRUE(c.predicado(TClienteTCE{c.uf, c.mexer, "S", {}}));
        EXPECT_EQ(SistemaTCE, c.sistema);
        // The state is compared upper-cased by every court, MG included.
        SistemaTCE.clear();
        EXPECT_TRUE(c.predicado(TClienteTCE{QString::fromLatin1(c.uf).toLower(), c.mexer, "N", {}}));
        EXPECT_EQ(SistemaTCE, c.sistema);
    }
    SistemaTCE = "SICAP";
    EXPECT_FALSE(TCE_PR(TClienteTCE{"PR", "2011", "S", {}}));
    EXPECT_EQ(SistemaTCE, "SICAP");
    EXPECT_TRUE(ClientePCASPAtivo(TClienteTCE{"SP", "2024", "S", {}}));
    EXPECT_FALSE(ClientePCASPAtivo(TClienteTCE{"SP", "2024", "N", {}}));
    SistemaTCE.clear();
}
