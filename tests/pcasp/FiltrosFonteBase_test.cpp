// The category conditions run against a small expense table: each must pick exactly its rows.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/FiltrosFonte.h"

#include <gtest/gtest.h>

using namespace FiltrosFonte;

namespace {

struct Linha
{
    const char *ficha, *cfpro, *funcao, *subfuncao, *tipo, *fonte, *compfr, *msc;
    const char *outras; // further "COLUMN=value" pairs, comma separated, already SQL
};

// One row per case; the name stands for FICHA, which the schema keeps as a number: "rNN" is
// 1NN, "sNN" is 2NN (see numero and nome).
const Linha linhas[] = {
    {"r01", "12.365.001", "12", "365", "CR", "1.500.0000", "1001", nullptr, "FONGRUPO='001'"},
    {"r02", "12.365.002", "12", "365", "PE", "1.500.0000", "1001", nullptr, nullptr},
    {"r03", "12.361.001", "12", "361", "EF", "1.502.0000", "1001", nullptr, nullptr},
    {"r04", "12.365.003", "12", "365", "CR", "1.540.0000", "1070", nullptr, nullptr},
    {"r05", "12.361.002", "12", "361", "EF", "1.540.0000", nullptr, nullptr, nullptr},
    {"r06", "12.362.001", "12", "362", nullptr, "1.550.0000", nullptr, nullptr, nullptr},
    {"r07", "10.301.001", "10", "301", nullptr, "1.500.0000", "1002", nullptr, "FONGRUPO='094'"},
    {"r08", "10.302.001", "10", "302", nullptr, "1.600.0000", nullptr, nullptr, nullptr},
    {"r09", "04.122.001", "04", "122", nullptr, "1.500.0000", nullptr, nullptr, "FONGRUPO='002',BALCO='321110000'"},
    {"r10", "15.451.001", "15", "451", nullptr, "1.706.0000", "3110", nullptr, nullptr},
    {"r11", "15.451.002", "15", "451", nullptr, "1.706.0000", "3120", nullptr, nullptr},
    {"r12", "10.122.001", "10", "122", nullptr, "1.759.0000", nullptr, nullptr, "VINGRUPO='312',VINCODIGO='0000'"},
    {"r13", "10.122.002", "10", "122", nullptr, "1.759.0000", nullptr, nullptr, "VINGRUPO='100',VINCODIGO='0001'"},
    {"r14", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "BALCO='321120000'"},
    {"r15", "12.365.004", "12", "365", "PE", "1.540.0000", "1070", nullptr, nullptr},
    {"r16", "12.361.003", "12", "361", "EF", "1.540.0000", "1070", nullptr, nullptr},
    {"r17", "12.365.005", "12", "365", "CR", "1.540.0000", "0", nullptr, nullptr},
    {"r18", "12.365.006", "12", "365", "PE", "1.540.0000", nullptr, nullptr, nullptr},
    {"r19", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONRO=72000"},
    {"r20", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONRO=77000"},
    {"r21", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONRO=80000"},
    {"r22", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONRO=3150"},
    {"r23", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONCODIGO='919'"},
    // Sources of the exercises before 2022.
    {"s01", "12.365.007", "12", "365", "CR", "1.111.0000", nullptr, nullptr, nullptr},
    {"s02", "12.365.008", "12", "365", "CR", "1.118.0000", nullptr, nullptr, nullptr},
    {"s03", "12.365.009", "12", "365", "CR", "1.001.0000", nullptr, nullptr, nullptr},
    {"s04", "04.122.002", "04", "122", nullptr, "1.001.0000", nullptr, "ED", nullptr},
    {"s05", "04.122.003", "04", "122", nullptr, "1.213.0000", nullptr, nullptr, nullptr},
    {"s06", "12.362.002", "12", "362", nullptr, "1.120.0000", nullptr, nullptr, nullptr},
};

QString lit(const char *v) { return v ? QStringLiteral("'%1'").arg(v) : QStringLiteral("NULL"); }

int numero(const char *nome) { return (nome[0] == 's' ? 200 : 100) + QByteArray(nome + 1).toInt(); }

QString nome(int ficha)
{
    return QStringLiteral("%1%2").arg(ficha / 100 == 2 ? 's' : 'r').arg(ficha % 100, 2, 10, QLatin1Char('0'));
}

QString fixture()
{
    QString s = garanteTabela("DESDIS", {{"DB", "INTEGER"},
                                         {"CFPRO", "VARCHAR(40)"},
                                         {"FUNCAO", "VARCHAR(2)"},
                                         {"SUBFUNCAO", "VARCHAR(3)"},
                                         {"TIPO_ZOLV", "VARCHAR(2)"},
                                         {"FONTE_STN", "VARCHAR(20)"},
                                         {"COMPFR_STN", "VARCHAR(4)"},
                                         {"TIPO_MSC", "VARCHAR(2)"},
                                         {"FONRO", "INTEGER"},
                                         {"FONCODIGO", "VARCHAR(4)"},
                                         {"FONGRUPO", "VARCHAR(4)"},
                                         {"VINGRUPO", "VARCHAR(3)"},
                                         {"VINCODIGO", "VARCHAR(4)"},
                                         {"EVGRUPO", "VARCHAR(3)"},
                                         {"EVCODIGO", "VARCHAR(4)"},
                                         {"CONTA", "VARCHAR(21)"},
                                         {"BALCO", "VARCHAR(21)"}});
    // The previous exercise's rows, joined by FICHA.
    // FICHA of this test-only table is created as text; it is compared with DESDIS's number.
    s += garanteTabela("DESDIS_ANTERIOR", {{"CFPRO_ANT", "VARCHAR(40)"},
                                           {"TIPO_ZOLV", "VARCHAR(2)"},
                                           {"FONTE_STN", "VARCHAR(20)"},
                                           {"COMPFR_STN", "VARCHAR(4)"},
                                           {"TIPO_MSC", "VARCHAR(2)"},
                                           {"FONRO", "INTEGER"},
                                           {"FONCODIGO", "VARCHAR(4)"},
                                           {"VINGRUPO", "VARCHAR(3)"},
                                           {"VINCODIGO", "VARCHAR(4)"},
                                           {"EVGRUPO", "VARCHAR(3)"},
                                           {"EVCODIGO", "VARCHAR(4)"}});
    for (const Linha &l : linhas) {
        QString cols = "PK_DESDIS, FICHA, CFPRO, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN, COMPFR_STN, TIPO_MSC";
        const QString ficha = QString::number(numero(l.ficha));
        QString vals = QStringList{ficha,       ficha,        lit(l.cfpro),  lit(l.funcao), lit(l.subfuncao),
                                   lit(l.tipo), lit(l.fonte), lit(l.compfr), lit(l.msc)}
                           .join(", ");
        if (l.outras)
            for (const QString &par : QString::fromLatin1(l.outras).split(',')) {
                cols += ", " + par.section('=', 0, 0);
                vals += ", " + par.section('=', 1);
            }
        s += QStringLiteral("INSERT INTO DESDIS (%1) VALUES (%2);\n").arg(cols, vals);
    }
    s += "INSERT INTO DESDIS_ANTERIOR (FICHA, CFPRO_ANT, TIPO_ZOLV, FONTE_STN, COMPFR_STN) "
         "VALUES ('109', '12.365.001', 'CR', '1.500.0000', '1001');\n"
         "INSERT INTO DESDIS_ANTERIOR (FICHA, COMPFR_STN) VALUES ('114', '3110');\n"
         "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES (1, '100', '0001', 'covid19');\n"
         "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES (2, '312', '0000', 'OUTRO');\n"
         "INSERT INTO FONRO (PK_FONRO, FONRO, FILTROPADRAO) VALUES (1, 77000, 'COVID19');\n"
         "INSERT INTO FONRO (PK_FONRO, FONRO, FILTROPADRAO) VALUES (2, 80000, 'OUTRO');\n";
    return s;
}

class FiltrosNaBase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bases = new BasesPCASP;
        bases->sqlExercicio(fixture());
    }
    static void TearDownTestSuite()
    {
        delete bases;
        bases = nullptr;
    }

    static QStringList fichas(const QString &filtro)
    {
        EXPECT_FALSE(filtro.isEmpty());
        const TDadosPCASP d = TPCASPDataZOLV::Consulta(
            &bases->conexao, "SELECT D.FICHA FROM DESDIS D LEFT JOIN DESDIS_ANTERIOR P ON P.FICHA = D.FICHA WHERE "
                                 + filtro + " ORDER BY D.FICHA");
        QStringList r;
        for (int i = 0; i < d.count(); ++i)
            r << nome(d.texto(i, "FICHA").toInt());
        return r;
    }

    static BasesPCASP *bases;
};

BasesPCASP *FiltrosNaBase::bases = nullptr;

struct Esperado
{
    const char *uf, *ano;
    int categoria;
    const char *alias, *anterior;
    QStringList fichas;
};

} // namespace

TEST_F(FiltrosNaBase, EachCategorySelectsItsRows)
{
    const Esperado casos[] = {
        {"SP", "2023", 0, "D", "", {"r01"}},
        {"SP", "2023", 1, "D", "", {"r02"}},
        {"SP", "2023", 2, "D", "", {"r03"}},
        {"SP", "2023", 3, "D", "", {"r06", "s06"}},
        {"SP", "2023", 4, "D", "", {"r04"}},
        {"SP", "2023", 5, "D", "", {"r15"}},
        {"SP", "2023", 6, "D", "", {"r16"}},
        {"SP", "2023", 7, "D", "", {"r17"}},
        {"SP", "2023", 8, "D", "", {"r18"}},
        {"SP", "2023", 9, "D", "", {"r05"}},
        {"SP", "2023", 10, "D", "", {"r12", "r13"}},
        {"SP", "2023", 11, "D", "", {"r07"}},
        {"SP", "2023", 12, "D", "", {"r08"}},
        {"SP", "2023", 13, "D", "", {"r09"}},
        {"SP", "2023", 14, "D", "", {"r10"}},
        {"SP", "2023", 15, "D", "", {"r11"}},
        // COVID-19 by state.
        {"MT", "2023", 10, "D", "", {"r19", "r20"}},
        {"RS", "2023", 10, "D", "", {"r22"}},
        {"PR", "2023", 10, "D", "", {"r13"}},
        {"RN", "2023", 10, "D", "", {"r13", "r23"}},
        // Earlier eras.
        {"SP", "2021", 0, "D", "", {"s01"}},
        {"SP", "2021", 3, "D", "", {"r06", "s03", "s06"}},
        {"SP", "2021", 4, "D", "", {"s02"}},
        {"SP", "2021", 13, "D", "", {"s03"}},
        // 2020: the unparenthesised own-source alternative takes a row of another function.
        {"SP", "2020", 3, "D", "", {"s04", "s06"}},
        {"SP", "2020", 4, "D", "", {}},
        {"SP", "2020", 12, "D", "", {}},
        // Before 2020 the health alternatives after the first escape the function test.
        {"SP", "2019", 12, "D", "", {"s05"}},
        // With the previous exercise's table.
        {"SP", "2023", 0, "D", "P", {"r01", "r09"}},
        {"SP", "2023", 14, "D", "P", {"r10", "r14"}},
    };
    for (const Esperado &e : casos) {
        const QString f = FiltroFonteCategoria(e.uf, e.ano, e.alias, e.anterior, e.categoria, {});
        SCOPED_TRACE(QStringLiteral("%1 %2 categoria %3 [%4|%5]: %6")
                         .arg(e.uf, e.ano)
                         .arg(e.categoria)
                         .arg(e.alias, e.anterior, f)
                         .toStdString());
        EXPECT_EQ(fichas(f), e.fichas);
    }
}

TEST_F(FiltrosNaBase, EveryCategoryRunsInEveryEraAndForm)
{
    for (const char *uf : {"SP", "MT", "RS", "RN", "GO"})
        for (const char *ano : {"2019", "2020", "2021", "2022", "2026"})
            for (int c = 0; c <= 15; ++c)
                for (const char *ant : {"", "P"}) {
                    const QString f = FiltroFonteCategoria(uf, ano, "D", ant, c, {});
                    SCOPED_TRACE(f.toStdString());
                    EXPECT_NO_THROW(fichas(f));
                }
    for (const char *ano : {"2019", "2020", "2021", "2022"})
        for (int c = 0; c <= 7; ++c)
            EXPECT_NO_THROW(fichas(FiltroFonteVinculacao("MT", ano, "D", c, {})));
    for (const char *uf : {"MT", "RS", "SP", "RN", "GO"}) {
        EXPECT_NO_THROW(fichas(FiltroFonteEmendas(uf, "2022", "D", 0, {})));
        EXPECT_NO_THROW(fichas(FiltroFonteVinculacao(uf, "2022", "D", 4, {})));
    }
}

TEST_F(FiltrosNaBase, CombinedAndOlderFiltersSelectTheirRows)
{
    EXPECT_EQ(fichas(FiltroFonteCategoria("SP", "2023", "D", "", grSelecionados, QList<int>{0, 13})),
              QStringList({"r01", "r09"}));
    EXPECT_EQ(fichas(FiltroRecursoProprio("SP", "D")), QStringList({"r01", "r07"}));
    EXPECT_EQ(fichas(FiltroFonteVinculacao("SP", "2022", "D", 0, {})), QStringList({"r01", "r02", "r03"}));
    EXPECT_EQ(fichas(FiltroFonteEmendas("SP", "2023", "D", 1, {})), QStringList({"r10"}));
    EXPECT_EQ(fichas(FiltroFonteEmendas("MT", "2021", "D", 0, {})), QStringList({"r19", "r20", "r21"}));
}
