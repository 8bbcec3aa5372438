/*
 * Decides whether a value is accepted for a state and an exercise by walking constant tables.
 * avalia finds the validator by name, estado and linha narrow it to one row, and that row settles
 * blanks, the MG exception and the length before avaliaRegra tests the value itself. Numbers go
 * through inteiro or its throwing form converte, so a malformed number stops the check instead of
 * answering false. The key maps narrow in the same way, from map to exercise band to key. Searches
 * over states, bands and key rows run front to back and the first match wins, so row order carries
 * meaning.
 */
#include "refdata/Listas.h"

#include "data/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace refdata {

// The binary search relies on ascending values; an unsorted table would miss members without any
// error. An empty set answers false before its null pointer is used.
bool Conjunto::contem(qint64 v) const { return n > 0 && std::binary_search(valores, valores + n, v); }

bool Textos::contem(const QString &texto) const
{
    for (int i = 0; i < n; ++i)
        if (texto == QLatin1String(itens[i]))
            return true;
    return false;
}

std::optional<qint64> inteiro(const QString &texto, bool bits64)
{
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the lowest value too.
    const qint64 minimo = bits64 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint32>::min();
    const qint64 maximo = bits64 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint32>::max();
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int d = c.unicode() - '0';
        // Tests before multiplying, so v never overflows. In 32 bits, after 214748364 v is
        // -214748364: a next digit 8 gives the bound -214748364 and passes, a 9 gives -214748363
        // and is refused.
        if (v < (minimo + d) / 10)
            return std::nullopt;
        v = v * 10 - d;
    }
    if (!negativo) {
        // The positive range is one shorter than the negative: "-2147483648" is a valid 32-bit
        // number, "2147483648" is not.
        if (v < -maximo)
            return std::nullopt;
        v = -v;
    }
    return v;
}

qint64 converte(const QString &texto, bool bits64)
{
    if (const auto v = inteiro(texto, bits64))
        return *v;
    throw data::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

const Validador *validador(std::string_view nome)
{
    for (int i = 0; i < gerado::numValidadores; ++i)
        if (nome == gerado::validadores[i].nome)
            return &gerado::validadores[i];
    return nullptr;
}

const Mapa *mapa(std::string_view nome)
{
    for (int i = 0; i < gerado::numMapas; ++i)
        if (nome == gerado::mapas[i].nome)
            return &gerado::mapas[i];
    return nullptr;
}

const Conjunto *lista(std::string_view nome)
{
    for (int i = 0; i < gerado::numListas; ++i)
        if (nome == gerado::listas[i].nome)
            return &gerado::listas[i].conjunto;
    return nullptr;
}

const Estado *estado(const Validador &v, const QString &uf)
{
    for (int i = 0; i < v.n; ++i) {
        const Estado &e = v.estados[i];
        // "*" matches at once, so a state listed after it would never be reached.
        if (std::strcmp(e.uf, "*") == 0 || uf == QLatin1String(e.uf))
            return &e;
    }
    return nullptr;
}

const Linha *linha(const Estado &e, int exercicio)
{
    for (int i = 0; i < e.n; ++i)
        if (exercicio >= e.linhas[i].de && exercicio <= e.linhas[i].ate)
            return &e.linhas[i];
    return nullptr;
}

const FaixaMapa *faixa(const Mapa &m, int exercicio)
{
    for (int i = 0; i < m.n; ++i)
        if (exercicio >= m.faixas[i].de && exercicio <= m.faixas[i].ate)
            return &m.faixas[i];
    return nullptr;
}

const LinhaMapa *linhaMapa(const FaixaMapa &f, qint64 chave)
{
    for (int i = 0; i < f.n; ++i)
        if (f.linhas[i].chaves.contem(chave))
            return &f.linhas[i];
    return nullptr;
}

namespace {

// Characters from position `de` (counted from 1), at most `n`; missing ones shorten it.
QString trecho(const QString &t, int de, int n) { return t.mid(de - 1, n); }

bool posicionalA(const Regra &r, const QString &valor)
{
    if (!r.valores.contem(converte(trecho(valor, 1, 4))))
        return false;
    // Only texts starting with "2" have their second part checked. With limite 2014, "20152014"
    // passes once 2015 is in the set, and "20152015" does not.
    if (!valor.startsWith(QLatin1Char('2')))
        return true;
    // A part the text does not reach is an empty text: no number, the conversion error.
    return converte(trecho(valor, 5, 4)) <= r.limite;
}

bool posicionalB(const Regra &r, const QString &valor)
{
    // Each part in turn, read once the parts before it passed; a part the text does not
    // reach is an empty text: the conversion error.
    const QString partes[] = {trecho(valor, 1, 1), trecho(valor, 2, 3), trecho(valor, 5, 4)};
    const Conjunto *conjuntos[] = {&r.valores, &r.segundo, &r.terceiro};
    for (int i = 0; i < 3; ++i)
        if (!conjuntos[i]->contem(converte(partes[i])))
            return false;
    return true;
}

} // namespace

bool avaliaRegra(const Regra &r, const QString &valor)
{
    switch (r.tipo) {
    case TipoRegra::Qualquer: return true;
    case TipoRegra::Nenhum: return false;
    case TipoRegra::Textos: return r.textos.contem(r.textosAparados ? valor.trimmed() : valor);
    case TipoRegra::PosicionalA: return posicionalA(r, valor);
    case TipoRegra::PosicionalB: return posicionalB(r, valor);
    case TipoRegra::Valores: {
        const qint64 v = converte(valor, r.bits64);
        return r.valores.contem(v) || (r.temMinimo && v >= r.minimo);
    }
    }
    return false;
}

bool avalia(const Validador &v, const QString &uf, const QString &exercicio, const QString &valor,
            const std::function<bool()> &especialMG)
{
    const Estado *e = estado(v, uf);
    if (!e)
        return true;
    // The exercise is converted only after a state was found, so a state without rows never raises
    // over it.
    const Linha *l = linha(*e, int(converte(exercicio)));
    if (!l)
        return true;
    const auto especial = [&] { return especialMG && especialMG(); };
    // With brancoBruto a value of spaces is not blank and goes on to the rule, where a numeric
    // rule raises the conversion error.
    const bool branco = l->brancoBruto ? valor.isEmpty() : valor.trimmed().isEmpty();
    if (branco) {
        switch (l->branco) {
        case Branco::Verdadeiro: return true;
        case Branco::Falso: return false;
        case Branco::EspecialMG: return especial();
        }
    }
    // Asked before the length and the rule, so an exempt value is never converted.
    if (l->especialMG && especial())
        return true;
    if (l->comprimento == Comprimento::Nenhum)
        return avaliaRegra(l->regra, valor);
    const int n = int((l->contaBruto ? valor : valor.trimmed()).size());
    bool dentro = false;
    switch (l->comprimento) {
    case Comprimento::Igual: dentro = n == l->caracteres; break;
    case Comprimento::AoMenos: dentro = n >= l->caracteres; break;
    case Comprimento::AoMais: dentro = n <= l->caracteres; break;
    case Comprimento::Nenhum: break;
    }
    return avaliaRegra(dentro ? l->regra : l->senao, valor);
}

bool avalia(std::string_view nomeValidador, const QString &uf, const QString &exercicio, const QString &valor,
            const std::function<bool()> &especialMG)
{
    const Validador *v = validador(nomeValidador);
    // An unknown validator name refuses the value, unlike a known one that has no rows for the
    // state.
    return v ? avalia(*v, uf, exercicio, valor, especialMG) : false;
}

} // namespace refdata
