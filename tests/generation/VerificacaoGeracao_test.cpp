#include "generation/QuadroGeracao.h"
#include "generation/VerificacaoGeracao.h"

#include "TestDatabase.h"
#include "data/Dm.h"
#include "relations/TabelasEntidade.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using generation::CampoGeracao;

TEST(VerificacaoGeracao, TheFirstFailedCheckGivesItsMessageAndField)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString dir = pasta.path() + QLatin1Char('/');
    const generation::BimestreLiberado sexto{5, QStringLiteral("Sexto")};
    struct Caso
    {
        int referencia;
        const char *exercicio;
        generation::BimestreLiberado liberado;
        QString caminho;
        const char *mensagem;
        bool aviso;
        CampoGeracao campo;
    };
    const Caso casos[] = {
        {-1, "2024", sexto, dir + u"M.CSV"_s, "Escolha o Bimestre de Referência !", true, CampoGeracao::Referencia},
        {0, "2027", {}, dir + u"M.CSV"_s, "Não Disponível para o Exercício 2027 !", true, CampoGeracao::Referencia},
        {1,
         "2019",
         {},
         dir + u"M.CSV"_s,
         "Disponível Somente até o  Bimestre para o MERAX 2019 !",
         true,
         CampoGeracao::Referencia},
        {5, "2024", sexto, u"M.CSV"_s, "Escolha um Diretório Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"falta/M.CSV"_s, "Escolha um Diretório Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"MERAX"_s, "Informe um Nome Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"MERAX.TXT"_s, "Informe um Nome Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"merax.csv"_s, "", false, CampoGeracao::Nenhum},
        {0, "2026", sexto, dir + u"MERAX.CSV"_s, "", false, CampoGeracao::Nenhum},
    };
    for (const Caso &c : casos) {
        const auto r
            = generation::verificaGeracao({c.referencia, QString::fromLatin1(c.exercicio), c.liberado, c.caminho});
        SCOPED_TRACE(c.caminho.toStdString() + " " + c.exercicio);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.aceita(), QByteArray(c.mensagem).isEmpty());
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_EQ(r.campo, c.campo);
    }
}

TEST(VerificacaoGeracao, TheSixthPeriodIsOpenFrom2020To2026)
{
    for (const auto &[ano, indice, nome] : {std::tuple{2019, 0, ""}, std::tuple{2020, 5, "Sexto"},
                                            std::tuple{2026, 5, "Sexto"}, std::tuple{2027, 0, ""}}) {
        const auto l = generation::bimestreLiberado(ano);
        EXPECT_EQ(l.indice, indice) << ano;
        EXPECT_EQ(l.nome, QString::fromLatin1(nome)) << ano;
    }
}

// The counts that refuse a run (both layouts) over the rows of the relation screens' own
// tests, with the near rows that tell each condition of a count apart: a category that
// differs from a used one in one of its five parts only, the second split of the element
// a commitment uses, an extra-budget ficha and a category related to an empty code.
class ConsultasPreExecucao : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase(TestDatabase::exercise());
        db->runSql(QStringLiteral(
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (1, '1112.02.00', 'IPTU');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (2, '1113.05.00', 'ITBI');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (3, '9110.00.00', 'RESTITUICAO');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (4, '9510.00.00', 'DEDUCAO 9510');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (5, '9511.01.00', 'DEDUCAO FUNDEB');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE) VALUES (6, '9710.00.00', 'OUTRA DEDUCAO');\n"
            // Revenue fichas: 10 related; 11 and 14 (a code MG does not keep as a deduction)
            // unrelated; 12 extra-budget, 13, 15 and 9 of MG's deduction codes, 16 of an
            // account RECTAB lacks, 17 of unknown kind (no EXTRA).
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (1, 10, '1112.02.00', 'N', '4111202001');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1113.05.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (3, 12, '1112.02.00', 'S');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (4, 13, '9511.01.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (5, 14, '9710.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (6, 15, '9110.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (7, 16, '1999.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (8, 9, '9510.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (9, 17, '1112.02.00', NULL);\n"
            // Deductions: 2 and 9 unrelated and of MG's codes; 1 related; 3 on the extra-budget
            // ficha; 4 of an ordinary code; 5 of an account RECTAB lacks; 6 of a ficha RECDIS
            // lacks; 7 of a code MG does not keep; 8 of no code.
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
            " VALUES (1, 10, '1112.02.00', '9511.01.02', '4951100101');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (2, 11, '1113.05.00', '9511.01.01');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (3, 12, '1112.02.00', '9511.01.03');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (4, 10, '1112.02.00', '1112.02.00');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (5, 16, '1999.00.00', '9511.01.04');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (6, 99, '1112.02.00', '9511.01.05');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (7, 11, '1113.05.00', '9710.00.01');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (8, 10, '1112.02.00', NULL);\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF) VALUES (9, 11, '1113.05.00', '9510.00.01');\n"
            // Expense categories by their five parts; 2 related, 17 related to an empty code.
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (1, '3.3.90.30', 'Material de consumo', '3', '3', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CONTA_MERAX)"
            " VALUES (2, '3.3.90.30.01', 'Combustiveis', '3', '3', '90', '30', '01', '333903002');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (3, '3.3.90.36', 'Pessoa fisica', '3', '3', '90', '36', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (4, '3.3.90.39', 'Servicos', '3', '3', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (5, '4.4.90.52', 'Equipamentos', '4', '4', '90', '52', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (6, '4.4.90.51', 'Obras', '4', '4', '90', '51', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (7, '3.1.90.11', 'Vencimentos', '3', '1', '90', '11', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (8, '3.3.90.40', 'Tecnologia', '3', '3', '90', '40', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (9, '3.3.90.39.05', 'Servicos de limpeza', '3', '3', '90', '39', '05');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (10, '4.3.90.30', 'Outra categoria', '4', '3', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (11, '3.4.90.30', 'Outro grupo', '3', '4', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (12, '3.3.91.30', 'Outra modalidade', '3', '3', '91', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (13, '4.3.90.39', 'Outra categoria', '4', '3', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (14, '3.4.90.39', 'Outro grupo', '3', '4', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (15, '3.3.91.39', 'Outra modalidade', '3', '3', '91', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (16, '3.3.90.47', 'Tributos', '3', '3', '90', '47', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CONTA_MERAX)"
            " VALUES (17, '3.3.90.30.02', 'Generos', '3', '3', '90', '30', '02', '');\n"
            // 1 and 6 education on 3.3.90.30; 2 education with no EXTRA on 3.3.90.30.01; 3
            // another function; 4 and 7 extra-budget; 5 education on a split the categories
            // lack; 8 education on 3.3.90.30.02.
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (1, 1, '12', '3', '3', '90', '30', '00', 'N');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (2, 2, '12', '3', '3', '90', '30', '01', NULL);\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (3, 3, '10', '3', '3', '90', '36', '00', 'N');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (4, 4, '12', '3', '3', '90', '39', '00', 'S');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (5, 5, '12', '3', '3', '90', '40', '01', 'N');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (6, 6, '12', '3', '3', '90', '30', '00', 'N');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (7, 7, '12', '3', '3', '90', '47', '00', 'S');\n"
            "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (8, 8, '12', '3', '3', '90', '30', '02', 'N');\n"
            // Commitments: on ficha 1 for services; on the extra-budget ficha 4 for equipment;
            // on ficha 3 (another function) for works; on a ficha DESDIS lacks.
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (1, 1, '3', '3', '90', '39', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (2, 4, '4', '4', '90', '52', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (3, 3, '4', '4', '90', '51', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (4, 77, '3', '1', '90', '11', '00');\n"
            // A second entity of the database (DB 2), whose fichas reuse the numbers above.
            // Its account 1113.05.00 and its ficha 11 on it, unrelated; its ficha 18 on an
            // account only the first entity has. Its deduction on ficha 11, unrelated, and one
            // on ficha 10, which it lacks.
            "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (7, 2, '1113.05.00', 'ITBI');\n"
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (10, 2, 11, '1113.05.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (11, 2, 18, '1112.02.00', 'N');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
            " VALUES (10, 2, 11, '1113.05.00', '9511.01.06');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
            " VALUES (11, 2, 10, '1112.02.00', '9511.01.07');\n"
            // Its category 3.3.90.36, unrelated, used by its education ficha 3 (the first
            // entity's ficha 3 is of another function), with a commitment on a category only
            // the first entity has.
            "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (18, 2, '3.3.90.36', 'Pessoa fisica', '3', '3', '90', '36', '00');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
            " VALUES (9, 2, 3, '12', '3', '3', '90', '36', '00', 'N');\n"
            "INSERT INTO DESPES (PK_DESPES, DB, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (5, 2, 3, '4', '4', '90', '52', '00');\n"));
        const auto conexao = db->connect();
        entidade = new relations::TabelasEntidade(
            relations::TabelasEntidade::daBase(*conexao, generation::tabelasDasContagens()));
        conexao->close();
    }
    static void TearDownTestSuite()
    {
        delete entidade;
        entidade = nullptr;
        delete db;
        db = nullptr;
    }
    static int conta(const QString &sql) { return db->scalar(sql).toInt(); }

    static TestDatabase *db;
    static relations::TabelasEntidade *entidade;
};

TestDatabase *ConsultasPreExecucao::db = nullptr;
relations::TabelasEntidade *ConsultasPreExecucao::entidade = nullptr;

TEST_F(ConsultasPreExecucao, RevenueFichasWithoutCodeOutsideTheStatesDeductionCodes)
{
    // MG: fichas 11 and 14 (9710 is not one of its deduction codes), and the second
    // entity's ficha 11 (its own account) and ficha 18 (the account without an entity
    // number serves it), each once.
    EXPECT_EQ(conta(generation::sqlReceitasSemRelacao(Tdm::RETORNA_FILTROCONTAS_RE(u"MG"_s), *entidade)), 4);
}

TEST_F(ConsultasPreExecucao, DeductionsWithoutCodeOfTheStatesDeductionCodes)
{
    // MG: 2 and 9, on the budget ficha 11 of an account RECTAB names, and the second
    // entity's deductions on its ficha 11 and on ficha 10, which it lacks and the rows
    // without an entity number have, each once.
    EXPECT_EQ(conta(generation::sqlDeducoesSemRelacao(Tdm::RETORNA_FILTROCONTAS_REF(u"MG"_s), *entidade)), 4);
}

TEST_F(ConsultasPreExecucao, ExpenseCategoriesWithoutCodeThatEducationUses)
{
    // 3.3.90.30 (fichas 1 and 6), 3.3.90.39 (the commitment on ficha 1; its own ficha 4 is
    // extra-budget) and 3.3.90.30.02 (related to an empty code). Not counted: the related
    // 3.3.90.30.01; 3.3.90.36 and 4.4.90.51 (another function); 4.4.90.52 and 3.3.90.47
    // (extra-budget fichas); 3.1.90.11 (a ficha that does not exist); 3.3.90.40 (the ficha is
    // on a split of it); 3.3.90.39.05 (the second split of the committed element); the
    // categories one part away from a used one (4.3.90.30, 3.4.90.30, 3.3.91.30 and the same
    // of 3.3.90.39). The second entity's 3.3.90.36, used by its own education ficha 3, and
    // 4.4.90.52, which it commits on that ficha and has no row of its own of (the row without
    // an entity number serves it); not the first entity's 3.3.90.36 (its own row wins for
    // the second) nor 4.4.90.51 (its ficha 3 is not of education, the second entity's is).
    EXPECT_EQ(conta(generation::sqlDespesasSemRelacao(*entidade)), 5);
}

} // namespace

namespace {

// One entity: two revenue fichas, one unrelated; two deductions of the state's codes, one
// unrelated; two education categories, one unrelated. The counts before a run are one of
// each, as the statements without entity columns count them, whatever those columns hold.
TEST(ConsultasPreExecucaoUmaEntidade, TheCountsOfOneEntityWhateverItsEntityColumnsHold)
{
    const QString base = QStringLiteral(
        "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (1, 1, '1112.02.00', 'IPTU');\n"
        "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) VALUES (2, 1, '1113.05.00', 'ITBI');\n"
        "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (1, 1, 10, '1112.02.00', 'N',"
        " '4111202001');\n"
        "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (2, 1, 11, '1113.05.00', 'N');\n"
        "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
        " VALUES (1, 1, 10, '1112.02.00', '9511.01.02', '4951100101');\n"
        "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
        " VALUES (2, 1, 11, '1113.05.00', '9511.01.01');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
        " CONTA_MERAX) VALUES (1, 1, '3.3.90.30', 'Material', '3', '3', '90', '30', '00', '33903000000');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
        " VALUES (2, 1, '3.3.90.39', 'Servicos', '3', '3', '90', '39', '00');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
        " VALUES (1, 1, 1, '12', '3', '3', '90', '30', '00', 'N');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
        " VALUES (2, 1, 2, '12', '3', '3', '90', '39', '00', 'N');\n");
    // Each code's rows under two other numbers, the higher number's unrelated.
    const QString duasOutras = QStringLiteral(
        "UPDATE RECTAB SET DB = 2;\nUPDATE TABCATEC SET DB = 2;\n"
        "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) SELECT PK_RECTAB + 10, 3, CODRE, NOMRE FROM RECTAB;\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
        " SELECT PK_TABCATEC + 10, 3, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO FROM TABCATEC;\n");
    struct Caso
    {
        const char *nome;
        QString sql;
    } casos[] = {
        {"numeros", {}},
        {"consultas sem numero", u"UPDATE RECTAB SET DB = NULL;\nUPDATE TABCATEC SET DB = NULL;\n"_s},
        {"fichas sem numero", u"UPDATE RECDIS SET DB = NULL;\nUPDATE RECORC_DEDUCOES SET DB = NULL;\n"
                              "UPDATE DESDIS SET DB = NULL;\n"_s},
        // A row without a number beside the entity's own for each code, the shared ones
        // related: the own rows are the ones counted, once.
        {"compartilhadas e proprias",
         u"INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE) SELECT PK_RECTAB + 10, NULL, CODRE, NOMRE FROM RECTAB;\n"
         "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
         " CONTA_MERAX) SELECT PK_TABCATEC + 10, NULL, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
         " DESDOBRO, '33903900000' FROM TABCATEC;\n"_s},
        // Rows of another entity's number alone: the fichas meet them.
        {"consultas de outro numero", u"UPDATE RECTAB SET DB = 2;\nUPDATE TABCATEC SET DB = 2;\n"_s},
        // Rows of two other numbers for each code, the higher ones unrelated: the lowest
        // number's rows are the ones met, once.
        {"consultas de dois outros numeros", duasOutras},
        // A look-up table without the column (the categories): its rows are met by code.
        {"categorias sem a coluna", u"ALTER TABLE TABCATEC DROP DB;\n"_s},
        // Deductions without the column beside codes of two numbers: each meets the lowest
        // number's row, as a row without a number does.
        {"deducoes sem a coluna", duasOutras + u"ALTER TABLE RECORC_DEDUCOES DROP DB;\n"_s},
        // Deductions without the column beside fichas of the same number without one and
        // under another number: each meets the ficha without a number before the lowest
        // number's (here an extra-budget one, never counted).
        {"deducoes sem a coluna, a ficha sem numero antes da de outro numero",
         u"UPDATE RECDIS SET DB = NULL;\n"
         "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA)"
         " SELECT PK_RECDIS + 10, 2, FICHA, CODRE, 'S' FROM RECDIS;\n"
         "ALTER TABLE RECORC_DEDUCOES DROP DB;\n"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase db(TestDatabase::exercise());
        db.runSql(base + c.sql);
        const auto conexao = db.connect();
        const relations::TabelasEntidade entidade
            = relations::TabelasEntidade::daBase(*conexao, generation::tabelasDasContagens());
        conexao->close();
        EXPECT_EQ(db.scalar(generation::sqlReceitasSemRelacao(Tdm::RETORNA_FILTROCONTAS_RE(u"MG"_s), entidade)).toInt(),
                  1);
        EXPECT_EQ(
            db.scalar(generation::sqlDeducoesSemRelacao(Tdm::RETORNA_FILTROCONTAS_REF(u"MG"_s), entidade)).toInt(), 1);
        EXPECT_EQ(db.scalar(generation::sqlDespesasSemRelacao(entidade)).toInt(), 1);
    }
}

} // namespace
