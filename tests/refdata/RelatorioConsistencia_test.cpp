// The consistency report of balances and dates: each section shown by a fixture row that
// triggers it beside one that does not, the lines byte for byte.
#include "QtPrint.h"
#include "VerificadorDeTeste.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The banner frames two blocks of the report, the negative balances and the retentions, and stands
// before and after each, so it is expected four times. Its spaces and asterisks are compared
// exactly.
const QString URGENTE = QStringLiteral("  ********************    URGENTE ***************************");

// Fichas 1 and 2 are budget fichas, 3 an extra-budget one of account 3211; commitments
// carry their movements (E committed, L liquidated, P paid).
void fichas(const TestDatabase &db, int dbNum = 1)
{
    // Each database number gets its own entity row, always entity 1, so that two databases can
    // hold the same fichas side by side.
    QString sql
        = QStringLiteral("INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (%1, 1, 'PREFEITURA');\n").arg(dbNum);
    // Each pair holds the extra-budget flag and the current balance of one ficha. No balance is
    // negative, so the balance section stays silent until a test lowers one.
    const std::pair<const char *, const char *> fichas[] = {{"N", "500"}, {"N", "10"}, {"S", "0"}};
    // The loop counts from 1 because f is also the ficha number, hence the f - 1 when reading the
    // table. The key is dbNum * 100 + f: 101 to 103 for database 1 and 201 to 203 for database 2,
    // so a second call does not collide with the first.
    for (int f = 1; f <= 3; ++f)
        sql += QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, EXTRA, SATUA, BALCO) "
                              "VALUES (%1, %2, %3, 1, '%4', %5, '%6');\n")
                   .arg(dbNum * 100 + f)
                   .arg(dbNum)
                   .arg(f)
                   .arg(QString::fromLatin1(fichas[f - 1].first), QString::fromLatin1(fichas[f - 1].second),
                        f == 3 ? QStringLiteral("3211") : QStringLiteral("3311"));
    db.runSql(sql);
}

// A commitment with its key, number, type, ficha, issue date and the values committed,
// liquidated and paid.
void empenho(const TestDatabase &db, int pk, int nempg, const char *tpem, int ficha, const char *data,
             const char *vadem, const char *valiq, const char *vapag)
{
    const QString d = QString::fromLatin1(data);
    // The key fills both PK_DESPES and PKEMP through the repeated %1. FK_DESDIS is 100 + ficha,
    // the key that fichas gives in database 1, so fichas has to run first with its default number.
    // The amounts go into the SQL as written and need a decimal point, as in "1500.5".
    QString sql = QStringLiteral("INSERT INTO DESPES (PK_DESPES, DB, PKEMP, NEMPG, TPEM, FICHA, FK_DESDIS, DATAE, "
                                 "VADEM, VAPAG) VALUES (%1, 1, %1, %2, '%3', %4, %5, '%6', %7, %8);\n")
                      .arg(pk)
                      .arg(nempg)
                      .arg(QString::fromLatin1(tpem))
                      .arg(ficha)
                      .arg(100 + ficha)
                      .arg(d, QString::fromLatin1(vadem), QString::fromLatin1(vapag));
    // The liquidated value has no column in the row above and lives just in its L movement. Zeros
    // are written too: "100", "120", "0" gives E 100, L 120 and P 0, all on the issue date.
    const std::pair<const char *, const char *> movimentos[] = {{"E", vadem}, {"L", valiq}, {"P", vapag}};
    for (const auto &[tipo, valor] : movimentos)
        sql += QStringLiteral("INSERT INTO DESPES_MOV (FK_DESPES, DATA, TIPO, VALOR) VALUES (%1, '%2', '%3', %4);\n")
                   .arg(pk)
                   .arg(d, QString::fromLatin1(tipo), QString::fromLatin1(valor));
    db.runSql(sql);
}

} // namespace

// The counterpart of the next test: the tables are filled with rows that come close to each
// section without triggering it, so an empty report means that the conditions held and not that
// there was nothing to read.
TEST(RelatorioConsistencia, SemInconsistenciaRelatorioVazio)
{
    VerificadoresDeTeste vs;
    // The variation control is compared only with PCASP at 'S'. Without this line the matching
    // RECDIS and RECORC rows below would prove nothing.
    vs.db().runSql(QStringLiteral("UPDATE CADCLI SET PCASP = 'S';"));
    fichas(vs.db());
    // Every row here stays clear of every section.
    empenho(vs.db(), 11, 6, "OR", 2, "2024-03-01", "50", "50", "50");
    // An EX commitment is correct here because ficha 3 is itself extra-budget. With 10 committed
    // and nothing liquidated or paid, no amount turns negative.
    empenho(vs.db(), 12, 9, "EX", 3, "2024-03-01", "10", "0", "0");
    // Each group is a near miss. The receipt falls inside 2024; the paid order 2 has its
    // commitment in SUBORD; order 3 has none but is not paid; both variation controls are 'S'; and
    // the discount of 5 has a retention row of 5.
    vs.db().runSql(
        QStringLiteral("INSERT INTO RECEIT (DB, FICHA, NLANC, DTLAN, VAREC) VALUES (1, 1, 78, '2024-05-01', 10);\n"
                       "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 2, 102, 1, 'S');\n"
                       "INSERT INTO SUBORD (DB, ORDPG, NEMPG) VALUES (1, 2, 6);\n"
                       "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 3, 103, 1, 'N');\n"
                       "INSERT INTO RECTAB (DB, CODRE, NOMRE) VALUES (1, '1.1', 'IMPOSTOS');\n"
                       "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, CONTR_VARIACAO) VALUES (1, 2, '1.1', 1, 'S');\n"
                       "INSERT INTO RECORC (DB, FICHA, CODRE, CONTR_VARIACAO) VALUES (1, 2, '1.1', 'S');\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, DB, FK_DESPES, NUMSUB) VALUES (2, 1, 11, 1);\n"
                       "INSERT INTO DESSUB (PK_DESSUB, DB, FK_VIEWLIQ, NUMSUB, DESCO) VALUES (2, 1, 2, 1, 5);\n"
                       "INSERT INTO DESCSUB (DB, FK_DESSUB, VALOR) VALUES (1, 2, 5);\n"));
    TVerificacoesCadastro &v = vs(u"SP"_s, u"2024"_s);
    // The list must be truly empty: headings, banners and blank separators may not appear when no
    // section has anything to say.
    EXPECT_EQ(v.RelatorioConsistencia().VERIFICACOES_COM_ERRO(), QStringList());
    // The report must leave the connection closed, also when it found nothing.
    EXPECT_FALSE(v.Conexao().isOpen());
}

// Puts at least one faulty row in each of the sections listed below and, for several of them, a
// sound row beside it, then compares the whole report. The order of the sections and the blank
// lines between them are therefore part of what is fixed here.
TEST(RelatorioConsistencia, CadaSecaoComSuasLinhas)
{
    VerificadoresDeTeste vs;
    vs.db().runSql(QStringLiteral("UPDATE CADCLI SET PCASP = 'S';"));
    fichas(vs.db());
    // Runs after fichas, since it changes a row made there. Only ficha 1 goes below zero, and
    // -1234.5 is printed with three decimals as -1.234,500.
    vs.db().runSql(QStringLiteral("UPDATE DESDIS SET SATUA = -1234.5 WHERE FICHA = 1;"));
    // Liquidated above committed; paid above liquidated; fully settled (no line).
    empenho(vs.db(), 10, 5, "OR", 2, "2024-02-10", "100", "120", "0");
    // To pay is committed less paid, 100 - 30 = 70; processed is liquidated less paid, 10 - 30 =
    // -20; not processed is committed less liquidated, 100 - 10 = 90. Commitment 5 gives 100, 120
    // and -20 in the same way. One negative amount is enough for a line.
    empenho(vs.db(), 13, 7, "GL", 2, "2024-02-10", "100", "10", "30");
    empenho(vs.db(), 11, 6, "OR", 2, "2024-03-01", "50", "50", "50");
    // Dated after the exercise.
    empenho(vs.db(), 14, 8, "OR", 2, "2025-01-02", "1500.5", "0", "0");
    // Typed as extra-budget on a budget ficha, and on an extra-budget one (no line).
    empenho(vs.db(), 15, 9, "EX", 1, "2024-04-01", "0", "0", "0");
    // Number 19 has the same type as number 9 but sits on the extra-budget ficha 3, so the type
    // section must leave it out.
    empenho(vs.db(), 12, 19, "EX", 3, "2024-03-01", "10", "0", "0");
    // The receipt of 2023-12-31 misses the exercise by one day. Order 1 is paid without a
    // commitment and is reported by its ORDPGSEQ, 101. In the variation control, 'S' against NULL
    // differs on ficha 1, while NULL against '0' on ficha 2 counts as equal and gives no line.
    vs.db().runSql(
        QStringLiteral("INSERT INTO RECEIT (DB, FICHA, NLANC, DTLAN, VAREC) VALUES (1, 1, 77, '2023-12-31', 10);\n"
                       "INSERT INTO RECEIT (DB, FICHA, NLANC, DTLAN, VAREC) VALUES (1, 1, 78, '2024-05-01', 10);\n"
                       "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 1, 101, 1, 'S');\n"
                       "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 2, 102, 1, 'S');\n"
                       "INSERT INTO SUBORD (DB, ORDPG, NEMPG) VALUES (1, 2, 6);\n"
                       "INSERT INTO RECTAB (DB, CODRE, NOMRE) VALUES (1, '1.1', 'IMPOSTOS');\n"
                       "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, CONTR_VARIACAO) VALUES (1, 1, '1.1', 1, 'S');\n"
                       "INSERT INTO RECORC (DB, FICHA, CODRE, CONTR_VARIACAO) VALUES (1, 1, '1.1', NULL);\n"
                       "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, CONTR_VARIACAO) VALUES (1, 2, '1.1', 1, NULL);\n"
                       "INSERT INTO RECORC (DB, FICHA, CODRE, CONTR_VARIACAO) VALUES (1, 2, '1.1', '0');\n"
                       // An instalment whose discount has no retention rows, and one that has them.
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, DB, FK_DESPES, NUMSUB) VALUES (1, 1, 10, 1);\n"
                       "INSERT INTO DESSUB (PK_DESSUB, DB, FK_VIEWLIQ, NUMSUB, DESCO) VALUES (1, 1, 1, 2, 12.5);\n"
                       "INSERT INTO DESSUB (PK_DESSUB, DB, FK_VIEWLIQ, NUMSUB, DESCO) VALUES (2, 1, 1, 3, 5);\n"
                       "INSERT INTO DESCSUB (DB, FK_DESSUB, VALOR) VALUES (1, 2, 5);\n"));
    // One fault can show in more than one section: commitment 5 appears under the amounts to pay
    // and again as liquidated above committed, and commitment 7 again as negative processed. The
    // \r characters sit inside a single list item and do not split it. In "OR 5/1 Parc. 2", 5 is
    // the commitment, 1 the NUMSUB of VIEWLIQ and 2 that of DESSUB.
    const QStringList esperado{
        URGENTE,
        u"  As seguintes fichas de despesa estão com SALDOS DE DOTAÇÃO NEGATIVOS!!!"_s,
        u"  Providencie a correção da dotação através de decretos de suplementação ou com anulação de empenhos!!!"_s,
        u"  Esse erro só ocorre em casos que o banco de dados esta com problemas estruturais e com triggers de "
        "verificação de saldos desligadas ou com mal funcionamento!!!"_s,
        u"  O banco deve ser enviado ao suporte técnico ou Representação para correção e inspeção para verificar "
        "possível correção do problema!!!"_s,
        u"  Após corrigir os saldos o script 8943 deve ser executado novamente até que o banco possa ser enviado "
        "para correção !!!"_s,
        URGENTE,
        u"Ficha n.º 1 --- Entidade: 1 --SALDO DE DOTAÇÃO -1.234,500"_s,
        u"Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do empenho e verifique "
        "a possível solução!"_s,
        u"EMPENHO:5 A PAGAR:100,00 A PAGAR PROCESSADO:120,00 A PAGAR NÃO PROCESSADO: -20,00"_s,
        u"EMPENHO:7 A PAGAR:70,00 A PAGAR PROCESSADO:-20,00 A PAGAR NÃO PROCESSADO: 90,00"_s,
        u"Inconsistência encontrada com o valor a pagar processado dos seguintes empenhos! Tire a situação do empenho "
        "e verifique a possível solução!"_s,
        u"ENTIDADE:1->   EMPENHO:7     VALOR A PAGAR PROCESSADO ESTÁ NEGATIVO:-20,00"_s,
        u"Inconsistência encontrada com o valor Liquidado maior que o empenhado dos seguintes empenhos! Tire a "
        "situação do empenho e verifique a possível solução!"_s,
        u"ENTIDADE:1->   EMPENHO:000005/OR\r     EMPENHADO:100,00\r     LIQUIDADO:120,00\r\r"_s,
        u"Receita Numero 77 no dia 31/12/2023! Não podem haver receitas efetuadas fora do exercício! Altere a data ou "
        "zere a receita!"_s,
        u""_s,
        u"ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!"_s,
        u"SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor do empenho!"_s,
        u"Empenho Numero 8-OR no valor de 1.500,50 !"_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u"Os seguintes empenhos estão classificadas com fichas Orçamentárias e com o Tipo do Empenho "
        "Extra-Orçamentário!!! "_s,
        u"Entre na tela de empenho e efetue a alteração ou reincorpore!!! "_s,
        u"Empenho n.º 9 - Entidade: 1"_s,
        u"As seguintes Ordens de Pagamento estão pagas e não constam os empenhos!!! "_s,
        u"Entre na Ordem de Pagamento (tecla F10) e efetue a correção!!! "_s,
        u"Ordem de Pagamento n.º 101 - Entidade: 1"_s,
        u"As seguintes Fichas de Receita estão com o Controle de Variação divergente do Orçamento com o Contas!!! "_s,
        u"Ficha n.º 1-1.1 --- Entidade: 1"_s,
        u""_s,
        URGENTE,
        u"      As Liquidações e Parcelas listadas abaixo apresentam divergências nas retenções "_s,
        u"  a princípio informadas na liquidação e que NÃO foram transportadas para a Parcela. "_s,
        u"  Favor revisar as mesmas e fazer os ajustes na(s) Parcela(s) incluindo a(s) retenção(ões) "_s,
        u"  necessária(s). Essa divergência afeta a Ordem de Pagamento, Baixa Empenho e Borderô também."_s,
        u"  - Entidade: 1 Liquidação OR 5/1 Parc. 2, valor descontos não encontrados na parcela R$ 12,50 "_s,
        URGENTE,
    };
    TVerificacoesCadastro &v = vs(u"SP"_s, u"2024"_s);
    const QStringList r = v.RelatorioConsistencia().VERIFICACOES_COM_ERRO();
    // Comparing line by line names the position of each difference, which one comparison of the
    // two lists would bury in long text. The loop runs to the longer size, and value(i) gives an
    // empty string past the end of a list, so the shorter one can be read without a bounds check.
    for (int i = 0; i < std::max(r.size(), esperado.size()); ++i)
        EXPECT_EQ(r.value(i), esperado.value(i)) << "line " << i;
    EXPECT_FALSE(v.Conexao().isOpen());
    // Without the public-sector chart the variation control is not looked at.
    vs.db().runSql(QStringLiteral("UPDATE CADCLI SET PCASP = 'N';"));
    // The differing rows of ficha 1 are still in the database, so PCASP is what removes the line.
    // The test looks for that one line and not for an empty report, because the other faulty rows
    // are still there too.
    EXPECT_FALSE(vs(u"SP"_s, u"2024"_s, u"sem-pcasp"_s)
                     .RelatorioConsistencia()
                     .VERIFICACOES_COM_ERRO()
                     .contains(u"Ficha n.º 1-1.1 --- Entidade: 1"_s));
}

// Two databases with the same entity and ficha numbers share the tables, so a query that forgets
// to filter by database would bring in the other one's receipt.
TEST(RelatorioConsistencia, FiltroDaEntidadeEExercicioQueNaoEAno)
{
    VerificadoresDeTeste vs;
    // Gives both databases the fichas 1 to 3 of entity 1; DB and the derived keys are what tell
    // them apart.
    fichas(vs.db(), 1);
    fichas(vs.db(), 2);
    // Both receipts are on ficha 1 and outside 2024: number 90 in database 2 and number 91 in
    // database 1, the latter dated on the first day after the exercise.
    vs.db().runSql(
        QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (2, 2, 'SP', '2024', '2');\n"
                       "UPDATE CADCLI SET CGC = '1' WHERE PK_CADCLI = 1;\n"
                       "INSERT INTO RECEIT (DB, FICHA, NLANC, DTLAN, VAREC) VALUES (2, 1, 90, '2022-01-01', 10);\n"
                       "INSERT INTO RECEIT (DB, FICHA, NLANC, DTLAN, VAREC) VALUES (1, 1, 91, '2025-01-01', 10);\n"));
    // The verifier is built directly and gets no exercise, so the year has to come from the client
    // record; the change to MEXER further down relies on this.
    TVerificacoesCadastro v(nullptr, QString(), vs.db().path(), QString(), false, 1);
    // Receipt 91 is listed and 90 is not, which shows the filter at work. The three blank lines
    // after it are part of the report even though no section between them has entries.
    EXPECT_EQ(
        v.RelatorioConsistencia().VERIFICACOES_COM_ERRO(),
        QStringList({u"Receita Numero 91 no dia 01/01/2025! Não podem haver receitas efetuadas fora do exercício! "
                     "Altere a data ou zere a receita!"_s,
                     u""_s, u""_s, u""_s}));
    // The exercise is no longer a number. A new verifier is built after the update so that it
    // starts from the changed record.
    vs.db().runSql(QStringLiteral("UPDATE CADCLI SET MEXER = '20X4';"));
    TVerificacoesCadastro errado(nullptr, QString(), vs.db().path(), QString(), false, 1);
    // Any exception derived from std::exception will do here; the exact type is not fixed.
    EXPECT_THROW(errado.RelatorioConsistencia().VERIFICACOES_COM_ERRO(), std::exception);
    // The connection must be closed on the way out of a failure too, so closing it cannot depend
    // on reaching the end of the report.
    EXPECT_FALSE(errado.Conexao().isOpen());
}

// The same rows are read for two states in the same exercise, so a difference in the reports can
// come from the state alone.
TEST(RelatorioConsistencia, CategoriaRecusadaSoEmSP2020)
{
    VerificadoresDeTeste vs;
    fichas(vs.db());
    // Commitments 12 and 13 differ in their category: the one of 12 is marked 'S' in EXCLUIDO and
    // the one of 13 is marked 'N'. Both are dated within 2020 and have a value of zero, which
    // keeps the date and amount sections quiet.
    vs.db().runSql(QStringLiteral(
        "INSERT INTO TABCATEC (DB, CATEC, NOME, EXCLUIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES "
        "(1, '3.3.90.30.01', 'COMBUSTIVEIS', 'S', '3', '3', '90', '30', '01');\n"
        "INSERT INTO TABCATEC (DB, CATEC, NOME, EXCLUIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES "
        "(1, '3.3.90.39.01', 'SERVICOS', 'N', '3', '3', '90', '39', '01');\n"
        "INSERT INTO DESPES (DB, PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM, CATEC, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO) VALUES (1, 30, 12, 'OR', 2, '2020-05-01', 0, '3.3.90.30.01', '3', '3', '90', '30', '01');\n"
        "INSERT INTO DESPES (DB, PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM, CATEC, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, DESDOBRO) VALUES (1, 31, 13, 'OR', 2, '2020-05-01', 0, '3.3.90.39.01', '3', '3', '90', '39', '01');\n"));
    // Commitment 13 must be missing here: a category that exists and is not marked as excluded is
    // accepted.
    EXPECT_EQ(vs(u"SP"_s, u"2020"_s).RelatorioConsistencia().VERIFICACOES_COM_ERRO(),
              QStringList({u"Os Empenhos abaixo estão com Categoria Econômica inválida para o AUDESP!!! "_s,
                           u"Empenho n.º 12- Ficha: 2 --- Categoria: 3.3.90.30.01"_s}));
    EXPECT_EQ(vs(u"MG"_s, u"2020"_s).RelatorioConsistencia().VERIFICACOES_COM_ERRO(), QStringList());
}

// Compares the funding source and application code of each ficha between the accounts tables
// (DESDIS, RECDIS) and the budget tables (DESORC, RECORC), and expects each differing field by
// name.
TEST(RelatorioConsistencia, FontesDivergentesEmRR)
{
    VerificadoresDeTeste vs;
    // Ficha 1 differs in VINCODIGO alone, 0001 against 0002. Ficha 2 differs in three fields at
    // once. Ficha 3 is equal, and its columns left NULL on both sides must not count as a
    // difference. Revenue ficha 7 differs in FONCODIGO and VINGRUPO.
    vs.db().runSql(QStringLiteral(
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, FONGRUPO, FONRO, VINGRUPO, VINCODIGO) VALUES "
        "(1, 1, 1, 'N', '1', 100, '110', '0001');\n"
        "INSERT INTO DESORC (DB, FICHA, FONGRUPO, FONRO, VINGRUPO, VINCODIGO) VALUES (1, 1, '1', 100, '110', '0002');\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, FONINDUSO, FONGRUPO, FONRO) VALUES (1, 2, 1, 'N', 0, '1', 100);\n"
        "INSERT INTO DESORC (DB, FICHA, FONINDUSO, FONGRUPO, FONRO) VALUES (1, 2, 1, '2', 200);\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, FONGRUPO) VALUES (1, 3, 1, 'N', '1');\n"
        "INSERT INTO DESORC (DB, FICHA, FONGRUPO) VALUES (1, 3, '1');\n"
        "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, FONCODIGO, VINGRUPO) VALUES (1, 7, '1.1', 1, '01', '100');\n"
        "INSERT INTO RECORC (DB, FICHA, CODRE, FONCODIGO, VINGRUPO) VALUES (1, 7, '1.1', '02', '101');\n"));
    // The names of the differing fields are joined by commas in a fixed order and closed by a full
    // stop. "Código" occurs for two columns, VINCODIGO in ficha 1 and FONCODIGO in ficha 7, and
    // just the words after it tell them apart. Ficha 3 has no line.
    const QStringList esperado{
        u"As seguintes Fichas da Despesa estão com informações divergentes no módulo contas e no módulo orçamento:"_s,
        u"Ficha 1: \"Código\" do Código de Aplicação."_s,
        u"Ficha 2: \"Identificador de Uso\" da Fonte de Recurso (IDUSO), \"Grupo\" da Fonte de Recurso, "
        "\"Detalhamento\" da Fonte de Recurso (FONRO)."_s,
        u""_s,
        u"As seguintes Fichas da Receita estão com informações divergentes no módulo contas e no módulo orçamento:"_s,
        u"Ficha 7: \"Código\" da Fonte de Recurso, \"Grupo\" do Código de Aplicação."_s,
    };
    EXPECT_EQ(vs(u"RR"_s, u"2018"_s).RelatorioConsistencia().VERIFICACOES_COM_ERRO(), esperado);
    // Same rows, one exercise earlier: for RR the comparison starts in 2018. The RO line below
    // shows that a later year does not bring it to that state.
    EXPECT_EQ(vs(u"RR"_s, u"2017"_s).RelatorioConsistencia().VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_EQ(vs(u"RO"_s, u"2024"_s).RelatorioConsistencia().VERIFICACOES_COM_ERRO(), QStringList());
}

// Here the second constructor argument carries the entity and the last one is -1, the other way
// round from the filter test. Commitment 5 is on a ficha of entity 1 and has 120 liquidated
// against 100 committed.
TEST(RelatorioConsistencia, EntidadeDoCodigoNaSituacaoDosEmpenhos)
{
    VerificadoresDeTeste vs;
    fichas(vs.db());
    empenho(vs.db(), 10, 5, "OR", 2, "2024-02-10", "100", "120", "0");
    TVerificacoesCadastro outra(nullptr, QStringLiteral("2"), vs.db().path(), QString(), false, -1);
    // The faulty commitment is in the database but belongs to entity 1, so a report for entity 2
    // has to be empty.
    EXPECT_EQ(outra.RelatorioConsistencia().VERIFICACOES_COM_ERRO(), QStringList());
    TVerificacoesCadastro mesma(nullptr, QStringLiteral("1"), vs.db().path(), QString(), false, -1);
    // Four lines carry text: a heading and an entry for the amounts to pay, and the same for
    // liquidated above committed. Processed is 120 and not negative, so that section adds nothing.
    // The other three fit the blank lines that close the report in the filter test.
    EXPECT_EQ(mesma.RelatorioConsistencia().VERIFICACOES_COM_ERRO().size(), 4 + 3);
}
