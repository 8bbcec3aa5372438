#include "ModuloTeste.h"
#include "ScriptedUi.h"

#include "app/Programa.h"
#include "app/RegistroTelas.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/DmExer.h"
#include "session/DmLog.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "reports/dmRelatorios.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Programa, BaseDoExercicioAusenteEncerraComStatusDeFalha)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031);
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok);
    TPrograma programa(&ui);
    const int status = programa.executa({QStringLiteral("merax"), QStringLiteral("ok")});
    EXPECT_NE(status, 0);
    EXPECT_EQ(QCoreApplication::applicationName(), u"Gerador de Arquivos - MERAX"_s);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text.toStdString(),
              "Base de Dados do Sistema não encontrada !!! O Sistema será finalizado.");
    EXPECT_EQ(programa.contexto(), nullptr);
}

// The engines close the connections they were built on; a later engine query reconnects
// through the data module's rules, so the session's entity is set again. An empty
// database number from the hand-off leaves the entity context at -1.
TEST(Programa, ConsultaDoMotorAposFecharAConexaoTemOContextoDaEntidade)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste modulo;
    modulo.inicia({QStringLiteral("--login"), QStringLiteral("ana")});
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok); // the field catalogue of 2024 is rebuilt
    TPrograma programa(&ui);
    ASSERT_EQ(programa.inicia({QStringLiteral("merax"), QStringLiteral("ok")}), -1);
    ASSERT_NE(programa.contexto(), nullptr);
    Tdm *dm = programa.contexto()->dmOuNulo();
    ASSERT_NE(dm, nullptr);
    auto *relatorios = qApp->findChild<TdmRelatorios *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(relatorios, nullptr);
    EXPECT_EQ(&relatorios->Conexao(), &dm->Conexao);
    // The exercise-list and audit modules are made at start-up too, headless: the audit
    // one with its insert prepared for this multi-entity database, nothing connected.
    TContexto &ctx = *programa.contexto();
    ASSERT_NE(ctx.dmExer, nullptr);
    EXPECT_FALSE(ctx.dmExer->conexaoOK);
    ASSERT_NE(ctx.dmLog, nullptr);
    EXPECT_TRUE(ctx.dmLog->sqlLogText.startsWith(QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO")));
    EXPECT_EQ(ctx.dmLog->sqlLogParams.value(QStringLiteral("PK_LOG_DB")).toInt(), -1);
    EXPECT_FALSE(ctx.dmLog->BDLog.connected());
    EXPECT_TRUE(bool(ctx.iniciaSessaoAuditoria));
    dm->Conexao.close();
    auto *motor = dynamic_cast<TPCASP *>(dm->PCASP_OBJ.get());
    ASSERT_TRUE(motor && motor->DataAccess());
    const TDadosPCASP d = motor->DataAccess()->ConsultaBase(
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    ASSERT_EQ(d.linhas.size(), 1);
    EXPECT_EQ(d.linhas.at(0).at(0).toString(), QStringLiteral("-1"));
    programa.encerra();
    EXPECT_EQ(programa.contexto(), nullptr);
}

// Start-up opens each database once: the checks before a connect are that connect, and
// the engines built on the main data module's connections leave them attached. A trigger
// on connect counts every attachment of each database; the count is read back on the
// module's own attachment, which adds none.
TEST(Programa, OInicioAbreCadaBancoUmaVez)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    const QString contador = QStringLiteral("CREATE SEQUENCE G_ANEXOS;\nSET TERM ^;\n"
                                            "CREATE TRIGGER T_ANEXOS ON CONNECT AS DECLARE N BIGINT; "
                                            "BEGIN N = GEN_ID(G_ANEXOS, 1); END^\nSET TERM ;^\n"
                                            "GRANT USAGE ON SEQUENCE G_ANEXOS TO PUBLIC;\n");
    const QString le = QStringLiteral("SELECT GEN_ID(G_ANEXOS, 0) FROM RDB$DATABASE");
    ASSERT_TRUE(inst.referencia);
    inst.exercicio.runSql(contador);
    inst.referencia->runSql(contador);
    // Each read attaches once more, counted before it reads.
    const qint64 antesExercicio = inst.exercicio.scalar(le).toLongLong();
    const qint64 antesReferencia = inst.referencia->scalar(le).toLongLong();
    ModuloTeste modulo;
    modulo.inicia({QStringLiteral("--login"), QStringLiteral("ana")});
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok); // the field catalogue of 2024 is rebuilt
    TPrograma programa(&ui);
    ASSERT_EQ(programa.inicia({QStringLiteral("merax"), QStringLiteral("ok")}), -1);
    Tdm *dm = programa.contexto()->dmOuNulo();
    ASSERT_NE(dm, nullptr);
    ASSERT_TRUE(dm->Conexao.connected());
    ASSERT_TRUE(dm->ConexaoPCASP.connected());
    EXPECT_EQ(dm->Conexao.connection().selectValue(le).toLongLong() - antesExercicio, 1);
    EXPECT_EQ(dm->ConexaoPCASP.connection().selectValue(le).toLongLong() - antesReferencia, 1);
    programa.encerra();
}

// Each run of the program has its own screen registry: a screen registered in one run is
// not found by another, and the end of a run empties its registry alone.
TEST(Programa, CadaExecucaoTemSeuRegistroDeTelas)
{
    TPrograma a;
    TPrograma b;
    a.telas().registra(QStringLiteral("TfrmGerarBimestral2021"), [](QWidget *) -> QWidget * { return nullptr; });
    b.telas().registra(QStringLiteral("TfrmMatriculas"), [](QWidget *) -> QWidget * { return nullptr; });
    EXPECT_EQ(a.telas().classes(), QStringList{QStringLiteral("TfrmGerarBimestral2021")});
    EXPECT_EQ(b.telas().classes(), QStringList{QStringLiteral("TfrmMatriculas")});
    EXPECT_FALSE(b.telas().fabrica(QStringLiteral("TfrmGerarBimestral2021")));
    a.encerraModulos();
    EXPECT_TRUE(a.telas().classes().isEmpty());
    EXPECT_EQ(b.telas().classes(), QStringList{QStringLiteral("TfrmMatriculas")});
    EXPECT_EQ(a.contexto(), nullptr);
    EXPECT_EQ(b.janela(), nullptr);
}
