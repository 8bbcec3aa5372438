// The registry fills of BA, AL, SP, PA, PE, RS, GO and MA on a real database: the generated
// rows against the audit courts' counts, every band on an empty registry and a second run
// that writes nothing (the user's marks on the texts stay), the user's rows, the deletions and
// renumberings of the bands, the MA account realignment and two entities kept apart.
#include "CargaFixture.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "data/Contexto.h"
#include "refdata/ListasCarga.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace refdata::carga;
using namespace carga_teste;

using Base = CargaBase;

} // namespace

// Needs no database: the lists are read straight from the program, so a failure here points at the
// list data and not at the code that writes it. The registry tests further down depend on these
// same counts.
TEST(CargaListasEstados, ContagensDasTabelasDosTribunais)
{
    // A list appears more than once when its size depends on the year asked for. BA.2023.FONGRUPO
    // is one list, yet it yields 86, 89, 92 and 93 rows for 2023 to 2026, so a row added for a
    // later year must leave the counts of the earlier years as they are.
    const LinhasDaLista casos[] = {
        {"BA.2023.FONGRUPO", 2023, 86},  {"BA.2023.FONGRUPO", 2024, 89},  {"BA.2023.FONGRUPO", 2025, 92},
        {"BA.2023.FONGRUPO", 2026, 93},  {"BA.2023.FONRO", 2024, 28},     {"BA.2023.FONRO", 2025, 30},
        {"AL.2022.FONRO", 2022, 200},    {"PA.2018.FONRO", 2018, 86},     {"PA.2020.FONRO", 2020, 151},
        {"PA.2021.FONRO", 2021, 185},    {"PA.2022.FONRO", 2022, 189},    {"PA.2023.FONRO", 2024, 222},
        {"PA.2025.FONRO", 2025, 274},    {"PE.2021.FONRO", 2021, 61},     {"SP.2021.FONGRUPO", 2021, 17},
        {"SP.2023.FONGRUPO", 2023, 17},  {"SP.2021.VINGRUPO", 2021, 133}, {"SP.2023.VINGRUPO", 2024, 132},
        {"SP.2023.VINGRUPO", 2025, 133}, {"RS.2023.FONCODIGO", 2023, 86}, {"RS.2023.FONCODIGO", 2024, 89},
        {"RS.2023.FONRO", 2023, 28},     {"RS.2023.FONRO", 2024, 36},     {"RS.2025.FONCODIGO", 2025, 6},
        {"GO.2021.FONCODIGO", 2021, 56}, {"GO.2022.FONCODIGO", 2022, 70}, {"GO.2022.FONCODIGO", 2023, 71},
        {"GO.2022.FONCODIGO", 2025, 72}, {"GO.2021.VINGRUPO", 2021, 59},  {"GO.2022.VINGRUPO", 2022, 76},
        {"MA.2018.FONCODIGO", 2018, 25}, {"MA.2019.FONCODIGO", 2019, 29}, {"MA.2020.FONCODIGO", 2020, 30},
        {"MA.2018.FONRO", 2018, 27},     {"MA.2019.FONRO", 2019, 24},     {"MA.2020.FONRO", 2020, 67},
        {"MA.2021.FONRO", 2021, 120},    {"MA.2022.FONGRUPO", 2022, 79},  {"MA.2023.FONGRUPO", 2023, 86},
        {"MA.2023.FONGRUPO", 2024, 88},  {"MA.2023.FONGRUPO", 2025, 97},  {"MA.2023.FONGRUPO", 2026, 98},
    };
    confereLinhas(casos);
    // MA 2021: 61 current-exercise codes and 59 of earlier exercises.
    int correntes = 0;
    // Walks the whole list through its row pointer and length, with no year applied.
    const ListaCarga &ma = lista("MA.2021.FONRO");
    // The first character of the code tells the two kinds apart: 1118 is counted, 2001 is not. The
    // comparison adds 1 or 0 to the sum.
    for (int i = 0; i < ma.n; ++i)
        correntes += ma.linhas[i].codigo[0] == '1';
    // Only the 61 is asserted here. The other 59 follow from the 120 rows required of
    // MA.2021.FONRO in the table above: 120 - 61 = 59.
    EXPECT_EQ(correntes, 61);
}

// The comparison is exact, so the oddities are part of the expectation: the space at the end of GO
// code 95, the doubled word in MA.2022.FONINDUSO, the en dashes beside plain hyphens, the full
// stop after the nursing text. Tidying a list text breaks this test.
TEST(CargaListasEstados, TextosComoOsTribunaisOsEscrevem)
{
    struct Caso
    {
        // The code is kept as text because its leading zeros count: 08, 034 and 0605 are looked up
        // just as they are written.
        const char *lista, *codigo, *texto;
    };
    // Code 08 of SP is here twice on purpose. The 2021 and 2023 lists word it differently, so a
    // lookup that took the wrong list would show.
    const Caso casos[] = {
        {"BA.2020.FONCODIGO", "55", "TRANSFERÊNCIA ESPECIAL DA UNIÃO - EMENDAS"},
        {"BA.2023.FONGRUPO", "546", "Transferências do FUNDEB - Complementação da União - ETI"},
        {"BA.2023.FONRO", "0", "Não se Aplica"},
        {"AL.2022.FONRO", "25000000", "Exercícios Anteriores - Recursos não Vinculados de Impostos"},
        {"PA.2018.FONRO", "20012017", "Recursos Ordinários - Exerc.Ant."},
        {"PA.2020.FONRO", "99999999", "Inválido!"},
        {"PA.2023.FONRO", "16050000",
         "Assistência financeira da União destinada à complementação ao pagamento dos pisos salariais para "
         "profissionais da enfermagem."},
        {"PE.2021.FONRO", "111", "Receitas de Impostos e de Transferência de Impostos – Educação"},
        {"SP.2023.FONGRUPO", "08", "EMENDAS PARL. INDIVIDUAIS/LEGIS.MUNIC."},
        {"SP.2021.FONGRUPO", "08", "EMENDAS PARLAMENTARES INDIVIDUAIS"},
        {"SP.2023.FONGRUPO", "92", "TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS-VINCULADOS–exercícios anteriores"},
        {"RS.2023.FONCODIGO", "0605",
         "Assistência financeira da União destinada à complementação ao pagamento dos pisos salariais para "
         "profissionais da enfermagem."},
        {"GO.2022.FONCODIGO", "95", "Piso de Atenção Primária em Saúde "},
        {"GO.2022.VINGRUPO", "034", "FUNDEB: % pagto prof. e matrículas ETI"},
        {"MA.2021.FONRO", "1118", "Transferências do FUNDEB 70% – Complementação da União - VAAT"},
        {"MA.2021.FONRO", "2001", "Recursos Ordinários - Recursos de Exercícios Anteriores"},
        {"MA.2020.FONRO", "0135000000", "Cessão Onerosa do Bônus de Assinatura do Pré-Sal"},
        {"MA.2022.FONINDUSO", "9", "Recursos Recursos condicionado"},
    };
    // The literals hold accented UTF-8 text, so they must be read with fromUtf8; a Latin-1 reading
    // would turn each accent into two characters and the comparison would fail.
    for (const Caso &c : casos)
        EXPECT_EQ(textoDaLista(c.lista, c.codigo), QString::fromUtf8(c.texto)) << c.lista << " " << c.codigo;
}

// Every band on an empty registry, then the user marks the texts and a second run follows:
// where the band's probe finds its sentinel nothing is written again, so the marks stay (the
// probes that compare upper-cased accented texts included); a band that rewrites its lists
// puts its texts back. One test per state (they run side by side); each band on a fresh copy.
namespace {

// What one run for a state and year must leave in a registry that was empty, and how a second run
// must behave. The year is one chosen inside the band, not necessarily its first.
struct CasoSemEscrever
{
    const char *uf, *ano;
    // Rows expected in FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO and VINCODIGO, in this
    // order. The test copies them into a vector and compares it whole with the fixture's counts,
    // so the order of the fields has to stay equal to the fixture's.
    int induso, grupo, codigo, fonro, vingrupo, vincodigo;
    // Only PA 2018 expects one; the other rows expect a silent run.
    int avisos; // notices of the first run
    // Decides which way the last comparison goes: true demands that the second run changes marked
    // texts, false demands that it leaves the registry exactly as it was marked.
    bool reescreve; // a band without probe, or whose sentinel is not among its rows
};
// Rows with six zeros are years in which the state has nothing to write, such as BA 2019, PA 2019
// between two filled years, or PE 2022 after the 2021 fill. They guard the edges of the bands. As
// an example of a filled row, SP 2021 expects 17 source groups, 117 VINGRUPO rows and 133
// VINCODIGO rows, and a second run that writes nothing.
const CasoSemEscrever kCasosSemEscrever[] = {
    {"BA", "2019", 0, 0, 0, 0, 0, 0, 0, false},      {"BA", "2022", 0, 0, 1, 0, 0, 0, 0, false},
    {"BA", "2023", 3, 86, 1, 28, 0, 0, 0, true},     {"BA", "2026", 3, 93, 1, 30, 0, 0, 0, true},
    {"AL", "2021", 0, 0, 0, 0, 0, 0, 0, false},      {"AL", "2022", 0, 0, 0, 200, 0, 0, 0, true},
    {"SP", "2021", 0, 17, 0, 0, 117, 133, 0, false}, {"SP", "2024", 0, 17, 0, 0, 113, 137, 0, false},
    {"SP", "2025", 0, 17, 0, 0, 116, 140, 0, false}, {"PA", "2018", 0, 0, 0, 86, 0, 0, 1, false},
    {"PA", "2019", 0, 0, 0, 0, 0, 0, 0, false},      {"PA", "2020", 0, 0, 0, 151, 0, 0, 0, false},
    {"PA", "2021", 0, 0, 0, 185, 0, 0, 0, false},    {"PA", "2022", 0, 0, 0, 189, 0, 0, 0, false},
    {"PA", "2024", 0, 0, 0, 222, 0, 0, 0, false},    {"PA", "2025", 0, 0, 0, 274, 0, 0, 0, false},
    {"PE", "2021", 0, 0, 0, 61, 0, 0, 0, false},     {"PE", "2022", 0, 0, 0, 0, 0, 0, 0, false},
    {"RS", "2022", 0, 0, 0, 0, 0, 0, 0, false},      {"RS", "2023", 0, 3, 86, 28, 0, 0, 0, false},
    {"RS", "2024", 0, 3, 89, 36, 0, 0, 0, true},     {"RS", "2025", 0, 0, 6, 0, 0, 0, 0, false},
    {"GO", "2020", 0, 0, 0, 0, 0, 0, 0, false},      {"GO", "2021", 0, 2, 56, 0, 59, 59, 0, true},
    {"GO", "2022", 0, 2, 70, 0, 76, 76, 0, false},   {"GO", "2023", 0, 2, 71, 0, 76, 76, 0, false},
    {"GO", "2025", 0, 2, 72, 0, 76, 76, 0, false},   {"MA", "2017", 0, 0, 0, 0, 0, 0, 0, false},
    {"MA", "2018", 0, 5, 25, 27, 0, 0, 0, false},    {"MA", "2019", 0, 5, 29, 24, 0, 0, 0, false},
    {"MA", "2020", 0, 2, 30, 67, 0, 0, 0, false},    {"MA", "2021", 0, 2, 30, 120, 0, 0, 0, false},
    {"MA", "2022", 3, 79, 0, 0, 0, 0, 0, false},     {"MA", "2023", 3, 86, 0, 0, 0, 0, 0, false},
    {"MA", "2024", 3, 88, 0, 0, 0, 0, 0, false},     {"MA", "2025", 3, 97, 0, 0, 0, 0, 0, false},
    {"MA", "2026", 3, 98, 0, 0, 0, 0, 0, false},
};

// Each entry becomes one test and also the ending of its name, so it must be unique and made of
// letters or digits, as gtest demands of parameter names. A new state in the table above needs its
// entry here too.
const char *const kEstadosSemEscrever[] = {"BA", "AL", "SP", "PA", "PE", "RS", "GO", "MA"};

// Carries only the state's letters. It holds no registry, because one test goes through several
// bands and each of them needs an empty one of its own.
class CargaEstadosPorEstado : public testing::TestWithParam<const char *>
{ };

} // namespace

// Runs the fill, marks the texts, takes a picture of the registry and runs the fill again. The
// picture must be taken after the marking: only then does a text put back by the second run show
// up as a difference.
TEST_P(CargaEstadosPorEstado, CadaFaixaVaziaEDepoisSemEscrever)
{
    for (const CasoSemEscrever &c : kCasosSemEscrever) {
        // Comparing through QLatin1String compares the letters. A plain == on two const char
        // pointers would compare addresses.
        if (QLatin1String(c.uf) != QLatin1String(GetParam()))
            continue;
        const QString uf = QString::fromLatin1(c.uf), ano = QString::fromLatin1(c.ano);
        // Same order as the fixture's own counts, since the two vectors are compared element by
        // element.
        const std::vector<int> contagens{c.induso, c.grupo, c.codigo, c.fonro, c.vingrupo, c.vincodigo};
        Base b;
        TContexto ctx;
        QString erros;
        // The expected number of notices is handed to the run as well as checked against what
        // comes back. The second run below leaves that argument out and must give none.
        EXPECT_EQ(b.roda(ctx, uf, ano, -1, &erros, c.avisos).size(), c.avisos) << c.uf << c.ano;
        // An error-free fill leaves the text empty. QString's == treats a null and an empty string
        // as equal, so either passes.
        EXPECT_EQ(erros, QString()) << c.uf << c.ano;
        EXPECT_EQ(b.contagens(), contagens) << c.uf << c.ano;
        b.marcaTextos();
        const QStringList marcados = b.registros();
        // No notice is accepted from this run in either kind of band, not even from PA 2018, which
        // gave one the first time.
        EXPECT_TRUE(b.roda(ctx, uf, ano, -1, &erros).isEmpty()) << c.uf << c.ano;
        EXPECT_EQ(erros, QString()) << c.uf << c.ano;
        // No row more, none less.
        const std::vector<int> depois = b.contagens();
        // Compares the total over the six tables with the expected counts of the first run, for SP
        // 2021 17 + 117 + 133 = 267. For a band that rewrites its lists this shows that the rows
        // were updated in place and not added a second time.
        EXPECT_EQ(std::accumulate(depois.begin(), depois.end(), 0),
                  std::accumulate(contagens.begin(), contagens.end(), 0))
            << c.uf << c.ano;
        // For a rewriting band it is enough that something differs from the marked picture; for
        // the others a single changed value is a failure. A wrong flag in the table therefore
        // fails in both directions.
        if (c.reescreve)
            EXPECT_NE(b.registros(), marcados) << c.uf << c.ano;
        else
            EXPECT_EQ(b.registros(), marcados) << c.uf << c.ano;
    }
}

// The lambda names the tests by state, so one state can be run alone with a filter ending in /BA.
// The parameters are pointers to string literals, which live as long as the program.
INSTANTIATE_TEST_SUITE_P(Faixas, CargaEstadosPorEstado, testing::ValuesIn(kEstadosSemEscrever),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Every band of the table belongs to one of the states above: none is left out.
TEST(CargaEstados, CadaFaixaDaTabelaTemSeuEstado)
{
    // The parameterized test skips rows of other states without a word, so a row whose state is
    // not in the list would never be run and nothing would fail. This check makes that case
    // visible.
    for (const CasoSemEscrever &c : kCasosSemEscrever)
        EXPECT_TRUE(std::any_of(std::begin(kEstadosSemEscrever), std::end(kEstadosSemEscrever),
                                [&](const char *uf) { return QLatin1String(uf) == QLatin1String(c.uf); }))
            << c.uf << c.ano;
}

// Follows the SP fill over rows the user already had: which numbers the three codes of group 260
// take, which old names are kept in NOME_ANT, and what changes with the year. The second half
// repeats it for 2024 on an empty registry as a contrast.
TEST(CargaEstados, SPEscolheOs7001EGuardaONomeAnterior)
{
    Base b;
    // A code 7001 already held: group 260 takes 7001 to 7003. A group with an earlier name
    // keeps it; one without takes its present name before the list renames it.
    b.db.runSql(QStringLiteral(
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME, NOME_ANT) VALUES ('100', 'geral antes', 'mais antigo');"
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('110', 'nome atual');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('260', '7001', 'meu');"
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('01', 'meu tesouro', 'X');"));
    // The rows are inserted before the run, because the choice of the numbers and the saving of
    // the old names depend on what the registry holds at that moment.
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2025"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // The ordering sits in the inner select because LIST joins the values in the order they reach
    // it. The user's 7001 appears once: the fill took the row over and added 7002, 7003 and 000.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT LIST(VINCODIGO, ',') FROM (SELECT VINCODIGO FROM VINCODIGO "
                                     "WHERE VINGRUPO = '260' ORDER BY VINCODIGO)")),
              QStringLiteral("000,7001,7002,7003"));
    // Read at the last of the three codes, to show that the names go along with the chosen
    // numbers.
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '7003'")),
        QStringLiteral("FUNDEB-Complementação da União-VAAR"));
    // The present name of group 100 was 'geral antes'. It must not replace the older one already
    // saved.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT NOME_ANT FROM VINGRUPO WHERE VINGRUPO = '100'")),
              QStringLiteral("mais antigo"));
    // The old name has to be copied before the new one is written; in the other order NOME_ANT
    // would receive the new text. Joining with || gives NULL if either part is NULL, so one
    // comparison also proves that both are filled.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT NOME_ANT || '|' || VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '110'")),
              QStringLiteral("nome atual|Grupo de aplicação 110 (texto provisório)"));
    // The codes save their earlier name just as the groups do: 'meu' was the user's name for 7001.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT NOME_ANT FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '7001'")),
              QStringLiteral("meu"));
    // From 2023 the 17 source groups are overwritten.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC || '|' || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '01'")),
              QStringLiteral("TESOURO|1"));
    // Not each of the groups has a type. Group 19 must be left with NULL.
    EXPECT_TRUE(b.db.scalar(QStringLiteral("SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '19'")).isNull());
    // From 2025: the amendment groups of a defined purpose and of individual transfers.
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '801' AND VINCODIGO = '000'")),
        QStringLiteral("TRANSF.ESTADO DEC. EMENDA PARL.IND-FINALIDADE DEFINIDA-Convênios/entidades/fundos"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '802'")),
              QStringLiteral("TRANSF.UNIÃO DECORRENTES EMENDA PARL.IND"));
    // The name is repeated in DETALHAMENTO, and PADRAO is S. A NULL in one of the three would make
    // the whole joined text NULL and fail the comparison.
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT VINCODIGONOME || '|' || DETALHAMENTO || '|' || PADRAO FROM VINCODIGO "
                               "WHERE VINGRUPO = '261' AND VINCODIGO = '002'")),
        QStringLiteral("FUNDEB-Complem.da União-VAAT-Prof.Educação|FUNDEB-Complem.da União-VAAT-Prof.Educação|S"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '113'")),
              QStringLiteral("CESSÃO DE DIREITOS CREDITÓRIOS-Convênios/Entidades/Fundos"));

    // Without a 7001 the codes are 701 to 703; up to 2024 800 and 801 keep the plain names
    // and there is no 802 or 803.
    Base c;
    // Same state, other year, and a registry without the user's 7001, so both the numbering and
    // the set of groups differ from the run above.
    auto w = c.verificador(QStringLiteral("SP"), QStringLiteral("2024"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(c.texto(QStringLiteral("SELECT LIST(VINCODIGO, ',') FROM (SELECT VINCODIGO FROM VINCODIGO "
                                     "WHERE VINGRUPO = '260' ORDER BY VINCODIGO)")),
              QStringLiteral("000,701,702,703"));
    EXPECT_EQ(
        c.texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000'")),
        QStringLiteral("TRANSF.UNIÃO DEC. EMENDA PARL.IND-Convênios/entidades/fundos"));
    // These three groups are the whole difference between the two years in the table of bands: 113
    // VINGRUPO rows for 2024 and 116 for 2025.
    EXPECT_EQ(c.conta(QStringLiteral("VINGRUPO"), QStringLiteral("WHERE VINGRUPO IN ('802', '803', '113')")), 0);
    EXPECT_EQ(c.texto(QStringLiteral("SELECT VINCODIGONOME || '|' || DETALHAMENTO FROM VINCODIGO "
                                     "WHERE VINGRUPO = '260' AND VINCODIGO = '000'")),
              QStringLiteral("EDUCAÇÃO-FUNDEB-Conv/entidades/fundos|EDUCAÇÃO-FUNDEB-Conv/entidades/fundos"));
}

// The counterpart of the overwriting seen in the 2025 run: before 2023 the source groups are only
// added where they are missing, and a group the user already has keeps its text and type.
TEST(CargaEstados, SP2021NaoMudaGruposExistentes)
{
    Base b;
    b.db.runSql(
        QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('01', 'meu tesouro', 'X');"));
    // 2022 has no list of its own here; it is filled from the 2021 one, as the text of group 08
    // below shows.
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC || '|' || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '01'")),
              QStringLiteral("meu tesouro|X"));
    // The user's 01 plus the 16 groups that were missing.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 17);
    // The 2021 wording. The 2023 list has a shorter one that also names municipal amendments.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '08'")),
              QStringLiteral("EMENDAS PARLAMENTARES INDIVIDUAIS"));
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT DETALHAMENTO FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000'")),
        QStringLiteral(
            "TRANSFERÊNCIAS DA UNIÃO DECORRENTES DE EMENDAS PARLAMENTARES INDIVIDUAIS - Convênios/Entidades/Fundos"));
}

// For PA 2018 and PE 2021 a single row in FONRO, whatever its code, is enough for the fill to
// leave the table alone. PA 2020 is different: it looks for its own sentinel and writes beside the
// user's rows.
TEST(CargaEstados, PAePEsoNumRegistroVazioEComAMensagemDe2018)
{
    Base b;
    b.db.runSql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (1234, 'do usuário');"));
    TContexto ctx;
    // No answer is scripted, as no message is expected: the notice goes with a fill that was made,
    // and here none is.
    ScriptedUi ui(ctx);
    auto v = b.verificador(QStringLiteral("PA"), QStringLiteral("2018"));
    v->DefineContexto(&ctx);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_TRUE(ui.calls().isEmpty());
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 1);
    // Runs on the same registry, still holding just the user's row 1234.
    auto w = b.verificador(QStringLiteral("PE"), QStringLiteral("2021"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 1);
    // PA 2020 keeps the user's row beside its list, and its sentinel is its own row.
    auto x = b.verificador(QStringLiteral("PA"), QStringLiteral("2020"));
    x->AtualizacaoCadastro().ATUALIZA_FONTES();
    // The 151 rows of the PA 2020 list and the user's one.
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 152);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1234")), QStringLiteral("do usuário"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 99999999")),
              QStringLiteral("Inválido!"));

    Base c;
    ScriptedUi ui2(ctx);
    // The answer has to be queued before the run, because the message is shown while
    // ATUALIZA_FONTES is still working.
    ui2.answerMessage(platform::ui::Button::Ok);
    auto y = c.verificador(QStringLiteral("PA"), QStringLiteral("2018"));
    y->DefineContexto(&ctx);
    y->AtualizacaoCadastro().ATUALIZA_FONTES();
    // ASSERT and not EXPECT: the lines below read call 0, which must not be tried on an empty
    // list.
    ASSERT_EQ(ui2.calls().size(), 1);
    EXPECT_EQ(ui2.calls().at(0).text,
              QStringLiteral("TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!"));
    EXPECT_EQ(ui2.calls().at(0).messageKind, platform::ui::MessageKind::Information);
    // FONRO codes are compared as numbers, without quotes, unlike FONGRUPO and FONCODIGO, which
    // are text and can hold 05 and 5 as different rows.
    EXPECT_EQ(c.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1001")),
              QStringLiteral("Recursos Ordinários"));
}

// Follows the probe for group 546 through three runs: on an empty registry, with 546 still
// missing, and with 546 present. Only the last one respects the user's text.
TEST(CargaEstados, BAGruposReescritosAte546)
{
    Base b;
    auto v = b.verificador(QStringLiteral("BA"), QStringLiteral("2024"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 89);
    // The BA groups carry no type, unlike those of SP.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONTIPO IS NOT NULL")), 0);
    // 546 is not in the 2024 list: the groups are written again, a user's rename undone.
    b.db.runSql(QStringLiteral("UPDATE FONGRUPO SET FONGRUPODESC = 'meu' WHERE FONGRUPO = '500';"));
    // Each run gets a verifier of its own. A fill closes its connection when it ends, so the
    // earlier one is not used again.
    auto w = b.verificador(QStringLiteral("BA"), QStringLiteral("2024"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não Vinculados de Impostos"));
    // Once 546 exists the list is complete.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('546', 'ETI');"
                               "UPDATE FONGRUPO SET FONGRUPODESC = 'meu' WHERE FONGRUPO = '500';"));
    // The row added by hand has only 'ETI' as its text and still counts as the sign of a complete
    // list, so the rename of group 500 survives.
    auto x = b.verificador(QStringLiteral("BA"), QStringLiteral("2024"));
    x->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("meu"));
}

// A code is deleted only if it starts with zero, is not used and belongs to the entity being
// filled. The rows below break one of these conditions at a time, so each has its own witness.
TEST(CargaEstados, RS2025ApagaCodigosComZeroSemUsoSoDaEntidade)
{
    Base b;
    // For entity 1, 0540 meets all the conditions and goes, 0500 is used by EXTRA, and 1500 does
    // not start with zero. The EXTRA row with a NULL code matters too: in SQL a NOT IN over a set
    // that contains NULL is never true, so a deletion written that way would silently remove
    // nothing.
    b.db.runSql(QStringLiteral(
        "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (1, '0540', 'sem uso');"
        "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (1, '0500', 'usado');"
        "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (1, '1500', 'não começa com zero');"
        "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (2, '0540', 'da outra');"
        "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (2, '0501', 'da outra, usado por ela');"
        "INSERT INTO EXTRA (DB, EXTRA, FONCODIGO) VALUES (1, 1, '0500');"
        "INSERT INTO EXTRA (DB, EXTRA, FONCODIGO) VALUES (2, 2, '0501');"
        "INSERT INTO EXTRA (DB, EXTRA, FONCODIGO) VALUES (1, 3, NULL);"));
    // Taken before the run, to compare the other entity's rows in full and not just count them.
    const QStringList outra = b.registros(QStringLiteral("WHERE DB = 2"));
    auto v = b.verificador(QStringLiteral("RS"), QStringLiteral("2025"), 1);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // The two survivors, 0500 and 1500, followed by the six codes of the RS 2025 list.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT LIST(FONCODIGO, ',') FROM (SELECT FONCODIGO FROM FONCODIGO WHERE DB = 1 "
                                     "ORDER BY FONCODIGO)")),
              QStringLiteral("0500,1500,1546,1722,1762,2546,2722,2762"));
    // Entity 2 neither loses its unused 0540 nor receives the new codes.
    EXPECT_EQ(b.registros(QStringLiteral("WHERE DB = 2")), outra);
    // The second run finds 1546 and deletes nothing more.
    b.db.runSql(QStringLiteral("INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (1, '0541', 'novo');"));
    // The new 0541 starts with zero and is unused, so it would be deleted if the deletion ran
    // again. It stays because the probe stops the whole band, not only the inserts.
    auto w = b.verificador(QStringLiteral("RS"), QStringLiteral("2025"), 1);
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE DB = 1 AND FONCODIGO = '0541'")), 1);
}

// Three steps on one registry: the accounts in DESCON are brought into line with their details,
// unused rows are deleted, and the groups that remain are renumbered before the counts are
// checked.
TEST(CargaEstados, MA2018RealinhaContasApagaSemUsoERenumeraGrupos)
{
    Base b;
    // The three details of account 1 are inserted with keys 7, 3 and 5 so that the possible
    // choices give different groups: the first inserted and the lowest group both give 2, the last
    // inserted gives 6, and only the lowest key gives 3. In account 2 the lowest key has group 2
    // and the match is on key 9, so the match must be sought among all the details before one is
    // taken.
    b.db.runSql(QStringLiteral(
        // Account 1: its group 9 is none of its details': it takes the detail of the lowest key.
        "INSERT INTO DESCON (CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES ('1', '9', '01', 8);"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES (7, '1', '2', '01', 50);"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES (3, '1', '3', '02', 51);"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, CONTA, FONGRUPO, FONCODIGO, FONRO) VALUES (5, '1', '6', '03', 52);"
        // Account 2: its group matches one of its details' and stays.
        "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('2', '6');"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, CONTA, FONGRUPO) VALUES (1, '2', '2');"
        "INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, CONTA, FONGRUPO) VALUES (9, '2', '6');"
        // Account 3: no details, keeps everything.
        "INSERT INTO DESCON (CONTA, FONGRUPO, FONCODIGO) VALUES ('3', '7', '77');"
        // Registry rows: used ones stay (05 renumbered 5 with type 1), unused ones go.
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('05', 'usado');"
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('08', 'sem uso');"
        "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('05');"
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('77', 'sem uso');"
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('88', 'usado');"
        "INSERT INTO RECORC (FICHA, FONCODIGO) VALUES (1, '88');"
        "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (777, 'sem uso');"
        "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (888, 'usado');"
        "INSERT INTO DESORC (FICHA, FONRO) VALUES (1, 888);"));
    auto v = b.verificador(QStringLiteral("MA"), QStringLiteral("2018"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // Group 9 and FONRO 8 are in none of the details, so both come from key 3. The code stays 01,
    // which the detail of key 7 also holds, although key 3 has 02.
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT FONGRUPO || '|' || FONCODIGO || '|' || FONRO FROM DESCON WHERE CONTA = '1'")),
        QStringLiteral("3|01|51"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO FROM DESCON WHERE CONTA = '2'")), QStringLiteral("6"));
    // With no detail to take a value from, the account must not be emptied.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO || '|' || FONCODIGO FROM DESCON WHERE CONTA = '3'")),
              QStringLiteral("7|77"));
    // Renumbering changes the code from 05 to 5 and sets the type, but keeps the user's
    // description.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC || '|' || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '5'")),
              QStringLiteral("usado|1"));
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('05', '08')")), 0);
    // The five groups that an empty registry receives, plus the user's renumbered 5.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 6);
    // Account 3 of DESCON still names 77, and the row is deleted all the same: that reference does
    // not hold it. What keeps 88 is its use in RECORC.
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '77'")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '88'")),
              QStringLiteral("usado"));
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO = 777")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO = 888")), 1);
    // 25 codes of the list and the user's 88; in the same way the next count is 27 and the user's
    // 888.
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO")), 26);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 28);
    // Code 90 now exists: a second run changes no account and deletes nothing.
    b.db.runSql(QStringLiteral("UPDATE DESCON SET FONGRUPO = '9' WHERE CONTA = '1';"));
    // Group 9 is again none of the details' groups, so a realignment would turn it back into 3.
    // That it stays 9 shows that the probe covers the accounts as well as the lists.
    auto w = b.verificador(QStringLiteral("MA"), QStringLiteral("2018"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO FROM DESCON WHERE CONTA = '1'")), QStringLiteral("9"));
}

// First, two entities with the same account number and the same unused group, of which only entity
// 1 is filled; then a group that cannot be renumbered, in a registry of its own.
TEST(CargaEstados, MA2018DuasEntidadesEFalhaComAMensagemDoTCE)
{
    Base b;
    b.db.runSql(
        QStringLiteral("INSERT INTO DESCON (DB, CONTA, FONGRUPO) VALUES (2, '1', '9');"
                       "INSERT INTO DESCON_DETALHE (DB, PK_DESCON_DETALHE, CONTA, FONGRUPO) VALUES (2, 1, '1', '2');"
                       "INSERT INTO DESCON (DB, CONTA, FONGRUPO) VALUES (1, '1', '9');"
                       "INSERT INTO DESCON_DETALHE (DB, PK_DESCON_DETALHE, CONTA, FONGRUPO) VALUES (1, 2, '1', '3');"
                       "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '08', 'da outra, sem uso');"
                       "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (1, '08', 'sem uso');"));
    const QStringList outra = b.registros(QStringLiteral("WHERE DB = 2"));
    auto v = b.verificador(QStringLiteral("MA"), QStringLiteral("2018"), 1);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.registros(QStringLiteral("WHERE DB = 2")), outra);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO FROM DESCON WHERE DB = 2")), QStringLiteral("9"));
    // The detail with the lowest key of all, 1, belongs to entity 2 and has group 2. Getting 3
    // proves that the details are searched within the entity.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO FROM DESCON WHERE DB = 1")), QStringLiteral("3"));
    // Just the five groups of the list: the unused 08 is gone from this entity, while entity 2
    // keeps its own.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE DB = 1")), 5);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE DB = 1")), 25);

    // A group that is not a number stops the band: the TCE-MA message, nothing renumbered.
    Base c;
    // Both groups are used in PPA_ACOES, otherwise the deletion would remove X1 before the
    // renumbering could meet it. 01 is there to show whether the numeric ones are changed in spite
    // of the failure.
    c.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('01', 'usado');"
                               "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('X1', 'não é número');"
                               "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('01');"
                               "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('X1');"));
    TContexto ctx;
    ScriptedUi ui(ctx);
    ui.answerMessage(platform::ui::Button::Ok);
    auto w = c.verificador(QStringLiteral("MA"), QStringLiteral("2018"));
    w->DefineContexto(&ctx);
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    // Compared in full, with the two bare carriage returns and the quoted value that could not be
    // converted. The same text must be both kept in Erros and shown to the user.
    const QString esperado
        = QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com a "
                         "tabela do TCE-MA em conformidade com PORTARIA Nº 1107, DE 05 DE SETEMBRO DE "
                         "2018!\r\rERRO:'X1' não é um valor inteiro válido");
    EXPECT_EQ(w->AtualizacaoCadastro().Erros(), esperado);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, esperado);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    // Without the failure 01 would have become 1.
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO = '01'")), 1);
}

// The GO fill beside a row of the user and rows of another entity, then a probe whose sentinel
// exists only in the other entity.
TEST(CargaEstados, GOeMAComLinhasDoUsuarioEOutraEntidade)
{
    Base b;
    // 034 is also a code of the GO list, so entity 2 holds a row that the fill would overwrite if
    // it looked at the code without the entity.
    b.db.runSql(QStringLiteral("INSERT INTO VINGRUPO (DB, VINGRUPO, VINGRUPONOME) VALUES (1, '500', 'do usuário');"
                               "INSERT INTO VINGRUPO (DB, VINGRUPO, VINGRUPONOME) VALUES (2, '034', 'da outra');"
                               "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (2, '52', 'da outra');"));
    const QStringList outra = b.registros(QStringLiteral("WHERE DB = 2"));
    auto v = b.verificador(QStringLiteral("GO"), QStringLiteral("2023"), 1);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.registros(QStringLiteral("WHERE DB = 2")), outra);
    // The 76 rows of the GO list and the user's 500.
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO"), QStringLiteral("WHERE DB = 1")), 77);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE DB = 1")), 71);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE DB = 1 AND VINGRUPO = '500'")),
              QStringLiteral("do usuário"));
    // The space at the end of the list's text must survive the way through the database.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE DB = 1 AND FONCODIGO = '95'")),
              QStringLiteral("Piso de Atenção Primária em Saúde "));

    // MA 2021 beside another entity that already holds row 1118: the entity's own probe.
    Base c;
    // The row has the code and the exact text of the list, so a probe that ignored the entity
    // would find it and leave entity 1 with no rows.
    c.db.runSql(QStringLiteral("INSERT INTO FONRO (DB, FONRO, DESCRICAO) VALUES (2, 1118, "
                               "'Transferências do FUNDEB 70% – Complementação da União - VAAT');"));
    auto w = c.verificador(QStringLiteral("MA"), QStringLiteral("2021"), 1);
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(c.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE DB = 1")), 120);
    EXPECT_EQ(c.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE DB = 2")), 1);
}

// A failure outside the writers ends the block with its own message; the fill goes on.
TEST(CargaEstados, FalhasDeSPPAePEComAsMensagensDosTribunais)
{
    struct Caso
    {
        const char *uf, *ano, *preparo, *mensagem;
    };
    // SP loses the column that saves earlier names; PA and PE lose the entity column of FONRO. The
    // index is dropped first because a column cannot be removed while an index uses it. The
    // messages stop at ERRO: since what follows is the database's own text.
    const Caso casos[] = {
        {"SP", "2023", "ALTER TABLE VINGRUPO DROP NOME_ANT;",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o AUDESP "
         "2023! \r\rERRO:"},
        {"PA", "2021", "DROP INDEX UNQ_FONRO_DB_CODIGO; ALTER TABLE FONRO DROP DB;",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o ECONTAS ! \r\rERRO:"},
        {"PE", "2021", "DROP INDEX UNQ_FONRO_DB_CODIGO; ALTER TABLE FONRO DROP DB;",
         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ! \r\rERRO:"},
    };
    for (const Caso &c : casos) {
        // The preparation alters the tables themselves, so each case needs a database of its own.
        Base b;
        b.db.runSql(QString::fromUtf8(c.preparo));
        TContexto ctx;
        ScriptedUi ui(ctx);
        ui.answerMessage(platform::ui::Button::Ok);
        auto v = b.verificador(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), 1);
        v->DefineContexto(&ctx);
        v->AtualizacaoCadastro().ATUALIZA_FONTES();
        // Only the beginning is fixed. The size check after it makes sure that the cause of the
        // failure was really appended.
        EXPECT_TRUE(v->AtualizacaoCadastro().Erros().startsWith(QString::fromUtf8(c.mensagem)))
            << c.uf << " " << v->AtualizacaoCadastro().Erros().toStdString();
        EXPECT_GT(v->AtualizacaoCadastro().Erros().size(), QString::fromUtf8(c.mensagem).size()) << c.uf;
        // A failed ASSERT leaves the test function, so the cases after this one would not be run
        // either.
        ASSERT_EQ(ui.calls().size(), 1) << c.uf;
        EXPECT_EQ(ui.calls().at(0).text, v->AtualizacaoCadastro().Erros()) << c.uf;
        EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error) << c.uf;
        // The connections are closed at the end, as after any fill.
        EXPECT_FALSE(v->Conexao().isOpen()) << c.uf;
    }
}
