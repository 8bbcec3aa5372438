// MG and GO: the sources linked to revenue codes in the reference database.
#include "QtPrint.h"
#include "TestDatabase.h"
#include "VerificadorDeTeste.h"

#include "data/Exception.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ReceitaFonte : public ::testing::Test
{
protected:
    ReceitaFonte()
        : ex(TestDatabase::exercise())
        , ref(ex.referenceBeside(QStringLiteral("TCE_PCASP.FDB")))
    {
        ex.runSql(
            QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'MG', '2022', '');"));
        ref.runSql(QStringLiteral(
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.1.1.00.00', '2022', 'MG', 'N', '15', '01', '100');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.2.0.00.00', '2022', 'MG', 'N', '16', '02', '101');\n"
            // Not a link, another exercise, another state.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.3.0.00.00', '2022', 'MG', 'S', '19', '03', '102');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.7.1.8.01.1.1.00.00', '2021', 'MG', 'N', '18', '01', '100');\n"
            // A code beginning with 9: looked up by ten digits.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('9.5.1.2.34.5.6.00.00', '2022', 'MG', 'N', '20', '05', '200');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('9.5.1.2.34.9.9.00.00', '2022', 'MG', 'N', '21', '06', '201');\n"
            // GO: by seven digits, narrowed by FRG / FRC.
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.1.1.2.50.0.1.00.00', '2023', 'GO', 'N', '15', '00', '100');\n"
            "INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) VALUES "
            "('1.1.1.2.50.0.9.00.00', '2023', 'GO', 'N', '25', '00', '100');\n"));
    }

    TVerificacoesCadastro &verificador(const char *uf, const char *ano)
    {
        ex.runSql(QStringLiteral("UPDATE CADCLI SET EST = '%1', MEXER = '%2';").arg(uf, ano));
        v = std::make_unique<TVerificacoesCadastro>(nullptr, QString(), ex.path(), ref.path(), false, -1);
        v->Conexao().close();
        return *v;
    }

    TestDatabase ex, ref;
    std::unique_ptr<TVerificacoesCadastro> v;
};

} // namespace

TEST_F(ReceitaFonte, UtilizaPorEstadoEExercicio)
{
    EXPECT_TRUE(verificador("MG", "2022").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("MG", "2023").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_TRUE(verificador("GO", "2023").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("GO", "2024").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
    EXPECT_FALSE(verificador("SP", "2020").VinculoReceitaFonte().UtilizaVinculoReceitaFonte());
}

TEST_F(ReceitaFonte, MGPorOitoOuDezDigitos)
{
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    // Not beginning with 9: the first eight digits (17180111), so a shorter code reaches
    // both links.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("1.7.1.8.01.1.1.00.00", "FRG", "FRG"), "15");
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("1718", "FRG", "FRG"), "15, 16");
    // Beginning with 95: ten digits tell the two apart.
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("9.5.1.2.34.5.6", "FRG", "FRG"), "20");
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("9.5.1.2.34", "FRG", "FRG"), "20, 21");
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("1.7.1.8.01.1.1", "FRG, FRC", "FRC"), "01");
    EXPECT_FALSE(mg.Conexao().isOpen());
    EXPECT_FALSE(mg.ConexaoPCASP().isOpen());
}

TEST_F(ReceitaFonte, ValidaEMontaFiltro)
{
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "1500000", "FRG"));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "16", "FRG"));
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "17", "FRG"));
    // No link known, or nothing to test: accepted.
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1.9.9.9.99", "17", "FRG"));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("", "17", "FRG"));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", " ", "FRG"));
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.FONGRUPO", "1718", "FRG"),
              " AND ((A.FONGRUPO LIKE '15%') OR (A.FONGRUPO LIKE '16%')) ");
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.FONGRUPO", "1.9.9.9", "FRG"), "");
    // A column that is no plain name never reaches the SQL text.
    EXPECT_THROW(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.FONGRUPO; DROP TABLE X", "1718", "FRG"),
                 data::Exception);
    EXPECT_THROW(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("1718", "FRG) from rdb$database --", "FRG"),
                 data::Exception);
    // After a look-up the entity's database is reached as before.
    mg.Qrx()->setCommandText("SELECT EST FROM CADCLI");
    mg.Qrx()->open();
    EXPECT_EQ(mg.Qrx()->value(0).toString(), "MG");
    mg.Qrx()->close();
}

// A linked row without a source leaves an empty last part: it links no source, in the test
// as in the condition.
TEST_F(ReceitaFonte, LigacaoSemFonteNaoAceitaTodas)
{
    ref.runSql(QStringLiteral("INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FONTE_ORIGEM, FRG, FRC, VINGRUPO) "
                              "VALUES ('1.7.1.8.01.9.0.00.00', '2022', 'MG', 'N', '', '09', '109');"));
    TVerificacoesCadastro &mg = verificador("MG", "2022");
    EXPECT_EQ(mg.VinculoReceitaFonte().RetornaFiltroVincReceita("1718", "FRG", "FRG"), "15, 16, ");
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "17", "FRG"));
    EXPECT_FALSE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "9", "FRG"));
    EXPECT_TRUE(mg.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "1600", "FRG"));
    EXPECT_EQ(mg.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.FONGRUPO", "1718", "FRG"),
              " AND ((A.FONGRUPO LIKE '15%') OR (A.FONGRUPO LIKE '16%')) ");
}

TEST_F(ReceitaFonte, GOPorSeteDigitosEFiltros)
{
    TVerificacoesCadastro &go = verificador("GO", "2023");
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita("1.1.1.2.50.0.1", "FRG", "FRG"), "15, 25");
    const QStringList frg{"FRG=1", "VINGRUPO=100", "FRC= "};
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita("1.1.1.2.50.0.1", "FRG", "FRG", &frg), "15");
    const QStringList aspas{"FRG=1' OR '1'='1"};
    EXPECT_EQ(go.VinculoReceitaFonte().RetornaFiltroVincReceita("1.1.1.2.50.0.1", "FRG", "FRG", &aspas), "");
    // The application group is never looked up for GO.
    EXPECT_TRUE(go.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1112500", "999", "vingrupo"));
    EXPECT_EQ(go.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.VINGRUPO", "1112500", "VinGrupo"), "");
    EXPECT_FALSE(go.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1112500", "35", "FRG"));
}

TEST_F(ReceitaFonte, OutrosEstadosSemConsulta)
{
    TVerificacoesCadastro &sp = verificador("SP", "2022");
    EXPECT_EQ(sp.VinculoReceitaFonte().RetornaFiltroVincReceita("1718", "FRG", "FRG"), "");
    EXPECT_TRUE(sp.VinculoReceitaFonte().ValidaVinculoReceitaFonte("1718", "17", "FRG"));
    EXPECT_EQ(sp.VinculoReceitaFonte().MontaFiltroVinculoReceitaFonte("A.FONGRUPO", "1718", "FRG"), "");
}

TEST(DerivacaoMG, UsoEGrupoPeloGrupoDeAplicacao)
{
    VerificadoresDeTeste vs;
    TVerificacoesCadastro &v = vs("MG", "2022");
    struct Caso
    {
        const char *grupo, *iduso, *fongrupo;
    };
    const Caso casos[] = {{"070", "0", "00"}, {"0", "0", "00"}, {"1", "2", "20"},  {"2", "1", "10"},
                          {"3", "4", "40"},   {"9", "", ""},    {"50", "1", "11"}, {"56", "3", "31"},
                          {"93", "4", "40"},  {"94", "", ""},   {"-1", "", ""},    {"  ", "", ""}};
    for (const Caso &c : casos) {
        EXPECT_EQ(v.VinculoReceitaFonte().RetornaFoniduso_SICOMMG(c.grupo), c.iduso) << c.grupo;
        EXPECT_EQ(v.VinculoReceitaFonte().RetornaFongrupo_SICOMMG(c.grupo), c.fongrupo) << c.grupo;
    }
    EXPECT_EQ(vs("MG", "2023").VinculoReceitaFonte().RetornaFoniduso_SICOMMG("070"), "");
    EXPECT_EQ(vs("MG", "2023").VinculoReceitaFonte().RetornaFongrupo_SICOMMG("abc"), "");
    EXPECT_THROW(v.VinculoReceitaFonte().RetornaFoniduso_SICOMMG("1a"), data::EConvertError);
}
