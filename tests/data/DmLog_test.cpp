#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Dm.h"
#include "session/DmLog.h"

#include <gtest/gtest.h>

namespace {

const char *const kUsuarios =
    "INSERT INTO SENHA (PK_SENHA, LOGIN, NOME, CPF) VALUES (1, 'joao', 'JOAO DA SILVA', '123.456.789-09');\n"
    "INSERT INTO SENHA (PK_SENHA, LOGIN, NOME, CPF) VALUES (2, 'o''neil', 'MARIA O''NEIL', '987.654.321-00');\n"
    "INSERT INTO SENHA (PK_SENHA, LOGIN, NOME, CPF) VALUES (3, 'semcpf', 'SEM CPF', '..-');\n";

} // namespace

// The CPF is resolved from SENHA by login and goes into the audit row the prepared
// statement writes; a quote in the login is a value, never SQL.
TEST(TdmLog, GravaLinhaDeAuditoriaComOCpfDoUsuario)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kUsuarios));
    TContexto ctx;
    ScriptedUi ui{ctx};
    TdmLog log(ctx);
    log.BDLog.open();

    log.setUsuarioCPF(QStringLiteral(" joao "), QString(), QString());
    EXPECT_EQ(log.vUsuarioAtivo, "JOAO DA SILVA");
    EXPECT_EQ(log.vUsuarioCPF, "123.456.789-09");

    log.sqlLogParams[QStringLiteral("USUARIO")] = log.vUsuarioAtivo;
    log.sqlLogParams[QStringLiteral("CPF")] = log.vUsuarioCPF;
    log.sqlLogParams[QStringLiteral("ACAO")] = QStringLiteral("INSERT");
    log.sqlLogParams[QStringLiteral("TABELA")] = QStringLiteral("CADCLI");
    log.sqlLogParams[QStringLiteral("LOG")] = QStringLiteral("inclusão");
    log.gravaLog();
    auto q = log.BDLog.query(QStringLiteral("SELECT USUARIO, CPF, ACAO, TABELA, LOG, NOMEARQ FROM LOG_DB"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "JOAO DA SILVA");
    EXPECT_EQ(q.asString(1), "123.456.789-09");
    EXPECT_EQ(q.asString(2), "INSERT");
    EXPECT_EQ(q.asString(3), "CADCLI");
    EXPECT_EQ(q.asString(4), "inclusão");
    EXPECT_FALSE(q.asString(5).isEmpty());
    EXPECT_FALSE(q.next());

    log.setUsuarioCPF(QStringLiteral("o'neil"), QString(), QString());
    EXPECT_EQ(log.vUsuarioAtivo, "MARIA O'NEIL");
    EXPECT_EQ(log.vUsuarioCPF, "987.654.321-00");
    EXPECT_TRUE(ui.calls().isEmpty());
}

TEST(TdmLog, CpfPorNomeConsultaUmaVezEDepoisRespondeDoCache)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kUsuarios));
    TContexto ctx;
    ScriptedUi ui{ctx};
    TdmLog log(ctx);

    // A name and a CPF with dots and a dash: no query.
    log.setUsuarioCPF(QString(), QStringLiteral("FULANO"), QStringLiteral("111.222.333-44"));
    EXPECT_EQ(log.vUsuarioCPF, "111.222.333-44");
    // Only dots and dashes, no login: nothing changes.
    log.setUsuarioCPF(QString(), QStringLiteral("OUTRO"), QStringLiteral("..-"));
    EXPECT_EQ(log.vUsuarioAtivo, "FULANO");
    EXPECT_EQ(log.consultasSenha, 0);

    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("joao da silva"), QString()).isNull()); // not connected
    log.BDLog.open();
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("joao da silva"), QString()).toString(), "123.456.789-09");
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("  JOAO DA SILVA "), QString()).toString(), "123.456.789-09");
    EXPECT_EQ(log.consultasSenha, 1);
    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("SEM CPF"), QString()).isNull());
}

// Without the trigger TLOG_CADCLI the database does not log by triggers; the answer is
// kept per database, and a database with the trigger answers true.
TEST(TdmLog, LogPorTriggersVerdadeiroEFalso)
{
    InstalacaoTeste inst;
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    {
        TdmLog log(ctx);
        EXPECT_FALSE(log.logPorTriggers()); // Tdm's connection is not open
        d.Conexao.open();
        EXPECT_FALSE(log.logPorTriggers());
        EXPECT_EQ(log.dmConexaoLogPorTriggers, &d.Conexao);
        EXPECT_FALSE(log.BDLog.connected());
        d.Conexao.execSQL(QStringLiteral("CREATE TRIGGER TLOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN END"));
        // The same database: the kept answer, without asking again.
        EXPECT_FALSE(log.logPorTriggers());
    }
    TdmLog log(ctx);
    log.BDLog.open();
    EXPECT_TRUE(log.logPorTriggers());
    EXPECT_FALSE(log.BDLog.connected());
    EXPECT_TRUE(ui.calls().isEmpty());
}
