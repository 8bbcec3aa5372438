#pragma once
// The checker's whitelists as data. The lists live in src/refdata/listas/*.lst, in the
// notation that file's header describes; the build turns them into the tables below
// (gerador/gera_listas.py writes ListasGeradas.cpp) and stops on a line it cannot read.
//
// One evaluator answers every whitelist: validator -> state (exact, "*" for every
// other) -> the first exercise band that holds the exercise -> the row's blank result
// or its rule.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string_view>

namespace refdata {

// A sorted set of whole numbers.
struct Conjunto
{
    const qint64 *valores = nullptr;
    int n = 0;

    bool contem(qint64 v) const;
    qint64 primeiro() const { return valores[0]; }
    qint64 ultimo() const { return valores[n - 1]; }
};

struct Textos
{
    const char *const *itens = nullptr;
    int n = 0;

    bool contem(const QString &texto) const;
};

enum class Branco : quint8 { Falso, Verdadeiro, EspecialMG };
enum class TipoRegra : quint8 { Qualquer, Nenhum, Valores, Textos, PosicionalA, PosicionalB };
enum class Comprimento : quint8 { Nenhum, Igual, AoMenos, AoMais };

struct Regra
{
    TipoRegra tipo = TipoRegra::Nenhum;
    bool bits64 = false; // the value is read as a 64-bit number (else 32-bit)
    bool textosAparados = false;
    Conjunto valores; // Valores; PosicionalA: the first four; PosicionalB: the first digit
    Conjunto segundo; // PosicionalB: the sources
    Conjunto terceiro; // PosicionalB: the complements
    qint64 limite = 0; // PosicionalA: the highest year after a leading "2"
    Textos textos;
    bool temMinimo = false; // Valores: every value from `minimo` up is accepted too
    qint64 minimo = 0;
};

struct Linha
{
    int de = 0; // exercise band, both ends included
    int ate = 0;
    Branco branco = Branco::Falso;
    bool brancoBruto = false; // the empty test does not trim first
    bool especialMG = false; // any value when the MG special entity asks
    Comprimento comprimento = Comprimento::Nenhum;
    int caracteres = 0;
    bool contaBruto = false; // count the value as passed, blanks included
    Regra regra; // the rule (when the length holds)
    Regra senao; // the rule when the length does not hold
};

struct Estado
{
    const char *uf; // "*": every state not listed before it
    const Linha *linhas;
    int n;
};

struct Validador
{
    const char *nome;
    const Estado *estados;
    int n;
};

// Rows of the key-set maps (which accepted values and which message text a key has).
enum class TipoMapa : quint8 { Conjunto, Qualquer, Exceto, PorTipoEntidade };

struct LinhaMapa
{
    Conjunto chaves;
    TipoMapa tipo = TipoMapa::Conjunto;
    Conjunto aceitos; // Conjunto: accepted; Exceto / PorTipoEntidade (type 8): refused
    Conjunto outros; // PorTipoEntidade: refused for the other types
    const char *texto; // UTF-8 list text of the message
    const char *outroTexto; // PorTipoEntidade: the text for the other types
};

struct FaixaMapa
{
    int de, ate;
    const LinhaMapa *linhas;
    int n;
};

struct Mapa
{
    const char *nome;
    const FaixaMapa *faixas;
    int n;
};

struct ListaNomeada
{
    const char *nome;
    Conjunto conjunto;
};

// Look-ups over the generated tables; nullptr when the name is unknown.
const Validador *validador(std::string_view nome);
const Mapa *mapa(std::string_view nome);
const Conjunto *lista(std::string_view nome);
// The rows of a validator for a state: its own, else those of "*", else none.
const Estado *estado(const Validador &v, const QString &uf);
// The first row whose band holds the exercise, or nullptr.
const Linha *linha(const Estado &e, int exercicio);
const FaixaMapa *faixa(const Mapa &m, int exercicio);
// The row of a key, or nullptr.
const LinhaMapa *linhaMapa(const FaixaMapa &f, qint64 chave);

// A whole number written in decimal (blanks around and one sign allowed) within the
// range of the chosen width; nothing for any other text.
std::optional<qint64> inteiro(const QString &texto, bool bits64 = false);
// The same number, or data::EConvertError with the standard conversion message
// ("'abc' não é um valor inteiro válido") for any other text: a rule that compares by value
// raises it, it does not answer false.
qint64 converte(const QString &texto, bool bits64 = false);

// The answer of a validator for the state, the exercise text and the value. A state
// without rows accepts every value, blank included, without reading the exercise. An
// exercise, or a value its rule compares by value, that is not a number within range
// raises data::EConvertError; rules of any text, of texts and of lengths convert nothing.
// especialMG is asked only where a row depends on the MG special entity.
bool avalia(const Validador &v, const QString &uf, const QString &exercicio, const QString &valor,
            const std::function<bool()> &especialMG = {});
bool avalia(std::string_view nomeValidador, const QString &uf, const QString &exercicio, const QString &valor,
            const std::function<bool()> &especialMG = {});
// The rule of a row applied to a non-blank value (EConvertError as avalia).
bool avaliaRegra(const Regra &r, const QString &valor);

namespace gerado {
extern const Validador validadores[];
extern const int numValidadores;
extern const Mapa mapas[];
extern const int numMapas;
extern const ListaNomeada listas[];
extern const int numListas;
} // namespace gerado

} // namespace refdata
