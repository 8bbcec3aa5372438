#include "QtPrint.h"

#include "pcasp/TCEVerifica.h"

#include <gtest/gtest.h>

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
        sistema = "antes";
        EXPECT_FALSE(c.predicado(TClienteTCE{"SP", c.mexer, "S", {}}, sistema));
        EXPECT_EQ(sistema, "antes");
        EXPECT_TRUE(c.predicado(TClienteTCE{c.uf, c.mexer, "S", {}}, sistema));
        EXPECT_EQ(sistema, c.sistema);
        // The state is compared upper-cased by every court, MG included.
        sistema.clear();
        EXPECT_TRUE(c.predicado(TClienteTCE{QString::fromLatin1(c.uf).toLower(), c.mexer, "N", {}}, sistema));
        EXPECT_EQ(sistema, c.sistema);
    }
    sistema = "SICAP";
    EXPECT_FALSE(TCE_PR(TClienteTCE{"PR", "2011", "S", {}}, sistema));
    EXPECT_EQ(sistema, "SICAP");
    EXPECT_TRUE(ClientePCASPAtivo(TClienteTCE{"SP", "2024", "S", {}}));
    EXPECT_FALSE(ClientePCASPAtivo(TClienteTCE{"SP", "2024", "N", {}}));
}
