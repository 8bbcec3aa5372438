/*
 * Keeps a table of named default colours, a working copy that can be changed by name, and fixed
 * sets of frame colours picked by Conjunto. corNomeada, mudaCor and restauraCores share the copy
 * in atuais(), tied to kCoresNomeadas by position; it has no lock, so reads and changes belong on
 * one thread. The frames do not follow mudaCor. ordemTitulo and pontosGrip depend on their
 * arguments alone.
 */
#include "platform/ui/CoresXP.h"

#include <cstring>

namespace platform::ui::xp {

// An entry's position is also its slot in atuais(), so the size here and there must change
// together with the list.
const std::array<CorNomeada, 30> kCoresNomeadas = {{
    {"clEditBorder", 0xC39D75},
    {"clBtnFaceShadow", 0xDBE3E3},
    {"clBtnFaceLight", 0xEEF4F4},
    {"clBtnBorder", 0x743C00},
    {"clBtnGrayText", 0x92A1A1},
    {"clBtnFaceSilver", 0xDFCCCD},
    {"clCheckBorder", 0x80511C},
    {"clCheckMark", 0x21A121},
    {"clCheckMarkGrayed", 0x72C173},
    {"clGroupBoxBorder", 0x99A8AC},
    {"clGroupBoxTitle", 0xA64D28},
    {"clProgressBorder", 0x686868},
    {"clProgressBackground", 0xFFFFFF},
    {"clProgressBar", 0x0BAB16},
    {"clArrowBtnBorder", 0xE7B9A5},
    {"clArrowBtnBorderShadow", 0xD99285},
    {"clArrowBtnBorderDisable", 0xDBE5E5},
    {"clArrowBtnFace", 0xFBD3C1},
    {"clArrowBtnFaceLight", 0xFEEAD2},
    {"clArrowBtnFaceShadow", 0xF2AC93},
    {"clArrowBtnFaceDisable", 0xE6EDED},
    {"clArrow", 0x85644D},
    {"clArrowDisable", 0xC2C9C9},
    {"clPageControlBorder", 0x9C9B91},
    {"clPageControlFace", 0xF6F7F8},
    {"clPageControlTabBorder", 0xB4A791},
    {"clStatusBarBorder", 0x859395},
    {"clGridHeaderFace", 0xD9E5E7},
    {"clGridHeaderBorder", 0xA7B1B3},
    {"clGridHeaderSelected", 0x0097E5},
}};

namespace {

// Filled from the defaults on first use and returned by reference, so callers write straight into
// the shared copy.
std::array<Cor, 30> &atuais()
{
    static std::array<Cor, 30> v = [] {
        std::array<Cor, 30> a{};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = kCoresNomeadas[i].padrao;
        return a;
    }();
    return v;
}

// Compares whole names with case: "clArrow" does not match "clArrowDisable", and "clarrow" gives
// -1.
int indice(const char *chave)
{
    for (std::size_t i = 0; i < kCoresNomeadas.size(); ++i)
        if (std::strcmp(kCoresNomeadas[i].chave, chave) == 0)
            return int(i);
    return -1;
}

struct MolduraNomeada
{
    Conjunto conjunto;
    Moldura cores;
};

constexpr MolduraNomeada kMolduras[] = {
    {Conjunto::Quente, {0x95DDFE, 0x89D8FD, 0x0097E5, 0x3BB7F9}},
    {Conjunto::Foco, {0xF6D4BC, 0xF6D4BC, 0xEE8269, 0xEBBB9D}},
    {Conjunto::Normal, {0xD6DFE2, 0xEAF0F0, 0xEAF5F5, 0xEAF5F5}},
    {Conjunto::Claro, {0xFFFFFF, 0xEAF5F5, 0xD6E1E4, 0xE8F0F0}},
    {Conjunto::Aba, {0xFFFFFF, 0xEAF5F5, 0xC4D0D5, 0xD6DFE2}},
    {Conjunto::SetaNormal, {0xFCD8C9, 0xFCD8C9, 0xFBCDB2, 0xFBD1B6}},
    {Conjunto::SetaQuente, {0xFEF0DD, 0xFDEDDC, 0xFCE2C2, 0xFEE8C4}},
    {Conjunto::SetaPressionada, {0xF0A47C, 0xF4A683, 0xEEB2A2, 0xEEA797}},
    {Conjunto::SetaDesabilitada, {0xECF1F1, 0xEAF0F0, 0xE3EBEB, 0xE4ECEC}},
};

} // namespace

Cor corNomeada(const char *chave)
{
    const int i = indice(chave);
    // An unknown name gives 0, which a caller cannot tell from a colour set to 0.
    return i < 0 ? 0 : atuais()[std::size_t(i)];
}

bool mudaCor(const QString &chave, Cor valor)
{
    const int i = indice(chave.toLatin1().constData());
    if (i < 0)
        return false;
    // Keeps the low 24 bits: 0xFF0097E5 is stored as 0x0097E5.
    atuais()[std::size_t(i)] = valor & 0xFFFFFF;
    return true;
}

void restauraCores()
{
    for (std::size_t i = 0; i < kCoresNomeadas.size(); ++i)
        atuais()[i] = kCoresNomeadas[i].padrao;
}

Moldura moldura(Conjunto c)
{
    for (const MolduraNomeada &m : kMolduras)
        if (m.conjunto == c)
            return m.cores;
    return {};
}

OrdemTitulo ordemTitulo(const QString &campo, const QString &indexFieldNames, const QString &camposIndiceAtual,
                        bool indiceDescendente)
{
    // Tested first, as an empty field would otherwise equal an empty indexFieldNames and be marked
    // ascending.
    if (campo.isEmpty())
        return OrdemTitulo::Nenhuma;
    // A match here is ascending whatever indiceDescendente says; the flag counts only for the
    // index fields below. Whole strings are compared, so an index on "A;B" marks neither A nor B.
    if (indexFieldNames.compare(campo, Qt::CaseInsensitive) == 0)
        return OrdemTitulo::Ascendente;
    if (camposIndiceAtual.compare(campo, Qt::CaseInsensitive) == 0)
        return indiceDescendente ? OrdemTitulo::Descendente : OrdemTitulo::Ascendente;
    return OrdemTitulo::Nenhuma;
}

std::array<std::pair<int, int>, 6> pontosGrip(int largura, int altura)
{
    // For 100 by 50, x is 96 and y is 46: three dots at y 46 (x 96, 92, 88), two at 42 (96, 92)
    // and one at 38 (96), a triangle in the bottom right corner. A side under 12 gives negative
    // coordinates.
    const int x = largura - 4, y = altura - 4;
    return {{{x, y}, {x - 4, y}, {x - 8, y}, {x, y - 4}, {x - 4, y - 4}, {x, y - 8}}};
}

} // namespace platform::ui::xp
