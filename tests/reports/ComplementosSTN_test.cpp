// The STN source complements the revenue comparison offers, by exercise.
#include "reports/ComplementosSTN.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Picks the list for each exercise and compares its size and its two ends; the entries in between
// are not compared.
TEST(ComplementosSTN, TheShortListUpTo2024AndTheLongOneFrom2025)
{
    struct Caso
    {
        int exercicio;
        // Same type as QStringList::size(), so EXPECT_EQ compares without a sign or width
        // conversion.
        qsizetype tamanho;
        QString ultimo;
    };
    // 2024 and 2025 sit on either side of the switch from 9 entries to 41; 2019 and 2026 check a
    // year further out.
    const Caso casos[] = {
        {2019, 9, u"3120-Transf.União Emenda Parlam. bancada"_s},
        {2024, 9, u"3120-Transf.União Emenda Parlam. bancada"_s},
        {2025, 41,
         u"5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. 105 ADCT - CF, de 1988"_s},
        {2026, 41,
         u"5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. 105 ADCT - CF, de 1988"_s},
    };
    for (const Caso &c : casos) {
        const QStringList &l = reports::complementosSTN(c.exercicio);
        // EXPECT lets the loop go on after a mismatch, so the exercise is streamed to tell which
        // row failed.
        EXPECT_EQ(l.size(), c.tamanho) << c.exercicio;
        EXPECT_EQ(l.first(), u"0000-Não se Aplica"_s) << c.exercicio;
        EXPECT_EQ(l.last(), c.ultimo) << c.exercicio;
    }
}
