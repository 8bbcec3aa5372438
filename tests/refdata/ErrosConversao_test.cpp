// What the checker's validators cannot read as a number raises the conversion error with
// the standard message; a blank value, a value without digits where the digits are taken,
// and the rules that take any text or compare texts answer without converting.
#include "VerificadorDeTeste.h"

#include "data/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Chamada = std::function<bool(TVerificacoesCadastro &, const QString &)>;

// One row of a table that runs the checker's validators on values they may be unable to read as
// numbers. Each row names a routine, the state and exercise of the checker, and the value to pass.
// The name is looked up in rotinas(), which wraps validators of different signatures in one call
// taking a checker and a text. The test then expects either a plain answer or EConvertError with
// its exact message, depending on whether the row carries an error text.
struct CasoConversao
{
    const char *rotina;
    const char *uf, *ano, *valor;
    const char *erro; // nullptr: answers `esperado`
    // Read only when erro is null; the rows that expect an error carry false here as a filler.
    bool esperado;
};

// Gives the validators one shape, so that a row can pick its routine by name. A suffix after the
// slash, or a name of its own such as SAGRES_GRUPO, tells which argument receives the value when
// the validator takes more than one.
const QMap<QString, Chamada> &rotinas()
{
    // Built on the first call and kept, since the test asks for it once per row.
    static const QMap<QString, Chamada> r = {
        {QStringLiteral("VALIDA_IDUSO_FR"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_IDUSO_FR(x); }},
        {QStringLiteral("VALIDA_GRUPO_FR"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_GRUPO_FR(x); }},
        {QStringLiteral("VALIDA_CODIGO_FR"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_CODIGO_FR(x); }},
        {QStringLiteral("VALIDA_FONRO_FR"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_FONRO_FR(x); }},
        {QStringLiteral("VERIFICA_GRUPO_VINCULO"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VERIFICA_GRUPO_VINCULO(x); }},
        {QStringLiteral("VALIDA_VINGRUPO"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_VINGRUPO(x); }},
        {QStringLiteral("VALIDA_APLICACAO/001"),
         [](TVerificacoesCadastro &v, const QString &x) {
             // The value goes in as the first argument and the second stays at 001; the next entry
             // fixes the first at 151 and varies the second.
             return v.VALIDA_APLICACAO(x, QStringLiteral("001"), false);
         }},
        {QStringLiteral("VALIDA_APLICACAO/151"),
         [](TVerificacoesCadastro &v, const QString &x) {
             return v.VALIDA_APLICACAO(QStringLiteral("151"), x, false);
         }},
        {QStringLiteral("VALIDA_FUNCAO"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_FUNCAO(x); }},
        {QStringLiteral("VALIDA_SUBFUNCAO"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_SUBFUNCAO(x); }},
        {QStringLiteral("VALIDA_SUBFUNCAO/ANO"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_SUBFUNCAO(QStringLiteral("365"), x); }},
        {QStringLiteral("VALIDA_FONTESTN"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_FONTESTN(x); }},
        {QStringLiteral("VALIDA_COMPL_FONTESTN"),
         [](TVerificacoesCadastro &v, const QString &x) { return v.VALIDA_COMPL_FONTESTN(x); }},
        {QStringLiteral("SAGRES_GRUPO"),
         [](TVerificacoesCadastro &v, const QString &x) {
             // The validator needs a variable for its message, but only the answer or the
             // exception matters here.
             QString msg;
             return v.VALIDA_VINGRUPO_SAGRES_PI(x, QStringLiteral("120"), msg);
         }},
        {QStringLiteral("SAGRES_VINGRUPO"),
         [](TVerificacoesCadastro &v, const QString &x) {
             QString msg;
             return v.VALIDA_VINGRUPO_SAGRES_PI(QStringLiteral("500"), x, msg);
         }},
        // FONGRUPO|FONRO|TIPO_ENTIDADE
        {QStringLiteral("SAGRES_COMPL"),
         [](TVerificacoesCadastro &v, const QString &x) {
             QString msg;
             // The value must hold two bars, or p.at(2) would be out of range. Parts may be empty:
             // "|1111|" gives an empty first part, 1111 and an empty third part.
             const QStringList p = x.split(QLatin1Char('|'));
             return v.VALIDA_COMPL_FONTE_SAGRES_PI(p.at(0), p.at(1), msg, p.at(2));
         }},
        {QStringLiteral("Existe_Fonte_Extra"),
         [](TVerificacoesCadastro &v, const QString &) { return v.Existe_Fonte_Extra(); }},
    };
    return r;
}

} // namespace

TEST(ErrosConversao, ValoresQueNaoSaoNumeros)
{
    VerificadoresDeTeste vs;
    // The quoted text in each message shows which input was being read. With exercise 20x4 it is
    // the year, not the value 19. With 2111 for PA it is the empty text where characters 5 to 8
    // should hold a year, and with 1500 for AL the missing complement. VALIDA_FONTESTN quotes
    // 9999999999 because the points are removed before the conversion. For CE the same kind of
    // number is too large in 2019, at 2190000000, yet 2500000000 is read in 2024, where only a
    // value beyond 64 bits raises.
    const CasoConversao casos[] = {
        {"VALIDA_GRUPO_FR", "SP", "2024", "abc", "'abc' não é um valor inteiro válido", false},
        {"VALIDA_GRUPO_FR", "SP", "2024", "  ", nullptr, false},
        {"VALIDA_GRUPO_FR", "SP", "2024", "19", nullptr, true},
        {"VALIDA_GRUPO_FR", "ES", "2024", "99999999999999999999999",
         "'99999999999999999999999' não é um valor inteiro válido", false},
        {"VALIDA_GRUPO_FR", "SP", "20x4", "19", "'20x4' não é um valor inteiro válido", false},
        // A state without rules reads neither the value nor the exercise.
        {"VALIDA_GRUPO_FR", "AC", "20x4", "abc", nullptr, true},
        {"VALIDA_IDUSO_FR", "MA", "2019", "abc", nullptr, true},
        {"VALIDA_IDUSO_FR", "PA", "2024", "  ", "'  ' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "CE", "2019", "2190000000", "'2190000000' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "CE", "2019", "1001000000", nullptr, true},
        {"VALIDA_FONRO_FR", "CE", "2024", "2500000000", nullptr, true},
        {"VALIDA_FONRO_FR", "CE", "2024", "2500000000000000000000",
         "'2500000000000000000000' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "PA", "2018", "1111abcd", nullptr, true},
        {"VALIDA_FONRO_FR", "PA", "2018", "abcd", "'abcd' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "PA", "2018", "2111", "'' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "AL", "2023", "1500", "'' não é um valor inteiro válido", false},
        {"VALIDA_FONRO_FR", "AL", "2023", "35001001", nullptr, false},
        {"VERIFICA_GRUPO_VINCULO", "SP", "2024", "  ", "'  ' não é um valor inteiro válido", false},
        {"VERIFICA_GRUPO_VINCULO", "SP", "2024", "", nullptr, true},
        {"VERIFICA_GRUPO_VINCULO", "CE", "2024", "  ", nullptr, true},
        {"VERIFICA_GRUPO_VINCULO", "PI", "2024", "  ", "'  ' não é um valor inteiro válido", false},
        {"VALIDA_IDUSO_FR", "CE", "2024", "  ", "'  ' não é um valor inteiro válido", false},
        {"VALIDA_CODIGO_FR", "BA", "2020", "   ", "'   ' não é um valor inteiro válido", false},
        {"VALIDA_VINGRUPO", "SP", "2024", "  ", nullptr, false},
        {"VALIDA_APLICACAO/001", "ES", "2024", "x1", "'x1' não é um valor inteiro válido", false},
        {"VALIDA_APLICACAO/151", "ES", "2024", "7a", "'7a' não é um valor inteiro válido", false},
        {"VALIDA_APLICACAO/001", "SP", "2024", "1x0", "'1x0' não é um valor inteiro válido", false},
        {"VALIDA_APLICACAO/001", "MG", "2024", "1x0", nullptr, true},
        {"VALIDA_FUNCAO", "SP", "2024", "99999999999", "'99999999999' não é um valor inteiro válido", false},
        {"VALIDA_FUNCAO", "RR", "2024", "99999999999", "'99999999999' não é um valor inteiro válido", false},
        {"VALIDA_FUNCAO", "SP", "2024", "abc", nullptr, false},
        {"VALIDA_FUNCAO", "RR", "20x4", "12", "'20x4' não é um valor inteiro válido", false},
        {"VALIDA_SUBFUNCAO", "SP", "2024", "9999999999", "'9999999999' não é um valor inteiro válido", false},
        {"VALIDA_SUBFUNCAO/ANO", "SP", "2024", "20x5", "'20x5' não é um valor inteiro válido", false},
        {"VALIDA_FONTESTN", "SP", "2030", "9.999.999.999", "'9999999999' não é um valor inteiro válido", false},
        {"VALIDA_FONTESTN", "SP", "2018", "9.999.999.999", nullptr, true},
        {"VALIDA_COMPL_FONTESTN", "SP", "2030", "99999999999", "'99999999999' não é um valor inteiro válido", false},
        {"VALIDA_COMPL_FONTESTN", "SP", "2030", "abc", nullptr, false},
        {"SAGRES_GRUPO", "SP", "2023", "abc", "'abc' não é um valor inteiro válido", false},
        {"SAGRES_VINGRUPO", "SP", "2023", "x", "'x' não é um valor inteiro válido", false},
        {"SAGRES_COMPL", "PI", "2025", "|1111|", "'' não é um valor inteiro válido", false},
        {"SAGRES_COMPL", "PI", "2025", "1|x|", "'x' não é um valor inteiro válido", false},
        {"SAGRES_COMPL", "PI", "2025", "800|3101|", "'' não é um valor inteiro válido", false},
        {"SAGRES_COMPL", "PI", "2025", "800|3101|8", nullptr, true},
        {"SAGRES_COMPL", "PI", "2025", "x|  |", nullptr, true},
        {"Existe_Fonte_Extra", "SP", "20x1", "", "'20x1' não é um valor inteiro válido", false},
        {"Existe_Fonte_Extra", "MG", "20x1", "", nullptr, false},
    };
    for (const CasoConversao &c : casos) {
        // Getting the checker stays outside the try: an exercise such as 20x4 must not raise here,
        // only when a validator reads it.
        TVerificacoesCadastro &v = vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano));
        const Chamada &chamada = rotinas().value(QString::fromLatin1(c.rotina));
        // value() gives an empty function for a name missing from the map. Calling that would
        // throw std::bad_function_call, so a misspelled row stops the test here with its name.
        ASSERT_TRUE(chamada) << c.rotina;
        const QString valor = QString::fromUtf8(c.valor);
        const std::string onde = std::string(c.rotina) + " " + c.uf + " " + c.ano + " [" + c.valor + "]";
        if (!c.erro) {
            // No try around this call: a conversion error in a row that expects an answer leaves
            // the test body, and GoogleTest reports it as a failure.
            EXPECT_EQ(chamada(v, valor), c.esperado) << onde;
            continue;
        }
        try {
            chamada(v, valor);
            // Reached only when the call returned. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << onde << ": answered instead of raising";
        } catch (const data::EConvertError &e) {
            // Compares the whole message, quoted value included, so an error raised for a
            // different input than the expected one fails as well.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.erro)) << onde;
        }
    }
}
