/*
 * Pins the colour arithmetic of the XP look with tables of inputs and worked results, no window or
 * painter involved. The per-channel blend comes first, since the indicator gradients further down
 * build their end colours from it. The named colours are the one state kept between calls: mudaCor
 * changes an entry and restauraCores puts the defaults back, so the test that changes them
 * restores them on both sides. The other tests call functions whose results depend on their
 * arguments alone.
 */
#include "platform/ui/CoresXP.h"

#include <gtest/gtest.h>

using namespace platform::ui::xp;

TEST(CoresXP, BlendGoesPerChannelAndTruncatesTowardZero)
{
    struct Caso
    {
        Cor a, b;
        int p;
        Cor esperado;
    };
    // The truncation falls on the signed difference, not on the sum, so direction matters: black
    // to white at 50 gives 127, white to black 128. For 0x743C00 towards white, 116 + 139 * 50 /
    // 100 = 116 + 69 = 185 (B9), 60 + 97 = 157 (9D) and 0 + 127 (7F).
    const Caso casos[] = {
        {0x000000, 0xFFFFFF, 0, 0x000000},  {0x000000, 0xFFFFFF, 100, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F}, // 255 * 50 / 100 = 127.5 -> 127
        {0xFFFFFF, 0x000000, 50, 0x808080}, // 255 - 127.5 -> 255 - 127 = 128
        {0x743C00, 0xFFFFFF, 50, 0xB99D7F}, // clBtnBorder against white
        {0x859395, 0xF0F0F0, 38, 0xADB6B7}, // status bar's middle frame
        {0xD9E5E7, 0x0097E5, 99, 0x0398E6}, // selected underline, last row
        {0xD9E5E7, 0xA7B1B3, 33, 0xC9D4D6}, {0x0000FF, 0x000000, 33, 0x0000AB}, // 255 - 84.15 -> 255 - 84
    };
    for (const Caso &c : casos) {
        // std::hex stays set on the stream, so std::dec must come before the percentage or 50
        // would be reported as 32.
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << std::dec << c.p);
        EXPECT_EQ(Blend(c.a, c.b, c.p), c.esperado);
    }
}

TEST(CoresXP, TheTableHoldsTheThirtyNamedColoursAndOnlyAnExactKeyChangesOne)
{
    // The table outlives a test, so the defaults are put back before they are compared.
    restauraCores();
    ASSERT_EQ(kCoresNomeadas.size(), 30u);
    const std::pair<const char *, Cor> casos[] = {
        {"clEditBorder", 0xC39D75},         {"clBtnBorder", 0x743C00},
        {"clBtnFaceSilver", 0xDFCCCD},      {"clCheckMarkGrayed", 0x72C173},
        {"clProgressBar", 0x0BAB16},        {"clArrowBtnBorder", 0xE7B9A5},
        {"clArrowDisable", 0xC2C9C9},       {"clPageControlTabBorder", 0xB4A791},
        {"clGridHeaderSelected", 0x0097E5}, {"clStatusBarBorder", 0x859395},
    };
    for (const auto &[chave, valor] : casos)
        EXPECT_EQ(corNomeada(chave), valor) << chave;
    EXPECT_EQ(kSetaOrdem, 0xC9A164u);

    EXPECT_TRUE(mudaCor(QStringLiteral("clArrowDisable"), 0x123456));
    EXPECT_EQ(corNomeada("clArrowDisable"), 0x123456u);
    // Keys are compared with case, unlike field names in the grid title test below. A refused
    // change returns false, and the entry set above must still hold 0x123456.
    EXPECT_FALSE(mudaCor(QStringLiteral("clarrowdisable"), 0x000000));
    EXPECT_FALSE(mudaCor(QStringLiteral("clNoSuchColour"), 0x000000));
    EXPECT_EQ(corNomeada("clArrowDisable"), 0x123456u);
    restauraCores();
    EXPECT_EQ(corNomeada("clArrowDisable"), 0xC2C9C9u);
}

TEST(CoresXP, FixedFrameSetsAndGradientSteps)
{
    const Moldura quente = moldura(Conjunto::Quente);
    EXPECT_EQ(quente.externaTopo, 0x95DDFEu);
    EXPECT_EQ(quente.internaTopo, 0x89D8FDu);
    EXPECT_EQ(quente.externaBase, 0x0097E5u);
    EXPECT_EQ(quente.internaBase, 0x3BB7F9u);
    EXPECT_EQ(moldura(Conjunto::Foco).externaBase, 0xEE8269u);
    EXPECT_EQ(moldura(Conjunto::SetaDesabilitada).internaBase, 0xE4ECECu);
    // The gradient's ends are its colours; its middle step is truncated toward the start.
    EXPECT_EQ(passoGradiente(0xEEF4F4, 0xDFCCCD, 0), 0xEEF4F4u);
    EXPECT_EQ(passoGradiente(0xEEF4F4, 0xDFCCCD, 255), 0xDFCCCDu);
    // Steps run from 0 to 255, so the divisor is 255: 255 * 128 / 255 = 128. Dividing by 256 would
    // give 127 here and miss the end colour at step 255.
    EXPECT_EQ(passoGradiente(0x000000, 0xFFFFFF, 128), 0x808080u);
    // Disabled menu pictures: the mean plus 20, at most 246.
    EXPECT_EQ(cinzaDesabilitado(0, 0, 0), 20);
    // (30 + 60 + 91) / 3 = 60 in whole numbers, plus 20 is 80. White would reach 275 and is held
    // at 246.
    EXPECT_EQ(cinzaDesabilitado(30, 60, 91), 80);
    EXPECT_EQ(cinzaDesabilitado(255, 255, 255), 246);
}

TEST(CoresXP, ProgressFrameIsDrawnOnTheFirstPaintOfARunOnly)
{
    // Three paints in a row from 0, then a non-paint message, then a paint.
    int tag = 0;
    std::vector<std::pair<int, bool>> visto;
    for (bool pintura : {true, true, true, false, true}) {
        // Each result is the next call's input. Paints take the count from 0 to 1 to 2, where it
        // stays; another message sets it back to 0. The frame is due at 0 and 1 but not at 2, so
        // the paint after the interruption draws it again.
        tag = contagemPinturas(tag, pintura);
        visto.emplace_back(tag, desenhaMoldura(tag));
    }
    const std::vector<std::pair<int, bool>> esperado = {{1, true}, {2, false}, {2, false}, {0, true}, {1, true}};
    EXPECT_EQ(visto, esperado);
}

TEST(CoresXP, SortStateOfAGridTitle)
{
    struct Caso
    {
        const char *campo, *indexFieldNames, *indiceAtual;
        bool descendente;
        OrdemTitulo esperado;
    };
    const Caso casos[] = {
        {"CODRE", "CODRE", "", false, OrdemTitulo::Ascendente},
        {"CODRE", "codre", "", true, OrdemTitulo::Ascendente}, // field names: always ascending
        {"CODRE", "", "CODRE", false, OrdemTitulo::Ascendente},
        {"CODRE", "", "Codre", true, OrdemTitulo::Descendente},
        {"CODRE", "CODRE;FICHA", "", false, OrdemTitulo::Nenhuma}, // on two fields: no column
        {"CODRE", "", "CODRE;FICHA", true, OrdemTitulo::Nenhuma},
        {"FICHA", "CODRE", "", false, OrdemTitulo::Nenhuma},
        {"CODRE", "", "", false, OrdemTitulo::Nenhuma},
        {"", "", "", false, OrdemTitulo::Nenhuma}, // a column without field
        {"COD", "CODRE", "", false, OrdemTitulo::Nenhuma},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " | " << c.indexFieldNames << " | " << c.indiceAtual);
        // The field must equal the whole index, ignoring case: COD does not match CODRE. The
        // direction counts only when the match comes from the current index, and an empty field
        // must not match an empty index.
        EXPECT_EQ(ordemTitulo(QString::fromLatin1(c.campo), QString::fromLatin1(c.indexFieldNames),
                              QString::fromLatin1(c.indiceAtual), c.descendente),
                  c.esperado);
    }
}

TEST(CoresXP, PictureOfAButtonsGlyphStripByState)
{
    struct Caso
    {
        int n;
        bool habilitado, mouse, travado;
        int bitmap, speed;
    };
    const Caso casos[] = {
        // n, enabled, mouse down, latched -> bitmap button, speed button
        {1, true, false, false, 0, 0},  {1, false, false, false, 0, 0}, // no disabled picture: the first, as drawn
        {1, true, true, false, 0, 0},   {2, false, false, false, 1, 1},
        {2, true, true, false, 0, 0}, // no third picture
        {3, true, true, false, 2, 2},   {3, true, false, true, 0, 0}, // no fourth picture
        {4, true, false, true, 0, 3}, // latched: only speed buttons
        {4, true, true, true, 2, 2}, // the mouse comes before the latch
        {4, false, false, true, 1, 1}, // disabled comes first
        {0, false, false, false, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.n << c.habilitado << c.mouse << c.travado);
        EXPECT_EQ(glifoBotaoBitmap(c.n, c.habilitado, c.mouse), c.bitmap);
        EXPECT_EQ(glifoSpeedButton(c.n, c.habilitado, c.mouse, c.travado), c.speed);
    }
}

TEST(CoresXP, DiagonalGradientOfTheIndicatorCells)
{
    // Band 0 at the top-left, 255 at the bottom-right, 128 where the other diagonal runs.
    struct Caso
    {
        int x, y, w, h, faixa;
    };
    // The expected bands fit 256 times the mean progress along both axes, held at 255: (2,1) in
    // 3x3 is (1 + 1/2) / 2 = 3/4, so 192. With a width or height of 1 that axis has no length, and
    // the other decides alone: (4,0) in 5x1 is already at the end.
    const Caso casos[] = {
        {0, 0, 11, 17, 0}, {10, 16, 11, 17, 255}, {10, 0, 11, 17, 128}, {0, 16, 11, 17, 128}, {5, 8, 11, 17, 128},
        {1, 0, 3, 3, 64},  {2, 1, 3, 3, 192},     {0, 0, 1, 1, 0},      {4, 0, 5, 1, 255},    {0, 2, 1, 5, 128},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.w << "x" << c.h);
        EXPECT_EQ(faixaDiagonal(c.x, c.y, c.w, c.h), c.faixa);
    }
    // Ends and middle of a row's cell against a white window, and of the current row's.
    const Cor face = 0xD9E5E7, janela = 0xFFFFFF;
    const Gradiente linha = gradienteIndicador(false, face, janela);
    EXPECT_EQ(linha.inicio, 0xECF2F3u); // Blend(face, window, 50)
    EXPECT_EQ(linha.fim, face);
    EXPECT_EQ(corDiagonal(linha.inicio, linha.fim, 0, 0, 11, 17), 0xECF2F3u);
    EXPECT_EQ(corDiagonal(linha.inicio, linha.fim, 10, 16, 11, 17), face);
    // The centre is band 128 of the gradient: EC to D9 is 236 - 19 * 128 / 255 = 236 - 9 = 227
    // (E3).
    EXPECT_EQ(corDiagonal(linha.inicio, linha.fim, 5, 8, 11, 17), 0xE3ECEDu);
    const Gradiente atual = gradienteIndicador(true, face, janela);
    EXPECT_EQ(atual.inicio, janela);
    EXPECT_EQ(atual.fim, 0xECF2F3u);
    EXPECT_EQ(corDiagonal(atual.inicio, atual.fim, 5, 8, 11, 17), 0xF6F9F9u);
}

TEST(CoresXP, SizeGripDotsMakeATriangleInTheCorner)
{
    const auto pontos = pontosGrip(16, 20);
    // The order is part of the comparison: bottom row first, each row from right to left and one
    // dot shorter than the row below. Dots are 4 apart, the first at (16 - 4, 20 - 4).
    const std::array<std::pair<int, int>, 6> esperado = {{{12, 16}, {8, 16}, {4, 16}, {12, 12}, {8, 12}, {12, 8}}};
    EXPECT_EQ(pontos, esperado);
}
