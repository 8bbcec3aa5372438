#include "../core/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "app/Programa.h"
#include "core/Dm.h"
#include "pcasp/PCASPDataZOLV.h"
#include "reports/dmRelatorios.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const char *const kEntidade = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                              "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA)"
                              " VALUES (1, 1, 'SP', '2024', '11.111.111/0001-11', 'PREFEITURA', 1);\n";

} // namespace

// The built program on a local installation: it finds ZOLV.INI in its program folder,
// connects and ends cleanly.
TEST(Programa, ExecutavelIniciaNumaInstalacaoLocal)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERAX_PROGRAM_DIR"), inst.pastaPrograma);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MERAX_PROGRAM), {QStringLiteral("ok")});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end (a box waiting?)";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(Programa, BaseDoExercicioAusenteEncerraComStatusDeFalha)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031);
    ScriptedUi ui;
    ui.answerMessage(platform::ui::Button::Ok);
    const int status = ExecutaPrograma({QStringLiteral("merax"), QStringLiteral("ok")});
    EXPECT_NE(status, 0);
    EXPECT_EQ(QCoreApplication::applicationName(), "Gerador de Arquivos - MERAX");
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text.toStdString(),
              "Base de Dados do Sistema não encontrada !!! O Sistema será finalizado.");
    EXPECT_EQ(dm, nullptr);
}

// The engine closes the connections it was built on; a later engine query reconnects
// through the data module's rules, so the session's entity is set again.
TEST(Programa, ConsultaDoMotorAposFecharAConexaoTemOContextoDaEntidade)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade));
    ScriptedUi ui;
    ASSERT_EQ(ExecutaPrograma({QStringLiteral("merax"), QStringLiteral("ok")}), 0);
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(dmRelatorios, nullptr);
    EXPECT_EQ(&dmRelatorios->Conexao(), &dm->Conexao);
    dm->Conexao.close();
    const TDadosPCASP d = TPCASPDataZOLV::Consulta(
        &dm->Conexao.connection(),
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    ASSERT_EQ(d.linhas.size(), 1);
    EXPECT_EQ(d.linhas.at(0).at(0).toString(), QStringLiteral("-1"));
}
