/*
 * Compares the SQL fragment TCadCli::filtroDB builds from an entity number, an alias and a
 * connector, character by character, blanks included; a negative number gives an empty text.
 */
#include "core/CadCli.h"

#include <gtest/gtest.h>

namespace {

struct FiltroCase {
    int db;
    const char *alias;
    const char *connector;
    const char *expected;
};

TEST(CadCliFiltro, TextsForAliasAndConnector)
{
    const FiltroCase cases[] = {
        {3, "A", "WHERE", "  WHERE A.DB = 3 "},
        {3, "", "AND", "  AND DB = 3 "},
        {3, "X", "", " X.DB = 3 "},
        {3, "", "", " DB = 3 "},
        {0, "", "WHERE", "  WHERE DB = 0 "},          // 0 is a real entity number
        {12, "  CC ", " WHERE  ", "  WHERE CC.DB = 12 "}, // alias and connector trimmed
        {-1, "A", "WHERE", ""},                       // no entity column
        {-7, "", "AND", ""},
    };
    // The inputs are added to the failure message because the cases share one EXPECT line.
    for (const auto &c : cases)
        EXPECT_EQ(TCadCli::filtroDB(c.db, QString::fromLatin1(c.alias), QString::fromLatin1(c.connector)),
                  QString::fromLatin1(c.expected))
            << c.db << " '" << c.alias << "' '" << c.connector << "'";
}

} // namespace
