// The account relation screens' statements on a real exercise database, without a screen:
// which revenue fichas, expense categories and deductions each tab lists for a state, and
// what each leaves out (extra-budget fichas, the state's deduction codes in revenue and
// the codes outside them in deductions, categories with no education expense, rows with
// no account name). The forms from 2021 give the same rows with the account's type last.
#include "relations/ConsultasRelacao.h"
#include "relations/ConsultasRelacao2021.h"

#include "LinhasConsulta.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class SqlRelacoes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.runSql(QStringLiteral(
            // Revenue accounts: two ordinary, four of the kind the states keep as deductions.
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.02.00', 'IPTU', 'A');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1113.05.00', 'ITBI', 'S');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (3, '9110.00.00', 'RESTITUICAO', 'A');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (4, '9510.00.00', 'DEDUCAO 9510', 'A');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (5, '9511.01.00', 'DEDUCAO FUNDEB', 'A');\n"
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (6, '9710.00.00', 'OUTRA DEDUCAO', NULL);\n"
            // Revenue fichas: 12 extra-budget, 17 of unknown kind (no EXTRA), 16 of an
            // account RECTAB lacks.
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (1, 10, '1112.02.00', 'N', '4111202001');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1113.05.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (3, 12, '1112.02.00', 'S');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (4, 13, '9511.01.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (5, 14, '9710.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (6, 15, '9110.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (7, 16, '1999.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (8, 9, '9510.00.00', 'N');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (9, 17, '1112.02.00', NULL);\n"
            // Deductions of revenue fichas, by the code they deduct (CODRE_REF).
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
            " VALUES (1, 10, '1112.02.00', '9511.01.02', '4951100101');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (2, 11, '1113.05.00', '9511.01.01');\n"
            // of the extra-budget ficha
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (3, 12, '1112.02.00', '9511.01.03');\n"
            // deducting an ordinary code
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (4, 10, '1112.02.00', '1112.02.00');\n"
            // of an account RECTAB lacks
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (5, 16, '1999.00.00', '9511.01.04');\n"
            // of a ficha RECDIS lacks
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (6, 99, '1112.02.00', '9511.01.05');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (7, 11, '1113.05.00', '9710.00.01');\n"
            // with no code deducted
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (8, 10, '1112.02.00', NULL);\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (9, 11, '1113.05.00', '9510.00.01');\n"
            // Expense categories (five parts each) and the education fichas and commitments.
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (1, '3.3.90.30', 'Material de consumo', 'S', '3', '3', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
            " CONTA_MERAX) VALUES (2, '3.3.90.30.01', 'Combustiveis', 'A', '3', '3', '90', '30', '01', '333903002');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (3, '3.3.90.36', 'Pessoa fisica', 'A', '3', '3', '90', '36', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (4, '3.3.90.39', 'Servicos', NULL, '3', '3', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (5, '4.4.90.52', 'Equipamentos', 'A', '4', '4', '90', '52', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (6, '4.4.90.51', 'Obras', 'A', '4', '4', '90', '51', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (7, '3.1.90.11', 'Vencimentos', 'A', '3', '1', '90', '11', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (8, '3.3.90.40', 'Tecnologia', 'A', '3', '3', '90', '40', '00');\n"
            // A second split of the element a commitment uses, with no education expense.
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (9, '3.3.90.39.05', 'Servicos de limpeza', 'A', '3', '3', '90', '39', '05');\n"
            // Categories that differ from the education fichas' 3.3.90.30 (10 to 12) and from
            // the commitment's 3.3.90.39 (13 to 15) in one part each: category, group, kind.
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (10, '4.3.90.30', 'Outra categoria', 'A', '4', '3', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (11, '3.4.90.30', 'Outro grupo', 'A', '3', '4', '90', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (12, '3.3.91.30', 'Outra modalidade', 'A', '3', '3', '91', '30', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (13, '4.3.90.39', 'Outra categoria empenhada', 'A', '4', '3', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (14, '3.4.90.39', 'Outro grupo empenhado', 'A', '3', '4', '90', '39', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (15, '3.3.91.39', 'Outra modalidade empenhada', 'A', '3', '3', '91', '39', '00');\n"
            // Of an extra-budget education ficha alone; committed on the education ficha of no EXTRA.
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (16, '3.3.90.33', 'Passagens', 'A', '3', '3', '90', '33', '00');\n"
            "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (17, '3.3.90.34', 'Terceirizacao', 'A', '3', '3', '90', '34', '00');\n"
            // 1 and 6 education on 3.3.90.30; 2 education with no EXTRA on 3.3.90.30.01;
            // 3 another function; 4 extra-budget; 5 education on 3.3.90.40.01, a split the
            // categories lack; 7 extra-budget, of a category nothing else uses.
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
            " VALUES (7, 7, '12', '3', '3', '90', '33', '00', 'S');\n"
            // Commitments: on ficha 1 (education) for services; on the extra-budget ficha 4
            // for equipment; on ficha 3 (another function) for works; on a ficha DESDIS lacks;
            // on ficha 2 (education, no EXTRA) for outsourcing.
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (1, 1, '3', '3', '90', '39', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (2, 4, '4', '4', '90', '52', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (3, 3, '4', '4', '90', '51', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (4, 77, '3', '1', '90', '11', '00');\n"
            "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
            " VALUES (5, 2, '3', '3', '90', '34', '00');\n"));
        conn = db.connect();
    }
    void TearDown() override { conn.reset(); }

    QStringList linhas(const QString &sql)
    {
        platform::db::Query q(*conn, sql);
        return linhasConsulta(q);
    }

    QStringList colunas(const QString &sql)
    {
        platform::db::Query q(*conn, sql);
        q.prepare();
        return colunasConsulta(q);
    }

    // The rows of a statement without ORDER BY, in one order for comparing.
    QStringList ordenadas(const QString &sql)
    {
        QStringList l = linhas(sql);
        std::sort(l.begin(), l.end());
        return l;
    }

    // The rows of a form from 2021 without their last column (the account's type).
    static QStringList semTipo(QStringList l)
    {
        for (QString &s : l)
            s.truncate(s.lastIndexOf(QLatin1Char('|')));
        return l;
    }

    struct PorEstado
    {
        const char *estado;
        QStringList valores; // of the column compared, in the rows' order
    };

    // For each state, one column of the rows of the form up to 2020 (sorted first when
    // the statement has no order); the form from 2021 gives the same rows, each with
    // the account's type last.
    using Consulta = QString (*)(const QString &, const relations::TabelasEntidade &);
    void confereEstados(Consulta ate2020Entidade, Consulta de2021Entidade, int coluna, bool semOrdem,
                        std::initializer_list<PorEstado> casos)
    {
        const auto ate2020 = [ate2020Entidade](const QString &estado) { return ate2020Entidade(estado, {}); };
        const auto de2021 = [de2021Entidade](const QString &estado) { return de2021Entidade(estado, {}); };
        for (const auto &c : casos) {
            const QString estado = QString::fromLatin1(c.estado);
            const QStringList antigas = semOrdem ? ordenadas(ate2020(estado)) : linhas(ate2020(estado));
            QStringList valores;
            for (const QString &l : antigas)
                valores << l.section(QLatin1Char('|'), coluna, coluna);
            if (semOrdem)
                valores.sort();
            EXPECT_EQ(valores, c.valores) << c.estado;
            EXPECT_EQ(semTipo(semOrdem ? ordenadas(de2021(estado)) : linhas(de2021(estado))), antigas) << c.estado;
        }
    }

    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<platform::db::Connection> conn;
};

TEST_F(SqlRelacoes, RevenueListsTheBudgetFichasWithoutTheStatesDeductionCodesByCode)
{
    // MG keeps out the codes beginning 91, 92, 93, 95, 96, 98 and 99: 9710 stays.
    EXPECT_EQ(linhas(relations::sqlRelacaoReceita(u"MG"_s)),
              QStringList({u"4111202001|10|1112.02.00|IPTU"_s, u"<null>|11|1113.05.00|ITBI"_s,
                           u"<null>|14|9710.00.00|OUTRA DEDUCAO"_s}));
    EXPECT_EQ(colunas(relations::sqlRelacaoReceita(u"MG"_s)),
              QStringList({u"CONTA_MERAX"_s, u"FICHA"_s, u"CODRE"_s, u"NOMRE"_s}));

    // Other states by their own codes (the fichas listed); the extra-budget ficha 12, the
    // one of unknown kind 17 and the one of an account without a name 16 in none.
    confereEstados(relations::sqlRelacaoReceita, relations::sqlRelacaoReceita2021, 1, false,
                   {
                       {"MG", {u"10"_s, u"11"_s, u"14"_s}},
                       {"RS", {u"10"_s, u"11"_s, u"13"_s, u"14"_s}}, // four characters: 9510 out, 9511 in
                       {"BA", {u"10"_s, u"11"_s, u"9"_s, u"13"_s}}, // 95 in, 97 out
                       {"GO", {u"10"_s, u"11"_s, u"14"_s}},
                       {"SC", {u"10"_s, u"11"_s, u"15"_s, u"13"_s, u"14"_s}}, // any other state: 9510 alone out
                       {"", {u"10"_s, u"11"_s, u"15"_s, u"13"_s, u"14"_s}},
                   });
    EXPECT_EQ(linhas(relations::sqlRelacaoReceita2021(u"MG"_s)),
              QStringList({u"4111202001|10|1112.02.00|IPTU|A"_s, u"<null>|11|1113.05.00|ITBI|S"_s,
                           u"<null>|14|9710.00.00|OUTRA DEDUCAO|<null>"_s}));
}

TEST_F(SqlRelacoes, ExpenseListsEachCategoryWithEducationExpenseOnceByBudgetOrCommitment)
{
    // 3.3.90.30 by fichas 1 and 6, once; 3.3.90.30.01 by ficha 2, whose EXTRA is empty;
    // 3.3.90.34 by the commitment on ficha 2; 3.3.90.39 by the commitment on ficha 1 alone
    // (its own ficha is extra-budget). Out: 3.3.90.36 (another function), 4.4.90.52
    // (committed on an extra-budget ficha), 4.4.90.51 (committed on another function),
    // 3.1.90.11 (committed on a ficha that does not exist), 3.3.90.33 (of an extra-budget
    // ficha alone), 3.3.90.40 and the categories of another category, group or kind than
    // 3.3.90.30 or 3.3.90.39 (one of the five parts differs), 3.3.90.39.05 (the split of the
    // committed element that nothing uses). The name in capitals.
    EXPECT_EQ(linhas(relations::sqlRelacaoDespesa()),
              QStringList({u"<null>|3.3.90.30|MATERIAL DE CONSUMO"_s, u"333903002|3.3.90.30.01|COMBUSTIVEIS"_s,
                           u"<null>|3.3.90.34|TERCEIRIZACAO"_s, u"<null>|3.3.90.39|SERVICOS"_s}));
    EXPECT_EQ(colunas(relations::sqlRelacaoDespesa()), QStringList({u"CONTA_MERAX"_s, u"CATEC"_s, u"NOME"_s}));
    EXPECT_EQ(linhas(relations::sqlRelacaoDespesa2021()),
              QStringList({u"<null>|3.3.90.30|MATERIAL DE CONSUMO|S"_s, u"333903002|3.3.90.30.01|COMBUSTIVEIS|A"_s,
                           u"<null>|3.3.90.34|TERCEIRIZACAO|A"_s, u"<null>|3.3.90.39|SERVICOS|<null>"_s}));
}

TEST_F(SqlRelacoes, DeductionsListTheStatesDeductionCodesOfBudgetFichasWithTheirAccountsName)
{
    // MG: the deductions of 95 codes on the budget fichas 10 and 11. Out: the one on the
    // extra-budget ficha, of an ordinary code, of an account without a name, of a ficha
    // RECDIS lacks, of no code, and of 9710 (not one of MG's codes).
    EXPECT_EQ(ordenadas(relations::sqlRelacaoDeducao(u"MG"_s)),
              QStringList({u"4951100101|10|9511.01.02|IPTU|1112.02.00"_s, u"<null>|11|9510.00.01|ITBI|1113.05.00"_s,
                           u"<null>|11|9511.01.01|ITBI|1113.05.00"_s}));
    EXPECT_EQ(colunas(relations::sqlRelacaoDeducao(u"MG"_s)),
              QStringList({u"CONTA_MERAX"_s, u"FICHA"_s, u"CODRE_REF"_s, u"NOMRE"_s, u"CODRE"_s}));

    // Other states by their own codes (the codes deducted).
    confereEstados(relations::sqlRelacaoDeducao, relations::sqlRelacaoDeducao2021, 2, true,
                   {
                       {"RS", {u"9510.00.01"_s}}, // four characters: 9511 is not one of them
                       {"BA", {u"9710.00.01"_s}}, // 97 is, 95 is not
                       {"GO", {u"9510.00.01"_s, u"9511.01.01"_s, u"9511.01.02"_s}},
                       {"SC", {u"9510.00.01"_s}}, // any other state: 9510 alone
                       {"", {u"9510.00.01"_s}},
                   });
    EXPECT_EQ(ordenadas(relations::sqlRelacaoDeducao2021(u"MG"_s)),
              QStringList({u"4951100101|10|9511.01.02|IPTU|1112.02.00|A"_s, u"<null>|11|9510.00.01|ITBI|1113.05.00|S"_s,
                           u"<null>|11|9511.01.01|ITBI|1113.05.00|S"_s}));
}

// A revenue ficha with a second code in RECDIS lists each of its deductions once: twice, the
// save of both copies refused the second as changed by another user.
TEST_F(SqlRelacoes, ADeductionOfAFichaWithTwoRevenueCodesIsListedOnce)
{
    db.runSql(u"INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (20, 10, '1113.05.00', 'N');\n"
              // a second code of the extra-budget ficha, itself extra-budget
              "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (21, 12, '1113.05.00', 'S');\n"_s);
    EXPECT_EQ(ordenadas(relations::sqlRelacaoDeducao(u"MG"_s)),
              QStringList({u"4951100101|10|9511.01.02|IPTU|1112.02.00"_s, u"<null>|11|9510.00.01|ITBI|1113.05.00"_s,
                           u"<null>|11|9511.01.01|ITBI|1113.05.00"_s}));
    EXPECT_EQ(ordenadas(relations::sqlRelacaoDeducao2021(u"MG"_s)),
              QStringList({u"4951100101|10|9511.01.02|IPTU|1112.02.00|A"_s, u"<null>|11|9510.00.01|ITBI|1113.05.00|S"_s,
                           u"<null>|11|9511.01.01|ITBI|1113.05.00|S"_s}));
    EXPECT_EQ(colunas(relations::sqlRelacaoDeducao2021(u"MG"_s)),
              QStringList({u"CONTA_MERAX"_s, u"FICHA"_s, u"CODRE_REF"_s, u"NOMRE"_s, u"CODRE"_s, u"TIPO"_s}));
}

// A second entity (DB 2) beside the rows of none: a ficha number and a code the other has,
// with its own account names; categories of its own; deductions and commitments on fichas
// only the rows of none have, or that are extra-budget in it. Each statement meets a row
// with the rows of its own entity (its account's name, the education expense that lists its
// category, the budget ficha of its deduction), the rows of none where it has no row of its
// own for the key (ficha 6 of its commitment, ficha 13 of its deduction), and gives its
// entity after its columns.
TEST_F(SqlRelacoes, EachRowMeetsTheRowsOfItsOwnEntity)
{
    db.runSql(QStringLiteral(
        "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (20, 2, '1112.02.00', 'IPTU DA CAMARA', 'A');\n"
        "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (21, 2, '1113.05.00', 'ITBI DA CAMARA', 'S');\n"
        "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (20, 2, 10, '1112.02.00', 'N',"
        " '4111202002');\n"
        // its ficha 11 extra-budget, the other's a budget one
        "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (21, 2, 11, '1113.05.00', 'S');\n"
        "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
        " VALUES (20, 2, 10, '1112.02.00', '9511.01.06');\n"
        "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
        " VALUES (21, 2, 11, '1113.05.00', '9511.01.07');\n"
        // on a ficha only the other entity has
        "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
        " VALUES (22, 2, 13, '1112.02.00', '9511.01.08');\n"
        // Categories: 3.3.90.30 that only the other's fichas use; 3.3.90.39 that only the
        // other commits; 3.3.90.47 committed by it on a ficha only the other has; 3.3.90.36
        // of its own education ficha 3 (the other's ficha 3 is of another function); 4.4.90.52
        // committed by it on that ficha (the other's only on an extra-budget one). A third
        // entity, stored first, with an education ficha 3 of 3.3.90.36 too: one category in
        // two entities comes by entity.
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (30, 3, '3.3.90.36', 'Pessoa fisica do fundo', 'A', '3', '3', '90', '36', '00');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
        " VALUES (30, 3, 3, '12', '3', '3', '90', '36', '00', 'N');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (20, 2, '3.3.90.30', 'Material da camara', 'S', '3', '3', '90', '30', '00');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (21, 2, '3.3.90.39', 'Servicos da camara', 'A', '3', '3', '90', '39', '00');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (22, 2, '3.3.90.47', 'Obrigacoes da camara', 'A', '3', '3', '90', '47', '00');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (23, 2, '3.3.90.36', 'Pessoa fisica da camara', 'A', '3', '3', '90', '36', '00');\n"
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
        " DESDOBRO) VALUES (24, 2, '4.4.90.52', 'Equipamentos da camara', 'A', '4', '4', '90', '52', '00');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
        " VALUES (20, 2, 3, '12', '3', '3', '90', '36', '00', 'N');\n"
        "INSERT INTO DESPES (PK_DESPES, DB, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
        " VALUES (20, 2, 6, '3', '3', '90', '47', '00');\n"
        "INSERT INTO DESPES (PK_DESPES, DB, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
        " VALUES (21, 2, 3, '4', '4', '90', '52', '00');\n"));
    const relations::TabelasEntidade entidade = relations::TabelasEntidade::daBase(
        *conn, {u"RECDIS"_s, u"RECTAB"_s, u"RECORC_DEDUCOES"_s, u"TABCATEC"_s, u"DESDIS"_s, u"DESPES"_s});
    EXPECT_EQ(ordenadas(relations::sqlRelacaoReceita(u"MG"_s, entidade)),
              QStringList({u"4111202001|10|1112.02.00|IPTU|<null>"_s, u"4111202002|10|1112.02.00|IPTU DA CAMARA|2"_s,
                           u"<null>|11|1113.05.00|ITBI|<null>"_s, u"<null>|14|9710.00.00|OUTRA DEDUCAO|<null>"_s}));
    EXPECT_EQ(semTipo(ordenadas(relations::sqlRelacaoReceita2021(u"MG"_s, entidade))),
              ordenadas(relations::sqlRelacaoReceita(u"MG"_s, entidade)));
    EXPECT_EQ(colunas(relations::sqlRelacaoReceita2021(u"MG"_s, entidade)),
              QStringList({u"CONTA_MERAX"_s, u"FICHA"_s, u"CODRE"_s, u"NOMRE"_s, u"DB"_s, u"TIPO"_s}));

    EXPECT_EQ(
        linhas(relations::sqlRelacaoDespesa(entidade)),
        QStringList({u"<null>|3.3.90.30|MATERIAL DE CONSUMO|<null>"_s, u"333903002|3.3.90.30.01|COMBUSTIVEIS|<null>"_s,
                     u"<null>|3.3.90.34|TERCEIRIZACAO|<null>"_s, u"<null>|3.3.90.36|PESSOA FISICA DA CAMARA|2"_s,
                     u"<null>|3.3.90.36|PESSOA FISICA DO FUNDO|3"_s, u"<null>|3.3.90.39|SERVICOS|<null>"_s,
                     u"<null>|3.3.90.47|OBRIGACOES DA CAMARA|2"_s, u"<null>|4.4.90.52|EQUIPAMENTOS DA CAMARA|2"_s}));
    EXPECT_EQ(semTipo(linhas(relations::sqlRelacaoDespesa2021(entidade))),
              linhas(relations::sqlRelacaoDespesa(entidade)));

    EXPECT_EQ(
        ordenadas(relations::sqlRelacaoDeducao(u"MG"_s, entidade)),
        QStringList({u"4951100101|10|9511.01.02|IPTU|1112.02.00|<null>"_s,
                     u"<null>|10|9511.01.06|IPTU DA CAMARA|1112.02.00|2"_s,
                     u"<null>|11|9510.00.01|ITBI|1113.05.00|<null>"_s, u"<null>|11|9511.01.01|ITBI|1113.05.00|<null>"_s,
                     u"<null>|13|9511.01.08|IPTU DA CAMARA|1112.02.00|2"_s}));
    EXPECT_EQ(semTipo(ordenadas(relations::sqlRelacaoDeducao2021(u"MG"_s, entidade))),
              ordenadas(relations::sqlRelacaoDeducao(u"MG"_s, entidade)));
}

// A database of one entity lists on each tab the rows the statements without entity columns
// list, whatever those columns hold: the fichas with its number beside revenue codes and
// categories without one, the other way round, both with it, a shared row beside the
// entity's own for every code and category (the own row is shown, once), codes and
// categories under another entity's number alone, and the entity's own row of one category
// code beside the shared rows of the other codes of the same economic category (each code's
// row is shown: the own row of one code does not hide the shared row of another). The rows
// are compared without their entity column.
TEST_F(SqlRelacoes, OneEntityListsTheSameRowsWhateverItsEntityColumnsHold)
{
    const Consulta receita = relations::sqlRelacaoReceita, receita2021 = relations::sqlRelacaoReceita2021,
                   deducao = relations::sqlRelacaoDeducao, deducao2021 = relations::sqlRelacaoDeducao2021;
    const auto despesa
        = [](const QString &, const relations::TabelasEntidade &e) { return relations::sqlRelacaoDespesa(e); };
    const auto despesa2021
        = [](const QString &, const relations::TabelasEntidade &e) { return relations::sqlRelacaoDespesa2021(e); };
    const std::function<QString(const QString &, const relations::TabelasEntidade &)> consultas[]
        = {receita, receita2021, deducao, deducao2021, despesa, despesa2021};
    QList<QStringList> esperadas;
    for (const auto &c : consultas)
        esperadas << ordenadas(c(u"MG"_s, {}));
    const QString fichas = u"UPDATE RECDIS SET DB = 1;\nUPDATE RECORC_DEDUCOES SET DB = 1;\n"
                           "UPDATE DESDIS SET DB = 1;\nUPDATE DESPES SET DB = 1;\n"_s;
    const QString consultasComNumero = u"UPDATE RECTAB SET DB = 1;\nUPDATE TABCATEC SET DB = 1;\n"_s;
    const QString semNumero
        = u"UPDATE RECDIS SET DB = NULL;\nUPDATE RECORC_DEDUCOES SET DB = NULL;\n"
          "UPDATE DESDIS SET DB = NULL;\nUPDATE DESPES SET DB = NULL;\n"
          "UPDATE RECTAB SET DB = NULL;\nUPDATE TABCATEC SET DB = NULL;\n"
          // the rows a case added (the last case renames the first rows)
          "DELETE FROM RECTAB WHERE PK_RECTAB > 100;\nDELETE FROM TABCATEC WHERE PK_TABCATEC > 100;\n"_s;
    struct Caso
    {
        const char *nome;
        QString sql;
        QSet<QString> categorias; // the entity column of the categories listed
    } casos[] = {
        {"fichas com numero", fichas, {u"<null>"_s}},
        {"consultas com numero", consultasComNumero, {u"1"_s}},
        {"todas com numero", fichas + consultasComNumero, {u"1"_s}},
        {"consultas de outro numero", fichas + u"UPDATE RECTAB SET DB = 2;\nUPDATE TABCATEC SET DB = 2;\n"_s, {u"2"_s}},
        {"consultas de dois outros numeros",
         fichas
             + u"UPDATE RECTAB SET DB = 2;\nUPDATE TABCATEC SET DB = 2;\n"
               "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO)"
               " SELECT PK_RECTAB + 100, 3, CODRE, 'DA TERCEIRA', TIPO FROM RECTAB;\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CONTA_MERAX, CATEGORIA, GRUPO,"
               " MODALIDADE, ELEMENTO, DESDOBRO) SELECT PK_TABCATEC + 100, 3, CATEC, 'DA TERCEIRA', TIPO_CAT, '999',"
               " CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO FROM TABCATEC;\n"_s,
         {u"2"_s}},
        {"propria de uma categoria ao lado das compartilhadas da mesma categoria economica",
         fichas + u"UPDATE TABCATEC SET DB = 1 WHERE CATEC = '3.3.90.30';\n"_s,
         {u"1"_s, u"<null>"_s}},
        {"compartilhadas e proprias",
         fichas
             + u"INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO)"
               " SELECT PK_RECTAB + 100, 1, CODRE, NOMRE, TIPO FROM RECTAB;\n"
               "UPDATE RECTAB SET NOMRE = 'COMPARTILHADA' WHERE DB IS NULL;\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CONTA_MERAX, CATEGORIA, GRUPO,"
               " MODALIDADE, ELEMENTO, DESDOBRO) SELECT PK_TABCATEC + 100, 1, CATEC, NOME, TIPO_CAT, CONTA_MERAX,"
               " CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO FROM TABCATEC;\n"
               "UPDATE TABCATEC SET NOME = 'COMPARTILHADA', CONTA_MERAX = '999' WHERE DB IS NULL;\n"_s,
         {u"1"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn.reset();
        db.runSql(semNumero + c.sql);
        conn = db.connect();
        const relations::TabelasEntidade entidade = relations::TabelasEntidade::daBase(
            *conn, {u"RECDIS"_s, u"RECTAB"_s, u"RECORC_DEDUCOES"_s, u"TABCATEC"_s, u"DESDIS"_s, u"DESPES"_s});
        for (int i = 0; i < int(std::size(consultas)); ++i) {
            const QString sql = consultas[i](u"MG"_s, entidade);
            const qsizetype entidadeEm = colunas(sql).indexOf(u"DB"_s);
            ASSERT_GE(entidadeEm, 0) << i;
            QStringList semEntidade;
            QSet<QString> entidades;
            for (const QString &l : linhas(sql)) {
                QStringList partes = l.split(QLatin1Char('|'));
                entidades.insert(partes.takeAt(entidadeEm));
                semEntidade << partes.join(QLatin1Char('|'));
            }
            semEntidade.sort();
            EXPECT_EQ(semEntidade, esperadas.at(i)) << i;
            // A category is listed, and saved, as the row it is: the shared one where the
            // entity has none of its own.
            if (i >= 4) {
                EXPECT_EQ(entidades, c.categorias) << i;
            }
        }
    }
}

} // namespace

namespace {

// Each row's values of the save keys ("A;B") of a statement, joined by "|".
QStringList chavesDasLinhas(const QStringList &colunas, const QStringList &linhas, const QString &chaves)
{
    QStringList r;
    for (const QString &linha : linhas) {
        const QStringList v = linha.split(u'|');
        QStringList k;
        for (const QString &c : chaves.split(u';'))
            k << v.value(colunas.indexOf(c), u"?"_s);
        r << k.join(u'|');
    }
    return r;
}

bool unicas(const QStringList &l) { return QSet<QString>(l.cbegin(), l.cend()).size() == l.size(); }

} // namespace

// The columns each tab saves its relation by name one row of its statement: a ficha's
// codes, a deduction of one code from two of them, one ficha number or category in two
// entities.
TEST_F(SqlRelacoes, TheSaveKeysOfEachTabNameOneRow)
{
    using enum TipoRelacao;
    EXPECT_EQ(relations::chavesRelacao(Receita), u"FICHA;CODRE"_s);
    EXPECT_EQ(relations::chavesRelacao(Despesa), u"CATEC"_s);
    EXPECT_EQ(relations::chavesRelacao(Deducao), u"FICHA;CODRE;CODRE_REF"_s);
    const relations::TabelasEntidade entidade = relations::TabelasEntidade::daBase(
        *conn, {u"RECDIS"_s, u"RECTAB"_s, u"RECORC_DEDUCOES"_s, u"TABCATEC"_s, u"DESDIS"_s, u"DESPES"_s, u"XYZ"_s});
    EXPECT_EQ(relations::chavesRelacao(Receita, entidade), u"FICHA;CODRE;DB"_s);
    EXPECT_EQ(relations::chavesRelacao(Despesa, entidade), u"CATEC;DB"_s);
    EXPECT_EQ(relations::chavesRelacao(Deducao, entidade), u"FICHA;CODRE;CODRE_REF;DB"_s);
    EXPECT_FALSE(entidade.tem(u"XYZ"_s));

    db.runSql(u"INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (20, 10, '1113.05.00', 'N');\n"
              "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (21, 2, 10, '1112.02.00', 'N');\n"
              "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (20, 2, '1112.02.00', 'IPTU', 'A');\n"
              "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
              " VALUES (20, 10, '1113.05.00', '9511.01.02');\n"
              "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF)"
              " VALUES (21, 2, 10, '1112.02.00', '9511.01.02');\n"
              "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
              " DESDOBRO) VALUES (20, 2, '3.3.90.30', 'Material de consumo', 'S', '3', '3', '90', '30', '00');\n"
              "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
              " EXTRA) VALUES (20, 2, 1, '12', '3', '3', '90', '30', '00', 'N');\n"_s);
    const auto chaves = [this](const QString &sql, const QString &nomes) {
        return chavesDasLinhas(colunas(sql), linhas(sql), nomes);
    };
    for (const QString &uf : {u"SP"_s, u"GO"_s, u"MG"_s}) {
        for (const bool de2021 : {false, true}) {
            const QString receita
                = de2021 ? relations::sqlRelacaoReceita2021(uf, entidade) : relations::sqlRelacaoReceita(uf, entidade);
            const QString deducao
                = de2021 ? relations::sqlRelacaoDeducao2021(uf, entidade) : relations::sqlRelacaoDeducao(uf, entidade);
            const QString despesa
                = de2021 ? relations::sqlRelacaoDespesa2021(entidade) : relations::sqlRelacaoDespesa(entidade);
            const std::string onde = uf.toStdString() + (de2021 ? " 2021" : "");
            EXPECT_TRUE(unicas(chaves(receita, relations::chavesRelacao(Receita, entidade)))) << onde;
            EXPECT_TRUE(unicas(chaves(deducao, relations::chavesRelacao(Deducao, entidade)))) << onde;
            EXPECT_TRUE(unicas(chaves(despesa, relations::chavesRelacao(Despesa, entidade)))) << onde;
            // Without the code or the entity a key names two rows.
            EXPECT_FALSE(unicas(chaves(receita, u"FICHA;DB"_s))) << onde;
            EXPECT_FALSE(unicas(chaves(receita, u"FICHA;CODRE"_s))) << onde;
            EXPECT_FALSE(unicas(chaves(despesa, u"CATEC"_s))) << onde;
            if (uf == u"MG"_s) {
                EXPECT_FALSE(unicas(chaves(deducao, u"FICHA;CODRE_REF;DB"_s))) << onde;
                EXPECT_FALSE(unicas(chaves(deducao, u"FICHA;CODRE;CODRE_REF"_s))) << onde;
            }
        }
    }
}
