#pragma once
// The colours of the suite's flat look: the named colour table the painters read (changed
// only through mudaCor), the fixed four-colour sets of the double frames and the blending
// rule between two colours. Colours are held as the suite writes them, $BBGGRR.
#include <QString>

#include <array>
#include <utility>
#include <cstdint>

namespace platform::ui::xp {

using Cor = std::uint32_t; // $BBGGRR

constexpr int vermelho(Cor c) { return int(c & 0xFF); }
constexpr int verde(Cor c) { return int((c >> 8) & 0xFF); }
constexpr int azul(Cor c) { return int((c >> 16) & 0xFF); }
constexpr Cor cor(int r, int g, int b) { return Cor(r & 0xFF) | (Cor(g & 0xFF) << 8) | (Cor(b & 0xFF) << 16); }

// Each of red, green and blue goes from a toward b by p per cent, truncating toward zero.
constexpr Cor Blend(Cor a, Cor b, int p)
{
    auto canal = [p](int x, int y) { return x + (y - x) * p / 100; };
    return cor(canal(vermelho(a), vermelho(b)), canal(verde(a), verde(b)), canal(azul(a), azul(b)));
}

// The colour of step i (0..255) of a 256-step gradient from s to e.
constexpr Cor passoGradiente(Cor s, Cor e, int i)
{
    auto canal = [i](int x, int y) { return x + (y - x) * i / 255; };
    return cor(canal(vermelho(s), vermelho(e)), canal(verde(s), verde(e)), canal(azul(s), azul(e)));
}

// The named colours, in the order of the table.
struct CorNomeada
{
    const char *chave;
    Cor padrao;
};
extern const std::array<CorNomeada, 30> kCoresNomeadas;

// The colour of a key of the table (its current value, shared by the whole application);
// a key not in the table answers black.
Cor corNomeada(const char *chave);
// Sets the colour whose key equals chave exactly (letter case counts); false, and nothing
// changed, for a key not in the table.
bool mudaCor(const QString &chave, Cor valor);
// Every colour back to its default.
void restauraCores();
// The colour of the sort arrows in grid titles (held with the table, without a key).
constexpr Cor kSetaOrdem = 0xC9A164;

// A double frame's four colours: outer top-left, inner top-left, outer bottom-right, inner
// bottom-right.
struct Moldura
{
    Cor externaTopo, internaTopo, externaBase, internaBase;
};
enum class Conjunto { Quente, Foco, Normal, Claro, Aba, SetaNormal, SetaQuente, SetaPressionada, SetaDesabilitada };
Moldura moldura(Conjunto c);

// Other fixed colours of the painters.
inline constexpr Cor kFaixaAba = 0x3BB7F9, kFaixaAbaTopo = 0x0097E5, kFaixaAbaBase = 0x89D8FD;
inline constexpr Cor kMarcaCheck = 0x21A121, kBordaRadio = 0x815421;
inline constexpr Cor kMenuColunaImagem = 0xE4AD87, kMenuBarraQuente = 0x97D4FF, kMenuSelecionado = 0xC2EEFF;
inline constexpr Cor kMenuMarcaSelecionada = 0x3E80FE, kMenuMarca = 0x6FC0FF, kMenuSeparador = 0xCB8C6A;
inline constexpr Cor kMenuMoldura = 0x800000;

// The grey a disabled menu picture's pixel becomes: the mean of red, green and blue plus
// 20, at most 246.
constexpr int cinzaDesabilitado(int r, int g, int b)
{
    const int v = (r + g + b) / 3 + 20;
    return v > 246 ? 246 : v;
}

// The paint-count rule of the progress frame: the count after a message (a paint adds one
// while below 2, any other message sets it to 0), and whether the frame is drawn then.
constexpr int contagemPinturas(int atual, bool pintura)
{
    if (!pintura)
        return 0;
    return atual < 2 ? atual + 1 : atual;
}
constexpr bool desenhaMoldura(int contagem) { return contagem < 2; }

// ---- grid titles ----

// How a grid's dataset is sorted on a column's field.
enum class OrdemTitulo { Nenhuma, Ascendente, Descendente };
// The sort state of a title: ascending when the dataset's index field names ("A;B") equal
// the field name (letter case ignored), or when the fields of its current index equal it
// (descending when that index is descending); otherwise none.
OrdemTitulo ordemTitulo(const QString &campo, const QString &indexFieldNames, const QString &camposIndiceAtual,
                        bool indiceDescendente);

// The band (0..255) of a pixel of a diagonal gradient over a largura x altura rectangle:
// 256 bands across the diagonal from the top-left corner (band 0) to the bottom-right one
// (band 255), 128 on each side of the other diagonal, which starts band 128.
constexpr int faixaDiagonal(int x, int y, int largura, int altura)
{
    const long long dx = largura > 1 ? largura - 1 : 0, dy = altura > 1 ? altura - 1 : 0;
    long long f = 0;
    if (dx && dy)
        f = (128LL * x * dy + 128LL * y * dx) / (dx * dy);
    else if (dx)
        f = 256LL * x / dx;
    else if (dy)
        f = 256LL * y / dy;
    return f < 0 ? 0 : f > 255 ? 255 : int(f);
}
constexpr Cor corDiagonal(Cor s, Cor e, int x, int y, int largura, int altura)
{
    return passoGradiente(s, e, faixaDiagonal(x, y, largura, altura));
}

// The two ends of an indicator cell's diagonal gradient, given the title face and the window
// colour: Blend(face, window, 50) to the face, the current row from the window colour to
// Blend(face, window, 50).
struct Gradiente
{
    Cor inicio, fim;
};
constexpr Gradiente gradienteIndicador(bool linhaAtual, Cor face, Cor janela)
{
    const Cor meio = Blend(face, janela, 50);
    return linhaAtual ? Gradiente{janela, meio} : Gradiente{meio, face};
}

// ---- glyph strips of picture buttons ----

// Which picture (0-based) of a button's strip of n pictures shows. A bitmap button: the
// second when disabled and there are more than one, the third while the mouse holds it down
// and there are more than two, else the first.
constexpr int glifoBotaoBitmap(int n, bool habilitado, bool mouseAbaixo)
{
    if (!habilitado && n > 1)
        return 1;
    if (habilitado && mouseAbaixo && n > 2)
        return 2;
    return 0;
}
// A speed button: the second when disabled, the third while the mouse holds it down, the
// fourth when latched down, each only when the strip has that many; else the first.
constexpr int glifoSpeedButton(int n, bool habilitado, bool mouseAbaixo, bool travado)
{
    if (!habilitado)
        return n > 1 ? 1 : 0;
    if (mouseAbaixo)
        return n > 2 ? 2 : 0;
    if (travado)
        return n > 3 ? 3 : 0;
    return 0;
}

// ---- status bar ----

// The top-left corners of the six white 2 x 2 dots of a size grip largura x altura, in a
// triangle against the bottom-right corner (three on the bottom row, two above, one on top).
// Each has a dot of the shadow colour one pixel up and left of it.
std::array<std::pair<int, int>, 6> pontosGrip(int largura, int altura);

} // namespace platform::ui::xp
