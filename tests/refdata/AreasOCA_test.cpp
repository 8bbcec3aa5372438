// The child-and-adolescent budget's areas and sub-areas (TAreasOCA).
#include "QtPrint.h"

#include "refdata/AreasOCA.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Pins the exact lists returned by two static lookups: areas for a function and subfunction pair,
// then sub-areas for an area code. A table drives the first lookup, and single checks cover the
// second. Both are also given inputs that must yield an empty list.
TEST(AreasOCA, AreasESubAreas)
{
    struct Caso
    {
        // tp selects the form of each entry: "D" expects "1.10 - Atividades Administrativas", "V"
        // a bare code such as "1.1".
        const char *funcao, *subfuncao, *tp;
        QStringList esperado;
    };
    // Order matters, since whole lists are compared. Subfunction 999 still yields 1.10 under 04
    // but nothing under 12.
    const Caso casos[] = {
        {"08", "243", "D", {u"3.2 - Exploração Sexual"_s, u"3.3 - Trabalho Infantil"_s, u"3.4 - Assistência Social"_s}},
        {"10", "302", "V", {u"1.1"_s, u"1.2"_s, u"1.3"_s, u"1.7"_s}},
        {"10", "304", "V", {u"1.8"_s, u"1.9"_s}},
        {"12", "361", "V", {u"2.2"_s, u"2.8"_s, u"2.9"_s}},
        {"12", "243", "V", {u"2.1"_s}},
        {"04", "999", "D", {u"1.10 - Atividades Administrativas"_s}},
        {"27", "1", "V", {u"2.12"_s}},
        {"27", " ", "V", {}},
        {"4", "122", "V", {}},
        {" 04", "122", "V", {}},
        {"12", "999", "V", {}},
        {"08", "243", "d", {}},
    };
    // EXPECT_EQ carries on after a mismatch, so the streamed pair helps locate the row; 08/243
    // occurs twice, differing only in tp.
    for (const Caso &c : casos)
        EXPECT_EQ(TAreasOCA::CarregaComboarea_OCA(QString::fromUtf8(c.funcao), QString::fromUtf8(c.subfuncao),
                                                  QString::fromUtf8(c.tp), true),
                  c.esperado)
            << c.funcao << "/" << c.subfuncao;
    EXPECT_EQ(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1"), QStringLiteral("D"), false),
              (QStringList{QStringLiteral("2.1.1 - Creche"), QStringLiteral("2.1.2 - Educação Pré-Escolar")}));
    // Checks only the count, not the codes or their order.
    EXPECT_EQ(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("1.4"), QStringLiteral("V"), false).size(), 4);
    EXPECT_TRUE(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.3"), QStringLiteral("V"), false).isEmpty());
    // The key is the bare code; the "D" form with its description matches nothing.
    EXPECT_TRUE(
        TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1 - Educação Infantil"), QStringLiteral("V"), false)
            .isEmpty());
    EXPECT_TRUE(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1"), QStringLiteral("d"), false).isEmpty());
}
