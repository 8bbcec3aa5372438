// Whether the audit-court chart must be updated: the ordered probes (the first that
// answers decides) and the final rule of each state.
#include "QtPrint.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One account of the fixture chart: code, kind, nature, financial-surplus mark,
// ESPECIFIC mark, group, audit-court filter.
struct Conta
{
    // A nullptr is stored as NULL and "" as an empty text. The two are not interchangeable: one PR
    // case depends on an ESPECIFIC that is empty text.
    const char *balco, *tipo, *dc, *isf, *especific, *grupo, *filtro;
};

// Turns a fixture value into an SQL literal. The text is put between quotes as it is, so a value
// must not contain an apostrophe.
QString valor(const char *v) { return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL"); }

// Replaces the whole chart with the given accounts; an empty list leaves an empty chart. The rows
// carry a USUARIO, which keeps accounts beginning with 23 from acting as the marker that decides
// before the state's own probes.
void plano(const TestDatabase &db, std::initializer_list<Conta> contas)
{
    // Deleting first keeps the accounts of the previous case from answering a probe in this one.
    QString sql = QStringLiteral("DELETE FROM CONPLA_TCE;\n");
    for (const Conta &c : contas)
        sql += QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, GRUPO, "
                              "FILTRO_TCE, USUARIO) VALUES (%1, %2, %3, %4, %5, %6, %7, 'ZOLV');\n")
                   .arg(valor(c.balco), valor(c.tipo), valor(c.dc), valor(c.isf), valor(c.especific), valor(c.grupo),
                        valor(c.filtro));
    db.runSql(sql);
}

// Makes the chart non-empty, so that the empty-chart rule does not answer first. It has a group
// and a surplus mark of its own: without the group, the PB case "with groups" would ask for an
// update because of this row.
const Conta BASE{"1111", "S", "D", "F", nullptr, "1", nullptr};

// contas does not own its accounts. The array behind it lives as long as the casos table
// initialised with it, so a Caso must not be copied to outlive that table.
struct Caso
{
    const char *uf, *ano;
    // Passed on as the checker's planoPadrao, which is also part of the cache key: SP 2021 with
    // and without it are two checkers.
    bool padrao;
    std::initializer_list<Conta> contas;
    bool esperado;
    const char *porque;
};

} // namespace

// The expected value is true when the chart needs an update. Pairs of rows change one detail to
// show what a probe looks at: for RO 2019 account 2371101 is up to date with D_C "X" and outdated
// with "C"; for TO 2022 account 72110 is up to date only with its filter "X".
TEST(AtualizaPlano, SondasEmOrdem)
{
    VerificadoresDeTeste vs;
    const Caso casos[] = {
        {"SP", "2024", false, {}, true, "an empty chart, every state"},
        {"RS", "2017", true, {}, true, "an empty chart, every state"},
        {"SP",
         "2020",
         false,
         {BASE, {"2371", "A", "C", nullptr, nullptr, "1", nullptr}},
         false,
         "an account of 23 marked by a user is no marker"},
        {"GO", "2022", false, {BASE}, false, "a state without probes for the exercise"},
        {"GO", "2023", false, {BASE, {"499920001", "A", "D", "F", nullptr, "1", nullptr}}, true, "GO 2023"},
        {"GO", "2023", false, {BASE}, false, "GO 2023 without its marker"},
        {"RO", "2019", false, {BASE, {"2371101", "A", "X", "F", nullptr, "1", nullptr}}, false, "RO 2019 updated"},
        {"RO", "2019", false, {BASE, {"2371101", "A", "C", "F", nullptr, "1", nullptr}}, true, "RO 2019 outdated"},
        {"RO", "2020", false, {BASE, {"2371101", "A", "D", "F", nullptr, "1", nullptr}}, true, "RO 2020 outdated"},
        {"RN", "2023", false, {BASE}, true, "SP, RJ, AP and RN share their probes"},
        {"AP", "2023", false, {BASE, {"113510801", "A", "D", "F", nullptr, "1", nullptr}}, false, "AP 2023 updated"},
        {"TO", "2022", false, {BASE, {"72110", "A", "D", "F", nullptr, "1", "X"}}, false, "TO 2022 updated"},
        {"TO", "2022", false, {BASE, {"72110", "A", "D", "F", nullptr, "1", nullptr}}, true, "TO 2022 outdated"},
        {"TO", "2023", false, {BASE, {"72113040001000000", "A", "D", "F", nullptr, "1", nullptr}}, true, "TO 2023"},
        // The standard plan's probes run for any state, only when the entity uses it.
        {"SP", "2021", true, {BASE}, true, "standard plan 2021 without its account"},
        {"SP", "2021", false, {BASE}, false, "standard plan probes skipped"},
        {"RO",
         "2021",
         true,
         {BASE, {"4112199", "A", "C", "F", nullptr, "1", nullptr}},
         false,
         "standard plan 2021 updated"},
        {"RO",
         "2021",
         true,
         {BASE,
          {"113110199000000", "A", "D", "F", "6", "1", nullptr},
          {"4112199", "A", "C", "F", nullptr, "1", nullptr}},
         true,
         "the first probe that answers decides: RO's before the standard plan's"},
        {"MS", "2020", false, {BASE, {"113510801", "A", "D", "F", nullptr, "1", nullptr}}, true, "MS: N2 still empty"},
        // PE: '237' without a wildcard matches the account 237 alone.
        {"PE", "2024", false, {BASE, {"237", "A", "D", nullptr, nullptr, "1", nullptr}}, true, "PE: 237 unmarked"},
        {"PE", "2024", false, {BASE, {"2371", "A", "D", nullptr, nullptr, "1", nullptr}}, false, "PE: 2371 is not 237"},
        {"PE", "2024", false, {BASE, {"237", "A", "D", "P", nullptr, "1", nullptr}}, false, "PE: 237 marked"},
    };
    for (const Caso &c : casos) {
        // The chart changes under checkers that are reused, such as RO 2019 in two rows, so the
        // method has to read the table again on each call.
        plano(vs.db(), c.contas);
        TVerificacoesCadastro &v = vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), QString(), c.padrao);
        EXPECT_EQ(v.VerificacaoPlano().VERIFICA_SE_ATUALIZA_PLANO(), c.esperado)
            << c.uf << " " << c.ano << ": " << c.porque;
        // The cache closes a checker's connection only when it builds it. An open one here would
        // have been left open by the check itself.
        EXPECT_FALSE(v.Conexao().isOpen());
    }
}

TEST(AtualizaPlano, ContaDe23SemUsuarioDecideAntesDoEstado)
{
    VerificadoresDeTeste vs;
    // USUARIO is left out, unlike in plano(). That makes 2311 the marker, whereas 2371 with a user
    // in the first test does not count.
    vs.db().runSql(QStringLiteral("DELETE FROM CONPLA_TCE;\n"
                                  "INSERT INTO CONPLA_TCE (BALCO, TIPO) VALUES ('2311', 'A');"));
    for (const char *uf : {"SP", "MG", "RS", "PE"})
        EXPECT_TRUE(vs(QString::fromLatin1(uf), u"2016"_s).VerificacaoPlano().VERIFICA_SE_ATUALIZA_PLANO()) << uf;
    // Outside 2013 to 2023 it is no marker.
    EXPECT_FALSE(vs(u"SP"_s, u"2024"_s).VerificacaoPlano().VERIFICA_SE_ATUALIZA_PLANO());
}

// These rows reach the state's closing rule because no earlier probe answers for them.
TEST(AtualizaPlano, RegraFinalDoEstado)
{
    VerificadoresDeTeste vs;
    // A marker can work either way. For PR, 2014 wants 85315 and 2015 wants 23581, so their
    // absence asks for an update; from 2016 it is the presence of 33231 that does. The kind
    // matters as well: BA 2023 accepts 6221100000000 as an analytic account "A" but not as "S".
    const Caso casos[] = {
        {"RS", "2019", false, {BASE}, true, "RS 2019 without 464010100000000"},
        {"RS", "2019", false, {BASE, {"464010100000000", "A", "D", "F", nullptr, "1", nullptr}}, false, "RS 2019"},
        {"RS", "2022", false, {BASE, {"62110", "A", "X", "F", nullptr, "1", nullptr}}, false, "RS 2022"},
        {"RS", "2018", false, {BASE}, false, "RS without a marker of its own keeps the chart"},
        {"RS", "2024", false, {BASE}, false, "RS without a marker of its own keeps the chart"},
        {"BA", "2020", false, {BASE}, true, "BA 2020 without 6221100000000"},
        {"BA", "2023", false, {BASE, {"6221100000000", "A", "C", "F", nullptr, "1", nullptr}}, false, "BA 2023"},
        {"BA",
         "2023",
         false,
         {BASE, {"6221100000000", "S", "C", "F", nullptr, "1", nullptr}},
         true,
         "BA 2023 synthetic"},
        {"PB", "2024", false, {BASE, {"1112", "A", "D", "F", nullptr, nullptr, nullptr}}, true, "PB: no group"},
        {"PB", "2024", false, {BASE, {"1112", "A", "D", "F", nullptr, "1", nullptr}}, false, "PB with groups"},
        {"PB",
         "2014",
         false,
         {BASE, {"1112", "A", "D", "F", nullptr, "1", nullptr}},
         true,
         "PB 2014 without 121210601"},
        {"PA", "2018", false, {BASE}, true, "PA 2018 without 8211201"},
        {"PA", "2019", false, {BASE, {"218810101", "A", "D", "F", nullptr, "1", nullptr}}, true, "PA 2019"},
        {"PA", "2021", false, {BASE}, false, "PA in another exercise"},
        {"PR", "2016", false, {BASE, {"33231", "S", "D", "F", nullptr, "1", nullptr}}, true, "PR from 2016"},
        {"PR", "2016", false, {BASE}, false, "PR from 2016 without 33231"},
        {"PR", "2014", false, {BASE, {"85315", "A", "D", "F", nullptr, "1", nullptr}}, false, "PR 2014 with 85315"},
        {"PR", "2014", false, {BASE}, true, "PR 2014 without 85315"},
        {"PR",
         "2014",
         false,
         {BASE,
          {"85315", "A", "D", "F", nullptr, "1", nullptr},
          {"1111102000000000000", "A", "D", "F", "", "1", nullptr}},
         true,
         "PR before 2016: an analytic account without an ESPECIFIC mark"},
        {"PR", "2015", false, {BASE, {"23581", "S", "D", "F", nullptr, "1", nullptr}}, false, "PR 2015 with 23581"},
        {"PR", "2015", false, {BASE, {"85315", "A", "D", "F", nullptr, "1", nullptr}}, true, "PR 2015 without 23581"},
    };
    for (const Caso &c : casos) {
        plano(vs.db(), c.contas);
        EXPECT_EQ(vs(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), QString(), c.padrao)
                      .VerificacaoPlano()
                      .VERIFICA_SE_ATUALIZA_PLANO(),
                  c.esperado)
            << c.uf << " " << c.ano << ": " << c.porque;
    }
}

TEST(AtualizaPlano, ExercicioQueNaoENumero)
{
    VerificadoresDeTeste vs;
    plano(vs.db(), {});
    // An empty chart decides before the exercise is read.
    EXPECT_TRUE(vs(u"SP"_s, u"20X4"_s).VerificacaoPlano().VERIFICA_SE_ATUALIZA_PLANO());
    // With one account present the empty-chart rule no longer answers, so the exercise has to be
    // converted and "20X4" raises the error.
    plano(vs.db(), {BASE});
    TVerificacoesCadastro &v = vs(u"SP"_s, u"20X4"_s);
    EXPECT_THROW(v.VerificacaoPlano().VERIFICA_SE_ATUALIZA_PLANO(), data::EConvertError);
    // The connection has to be closed on the way out through the exception too, not just on a
    // normal return.
    EXPECT_FALSE(v.Conexao().isOpen());
}
