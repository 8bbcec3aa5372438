// Audit-court key columns: the dispatch by the plan's state, the default answer and each
// state's telling rows, as the caller receives them.
#include "QtPrint.h"

#include "pcasp/CamposTCE.h"
#include "pcasp/ErroPCASP.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Marker handed to Campos as its source expression in each call. The MG answers for mode "TCES"
// carry it word for word, as in "FONTE_MG_EXPR AS FONTERECURSO", so the tests can see where the
// expression is placed.
const char *const FONTE_MG = "FONTE_MG_EXPR";

// Single way into Campos for the tests below. The exercise stays a text on purpose: whether and
// when it is converted to a number is part of what is tested, with values such as "dois mil" or
// "20x4". The answer may be an invalid QVariant, a QString or a QStringList.
QVariant campos(const char *uf, const char *ano, int tipo, const char *modo)
{
    return camposTCE::Campos(QString::fromUtf8(uf), QString::fromUtf8(ano), QString::fromUtf8(FONTE_MG), tipo,
                             QString::fromUtf8(modo));
}

// The expected answer: "-" no answer; "[A|B]" an array; anything else a text.
struct Caso
{
    // Borrowed pointers to string literals. None may be null, since confere builds std::string and
    // QString values from them.
    const char *uf, *ano;
    int tipo;
    // The mode is compared with its case: "A" asks for an array of names, "S" for a select list
    // with aliases, "G" for the same kind of list without them. An empty expected text is not the
    // same as "-": it demands a valid answer that is an empty string.
    const char *modo, *esperado;
};

// Reads the notation of esperado and checks the kind of the answer before its content, so an array
// can't pass for a text or the reverse.
void confere(const Caso &c)
{
    // Many table rows fail on the same lines below; the trace tells which state, exercise, type
    // and mode was being checked.
    SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " tipo " + std::to_string(c.tipo) + " " + c.modo);
    const QVariant v = campos(c.uf, c.ano, c.tipo, c.modo);
    const QString e = QString::fromUtf8(c.esperado);
    // Only an invalid QVariant counts as no answer. One holding an empty QString is valid and
    // fails here.
    if (e == QLatin1String("-")) {
        EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
    } else if (e.startsWith(QLatin1Char('[')) && e.endsWith(QLatin1Char(']'))) {
        // A failed ASSERT leaves only this helper, so the loop that called it goes on with the
        // remaining rows of its table.
        ASSERT_EQ(v.typeId(), QMetaType::QStringList);
        // Joining with "|" keeps order and empty members. "[UG|BALCO|ISF]" has 14 characters, so
        // mid(1, 12) gives "UG|BALCO|ISF"; an expectation ending in "||]" asks for two empty
        // members at the end.
        EXPECT_EQ(v.toStringList().join(QLatin1Char('|')), e.mid(1, e.size() - 2));
    } else {
        ASSERT_EQ(v.typeId(), QMetaType::QString);
        // Compared character by character: a space after a comma or at the end of the text is part
        // of the expected answer.
        EXPECT_EQ(v.toString(), e);
    }
}

// Checks only the size of an answer, for lists too long to write out. In a text it is the number
// of commas plus one, so a COALESCE(X, Y) counts as two pieces, and a missing answer counts as one
// because splitting an empty text yields one empty piece.
void conta(const char *uf, const char *ano, int tipo, const char *modo, int membros)
{
    SCOPED_TRACE(std::string(uf) + " " + ano + " tipo " + std::to_string(tipo) + " " + modo);
    const QVariant v = campos(uf, ano, tipo, modo);
    if (v.typeId() == QMetaType::QStringList)
        EXPECT_EQ(v.toStringList().size(), membros);
    else
        EXPECT_EQ(v.toString().split(QLatin1Char(',')).size(), membros) << v.toString().toStdString();
}

// Column that takes the value of CONDIA_TCE.ISF and, when that is null, the one from CONPLA_TCE.
// The alias belongs to the select form; the "G" texts repeat the expression without it.
const char *const ISF_S = "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF";

} // namespace

// For these states the answer depends on the mode alone. The lists give 12 states x 4 types x 5
// modes = 240 checks, with out-of-range types 500 and -1 among them.
TEST(CamposTCE, DefaultAnswerForStatesWithoutBuilder)
{
    const char *S
        = "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
    // Here "G" joins the three values with || into one expression, where "S" lists them as
    // separate columns.
    const char *G = "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";
    // The empty and unknown codes must land on the default too, and so must "sp": the state is
    // matched with its case, so it does not reach the SP answers tested below.
    for (const char *uf : {"RS", "AL", "CE", "ES", "MA", "RJ", "RN", "SC", "TO", "", "XX", "sp"})
        for (int tipo : {0, 7, 500, -1}) {
            confere({uf, "2024", tipo, "A", "[UG|BALCO|ISF]"});
            confere({uf, "2024", tipo, "S", S});
            confere({uf, "2024", tipo, "G", G});
            // Modes "L" and "a" have no default answer; the lowercase "a" shows that the mode,
            // like the state, is matched with its case.
            confere({uf, "2024", tipo, "L", "-"});
            confere({uf, "2024", tipo, "a", "-"});
        }
    // The default reads no exercise.
    confere({"RS", "dois mil", 3, "A", "[UG|BALCO|ISF]"});
    // Lower bound 0, upper bound 2.
    EXPECT_EQ(campos("RS", "2024", 0, "A").toStringList().size(), 3);
}

// SP answers by type and, for some types, by exercise. Unlike the default it gives nothing for
// "G", and its type 0 select text has a space after the first comma, which the exact comparison
// notices.
TEST(CamposTCE, SpAndGo)
{
    // Rows on both sides of a year pin where a list changes. Type 2 goes from 7 members in 2017 to
    // 11 in 2018. Type 8 gains CA_COMPLETO, NUMEROATO and TIPOATO in 2014, keeps that list in
    // 2025, and in 2026 trades TIPOATO for ATO_ANO, LEI_NUMERO and LEI_ANO. Types -1 and 39 lie
    // outside the answered range, while 38 is still answered.
    const Caso casos[] = {
        {"SP", "2024", 0, "A", "[UG|BALCO|ISF]"},
        {"SP", "2024", 0, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"GO", "2024", 1, "A", "[UG|BALCO|FONGRUPO|VINGRUPO|VINCODIGO|CA_COMPLETO]"},
        {"GO", "2024", 1, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
        {"SP", "2017", 2, "A", "[UG|BALCO|BANCO|AGENCIA|DVAGENCIA|CONTA_XML|DVCONTA_XML]"},
        {"SP", "2018", 2, "A",
         "[UG|BALCO|BANCO|AGENCIA|DVAGENCIA|CONTA_XML|DVCONTA_XML|FONGRUPO|VINGRUPO|VINCODIGO|CA_COMPLETO]"},
        {"SP", "2013", 8, "A",
         "[UG|BALCO|CDCATEC|CODLO|UO|UE|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|FONGRUPO|VINGRUPO|VINCODIGO|DATA_XML]"},
        {"SP", "2014", 8, "A",
         "[UG|BALCO|CDCATEC|CODLO|UO|UE|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|FONGRUPO|VINGRUPO|CA_COMPLETO|VINCODIGO|DATA_XML|NUMEROATO|TIPOATO]"},
        {"SP", "2025", 8, "A",
         "[UG|BALCO|CDCATEC|CODLO|UO|UE|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|FONGRUPO|VINGRUPO|CA_COMPLETO|VINCODIGO|DATA_XML|NUMEROATO|TIPOATO]"},
        {"SP", "2026", 8, "A",
         "[UG|BALCO|CDCATEC|CODLO|UO|UE|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|FONGRUPO|VINGRUPO|CA_COMPLETO|VINCODIGO|DATA_XML|NUMEROATO|ATO_ANO|LEI_NUMERO|LEI_ANO]"},
        {"SP", "2020", 22, "A", "[UG|BALCO|ANO_CONV|NUMCONV|DATA_XML|FORN_TIPO|FORN_IDENT]"},
        {"SP", "2021", 24, "A",
         "[UG|BALCO|ANO_CONV|NUMCONV|FONGRUPO|VINGRUPO|VINCODIGO|CA_COMPLETO|DATA_XML|FORN_TIPO|FORN_IDENT]"},
        {"SP", "2019", 30, "A", "[UG|BALCO|ORGAORECEBEDOR]"},
        {"SP", "2020", 30, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR, CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, CONDIA_TCE.DATA_XML "},
        {"SP", "2024", 13, "A", "[UG|BALCO]"},
        {"SP", "2024", 13, "S", "CONDIA_TCE.UG,CONDIA_TCE.BALCO"},
        {"SP", "2024", 36, "A", "[UG|BALCO|BALCOC|DATA_XML]"},
        {"SP", "2024", 38, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CONTR_GESTAO, CONDIA_TCE.ANO_CONTR_GESTAO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML "},
        {"SP", "2024", 16, "A", "[UG|BALCO|CODLO|UO|UE|DATA_XML|ANO_DOC|NDOC]"},
        {"SP", "2024", 0, "G", "-"},
        {"SP", "2024", 1, "s", "-"},
        {"SP", "2024", -1, "A", "-"},
        {"SP", "2024", 39, "A", "-"},
        // A type without bands reads no exercise.
        {"SP", "dois mil", 3, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT]"},
    };
    for (const Caso &c : casos)
        confere(c);
    // The array and the select text of one type need not be the same size, so each is counted by
    // itself: type 2 in 2018 has 11 names in its array but 10 pieces here.
    conta("SP", "2018", 2, "S", 10);
    conta("SP", "2024", 1, "S", 5);
    // Five pieces, against the four names that the array of type 36 holds in the table.
    conta("SP", "2024", 36, "S", 5);
    conta("SP", "2024", 37, "S", 8);
    // Type 9 grows from 22 to 25 members between 2019 and 2020, and type 27 from 13 to 15 between
    // the same years.
    conta("SP", "2019", 9, "A", 22);
    conta("SP", "2020", 9, "A", 25);
    conta("SP", "2019", 27, "A", 13);
    conta("SP", "2020", 27, "A", 15);
    // Type 2 changes with the exercise, so the year has to be converted and a bad one throws. A
    // try block is used instead of EXPECT_THROW because the message matters too: it quotes the
    // text that could not be converted.
    try {
        campos("SP", "dois mil", 2, "A");
        FAIL() << "no conversion error";
    } catch (const ErroPCASP &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'dois mil' não é um valor inteiro válido"));
    }
}

// PI has its own lists for types up to 21; type 22 and -1 get no answer, and type 0 answers "S"
// but not "G". The separators differ from row to row, down to a space before a comma in type 1,
// and must stay so.
TEST(CamposTCE, Pi)
{
    // The "S" and "G" rows of types 1 and 21 show the pairing a grouped query needs: the same
    // expressions, with "AS FONGRUPO" and "AS ISF" left out of the grouping. Type 15 gains
    // NDOC_TIPO in 2016, and type 20 gains TIPO_RECURSO and FORN_IDENT in 2022.
    const Caso casos[] = {
        {"PI", "2024", 0, "S", "CONDIA_TCE.UG,CONDIA_TCE.BALCO "},
        {"PI", "2024", 0, "G", "-"},
        {"PI", "2024", 1, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO ,CONDIA_TCE.BALCO, CONDIA_TCE.FONRO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE "},
        {"PI", "2024", 1, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.FONRO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER), COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE"},
        {"PI", "2024", 1, "a", "-"},
        {"PI", "2024", 21, "S",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"PI", "2024", 21, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"PI", "2024", 22, "A", "-"},
        {"PI", "2024", -1, "S", "-"},
        {"PI", "2015", 15, "A", "[UG|BALCO|CODLO|UO|DATA_XML|ANO_DOC|NDOC|NUMLIQ]"},
        {"PI", "2016", 15, "A", "[UG|BALCO|CODLO|UO|DATA_XML|ANO_DOC|NDOC|NDOC_TIPO|NUMLIQ]"},
        {"PI", "2021", 20, "A", "[UG|BALCO|ISF|ANO_DOC|DATA_XML|NUMLIQ]"},
        {"PI", "2022", 20, "A", "[UG|BALCO|ISF|ANO_DOC|DATA_XML|NUMLIQ|TIPO_RECURSO|FORN_IDENT]"},
        {"PI", "2022", 20, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.TIPO_RECURSO"},
        {"PI", "2024", 3, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"PI", "2024", 9, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC "},
    };
    for (const Caso &c : casos)
        confere(c);
    // Type 6 must answer as type 5 in each mode, an unknown one included, so a change to one has
    // to be made to both.
    for (const char *m : {"A", "S", "G", "X"})
        EXPECT_EQ(campos("PI", "2024", 6, m), campos("PI", "2024", 5, m)) << m;
    conta("PI", "2015", 16, "A", 14);
    // From 2015 to 2016 the array of type 16 goes from 14 to 20 names.
    conta("PI", "2016", 16, "A", 20);
    // Type 2 rewrites CONTA_TIPO differently on each side of 2023. In 2022 an account whose BALCO
    // starts with 111110100 gives '0' and others keep their value; in 2023 a '5' becomes '1', a
    // '6' becomes '2', and the rest pass unchanged.
    const QString s2022 = campos("PI", "2022", 2, "S").toString();
    const QString s2023 = campos("PI", "2023", 2, "S").toString();
    EXPECT_TRUE(s2022.contains(QLatin1String(
        "CASE WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0' ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO")));
    EXPECT_TRUE(s2023.contains(QLatin1String(
        "CASE WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1' WHEN CONDIA_TCE.CONTA_TIPO = '6' THEN '2' ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO")));
    // The grouping form carries the CASE without its alias: END is followed directly by the comma.
    EXPECT_TRUE(campos("PI", "2023", 2, "G").toString().contains(QLatin1String("ELSE CONDIA_TCE.CONTA_TIPO END, ")));
    EXPECT_TRUE(s2023.contains(QString::fromUtf8(ISF_S)));
    // Types 2, 15, 16 and 20 read the exercise in every mode, type 2 even for "A".
    for (int tipo : {2, 15, 16, 20})
        EXPECT_THROW(campos("PI", "20x4", tipo, "A"), ErroPCASP) << tipo;
    // Type 1 never converts the exercise, so the same malformed year that throws above still gets
    // the normal array.
    confere({"PI", "20x4", 1, "A", "[UG|FONINDUSO|BALCO|FONRO|FONGRUPO|ISF]"});
}

// AC and MS are the states where a valid but empty text turns up as an answer, so the difference
// between "" and "-" in the tables matters here.
TEST(CamposTCE, AcAndMs)
{
    // AC type 0 has an array but empty texts for "S" and "G". MS in 2023 gives UG and BALCO for
    // types 0, 99 and -1 alike and nothing for "A2" or "L"; in 2024 it goes by type, and
    // combinations without a list, such as type 20 or mode "L" of type 0, give an empty text
    // instead of no answer.
    const Caso casos[] = {
        {"AC", "2024", 0, "A", "[UG|BALCO]"},
        {"AC", "2024", 0, "S", ""},
        {"AC", "2024", 0, "G", ""},
        {"AC", "2024", 1, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
        {"AC", "2024", 9, "A", "[UG|BALCO|CONTRATO|ANO_CONTRATO]"},
        {"AC", "2024", 10, "S", "-"},
        {"AC", "x", 3, "A", "[UG|BALCO|CODLO|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|CDCATEC|FONGRUPO]"},
        {"MS", "2023", 0, "A", "[UG|BALCO]"},
        {"MS", "2023", 99, "A", "[UG|BALCO]"},
        {"MS", "2023", -1, "S", "CONDIA_TCE.UG,CONDIA_TCE.BALCO"},
        {"MS", "2023", 14, "A2", "-"},
        {"MS", "2023", 14, "L", "-"},
        {"MS", "2024", 14, "A2", "[UG|BALCO|ANO_CONV|NUMCONV|FORN_IDENT|FORN_TIPO|TIPOATO]"},
        {"MS", "2024", 0, "A2", ""},
        {"MS", "2024", 0, "L", ""},
        {"MS", "2024", 20, "A", ""},
        {"MS", "2024", 99, "S", ""},
        {"MS", "2024", 0, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
        {"MS", "2024", 12, "A", "[UG|BALCO|ANO_DOC|PROCESSO|FORN_TIPO|FORN_IDENT]"},
        {"MS", "2024", 12, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.PROCESSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO"},
        {"MS", "2024", 19, "A",
         "[UG|BALCO|ANO_DOC|FORN_IDENT|FORN_TIPO|CDFUNCAO|CDSUBFUNCAO|CDCATEC|FONINDUSO|FONGRUPO|FONCODIGO]"},
    };
    for (const Caso &c : casos)
        confere(c);
    // AC type 7 shares the lists of type 4, and type 9 those of type 8. The table row for type 9
    // therefore fixes the array of type 8 as well.
    for (const char *m : {"A", "S", "G"}) {
        EXPECT_EQ(campos("AC", "2024", 7, m), campos("AC", "2024", 4, m)) << m;
        EXPECT_EQ(campos("AC", "2024", 9, m), campos("AC", "2024", 8, m)) << m;
    }
    EXPECT_EQ(campos("MS", "2024", 16, "G").toString().split(QLatin1Char(',')).size(), 5);
    // The select text closes with a subquery under the alias NOME, and that subquery carries its
    // own ORDER BY. Only the end is compared; the "G" text of the same type is checked by its five
    // pieces.
    EXPECT_TRUE(campos("MS", "2024", 16, "S").toString().endsWith(u"ORDER BY X.CODIF) AS NOME "_s));
    // MS has to know on which side of 2024 the exercise falls before it can choose a list, so a
    // malformed year throws.
    EXPECT_THROW(campos("MS", "20x4", 1, "A"), ErroPCASP);
}

// AM changes its lists in 2025: type 1 goes from three names to five by gaining FONINDUSO and
// FONGRUPO. Type 33 is answered in that exercise and 34 is not.
TEST(CamposTCE, Am)
{
    // The array may hold fewer names than the select text: type 5 gives only CODRE as an array but
    // selects UG as well. Type 13 falls back on columns of DF_CONTR and DESFOR, so a query using
    // its text needs those tables too. Type 19 takes one character of CDCATEC, the third, and
    // turns FICHA_DES into '2' from 8000 to 8999 and '1' otherwise, so 9000 gives '1'.
    const Caso casos[] = {
        {"AM", "2024", 1, "A", "[UG|CODLO|FONCODIGO]"},
        {"AM", "2025", 1, "A", "[UG|CODLO|FONINDUSO|FONGRUPO|FONCODIGO]"},
        {"AM", "2024", 2, "A", "[FONCODIGO|BANCO|AGENCIA|CONTA]"},
        {"AM", "2024", 0, "G", "-"},
        {"AM", "2025", 0, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"AM", "2025", 5, "A", "[CODRE]"},
        {"AM", "2025", 5, "S", "CONDIA_TCE.UG, CONDIA_TCE.CODRE "},
        {"AM", "2025", 34, "A", "-"},
        {"AM", "2025", 13, "G",
         "CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO), CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO), COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP), COALESCE(DESFOR.NOME, DF_CONTR.NOME)"},
        {"AM", "2025", 19, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END"},
        {"AM", "2025", 33, "A", "[UG|BALCO|CODLO|CDPROGRAMA|CDPROJATIV|CDACAO]"},
    };
    for (const Caso &c : casos)
        confere(c);
    // The exercise is converted for type 3 too, so "x" throws.
    EXPECT_THROW(campos("AM", "x", 3, "A"), ErroPCASP);
}

// MT mixes types that ignore the exercise, such as type 0, which answers even for "dois mil", with
// types whose list depends on it.
TEST(CamposTCE, Mt)
{
    // Type 28 has no answer in 2015 and gets one in 2016, while type 27 is already answered in
    // 2015. In type 3 the array names FORN_TIPO but the select text does not, so one can't be
    // derived from the other.
    const Caso casos[] = {
        {"MT", "2024", 0, "A", "[UG|BALCO|ISF]"},
        {"MT", "2024", 0, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"MT", "2015", 3, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT]"},
        {"MT", "2015", 3, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
        {"MT", "2015", 15, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.GRUPO_PAT, CONDIA_TCE.CHAPA_PAT "},
        {"MT", "2024", 37, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO"},
        {"MT", "2024", 47, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO "},
        {"MT", "2015", 27, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT|FONINDUSO|FONGRUPO|FONCODIGO|FONRO]"},
        {"MT", "2015", 28, "A", "-"},
        {"MT", "2016", 28, "A", "[UG|BALCO|CODDIVIDA_FUNDADA|PROCESSO]"},
        {"MT", "2015", 10, "A", "[UG|BALCO|FONINDUSO|FONGRUPO|FONCODIGO|FONRO|GRUPO_DES|MES|EXERC_COMPET]"},
        {"MT", "dois mil", 0, "A", "[UG|BALCO|ISF]"},
        {"MT", "2024", 83, "A",
         "[UG|BALCO|CODLO|CDFUNCAO|CDSUBFUNCAO|CDPROGRAMA|CDPROJATIV|CDCATEC|SUBDESDOBRO|FONINDUSO|FONGRUPO|FONCODIGO|FONRO|DECRETO_TIPOALT]"},
        {"MT", "2024", 0, "G", "-"},
    };
    for (const Caso &c : casos)
        confere(c);
    // Types without an answer lie inside the range as well as at its ends: 35 and 36 are empty but
    // 37 is answered, and 84 follows the answered 83. A plain upper bound would not do.
    for (int t : {35, 36, 45, 51, 67, 84, -1})
        confere({"MT", "2024", t, "A", "-"});
    confere({"MT", "2015", -1, "A", "-"});
    // For type 10 the exercise 2015 stands apart: its array has 9 names in the table, while 2014
    // and 2024 share one of 14. The choice is therefore not a simple split into before and after a
    // year.
    EXPECT_EQ(campos("MT", "2014", 10, "A"), campos("MT", "2024", 10, "A"));
    conta("MT", "2024", 10, "A", 14);
    conta("MT", "2024", 66, "A", 18);
    // ORGAORECEBEDOR and ORGAOCONCESSOR come without a table prefix in this text, unlike their
    // neighbours, and the text ends in a space.
    EXPECT_TRUE(campos("MT", "2024", 6, "S")
                    .toString()
                    .endsWith(u"ORGAORECEBEDOR, ORGAOCONCESSOR, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "_s));
    // In 2015 FORN_TIPO follows SUBDESDOBRO directly; the 2024 text checked next puts FONINDUSO,
    // FONGRUPO, FONCODIGO and FONRO between the two. The comparison covers the seam, so a column
    // slipped in there is noticed.
    EXPECT_TRUE(campos("MT", "2015", 24, "S")
                    .toString()
                    .contains(u"COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), CONDIA_TCE.FORN_TIPO"_s));
    EXPECT_TRUE(
        campos("MT", "2024", 24, "S")
            .toString()
            .contains(
                u"COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO, CONDIA_TCE.FORN_TIPO"_s));
    // Pins the position of CONTRATO, straight after BALCO, which the count of 18 array names above
    // would not show.
    EXPECT_TRUE(campos("MT", "2024", 66, "S").toString().contains(u"CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, "_s));
}

// BA has one set of types up to 2015 and another from 2016, and the same number can mean different
// columns in each.
TEST(CamposTCE, Ba)
{
    // Type 0 is answered in 2015 and not in 2016; type 9 is the reverse. Type 8 goes from the long
    // budget list to seven names ending in NDOC and ANO_DOC. Type 99 gives UG, BALCO and FICHA_DES
    // on both sides, though 12 and 26 have no answer in 2015.
    const Caso casos[] = {
        {"BA", "2015", 0, "A", "[UG|BALCO|ISF]"},
        {"BA", "2015", 0, "S",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"BA", "2015", 1, "A", "[UG|BALCO|FONGRUPO|VINGRUPO|VINCODIGO]"},
        {"BA", "2016", 1, "A", "[UG|BALCO|ISF]"},
        {"BA", "2016", 0, "A", "-"},
        {"BA", "2015", 9, "A", "-"},
        {"BA", "2015", 12, "A", "-"},
        {"BA", "2015", 26, "A", "-"},
        {"BA", "2014", 8, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,CONDIA_TCE.CDPROJATIV,CONDIA_TCE.FONGRUPO,CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO,CONDIA_TCE.DATA_XML,CONDIA_TCE.NUMEROATO,CONDIA_TCE.TIPOATO "},
        {"BA", "2016", 8, "A", "[UG|BALCO|CODLO|UO|UE|NDOC|ANO_DOC]"},
        {"BA", "2016", 99, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FICHA_DES"},
        {"BA", "2015", 99, "A", "[UG|BALCO|FICHA_DES]"},
        {"BA", "2016", 9, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ISF"},
        {"BA", "2016", 1, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"BA", "2016", 1, "G", "-"},
        {"BA", "2015", 35, "A",
         "[UG|BALCO|FONGRUPO|VINGRUPO|VINCODIGO|ANO_CONTRATO|NUMCONTRATO|FORN_TIPO|FORN_IDENT|DATA_XML]"},
    };
    for (const Caso &c : casos)
        confere(c);
    // Within the older set type 8 still changes once: 14 names in 2013 and 16 in 2014, the same
    // number of columns as the 2014 select text in the table.
    conta("BA", "2013", 8, "A", 14);
    conta("BA", "2014", 8, "A", 16);
    // BA converts the exercise whatever the type, even 500, since the year decides which set of
    // types applies.
    for (int t : {0, 3, 500})
        EXPECT_THROW(campos("BA", "abc", t, "A"), ErroPCASP) << t;
}

// In PB and PE the "G" texts mostly build a single key by joining columns with ||, often dropping
// the dots with REPLACE, where other states return a comma-separated list. PA has no answer for
// the "G" row tested.
TEST(CamposTCE, PaPbPe)
{
    // PB type 7 pads FORN_IDENT on the left to 14 characters, so 123 becomes 00000000000123. PE
    // type 3 used the whole CODRE in 2017; from 2018 it takes the first 8 characters plus '000',
    // which makes the 11 that RIGHT keeps, and in 2021 FONRO replaces VINGRUPO with VINCODIGO. PA
    // type 7 has six array members, the last two empty.
    const Caso casos[] = {
        {"PA", "2024", 0, "A", "[UG|BALCO|EVTCE|HISTOTCE]"},
        {"PA", "2024", 0, "S", "CONDIA_TCE.UG,CONDIA_TCE.BALCO "},
        {"PA", "2024", 7, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT||]"},
        {"PA", "2024", 7, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
        {"PA", "2024", 6, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT]"},
        {"PA", "2024", 16, "A", "-"},
        {"PA", "2024", 1, "G", "-"},
        {"PA", "2024", 18, "A", "[UG|BALCO|ISF|EVTCE|HISTOTCE]"},
        {"PA", "2024", 4, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "},
        {"PB", "2021", 4, "A", "[UG|BALCO|CODRE|VINCODIGO_TCE]"},
        {"PB", "2022", 4, "A", "[UG|BALCO|CODRE|FONCODIGO]"},
        {"PB", "2016", 4, "G", "REPLACE(CONDIA_TCE.CODRE,'.','') "},
        {"PB", "2021", 3, "G", "COALESCE(VINCODIGO.VINCODIGO_TCE, '00')"},
        {"PB", "2022", 3, "G", "CONDIA_TCE.FONCODIGO"},
        {"PB", "2024", 0, "G", "'Sem conta corrente'"},
        {"PB", "2024", 11, "A", "-"},
        {"PB", "abc", 3, "A", "[UG|BALCO|VINGRUPO|VINCODIGO]"},
        {"PB", "abc", 7, "G",
         "COALESCE(RIGHT('00000000000000'||CONDIA_TCE.FORN_IDENT,14), '00000000000000')||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
        {"PE", "2017", 3, "G",
         "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')"},
        {"PE", "2018", 3, "G",
         "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')"},
        {"PE", "2021", 3, "G",
         "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.FONRO)), '.', '')"},
        {"PE", "2021", 4, "G",
         "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.FONRO)),'.','') "},
        {"PE", "2015", 5, "G",
         "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','') "},
        {"PE", "2014", 7, "G", "VINCODIGO.VINCODIGO_TCE "},
        {"PE", "2021", 5, "S",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.FONRO "},
        {"PE", "2020", 7, "A", "[UG|BALCO|VINGRUPO|VINCODIGO]"},
        {"PE", "2021", 7, "A", "[UG|BALCO|FONRO]"},
        {"PE", "abc", 6, "A", "[UG|BALCO|BANCO|AGENCIA|DVAGENCIA|CONTA_XML|DVCONTA_XML|ISF]"},
        {"PE", "2024", 8, "A", "-"},
    };
    for (const Caso &c : casos)
        confere(c);
    // In 2016 this text was only CODRE without its dots, as the table shows; in 2017 it goes on
    // with a CASE and the linked code.
    EXPECT_TRUE(campos("PB", "2017", 4, "G")
                    .toString()
                    .endsWith(u" end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE"_s));
    // The key text stays the same from 2017 to 2022, although the array of this type changes in
    // 2022 from VINCODIGO_TCE to FONCODIGO.
    EXPECT_EQ(campos("PB", "2022", 4, "G"), campos("PB", "2017", 4, "G"));
    // Seven names in the array, against six columns in the select text of the same type and
    // exercise.
    conta("PE", "2021", 5, "A", 7);
    // Whether the year is read depends on type and mode together: PB type 3 throws here for "G",
    // yet its array row above answers for "abc". The first element is written as std::tuple so
    // that the braced ones after it take its type.
    for (auto [uf, t, m] : {std::tuple{"PB", 3, "G"}, {"PB", 4, "A"}, {"PB", 5, "G"}, {"PE", 2, "A"}, {"PE", 7, "S"}})
        EXPECT_THROW(campos(uf, "abc", t, m), ErroPCASP) << uf << t << m;
}

// RO has the most year bands of these tests, and a type number is tied to its exercise: the list
// that type 24 gives in 2024 is the one type 25 gives in 2025.
TEST(CamposTCE, Ro)
{
    // Type 1 shows the bands: 8 names in 2016, 3 in 2017 and 2020, 7 in 2021 and 2023, and 6 in
    // 2024, where FONINDUSO also moves behind FONCODIGO. Types can disappear as well: 10 is
    // answered in 2022 but not in 2024. In type 28 the array has NUMEROATO before ATO_ANO and the
    // select text the other way round.
    const Caso casos[] = {
        {"RO", "2016", 1, "A", "[UG|BALCO|FONGRUPO|FONCODIGO|FONRO|VINGRUPO|VINCODIGO|ISF]"},
        {"RO", "2016", 1, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00')AS FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0)AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"RO", "2017", 1, "A", "[UG|BALCO|ISF]"},
        {"RO", "2020", 1, "A", "[UG|BALCO|ISF]"},
        {"RO", "2021", 1, "A", "[UG|BALCO|FONINDUSO|FONGRUPO|FONCODIGO|FONRO|CODRE]"},
        {"RO", "2023", 1, "A", "[UG|BALCO|FONINDUSO|FONGRUPO|FONCODIGO|FONRO|CODRE]"},
        {"RO", "2024", 1, "A", "[UG|BALCO|FONGRUPO|FONCODIGO|FONINDUSO|FONRO]"},
        {"RO", "2018", 5, "A", "-"},
        {"RO", "2016", 5, "A", "-"},
        {"RO", "2022", 5, "A", "[UG|BALCO|BANCO|AGENCIA|CONTA|FONINDUSO|FONGRUPO|FONCODIGO|FONRO]"},
        {"RO", "2023", 4, "G", "-"},
        {"RO", "2024", 0, "G", "-"},
        {"RO", "2024", 4, "G", "  CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
        {"RO", "2024", 4, "S", "  CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
        {"RO", "2024", 25, "A", "-"},
        {"RO", "2025", 25, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT|PROCESSO|ANO_CONV|NUMCONV|DTREF]"},
        {"RO", "2024", 24, "A", "[UG|BALCO|FORN_TIPO|FORN_IDENT|PROCESSO|ANO_CONV|NUMCONV|DTREF]"},
        {"RO", "2024", 10, "A", "-"},
        {"RO", "2024", 37, "A", "-"},
        {"RO", "2022", 10, "A", "[UG|BALCO|DIVIDA]"},
        {"RO", "2022", 3, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.CDCATEC, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO "},
        {"RO", "2025", 28, "S",
         "  CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO_PNCP, CONDIA_TCE.ATO_ANO, CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPO_MOV, CONDIA_TCE.NUMCONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.PROCESSO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"},
        {"RO", "2025", 28, "A",
         "[UG|BALCO|CONTRATO_PNCP|NUMEROATO|ATO_ANO|TIPO_MOV|NUMCONTRATO|ANO_CONTRATO|PROCESSO|FORN_TIPO|FORN_IDENT]"},
        {"RO", "2025", 43, "A",
         "[UG|BALCO|EXERC_COMPET|MES|ESTORNO|TIPO_MOV|CODRE|FONGRUPO|FONCODIGO|FONINDUSO|FONRO]"},
    };
    for (const Caso &c : casos)
        confere(c);
    // Eight pieces in the text against six names in the array, another pair that has to be checked
    // separately.
    conta("RO", "2022", 14, "S", 8);
    conta("RO", "2022", 14, "A", 6);
    // Type 44, one past the highest type answered in the table, and -1 get no answer in any of
    // these four exercises.
    for (const char *ano : {"2016", "2020", "2023", "2024"}) {
        confere({"RO", ano, 44, "A", "-"});
        confere({"RO", ano, -1, "A", "-"});
    }
    // The conversion comes before the type is looked at: a bad year throws even for type 44, which
    // has no answer in the exercises tried above.
    EXPECT_THROW(campos("RO", "abc", 44, "A"), ErroPCASP);
}

// PR goes by type alone in these rows, RR also by exercise for type 1, and SE is tested in a
// single exercise.
TEST(CamposTCE, PrRrSe)
{
    // RR type 1 in 2018 treats an empty text as missing before casting: with FONGRUPOTCE '' and
    // FONGRUPO '5' the result is 5, and with both empty it is 0. In 2019 the four source columns
    // replace it. An unknown mode with a bad year, "X" with "abc", gives no answer instead of
    // throwing. PR type 0 selects VINGRUPO and VINCODIGO, which its array leaves out.
    const Caso casos[] = {
        {"PR", "2024", 0, "A", "[UG|BALCO|ISF]"},
        {"PR", "2024", 0, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"PR", "2024", 0, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"PR", "2024", 2, "G", "-"},
        {"PR", "2024", 1, "A", "-"},
        {"PR", "2024", 15, "A", "[UG|BALCO|CODLO|UO|UE|DATA_XML|ANO_DOC|NDOC]"},
        {"PR", "2024", 16, "A", "-"},
        {"RR", "2018", 1, "A", "[UG|BALCO|FONGRUPO|ISF]"},
        {"RR", "2018", 1, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS FONGRUPO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"RR", "2018", 1, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER), COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"RR", "2019", 1, "A", "[UG|BALCO|FONINDUSO|FONGRUPO|FONCODIGO|FONRO|ISF]"},
        {"RR", "2024", 2, "A",
         "[UG|FONINDUSO|FONGRUPO|FONCODIGO|BALCO|BANCO|AGENCIA|DVAGENCIA|CONTA_XML|DVCONTA_XML|CONTA_TIPO|ISF]"},
        {"RR", "2024", 0, "G", "-"},
        {"RR", "2024", 22, "A", "-"},
        {"RR", "abc", 3, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"RR", "abc", 1, "X", "-"},
        {"RR", "2024", 17, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.ANO_DOC "},
        {"SE", "2024", 0, "G", "-"},
        {"SE", "2024", 4, "A", "[UG|IE|BALCO|CODRE|FONRO|ISF]"},
        {"SE", "2024", 2, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE"},
        {"SE", "2024", 13, "S",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.DTREF, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC_TIPO "},
        {"SE", "2024", 21, "A", "[UG|BALCO|ISF]"},
        {"SE", "2024", 22, "A", "-"},
    };
    for (const Caso &c : casos)
        confere(c);
    // Here FONINDUSO comes after FONGRUPO and FONCODIGO, while the RR arrays of types 1 and 2 put
    // it first.
    EXPECT_TRUE(campos("RR", "2024", 15, "G")
                    .toString()
                    .contains(u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONINDUSO"_s));
    EXPECT_TRUE(campos("SE", "2024", 16, "S")
                    .toString()
                    .contains(u"CONDIA_TCE.CONTA, CONDIA_TCE.NDOC_TIPO, CONDIA_TCE.PKEMP"_s));
    // Type 12 does read the exercise, unlike type 3 in the table, which answers for "abc".
    EXPECT_THROW(campos("RR", "abc", 12, "G"), ErroPCASP);
}

// MG adds the modes "TCES", "TCEG" and "AP" to the usual ones, and its answers can include the
// source expression given by the caller.
TEST(CamposTCE, Mg)
{
    // Type 16 in "TCES" places that expression bare in 2020; in 2022 it is wrapped so that it
    // counts only when the ISF value is 'F' and is NULL otherwise. Type 17 answers "AP" from 2023
    // and not in 2022. Type 29 has no answer in 2020 and five names in 2021.
    const Caso casos[] = {
        {"MG", "2020", 29, "A", "-"},
        {"MG", "2020", 29, "TCES", "-"},
        {"MG", "2021", 29, "A", "[UG|BALCO|FONCODIGO|VINGRUPO|ISF]"},
        {"MG", "2024", 5, "A", "-"},
        {"MG", "2024", 0, "G", "-"},
        {"MG", "2024", 0, "TCES", "-"},
        {"MG", "2020", 0, "A", "[UG|BALCO|ISF]"},
        {"MG", "2020", 16, "TCES",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, FONTE_MG_EXPR AS FONTERECURSO "},
        {"MG", "2022", 16, "TCES",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CASE   WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN FONTE_MG_EXPR   ELSE NULL END AS FONTERECURSO "},
        {"MG", "2023", 17, "AP", "[UG|BALCO|ISF|CONTA]"},
        {"MG", "2022", 17, "AP", "-"},
        {"MG", "2024", 21, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0), CONDIA_TCE.VINGRUPO"},
        {"MG", "2020", 14, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"},
        {"MG", "2020", 13, "TCEG",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO"},
    };
    for (const Caso &c : casos)
        confere(c);
    // The select text of type 20 computes TIPORECURSO in 2023, where the ELSE branch puts '2'
    // before ANO_DOC, so 2022 gives '22022'. In 2024 it reads the TIPO_RECURSO column directly.
    EXPECT_TRUE(
        campos("MG", "2023", 20, "TCES").toString().endsWith(u"ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO  "_s));
    EXPECT_TRUE(campos("MG", "2024", 20, "TCES").toString().endsWith(u", CONDIA_TCE.TIPO_RECURSO TIPORECURSO "_s));
    // In 2023 the grouping text already ends with the plain TIPO_RECURSO, although the select text
    // of that year computes the value; in 2020 it stops at ANO_DOC.
    EXPECT_TRUE(
        campos("MG", "2023", 20, "TCEG").toString().endsWith(u", CONDIA_TCE.ANO_DOC, CONDIA_TCE.TIPO_RECURSO"_s));
    EXPECT_TRUE(campos("MG", "2020", 20, "TCEG").toString().endsWith(u"CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC"_s));
    // Type 29 keeps growing: five names in 2021, nine in 2024 and thirteen in 2025. Its third name
    // also changes, from FONCODIGO in 2021 to DIVIDACONSOLIDADA in 2024.
    conta("MG", "2024", 29, "A", 9);
    EXPECT_EQ(campos("MG", "2024", 29, "A").toStringList().at(2), u"DIVIDACONSOLIDADA"_s);
    conta("MG", "2025", 29, "A", 13);
    // For type 11 the "TCES" and "TCEG" texts take the unit code from TABUNIDADE, so a query using
    // them needs that table. The plain "S" text must not mention it, or queries without the table
    // would fail.
    const QString t11 = campos("MG", "2020", 11, "TCES").toString();
    EXPECT_TRUE(t11.contains(u"TABUNIDADE.CODTCE"_s)) << t11.toStdString();
    EXPECT_TRUE(campos("MG", "2020", 11, "TCEG").toString().contains(u"TABUNIDADE.CODTCE"_s));
    EXPECT_FALSE(campos("MG", "2020", 11, "S").toString().contains(u"TABUNIDADE"_s));
    // As in RO, the year is converted before the type is judged, so "abc" throws for type 99.
    EXPECT_THROW(campos("MG", "abc", 99, "A"), ErroPCASP);
}
