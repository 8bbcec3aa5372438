// The engine's MSC complements, source-complement lists and further questions on a real
// reference database and exercise database, as db/ builds them: every table and column the
// engine's statements read is in the schema.
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/PCASP.h"

#include <gtest/gtest.h>

namespace {

struct Motor
{
    BasesPCASP b;
    std::shared_ptr<IPCASP> e;

    explicit Motor(const char *uf = "SP", const char *ano = "2024", const QString &movimento = {})
    {
        b.conexaoPCASP.close();
        b.ref.runSql(lerFixture(QStringLiteral("fixture_msc.sql")));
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
    EXPECT_TRUE(m.e->ValidaNaturezaMSC("3.3.90.30.01", true));
    EXPECT_FALSE(m.e->ValidaNaturezaMSC("3.3.90.30.00", true));
    EXPECT_TRUE(m.e->ValidaNaturezaMSC("3.3.90.30.00", false)); // the synthetic row
    EXPECT_FALSE(m.e->ValidaNaturezaMSC("3.3.90.30", false)); // shorter code, empty detail
    EXPECT_FALSE(m.e->ValidaNaturezaMSC("3.3.90.31.01", false));

    EXPECT_EQ(m.e->FiltroNaturezaMSC("3.3.90.30.01", ""), " TABCATEC.CATEC LIKE '339030%' ");
    EXPECT_EQ(m.e->FiltroNaturezaMSC("3.1.90.11.01", ""), " TABCATEC.CATEC LIKE '3190%' ");
    EXPECT_EQ(m.e->FiltroNaturezaMSC("3.2.90.11.01", ""), " TABCATEC.CATEC LIKE '3%' ");
    EXPECT_EQ(m.e->FiltroNaturezaMSC("7.1.90.11.01", ""), " TABCATEC.CATEC LIKE '99999999%' ");
    EXPECT_EQ(m.e->FiltroNaturezaMSC("4.4.90.51.00", ""), " TABCATEC.CATEC LIKE '-1%' ");
    // SP widens 3.3.90.93.98 by the element 98.
    EXPECT_EQ(m.e->FiltroNaturezaMSC("3.3.90.93.98", ""),
              " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) ");
    // A quote in the code cannot leave the literal.
    EXPECT_EQ(m.e->FiltroNaturezaMSC("3'", ""), " TABCATEC.CATEC LIKE '3%' ");
}

TEST(MSC, GoSearchesTheElementOfTheOtherGroupAndOtherStatesWiden)
{
    Motor go("GO");
    EXPECT_EQ(go.e->FiltroNaturezaMSC("3.3.90.94.00", ""), " TABCATEC.CATEC LIKE '319094%' ");
    Motor rs("RS");
    EXPECT_EQ(
        rs.e->FiltroNaturezaMSC("3.3.20.01.01", ""),
        " (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
    // The complement replaces the detail in the tested code.
    EXPECT_EQ(
        rs.e->FiltroNaturezaMSC("3.3.20.01.99", "01"),
        " (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
    EXPECT_EQ(rs.e->FiltroNaturezaMSC("3.3.20.01.99", ""), " TABCATEC.CATEC LIKE '332001%' ");
}

TEST(MSC, EmptyCatalogueAnswersWithoutLooking)
{
    Motor m("SP", "2030");
    EXPECT_FALSE(m.e->ValidaNaturezaMSC("3.3.90.30.01", false));
    EXPECT_EQ(m.e->FiltroNaturezaMSC("3.3.90.30.01", ""), "");
    EXPECT_EQ(m.e->RetornaNaturezasMSC().count(), 0);
}

TEST(MSC, SqlPartsByBand)
{
    Motor m("SP", "2017");
    const QString s = m.e->SQLInfoComplementarMSC(3, "S").toString();
    EXPECT_TRUE(s.startsWith("C.CONTA_MATRIZ AS PO, ")) << s.toStdString();
    EXPECT_TRUE(s.contains("stn_sql")) << s.toStdString();
    EXPECT_TRUE(s.endsWith(", "));
    EXPECT_EQ(
        m.e->SQLInfoComplementarMSC(3, "G").toString(),
        " , C.CONTA_MATRIZ, CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','2') THEN CASE WHEN coalesce(a.isf, "
        "X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' ELSE '2' END END");
    EXPECT_TRUE(m.e->SQLInfoComplementarMSC(4, "S").toString().contains(" AS CF, "));
    EXPECT_EQ(m.e->SQLInfoComplementarMSC(1, "L").toString(), " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
    EXPECT_TRUE(
        m.e->SQLInfoComplementarMSC(6, "L").toString().endsWith(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "));
    EXPECT_EQ(m.e->SQLInfoComplementarMSC(0, "S").toString(), "");
    EXPECT_TRUE(m.e->SQLInfoComplementarMSC(0, "S").isValid());
    EXPECT_FALSE(m.e->SQLInfoComplementarMSC(1, "s").isValid());
    EXPECT_FALSE(m.e->SQLInfoComplementarMSC(10, "S").isValid());

    Motor m18("SP", "2018");
    for (const char *p : {"S", "L", "G"})
        EXPECT_FALSE(m18.e->SQLInfoComplementarMSC(9, p).isValid()) << p;
    EXPECT_EQ(m18.e->SQLInfoComplementarMSC(7, "L").toString(),
              " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC "
              " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");
    EXPECT_EQ(m18.e->SQLInfoComplementarMSC(8, "S").toString().count(" AS "), 4);

    // SP in 2024: 9 levels, the found row's origin.
    Motor m24("SP", "2024");
    const QString l = m24.e->SQLInfoComplementarMSC(6, "L").toString();
    EXPECT_TRUE(l.contains(" LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '97%'")) << l.toStdString();
    EXPECT_TRUE(l.contains(
        " AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "))
        << l.toStdString();
}

TEST(MSC, FonroPartsFrom2022)
{
    Motor m21("SP", "2021");
    EXPECT_FALSE(m21.e->SQLInfoComplementarMSCFonro(1, "S").isValid());
    Motor m("SP", "2024");
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(9, "A").toStringList(),
              QStringList({"UG", "BALCO", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO", "ANO_DOC", "NDOC"}));
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(0, "A").toStringList(), QStringList({"UG", "BALCO"}));
    EXPECT_EQ(m.e->SQLInfoComplementarMSCFonro(2, "S").toString().count(" AS "), 2);
    EXPECT_TRUE(m.e->SQLInfoComplementarMSCFonro(7, "G").toString().contains("A.CDFUNCAO, A.CDSUBFUNCAO"));
    EXPECT_FALSE(m.e->SQLInfoComplementarMSCFonro(3, "G").toString().contains("'0'"));
    Motor m25("SP", "2025");
    const QString s = m25.e->SQLInfoComplementarMSCFonro(2, "S").toString();
    EXPECT_TRUE(s.contains("END AS FP, SUBSTRING(A.FONRO FROM 1 FOR 4) AS FR, ")) << s.toStdString();
    EXPECT_TRUE(s.endsWith(" AS CO, ")) << s.toStdString();
}

TEST(Questoes, AuxiliaryFileCatalogueMaterialAndPlan)
{
    Motor m;
    EXPECT_EQ(m.e->RetornaArquivoAuxiliar("layout.txt").toString(), "linha 1\nlinha 2");
    const QVariant ausente = m.e->RetornaArquivoAuxiliar("nao-existe.txt");
    EXPECT_TRUE(ausente.isNull());
    EXPECT_TRUE(m.e->RetornaArquivoAuxiliar("x' or '1'='1").isNull());
    const TDadosPCASP n = m.e->RetornaNaturezasMSC();
    EXPECT_EQ(n.count(), 7);
    EXPECT_GE(n.coluna("DESCRICAO"), 0);

    EXPECT_TRUE(m.e->NaturezaDeMaterial("3.3.90.30.01"));
    EXPECT_FALSE(m.e->NaturezaDeMaterial("3.3.71.30.01"));
    EXPECT_FALSE(m.e->NaturezaDeMaterial("3.3.50.30.01"));
    EXPECT_FALSE(m.e->NaturezaDeMaterial("3.3.90.32.00"));
    EXPECT_TRUE(m.e->PlanoUFHabilitado2022()); // the standard plan
    Motor mt("MT", "2020");
    EXPECT_TRUE(mt.e->NaturezaDeMaterial("3.3.90.32.00"));
    Motor mt19("MT", "2019");
    EXPECT_FALSE(mt19.e->NaturezaDeMaterial("3.3.90.32.00"));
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
    EXPECT_TRUE(m.e->PossuiMovimento(0, ""));
    EXPECT_TRUE(m.e->PossuiMovimento(0, "1"));
    EXPECT_FALSE(m.e->PossuiMovimento(0, "2")); // extinct before the exercise
    EXPECT_FALSE(m.e->PossuiMovimento(0, "3")); // starts after 1 January
    EXPECT_FALSE(m.e->PossuiMovimento(0, "4")); // keeps no diary
    EXPECT_FALSE(m.e->PossuiMovimento(0, "9")); // no such unit
    // The months with movement, for all units, unit 1 and unit 2.
    const QString todas = QStringLiteral("1,3,5,6,7"), um = QStringLiteral("1,3,6,7"), dois = QStringLiteral("5");
    for (int mes = 1; mes <= 14; ++mes) {
        SCOPED_TRACE(mes);
        const QString s = QString::number(mes);
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), ""), todas.split(',').contains(s));
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), "1"), um.split(',').contains(s));
        EXPECT_EQ(m.e->PossuiMovimento(quint8(mes), "2"), dois.split(',').contains(s));
    }
    // Above 14 every probe compares the month with an empty text: nothing matches.
    EXPECT_FALSE(m.e->PossuiMovimento(15, ""));
    // The unit code stays one quoted value: the server refuses it as a number instead of
    // reading a condition out of it.
    try {
        m.e->PossuiMovimento(1, "1' or '1'='1");
        FAIL() << "the code was not refused";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("conversion error from string \"1' or '1'='1\""), std::string::npos)
            << e.what();
    }
}

// Every slot of the interface answers on one fixture (SP, 2024, standard plan): none is
// left without its rule.
TEST(Questoes, EverySlotAnswers)
{
    Motor m;
    IPCASP &e = *m.e;
    EXPECT_EQ(e.GetVersaoEventos(), 2700); // 3
    EXPECT_TRUE(e.VersaoEventosMinima(2700)); // 4
    EXPECT_EQ(e.RetornaContasDespesa("3.3.90.30.01")->GetContaDebito(), "331110100"); // 5
    EXPECT_EQ(e.RetornaContasReceita("1.1.1.2.50.0.1.00.00")->GetCONTA_BALCO_PATRIM_V(), "411250100"); // 6
    EXPECT_TRUE(e.GetUtilizaPcasp()); // 7
    EXPECT_FALSE(e.UtilizaSubdesdobro()); // 8
    EXPECT_TRUE(e.GetUtilizaPlanoPadrao()); // 9
    EXPECT_EQ(e.GetUF_RECEITA(), "SP"); // 10
    EXPECT_EQ(e.GetUF_DESPESA(), "SP"); // 11
    EXPECT_EQ(e.GetUF_PLANO(), "SP"); // 12
    EXPECT_TRUE(e.UtilizaNovaEstrutura()); // 13
    EXPECT_EQ(e.QuantidadeNiveis(), 9); // 14
    EXPECT_EQ(e.MascaraReceita(), "0000\\.00\\.0\\.0\\.00\\.00;1;_"); // 15
    EXPECT_EQ(e.MascaraFonte(), "9.999;1;"); // 16
    EXPECT_EQ(e.TamanhoSubdesdobro("RO"), 6); // 17
    EXPECT_EQ(e.RetornaContraPartida("211110101"), "211110102"); // 18
    EXPECT_EQ(e.CamposInfoComplementarTCE(13, "A").toStringList(), QStringList({"UG", "BALCO"})); // 19
    EXPECT_TRUE(e.SQLInfoComplementarMSC(1, "S").toString().startsWith("C.CONTA_MATRIZ AS PO")); // 20
    EXPECT_EQ(e.SQLInfoComplementarMSCFonro(1, "A").toStringList(), QStringList({"UG", "BALCO"})); // 21
    EXPECT_EQ(e.RetornaArquivoAuxiliar("LAYOUT.TXT").toString(), "linha 1\nlinha 2"); // 22
    EXPECT_FALSE(e.FiltroRecursoProprio("F").isEmpty()); // 23
    EXPECT_TRUE(e.ValidaNaturezaMSC("3.3.90.30.01", true)); // 24
    EXPECT_EQ(e.FiltroNaturezaMSC("3.3.90.30.01", ""), " TABCATEC.CATEC LIKE '339030%' "); // 25
    EXPECT_FALSE(e.FiltroFonteEmendas("F", 1).isEmpty()); // 26
    EXPECT_FALSE(e.FiltroFonteVinculacao("F", 1).isEmpty()); // 27
    EXPECT_FALSE(e.FiltroFonteCategoria("F", "", grCrecheProprio).isEmpty()); // 28
    EXPECT_FALSE(e.PossuiMovimento(13, "")); // 29
    ComboComplementos c;
    EXPECT_TRUE(e.CarregaComplementoFonte(&c, "1.540", "D", "", "", 0)); // 30
    EXPECT_EQ(c.values, QStringList({"0", "1070"}));
    EXPECT_TRUE(e.CarregaComplementoFonteV2(&c, "1.500", 0)); // 31
    EXPECT_EQ(c.values.mid(0, 4), QStringList({"0", "1010", "1001", "1002"}));
    EXPECT_EQ(e.RetornaNaturezasMSC().count(), 7); // 32
    EXPECT_TRUE(e.NaturezaDeMaterial("3.3.90.30.01")); // 33
    EXPECT_TRUE(e.PlanoUFHabilitado2022()); // 34
    std::shared_ptr<IPCASP> copia; // 35
    e.Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetUF_PLANO(), "SP");
    EXPECT_TRUE(copia->ValidaNaturezaMSC("3.3.90.30.01", true)); // its own catalogue, loaded again
}

// The key columns go by the state of the account plan: MG on the standard plan answers as SP,
// MS (own plan) by its own table, with its exercise.
TEST(Questoes, KeyColumnsByThePlansState)
{
    Motor mg("MG", "2023");
    EXPECT_EQ(mg.e->GetUF_PLANO(), "SP");
    EXPECT_EQ(mg.e->CamposInfoComplementarTCE(13, "S").toString(), "CONDIA_TCE.UG,CONDIA_TCE.BALCO");
    EXPECT_FALSE(mg.e->CamposInfoComplementarTCE(17, "AP").isValid());
    Motor ms("MS", "2024");
    EXPECT_EQ(ms.e->GetUF_PLANO(), "MS");
    const QVariant v = ms.e->CamposInfoComplementarTCE(99, "S");
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.toString(), "");
    EXPECT_EQ(ms.e->CamposInfoComplementarTCE(14, "A2").toStringList().size(), 7);
}
