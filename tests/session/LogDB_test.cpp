/*
 * Runs the session logger against a test database and judges it by what reaches Firebird. Each
 * test that touches the database takes its own exercise database. Session variables are read back
 * through the very connection the logger wrote with, since USER_SESSION belongs to one attachment,
 * while audit rows are read from LOG_DB after that connection is closed. The last tests cover a
 * connection handed over closed, and the string functions behind CH1 and CH2, which need no
 * database.
 */
#include "TestDatabase.h"

#include "data/Exception.h"
#include "data/FDConnection.h"
#include "session/LogDB.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A variable that was never set comes back as null and so reads as an empty string. The name is
// pasted into the SQL text, so it must be a plain name without quotes.
QString contexto(platform::db::Connection &c, const char *variavel)
{
    return c
        .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                         .arg(QString::fromLatin1(variavel)))
        .toString();
}

} // namespace

TEST(LogDB, ConexaoObrigatoriaEConstrutorDiretoRecusado)
{
    try {
        // The cast picks the TFDConnection overload; the other tests also pass a platform
        // connection.
        TLogDB::GetInstance(static_cast<TFDConnection *>(nullptr));
        ADD_FAILURE() << "no refusal";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), u"Obrigado informar a conexão!!!"_s);
    }
    try {
        TLogDB direto;
        ADD_FAILURE() << "built";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(),
                  u"Não use o constructor da classe diretamente, recupere a instância ativa com TLogDB.GetInstance"_s);
    }
}

TEST(LogDB, VariaveisDaSessaoEmCadeia)
{
    TestDatabase db = TestDatabase::exercise();
    auto c = db.connect();
    auto log = TLogDB::GetInstance(c.get());
    // The first result is still held, so differing pointers prove a new object per call, even for
    // the same connection.
    EXPECT_NE(log, TLogDB::GetInstance(c.get()));
    log->logLigado().logNomeUsuarioZOLV(QStringLiteral("  MARIA  ")).logCpfUsuarioZOLV(QStringLiteral("123"));
    EXPECT_EQ(contexto(*c, "SESSION_LOG"), u"S"_s);
    EXPECT_EQ(contexto(*c, "SESSION_USER"), u"MARIA"_s);
    EXPECT_EQ(contexto(*c, "SESSION_CPF"), u"123"_s);
    log->logDesligado().logAddHeaderLog(QStringLiteral("O'Brien"));
    EXPECT_EQ(contexto(*c, "SESSION_LOG"), u"N"_s);
    EXPECT_EQ(contexto(*c, "SESSION_ADD_HEADER_LOG"), u"O'Brien"_s);

    // Tables left out of the audit, and put back.
    log->addTabelaIgnoraLog(QStringLiteral(" cadcli ")).addTabelaIgnoraLog(QStringLiteral("DESPES"));
    // Removing CADCLI takes out the entry added as " cadcli ", so blanks and case do not matter.
    // "-DESPES" is not the name DESPES, which therefore stays, between its commas.
    log->removeTabelaIgnoraLog(QStringLiteral("CADCLI")).removeTabelaIgnoraLog(QStringLiteral("-DESPES"));
    EXPECT_EQ(contexto(*c, "SESSION_EXCEPT_TABLES"), u",DESPES,"_s);
    c->close();
}

TEST(LogDB, LinhasDeAuditoria)
{
    TestDatabase db = TestDatabase::exercise();
    auto c = db.connect();
    auto log = TLogDB::GetInstance(c.get());
    log->logNomeUsuarioZOLV(QStringLiteral("JOSE"));
    // Blank text writes no row, so these five calls leave four. The short form stores the action
    // MSG and no table.
    log->addTextoLog(QStringLiteral("   "), 1)
        .addTextoLog(QStringLiteral(" gerou o arquivo 'X' "), 3)
        .addTextoLog(QStringLiteral("falhou"), TAcaoLogDB::ERRO, QStringLiteral("  log_db "), 3)
        .addTextoLog(QStringLiteral("sem tabela"), TAcaoLogDB::ERRO, QStringLiteral(" "), 3)
        .addTextoLog(QStringLiteral("gerou"), TAcaoLogDB::EXECUTOU, -1);
    c->close();
    const auto linhas
        = db.select(QStringLiteral("SELECT LOG, ACAO, TABELA, DB, USUARIO FROM LOG_DB ORDER BY PK_LOG_DB"));
    ASSERT_EQ(linhas.size(), 4);
    const QStringList esperado[] = {
        {u"gerou o arquivo 'X'"_s, u"MSG"_s, u""_s, u"3"_s, u"JOSE"_s},
        {u"falhou"_s, u"ERRO"_s, u"LOG_DB"_s, u"3"_s, u"JOSE"_s},
        {u"sem tabela"_s, u"ERRO"_s, u""_s, u"3"_s, u"JOSE"_s},
        {u"gerou"_s, u"EXECUTOU"_s, u""_s, u"-1"_s, u"JOSE"_s},
    };
    for (int i = 0; i < 4; ++i)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(linhas.at(i).at(col).toString(), esperado[i].at(col)) << i << "," << col;
    // toString gives "" for null and for empty text alike, so the loop cannot tell them apart; a
    // blank table name must be stored as null.
    EXPECT_TRUE(linhas.at(2).at(2).isNull());
}

TEST(LogDB, ConexaoFechadaComBancoAbreEIniciaASessao)
{
    TestDatabase db = TestDatabase::exercise();
    // Must exist before GetInstance: without a CADCLI row CH1 would stay empty.
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID) "
                             "VALUES (7, 1, 'MG', '2024', '18.244', 'PREF DE LAVRAS', 'LAVRAS');"));
    qputenv("MERAX_LOG_KEY", "chave-de-teste-0123456789-ABCDEF");
    TFDConnection c(db.params());
    auto log = TLogDB::GetInstance(&c);
    qunsetenv("MERAX_LOG_KEY");
    ASSERT_TRUE(c.connected());
    platform::db::Connection &x = c.connection();
    EXPECT_EQ(contexto(x, "SESSION_WEB"), u"N"_s);
    EXPECT_FALSE(contexto(x, "SESSION_PROCESSO_NOME").isEmpty());
    EXPECT_EQ(contexto(x, "SESSION_TIPOCNX"), u"TERMINAL"_s);
    // The server's version text as its services give it ("LI-V3.0.11.33703 Firebird 3.0").
    EXPECT_TRUE(contexto(x, "SESSION_CONECTADO_FB").contains(u"Firebird 3.0"_s))
        << contexto(x, "SESSION_CONECTADO_FB").toStdString();
    // Has to be asked through x, because every attachment has its own id and CH2 contains this
    // one.
    const QString id = x.selectValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toString();
    const QString ch1 = contexto(x, "CH1");
    EXPECT_FALSE(ch1.isEmpty());
    EXPECT_FALSE(ch1.contains(QLatin1Char(' ')));
    EXPECT_EQ(contexto(x, "CH2"), TLogDB::ch2(ch1, id));
    c.close();

    // A closed connection without a database path stays closed and sets nothing.
    TFDConnection vazia;
    auto semBanco = TLogDB::GetInstance(&vazia);
    EXPECT_FALSE(vazia.connected());
    semBanco->logLigado();
    EXPECT_FALSE(vazia.connected());
}

TEST(LogDB, CarimboDaSessao)
{
    // Pieces trimmed, each followed by the connection id; blanks go before scrambling.
    EXPECT_EQ(TLogDB::carimbo(QStringLiteral("9"), {QStringLiteral(" 1 "), QStringLiteral("PREF DE X")}),
              QStringLiteral("919PREF DE X9"));
    // Without a row of CADCLI nothing is scrambled: CH2 holds the id alone.
    EXPECT_EQ(TLogDB::ch1(QString()), QString());
    EXPECT_EQ(TLogDB::ch2(QString(), QStringLiteral("-1")), QStringLiteral("-1"));
    const QString longo(300, QLatin1Char('A'));
    EXPECT_EQ(TLogDB::ch1(longo).size(), 200);
    // With 300 letters and id 12, the id follows 225 letters and 28 more come after it: 225 + 2 +
    // 28 = 255 characters.
    EXPECT_EQ(TLogDB::ch2(longo, QStringLiteral("12")), (QString(25, QLatin1Char('A')) + QString(200, QLatin1Char('A'))
                                                         + u"12"_s + QString(28, QLatin1Char('A'))));
}
