// Reference-data loading: the registry fills of TO, SE, MG and RO on a real database (empty,
// run twice, with user rows, with two entities), their clean-ups and renumberings, and the
// generated rows against the counts of the audit courts' tables.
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
#include <string>
#include <vector>

namespace {

using namespace refdata::carga;
using namespace carga_teste;

// Adds one whole-database snapshot to the shared fixture. A test constructs a Base3, optionally
// seeds rows through db.runSql, calls roda for a state and year, and then reads the registries
// back. Comparing two registros() results is how these tests show that a run changed nothing.
struct Base3 : CargaBase
{
    // With the keys: a second run that writes nothing leaves even the keys as they were.
    std::string registros(const QString &onde = QString()) const
    {
        // The tables are joined in the fixed order of kRegistros, so two snapshots of the same
        // data compare equal as plain strings. The filter in onde is applied to each table, so it
        // may only name columns that all of them have; the two-entity test passes "WHERE DB = 2".
        QStringList r;
        for (const char *t : kRegistros)
            r << registro(QString::fromLatin1(t), onde, true, QLatin1Char('\n'));
        return r.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

// Checks the generated lists alone, with no database. A wrong count here points at the list
// itself, while a wrong count in the band tests below can also come from the code that writes the
// rows.
TEST(CargaListas3, ContagensDasTabelasDosTribunais)
{
    // Each entry is a list name, the year it is read for and the number of lines expected. The
    // year matters apart from the one in the name, because a list can change from year to year:
    // TO.2023.FONGRUPO gives 87 lines for 2023 and 95 for 2025, and RO.2024.FONRO gives 34, 46 and
    // 48 for 2024, 2025 and 2026.
    const LinhasDaLista casos[] = {
        {"TO.FONINDUSO", 2022, 3},          {"TO.2022.FONGRUPO", 2022, 73},  {"TO.2023.FONGRUPO", 2023, 87},
        {"TO.2023.FONGRUPO", 2025, 95},     {"TO.2022.FONCODIGO", 2022, 37}, {"TO.2023.FONCODIGO", 2024, 37},
        {"TO.2023.FONCODIGO", 2025, 59},    {"TO.FONRO", 2022, 1},           {"SE.2020.FONRO", 2020, 97},
        {"SE.2022.FONRO", 2022, 99},        {"SE.2023.FONRO", 2023, 111},    {"MG.2019.VINGRUPO", 2019, 37},
        {"MG.2020.VINGRUPO", 2020, 40},     {"MG.2021.VINGRUPO", 2021, 47},  {"MG.2022.VINGRUPO", 2022, 75},
        {"MG.ATE2022.FONGRUPO", 2019, 16},  {"MG.2023.FONGRUPO", 2023, 78},  {"MG.2023.FONGRUPO", 2024, 81},
        {"MG.2023.FONGRUPO", 2025, 88},     {"MG.2023.FONCODIGO", 2023, 66}, {"MG.2023.FONRO", 2024, 26},
        {"MG.2023.FONRO", 2025, 29},        {"RO.2024.FONCODIGO", 2024, 88}, {"RO.2024.FONCODIGO", 2025, 95},
        {"RO.2023.FONCODIGO", 2023, 86},    {"RO.2022.FONCODIGO", 2022, 79}, {"RO.2024.FONRO", 2024, 34},
        {"RO.2024.FONRO", 2025, 46},        {"RO.2024.FONRO", 2026, 48},     {"RO.2023.FONRO", 2023, 28},
        {"RO.2022.FONRO", 2022, 26},        {"RO.2024.FONINDUSO", 2024, 5},  {"RO.2022.FONINDUSO", 2022, 7},
        {"MT.2023.FONCODIGO", 2023, 86},    {"MT.2024.FONCODIGO", 2024, 88}, {"MT.2024.FONCODIGO", 2025, 94},
        {"MT.2019.FONCODIGO", 2019, 42},    {"MT.2023.FONRO", 2023, 30},     {"MT.2024.FONRO", 2024, 34},
        {"MT.2024.FONRO", 2025, 37},        {"MT.ATE2018.FONRO", 2017, 43},  {"MT.ATE2018.FONCODIGO", 2015, 25},
        {"MT.ATE2018.FONCODIGO", 2016, 33}, {"MS.2023.FONGRUPO", 2023, 86},  {"MS.2023.FONGRUPO", 2024, 88},
        {"MS.2023.FONGRUPO", 2025, 95},     {"MS.2023.FONGRUPO", 2026, 98},  {"MS.2023.FONCODIGO", 2024, 16},
        {"MS.2023.FONCODIGO", 2025, 44},    {"MS.2023.FONCODIGO", 2026, 57}, {"MS.2019.FONCODIGO", 2019, 56},
        {"MS.2019.VINGRUPO", 2019, 46},     {"MS.2020.VINGRUPO", 2020, 23},  {"MS.2021.VINGRUPO", 2021, 65},
        {"AM.FONGRUPO", 2025, 96},          {"AM.FONCODIGO", 2025, 49},
    };
    confereLinhas(casos);
}

// Every band on an empty registry, then a second run that leaves every registry (keys
// included) as it was. One test per state (they run side by side); each band on a fresh copy.
namespace {

// One state and year with the row counts that a run on an empty registry must leave. Six zeros
// mean that the run writes nothing and still reports no error.
struct CasoIdempotente3
{
    const char *uf, *ano;
    // The order must match the vector returned by contagens(). The rows below are filled by
    // position with plain ints, so two swapped columns would still compile and only show up as
    // failed counts.
    int induso, grupo, codigo, fonro, vingrupo, vincodigo;
};
// These are rows in the tables, not lines in the lists, and the two can differ. SE writes each
// line once per prefix: 97 lines give 194 rows in 2020 (two prefixes), 99 give 297 in 2022 and 111
// give 333 in 2023 (three prefixes). MG 2019 ends with 38 groups in VINGRUPO against 37 lines in
// its list. MT 2021 is a gap: the years around it write rows, but that year writes none.
const CasoIdempotente3 kCasosIdempotentes3[] = {
    {"TO", "2021", 0, 0, 0, 0, 0, 0},    {"TO", "2022", 3, 73, 37, 1, 0, 0},  {"TO", "2023", 3, 87, 37, 1, 0, 0},
    {"TO", "2025", 3, 95, 59, 1, 0, 0},  {"SE", "2019", 0, 0, 0, 0, 0, 0},    {"SE", "2020", 0, 0, 0, 194, 0, 0},
    {"SE", "2022", 0, 0, 0, 297, 0, 0},  {"SE", "2023", 0, 0, 0, 333, 0, 0},  {"MG", "2019", 5, 16, 2, 0, 38, 38},
    {"MG", "2020", 5, 16, 2, 0, 40, 40}, {"MG", "2021", 5, 16, 2, 0, 47, 47}, {"MG", "2022", 5, 16, 2, 0, 75, 75},
    {"MG", "2023", 2, 79, 66, 26, 1, 1}, {"MG", "2024", 2, 81, 66, 26, 1, 1}, {"MG", "2025", 2, 89, 66, 29, 1, 1},
    {"RO", "2021", 0, 0, 0, 0, 0, 0},    {"RO", "2022", 7, 3, 79, 26, 0, 0},  {"RO", "2023", 7, 3, 86, 28, 0, 0},
    {"RO", "2024", 5, 3, 88, 34, 0, 0},  {"RO", "2025", 5, 3, 95, 46, 0, 0},  {"RO", "2026", 5, 3, 95, 48, 0, 0},
    {"MT", "2015", 6, 3, 29, 43, 0, 0},  {"MT", "2017", 8, 3, 33, 43, 0, 0},  {"MT", "2019", 8, 2, 42, 43, 0, 0},
    {"MT", "2020", 8, 2, 46, 49, 0, 0},  {"MT", "2021", 0, 0, 0, 0, 0, 0},    {"MT", "2023", 9, 3, 86, 30, 0, 0},
    {"MT", "2024", 9, 3, 88, 34, 0, 0},  {"MT", "2025", 9, 3, 94, 37, 0, 0},  {"MS", "2018", 0, 0, 0, 0, 0, 0},
    {"MS", "2019", 0, 2, 56, 0, 46, 46}, {"MS", "2020", 0, 2, 61, 0, 67, 67}, {"MS", "2021", 0, 2, 58, 0, 65, 65},
    {"MS", "2022", 0, 2, 61, 0, 65, 65}, {"MS", "2023", 2, 86, 17, 0, 0, 0},  {"MS", "2024", 2, 88, 16, 0, 0, 0},
    {"MS", "2025", 2, 95, 44, 0, 0, 0},  {"MS", "2026", 2, 98, 57, 0, 0, 0},  {"AM", "2024", 0, 0, 0, 0, 0, 0},
    {"AM", "2025", 3, 96, 49, 1, 0, 0},
};

// The parameters of the test below, which picks its rows from the table by this code. A state
// added to the table must be added here too, or its bands would not run;
// CadaFaixaDaTabelaTemSeuEstado fails when that is forgotten.
const char *const kCasosIdempotentes3Estados[] = {"TO", "SE", "MG", "RO", "MT", "MS", "AM"};

// The parameter is just the state code. The database is not a member of the fixture, because one
// test goes through several years and each needs its own.
class CargaFontes3PorEstado : public testing::TestWithParam<const char *>
{ };

} // namespace

TEST_P(CargaFontes3PorEstado, CadaFaixaVaziaEDepoisIdempotente)
{
    for (const CasoIdempotente3 &c : kCasosIdempotentes3) {
        // Wrapping both sides in QLatin1String compares the characters. A bare == between two
        // const char pointers would compare addresses.
        if (QLatin1String(c.uf) != QLatin1String(GetParam()))
            continue;
        const QString uf = QString::fromLatin1(c.uf), ano = QString::fromLatin1(c.ano);
        Base3 b;
        QString erros;
        // roda returns the message boxes shown during the run, so an empty list means that the
        // user saw none. The error text is checked separately through erros, and its conversion to
        // std::string lets a failure print it readably.
        EXPECT_TRUE(b.roda(uf, ano, -1, &erros).isEmpty()) << c.uf << c.ano;
        EXPECT_EQ(erros.toStdString(), "") << c.uf << c.ano;
        EXPECT_EQ(b.contagens(), (std::vector<int>{c.induso, c.grupo, c.codigo, c.fonro, c.vingrupo, c.vincodigo}))
            << c.uf << c.ano;
        // Taken after the first run and compared after the second. Equality rules out a delete
        // followed by an insert with new keys, but not a rewrite in place with the same texts: MS
        // 2024 writes its source codes at every call and still passes here. The tests that change
        // a text to 'meu' before the second run tell those two cases apart.
        const std::string antes = b.registros();
        EXPECT_TRUE(b.roda(uf, ano, -1, &erros).isEmpty()) << c.uf << c.ano;
        EXPECT_EQ(erros.toStdString(), "") << c.uf << c.ano;
        EXPECT_EQ(b.registros(), antes) << c.uf << c.ano;
    }
}

// The lambda names each instance after its state, so a run can be filtered by TO or MG instead of
// by index. GoogleTest needs these names to be unique and made of letters, digits or underscores,
// which the state codes are.
INSTANTIATE_TEST_SUITE_P(Faixas, CargaFontes3PorEstado, testing::ValuesIn(kCasosIdempotentes3Estados),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Every band of the table belongs to one of the states above: none is left out.
TEST(CargaFontes3, CadaFaixaDaTabelaTemSeuEstado)
{
    // Walks the table, not the list of states, so that a row whose state is absent from the list
    // is reported with its state and year.
    for (const CasoIdempotente3 &c : kCasosIdempotentes3)
        EXPECT_TRUE(std::any_of(std::begin(kCasosIdempotentes3Estados), std::end(kCasosIdempotentes3Estados),
                                [&](const char *uf) { return QLatin1String(uf) == QLatin1String(c.uf); }))
            << c.uf << c.ano;
}

TEST(CargaFontes3, TOTextosSentinelasEFonroZero)
{
    Base3 b;
    // Three user rows that the band must treat differently: the text of indicator 9 is replaced,
    // row 0 of FONRO is kept as it is, and group 546 is overwritten as part of the full list.
    b.db.runSql(QStringLiteral("INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES ('9', 'Condicionados');"
                               "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (0, 'do usuário');"
                               "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('546', 'meu 546');"));
    b.roda(QStringLiteral("TO"), QStringLiteral("2025"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '9'")),
              QStringLiteral("Recursos Condicionados"));
    // Group 546 exists but 804 does not: the whole list is written, 546 included.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 95);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '546'")),
              QStringLiteral("Grupo de fonte de recurso 546 (texto provisório)"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não vinculados de Impostos"));
    // Joining the columns checks three values at once: the description, TIPO 'P' and VINCULADO
    // 'N'. Joining with a NULL gives NULL in SQL, so the match also proves that none of the three
    // was left unset.
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT FONCODIGODESC || TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '9020'")),
        QStringLiteral("Enfrentamento Covid-19 (Estado)PN"));
    // An existing row 0 keeps its text.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 0")), QStringLiteral("do usuário"));
    // The user's row 0 stands in for the one the band would write, so the count stays at 1 and no
    // second row appears beside it.
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 1);

    Base3 c;
    c.roda(QStringLiteral("TO"), QStringLiteral("2022"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '0000'")),
              QStringLiteral("SEM MARCADOR"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '3110'")),
              QStringLiteral("Emendas Individuais"));
    // Row 0 is written with an empty description, not with NULL. COALESCE turns a NULL into a
    // visible marker that would fail the comparison, and Qt treats a null QString as equal to an
    // empty one.
    EXPECT_EQ(c.texto(QStringLiteral("SELECT COALESCE(DESCRICAO, '<null>') FROM FONRO WHERE FONRO = 0")), QString());
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO = '704'")), 1);
    // Read through scalar and not as text, because a QVariant keeps NULL apart from an empty
    // string and a QString comparison does not.
    EXPECT_TRUE(c.db.scalar(QStringLiteral("SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '899'")).isNull());
}

TEST(CargaFontes3, SEPrefixosERotulos)
{
    // A FONRO number here is one prefix digit followed by seven digits of the source: 10010000 is
    // prefix 1 with 0010000, and 20015173 is prefix 2 with 0015173. The digit chooses the label
    // put before the text, "Exercício Corrente" for 1 and "Exercícios Anteriores" for 2.
    Base3 b;
    b.roda(QStringLiteral("SE"), QStringLiteral("2020"));
    // Prefix 9 does not exist in 2020, so no number may reach 90000000. This is why 97 lines give
    // 194 rows in that year.
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO >= 90000000")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 10010000")),
              QStringLiteral("Exercício Corrente - Recursos Ordinários"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 20015173")),
              QStringLiteral("Exercícios Anteriores - Auxílio Financeiro LC 173/2020"));

    // By 2023 prefix 9 is in use with the label "Recursos Condicionados", so source 5000000 also
    // appears as 95000000.
    Base3 c;
    c.roda(QStringLiteral("SE"), QStringLiteral("2023"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 16593220")),
              QStringLiteral(
                  "Exercício Corrente - Transferências dos Estados decorrentes de emendas parlamentares de bancada"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 95000000")),
              QStringLiteral("Recursos Condicionados - Recursos não Vinculados de Impostos"));
    // The same source under prefixes 1, 2 and 9, and all three rows carry the bare text without a
    // label. A change that put a label on every description would fail here.
    EXPECT_EQ(c.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO IN (15500000, 25500000, 95500000) "
                                                              "AND DESCRICAO = 'Transferência do Salário-Educação'")),
              3);
    EXPECT_EQ(c.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO = 18981401")), 1);
}

TEST(CargaFontes3, TOeSEFalhasMostramSuasMensagens)
{
    Base3 b;
    // Removing a column that the band writes makes the run fail inside the database. Each test has
    // its own database, so the damaged table affects no other test.
    b.db.runSql(QStringLiteral("ALTER TABLE FONINDUSO DROP DESCRICAO;"));
    QString erros;
    // The last argument is 1 in the calls that expect a message box; the calls that expect none
    // leave it out.
    const QStringList caixas = b.roda(QStringLiteral("TO"), QStringLiteral("2022"), -1, &erros, 1);
    // An ASSERT and not an EXPECT, because the lines after it read at(0), which is not allowed on
    // an empty list.
    ASSERT_EQ(caixas.size(), 1);
    // Only the beginning is compared, since the text after "ERRO:" comes from the database engine.
    // The two carriage returns belong to the message and must be matched.
    EXPECT_TRUE(caixas.at(0).startsWith(QStringLiteral(
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SICAP 2022! \r\rERRO:")))
        << caixas.at(0).toStdString();
    EXPECT_EQ(erros, caixas.at(0));
    // The failure on the indicators stops the band before the groups, so none of the 73 groups of
    // TO 2022 is written.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 0);

    Base3 c;
    // Renaming the column makes the statements that name it fail. The index is dropped first
    // because Firebird refuses to rename a column while an index uses it.
    c.db.runSql(QStringLiteral("DROP INDEX UNQ_FONRO_DB_CODIGO;"
                               "ALTER TABLE FONRO ALTER COLUMN FONRO TO FONRO_X;"));
    const QStringList caixasSE = c.roda(QStringLiteral("SE"), QStringLiteral("2023"), -1, &erros, 1);
    ASSERT_EQ(caixasSE.size(), 1);
    EXPECT_TRUE(caixasSE.at(0).startsWith(QStringLiteral(
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES 2023! \r\rERRO:")))
        << caixasSE.at(0).toStdString();
}

TEST(CargaFontes3, MGRenumeraGruposEApagaOsSemUso)
{
    Base3 b;
    // Each row stands for one case of the clean-up. Groups 5 and 12 are used, each by a different
    // table, and 77 is not. Source code 99 is unused, while indicator 8 is used by RECDIS. In
    // VINCODIGO, 700/001 is standard and unused, 700/002 is the user's and unused, and 701/001 is
    // standard but used by EXTRA.
    b.db.runSql(QStringLiteral(
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('5', 'cinco');"
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('12', 'doze do usuário');"
        "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('77', 'sem uso');"
        "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1111', '5');"
        "INSERT INTO DESCON_DETALHE (FONGRUPO) VALUES ('12');"
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('99', 'sem uso');"
        "INSERT INTO FONINDUSO (FONINDUSO, DESCRICAO) VALUES ('8', 'usado');"
        "INSERT INTO RECDIS (FICHA, CODRE, FONINDUSO) VALUES (1, '1', '8');"
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('700', 'grupo do usuário');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('700', '001', 'padrão sem uso', 'S');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('700', '002', 'do usuário', 'N');"
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('701', 'usado');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('701', '001', 'usado', 'S');"
        "INSERT INTO EXTRA (EMPRESA, EXTRA, VINGRUPO, VINCODIGO) VALUES (1, 900, '701', '001');"));
    QString erros;
    EXPECT_TRUE(b.roda(QStringLiteral("MG"), QStringLiteral("2021"), -1, &erros).isEmpty());
    EXPECT_EQ(erros.toStdString(), "");
    // "5" and "12" are in use: renumbered to "05" and "12"; the records are not changed.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '05'")),
              QStringLiteral("cinco"));
    // '5' is gone because it became '05', and '77' is gone because nothing refers to it.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('5', '77')")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '12'")),
              QStringLiteral("FES - FUNDO ESTADUAL DE SAÚDE"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPO FROM DESCON WHERE CONTA = '1111'")), QStringLiteral("5"));
    // The 16 groups of the standard list plus the user's '05'. Group '12' adds nothing, because it
    // is one of the 16 and only had its text replaced.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 17);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '99'")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '8'")),
              QStringLiteral("usado"));
    // No code of group 088: only standard codes unused in EXTRA go; a group left without
    // codes goes with them.
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO"), QStringLiteral("WHERE VINGRUPO = '700'")), 1);
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO"), QStringLiteral("WHERE VINGRUPO = '701'")), 1);
    // Both groups still have a code, so neither is removed as empty.
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO"), QStringLiteral("WHERE VINGRUPO IN ('700', '701')")), 2);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '030'")),
              QStringLiteral("TRANSF. ACORDO JUDICIAL -BARRAGEM FUNDÃO"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '018'")),
              QStringLiteral("FUNDEB 70%"));
    // The second run must also keep '05', even though DESCON still holds '5'. A use check that
    // compared the two texts exactly and then cleaned up again would delete the row and fail here.
    const std::string antes = b.registros();
    b.roda(QStringLiteral("MG"), QStringLiteral("2021"));
    EXPECT_EQ(b.registros(), antes);
}

TEST(CargaFontes3, MGCom088ApagaTodoCodigoSemUso)
{
    Base3 b;
    // All codes have PADRAO 'N', which would protect them if group 088 were absent. With it
    // present the only protection is use: 700/003 is in DESORC and stays, while 700/002 and
    // 088/005 go.
    b.db.runSql(QStringLiteral(
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('088', 'oitenta e oito');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('088', '005', 'sem uso', 'N');"
        "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('700', 'grupo do usuário');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('700', '002', 'sem uso', 'N');"
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES ('700', '003', 'na despesa', 'N');"
        "INSERT INTO DESORC (FICHA, VINGRUPO, VINCODIGO) VALUES (1, '700', '003');"));
    b.roda(QStringLiteral("MG"), QStringLiteral("2022"));
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO"), QStringLiteral("WHERE VINGRUPO = '700'")), 1);
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO"), QStringLiteral("WHERE VINGRUPO = '088' AND VINCODIGO = '005'")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '000'")),
              QStringLiteral("RECURSOS NÃO VINCULADOS DE IMPOSTOS"));
    // The 75 groups that MG 2022 writes on an empty registry plus the user's 700, which keeps code
    // 003. The seeded 088 therefore adds no group of its own to the total.
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 76);
}

TEST(CargaFontes3, MG2019Grupo060ACadaChamadaEFalhaDoSicom)
{
    Base3 b;
    // A group '23' makes the band take the groups as already converted. It writes none of its 16
    // and the count stays at 1, but the check after it shows that group 060 is still written.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('23', 'já convertido');"));
    b.roda(QStringLiteral("MG"), QStringLiteral("2019"));
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 1);
    // The join brings the group and its code together in one row, and both parts of the expected
    // text are the same because the name is repeated in DETALHAMENTO.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME || '|' || DETALHAMENTO FROM VINGRUPO g JOIN VINCODIGO c "
                                     "ON c.VINGRUPO = g.VINGRUPO WHERE g.VINGRUPO = '060'")),
              QStringLiteral("TRANSF.UNIÃO-BÔNUS ASS.CONTR. PART.PROD.|TRANSF.UNIÃO-BÔNUS ASS.CONTR. PART.PROD."));

    Base3 c;
    // The DESCON row is what makes this fail: an unused group would simply be deleted, but one in
    // use has to be renumbered, and 'X1' cannot be read as a number.
    c.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('X1', 'não é número');"
                               "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1111', 'X1');"));
    QString erros;
    const QStringList caixas = c.roda(QStringLiteral("MG"), QStringLiteral("2020"), -1, &erros, 1);
    // Here the whole message is compared, because the part after "ERRO:" is about the number
    // conversion and not a text from the database engine.
    const QString esperado
        = QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE "
                         "APLICAÇÃO de acordo com o SICOM! \r\rERRO:'X1' não é um valor inteiro válido");
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas.at(0), esperado);
    EXPECT_EQ(erros, esperado);
    // The use indicators were written before the renumbering failed; the groups were not.
    EXPECT_EQ(c.conta(QStringLiteral("FONINDUSO")), 5);
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO")), 1);
}

TEST(CargaFontes3, MGDe2023Grupo704EGrupo999)
{
    Base3 b;
    b.roda(QStringLiteral("MG"), QStringLiteral("2024"));
    // One of the three groups exists in 2024 and all three in 2025, so the lists must be read for
    // the exact year and not just for "2023 or later".
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('704', '546', '503')")), 1);
    // The one VINGRUPO and one VINCODIGO row that the MG bands from 2023 on leave, as the 1, 1 in
    // the table above shows.
    EXPECT_EQ(b.texto(QStringLiteral(
                  "SELECT VINCODIGO || '|' || VINCODIGONOME || '|' || PADRAO FROM VINCODIGO WHERE VINGRUPO = '999'")),
              QStringLiteral("999|A definir|S"));
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT FONCODIGODESC || TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '000'")),
        QStringLiteral("Não se AplicaSN"));
    // 012 and 014 share TIPO 'P' but differ in VINCULADO, so that flag has to be set per code and
    // cannot be derived from the type.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '012'")),
              QStringLiteral("PS"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '014'")),
              QStringLiteral("PN"));
    Base3 c;
    c.roda(QStringLiteral("MG"), QStringLiteral("2025"));
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('704', '546', '503')")), 3);
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '546'")),
              QStringLiteral("Transferências do FUNDEB – Complementação da União – ETI"));
}

// From 2023 MG's use indicators are the year's resources and the earlier years': 1 and 2.
TEST(CargaFontes3, MGDe2023UsoDosRecursosDoExercicioOuDeAnteriores)
{
    for (const char *ano : {"2023", "2024", "2025"}) {
        // Adds the year to any failure inside the loop, which the comparison below would not show
        // by itself.
        SCOPED_TRACE(ano);
        Base3 b;
        b.roda(QStringLiteral("MG"), QString::fromLatin1(ano));
        QStringList usos;
        // ORDER BY makes the order of the rows certain, so the lists can be compared as a whole.
        // That also rejects a third indicator or one left over from the five used up to 2022.
        for (const QVariantList &l :
             b.db.select(QStringLiteral("SELECT FONINDUSO, DESCRICAO FROM FONINDUSO ORDER BY 1")))
            usos << l.at(0).toString() + QLatin1Char('|') + l.at(1).toString();
        EXPECT_EQ(usos, QStringList({QStringLiteral("1|Recursos do Exercício Corrente"),
                                     QStringLiteral("2|Recursos de Exercícios Anteriores")}));
    }
}

// The detailed sources are deleted only together with their rewrite: a user's unused row
// survives every call after the first that wrote the list.
TEST(CargaFontes3, ROApagaSemUsoUmaVezEGuardaAsLinhasDoUsuario)
{
    Base3 b;
    // Each registry gets one unused row and one row in use, and the uses sit in different tables:
    // CADCONV_DETALHE for the source code and RECDIS for the detailed source. A use check that
    // forgot either table would delete a row that is needed.
    b.db.runSql(QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('990', 'sem uso');"
                               "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('991', 'no convênio');"
                               "INSERT INTO CADCONV_DETALHE (FONCODIGO) VALUES ('991');"
                               "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (8888, 'sem uso');"
                               "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (8889, 'na receita');"
                               "INSERT INTO RECDIS (FICHA, CODRE, FONRO) VALUES (1, '1', 8889);"));
    QString erros;
    b.roda(QStringLiteral("RO"), QStringLiteral("2024"), -1, &erros);
    EXPECT_EQ(erros.toStdString(), "");
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '990'")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '991'")), 1);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO = 8888")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO = 8889")), 1);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 0")),
              QStringLiteral("Sem Detalhamento"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '70'")),
              QStringLiteral("Transferências do fundeb - impostos e transferência de impostos - 70%"));
    // 704 and 705 are neighbours with different VINCULADO values, so the flag cannot be set by a
    // simple range that covers both.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '704'")), QStringLiteral("N"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '705'")), QStringLiteral("S"));
    // These rows are as unused as 990 and 8888 were, but they arrive after the list was written.
    // The snapshot is taken after they are inserted, so the second run passes only if it deletes
    // neither of them.
    b.db.runSql(
        QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (8890, 'do usuário, depois');"
                       "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('992', 'do usuário, depois');"));
    const std::string antes = b.registros();
    b.roda(QStringLiteral("RO"), QStringLiteral("2024"));
    EXPECT_EQ(b.registros(), antes);

    Base3 c;
    // Covers the use not tested above, a detailed source referred to by CADCONV_DETALHE. 8888 is
    // deleted and 8887 stays, which gives 27 rows: the 26 of RO 2022 plus that one.
    c.db.runSql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (8888, 'sem uso');"
                               "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (8887, 'no convênio');"
                               "INSERT INTO CADCONV_DETALHE (FONRO) VALUES (8887);"));
    c.roda(QStringLiteral("RO"), QStringLiteral("2022"));
    EXPECT_EQ(c.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE FONRO IN (8887, 8888)")), 1);
    EXPECT_EQ(c.conta(QStringLiteral("FONRO")), 27);
}

TEST(CargaFontes3, DuasEntidadesAOutraFicaIntacta)
{
    struct Caso
    {
        const char *uf, *ano;
        // The groups that entity 1 must end with. They equal the counts for the same state and
        // year on an empty registry, since the other entity's rows must make no difference.
        int grupos;
    };
    for (const Caso &k : {Caso{"RO", "2023", 3}, Caso{"MG", "2022", 16}, Caso{"TO", "2023", 87}, Caso{"MT", "2017", 3},
                          Caso{"MS", "2025", 95}, Caso{"AM", "2025", 96}}) {
        Base3 b;
        // Entity 2 gets keys that the bands also write, such as group '1' and FONRO 0, and unused
        // rows such as '77' that a clean-up ignoring DB would delete. The last two rows cross the
        // entities: group '66' belongs to entity 1, but only a record of entity 2 uses it.
        b.db.runSql(QStringLiteral(
            "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '1', 'da outra');"
            "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '77', 'sem uso, da outra');"
            "INSERT INTO FONCODIGO (DB, FONCODIGO, FONCODIGODESC) VALUES (2, '500', 'da outra');"
            "INSERT INTO FONRO (DB, FONRO, DESCRICAO) VALUES (2, 0, 'da outra');"
            "INSERT INTO FONINDUSO (DB, FONINDUSO, DESCRICAO) VALUES (2, '1', 'da outra');"
            "INSERT INTO VINGRUPO (DB, VINGRUPO, VINGRUPONOME) VALUES (2, '700', 'da outra');"
            "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCODIGONOME, PADRAO) VALUES (2, '700', '000', 'da outra', 'S');"
            "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (1, '66', 'usado pela outra');"
            "INSERT INTO DESCON (DB, CONTA, FONGRUPO) VALUES (2, '1111', '66');"));
        const std::string outra = b.registros(QStringLiteral("WHERE DB = 2"));
        QString erros;
        // Entity 1 is passed here in place of the -1 used in the other tests, so the run has to
        // limit its reads, deletes and writes to DB = 1.
        b.roda(QString::fromLatin1(k.uf), QString::fromLatin1(k.ano), 1, &erros);
        EXPECT_EQ(erros.toStdString(), "") << k.uf;
        EXPECT_EQ(b.registros(QStringLiteral("WHERE DB = 2")), outra) << k.uf;
        // The seeded '66' is left out under both spellings, because a band may renumber it to
        // three digits as MT does. The test does not settle whether it survives, only that the
        // band's own groups are complete.
        EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"),
                          QStringLiteral("WHERE DB = 1 AND FONGRUPO <> '66' AND FONGRUPO <> '066'")),
                  k.grupos)
            << k.uf;
        // A row written without its entity would be missed by both DB = 1 and DB = 2, so it needs
        // a check of its own.
        EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE DB IS NULL")), 0) << k.uf;
    }
}

// The probes that compare upper-cased accented texts find the rows the band wrote, so a
// second run leaves the lists alone.
TEST(CargaFontes3, SondasEmMaiusculasAcentuadasAchamOQueOFillEscreveu)
{
    Base3 b;
    // Tests the assumption under the rest of this test: the database's UPPER must convert accented
    // letters too. If it left "ç" or "ã" in lower case, a probe for the upper-cased text would
    // find nothing and the list would be written at every call. RDB$DATABASE is Firebird's one-row
    // system table.
    EXPECT_EQ(b.db.scalar(QStringLiteral("SELECT UPPER('Atenção Especializada') FROM RDB$DATABASE")).toString(),
              QStringLiteral("ATENÇÃO ESPECIALIZADA"));
    for (const char *ano : {"2019", "2020"}) {
        Base3 c;
        c.roda(QStringLiteral("MT"), QString::fromLatin1(ano));
        // The changed text works as a marker. If the second run wrote the list again, 'meu' would
        // be replaced by the standard text, so its survival shows that the probe found its rows
        // and skipped the writing.
        c.db.runSql(QStringLiteral("UPDATE FONINDUSO SET DESCRICAO = 'meu' WHERE FONINDUSO = '0';"));
        c.roda(QStringLiteral("MT"), QString::fromLatin1(ano));
        EXPECT_EQ(c.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '0'")),
                  QStringLiteral("meu"))
            << ano;
    }
    Base3 d;
    d.roda(QStringLiteral("MS"), QStringLiteral("2021"));
    // One marker for each list that could be rewritten on its own. They must sit on rows whose
    // text the probes do not look for, or the change itself would set off the rewrite.
    d.db.runSql(QStringLiteral("UPDATE FONCODIGO SET FONCODIGODESC = 'meu' WHERE FONCODIGO = '00';"
                               "UPDATE FONCODIGO SET FONCODIGODESC = 'meu' WHERE FONCODIGO = '52';"
                               "UPDATE VINGRUPO SET VINGRUPONOME = 'meu' WHERE VINGRUPO = '000';"));
    d.roda(QStringLiteral("MS"), QStringLiteral("2021"));
    EXPECT_EQ(d.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'")),
              QStringLiteral("meu"));
    EXPECT_EQ(d.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '52'")),
              QStringLiteral("meu"));
    EXPECT_EQ(d.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '000'")),
              QStringLiteral("meu"));
    // MT 2023: 502 and 501 begin with "Recursos n" and "Outros Recursos n".
    Base3 e;
    e.roda(QStringLiteral("MT"), QStringLiteral("2023"));
    // The marker goes on 500 and leaves the texts of 501 and 502 as the band wrote them, because
    // those are the ones that are looked up.
    e.db.runSql(QStringLiteral("UPDATE FONCODIGO SET FONCODIGODESC = 'meu' WHERE FONCODIGO = '500';"));
    e.roda(QStringLiteral("MT"), QStringLiteral("2023"));
    EXPECT_EQ(e.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '500'")),
              QStringLiteral("meu"));
}

TEST(CargaFontes3, MT2017ConverteUmRegistroSemFonro)
{
    Base3 b;
    // Group '1' is in use and has to be converted, while '44' is unused and has to go. FONRO stays
    // empty, which is what lets this band run at all.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('1', 'um');"
                               "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1111', '1');"
                               "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('44', 'sem uso');"));
    b.roda(QStringLiteral("MT"), QStringLiteral("2017"));
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('1', '44')")), 0);
    // '1' became '001' and then took the standard text. The last character of the expected value
    // is FONTIPO, not part of the description.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '001'")),
              QStringLiteral("Recursos do Tesouro - Exercício Corrente1"));
    // Three and not four: the converted '001' is one of the three standard groups, so no extra row
    // remains.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 3);
    // This check and the next fix which codes the year has. The table of bands only fixes how
    // many, 33 for 2017.
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO IN ('25', '26', '27', '50', '54')")),
              5);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO IN ('03', '04', '80', '94')")), 0);
    // With any detailed source the band writes nothing.
    Base3 c;
    // One row with a number and text of no importance is enough to stop the band. Without it this
    // year would write 8 indicators and 3 groups.
    c.db.runSql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (5, 'qualquer');"));
    c.roda(QStringLiteral("MT"), QStringLiteral("2017"));
    EXPECT_EQ(c.conta(QStringLiteral("FONINDUSO")), 0);
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO")), 0);
}

TEST(CargaFontes3, MSTextosDosProbesEFalha)
{
    Base3 b;
    b.roda(QStringLiteral("MS"), QStringLiteral("2026"));
    // The dash in this text lies outside Latin-1, so the comparison also shows that it survives
    // being written to the database and read back.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '863'")),
              QStringLiteral("Recursos a distribuir – Comitê Gestor IBS"));
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '7400'")),
        QStringLiteral("FUNDERSUL - Fundo de Desenvolvimento do Sistema Rodoviário do Estado de Mato Grosso do Sul"));
    Base3 c;
    c.roda(QStringLiteral("MS"), QStringLiteral("2021"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '18'")),
              QStringLiteral("Transferências do FUNDEB - Impostos 70%"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '036'")),
              QStringLiteral("Remuneração de Depósit Banc - FUNDEB 70%"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '54'")),
              QStringLiteral("Transferências Fundo a Fundo de Recursos do SUS provenientes dos Governos Municipais"));
    Base3 d;
    // The lost column makes the write of the source codes fail. The message of this state has its
    // own form, with one carriage return and "Erro:" where TO and SE have two and "ERRO:", so the
    // texts cannot be shared.
    d.db.runSql(QStringLiteral("ALTER TABLE FONCODIGO DROP FONCODIGODESC;"));
    QString erros;
    const QStringList caixas = d.roda(QStringLiteral("MS"), QStringLiteral("2020"), -1, &erros, 1);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.at(0).startsWith(
        QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO "
                       "DE RECURSOS de acordo com a tabela disponibilizada pelo SICOM.\rErro: ")))
        << caixas.at(0).toStdString();
}

TEST(CargaFontes3, MSSondasDeVariosCodigos)
{
    // Two of 07, 65 and 68: the list of 2020 is written again, its texts included.
    Base3 b;
    b.roda(QStringLiteral("MS"), QStringLiteral("2020"));
    // Deleting 68 leaves two of the three codes that the probe counts. The marker on 07 then shows
    // that the whole list is written again, and not just the missing row put back.
    b.db.runSql(QStringLiteral("DELETE FROM FONCODIGO WHERE FONCODIGO = '68';"
                               "UPDATE FONCODIGO SET FONCODIGODESC = 'meu' WHERE FONCODIGO = '07';"));
    b.roda(QStringLiteral("MS"), QStringLiteral("2020"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '07'")),
              QStringLiteral("Precatórios do Fundef"));
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '68'")), 1);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '515'")),
              QStringLiteral("DRM - Desvinculação das Receitas dos Municípios (Recursos ordinários)"));

    // 2024: group 720 found on the second call, so the groups are not written again; the
    // source codes are, every call (1071 comes only from 2026).
    Base3 c;
    c.roda(QStringLiteral("MS"), QStringLiteral("2024"));
    // One marker in each registry, with opposite results expected: group 500 keeps 'meu' because
    // its list is skipped, while code 0000 gets its standard text back because its list is written
    // at each call.
    c.db.runSql(QStringLiteral("UPDATE FONGRUPO SET FONGRUPODESC = 'meu' WHERE FONGRUPO = '500';"
                               "UPDATE FONCODIGO SET FONCODIGODESC = 'meu' WHERE FONCODIGO = '0000';"));
    c.roda(QStringLiteral("MS"), QStringLiteral("2024"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("meu"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '0000'")),
              QStringLiteral("Sem código de acompanhamento"));
    // Writing the codes again must not bring in those of later years. The list has 16 lines for
    // 2024, 44 for 2025 and 57 for 2026, and 7350 is not among the 16.
    EXPECT_EQ(c.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE FONCODIGO = '7350'")), 0);
}
