// The category conditions run against a small expense table: each must pick exactly its rows.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/FiltrosFonte.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace FiltrosFonte;

namespace {

// One expense row of the test table. The fields are filled by position and share one type, so
// swapping two of them still compiles and quietly moves values to other columns. A null text
// becomes SQL NULL, but ficha must be set because numero() reads its first character.
struct Linha
{
    const char *ficha, *cfpro, *funcao, *subfuncao, *tipo, *fonte, *compfr, *msc;
    const char *outras; // further "COLUMN=value" pairs, comma separated, already SQL
};

// One row per case; the name stands for FICHA, which the schema keeps as a number: "rNN" is
// 1NN, "sNN" is 2NN, "tNN" is 3NN (see numero and nome).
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
    // Rows beside a condition's own, each with a source, complement, programme, function,
    // sub-function or kind of teaching one step away from what a fragment names: a balance
    // account beside 3211; programmes 12.362 and 12.366 to 12.368, 12.122, 12.272; sources
    // beside the own (1.112, 2.111, 1.550, 1.503 without a complement), FUNDEB (1.114,
    // 1.116.0040/0060, 1.117.0060, 1.129.0040/0060, 1.550 and 1.541 beside 1.540 and 1.546,
    // 1.113, 1.115, 1.119), linked (1.128, 1.190, 1.554, 1.576), health (2.500, 1.605,
    // 1.604) and non-linked (1.550, 1.880) ones; functions 10 and 12 where the other is named;
    // COVID-19 marks beside the named ones.
    {"t01", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "BALCO='321200000'"},
    {"t02", "12.362.001", nullptr, nullptr, "CR", "1.500.0000", "1001", nullptr, nullptr},
    {"t03", "12.367.001", nullptr, nullptr, "CR", "1.500.0000", "1001", nullptr, nullptr},
    {"t04", "12.368.001", nullptr, nullptr, "PE", "1.500.0000", "1001", nullptr, nullptr},
    {"t05", "12.122.001", nullptr, nullptr, "CR", "1.500.0000", "1001", nullptr, nullptr},
    {"t06", "12.272.001", nullptr, nullptr, "PE", "1.500.0000", "1001", nullptr, nullptr},
    {"t07", "12.366.001", nullptr, nullptr, nullptr, "1.500.0000", "1001", nullptr, nullptr},
    {"t08", "12.367.002", nullptr, nullptr, "EF", "1.500.0000", "1001", nullptr, nullptr},
    {"t09", "12.365.009", nullptr, nullptr, "CR", "1.112.0000", nullptr, nullptr, nullptr},
    {"t10", "12.365.010", nullptr, nullptr, "CR", "2.111.0000", nullptr, nullptr, nullptr},
    {"t11", "12.365.011", nullptr, nullptr, "CR", "1.550.0000", "1001", nullptr, nullptr},
    {"t12", "12.365.012", nullptr, nullptr, "CR", "1.503.0000", "1001", nullptr, nullptr},
    {"t13", "12.365.013", nullptr, nullptr, "CR", "1.500.0000", nullptr, nullptr, nullptr},
    {"t14", "12.365.014", nullptr, nullptr, "CR", "1.114.0000", nullptr, nullptr, nullptr},
    {"t15", "12.365.015", nullptr, nullptr, "CR", "1.116.0040", nullptr, nullptr, nullptr},
    {"t16", "12.365.016", nullptr, nullptr, "CR", "1.116.0060", nullptr, nullptr, nullptr},
    {"t17", "12.365.017", nullptr, nullptr, "CR", "1.117.0060", nullptr, nullptr, nullptr},
    {"t18", "12.365.018", nullptr, nullptr, "CR", "1.129.0040", nullptr, nullptr, nullptr},
    {"t19", "12.365.019", nullptr, nullptr, "CR", "1.129.0060", nullptr, nullptr, nullptr},
    {"t20", "12.365.020", nullptr, nullptr, "CR", "1.550.0000", "1070", nullptr, nullptr},
    {"t21", "12.365.021", nullptr, nullptr, "CR", "1.546.0000", "1072", nullptr, nullptr},
    {"t22", "12.365.022", nullptr, nullptr, "CR", "1.541.0000", "1071", nullptr, nullptr},
    {"t23", "12.365.023", nullptr, nullptr, "CR", "1.113.0000", nullptr, nullptr, nullptr},
    {"t24", "12.365.024", nullptr, nullptr, "CR", "1.115.0000", nullptr, nullptr, nullptr},
    {"t25", "12.365.025", nullptr, nullptr, "CR", "1.119.0000", nullptr, nullptr, nullptr},
    {"t26", "12.365.026", nullptr, nullptr, "CR", "1.550.0000", "0", nullptr, nullptr},
    {"t27", "12.361.027", nullptr, nullptr, "EF", "1.550.0000", nullptr, nullptr, nullptr},
    {"t28", nullptr, "12", "361", nullptr, "1.128.0000", nullptr, nullptr, nullptr},
    {"t29", nullptr, "12", "361", nullptr, "1.190.0000", nullptr, nullptr, nullptr},
    {"t30", nullptr, "12", "365", "CR", "1.001.0000", nullptr, "ED", nullptr},
    {"t31", nullptr, "12", "365", "CR", "1.554.0000", nullptr, nullptr, nullptr},
    {"t32", nullptr, "12", "365", "CR", "1.576.0000", nullptr, nullptr, nullptr},
    {"t33", nullptr, "12", "365", "CR", "1.500.0000", "1001", nullptr, nullptr},
    {"t34", nullptr, "12", "365", "CR", "1.500.0000", "0", nullptr, nullptr},
    {"t35", nullptr, "12", "306", "EF", "1.550.0000", nullptr, nullptr, nullptr},
    {"t36", nullptr, "12", "364", nullptr, "1.500.0000", "1001", nullptr, nullptr},
    {"t37", nullptr, "12", "122", "EP", "1.500.0000", "1001", nullptr, nullptr},
    {"t38", nullptr, "10", "365", "CR", "1.550.0000", nullptr, nullptr, nullptr},
    {"t39", nullptr, "10", nullptr, nullptr, "2.500.0000", "1002", nullptr, nullptr},
    {"t40", nullptr, "10", nullptr, nullptr, "1.500.0000", nullptr, nullptr, nullptr},
    {"t41", nullptr, "12", nullptr, nullptr, "1.500.0000", "1002", nullptr, nullptr},
    {"t42", nullptr, "10", nullptr, nullptr, "1.605.0000", nullptr, nullptr, nullptr},
    {"t43", nullptr, "10", nullptr, nullptr, "1.604.0000", nullptr, nullptr, nullptr},
    {"t44", nullptr, "04", nullptr, nullptr, "1.550.0000", nullptr, nullptr, nullptr},
    {"t45", nullptr, "04", nullptr, nullptr, "1.880.0000", nullptr, nullptr, nullptr},
    {"t46", nullptr, nullptr, nullptr, nullptr, nullptr, "3120", nullptr, nullptr},
    {"t47", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FONRO=76000"},
    {"t48", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "VINGRUPO='100',VINCODIGO='0002'"},
    {"t49", nullptr, nullptr, nullptr, nullptr, "1.602.0000", nullptr, nullptr, nullptr},
};

// Turns a table text into an SQL literal, for example 12 into '12' with its quotes, and null into
// the bare word NULL. Quotes inside the text are not doubled, so the texts in the table must
// contain none.
QString lit(const char *v) { return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL"); }

// The letter picks the hundred and the digits are added: s06 gives 200 + 6 = 206. A letter other
// than t or s counts as r. Two digits per letter keep the ranges apart, which matters because the
// result is also the primary key.
int numero(const char *nome)
{
    return (nome[0] == 't' ? 300 : nome[0] == 's' ? 200 : 100) + QByteArray(nome + 1).toInt();
}

// The inverse of numero(): 301 gives prefix t and remainder 1, padded to two digits, hence t01.
// Without the padding the names would not match those in the expected lists.
QString nome(int ficha)
{
    const char prefixo = ficha / 100 == 3 ? 't' : ficha / 100 == 2 ? 's' : 'r';
    return QStringLiteral("%1%2").arg(QLatin1Char(prefixo)).arg(ficha % 100, 2, 10, QLatin1Char('0'));
}

// Builds one SQL script whose order matters: both tables are secured first, then the expense rows,
// and last the previous exercise's rows and the filter marks.
QString fixture()
{
    QString s = garanteTabela(u"DESDIS"_s, {{u"DB"_s, u"INTEGER"_s},
                                            {u"CFPRO"_s, u"VARCHAR(40)"_s},
                                            {u"FUNCAO"_s, u"VARCHAR(2)"_s},
                                            {u"SUBFUNCAO"_s, u"VARCHAR(3)"_s},
                                            {u"TIPO_ZOLV"_s, u"VARCHAR(2)"_s},
                                            {u"FONTE_STN"_s, u"VARCHAR(20)"_s},
                                            {u"COMPFR_STN"_s, u"VARCHAR(4)"_s},
                                            {u"TIPO_MSC"_s, u"VARCHAR(2)"_s},
                                            {u"FONRO"_s, u"INTEGER"_s},
                                            {u"FONCODIGO"_s, u"VARCHAR(4)"_s},
                                            {u"FONGRUPO"_s, u"VARCHAR(4)"_s},
                                            {u"VINGRUPO"_s, u"VARCHAR(3)"_s},
                                            {u"VINCODIGO"_s, u"VARCHAR(4)"_s},
                                            {u"EVGRUPO"_s, u"VARCHAR(3)"_s},
                                            {u"EVCODIGO"_s, u"VARCHAR(4)"_s},
                                            {u"CONTA"_s, u"VARCHAR(21)"_s},
                                            {u"BALCO"_s, u"VARCHAR(21)"_s}});
    // The previous exercise's rows, joined by FICHA.
    // FICHA of this test-only table is created as text; it is compared with DESDIS's number.
    s += garanteTabela(u"DESDIS_ANTERIOR"_s, {{u"CFPRO_ANT"_s, u"VARCHAR(40)"_s},
                                              {u"TIPO_ZOLV"_s, u"VARCHAR(2)"_s},
                                              {u"FONTE_STN"_s, u"VARCHAR(20)"_s},
                                              {u"COMPFR_STN"_s, u"VARCHAR(4)"_s},
                                              {u"TIPO_MSC"_s, u"VARCHAR(2)"_s},
                                              {u"FONRO"_s, u"INTEGER"_s},
                                              {u"FONCODIGO"_s, u"VARCHAR(4)"_s},
                                              {u"VINGRUPO"_s, u"VARCHAR(3)"_s},
                                              {u"VINCODIGO"_s, u"VARCHAR(4)"_s},
                                              {u"EVGRUPO"_s, u"VARCHAR(3)"_s},
                                              {u"EVCODIGO"_s, u"VARCHAR(4)"_s}});
    for (const Linha &l : linhas) {
        // This column list and the value list below must stay in step, nine entries each; the
        // optional pairs then extend both together.
        QString cols = u"PK_DESDIS, FICHA, CFPRO, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN, COMPFR_STN, TIPO_MSC"_s;
        // The same number serves as PK_DESDIS and FICHA, so a repeated row name would collide on
        // the key and every FICHA leads back to one row name.
        const QString ficha = QString::number(numero(l.ficha));
        QString vals = QStringList{ficha,       ficha,        lit(l.cfpro),  lit(l.funcao), lit(l.subfuncao),
                                   lit(l.tipo), lit(l.fonte), lit(l.compfr), lit(l.msc)}
                           .join(u", "_s);
        // Each pair adds one column and one value. The r12 text VINGRUPO='312',VINCODIGO='0000' is
        // cut at the comma into two pairs, so a value may not contain a comma itself.
        if (l.outras)
            for (const QString &par : QString::fromLatin1(l.outras).split(QLatin1Char(','))) {
                cols += u", "_s + par.section(QLatin1Char('='), 0, 0);
                // Takes everything after the first equals sign, quotes included, because the value
                // is already SQL and must not go through lit().
                vals += u", "_s + par.section(QLatin1Char('='), 1);
            }
        // Both texts go in with a single arg call, so nothing inside the column list can be
        // mistaken for the second placeholder.
        s += QStringLiteral("INSERT INTO DESDIS (%1) VALUES (%2);\n").arg(cols, vals);
    }
    // The previous exercise's rows belong to r09, r14 and t01. Row 109 gives r09 a past that fits
    // category 0. Rows 114 and 301 both carry 3110, but only r14 has a balance account beginning
    // with 3211; t01 has 3212 and must stay out. In the marks, pair 100/0001 of r13 is 'covid19'
    // and pair 312/0000 of r12 is 'OUTRO', which is why PR expects r13 alone.
    s += u"INSERT INTO DESDIS_ANTERIOR (FICHA, CFPRO_ANT, TIPO_ZOLV, FONTE_STN, COMPFR_STN) "
         "VALUES ('109', '12.365.001', 'CR', '1.500.0000', '1001');\n"
         "INSERT INTO DESDIS_ANTERIOR (FICHA, COMPFR_STN) VALUES ('114', '3110');\n"
         "INSERT INTO DESDIS_ANTERIOR (FICHA, COMPFR_STN) VALUES ('301', '3110');\n"
         "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES (1, '100', '0001', 'covid19');\n"
         "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES (2, '312', '0000', 'OUTRO');\n"
         "INSERT INTO FONRO (PK_FONRO, FONRO, FILTROPADRAO) VALUES (1, 77000, 'COVID19');\n"
         "INSERT INTO FONRO (PK_FONRO, FONRO, FILTROPADRAO) VALUES (2, 80000, 'OUTRO');\n"_s;
    return s;
}

// Runs filter fragments against one database shared by the whole suite. The tests only read from
// it, so they can run in any order and need no reset in between.
class FiltrosNaBase : public ::testing::Test
{
protected:
    // GoogleTest calls this once, before the suite's first test. It must come before any use of
    // fichas(), which dereferences the pointer set here.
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

    // Runs a condition and returns the names of the rows it picks. The condition must use the
    // aliases D for the current table and P for the previous one, since the query defines just
    // these two.
    static QStringList fichas(const QString &filtro)
    {
        // An empty condition would leave WHERE followed directly by ORDER BY. The check is
        // non-fatal, so the query is still sent, but the failure already names the cause.
        EXPECT_FALSE(filtro.isEmpty());
        // The left join keeps rows without a previous exercise, with null P columns; an inner join
        // would leave only three rows. The previous table holds at most one row per FICHA,
        // otherwise a name would appear twice. The fragment is the whole WHERE clause, so a
        // top-level OR inside it keeps its own meaning.
        const TDadosPCASP d = TPCASPDataZOLV::Consulta(
            &bases->conexao, u"SELECT D.FICHA FROM DESDIS D LEFT JOIN DESDIS_ANTERIOR P ON P.FICHA = D.FICHA WHERE "_s
                                 + filtro + u" ORDER BY D.FICHA"_s);
        QStringList r;
        // The rows arrive sorted by number, so names come out as all r, then s, then t. Expected
        // lists have to be written in that order.
        for (int i = 0; i < d.count(); ++i)
            r << nome(d.texto(i, u"FICHA"_s).toInt());
        return r;
    }

    static BasesPCASP *bases;
};

// Null outside the suite's lifetime; the object is created in SetUpTestSuite and deleted in
// TearDownTestSuite.
BasesPCASP *FiltrosNaBase::bases = nullptr;

// One expectation: the arguments of the category filter and the exact rows it must select. An
// empty anterior asks for the condition without the previous exercise's table.
struct Esperado
{
    QString uf, ano;
    int categoria;
    QString alias, anterior;
    QStringList fichas;
};

} // namespace

// Compares whole lists, so a row too many fails just like a missing one. That gives the near-miss
// rows of the table their use: they appear only where a condition really admits them.
TEST_F(FiltrosNaBase, EachCategorySelectsItsRows)
{
    // Category 0 in 2023 takes CR rows with complement 1001: r01, t03 and t05 from source 1.500
    // and t12 from 1.503. It leaves out t02 for its programme 12.362, t11 for source 1.550 and t13
    // for its null complement. Categories 4 to 9 split source 1.540: complement 1070 gives r04,
    // r15 and r16 for CR, PE and EF, while 0 or null gives r17, r18 and r05. With alias P,
    // category 0 gains r09 and category 14 gains r14, both through their previous rows.
    const Esperado casos[] = {
        {u"SP"_s, u"2023"_s, 0, u"D"_s, u""_s, {u"r01"_s, u"t03"_s, u"t05"_s, u"t12"_s}},
        {u"SP"_s, u"2023"_s, 1, u"D"_s, u""_s, {u"r02"_s, u"t04"_s, u"t06"_s}},
        {u"SP"_s, u"2023"_s, 2, u"D"_s, u""_s, {u"r03"_s, u"t07"_s, u"t08"_s}},
        {u"SP"_s, u"2023"_s, 3, u"D"_s, u""_s, {u"r06"_s, u"s06"_s, u"t32"_s, u"t34"_s, u"t35"_s, u"t36"_s, u"t37"_s}},
        {u"SP"_s, u"2023"_s, 4, u"D"_s, u""_s, {u"r04"_s}},
        {u"SP"_s, u"2023"_s, 5, u"D"_s, u""_s, {u"r15"_s}},
        {u"SP"_s, u"2023"_s, 6, u"D"_s, u""_s, {u"r16"_s}},
        {u"SP"_s, u"2023"_s, 7, u"D"_s, u""_s, {u"r17"_s}},
        {u"SP"_s, u"2023"_s, 8, u"D"_s, u""_s, {u"r18"_s}},
        {u"SP"_s, u"2023"_s, 9, u"D"_s, u""_s, {u"r05"_s}},
        {u"SP"_s, u"2023"_s, 10, u"D"_s, u""_s, {u"r12"_s, u"r13"_s}},
        {u"SP"_s, u"2023"_s, 11, u"D"_s, u""_s, {u"r07"_s}},
        {u"SP"_s, u"2023"_s, 12, u"D"_s, u""_s, {u"r08"_s, u"t39"_s, u"t40"_s, u"t43"_s}},
        {u"SP"_s, u"2023"_s, 13, u"D"_s, u""_s, {u"r09"_s, u"t34"_s, u"t40"_s, u"t45"_s}},
        {u"SP"_s, u"2023"_s, 14, u"D"_s, u""_s, {u"r10"_s}},
        {u"SP"_s, u"2023"_s, 15, u"D"_s, u""_s, {u"r11"_s}},
        // COVID-19 by state.
        {u"MT"_s, u"2023"_s, 10, u"D"_s, u""_s, {u"r19"_s, u"r20"_s, u"t47"_s}},
        {u"RS"_s, u"2023"_s, 10, u"D"_s, u""_s, {u"r22"_s}},
        {u"PR"_s, u"2023"_s, 10, u"D"_s, u""_s, {u"r13"_s}},
        {u"RN"_s, u"2023"_s, 10, u"D"_s, u""_s, {u"r13"_s, u"r23"_s}},
        // Earlier eras.
        {u"SP"_s, u"2021"_s, 0, u"D"_s, u""_s, {u"s01"_s}},
        {u"SP"_s, u"2021"_s, 3, u"D"_s, u""_s, {u"r06"_s, u"s03"_s, u"s06"_s, u"t36"_s, u"t37"_s}},
        {u"SP"_s, u"2021"_s, 4, u"D"_s, u""_s, {u"s02"_s, u"t09"_s, u"t14"_s, u"t16"_s, u"t17"_s, u"t19"_s}},
        {u"SP"_s, u"2021"_s, 7, u"D"_s, u""_s, {u"t15"_s, u"t18"_s, u"t23"_s, u"t24"_s, u"t25"_s}},
        {u"SP"_s, u"2021"_s, 13, u"D"_s, u""_s, {u"s03"_s}},
        // 2020: the unparenthesised own-source alternative takes a row of another function.
        {u"SP"_s, u"2020"_s, 3, u"D"_s, u""_s, {u"s04"_s, u"s06"_s, u"t29"_s, u"t30"_s}},
        {u"SP"_s, u"2020"_s, 4, u"D"_s, u""_s, {u"t09"_s, u"t14"_s, u"t16"_s, u"t17"_s}},
        {u"SP"_s, u"2020"_s, 7, u"D"_s, u""_s, {u"t15"_s, u"t23"_s, u"t24"_s}},
        {u"SP"_s, u"2020"_s, 12, u"D"_s, u""_s, {}},
        // Before 2020 the health alternatives after the first escape the function test.
        {u"SP"_s, u"2019"_s, 12, u"D"_s, u""_s, {u"s05"_s}},
        {u"SP"_s, u"2019"_s, 0, u"D"_s, u""_s, {u"s01"_s, u"t10"_s}},
        // From 2026 a second FUNDEB alternative: 1.540 and 1.546 with 1071 or 1072.
        {u"SP"_s, u"2026"_s, 4, u"D"_s, u""_s, {u"r04"_s, u"t21"_s}},
        // With the previous exercise's table.
        {u"SP"_s, u"2023"_s, 0, u"D"_s, u"P"_s, {u"r01"_s, u"r09"_s, u"t03"_s, u"t05"_s, u"t12"_s}},
        {u"SP"_s, u"2023"_s, 14, u"D"_s, u"P"_s, {u"r10"_s, u"r14"_s}},
    };
    for (const Esperado &e : casos) {
        // The last argument, the list of chosen categories, stays empty because a single category
        // is asked for here; the grSelecionados case further down fills it.
        const QString f = FiltroFonteCategoria(e.uf, e.ano, e.alias, e.anterior, e.categoria, {});
        // Adds the state, exercise, category, aliases and SQL to a failure, which would otherwise
        // show only two lists of names. The condition goes in with the last arg call, so percent
        // signs inside it are not taken for placeholders.
        SCOPED_TRACE(QStringLiteral("%1 %2 categoria %3 [%4|%5]: %6")
                         .arg(e.uf, e.ano)
                         .arg(e.categoria)
                         .arg(e.alias, e.anterior, f)
                         .toStdString());
        EXPECT_EQ(fichas(f), e.fichas);
    }
}

// Checks that the SQL can run, not what it selects: the returned lists are dropped. The first
// loops cover 5 states, 5 exercises, 16 categories and 2 forms, 800 queries in all.
TEST_F(FiltrosNaBase, EveryCategoryRunsInEveryEraAndForm)
{
    for (const char *uf : {"SP", "MT", "RS", "RN", "GO"})
        for (const char *ano : {"2019", "2020", "2021", "2022", "2026"})
            for (int c = 0; c <= 15; ++c)
                for (const char *ant : {"", "P"}) {
                    // The form without a previous table passes an empty alias; the other passes P,
                    // which must match the alias in the query of fichas(). That helper also
                    // rejects an empty condition, so each combination has to yield one.
                    const QString f = FiltroFonteCategoria(QString::fromLatin1(uf), QString::fromLatin1(ano), u"D"_s,
                                                           QString::fromLatin1(ant), c, {});
                    SCOPED_TRACE(f.toStdString());
                    // An exception is recorded as a failure of this combination and the loops go
                    // on, so one run lists every broken condition.
                    EXPECT_NO_THROW(fichas(f));
                }
    // The linked-source filter has its own numbering, 0 to 7, and is run in full for MT alone. The
    // loop after it tries the other states with category 4 only.
    for (const char *ano : {"2019", "2020", "2021", "2022"})
        for (int c = 0; c <= 7; ++c)
            EXPECT_NO_THROW(fichas(FiltroFonteVinculacao(u"MT"_s, QString::fromLatin1(ano), u"D"_s, c, {})));
    for (const char *uf : {"MT", "RS", "SP", "RN", "GO"}) {
        EXPECT_NO_THROW(fichas(FiltroFonteEmendas(QString::fromLatin1(uf), u"2022"_s, u"D"_s, 0, {})));
        EXPECT_NO_THROW(fichas(FiltroFonteVinculacao(QString::fromLatin1(uf), u"2022"_s, u"D"_s, 4, {})));
    }
}

TEST_F(FiltrosNaBase, CombinedAndOlderFiltersSelectTheirRows)
{
    // The result is the union of two lists seen above: r01, t03, t05 and t12 from category 0, and
    // r09, t34, t40 and t45 from category 13, sorted again by number.
    EXPECT_EQ(fichas(FiltroFonteCategoria(u"SP"_s, u"2023"_s, u"D"_s, u""_s, grSelecionados, QList<int>{0, 13})),
              QStringList({u"r01"_s, u"r09"_s, u"t03"_s, u"t05"_s, u"t12"_s, u"t34"_s, u"t40"_s, u"t45"_s}));
    // This filter takes no exercise. Its rows are those with FONGRUPO 001 and 094; r09, with 002,
    // stays out.
    EXPECT_EQ(fichas(FiltroRecursoProprio(u"SP"_s, u"D"_s)), QStringList({u"r01"_s, u"r07"_s}));
    // All fourteen rows pair complement 1001 with source 1.500, 1.502 or 1.503, whatever their
    // kind of teaching. Rows t02 to t08 have no function and qualify through their programme,
    // while t33, t36 and t37 have no programme and qualify through function 12. Row t11 has the
    // complement but source 1.550, so it is left out.
    EXPECT_EQ(fichas(FiltroFonteVinculacao(u"SP"_s, u"2022"_s, u"D"_s, 0, {})),
              QStringList({u"r01"_s, u"r02"_s, u"r03"_s, u"t02"_s, u"t03"_s, u"t04"_s, u"t05"_s, u"t06"_s, u"t07"_s,
                           u"t08"_s, u"t12"_s, u"t33"_s, u"t36"_s, u"t37"_s}));
    // Category 1 takes r10, with complement 3110, and not r11, which has the same source 1.706 but
    // complement 3120.
    EXPECT_EQ(fichas(FiltroFonteEmendas(u"SP"_s, u"2023"_s, u"D"_s, 1, {})), QStringList({u"r10"_s}));
    // For MT the rows are found by FONRO: 72000, 77000, 80000 and 76000. Category 10 of the other
    // filter leaves out 80000 for this state, so the two lists are not interchangeable.
    EXPECT_EQ(fichas(FiltroFonteEmendas(u"MT"_s, u"2021"_s, u"D"_s, 0, {})),
              QStringList({u"r19"_s, u"r20"_s, u"r21"_s, u"t47"_s}));
    // Category 0 here resembles category 10 above but also takes t49, a row with source 1.602 and
    // neither function nor programme.
    EXPECT_EQ(fichas(FiltroFonteEmendas(u"SP"_s, u"2023"_s, u"D"_s, 0, {})),
              QStringList({u"r12"_s, u"r13"_s, u"t49"_s}));
}
