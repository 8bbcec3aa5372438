// The funding-source part whitelists (TRegrasFonte) of each state and exercise.
#include "VerificadorDeTeste.h"

#include "refdata/Listas.h"

#include "data/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Validacao = std::function<bool(TVerificacoesCadastro &, const QString &)>;

// Feeds each row to one rule: the state, exercise and optional CNPJ select a verifier through vs,
// the rule judges the value, and its answer must equal c.esperado. EXPECT_EQ lets the loop go on
// after a wrong row, so one run lists every mismatch. An exception thrown by the rule is not
// caught here and ends the table, so conversion errors have their own test at the end.
void confere(VerificadoresDeTeste &vs, const Validacao &validacao, std::initializer_list<CasoLista> casos,
             const QString &cgc = QString())
{
    // The value is printed between brackets because several rows differ just in blanks: without
    // them "" and "   " would look alike in the failure text.
    for (const CasoLista &c : casos)
        EXPECT_EQ(validacao(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), cgc), QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.uf << " " << c.ano << " [" << c.valor << "]";
}

// Looks a list up by name and gives its number of codes, or -1 when the name is unknown. No
// expected count is negative, so a missing list shows up as a count mismatch under its name
// instead of a null dereference.
int tamanho(const char *nome)
{
    const refdata::Conjunto *c = refdata::lista(nome);
    return c ? c->n : -1;
}

} // namespace

// Pins the shared lists by size, by both ends and by sampled members and gaps. The size alone
// would not notice one code swapped for another; the samples narrow that down at the places where
// runs of codes begin and end.
TEST(ListasCompartilhadas, ContagensPrimeiroEUltimo)
{
    // These are exact sizes, so adding or removing a code in a list means changing its number
    // here. The L lists grow from 83 to 86 to 88 codes, and C25 to C26 goes from 40 to 42.
    const std::pair<const char *, int> contagens[] = {{"L22", 83}, {"L23", 86}, {"L24", 88}, {"C22", 26},
                                                      {"C23", 28}, {"C25", 40}, {"C26", 42}, {"RS_CODIGO_2025", 288}};
    for (const auto &[nome, n] : contagens)
        EXPECT_EQ(tamanho(nome), n) << nome;
    // The reference needs the name to exist. The loop above has already reported a missing L22 as
    // -1.
    const refdata::Conjunto &l22 = *refdata::lista("L22");
    EXPECT_EQ(l22.primeiro(), 500);
    EXPECT_EQ(l22.ultimo(), 899);
    // Many of these sit at the edge of a run and pair with a refused neighbour in the next loop:
    // 544 is in and 545 out, 569 is in and 568 out, 803 is in and 804 out.
    for (qint64 v :
         {501, 540, 544, 553, 569, 576, 599, 604, 622, 636, 661, 665, 669, 700, 719, 749, 761, 803, 862, 869, 880, 898})
        EXPECT_TRUE(l22.contem(v)) << v;
    // 499 and 900 lie just outside the ends 500 and 899; the others are gaps inside the list. A
    // membership test that compared a value with the two ends alone would wrongly accept 502 or
    // 863.
    for (qint64 v : {499, 502, 545, 554, 568, 577, 605, 620, 623, 662, 720, 748, 762, 804, 863, 900})
        EXPECT_FALSE(l22.contem(v)) << v;
    const refdata::Conjunto &l24 = *refdata::lista("L24");
    // 502, 605, 662 and 720 were refused by L22 just above and must be accepted here, which shows
    // that the two lists are kept apart by exercise. 721 is in as well, and the next value, 722,
    // is already out.
    for (qint64 v : {502, 605, 662, 720, 721})
        EXPECT_TRUE(l24.contem(v)) << v;
    EXPECT_FALSE(l24.contem(722));
    // Zero is a real member of this list and its first one, so a lookup must not treat 0 as "no
    // code".
    const refdata::Conjunto &c22 = *refdata::lista("C22");
    EXPECT_EQ(c22.primeiro(), 0);
    EXPECT_EQ(c22.ultimo(), 3120);
    // 3210 lies above the last code, 3120, and has the same digits in another order.
    EXPECT_FALSE(c22.contem(3210));
    EXPECT_TRUE(refdata::lista("C23")->contem(3220));
    // C25 holds 5001 but not 1071, while C26 still ends at 5001 and holds 1072. Each exercise
    // therefore needs its own lookup, and an equal last code does not mean equal lists.
    EXPECT_TRUE(refdata::lista("C25")->contem(5001));
    EXPECT_FALSE(refdata::lista("C25")->contem(1071));
    EXPECT_EQ(refdata::lista("C26")->ultimo(), 5001);
    EXPECT_TRUE(refdata::lista("C26")->contem(1072));
    // The two ends are also accepted as RS codes of 2025 in CodigoOuComplemento, where 3500, which
    // lies between them, is refused. The list is a set of codes and not a range.
    const refdata::Conjunto &rs = *refdata::lista("RS_CODIGO_2025");
    EXPECT_EQ(rs.primeiro(), 1500);
    EXPECT_EQ(rs.ultimo(), 9899);
}

// The rows are chosen around the exercises in which a state's rule changes. For MG, 2022 takes a
// blank and 4 but refuses 5, while 2023 refuses the blank and takes 1 and 2. When a rule moves to
// another year, the rows on both sides of the border must move with it.
TEST(PartesFonte, IndicadorDeUso)
{
    VerificadoresDeTeste vs;
    // The rules object is fetched from the verifier on each call, so every row is judged by the
    // state and exercise it names.
    const Validacao f = [](TVerificacoesCadastro &v, const QString &x) { return v.RegrasFonte().VALIDA_IDUSO_FR(x); };
    // The same text can be judged in different ways. MA 2020 takes "000" just as it takes "0", so
    // the number counts there. The RO 2024 rows fit a limit of four characters: "", "1234" and
    // "abcd" pass, while "12345" and " 1234" have five and fail. SC takes both a blank and a word.
    confere(vs, f,
            {
                {"SC", "2024", "", true},
                {"SC", "2024", "qualquer", true},
                {"PA", "2010", "0", true},
                {"PA", "2030", "5", true},
                {"PA", "2024", "6", false},
                {"PA", "2024", "", false},
                {"PA", "2024", "-1", false},
                {"MG", "2022", "", true},
                {"MG", "2022", "4", true},
                {"MG", "2022", "5", false},
                {"MG", "2023", "", false},
                {"MG", "2023", "0", false},
                {"MG", "2023", "1", true},
                {"MG", "2023", "2", true},
                {"MG", "2023", "3", false},
                {"MG", "2030", "3", false},
                // MS trims before the blank test: blanks alone are blank.
                {"MS", "2013", "   ", true},
                {"MS", "2013", "0", false},
                {"MS", "2014", "0", true},
                {"MS", "2022", " ", false},
                {"MS", "2022", "5", true},
                {"MS", "2023", "0", false},
                {"MA", "2019", "abc", true},
                {"MA", "2019", "", false},
                {"MA", "2020", "0", true},
                {"MA", "2020", "000", true},
                {"MA", "2020", "1", false},
                {"MA", "2022", "9", true},
                {"MA", "2022", "3", false},
                {"MT", "2015", "6", false},
                {"MT", "2015", "5", true},
                {"MT", "2014", "6", true},
                {"MT", "2016", "9", true},
                {"MT", "2021", "7", false},
                {"MT", "2022", "0", false},
                {"MT", "2022", "9", true},
                {"GO", "2024", "5", true},
                {"GO", "2024", "", false},
                {"RN", "2018", "", true},
                {"RN", "2021", "x", true},
                {"RN", "2019", "", false},
                {"RN", "2020", "2", true},
                {"RN", "2022", "3", false},
                {"CE", "2018", "", true},
                {"CE", "2019", "3", false},
                {"CE", "2030", "1", true},
                {"PI", "2018", "1", false},
                {"PI", "2021", "2", true},
                {"PI", "2022", "9", true},
                {"BA", "2022", "qualquer", true},
                {"BA", "2023", "", false},
                {"BA", "2023", "9", true},
                {"TO", "2022", "2", true},
                {"RR", "2019", "9", false},
                {"PB", "2022", "1", true},
                {"RO", "2021", "", true},
                {"RO", "2022", "6", true},
                {"RO", "2023", "7", false},
                {"RO", "2024", "", true},
                {"RO", "2024", "1234", true},
                {"RO", "2024", "abcd", true},
                {"RO", "2024", "12345", false},
                {"RO", "2024", " 1234", false},
                {"AM", "2024", "", true},
                {"AM", "2025", "", false},
                {"AM", "2025", "2", true},
                // Blanks alone are not blank where the rule does not trim: they are not a number.
                {"MA", "2019", "  ", true},
            });
}

// Covers the group part, where a state can change its whole set of codes from one exercise to the
// next: PI takes 90 in 2019, 117 in 2020 and 804 in 2025.
TEST(PartesFonte, GrupoDaFonte)
{
    VerificadoresDeTeste vs;
    const Validacao f = [](TVerificacoesCadastro &v, const QString &x) { return v.RegrasFonte().VALIDA_GRUPO_FR(x); };
    // Leading zeros matter in some states and not in others. ES takes "01", while PB 2019 takes
    // "1" but not "01", and RS 2023 takes "9" but not "09". Turning every value into a number
    // first would break the PB and RS rows. Some codes are valid for part of the time: RN takes
    // "50" in 2021, refuses it in 2022 and takes it again in 2025, so a rule of the form "from
    // year X on" would not do.
    confere(vs, f,
            {
                {"SC", "2024", "", true},     {"CE", "2021", "500", false},  {"CE", "2022", "500", true},
                {"CE", "2022", "604", false}, {"CE", "2022", "711", false},  {"CE", "2022", "719", false},
                {"CE", "2022", "760", false}, {"CE", "2022", "899", true},   {"CE", "2023", "711", false},
                {"CE", "2023", "712", true},  {"CE", "2023", "898", false},  {"CE", "2024", "704", false},
                {"CE", "2024", "721", true},  {"CE", "2025", "500", false},  {"ES", "2024", "01", true},
                {"ES", "2024", "3", false},   {"ES", "2024", "", false},     {"PB", "2017", "", true},
                {"PB", "2019", "1", true},    {"PB", "2019", "2", true},     {"PB", "2019", "01", false},
                {"PB", "2019", "02", false},  {"PB", "2022", "500", true},   {"PB", "2025", "762", true},
                {"PB", "2025", "863", false}, {"PB", "2026", "863", true},   {"PI", "2013", "", true},
                {"PI", "2014", "911", true},  {"PI", "2017", "12", false},   {"PI", "2018", "111", false},
                {"PI", "2018", "990", true},  {"PI", "2019", "90", true},    {"PI", "2020", "117", true},
                {"PI", "2020", "118", false}, {"PI", "2021", "118", true},   {"PI", "2021", "129", true},
                {"PI", "2022", "760", false}, {"PI", "2025", "804", true},   {"PI", "2025", "722", false},
                {"BA", "2022", "500", false}, {"BA", "2025", "545", true},   {"BA", "2025", "546", false},
                {"BA", "2026", "546", true},  {"TO", "2021", "", true},      {"TO", "2022", "711", false},
                {"TO", "2023", "721", true},  {"TO", "2026", "", true},      {"TO", "2026", "qualquer", true},
                {"RR", "2013", "", true},     {"RR", "2016", "911", true},   {"RR", "2017", "916", false},
                {"RR", "2017", "917", true},  {"RR", "2020", "116", false},  {"RR", "2021", "116", true},
                {"RR", "2022", "715", true},  {"RR", "2022", "714", false},  {"RO", "2015", "", true},
                {"RO", "2016", "6", true},    {"RO", "2016", "4", false},    {"RO", "2022", "", true},
                {"RO", "2022", "3", false},   {"RN", "2020", "", true},      {"RN", "2021", "50", true},
                {"RN", "2021", "5000", true}, {"RN", "2021", "560", true},   {"RN", "2021", "561", false},
                {"RN", "2022", "50", false},  {"RN", "2022", "5000", false}, {"RN", "2022", "500", true},
                {"RN", "2022", "712", false}, {"RN", "2022", " 500", false}, {"RN", "2025", "50", true},
                {"RN", "2025", "5000", true}, {"RN", "2025", "804", true},   {"RN", "2026", "5000", false},
                {"RN", "2026", "863", true},  {"MA", "2019", "6", true},     {"MA", "2022", "711", false},
                {"MA", "2025", "763", true},  {"PA", "2024", "6", true},     {"PA", "2024", "4", false},
                {"SP", "2017", "97", true},   {"SP", "2017", "8", false},    {"SP", "2020", "98", true},
                {"SP", "2020", "19", false},  {"SP", "2021", "19", true},    {"MS", "2013", "94", true},
                {"MS", "2014", "3", false},   {"MS", "2023", "757", false},  {"MS", "2025", "863", true},
                {"MG", "2022", "", true},     {"MG", "2022", "40", true},    {"MG", "2022", "41", false},
                {"MG", "2023", "880", false}, {"MG", "2023", "500", true},   {"MG", "2024", "503", true},
                {"MG", "2024", "757", false}, {"MG", "2025", "757", true},   {"MG", "2025", "880", true},
                {"MG", "2025", "713", false}, {"GO", "2024", "", true},      {"GO", "2024", "3", false},
                {"MT", "2017", "9", true},    {"MT", "2018", "9", false},    {"MT", "2022", "2", true},
                {"RS", "2022", "x", true},    {"RS", "2023", "9", true},     {"RS", "2023", "09", false},
                {"RS", "2023", "", true},     {"AM", "2024", "", true},      {"AM", "2025", "804", true},
                {"AM", "2025", "722", false}, {"AM", "2025", "-1", false},
            });
}

// Covers the code part. Several states want the code at its full width: RN 2021 takes "0040" but
// not "40", MG 2023 "007" but not "7", RS 2023 "0500" but not "500". These rules have to compare
// the text as written or check its length before they convert it.
TEST(PartesFonte, CodigoOuComplemento)
{
    VerificadoresDeTeste vs;
    const Validacao f = [](TVerificacoesCadastro &v, const QString &x) { return v.RegrasFonte().VALIDA_CODIGO_FR(x); };
    // Outer blanks are dropped in some rules: RN 2021 takes " 2100 " and even a value of blanks
    // alone, and MS 2023 takes " 7350 ". This belongs to the part as well as to the state, since
    // the group rule of RN refuses " 500" in 2022. MS also shows a code that expires: 7350 is good
    // in 2023 and refused in 2025.
    confere(vs, f,
            {
                {"CE", "2024", "", true},      {"PI", "2024", "x", true},     {"SC", "2024", "", true},
                {"PB", "2017", "x", true},     {"PB", "2017", "", false},     {"PB", "2019", "450", true},
                {"PB", "2019", "150", false},  {"PB", "2020", "993", true},   {"PB", "2021", "199", true},
                {"PB", "2022", "3120", true},  {"PB", "2023", "3220", true},  {"PB", "2025", "2211", false},
                {"PB", "2025", "2309", true},  {"PB", "2026", "1072", true},  {"RO", "2015", "0", false},
                {"RO", "2016", "18", false},   {"RO", "2017", "81", true},    {"RO", "2020", "7", false},
                {"RO", "2024", "704", false},  {"RO", "2025", "804", true},   {"RN", "2020", "qualquer", true},
                {"RN", "2021", "0040", true},  {"RN", "2021", "40", false},   {"RN", "2021", " 2100 ", true},
                {"RN", "2021", "   ", true},   {"RN", "2022", "1123", false}, {"RN", "2022", "1124", true},
                {"RN", "2026", "1071", true},  {"ES", "2024", "1123", false}, {"ES", "2024", "3120", true},
                {"MA", "2017", "", true},      {"MA", "2018", "4", false},    {"MA", "2019", "35", true},
                {"MA", "2022", "1", false},    {"MA", "2023", "", true},      {"PA", "2024", "81", true},
                {"PA", "2024", "3", false},    {"MS", "2013", "505", true},   {"MS", "2019", "54", true},
                {"MS", "2023", "0000", true},  {"MS", "2023", "0", false},    {"MS", "2023", " 7350 ", true},
                {"MS", "2025", "7350", false}, {"MS", "2025", "7012", true},  {"GO", "2019", "80", false},
                {"GO", "2020", "80", true},    {"GO", "2022", "869", true},   {"GO", "2025", "49", true},
                {"MG", "2022", "2", true},     {"MG", "2022", "3", false},    {"MG", "2023", "007", true},
                {"MG", "2023", "7", false},    {"MG", "2023", "013", false},  {"MG", "2024", "069", true},
                {"RR", "2021", "", true},      {"RR", "2022", "1111", true},  {"RR", "2023", "111", false},
                {"RR", "2023", "1111", true},  {"RR", "2023", "0000", true},  {"MT", "2014", "94", true},
                {"MT", "2015", "80", true},    {"MT", "2022", "662", true},   {"MT", "2025", "762", true},
                {"BA", "2019", "9", false},    {"BA", "2020", "97", true},    {"TO", "2021", "x", true},
                {"TO", "2022", "9015", true},  {"TO", "2025", "1010", false}, {"TO", "2025", "2305", true},
                {"RS", "2022", "x", true},     {"RS", "2023", "500", false},  {"RS", "2023", "0500", true},
                {"RS", "2024", "0503", true},  {"RS", "2025", "9899", true},  {"RS", "2025", "1500", true},
                {"RS", "2025", "3500", false}, {"AM", "2025", "2301", true},  {"AM", "2025", "0", false},
                // Blanks alone where the rule does not trim: not a number, refused.

            });
}

// One entity, named by its CNPJ in an environment variable, is let through with values that others
// are refused. The test walks the limits of that exception: the exercise, the exact CNPJ and the
// variable being set.
TEST(PartesFonte, EntidadeEspecialDeMGPeloCnpjConfigurado)
{
    // The configured CNPJ has punctuation and the entity's has digits alone, so a match shows that
    // the punctuation is dropped before comparing. The variable belongs to the whole process,
    // which is why it is removed again at the end; left behind, it could change the answers of
    // tests that run later.
    qputenv("MERAX_CNPJ_ESPECIAL_MG", "12.345.678/0001-90");
    VerificadoresDeTeste vs;
    // This reference is used again after several more calls to vs, so the helper has to keep
    // earlier verifiers alive and in place when it makes new ones.
    TVerificacoesCadastro &especial
        = vs(QStringLiteral("MG"), QStringLiteral("2017"), QStringLiteral("12345678000190"));
    EXPECT_TRUE(especial.RegrasFonte().Verifica_EntidadeEspecialMG());
    // 99 stands for a value outside the usual lists: the same indicator is refused below for
    // another entity in 2017, and the same group for this entity in 2018.
    EXPECT_TRUE(especial.RegrasFonte().VALIDA_IDUSO_FR(QStringLiteral("99")));
    EXPECT_TRUE(especial.RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("99")));
    EXPECT_TRUE(especial.RegrasFonte().VALIDA_CODIGO_FR(QStringLiteral("99")));
    // The exception does not cover a missing code: even the special entity has to give one.
    EXPECT_FALSE(especial.RegrasFonte().VALIDA_CODIGO_FR(QString()));
    // Same CNPJ, one exercise later: 2017 is the last year of the exception, and from 2018 the
    // ordinary MG list applies again.
    TVerificacoesCadastro &depois = vs(QStringLiteral("MG"), QStringLiteral("2018"), QStringLiteral("12345678000190"));
    EXPECT_FALSE(depois.RegrasFonte().Verifica_EntidadeEspecialMG());
    EXPECT_FALSE(depois.RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("99")));
    // The CNPJ differs in its last digit alone, so a comparison of just the root or the first
    // digits would fail here.
    TVerificacoesCadastro &outra = vs(QStringLiteral("MG"), QStringLiteral("2017"), QStringLiteral("12345678000191"));
    EXPECT_FALSE(outra.RegrasFonte().Verifica_EntidadeEspecialMG());
    EXPECT_FALSE(outra.RegrasFonte().VALIDA_IDUSO_FR(QStringLiteral("99")));
    // The test of the entity looks at no state.
    EXPECT_TRUE(vs(QStringLiteral("SP"), QStringLiteral("2016"), QStringLiteral("12345678000190"))
                    .RegrasFonte()
                    .Verifica_EntidadeEspecialMG());
    qunsetenv("MERAX_CNPJ_ESPECIAL_MG");
    // The same verifier that answered true above now answers false, so the variable has to be read
    // at each call and not kept from the first one.
    EXPECT_FALSE(especial.RegrasFonte().Verifica_EntidadeEspecialMG());
    // With no CNPJ configured, an entity without CNPJ is not the special one.
    EXPECT_FALSE(vs(QStringLiteral("MG"), QStringLiteral("2017")).RegrasFonte().Verifica_EntidadeEspecialMG());
}

// Separates two outcomes that a caller must handle differently: a well-formed value that is not on
// the list gives false, and text that cannot be converted raises EConvertError.
TEST(PartesFonte, ExercicioOuValorForaDoNumeroLevantaOErroDeConversao)
{
    VerificadoresDeTeste vs;
    // The value "1" is a good number, so the error can come from nothing but the exercise "20x4".
    EXPECT_THROW(vs(QStringLiteral("ES"), QStringLiteral("20x4")).RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("1")),
                 data::EConvertError);
    // The SC rule accepts without converting the exercise, so the same bad year does no harm.
    // Converting the year up front for every state would break this line.
    EXPECT_TRUE(vs(QStringLiteral("SC"), QStringLiteral("20x4")).RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("1")));
    EXPECT_THROW(vs(QStringLiteral("ES"), QStringLiteral("2024")).RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("1x")),
                 data::EConvertError);
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1, which ES accepts, so an
    // overflow has to raise the error and not wrap round.
    EXPECT_THROW(
        vs(QStringLiteral("ES"), QStringLiteral("2024")).RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("4294967297")),
        data::EConvertError);
    // Compare the AM 2025 row with "-1" in GrupoDaFonte: that one is a number and is simply
    // refused, while "abc" is not a number and throws.
    EXPECT_THROW(vs(QStringLiteral("AM"), QStringLiteral("2025")).RegrasFonte().VALIDA_GRUPO_FR(QStringLiteral("abc")),
                 data::EConvertError);
}
