// STN sources and complements: the lists of each exercise, the registry look-up and the
// two derivations with the questions a caller asks through the interaction seam.
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"
#include "platform/ui/Interaction.h"
#include "refdata/FontesSTN.h"
#include "refdata/SessaoVerificacao.h"
#include "refdata/Listas.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The list is one text of quoted, dotted codes joined by a comma and a space, so its size is found
// by splitting it. Exercise 2018 has no list, and 2026 and 2040 give the same count as 2025.
TEST(FonteSTN, ListaDoExercicio)
{
    VerificadoresDeTeste vs;
    const std::pair<const char *, int> contagens[]
        = {{"2018", 0},   {"2019", 184}, {"2020", 130}, {"2021", 142}, {"2022", 237},
           {"2023", 258}, {"2024", 267}, {"2025", 285}, {"2026", 285}, {"2040", 285}};
    for (const auto &[ano, n] : contagens) {
        const QString lista = vs(QStringLiteral("SP"), QString::fromLatin1(ano)).FontesSTN().RETORNA_LISTA_FONTE_STN();
        // Splitting an empty text still yields one empty piece, so the empty list of 2018 has to
        // be counted as 0 separately.
        EXPECT_EQ(lista.isEmpty() ? 0 : int(lista.split(QStringLiteral(", ")).size()), n) << ano;
        EXPECT_FALSE(lista.endsWith(QLatin1Char(',')) || lista.endsWith(QLatin1Char(' '))) << ano;
    }
    const QString l2022 = vs(QStringLiteral("SP"), QStringLiteral("2022")).FontesSTN().RETORNA_LISTA_FONTE_STN();
    EXPECT_TRUE(l2022.startsWith(QStringLiteral("'1.500', '1.501', '1.540'"))) << l2022.left(40).toStdString();
    EXPECT_TRUE(l2022.endsWith(QStringLiteral("'9.898', '9.899'")));
    const QString l2019 = vs(QStringLiteral("SP"), QStringLiteral("2019")).FontesSTN().RETORNA_LISTA_FONTE_STN();
    EXPECT_TRUE(l2019.startsWith(QStringLiteral("'1.001.0000', '1.090.0000', '1.111.0000'")));
    EXPECT_TRUE(l2019.endsWith(QStringLiteral("'2.980.0000', '2.990.0000'")));
    EXPECT_TRUE(l2019.contains(QStringLiteral("'1.420.0391'")));
    // The two detailed series end differently in 2019: 1.420 reaches 0391, while 1.410 stops
    // before it. CodigosPorExercicio accepts 1.410.0390 and refuses 1.410.0391 to match.
    EXPECT_FALSE(l2019.contains(QStringLiteral("'1.410.0391'")));
    EXPECT_FALSE(l2019.contains(QStringLiteral("'2.410.0391'")));
    const QString l2021 = vs(QStringLiteral("SP"), QStringLiteral("2021")).FontesSTN().RETORNA_LISTA_FONTE_STN();
    EXPECT_TRUE(l2021.contains(QStringLiteral("'2.129.0060'")));
    EXPECT_TRUE(l2021.contains(QStringLiteral("'1.215.2100'")));
    // Asks for 2031 on purpose: an exercise beyond the last known one takes the latest list.
    const QString l2025 = vs(QStringLiteral("SP"), QStringLiteral("2031")).FontesSTN().RETORNA_LISTA_FONTE_STN();
    EXPECT_TRUE(l2025.contains(QStringLiteral("'9.804'")));
    // The bare digits are searched, so the check covers 762 behind any leading digit. The validity
    // test does accept 2.762 in 2025, so this text and the codes accepted are not the same set.
    EXPECT_FALSE(l2025.contains(QStringLiteral("762")));
    EXPECT_FALSE(l2025.contains(QStringLiteral("863")));
    // The lists of the registry, first and last codes.
    EXPECT_EQ(refdata::lista("STN_2020")->primeiro(), 10010000);
    // The registry keeps codes as plain numbers without dots: 2.990.0000 is stored as 29900000,
    // and from 2022 on 9.899 is 9899.
    EXPECT_EQ(refdata::lista("STN_2020")->ultimo(), 29900000);
    EXPECT_EQ(refdata::lista("STN_2024")->primeiro(), 1500);
    EXPECT_EQ(refdata::lista("STN_2024")->ultimo(), 9899);
}

// Complements are refused for 2019, and from 2020 on each exercise has its own set. Cases on both
// sides of a change fix the year: 3210 fails in 2022, 1010 fails in 2023 and passes in 2024, 1071
// fails in 2025 and passes in 2026.
TEST(FonteSTN, ComplementoPorExercicio)
{
    VerificadoresDeTeste vs;
    // Leading zeros do not matter, so 0001111 passes as 1111 does, and neither does the dot in
    // 1.001. An empty text or one without digits is refused rather than raising an error.
    const CasoLista casos[] = {
        {"SP", "2019", "1111", false},   {"SP", "2019", "", false},     {"SP", "2020", "1111", true},
        {"SP", "2020", "0001111", true}, {"SP", "2020", "", false},     {"SP", "2020", "abc", false},
        {"SP", "2021", "1.001", false},  {"SP", "2022", "1.001", true}, {"SP", "2022", "3210", false},
        {"SP", "2023", "3220", true},    {"SP", "2023", "1010", false}, {"SP", "2024", "1010", true},
        {"SP", "2024", "2211", false},   {"SP", "2025", "2309", true},  {"SP", "2025", "1071", false},
        {"SP", "2026", "1071", true},    {"SP", "2030", "1072", true},  {"SP", "2030", "9999", false},
    };
    for (const CasoLista &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .FontesSTN()
                      .VALIDA_COMPL_FONTESTN(QString::fromUtf8(c.valor)),
                  c.esperado)
            << c.ano << " [" << c.valor << "]";
    const std::pair<const char *, int> contagens[]
        = {{"2020", 22}, {"2022", 25}, {"2023", 27}, {"2024", 35}, {"2025", 48}, {"2026", 50}};
    // Goes past the checker to the rule row chosen for each year and counts its values. A code
    // added or dropped by mistake shows up here even if no case above tries it.
    const refdata::Estado *e = refdata::estado(*refdata::validador("VALIDA_COMPL_FONTESTN"), QString());
    for (const auto &[ano, n] : contagens)
        EXPECT_EQ(refdata::linha(*e, QString::fromLatin1(ano).toInt())->regra.valores.n, n) << ano;
}

TEST(FonteSTN, CodigoRegistradoDe2019)
{
    VerificadoresDeTeste vs;
    vs.db().runSql(QStringLiteral("INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN) VALUES (1, 1, '1.001.0000');"));
    TVerificacoesCadastro &v2019 = vs(QStringLiteral("SP"), QStringLiteral("2019"));
    EXPECT_EQ(v2019.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("1.001")), u"1.001.0000"_s);
    EXPECT_EQ(v2019.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("1.090")), u""_s);
    // The look-up expects the short form, so the full code gives an empty text although it is
    // registered.
    EXPECT_EQ(v2019.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("1.001.0000")), u""_s);
    // A blank text is returned as it came, with both spaces, and not as an empty result.
    EXPECT_EQ(v2019.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("  ")), u"  "_s);
    // The registry is read once: a code registered afterwards is not seen.
    vs.db().runSql(QStringLiteral("INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN) VALUES (2, 1, '1.090.0000');"));
    // This must be the checker that already did a look-up: the new row is in the table, but the
    // codes it read earlier still answer.
    EXPECT_EQ(v2019.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("1.090")), u""_s);
    TVerificacoesCadastro &v2023 = vs(QStringLiteral("SP"), QStringLiteral("2023"));
    // No row holds 1.001 in this short form, yet it is returned: the registry does not decide in
    // 2023.
    EXPECT_EQ(v2023.FontesSTN().RETORNA_FONTE_STN(QStringLiteral("1.001")), u"1.001"_s);
    EXPECT_EQ(v2023.FontesSTN().RETORNA_FONTE_STN(QString()), u""_s);
}

// Each state builds the source from different fields. The result must pass the validity test of
// the exercise, otherwise it is empty, and it is empty as well when the source already given
// agrees with it.
TEST(FonteSTN, DerivacaoDaFontePorEstado)
{
    VerificadoresDeTeste vs;
    ScriptedUi ui; // the derivations show nothing (they have no interaction to show through)
    struct Caso
    {
        // After state and exercise, the texts stand in the argument order of
        // RETORNA_FONTE_STN_TCE. The field dada is the source the entry already has, and esperado
        // is the answer.
        const char *uf, *ano, *iduso, *grupo, *codigo, *fonro, *dada, *esperado;
    };
    // MT, RO and RS join group and code, and RS turns 0500 into 500. CE and PI put a 1 before the
    // group, so the 9 given for CE has no effect. SE reads 1.500 from the front of 15001001. SP
    // joins the first field and the group: 3 and 500 give 3.500, which is no valid code, so the
    // answer is empty. In 2018 every text is valid, so even x.y comes back.
    const Caso casos[] = {
        {"MT", "2023", "", "1", "500", "", "", "1.500"},  {"RO", "2023", "", "2", "701", "", "", "2.701"},
        {"RS", "2023", "", "1", "0500", "", "", "1.500"}, {"CE", "2023", "9", "500", "", "", "", "1.500"},
        {"PI", "2023", "", "899", "", "", "", "1.899"},   {"SE", "2023", "", "", "", "15001001", "", "1.500"},
        {"AL", "2023", "", "", "", "9.50", "", ""},       {"SP", "2023", "1", "500", "", "", "", "1.500"},
        {"SP", "2023", "3", "500", "", "", "", ""},       {"SP", "2023", "1", "500", "", "", "1.500", ""},
        {"SP", "2021", "1", "500", "", "", "", ""},       {"SP", "2021", "1", "001.0000", "", "", "", "1.001.0000"},
        {"SP", "2021", "2", "500.0000", "", "", "", ""},  {"SP", "2018", "x", "y", "", "", "", "x.y"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .FontesSTN()
                      .RETORNA_FONTE_STN_TCE(QString::fromLatin1(c.iduso), QString::fromLatin1(c.grupo),
                                             QString::fromLatin1(c.codigo), QString::fromLatin1(c.fonro),
                                             QString::fromLatin1(c.dada)),
                  QString::fromLatin1(c.esperado))
            << c.uf << " " << c.ano << " " << c.grupo;
    // A derived source whose digits do not fit the test's number raises the test's error.
    EXPECT_THROW(vs(QStringLiteral("SP"), QStringLiteral("2024"))
                     .FontesSTN()
                     .RETORNA_FONTE_STN_TCE(QStringLiteral("1"), QStringLiteral("500000000000"), QString(), QString(),
                                            QString()),
                 data::EConvertError);
    // A disagreement is reported in the returned text, so the scripted interface must have
    // recorded no call.
    EXPECT_TRUE(ui.calls().isEmpty());
}

namespace {

// What a caller does with a derivation's answer: a question is asked with Yes and No,
// and the entry goes on only with Yes.
bool confirma(platform::ui::Interaction &ui, const QString &resposta)
{
    // A question is known just by its closing words, including the space before the question mark.
    // If that wording changed in the derivations, this would let the entry go on without asking.
    if (!resposta.endsWith(QStringLiteral("Continuar mesmo assim ?")))
        return true;
    // Any button other than Yes stops the entry.
    return ui.messageBox(QStringLiteral("Confirmação"), resposta, platform::ui::MessageKind::Confirmation,
                         platform::ui::kYesNo)
           == platform::ui::Button::Yes;
}

} // namespace

// Follows a caller through both derivations: the returned text is either a plain answer or a
// question, and confirma turns it into a decision. Replies and recorded calls are matched by
// order, so the source must be asked about before the complement.
TEST(FonteSTN, PerguntasDeConfirmacaoPeloRoteiro)
{
    VerificadoresDeTeste vs;
    TVerificacoesCadastro &sp = vs(QStringLiteral("SP"), QStringLiteral("2023"));
    TVerificacoesCadastro &ce = vs(QStringLiteral("CE"), QStringLiteral("2023"));
    ScriptedUi ui;
    // Replies are queued before any box opens: No goes to the source question, Yes to the
    // complement question.
    ui.answerMessage(platform::ui::Button::No).answerMessage(platform::ui::Button::Yes);

    // Fields 1 and 500 give 1.500, which is valid in 2023 but differs from the given 1.501, so a
    // question comes back in place of a code.
    const QString fonte = sp.FontesSTN().RETORNA_FONTE_STN_TCE(QStringLiteral("1"), QStringLiteral("500"), QString(),
                                                               QString(), QStringLiteral("1.501"));
    EXPECT_EQ(fonte, QStringLiteral("Fonte STN (1.501) incompatível com a Fonte de Recurso (1.500) informada. "
                                    "Continuar mesmo assim ?"));
    EXPECT_FALSE(confirma(ui, fonte));

    // CE takes the complement from the digits after the first four: 15001121 gives 1121, which
    // differs from the given 1111.
    const QString compl_
        = ce.FontesSTN().RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("15001121"), QStringLiteral("1111"));
    EXPECT_EQ(compl_, QStringLiteral("Complemento da Fonte STN (1111) incompatível com o Complemento da Fonte de "
                                     "Recurso (1121) informado. Continuar mesmo assim ?"));
    EXPECT_TRUE(confirma(ui, compl_));

    // A fatal check, because the two reads below need both entries to exist.
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text, fonte);
    EXPECT_EQ(ui.calls().at(1).text, compl_);
    // Answers that are no question go on without a box.
    EXPECT_TRUE(confirma(
        ui, ce.FontesSTN().RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("15001121"), QStringLiteral("01121"))));
    // 01121 and 1121 are equal as numbers, so the derivation returned an empty text and no third
    // box was opened.
    EXPECT_EQ(ui.calls().size(), 2);
}

// The complement comes from the tail of the second argument in CE, from the whole second argument
// in MG and from the first one in SP. It must be valid for the exercise to be returned.
TEST(FonteSTN, DerivacaoDoComplementoPorEstado)
{
    VerificadoresDeTeste vs;
    TVerificacoesCadastro &ce = vs(QStringLiteral("CE"), QStringLiteral("2023"));
    EXPECT_EQ(ce.FontesSTN().RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("15001121"), QString()), u"1121"_s);
    // A given complement equal to the derived one leaves nothing to fill in, so the answer is
    // empty. The comparison is by number, which makes the leading zero harmless.
    EXPECT_EQ(ce.FontesSTN().RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("15001121"), QStringLiteral("01121")),
              u""_s);
    // The same digits give nothing in 2019, an exercise for which ComplementoPorExercicio finds no
    // valid complement.
    EXPECT_EQ(vs(QStringLiteral("CE"), QStringLiteral("2019"))
                  .FontesSTN()
                  .RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("15001121"), QString()),
              u""_s);
    TVerificacoesCadastro &mg = vs(QStringLiteral("MG"), QStringLiteral("2023"));
    // The 9 in the first argument plays no part for MG, and 3220 is valid in 2023.
    EXPECT_EQ(mg.FontesSTN().RETORNA_COMPL_STN_TCE(QStringLiteral("9"), QStringLiteral("3220"), QString()), u"3220"_s);
    EXPECT_EQ(mg.FontesSTN().RETORNA_COMPL_STN_TCE(QStringLiteral("9"), QStringLiteral("9999"), QString()), u""_s);
    // An invalid derived complement still asks when it differs from the given one.
    EXPECT_TRUE(mg.FontesSTN()
                    .RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("9999"), QStringLiteral("1111"))
                    .startsWith(QStringLiteral("Complemento da Fonte STN (1111) incompatível")));
    TVerificacoesCadastro &sp = vs(QStringLiteral("SP"), QStringLiteral("2023"));
    // For SP the x in the second argument is never read as a number, so it raises no error.
    EXPECT_EQ(sp.FontesSTN().RETORNA_COMPL_STN_TCE(QStringLiteral("3210"), QStringLiteral("x"), QString()), u"3210"_s);
    // A complement that is no number cannot be compared: the caller gets the conversion error.
    EXPECT_THROW(ce.FontesSTN().RETORNA_COMPL_STN_TCE(QString(), QStringLiteral("1500"), QStringLiteral("1111")),
                 data::EConvertError);
    // Here it is the given text x that cannot be read. In the call above it is the derived side,
    // since 1500 has no digits left after the first four.
    EXPECT_THROW(sp.FontesSTN().RETORNA_COMPL_STN_TCE(QStringLiteral("3210"), QString(), QStringLiteral("x")),
                 data::EConvertError);
}

namespace {

// One case of the validity test. Exercise and source are both texts because ValidaFonteSTN takes
// both as text and converts them itself.
struct CasoFonte
{
    const char *exercicio;
    const char *fonte;
    bool valida;
};

} // namespace

// The test keeps the digits of the text and compares them as a number. So 1-5 00 and 01500 both
// count as 1500, while 1.500.0000 becomes 15000000 and fails in 2023.
TEST(VerificacoesCadastroFonteSTN, CodigosPorExercicio)
{
    // Neighbouring exercises fix the year a code enters: 1.502 is refused in 2022 and accepted in
    // 2023, 1.545 enters in 2025 and 1.863 in 2026. The 2031 rows show that later exercises keep
    // the latest list.
    const CasoFonte casos[] = {
        // Before 2019 every text passes, the empty one included.
        {"2018", "", true},
        {"2018", "qualquer", true},
        {"2018", "99999999999999", true},
        // Eight-digit codes up to 2021.
        {"2019", "1.001.0000", true},
        {"2019", "10010000", true},
        {"2019", "2.001.0000", true},
        {"2019", "3.001.0000", false},
        {"2019", "", false},
        {"2019", "sem digitos", false},
        {"2019", "1.410.0390", true},
        {"2019", "1.410.0391", false},
        {"2019", "2.420.0391", true},
        {"2019", "1.500", false},
        // 2020 drops the detailed 410/420 codes and adds its own.
        {"2020", "1.410.0111", false},
        {"2020", "1.410.0000", true},
        {"2020", "2.214.2100", true},
        {"2020", "1.961.0000", true},
        {"2020", "1.118.0000", false},
        {"2021", "1.118.0000", true},
        {"2021", "2.129.0060", true},
        {"2021", "9.500.0000", false},
        // Four-digit codes from 2022, with the leading 9 too.
        {"2022", "1.500", true},
        {"2022", "9.899", true},
        {"2022", "1.502", false},
        {"2022", "1-5 00", true},
        {"2023", "1.500", true},
        {"2023", "2.500", true},
        {"2023", "9.500", true},
        {"2023", "01500", true},
        {"2023", "1.500.0000", false},
        {"2023", "1.502", true},
        {"2023", "3.500", false},
        {"2024", "1.721", true},
        {"2024", "1.545", false},
        {"2025", "1.545", true},
        {"2025", "2.762", true},
        {"2025", "9.804", true},
        {"2025", "1.863", false},
        {"2026", "1.863", true},
        {"2026", "9.863", true},
        {"2031", "2.863", true},
        {"2031", "2.864", false},
    };
    for (const CasoFonte &c : casos)
        EXPECT_EQ(TFontesSTN::ValidaFonteSTN(QString::fromLatin1(c.exercicio), QString::fromUtf8(c.fonte)), c.valida)
            << c.exercicio << " " << c.fonte;
}

TEST(VerificacoesCadastroFonteSTN, TamanhoDasListas)
{
    // The list of 2018 is empty although every text passes then, so an empty list means no
    // restriction. The 288 codes of 2025 and 291 of 2026 exceed the 285 in the text of
    // RETORNA_LISTA_FONTE_STN, which leaves out 762 and 863.
    const std::pair<int, size_t> tamanhos[] = {{2018, 0},   {2019, 184}, {2020, 130}, {2021, 142}, {2022, 237},
                                               {2023, 258}, {2024, 267}, {2025, 288}, {2026, 291}, {2040, 291}};
    for (const auto &[ano, n] : tamanhos)
        EXPECT_EQ(TFontesSTN::ListaFontesSTN(ano).size(), n) << ano;
    // Every code of every list is accepted by the test of its exercise.
    for (int ano = 2019; ano <= 2026; ++ano)
        for (int codigo : TFontesSTN::ListaFontesSTN(ano))
            ASSERT_TRUE(TFontesSTN::ValidaFonteSTN(QString::number(ano), QString::number(codigo)))
                << ano << " " << codigo;
}

// What the test cannot read raises the conversion error to its caller: a non-numeric
// exercise, or digits beyond the 32-bit range (from 2019 on only).
TEST(VerificacoesCadastroFonteSTN, ExercicioOuCodigoNaoNumericoLevantaOErroDeConversao)
{
    EXPECT_THROW(TFontesSTN::ValidaFonteSTN(QStringLiteral("20x4"), QStringLiteral("1.500")), data::EConvertError);
    // An empty exercise is an error too. It does not count as a year before 2019, where every text
    // would pass.
    EXPECT_THROW(TFontesSTN::ValidaFonteSTN(QString(), QStringLiteral("1.500")), data::EConvertError);
    EXPECT_THROW(TFontesSTN::ValidaFonteSTN(QStringLiteral("2023"), QStringLiteral("1.500.0000.0000")),
                 data::EConvertError);
    // This number is 4294967296 plus 1500. Cut to 32 bits it would become 1500, a valid code, so
    // the range must be checked before the value is narrowed.
    EXPECT_THROW(TFontesSTN::ValidaFonteSTN(QStringLiteral("2023"), QStringLiteral("4294968796")), data::EConvertError);
    // Before 2019 the digits are not converted, so the text that raises an error for 2023 passes
    // here.
    EXPECT_TRUE(TFontesSTN::ValidaFonteSTN(QStringLiteral("2018"), QStringLiteral("1.500.0000.0000")));
}

// State and exercise come from the entity's row: sp is read as SP, and MEXER gives 2022.
TEST(VerificacoesCadastroFonteSTN, UsaOExercicioDaEntidadeDaBase)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'sp', '2022', '1');"));
    // The part on a session of its own, with no checker around it.
    QObject dono;
    // Locals are destroyed in reverse order, so fontes goes first, then this session, then dono.
    // Keep the declarations in this order, so that none outlives what it was built on.
    TSessaoVerificacao sessao(&dono, QString(), db.path(), QString(), false, -1);
    TFontesSTN fontes(sessao);
    EXPECT_EQ(sessao.uf(), u"SP"_s);
    EXPECT_TRUE(fontes.VALIDA_FONTESTN(QStringLiteral("1.500")));
    // 1.502 is valid from 2023, so its refusal shows that 2022 was really the exercise used.
    EXPECT_FALSE(fontes.VALIDA_FONTESTN(QStringLiteral("1.502")));
}
