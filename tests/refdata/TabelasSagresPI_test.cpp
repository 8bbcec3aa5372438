// The PI audit court's combination tables and the texts of their refusals.
#include "VerificadorDeTeste.h"

#include "refdata/Listas.h"

#include <gtest/gtest.h>

namespace {

// The opening shared by the refusals of a source and group combination, up to the quoted source.
// The tables spell their texts out in full, so a new wording has to be entered here and there.
const QString GRUPOS
    = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte ");
// The same opening for a refused complement. Both constants end in a space because the quoted code
// follows directly.
const QString FONTES = QStringLiteral(
    "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte ");

// An accepted row carries an empty msg, since the call is expected to clear the text and not just
// to return true.
struct CasoGrupo
{
    // The codes are passed as written, blanks included: the row with " 500" expects the blank
    // inside the quoted source of the refusal too.
    const char *ano, *fongrupo, *vingrupo;
    bool esperado;
    const char *msg; // UTF-8, exactly
};

} // namespace

// The exercise picks the table, so the same pair can change its answer from one year to the next:
// 546/230 is accepted in 2025 and refused in 2026, while 804/999 is refused in 2024 and accepted
// in 2025.
TEST(SagresPI, GrupoDaFonteEGrupoDeAplicacao)
{
    VerificadoresDeTeste vs;
    // Three kinds of refusal appear. A source with a list quotes its groups; one without, such as
    // 712 in 2022, ends the text after "aplicação "; an empty or blank group gets a different
    // sentence that names the source alone. Texts are compared character by character, so uneven
    // separators count: the list of 500 ends in "315,999" for 2022 but in "315, 999" for 2023.
    const CasoGrupo casos[] = {
        {"2023", "500", "120", true, ""},
        {"2023", "500", "130", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"500\" seriam apenas os "
         "grupos de código de aplicação \"120, 150, 200, 215, 220, 300, 315, 999\""},
        {"2022", "500", "1501", true, ""},
        {"2022", "500", "150", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"500\" seriam apenas os "
         "grupos de código de aplicação \"120, 1501, 200, 215, 220, 300, 315,999\""},
        {"2023", "500", "", false, "Fonte de recurso \"500\" inválido para o SAGRES!"},
        {"2023", " 500", "  ", false, "Fonte de recurso \" 500\" inválido para o SAGRES!"},
        {"2022", "712", "999", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"712\" seriam apenas os "
         "grupos de código de aplicação "},
        {"2022", "869", "1", true, ""},
        {"2022", "542", "215", true, ""},
        {"2022", "542", "216", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"542\" seriam apenas os "
         "grupos de código de aplicação \"215, 220, 230 ou 999\""},
        {"2017", "901", "131", true, ""},
        {"2010", "908", "230", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"908\" seriam apenas os "
         "grupos de código de aplicação \"200,210,220\""},
        {"2018", "110", "250", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"110\" seriam apenas os "
         "grupos de código de aplicação \"230, 240, 270 , 280\""},
        {"2018", "970", "000", true, ""},
        {"2019", "90", "300", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"90\" seriam apenas os "
         "grupos de código de aplicação \"100, 110, 115, 120, 135, 140, 150, 160, 170, 210,  310, 400\""},
        {"2020", "090", "310", true, ""},
        {"2020", "118", "230", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"118\" seriam apenas os "
         "grupos de código de aplicação "},
        {"2021", "118", "230", true, ""},
        {"2021", "129", "280", true, ""},
        {"2021", "119", "280", true, ""},
        {"2024", "721", "999", true, ""},
        {"2024", "804", "999", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"804\" seriam apenas os "
         "grupos de código de aplicação "},
        {"2025", "804", "999", true, ""},
        {"2025", "546", "230", true, ""},
        {"2025", "722", "999", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"722\" seriam apenas os "
         "grupos de código de aplicação "},
        {"2026", "722", "999", true, ""},
        {"2026", "540", "232", true, ""},
        {"2026", "541", "232", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"541\" seriam apenas os "
         "grupos de código de aplicação \"215, 220, 230, 999\""},
        {"2026", "546", "230", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"546\" seriam apenas os "
         "grupos de código de aplicação \"215, 220, 999\""},
        {"2030", "863", "1", true, ""},
    };
    for (const CasoGrupo &c : casos) {
        // A text other than the empty one goes in, so that an accepted row shows the call clearing
        // the message and not merely leaving it alone.
        QString msg = QStringLiteral("antes");
        // The tables hold whatever the entity's state.
        EXPECT_EQ(vs(QStringLiteral("SP"), QString::fromLatin1(c.ano))
                      .TabelasSagresPI()
                      .VALIDA_VINGRUPO_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.vingrupo), msg),
                  c.esperado)
            << c.ano << " " << c.fongrupo << "/" << c.vingrupo;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.ano << " " << c.fongrupo << "/" << c.vingrupo;
    }
    // Index 1 has to stay a refused combination. A row inserted at the top would move the accepted
    // first row here, whose empty text does not start with GRUPOS.
    EXPECT_TRUE(QString::fromUtf8(casos[1].msg).startsWith(GRUPOS));
}

// Here the refusal quotes the complement and lists the sources that go with it. In 2023 complement
// 9120 refuses source 705 and names "704"; in 2024 the same pair is accepted.
TEST(SagresPI, ComplementoEGrupoDaFonte)
{
    VerificadoresDeTeste vs;
    struct Caso
    {
        // tipo is the last argument of the call, after msg, and can decide the answer: in 2025,
        // 500 with 3101 is refused for "8" and accepted for " 1 ", despite the blanks around the
        // digit.
        const char *ano, *fongrupo, *fonro, *tipo;
        bool esperado;
        const char *msg;
    };
    // An empty or blank complement is accepted even with source "x". A list that begins with
    // "Todas as fontes, exceto:" names the refused sources instead of the accepted ones: 800
    // stands in the list of 3202 and is refused. 800 with 1010 is refused in both 2025 and 2026,
    // but the 2025 text ends without a list.
    const Caso casos[] = {
        {"2020", "410", "9999", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"9999\" "
         "seriam apenas as Fontes \"410,420\""},
        {"2020", "500", "9999", "", true, ""},
        {"2020", "x", "", "", true, ""},
        {"2023", "x", "  ", "", true, ""},
        {"2019", "x", "5555", "", true, ""},
        {"2020", "090", "1111", "", true, ""},
        {"2020", "420", "1111", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"1111\" "
         "seriam apenas as Fontes \"001, 090, 410, 930, 940, 990\""},
        {"2020", "214", "2100", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"2100\" "
         "seriam apenas as Fontes "},
        {"2021", "214", "2100", "", true, ""},
        {"2022", "604", "3111", "", true, ""},
        {"2022", "605", "3111", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"3111\" "
         "seriam apenas as Fontes \"600, 601, 602, 603, 631 ou 659\""},
        {"2022", "801", "9999", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"9999\" "
         "seriam apenas as Fontes \"800 e 801\""},
        {"2023", "801", "9999", "", true, ""},
        {"2023", "705", "9120", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"9120\" "
         "seriam apenas as Fontes \"704\""},
        {"2024", "705", "9120", "", true, ""},
        {"2023", "500", "5555", "", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"5555\" "
         "seriam apenas as Fontes "},
        {"2025", "500", "3101", "8", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"3101\" "
         "seriam apenas as Fontes Todas as fontes, exceto: \"500, 501, 749, 755, 756, 799, 899\""},
        {"2025", "500", "3101", " 1 ", true, ""},
        {"2025", "800", "3101", "008", true, ""},
        {"2025", "800", "3202", "1", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"3202\" "
         "seriam apenas as Fontes Todas as fontes, exceto: \"800, 801\""},
        {"2025", "800", "1010", "1", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"1010\" "
         "seriam apenas as Fontes "},
        {"2026", "800", "1010", "1", false,
         "Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"1010\" "
         "seriam apenas as Fontes Todas as fontes, exceto: \"800, 801\""},
        {"2025", "545", "7005", "", true, ""},
        {"2025", "761", "5001", "", true, ""},
    };
    for (const Caso &c : casos) {
        QString msg = QStringLiteral("antes");
        // Rows of one exercise share a checker from the cache, so an answer must not depend on
        // what an earlier row asked.
        EXPECT_EQ(vs(QStringLiteral("PI"), QString::fromLatin1(c.ano))
                      .TabelasSagresPI()
                      .VALIDA_COMPL_FONTE_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.fonro), msg,
                                                    QString::fromUtf8(c.tipo)),
                  c.esperado)
            << c.ano << " " << c.fongrupo << "/" << c.fonro;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.ano << " " << c.fongrupo << "/" << c.fonro;
    }
    EXPECT_TRUE(QString::fromUtf8(casos[0].msg).startsWith(FONTES));
}
