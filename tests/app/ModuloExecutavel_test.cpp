// The built module (merax-teste: the program with the test aids) started by the stand-in
// of the suite's main application, against real databases, its boxes logged by the
// module itself.
#include "AmbienteTeste.h"
#include "ColetorHttp.h"
#include "ModuloTeste.h"

#include "session/LiberacaoModulo.h"
#include "platform/IniFile.h"
#include "data/ArquivoIni.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

QString caixa(const QString &texto)
{
    QString t = texto;
    return QStringLiteral("Atenção | ") + t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

TEST(ModuloExecutavel, InicioNormalMostraExercicioEntidadeVersaoEUsuarioESaiComSair)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste m;
    const int status
        = m.executa(inst, {QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--nome"),
                           QStringLiteral("Maria Conceição"), QStringLiteral("--db"), QStringLiteral("1")});
    EXPECT_EQ(status, 0);
    const QStringList linhas = m.caixas();
    ASSERT_EQ(linhas.size(), 3) << linhas.join(QLatin1Char('\n')).toStdString();
    // The 2024 catalogue had no marker row: the show steps rebuilt it.
    EXPECT_EQ(linhas.at(0), QStringLiteral("Aviso | Fim da atualização dos Tipos de MERAX"));
    const QStringList paineis = linhas.at(1).split(QStringLiteral(" | "));
    ASSERT_EQ(paineis.size(), 5);
    EXPECT_EQ(paineis.at(0), QStringLiteral("janela"));
    EXPECT_EQ(paineis.at(1), QStringLiteral("2024"));
    EXPECT_EQ(paineis.at(2), QStringLiteral("PREFEITURA DE SANTA LUZIA"));
    EXPECT_TRUE(paineis.at(3).startsWith(QStringLiteral("Versão : "))) << paineis.at(3).toStdString();
    EXPECT_EQ(paineis.at(4), QStringLiteral("Usuário: Maria Conceição"));
    EXPECT_EQ(linhas.at(2), QStringLiteral("grupos | RzGroup4"));
}

// The built module with the installation file pointing telemetry at a local collector: the
// main window's page view arrives with the hand-off's login as the user, and the suite's
// configuration file gets its [analytics] section.
TEST(ModuloExecutavel, TelemetriaLigadaEnviaAVistaDaJanelaComOLoginDaIdentificacao)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ColetorHttp coletor;
    ModuloTeste m;
    {
        platform::IniFile instalacao(inst.pastaPrograma + QStringLiteral("merax-instalacao.ini"));
        instalacao.writeString(QStringLiteral("INSTALACAO"), QStringLiteral("AnalyticsBase"), coletor.base());
        instalacao.writeString(QStringLiteral("INSTALACAO"), QStringLiteral("AnalyticsTID"),
                               QStringLiteral("G-MODULO"));
    }
    const int status
        = m.executa(inst, {QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--nome"),
                           QStringLiteral("Maria Conceição"), QStringLiteral("--db"), QStringLiteral("1")});
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(coletor.aguarda(1));
    const QByteArray vista = coletor.pedidos().front();
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("dl")), QStringLiteral("TfrmPrincipalMERAX"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("dt")), QStringLiteral("TfrmPrincipalMERAX"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("uid")), QStringLiteral("maria"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("tid")), QStringLiteral("G-MODULO"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("seg")), QStringLiteral("1"));
    EXPECT_TRUE(ColetorHttp::parametro(vista, QStringLiteral("an")).startsWith(QStringLiteral("MERAX ")));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("geoid")), QStringLiteral(",SP,Brasil"));
    const QString ini = data::localizaArquivo(inst.pastaPrograma, QStringLiteral("Zolv.ini"));
    EXPECT_EQ(platform::IniFile(ini).readSection(QStringLiteral("analytics")),
              (QStringList{QStringLiteral("cidade"), QStringLiteral("estado"), QStringLiteral("pais"),
                           QStringLiteral("first_open")}));
}

// Every failure row of the hand-off: its messages in order, and the module ends without
// opening its window.
TEST(ModuloExecutavel, CadaFalhaDaIdentificacaoMostraSuasMensagensEEncerra)
{
    const QString principal
        = caixa(QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"));
    const QString login
        = caixa(QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!"));
    const QString permissao = caixa(QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"));
    const std::pair<QString, QStringList> casos[] = {
        {QStringLiteral("eco"), {principal, permissao}},   {QStringLiteral("nao-logado"), {login, permissao}},
        {QStringLiteral("sem-resposta"), {permissao}},     {QStringLiteral("sem-permissao"), {permissao}},
        {QStringLiteral("curta"), {principal, permissao}},
    };
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    for (const auto &[modo, mensagens] : casos) {
        SCOPED_TRACE(modo.toStdString());
        ModuloTeste m;
        EXPECT_NE(m.executa(inst, {QStringLiteral("--falha"), modo}), 0);
        EXPECT_EQ(m.caixas(), mensagens);
    }
    // No main application at all: nobody listens on the hand-off socket.
    ModuloTeste m;
    ProcessoFilho p;
    p.setProcessEnvironment(m.ambienteModulo(inst));
    p.start(testsupport::pasta("merax-teste"), {QStringLiteral("ok")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_EQ(m.caixas(), (QStringList{principal, permissao}));
}

// A refused start stops at its box: the later show steps (the field-catalogue rebuild
// above all) never touch the database just refused.
TEST(ModuloExecutavel, ScriptAntigoOuParametroErradoRecusaSemTocarOCatalogo)
{
    struct Caso
    {
        const char *nome;
        int script;
        QString parametro;
        QString mensagem;
    };
    const Caso casos[] = {
        {"script 22181", 22181, QStringLiteral("ok"),
         caixa(QStringLiteral("Para utilizar essa versão do MERAX é necessário ATUALIZAR O PRAXEL no mínimo para o "
                              "script 22182!\r\rO script atual do seu banco de dados é 22181."))},
        {"parâmetro nok", 22250, QStringLiteral("nok"),
         QStringLiteral("Atenção | Este programa só pode ser executado pelo Módulo Principal !")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste inst(2024);
        inst.exercicio.runSql(
            QStringLiteral(
                "INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n"
                "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA, PCASP)"
                " VALUES (1, 1, 'SP', '2024', '11.111.111/0001-11', 'PREFEITURA', 1, 'N');\n"
                "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, DESCRICAO, CAMPO_PLANILHA) VALUES (1, 1, 'ANTIGO', '1');\n")
                .arg(c.script));
        ModuloTeste m;
        EXPECT_EQ(m.executa(inst, {QStringLiteral("--parametro"), c.parametro}), 1);
        EXPECT_EQ(m.caixas(), QStringList{c.mensagem});
        const auto linhas = inst.exercicio.select(QStringLiteral("SELECT MERAX_ID, DESCRICAO FROM MERAX_TIPO"));
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas.at(0).at(1).toString(), QStringLiteral("ANTIGO"));
        // Nor is the catalogue version written back to the module's settings.
        EXPECT_FALSE(QFile::exists(inst.exercicio.installRoot() + QStringLiteral("MERAXZOLV.INI")));
    }
}

} // namespace
