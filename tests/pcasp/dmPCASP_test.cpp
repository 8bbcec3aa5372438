/*
 * Drives TdmPCASP over real databases, with a scripted user interface that supplies the answers to
 * message boxes and records them. Tests rewrite the client row or the version rows and then ask
 * the module, which takes its entity number at construction. The connections belong to the fixture
 * and are shared by all modules of a test, so a change made through them is seen by each module
 * that reads the same rows. Answers for boxes have to be queued before the call that shows them.
 */
#include "BasesPCASP.h"
#include "QtPrint.h"
#include "ScriptedUi.h"

#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"

#include "platform/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A lone carriage return separates the lines of the module's messages; a line feed would make the
// exact comparisons fail.
const QString Cr(QChar(13));

// Adds two clients to the common databases, DB 1 in SP and DB 2 in RS, both for 2024 and not under
// PCASP, with a script number that passes the version gate.
struct BasesDM : BasesPCASP
{
    BasesDM()
    {
        // The text for DESDIS comes first in the script; DOTAC and CREDITO are the columns that
        // the detail level test fills.
        sqlExercicio(
            garanteTabela(u"DESDIS"_s,
                          {{u"DB"_s, u"INTEGER"_s}, {u"DOTAC"_s, u"NUMERIC(18,2)"_s}, {u"CREDITO"_s, u"VARCHAR(2)"_s}})
            + u"INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (1, 1, 'SP', '2024', 'N', '1');\n"
              "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (2, 2, 'RS', '2024', 'N', '2');\n"
              "INSERT INTO VERSAO (NROSCRIPT) VALUES (22182);\n"_s);
    }
    // Rewrites client 1 and leaves client 2 in RS. The level is always written too, so a call
    // without it clears the one set before. The tests open the connection before they call this.
    void cliente(const char *est, const char *mexer, const char *pcasp, const char *nivel = "")
    {
        conexao.executeImmediate(
            QStringLiteral("UPDATE CADCLI SET EST = '%1', MEXER = '%2', PCASP = '%3', "
                           "TCEMT_NIVELDETALHA = '%4' WHERE DB = 1")
                .arg(QLatin1String(est), QLatin1String(mexer), QLatin1String(pcasp), QLatin1String(nivel)));
    }
    void exec(const QString &sql) { conexao.executeImmediate(sql); }
};
} // namespace

TEST(dmPCASP, UsaFonroByStateExerciseAndParameter)
{
    BasesDM b;
    b.conexao.open();
    ScriptedUi ui;
    // One module serves all rows of the table: the answers follow the changed client row, so the
    // module may not keep the state or exercise from its first call.
    TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
    // The pairs mark the exercise from which a state answers true: PI 2020, PE 2021, AL 2022, MG
    // 2023. MT differs: in 2014 the PCASP flag decides, N false and S true, while 2013 is true
    // even with N. The lower-case mg shows that case does not matter.
    struct Caso
    {
        const char *est, *mexer, *pcasp;
        bool fonro;
    } casos[] = {
        {"MT", "2014", "N", false}, {"MT", "2014", "S", true},  {"MT", "2013", "N", true}, {"PI", "2019", "N", false},
        {"PI", "2020", "N", true},  {"AL", "2021", "N", false}, {"AL", "2022", "N", true}, {"MG", "2022", "N", false},
        {"mg", "2023", "N", true},  {"PE", "2020", "N", false}, {"PE", "2021", "N", true}, {"RO", "2010", "N", true},
        {"PA", "2010", "N", true},  {"RS", "2010", "N", true},  {"SE", "2010", "N", true}, {"CE", "2010", "N", true},
        {"SP", "2024", "S", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.est) + " " + c.mexer + " " + c.pcasp);
        b.cliente(c.est, c.mexer, c.pcasp);
        EXPECT_EQ(dm.Usa_Fonro(), c.fonro);
    }
    // The loop ends on SP under PCASP, which answers false, so the true below comes from this
    // parameter alone. The blanks around S show that the value is trimmed.
    b.exec(
        u"INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (1, 'CONTAS', 'HABIL_FONRO', ' S ')"_s);
    EXPECT_TRUE(dm.Usa_Fonro());
    // A look-up handed by the caller replaces the table.
    ScriptedUi ui_outro;
    // The table still says S at this point. The N from this function wins, which shows that the
    // stored parameter is not consulted as well.
    TdmPCASP outro(ui_outro, b.conexao, b.conexaoPCASP, 1, [](const QString &m, const QString &p) {
        return m == u"CONTAS"_s && p == u"HABIL_FONRO"_s ? QString(u"N"_s) : QString();
    });
    EXPECT_FALSE(outro.Usa_Fonro());
}

// Two modules of two entities side by side (two contexts): each keeps the court system of
// its own entity.
TEST(dmPCASP, CourtSystemIsKeptByEachModule)
{
    BasesDM b;
    b.conexao.open();
    b.cliente("MT", "2024", "S");
    ScriptedUi ui1, ui2;
    TdmPCASP mt(ui1, b.conexao, b.conexaoPCASP, 1);
    // Entity 2 is the RS client, whose row is never touched here; it answers true although it is
    // not under PCASP.
    TdmPCASP rs(ui2, b.conexao, b.conexaoPCASP, 2);
    EXPECT_TRUE(mt.SistemaTCE.isEmpty());
    EXPECT_TRUE(mt.Usa_Fonro());
    // The system is a side effect of Usa_Fonro: it is empty until the question is asked and then
    // holds the name given by the court that matched.
    EXPECT_EQ(mt.SistemaTCE, u"APLIC"_s);
    EXPECT_TRUE(rs.SistemaTCE.isEmpty());
    EXPECT_TRUE(rs.Usa_Fonro());
    EXPECT_EQ(rs.SistemaTCE, u"SIAPC"_s);
    // A false answer of the other entity's court leaves the system as it was.
    EXPECT_FALSE(rs.AtivaNivelDetalha(u"1"_s));
    EXPECT_EQ(mt.SistemaTCE, u"APLIC"_s);
    EXPECT_EQ(rs.SistemaTCE, u"SIAPC"_s);
}

TEST(dmPCASP, MtDetailLevel)
{
    BasesDM b;
    b.conexao.open();
    // Four cases for entity 1: 100 has a credit type and no amount, 101 a zero amount and no type,
    // 102 an amount of 5.5 and no type, 103 neither. A type or a non-zero amount is enough, so 100
    // and 102 answer true; NULL and zero both count as no amount.
    b.exec(u"INSERT INTO DESDIS (FICHA, DB, DOTAC, CREDITO) VALUES ('100', 1, 0, 'OR')"_s);
    b.exec(u"INSERT INTO DESDIS (FICHA, DB, DOTAC, CREDITO) VALUES ('101', 1, 0, NULL)"_s);
    b.exec(u"INSERT INTO DESDIS (FICHA, DB, DOTAC, CREDITO) VALUES ('102', 1, 5.5, NULL)"_s);
    b.exec(u"INSERT INTO DESDIS (FICHA, DB, DOTAC, CREDITO) VALUES ('103', 1, NULL, NULL)"_s);
    b.exec(u"INSERT INTO DESDIS (FICHA, DB, DOTAC, CREDITO) VALUES ('100', 2, 7, 'SU')"_s);
    ScriptedUi ui;
    TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
    b.cliente("MT", "2024", "S", "M");
    EXPECT_TRUE(dm.AtivaNivelDetalha(u"100"_s));
    EXPECT_FALSE(dm.AtivaNivelDetalha(u"101"_s));
    EXPECT_TRUE(dm.AtivaNivelDetalha(u"102"_s));
    EXPECT_FALSE(dm.AtivaNivelDetalha(u"103"_s));
    // The ficha reaches the query as a quoted literal: the server refuses it as a number,
    // it never runs as SQL text.
    try {
        dm.AtivaNivelDetalha(u"1'0"_s);
    } catch (const platform::db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"conversion error"_s)) << e.what();
    }
    // Ficha 100 met the condition above. Here level N alone turns it off, and below SP alone does
    // so with level M: state and level are both required.
    b.cliente("MT", "2024", "S", "N");
    EXPECT_FALSE(dm.AtivaNivelDetalha(u"100"_s));
    b.cliente("SP", "2024", "S", "M");
    EXPECT_FALSE(dm.AtivaNivelDetalha(u"100"_s));
}

TEST(dmPCASP, VersionGate)
{
    BasesDM b;
    b.conexao.open();
    {
        ScriptedUi ui;
        TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
        // 18000 lies below the required 18618, so the gate fails on the exercise database's own
        // script number.
        b.exec(u"UPDATE VERSAO SET NROSCRIPT = 18000"_s);
        // With false the refusal is silent, and the caller has the return value alone to go by;
        // with true the same refusal shows one warning.
        EXPECT_FALSE(dm.PRAXEL_OK_PCASP(false));
        EXPECT_TRUE(ui.calls().isEmpty());
        ui.answerMessage(platform::ui::Button::Ok);
        EXPECT_FALSE(dm.PRAXEL_OK_PCASP(true));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Warning);
        EXPECT_EQ(
            ui.calls().at(0).text,
            QStringLiteral(
                "Para utilizar essa versão do contas será necessário ATUALIZAR O PRAXEL no mínimo para o script 18618 !")
                + Cr + u"O script atual do seu banco de dados é 18000."_s + Cr + u"O módulo será finalizado."_s);
    }
    b.exec(u"UPDATE VERSAO SET NROSCRIPT = 22182"_s);
    {
        // A new interface for each block, so the count of recorded calls starts again from zero.
        ScriptedUi ui;
        TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
        b.cliente("SP", "2024", "N");
        EXPECT_TRUE(dm.PRAXEL_OK_PCASP(true)); // not under PCASP: the reference is not asked
        b.cliente("SP", "2024", "S");
        EXPECT_TRUE(dm.PRAXEL_OK_PCASP(true)); // fixture version 2623
        // The gate leaves the reference connection closed when it returns, so a caller that needs
        // it must open it again.
        EXPECT_FALSE(b.conexaoPCASP.isOpen());
    }
    b.conexaoPCASP.open();
    // Lowers the version to 2600, below the required 2623. The client is still under PCASP from
    // the block above, and without that the reference would not be asked at all.
    b.conexaoPCASP.executeImmediate(u"UPDATE VERSAO SET NROVERSAO = 2600"_s);
    b.conexaoPCASP.close();
    {
        ScriptedUi ui;
        TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
        EXPECT_FALSE(dm.PRAXEL_OK_PCASP(false));
        ui.answerMessage(platform::ui::Button::Ok);
        EXPECT_FALSE(dm.PRAXEL_OK_PCASP(true));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(
            ui.calls().at(0).text,
            QStringLiteral(
                "Para utilizar esse módulo! É necessário ATUALIZAR OS \"Eventos Contábeis\" no mínimo para a Versão 8.21.0.2623 !")
                + Cr + u"A versão atual é 8.21.0.2600."_s + Cr + u"O módulo será finalizado!"_s);
    }
    // An unreachable reference database answers false with its box, whatever MSG says.
    platform::db::ConnectionParams p = b.conexaoPCASP.params();
    p.database = b.ex.folder() + u"/nao-existe.fdb"_s;
    b.conexaoPCASP.setParams(p);
    {
        ScriptedUi ui;
        TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
        // Queued although the call passes false: this failure shows its box regardless of the
        // argument, and as Information where the script refusal was a Warning.
        ui.answerMessage(platform::ui::Button::Ok);
        EXPECT_FALSE(dm.PRAXEL_OK_PCASP(false));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Information);
        EXPECT_EQ(
            ui.calls().at(0).text,
            QStringLiteral(
                "Para utilizar a versão desse módulo! É necessário ATUALIZAR O \"Eventos Contábeis\" no mínimo para a Versão 8.21.0. 2623 !")
                + Cr + u"O módulo será finalizado!"_s);
    }
}

TEST(dmPCASP, AccountFilterOfRevenueAndExpenseCodes)
{
    BasesDM b;
    ScriptedUi ui;
    TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
    // The filter is worked out through this engine, so it has to be assigned before the first
    // question.
    dm.PCASP_OBJ = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"V"_s, u"1.1.1.2.50.0.1.00.00"_s, u""_s), u"/*CONTA*/ LIKE '4112%'"_s);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"C"_s, u"1.1.1.2.50.0.1.00.00"_s, u""_s), u"/*CONTA*/ LIKE '1121%'"_s);
    // Without a stored filter the account itself is the pattern.
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"V"_s, u"1321.04.0.0.00.00"_s, u""_s), u"/*CONTA*/ LIKE '445110000'"_s);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"C"_s, u"1321.04.0.0.00.00"_s, u""_s), QString());
    // The last argument changes the source of the filter: the same revenue code gives 445110000
    // without it and the prefix 46511 with 99100001.
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"V"_s, u"1321.04.0.0.00.00"_s, u"99100001"_s),
              u" /*CONTA*/ LIKE '46511%' "_s);
    // An unknown kind gives no filter and no box. QString() also compares equal to an empty text,
    // so these checks do not tell null from empty.
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"R"_s, u"X"_s, u"1.1.1.2.50.0.1.00.00"_s, u""_s), QString());
    // Expense natures outside the full-length states: eight digits and "00".
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"ED"_s, u"3.3.90.30.01"_s, u""_s),
              u"/*CONTA*/ LIKE '3311%' OR /*CONTA*/ LIKE '3312%'"_s);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"EC"_s, u"3.3.90.30.01.77"_s, u""_s), u"/*CONTA*/ LIKE '2131%'"_s);
    // DD and CD return the debit and credit account itself, while ED and EC return LIKE
    // conditions. The two sorts of result cannot be used in the same place.
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"DD"_s, u"3.3.90.30.01"_s, u""_s), u"331110100"_s);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"CD"_s, u"3.3.90.30.01"_s, u""_s), u"213110100"_s);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"ED"_s, u" "_s, u""_s), QString());
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"Q"_s, u"ED"_s, u"3.3.90.30.01"_s, u""_s), QString());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());

    // RS keeps every digit.
    ScriptedUi ui_rs;
    TdmPCASP rs(ui_rs, b.conexao, b.conexaoPCASP, 2);
    rs.PCASP_OBJ = TPCASP::Create(u"RS"_s, u"2024"_s, b.acesso(), 2);
    // The eight digits 33903001 are looked up as they stand and find nothing; written out to 14
    // digits, the code finds its account.
    EXPECT_EQ(rs.RETORNA_FILTRO_PCASP(u"D"_s, u"DD"_s, u"3.3.90.30.01"_s, u""_s), QString());
    EXPECT_EQ(rs.RETORNA_FILTRO_PCASP(u"D"_s, u"DD"_s, u"3.3.90.30.01.000000"_s, u""_s), u"331110199"_s);

    platform::db::ConnectionParams p = b.conexaoPCASP.params();
    p.database = b.ex.folder() + u"/nao-existe.fdb"_s;
    b.conexaoPCASP.setParams(p);
    ui.answerMessage(platform::ui::Button::Ok);
    EXPECT_EQ(dm.RETORNA_FILTRO_PCASP(u"D"_s, u"DD"_s, u"3.3.90.30.01"_s, u""_s), QString());
    // Exactly one box in the whole test: the empty answers further up, for unknown kinds or a
    // blank code, were given without a message.
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Não foi possível retornar o filtro do PCASP."));
}

TEST(dmPCASP, DatasetsOfTheEntity)
{
    BasesDM b;
    b.conexao.open();
    // One row per rule: the first is valid and its NULL EXCLUIDO counts as N through the coalesce,
    // the second is excluded, the third is not valid and the fourth belongs to entity 2. This
    // leaves one row for entity 1.
    b.exec(
        u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, VALIDO, EXCLUIDO) VALUES (1, 1, '33903001', 'Combustíveis', 'A', 'S', NULL)"_s);
    b.exec(
        u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, VALIDO, EXCLUIDO) VALUES (2, 1, '33903002', 'Excluída', 'A', 'S', 'S')"_s);
    b.exec(
        u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, VALIDO, EXCLUIDO) VALUES (3, 1, '33903003', 'Inválida', 'A', 'N', 'N')"_s);
    b.exec(
        u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, VALIDO, EXCLUIDO) VALUES (4, 2, '33903004', 'Outra entidade', 'A', 'S', 'N')"_s);
    b.exec(
        u"INSERT INTO CONPLA_TCE (PK_CONPLA_TCE, DB, BALCO, TITCO, SALDO) VALUES (1, 1, '111110100', 'Caixa', 10.25)"_s);
    b.exec(u"INSERT INTO CONPLA_TCE (PK_CONPLA_TCE, DB, BALCO, TITCO) VALUES (2, 2, '111110200', 'Bancos')"_s);
    ScriptedUi ui;
    TdmPCASP dm(ui, b.conexao, b.conexaoPCASP, 1);
    EXPECT_EQ(
        dm.SQLValidaCatec(),
        u"select catec, nome, TIPO_CAT from tabcatec where valido = 'S' and coalesce(excluido, 'N') <> 'S'   AND DB = 1 "_s);
    EXPECT_EQ(dm.SQLCONPLA_TCE(), u"SELECT * FROM CONPLA_TCE   WHERE DB = 1 "_s);
    const TDadosPCASP v = dm.ValidaCatec();
    ASSERT_EQ(v.count(), 1);
    EXPECT_EQ(v.texto(0, u"NOME"_s), QStringLiteral("Combustíveis"));
    const TDadosPCASP c = dm.CONPLA_TCE();
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.texto(0, u"BALCO"_s), u"111110100"_s);
    // 1025 with two decimal places is 10.25, compared as an exact decimal with no rounding through
    // floating point.
    EXPECT_EQ(c.valor(0, u"SALDO"_s).value<platform::Decimal>(), platform::Decimal(1025, 2));
    // Entity -1 drops the condition on DB, so the valid rows of both entities are returned, the
    // first and the fourth.
    EXPECT_EQ(TdmPCASP(ui, b.conexao, b.conexaoPCASP, -1).ValidaCatec().count(), 2);
}

// The engine data module's SQL setter: replaces the query's text, and leaves alone what
// is not there.
TEST(dmPCASP, AtribuiSQLReplacesTheQueryText)
{
    BasesDM b;
    b.conexao.open();
    platform::db::Query q(b.conexao, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    // Replaced before the query has run. The value 2 read below proves that the new text was
    // executed, not merely stored.
    AtribuiSQL(&q, QStringLiteral("SELECT CAST(2 AS INTEGER) FROM RDB$DATABASE"));
    EXPECT_EQ(q.sql(), QStringLiteral("SELECT CAST(2 AS INTEGER) FROM RDB$DATABASE"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0).trimmed(), QStringLiteral("2"));
    q.close();
    // A null query has to be ignored; the check consists in the call returning at all.
    AtribuiSQL(nullptr, QStringLiteral("SELECT 3 FROM RDB$DATABASE"));
}
