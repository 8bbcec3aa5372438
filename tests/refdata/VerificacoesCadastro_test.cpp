#include "TestDatabase.h"

#include "data/Exception.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

namespace {

struct CasoFonte
{
    const char *exercicio;
    const char *fonte;
    bool valida;
};

} // namespace

TEST(VerificacoesCadastroFonteSTN, CodigosPorExercicio)
{
    const CasoFonte casos[] = {
        // Before 2019 every text passes, the empty one included.
        {"2018", "", true},
        {"2018", "qualquer", true},
        {"2018", "99999999999999", true},
        // Eight-digit codes up to 2021.
        {"2019", "1.001.0000", true},
        {"2019", "10010000", true},
        {"2019", "2.001.0000", true},
        {"2019", "3.001.0000", false},
        {"2019", "", false},
        {"2019", "sem digitos", false},
        {"2019", "1.410.0390", true},
        {"2019", "1.410.0391", false},
        {"2019", "2.420.0391", true},
        {"2019", "1.500", false},
        // 2020 drops the detailed 410/420 codes and adds its own.
        {"2020", "1.410.0111", false},
        {"2020", "1.410.0000", true},
        {"2020", "2.214.2100", true},
        {"2020", "1.961.0000", true},
        {"2020", "1.118.0000", false},
        {"2021", "1.118.0000", true},
        {"2021", "2.129.0060", true},
        {"2021", "9.500.0000", false},
        // Four-digit codes from 2022, with the leading 9 too.
        {"2022", "1.500", true},
        {"2022", "9.899", true},
        {"2022", "1.502", false},
        {"2022", "1-5 00", true},
        {"2023", "1.500", true},
        {"2023", "2.500", true},
        {"2023", "9.500", true},
        {"2023", "01500", true},
        {"2023", "1.500.0000", false},
        {"2023", "1.502", true},
        {"2023", "3.500", false},
        {"2024", "1.721", true},
        {"2024", "1.545", false},
        {"2025", "1.545", true},
        {"2025", "2.762", true},
        {"2025", "9.804", true},
        {"2025", "1.863", false},
        {"2026", "1.863", true},
        {"2026", "9.863", true},
        {"2031", "2.863", true},
        {"2031", "2.864", false},
    };
    for (const CasoFonte &c : casos)
        EXPECT_EQ(TVerificacoesCadastro::ValidaFonteSTN(QString::fromLatin1(c.exercicio), QString::fromUtf8(c.fonte)),
                  c.valida)
            << c.exercicio << " " << c.fonte;
}

TEST(VerificacoesCadastroFonteSTN, TamanhoDasListas)
{
    const std::pair<int, size_t> tamanhos[] = {{2018, 0},   {2019, 184}, {2020, 130}, {2021, 142}, {2022, 237},
                                               {2023, 258}, {2024, 267}, {2025, 288}, {2026, 291}, {2040, 291}};
    for (const auto &[ano, n] : tamanhos)
        EXPECT_EQ(TVerificacoesCadastro::ListaFontesSTN(ano).size(), n) << ano;
    // Every code of every list is accepted by the test of its exercise.
    for (int ano = 2019; ano <= 2026; ++ano)
        for (int codigo : TVerificacoesCadastro::ListaFontesSTN(ano))
            ASSERT_TRUE(TVerificacoesCadastro::ValidaFonteSTN(QString::number(ano), QString::number(codigo)))
                << ano << " " << codigo;
}

// What the test cannot read raises the conversion error to its caller: a non-numeric
// exercise, or digits beyond the 32-bit range (from 2019 on only).
TEST(VerificacoesCadastroFonteSTN, ExercicioOuCodigoNaoNumericoLevantaOErroDeConversao)
{
    EXPECT_THROW(TVerificacoesCadastro::ValidaFonteSTN(QStringLiteral("20x4"), QStringLiteral("1.500")), core::EConvertError);
    EXPECT_THROW(TVerificacoesCadastro::ValidaFonteSTN(QString(), QStringLiteral("1.500")), core::EConvertError);
    EXPECT_THROW(TVerificacoesCadastro::ValidaFonteSTN(QStringLiteral("2023"), QStringLiteral("1.500.0000.0000")),
                 core::EConvertError);
    EXPECT_THROW(TVerificacoesCadastro::ValidaFonteSTN(QStringLiteral("2023"), QStringLiteral("4294968796")),
                 core::EConvertError);
    EXPECT_TRUE(TVerificacoesCadastro::ValidaFonteSTN(QStringLiteral("2018"), QStringLiteral("1.500.0000.0000")));
}

TEST(VerificacoesCadastroFonteSTN, UsaOExercicioDaEntidadeDaBase)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'sp', '2022', '1');"));
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, -1);
    EXPECT_EQ(v.UF(), "SP");
    EXPECT_TRUE(v.VALIDA_FONTESTN(QStringLiteral("1.500")));
    EXPECT_FALSE(v.VALIDA_FONTESTN(QStringLiteral("1.502")));
}

TEST(VerificacoesCadastro, EntidadeDoConstrutorEContextoDaSuaConexao)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (1, 1, 'mg', '2023', '11', 'N', 'N');\n"
                             "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, PCASP, CORR_EXTRA) "
                             "VALUES (2, 5, 'pe', '2024', '55', 'S', 'S');\n"));
    TVerificacoesCadastro v(nullptr, QStringLiteral("7"), db.path(), QStringLiteral("ref"), true, 5);
    EXPECT_EQ(v.Mexer(), "2024");
    EXPECT_EQ(v.UF(), "PE");
    EXPECT_EQ(v.CGC(), "55");
    EXPECT_EQ(v.PCASP(), "S");
    EXPECT_EQ(v.CORR_EXTRA(), "S");
    EXPECT_EQ(v.FiltroDB(QString(), QStringLiteral("WHERE")), "  WHERE DB = 5 ");
    EXPECT_EQ(v.FiltroDB(QStringLiteral("R"), QStringLiteral("AND")), "  AND R.DB = 5 ");
    EXPECT_EQ(v.FiltroDB(QString(), QString()), " DB = 5 ");
    auto contexto = [&](const char *nome) {
        return v.Conexao()
            .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                             .arg(QString::fromLatin1(nome)))
            .toString();
    };
    EXPECT_EQ(contexto("_DB"), "5");
    EXPECT_EQ(contexto("SESSION_LOG"), "N");
    EXPECT_FALSE(v.ConexaoPCASP().isOpen());
    EXPECT_EQ(v.ConexaoPCASP().params().database, "ref");
    EXPECT_FALSE(v.ConexaoAnt().isOpen());
    EXPECT_TRUE(v.ConexaoAnt().params().database.isEmpty());
    EXPECT_TRUE(v.VALIDA_FONTESTN(QStringLiteral("1.503")));
    EXPECT_FALSE(v.VALIDA_FONTESTN(QStringLiteral("1.545")));
}
