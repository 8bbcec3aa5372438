#pragma once
// The colours of the suite's flat look: the named colour table the painters read (changed
// only through mudaCor), the fixed four-colour sets of the double frames and the blending
// rule between two colours. Colours are held as the suite writes them, $BBGGRR.
#include <QString>

#include <array>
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

} // namespace platform::ui::xp
