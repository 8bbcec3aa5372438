// The child-and-adolescent budget's areas and sub-areas (TAreasOCA).
#include "QtPrint.h"

#include "refdata/AreasOCA.h"

#include <gtest/gtest.h>

TEST(AreasOCA, AreasESubAreas)
{
    struct Caso
    {
        const char *funcao, *subfuncao, *tp;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"08", "243", "D", {"3.2 - Exploração Sexual", "3.3 - Trabalho Infantil", "3.4 - Assistência Social"}},
        {"10", "302", "V", {"1.1", "1.2", "1.3", "1.7"}},
        {"10", "304", "V", {"1.8", "1.9"}},
        {"12", "361", "V", {"2.2", "2.8", "2.9"}},
        {"12", "243", "V", {"2.1"}},
        {"04", "999", "D", {"1.10 - Atividades Administrativas"}},
        {"27", "1", "V", {"2.12"}},
        {"27", " ", "V", {}},
        {"4", "122", "V", {}},
        {" 04", "122", "V", {}},
        {"12", "999", "V", {}},
        {"08", "243", "d", {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TAreasOCA::CarregaComboarea_OCA(QString::fromUtf8(c.funcao), QString::fromUtf8(c.subfuncao),
                                                  QString::fromUtf8(c.tp), true),
                  c.esperado)
            << c.funcao << "/" << c.subfuncao;
    EXPECT_EQ(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1"), QStringLiteral("D"), false),
              (QStringList{QStringLiteral("2.1.1 - Creche"), QStringLiteral("2.1.2 - Educação Pré-Escolar")}));
    EXPECT_EQ(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("1.4"), QStringLiteral("V"), false).size(), 4);
    EXPECT_TRUE(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.3"), QStringLiteral("V"), false).isEmpty());
    EXPECT_TRUE(
        TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1 - Educação Infantil"), QStringLiteral("V"), false)
            .isEmpty());
    EXPECT_TRUE(TAreasOCA::CarregaComboSubArea_OCA(QStringLiteral("2.1"), QStringLiteral("d"), false).isEmpty());
}
