// The engine's MSC complements, source-complement lists and further questions on a real
// reference database and exercise database, as db/ builds them: every table and column the
// engine's statements read is in the schema.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/PCASP.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Brings up both databases and the engine for one state and exercise, so a test can hold several
// of them side by side, each on its own data.
struct Motor
{
    // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
    // goes first, while the databases and connections it was given still exist.
    BasesPCASP b;
    std::shared_ptr<IPCASP> e;

    // The text in movimento is appended after the COMMIT of the client row, so a script passed
    // here has to end with its own COMMIT.
    explicit Motor(const char *uf = "SP", const char *ano = "2024", const QString &movimento = {})
    {
        // Closed first, so this connection does not hold the reference database open while the
        // fixture script is loaded into it.
        b.conexaoPCASP.close();
        b.ref.runSql(lerFixture(QStringLiteral("fixture_msc.sql")));
        // State and exercise go both into this CADCLI row and into Create below, and DB 1 is the
        // number passed as Create's last argument; these have to stay in step.
        b.sqlExercicio(
            QStringLiteral(
                "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (1, 1, '%1', '%2', 'S', '1');\nCOMMIT;\n")
                .arg(QLatin1String(uf), QLatin1String(ano))
            + movimento);
        e = TPCASP::Create(QString::fromLatin1(uf), QString::fromLatin1(ano), b.acesso(), 1);
    }
};

} // namespace

TEST(MSC, NaturesAgainstTheNationalCatalogue)
{
    Motor m;
    // The flag decides about the synthetic code: detail 01 passes with true, while detail 00 is
    // refused with true and accepted with false.
    EXPECT_TRUE(m.e->ValidaNaturezaMSC(u"3.3.90.30.01"_s, true));
    EXPECT_FALSE(m.e->ValidaNaturezaMSC(u"3.3.90.30.00"_s, true));
    EXPECT_TRUE(m.e->ValidaNaturezaMSC(u"3.3.90.30.00"_s, false)); // the synthetic row
    EXPECT_FALSE(m.e->ValidaNaturezaMSC(u"3.3.90.30"_s, false)); // shorter code, empty detail
    EXPECT_FALSE(m.e->ValidaNaturezaMSC(u"3.3.90.31.01"_s, false));

    // The expected prefix gets shorter from case to case: 339030 keeps six digits, 3190 four and 3
    // a single one. The last two, 99999999 and -1, are no prefix of the code asked, so a caller
    // cannot assume that the filter begins with the digits it passed.
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3.3.90.30.01"_s, u""_s), u" TABCATEC.CATEC LIKE '339030%' "_s);
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3.1.90.11.01"_s, u""_s), u" TABCATEC.CATEC LIKE '3190%' "_s);
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3.2.90.11.01"_s, u""_s), u" TABCATEC.CATEC LIKE '3%' "_s);
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"7.1.90.11.01"_s, u""_s), u" TABCATEC.CATEC LIKE '99999999%' "_s);
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"4.4.90.51.00"_s, u""_s), u" TABCATEC.CATEC LIKE '-1%' "_s);
    // SP widens 3.3.90.93.98 by the element 98.
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3.3.90.93.98"_s, u""_s),
              u" (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "_s);
    // A quote in the code cannot leave the literal.
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3'"_s, u""_s), u" TABCATEC.CATEC LIKE '3%' "_s);
}

TEST(MSC, GoSearchesTheElementOfTheOtherGroupAndOtherStatesWiden)
{
    Motor go("GO");
    // The element 94 is kept and the group digit changes from 3 to 1: 3.3.90.94.00 is searched as
    // 319094, not 339094.
    EXPECT_EQ(go.e->FiltroNaturezaMSC(u"3.3.90.94.00"_s, u""_s), u" TABCATEC.CATEC LIKE '319094%' "_s);
    Motor rs("RS");
    // The two extra alternatives are joined by OR inside one outer pair of parentheses, so the
    // whole can be combined with AND without changing its meaning.
    EXPECT_EQ(
        rs.e->FiltroNaturezaMSC(u"3.3.20.01.01"_s, u""_s),
        u" (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "_s);
    // The complement replaces the detail in the tested code.
    EXPECT_EQ(
        rs.e->FiltroNaturezaMSC(u"3.3.20.01.99"_s, u"01"_s),
        u" (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "_s);
    // Counterpart of the case above: with no complement the detail stays 99 instead of becoming
    // 01, and the filter falls back to the single prefix 332001.
    EXPECT_EQ(rs.e->FiltroNaturezaMSC(u"3.3.20.01.99"_s, u""_s), u" TABCATEC.CATEC LIKE '332001%' "_s);
}

TEST(MSC, EmptyCatalogueAnswersWithoutLooking)
{
    // The fixture holds no natures for 2030, so a code that is valid in 2024 is refused here. The
    // filter comes back as an empty text, not as a condition that matches nothing, and whoever
    // pastes it into a statement has to allow for that.
    Motor m("SP", "2030");
    EXPECT_FALSE(m.e->ValidaNaturezaMSC(u"3.3.90.30.01"_s, false));
    EXPECT_EQ(m.e->FiltroNaturezaMSC(u"3.3.90.30.01"_s, u""_s), u""_s);
    EXPECT_EQ(m.e->RetornaNaturezasMSC().count(), 0);
}

TEST(MSC, SqlPartsByBand)
{
    Motor m("SP", "2017");
    // The first argument is the band and the second the part of the statement: S the column list,
    // L the joins, G the grouping. The S text ends with a comma and a blank because more columns
    // follow it, whereas the G text starts with a comma because it continues a list.
    const QString s = m.e->SQLInfoComplementarMSC(3, u"S"_s).toString();
    EXPECT_TRUE(s.startsWith(u"C.CONTA_MATRIZ AS PO, "_s)) << s.toStdString();
    EXPECT_TRUE(s.contains(u"stn_sql"_s)) << s.toStdString();
    EXPECT_TRUE(s.endsWith(u", "_s));
    EXPECT_EQ(
        m.e->SQLInfoComplementarMSC(3, u"G"_s).toString(),
        u" , C.CONTA_MATRIZ, CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','2') THEN CASE WHEN coalesce(a.isf, "
        "X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' ELSE '2' END END"_s);
    EXPECT_TRUE(m.e->SQLInfoComplementarMSC(4, u"S"_s).toString().contains(u" AS CF, "_s));
    EXPECT_EQ(m.e->SQLInfoComplementarMSC(1, u"L"_s).toString(), u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "_s);
    // RE hangs on D.CODRE_ORIGEM, so it has to come after the join that introduces D; the check on
    // the end of the text holds that order.
    EXPECT_TRUE(m.e->SQLInfoComplementarMSC(6, u"L"_s).toString().endsWith(
        u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "_s));
    // Band 0 is a known band with nothing to add: its text is empty but the QVariant is valid. A
    // lower-case part or band 10 gives an invalid one. As toString() is empty in both cases,
    // isValid() is what tells them apart.
    EXPECT_EQ(m.e->SQLInfoComplementarMSC(0, u"S"_s).toString(), u""_s);
    EXPECT_TRUE(m.e->SQLInfoComplementarMSC(0, u"S"_s).isValid());
    EXPECT_FALSE(m.e->SQLInfoComplementarMSC(1, u"s"_s).isValid());
    EXPECT_FALSE(m.e->SQLInfoComplementarMSC(10, u"S"_s).isValid());

    Motor m18("SP", "2018");
    // Band 9 has no text in 2018 for S, L or G, although the Fonro variant further down does
    // answer for band 9 in 2024.
    for (const char *p : {"S", "L", "G"})
        EXPECT_FALSE(m18.e->SQLInfoComplementarMSC(9, QString::fromLatin1(p)).isValid()) << p;
    // The joins add up with the band: TABEMPRESA alone for band 1 above, then TABCATEC and
    // TABFUNCAOSUBFUNCAO as well for band 7. The aliases C, D and E are what the S and G texts
    // refer to, so they cannot be renamed on one side alone.
    EXPECT_EQ(m18.e->SQLInfoComplementarMSC(7, u"L"_s).toString(),
              u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC "
              " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "_s);
    // Counting the aliases checks how many columns band 8 delivers without fixing their text.
    EXPECT_EQ(m18.e->SQLInfoComplementarMSC(8, u"S"_s).toString().count(u" AS "_s), 4);

    // SP in 2024: 9 levels, the found row's origin.
    Motor m24("SP", "2024");
    const QString l = m24.e->SQLInfoComplementarMSC(6, u"L"_s).toString();
    EXPECT_TRUE(l.contains(u" LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '97%'"_s))
        << l.toStdString();
    // F is the row found for the code and D the row it originates from. D's condition reads
    // F.CODRE_ORIGEM, so the join of F has to stand first.
    EXPECT_TRUE(l.contains(
        u" AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "_s))
        << l.toStdString();
}

TEST(MSC, FonroPartsFrom2022)
{
    Motor m21("SP", "2021");
    // 2021 and 2024 stand on either side of the first exercise that has these parts; before it the
    // answer is an invalid QVariant, not an empty text.
    EXPECT_FALSE(m21.e->SQLInfoComplementarMSCFonro(1, u"S"_s).isValid());
    Motor m("SP", "2024");
    // Part A answers with a list of key column names instead of SQL text. Band 9 gives eight
    // names, while band 0 gives just UG and BALCO.
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(9, u"A"_s).toStringList(),
              QStringList({u"UG"_s, u"BALCO"_s, u"CDCATEC"_s, u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"FONRO"_s, u"ANO_DOC"_s,
                           u"NDOC"_s}));
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(0, u"A"_s).toStringList(), QStringList({u"UG"_s, u"BALCO"_s}));
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(2, u"S"_s).toString().count(u" AS "_s), 2);
    EXPECT_TRUE(m.e->SQLInfoComplementarMSCFonro(7, u"G"_s).toString().contains(u"A.CDFUNCAO, A.CDSUBFUNCAO"_s));
    // Band 3 must not bring the literal '0' into its grouping text.
    EXPECT_FALSE(m.e->SQLInfoComplementarMSCFonro(3, u"G"_s).toString().contains(u"'0'"_s));
    Motor m25("SP", "2025");
    const QString s = m25.e->SQLInfoComplementarMSCFonro(2, u"S"_s).toString();
    // In 2025 band 2 yields at least FP, FR and CO, where 2024 gave two aliases in all. FR is the
    // first four characters of FONRO, and CO closes the list.
    EXPECT_TRUE(s.contains(u"END AS FP, SUBSTRING(A.FONRO FROM 1 FOR 4) AS FR, "_s)) << s.toStdString();
    EXPECT_TRUE(s.endsWith(u" AS CO, "_s)) << s.toStdString();
}

TEST(Questoes, AuxiliaryFileCatalogueMaterialAndPlan)
{
    Motor m;
    EXPECT_EQ(m.e->RetornaArquivoAuxiliar(u"layout.txt"_s).toString(), u"linha 1\nlinha 2"_s);
    // A file name that is not stored gives a null QVariant, so a caller can tell it from a file
    // that was found.
    const QVariant ausente = m.e->RetornaArquivoAuxiliar(u"nao-existe.txt"_s);
    EXPECT_TRUE(ausente.isNull());
    // Read as SQL, this name would make the condition true and return some row; a null answer
    // shows that it was compared as plain text.
    EXPECT_TRUE(m.e->RetornaArquivoAuxiliar(u"x' or '1'='1"_s).isNull());
    const TDadosPCASP n = m.e->RetornaNaturezasMSC();
    EXPECT_EQ(n.count(), 7);
    EXPECT_GE(n.coluna(u"DESCRICAO"_s), 0);

    EXPECT_TRUE(m.e->NaturezaDeMaterial(u"3.3.90.30.01"_s));
    EXPECT_FALSE(m.e->NaturezaDeMaterial(u"3.3.71.30.01"_s));
    EXPECT_FALSE(m.e->NaturezaDeMaterial(u"3.3.50.30.01"_s));
    EXPECT_FALSE(m.e->NaturezaDeMaterial(u"3.3.90.32.00"_s));
    EXPECT_TRUE(m.e->PlanoUFHabilitado2022()); // the standard plan
    // Element 32 does count as material in MT, but the exercise matters: true in 2020, false in
    // 2019.
    Motor mt("MT", "2020");
    EXPECT_TRUE(mt.e->NaturezaDeMaterial(u"3.3.90.32.00"_s));
    Motor mt19("MT", "2019");
    EXPECT_FALSE(mt19.e->NaturezaDeMaterial(u"3.3.90.32.00"_s));
    // The same state answers true for 2024 and false for 2021, so the exercise takes part in the
    // decision.
    Motor sp21("SP", "2021");
    EXPECT_FALSE(sp21.e->PlanoUFHabilitado2022());
}

// Each probe of the movement question over the exercise's own tables: the entity units
// (one extinct before the exercise, one starting after its first day), a ledger line of
// 1 January (never counted) and one of March, a commitment of January, its liquidation in
// June, a budget change of July and a revenue entry of May (of entity 2); every month
// asked, for every entity and for each one.
TEST(Questoes, MovementOfAPeriod)
{
    // The DESALD and RECALP rows carry no unit of their own. They reach one through the FICHA they
    // share with DESDIS (10, unit 1) and RECDIS (20, unit 2), so changing a FICHA here moves the
    // movement to another unit.
    const QString mov = QStringLiteral(
        "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME, ABERTURA_DIARIO) VALUES (1, 1, 'Prefeitura', NULL);\n"
        "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME, ABERTURA_DIARIO, DATA_EXT) VALUES (2, 2, 'Extinta', 'S', '2023-06-30');\n"
        "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME, ABERTURA_DIARIO, DATA_INICIO) VALUES (3, 3, 'Nova', 'S', '2024-03-01');\n"
        "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME, ABERTURA_DIARIO) VALUES (4, 4, 'Sem diario', 'N');\n"
        "INSERT INTO DESCON (FICHA, CONTA, EMPRESA) VALUES (1, '111', 1);\n"
        "INSERT INTO DESCON_DETALHE (FICHA, CONTA, CONTAD) VALUES (1, '111', 1);\n"
        "INSERT INTO ORDCAI (FICHA, REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (1, 1, '111', 1, '2024-01-01', 10, 0);\n"
        "INSERT INTO ORDCAI (FICHA, REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (1, 2, '111', 1, '2024-03-05', 0, 5);\n"
        "INSERT INTO DESDIS (PK_DESDIS, FICHA, EMPRESA, EXTRA) VALUES (1, 10, 1, 'N');\n"
        "INSERT INTO DESPES (PK_DESPES, FICHA, PKEMP, VADEM, DATAE) VALUES (1, 10, 1, 100, '2024-01-15');\n"
        "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, VADEM, DATAE) VALUES (1, 1, 1, 40, '2024-06-10');\n"
        "INSERT INTO DESALD (PK_DESALD, FICHA, NLANC, VALOR, DTLAN) VALUES (1, 10, 1, 25, '2024-07-01');\n"
        "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EMPRESA, EXTRA) VALUES (1, 20, '1112', 2, 'N');\n"
        "INSERT INTO RECALP (FICHA, NLANC, VALOR, DTLAN) VALUES (20, 1, 50, '2024-05-02');\n"
        "COMMIT;\n");
    Motor m("SP", "2024", mov);
    // Month 0 asks about the units themselves and not about entries: with a unit code, whether
    // that one qualifies at the start of the exercise; with an empty code, whether one of them
    // does.
    EXPECT_TRUE(m.e->PossuiMovimento(0, u""_s));
    // Unit 1 has a NULL ABERTURA_DIARIO and still qualifies, so NULL is not treated like the 'N'
    // of unit 4.
    EXPECT_TRUE(m.e->PossuiMovimento(0, u"1"_s));
    EXPECT_FALSE(m.e->PossuiMovimento(0, u"2"_s)); // extinct before the exercise
    EXPECT_FALSE(m.e->PossuiMovimento(0, u"3"_s)); // starts after 1 January
    EXPECT_FALSE(m.e->PossuiMovimento(0, u"4"_s)); // keeps no diary
    EXPECT_FALSE(m.e->PossuiMovimento(0, u"9"_s)); // no such unit
    // The months with movement, for all units, unit 1 and unit 2.
    const QString todas = QStringLiteral("1,3,5,6,7"), um = QStringLiteral("1,3,6,7"), dois = QStringLiteral("5");
    // January is in the lists through the commitment of 15 January, as the ledger line of the 1st
    // does not count. Months 13 and 14 are in no list and must answer false with this data.
    for (int mes = 1; mes <= 14; ++mes) {
        SCOPED_TRACE(mes);
        const QString s = QString::number(mes);
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), u""_s), todas.split(QLatin1Char(',')).contains(s));
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), u"1"_s), um.split(QLatin1Char(',')).contains(s));
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), u"2"_s), dois.split(QLatin1Char(',')).contains(s));
    }
    // Above 14 every probe compares the month with an empty text: nothing matches.
    EXPECT_FALSE(m.e->PossuiMovimento(15, u""_s));
    // The unit code stays one quoted value: the server refuses it as a number instead of
    // reading a condition out of it.
    try {
        // FAIL below leaves the test at once, so a call that returns normally cannot pass
        // unnoticed.
        m.e->PossuiMovimento(1, u"1' or '1'='1"_s);
        FAIL() << "the code was not refused";
    } catch (const std::exception &e) {
        // The server's message has to quote the complete code, inner quotes included; this shows
        // that it arrived as one value and was not cut at the first quote.
        EXPECT_NE(std::string(e.what()).find("conversion error from string \"1' or '1'='1\""), std::string::npos)
            << e.what();
    }
}

// Every slot of the interface answers on one fixture (SP, 2024, standard plan): none is
// left without its rule.
TEST(Questoes, EverySlotAnswers)
{
    Motor m;
    // A plain reference into the shared pointer held by m, valid as long as m lives. The number
    // after each check is the slot it exercises.
    IPCASP &e = *m.e;
    EXPECT_EQ(e.GetVersaoEventos(), 2700); // 3
    EXPECT_TRUE(e.VersaoEventosMinima(2700)); // 4
    EXPECT_EQ(e.RetornaContasDespesa(u"3.3.90.30.01"_s)->GetContaDebito(), u"331110100"_s); // 5
    EXPECT_EQ(e.RetornaContasReceita(u"1.1.1.2.50.0.1.00.00"_s)->GetCONTA_BALCO_PATRIM_V(), u"411250100"_s); // 6
    EXPECT_TRUE(e.GetUtilizaPcasp()); // 7
    EXPECT_FALSE(e.UtilizaSubdesdobro()); // 8
    EXPECT_TRUE(e.GetUtilizaPlanoPadrao()); // 9
    EXPECT_EQ(e.GetUF_RECEITA(), u"SP"_s); // 10
    EXPECT_EQ(e.GetUF_DESPESA(), u"SP"_s); // 11
    EXPECT_EQ(e.GetUF_PLANO(), u"SP"_s); // 12
    EXPECT_TRUE(e.UtilizaNovaEstrutura()); // 13
    EXPECT_EQ(e.QuantidadeNiveis(), 9); // 14
    EXPECT_EQ(e.MascaraReceita(), u"0000\\.00\\.0\\.0\\.00\\.00;1;_"_s); // 15
    EXPECT_EQ(e.MascaraFonte(), u"9.999;1;"_s); // 16
    EXPECT_EQ(e.TamanhoSubdesdobro(u"RO"_s), 6); // 17
    EXPECT_EQ(e.RetornaContraPartida(u"211110101"_s), u"211110102"_s); // 18
    EXPECT_EQ(e.CamposInfoComplementarTCE(13, u"A"_s).toStringList(), QStringList({u"UG"_s, u"BALCO"_s})); // 19
    EXPECT_TRUE(e.SQLInfoComplementarMSC(1, u"S"_s).toString().startsWith(u"C.CONTA_MATRIZ AS PO"_s)); // 20
    EXPECT_EQ(e.SQLInfoComplementarMSCFonro(1, u"A"_s).toStringList(), QStringList({u"UG"_s, u"BALCO"_s})); // 21
    // Asked in capitals, while the test above asks for layout.txt and gets the same content: the
    // name is matched without regard to case.
    EXPECT_EQ(e.RetornaArquivoAuxiliar(u"LAYOUT.TXT"_s).toString(), u"linha 1\nlinha 2"_s); // 22
    EXPECT_FALSE(e.FiltroRecursoProprio(u"F"_s).isEmpty()); // 23
    EXPECT_TRUE(e.ValidaNaturezaMSC(u"3.3.90.30.01"_s, true)); // 24
    EXPECT_EQ(e.FiltroNaturezaMSC(u"3.3.90.30.01"_s, u""_s), u" TABCATEC.CATEC LIKE '339030%' "_s); // 25
    EXPECT_FALSE(e.FiltroFonteEmendas(u"F"_s, 1).isEmpty()); // 26
    EXPECT_FALSE(e.FiltroFonteVinculacao(u"F"_s, 1).isEmpty()); // 27
    EXPECT_FALSE(e.FiltroFonteCategoria(u"F"_s, u""_s, grCrecheProprio).isEmpty()); // 28
    EXPECT_FALSE(e.PossuiMovimento(13, u""_s)); // 29
    // One combo serves both loads. Each call replaces the earlier entries: after the second, the
    // list starts 0, 1010, 1001, 1002 and the 1070 of the first is no longer behind the 0.
    ComboComplementos c;
    EXPECT_TRUE(e.CarregaComplementoFonte(&c, u"1.540"_s, u"D"_s, u""_s, u""_s, 0)); // 30
    EXPECT_EQ(c.values, QStringList({u"0"_s, u"1070"_s}));
    EXPECT_TRUE(e.CarregaComplementoFonteV2(&c, u"1.500"_s, 0)); // 31
    EXPECT_EQ(c.values.mid(0, 4), QStringList({u"0"_s, u"1010"_s, u"1001"_s, u"1002"_s}));
    EXPECT_EQ(e.RetornaNaturezasMSC().count(), 7); // 32
    EXPECT_TRUE(e.NaturezaDeMaterial(u"3.3.90.30.01"_s)); // 33
    EXPECT_TRUE(e.PlanoUFHabilitado2022()); // 34
    // Starts empty; Assign has to fill it with an engine, and the ASSERT stops the test before a
    // null pointer would be used.
    std::shared_ptr<IPCASP> copia; // 35
    e.Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetUF_PLANO(), u"SP"_s);
    EXPECT_TRUE(copia->ValidaNaturezaMSC(u"3.3.90.30.01"_s, true)); // its own catalogue, loaded again
}

// The key columns go by the state of the account plan: MG on the standard plan answers as SP,
// MS (own plan) by its own table, with its exercise.
TEST(Questoes, KeyColumnsByThePlansState)
{
    Motor mg("MG", "2023");
    EXPECT_EQ(mg.e->GetUF_PLANO(), u"SP"_s);
    // Part S prefixes each column with its table and returns one text, while part A, used for the
    // same number 13 in the slot test, returns the bare names as a list.
    EXPECT_EQ(mg.e->CamposInfoComplementarTCE(13, u"S"_s).toString(), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s);
    EXPECT_FALSE(mg.e->CamposInfoComplementarTCE(17, u"AP"_s).isValid());
    Motor ms("MS", "2024");
    EXPECT_EQ(ms.e->GetUF_PLANO(), u"MS"_s);
    // The own table of MS answers 99 with a valid but empty text, unlike the invalid answer of MG
    // above. A valid QVariant is therefore no proof that there are columns to use.
    const QVariant v = ms.e->CamposInfoComplementarTCE(99, u"S"_s);
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.toString(), u""_s);
    EXPECT_EQ(ms.e->CamposInfoComplementarTCE(14, u"A2"_s).toStringList().size(), 7);
}
