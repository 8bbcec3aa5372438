#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/CadCli.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "session/DmLog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const kUsuarios
    = "INSERT INTO SENHA (PK_SENHA, LOGIN, NOME, CPF) VALUES (1, 'joao', 'JOAO DA SILVA', '123.456.789-09');\n"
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
    EXPECT_EQ(log.vUsuarioAtivo, u"JOAO DA SILVA"_s);
    EXPECT_EQ(log.vUsuarioCPF, u"123.456.789-09"_s);

    log.sqlLogParams[QStringLiteral("USUARIO")] = log.vUsuarioAtivo;
    log.sqlLogParams[QStringLiteral("CPF")] = log.vUsuarioCPF;
    log.sqlLogParams[QStringLiteral("ACAO")] = QStringLiteral("INSERT");
    log.sqlLogParams[QStringLiteral("TABELA")] = QStringLiteral("CADCLI");
    log.sqlLogParams[QStringLiteral("LOG")] = QStringLiteral("inclusão");
    log.gravaLog();
    auto q = log.BDLog.query(QStringLiteral("SELECT USUARIO, CPF, ACAO, TABELA, LOG, NOMEARQ, VERSAOARQ FROM LOG_DB"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), u"JOAO DA SILVA"_s);
    EXPECT_EQ(q.asString(1), u"123.456.789-09"_s);
    EXPECT_EQ(q.asString(2), u"INSERT"_s);
    EXPECT_EQ(q.asString(3), u"CADCLI"_s);
    EXPECT_EQ(q.asString(4), u"inclusão"_s);
    EXPECT_FALSE(q.asString(5).isEmpty());
    EXPECT_EQ(q.asString(6).count(QLatin1Char('.')), 3); // a.b.c.d
    EXPECT_FALSE(q.next());

    log.setUsuarioCPF(QStringLiteral("o'neil"), QString(), QString());
    EXPECT_EQ(log.vUsuarioAtivo, u"MARIA O'NEIL"_s);
    EXPECT_EQ(log.vUsuarioCPF, u"987.654.321-00"_s);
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
    EXPECT_EQ(log.vUsuarioCPF, u"111.222.333-44"_s);
    // Only dots and dashes, no login: nothing changes.
    log.setUsuarioCPF(QString(), QStringLiteral("OUTRO"), QStringLiteral("..-"));
    EXPECT_EQ(log.vUsuarioAtivo, u"FULANO"_s);
    EXPECT_EQ(log.consultasSenha, 0);

    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("joao da silva"), QString()).isNull()); // not connected
    log.BDLog.open();
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("joao da silva"), QString()).toString(), u"123.456.789-09"_s);
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("  JOAO DA SILVA "), QString()).toString(), u"123.456.789-09"_s);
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
    d.Conexao.execSQL(QStringLiteral("DROP TRIGGER TLOG_CADCLI"));
    d.Conexao.close();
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

// With the database's own audit trigger, the trigger test starts the session on Tdm's
// connection under the logged-in user: a change of the entity row is then written by the
// database with that user and the CPF of the user's row of SENHA.
TEST(TdmLog, ComOGatilhoOBancoGravaOUsuarioEOCpf)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kUsuarios));
    inst.exercicio.runSql(
        QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (1, 1, 'MG', '2024');"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    ctx.sessao().vZOLV_Usuario = QStringLiteral("JOAO DA SILVA");
    Tdm d(ctx);
    TdmLog log(ctx);
    d.Conexao.open();
    ASSERT_TRUE(log.logPorTriggers());
    d.Conexao.execSQL(QStringLiteral("UPDATE CADCLI SET EST = 'SP' WHERE PK_CADCLI = 1"));
    d.Conexao.close();
    const auto linhas = inst.exercicio.select(
        QStringLiteral("SELECT USUARIO, CPF, ACAO, TABELA, LOG FROM LOG_DB WHERE ACAO = 'ALTEROU'"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).at(0).toString(), u"JOAO DA SILVA"_s);
    EXPECT_EQ(linhas.at(0).at(1).toString(), u"123.456.789-09"_s);
    EXPECT_EQ(linhas.at(0).at(2).toString(), u"ALTEROU"_s);
    EXPECT_EQ(linhas.at(0).at(3).toString(), u"CADCLI"_s);
    EXPECT_EQ(linhas.at(0).at(4).toString(), u"PK_CADCLI = 1"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
}

// The key look-ups read the system tables of Tdm's connection; the unique constraints are
// those named IXU_, by index name and column position.
TEST(TdmLog, ColunasDaChavePrimariaEDasUnicasIXU)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QStringLiteral(
        "CREATE TABLE TESTE_CHAVES (PK_TESTE INTEGER NOT NULL, B VARCHAR(10) NOT NULL, A INTEGER NOT NULL, "
        "C INTEGER NOT NULL, CONSTRAINT PK_TESTE_CHAVES PRIMARY KEY (PK_TESTE), "
        "CONSTRAINT IXU_TESTE_B UNIQUE (B, A), CONSTRAINT IXU_TESTE_A UNIQUE (C), CONSTRAINT UNQ_OUTRA UNIQUE (A, C));"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    TdmLog log(ctx);
    const auto linhas = [](TFDQuery &q) {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.field(QStringLiteral("TABELA")).asString(),
                             q.field(QStringLiteral("CAMPO")).asString(),
                             q.field(QStringLiteral("POSICAO")).asString(),
                             q.field(QStringLiteral("TIPO")).asString(),
                             q.field(QStringLiteral("TIPO_NOME")).asString(),
                             q.field(QStringLiteral("TAMANHO")).asString()}
                     .join(QLatin1Char('|'));
        return r;
    };
    log.qrPK.setParam(QStringLiteral("TABELA"), QStringLiteral("teste_chaves"));
    log.qrPK.open();
    EXPECT_EQ(linhas(log.qrPK), QStringList{u"TESTE_CHAVES|PK_TESTE|0|8|LONG|4"_s});
    log.qrUnqIXU.setParam(QStringLiteral("TABELA"), QStringLiteral("TESTE_CHAVES"));
    log.qrUnqIXU.open();
    EXPECT_EQ(linhas(log.qrUnqIXU), (QStringList{u"TESTE_CHAVES|C|0|8|LONG|4"_s, u"TESTE_CHAVES|B|0|37|VARYING|10"_s,
                                                 u"TESTE_CHAVES|A|1|8|LONG|4"_s}));
    EXPECT_FALSE(log.BDLog.connected());
}

// The audit query opens with the table's shape and no rows, and refuses changes; the
// project connection, once set, carries the look-ups and the audit row.
TEST(TdmLog, PesquisaSomenteLeituraEConexaoDoProjeto)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, ID, USUARIO) VALUES (NULL, 5, 'ANA');"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    TdmLog log(ctx);
    log.cdsPesq.open();
    EXPECT_TRUE(log.cdsPesq.isEmpty());
    EXPECT_TRUE(log.cdsPesq.hasField(QStringLiteral("LOG")));
    EXPECT_TRUE(log.cdsPesq.hasField(QStringLiteral("CPF")));
    EXPECT_FALSE(log.cdsPesq.hasField(QStringLiteral("SQL")));
    EXPECT_THROW(log.cdsPesq.append(), data::Exception);
    log.cdsPesq.close();
    log.cdsPesq.setSQL(QStringLiteral("SELECT ID, USUARIO FROM LOG_DB"));
    log.cdsPesq.open();
    ASSERT_EQ(log.cdsPesq.recordCount(), 1);
    EXPECT_THROW(log.cdsPesq.deleteRecord(), data::Exception);
    log.cdsPesq.close();
    log.BDLog.close();

    log.setConexaoProjeto(&d.Conexao);
    EXPECT_EQ(log.ConexaoProjeto(), &d.Conexao);
    EXPECT_EQ(log.cdsPesq.fdConnection(), &d.Conexao);
    EXPECT_EQ(log.qrPK.fdConnection(), &d.Conexao);
    log.sqlLogParams[QStringLiteral("USUARIO")] = QStringLiteral("PELO PROJETO");
    log.sqlLogParams[QStringLiteral("ACAO")] = QStringLiteral("MSG");
    log.gravaLog();
    EXPECT_FALSE(log.BDLog.connected());
    d.Conexao.close();
    EXPECT_EQ(inst.exercicio.select(QStringLiteral("SELECT USUARIO FROM LOG_DB WHERE USUARIO = 'PELO PROJETO'")).size(),
              1);
}

// A missing exercise database is reported in its box, except to the suite's backup
// program (a setting), which reports it its own way.
TEST(TdmLog, BaseAusenteAvisaSalvoNoProgramaDeBackup)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031);
    {
        TContexto ctx;
        ScriptedUi ui{ctx};
        ui.answerMessage(platform::ui::Button::Ok);
        TdmLog log(ctx);
        EXPECT_ANY_THROW(log.BDLog.open());
        EXPECT_FALSE(log.BDLog.connected());
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).title, u"Erro na Base de Dados"_s);
        EXPECT_EQ(ui.calls().at(0).text, u"Base de Dados do sistema não encontrada ZOLV2031.FDB!!! Verifique..."_s);
    }
    qputenv("MERAX_BACKUP_PROGRAM",
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper().toLocal8Bit());
    TContexto ctx;
    ScriptedUi ui{ctx};
    TdmLog log(ctx);
    EXPECT_ANY_THROW(log.BDLog.open());
    qunsetenv("MERAX_BACKUP_PROGRAM");
    EXPECT_TRUE(ui.calls().isEmpty());
}
