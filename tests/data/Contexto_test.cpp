#include "QtPrint.h"
#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/AppException.h"
#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "data/Funcoes.h"
#include "data/Mensagem.h"
#include "platform/db/DbError.h"
#include "refdata/VerificacoesCadastro.h"
#include "session/LiberacaoModulo.h"
#include "session/PermissaoUsuarioUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString entidade(int script, const char *estado, int ano, const char *nome, int db = 1)
{
    return QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n"
                          "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
                          " VALUES (1, %5, '%2', '%3', '18.244.276/0001-80', '%4', 'CIDADE', 'S', 1);\n")
        .arg(script)
        .arg(QString::fromLatin1(estado))
        .arg(ano)
        .arg(QString::fromLatin1(nome))
        .arg(db);
}

// A parameter row of each entity, and an entity group of one entity.
QString dadosDaEntidade(int db, const char *valor, int empresaDoGrupo)
{
    return QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR)"
                          " VALUES (-1, %1, 'MERAX', 'TESTE', '%2');\n"
                          "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR)"
                          " VALUES (-2, 99, 'MERAX', 'TESTE', 'OUTRA ENTIDADE');\n"
                          "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (-1, %1, 5, %3);\n")
        .arg(db)
        .arg(QString::fromLatin1(valor))
        .arg(empresaDoGrupo);
}

std::exception_ptr conexaoPerdida()
{
    const QString m = QStringLiteral("Unable to complete network request to host \"srv\".");
    return std::make_exception_ptr(platform::db::DbError(m, {335544721}, -902, {m}));
}

} // namespace

TEST(TContexto, SemModuloPrincipalRecusaOAcesso)
{
    TContexto ctx;
    EXPECT_EQ(ctx.dmOuNulo(), nullptr);
    try {
        ctx.dm();
        FAIL() << "sem erro";
    } catch (const data::Exception &e) {
        EXPECT_STREQ(e.what(), "O módulo de dados principal ainda não foi criado.");
    }
}

// Two contexts in one process: each main data module over its own database and entity,
// each query answered by its own database, each engine factory called for its own module.
TEST(TContexto, DoisContextosLadoALadoCadaUmNaSuaBase)
{
    InstalacaoTeste instA(2024);
    instA.exercicio.runSql(entidade(22250, "MG", 2024, "PREFEITURA DE LAVRAS"));
    TContexto ctxA;
    ScriptedUi uiA{ctxA};
    QList<Tdm *> fabricadosA;
    ctxA.fabricaPCASP = [&](Tdm &dm, const QString &, const QString &, int) {
        fabricadosA << &dm;
        return std::shared_ptr<IPCASP>();
    };
    Tdm dmA(ctxA);

    InstalacaoTeste instB(2025);
    instB.exercicio.runSql(entidade(22251, "SP", 2025, "CAMARA DE PERDOES"));
    TContexto ctxB;
    ScriptedUi uiB{ctxB};
    QList<Tdm *> fabricadosB;
    ctxB.fabricaPCASP = [&](Tdm &dm, const QString &, const QString &, int) {
        fabricadosB << &dm;
        return std::shared_ptr<IPCASP>();
    };
    Tdm dmB(ctxB);

    ASSERT_EQ(&ctxA.dm(), &dmA);
    ASSERT_EQ(&ctxB.dm(), &dmB);
    EXPECT_EQ(&dmA.contexto(), &ctxA);
    EXPECT_EQ(&dmB.contexto(), &ctxB);
    EXPECT_EQ(ctxA.dm().Conexao.params().database, instA.exercicio.path());
    EXPECT_EQ(ctxB.dm().Conexao.params().database, instB.exercicio.path());
    EXPECT_NE(instA.exercicio.path(), instB.exercicio.path());

    EXPECT_EQ(ctxA.dm().est, u"MG"_s);
    EXPECT_EQ(ctxA.dm().ANO, u"2024"_s);
    EXPECT_EQ(ctxB.dm().est, u"SP"_s);
    EXPECT_EQ(ctxB.dm().ANO, u"2025"_s);
    // Alternate the queries: each module keeps reading its own database.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ctxA.dm().NroScript(), 22250);
        EXPECT_EQ(ctxB.dm().NroScript(), 22251);
        EXPECT_EQ(ctxA.dm().Retorna_Entidade(u"NOME"_s, 1), u"PREFEITURA DE LAVRAS"_s);
        EXPECT_EQ(ctxB.dm().Retorna_Entidade(u"NOME"_s, 1), u"CAMARA DE PERDOES"_s);
    }
    EXPECT_EQ(fabricadosA, QList<Tdm *>{&dmA});
    EXPECT_EQ(fabricadosB, QList<Tdm *>{&dmB});
    EXPECT_EQ(ctxA.dm().criaPCASP(1), nullptr);
    EXPECT_EQ(fabricadosA, (QList<Tdm *>{&dmA, &dmA}));
    EXPECT_EQ(fabricadosB, QList<Tdm *>{&dmB});
}

// The services that were process-wide follow each context: the entity filter, the entity
// number of the client datasets, the entity groups, the permission filters' connection,
// the reference-data checker and the connection the exception handler reconnects.
TEST(TContexto, DoisContextosCadaServicoNaSuaEntidade)
{
    InstalacaoTeste instA(2024);
    instA.exercicio.runSql(entidade(22250, "MG", 2024, "PREFEITURA DE LAVRAS", 1) + dadosDaEntidade(1, "A", 3));
    TContexto ctxA;
    ScriptedUi uiA{ctxA};
    Tdm dmA(ctxA);
    InstalacaoTeste instB(2025);
    instB.exercicio.runSql(entidade(22251, "SP", 2025, "CAMARA DE PERDOES", 2) + dadosDaEntidade(2, "B", 8));
    TContexto ctxB;
    ScriptedUi uiB{ctxB};
    Tdm dmB(ctxB);
    dmA.CadCli->refreshConnection(1);
    dmB.CadCli->refreshConnection(2);

    EXPECT_EQ(FiltroEmpresa(ctxA, u"A"_s, u"AND"_s), u"  AND A.DB = 1 "_s);
    EXPECT_EQ(FiltroEmpresa(ctxB, u"A"_s, u"AND"_s), u"  AND A.DB = 2 "_s);
    EXPECT_EQ(FiltroEmpresasGrupo(ctxA, u"A."_s, u"5"_s), u"(A.EMPRESA=3)"_s);
    EXPECT_EQ(FiltroEmpresasGrupo(ctxB, u"A."_s, u"5"_s), u"(A.EMPRESA=8)"_s);

    struct Caso
    {
        Tdm *dm;
        int db;
        const char *valor;
    };
    for (const Caso &c : {Caso{&dmA, 1, "A"}, Caso{&dmB, 2, "B"}}) {
        TClientDataSet cds(&c.dm->Conexao);
        cds.setSQL(u"SELECT * FROM CONFIG_ZOLV WHERE DB = :DB ORDER BY PK_CONFIG_ZOLV"_s);
        cds.open();
        EXPECT_EQ(cds.param(u"DB"_s).toInt(), c.db);
        ASSERT_EQ(cds.recordCount(), 1) << c.db;
        EXPECT_EQ(cds.value(u"VALOR"_s).toString(), QString::fromUtf8(c.valor));
        cds.append();
        EXPECT_EQ(cds.value(u"DB"_s).toInt(), c.db);
        cds.cancel();
        EXPECT_EQ(&TPermissaoUsuarioUtils(c.dm->contexto()).conexao(), &c.dm->Conexao.connection());
    }

    TVerificacoesCadastro *verificadorA = clVerificacoesCadastro(dmA);
    TVerificacoesCadastro *verificadorB = clVerificacoesCadastro(dmB);
    EXPECT_NE(verificadorA, verificadorB);
    EXPECT_EQ(verificadorA->Mexer(), u"2024"_s);
    EXPECT_EQ(verificadorB->Mexer(), u"2025"_s);
    EXPECT_EQ(clVerificacoesCadastro(dmA), verificadorA);

    // A lost connection reconnects the connection of the context the report names; never
    // the other entity's (the handler is the same one).
    dmA.Conexao.close();
    dmB.Conexao.close();
    EXPECT_EQ(&ctxA.tratadorExcecao(), &ctxB.tratadorExcecao());
    uiB.answerMessage(platform::ui::Button::Ok);
    ctxB.tratadorExcecao().AppException(nullptr, conexaoPerdida(), ctxB);
    EXPECT_FALSE(dmA.Conexao.connected());
    EXPECT_TRUE(dmB.Conexao.connected());
    dmB.Conexao.close();
    uiA.answerMessage(platform::ui::Button::Ok);
    ctxA.tratadorExcecao().AppException(nullptr, conexaoPerdida(), ctxA);
    EXPECT_TRUE(dmA.Conexao.connected());
    EXPECT_FALSE(dmB.Conexao.connected());
}

// Two installations side by side: each context reads ZOLV.INI and every path code from its
// own program folder, whichever folder the process was started in (here the second
// installation's). A reconnect, the next exercise's look-up and the error translator's
// own connection each find their own installation's database.
TEST(TContexto, DoisContextosCadaUmNaPastaDoSeuPrograma)
{
    InstalacaoTeste instA(2024);
    instA.exercicio.runSql(entidade(22250, "MG", 2024, "PREFEITURA DE LAVRAS")
                           + QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N', BLOQMSG = 'INSTALACAO A';\n"));
    auto seguinteA = instA.exercicioSeguinte(2025);
    InstalacaoTeste instB(2025);
    instB.exercicio.runSql(entidade(22251, "SP", 2025, "CAMARA DE PERDOES")
                           + QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N', BLOQMSG = 'INSTALACAO B';\n"));
    ASSERT_NE(instA.pastaPrograma, instB.pastaPrograma);
    // The process's own program folder is the last installation's.
    ASSERT_EQ(RetornaDiretorioIni(), instB.pastaPrograma);

    TContexto ctxA;
    ScriptedUi uiA{ctxA};
    ctxA.definePastaPrograma(instA.pastaPrograma);
    TContexto ctxB;
    ScriptedUi uiB{ctxB};
    ctxB.definePastaPrograma(instB.pastaPrograma);
    EXPECT_EQ(ctxA.pastaPrograma(), instA.pastaPrograma);
    EXPECT_EQ(ctxB.pastaPrograma(), instB.pastaPrograma);
    EXPECT_EQ(RetornaDiretorioIni(ctxA), instA.pastaPrograma);
    EXPECT_EQ(RetornaCaminho(ctxA, u"B"_s), instA.exercicio.installRoot() + u"ARQ2024/"_s);
    EXPECT_EQ(RetornaCaminho(ctxB, u"B"_s), instB.exercicio.installRoot() + u"ARQ2025/"_s);

    Tdm dmA(ctxA);
    Tdm dmB(ctxB);
    EXPECT_EQ(dmA.Conexao.params().database, instA.exercicio.path());
    EXPECT_EQ(dmB.Conexao.params().database, instB.exercicio.path());
    EXPECT_EQ(dmA.ANO, u"2024"_s);
    EXPECT_EQ(dmB.ANO, u"2025"_s);
    for (int i = 0; i < 2; ++i) {
        dmA.Conexao.close();
        dmB.Conexao.close();
        EXPECT_EQ(dmA.NroScript(), 22250);
        EXPECT_EQ(dmB.NroScript(), 22251);
        EXPECT_EQ(dmA.Conexao.params().database, instA.exercicio.path());
    }
    // Only the first installation has its next exercise.
    dmA.ConexaoSeg.open();
    EXPECT_EQ(dmA.ConexaoSeg.params().database, seguinteA.path());

    const auto bloqueioA = ctxA.consultasErroBanco.bloqueio();
    const auto bloqueioB = ctxB.consultasErroBanco.bloqueio();
    ASSERT_TRUE(bloqueioA.has_value());
    ASSERT_TRUE(bloqueioB.has_value());
    EXPECT_EQ(bloqueioA->mensagem, u"INSTALACAO A"_s);
    EXPECT_EQ(bloqueioB->mensagem, u"INSTALACAO B"_s);

    // Without a folder of its own a context serves the process's.
    TContexto semPasta;
    EXPECT_EQ(semPasta.pastaPrograma(), instB.pastaPrograma);
    ctxA.definePastaPrograma(QString());
    EXPECT_EQ(ctxA.pastaPrograma(), instB.pastaPrograma);
}

// The end of the program and the client library the start-up checks follow each context:
// the context whose installation lacks the library ends by its own routine (its status
// recorded, the other's untouched), while the other reaches its reference database.
TEST(TContexto, DoisContextosCadaUmComSeuFimESuaBibliotecaCliente)
{
    InstalacaoTeste instA(2024);
    instA.exercicio.runSql(entidade(22250, "MG", 2024, "PREFEITURA DE LAVRAS"));
    TContexto ctxA;
    ScriptedUi uiA{ctxA};
    ctxA.definePastaPrograma(instA.pastaPrograma);
    InstalacaoTeste instB(2025);
    instB.exercicio.runSql(entidade(22251, "SP", 2025, "CAMARA DE PERDOES"));
    TContexto ctxB;
    ScriptedUi uiB{ctxB};
    ctxB.definePastaPrograma(instB.pastaPrograma);
    Tdm dmA(instA.instala(ctxA));
    Tdm dmB(instB.instala(ctxB));

    ctxA.defineBibliotecaCliente(QStringLiteral("libfbclient-inexistente.so.9"));
    EXPECT_EQ(ctxA.bibliotecaCliente(), u"libfbclient-inexistente.so.9"_s);
    EXPECT_EQ(ctxB.bibliotecaCliente(), u"libfbclient.so.2"_s);
    uiA.answerMessage(platform::ui::Button::Ok);
    EXPECT_THROW(dmA.ConexaoPCASP.open(), EFimPrograma);
    EXPECT_EQ(instA.status, std::optional<int>(1));
    EXPECT_EQ(instB.status, std::nullopt);
    ASSERT_EQ(uiA.calls().size(), 1);
    EXPECT_EQ(uiA.calls().at(0).title, u"Erro na Base de Dados"_s);
    EXPECT_TRUE(uiB.calls().isEmpty());

    dmB.ConexaoPCASP.open();
    EXPECT_TRUE(dmB.ConexaoPCASP.connected());
    EXPECT_EQ(dmB.ConexaoPCASP.params().database, instB.referencia->path());
    EXPECT_FALSE(dmA.ConexaoPCASP.connected());
    EXPECT_EQ(instB.status, std::nullopt);

    // Back to the usual name, the first context reaches its own reference database too.
    ctxA.defineBibliotecaCliente(QString());
    EXPECT_EQ(ctxA.bibliotecaCliente(), u"libfbclient.so.2"_s);
    dmA.ConexaoPCASP.open();
    EXPECT_EQ(dmA.ConexaoPCASP.params().database, instA.referencia->path());
}

// Each context reads the installation settings (merax-instalacao.ini) of its own program
// folder: the support contact, the database account of its connections and the hand-off's
// key are those of its installation, never the other's nor the process's.
TEST(TContexto, DoisContextosCadaUmComOsAjustesDaSuaInstalacao)
{
    const QList<QByteArray> variaveis
        = {"MERAX_INSTALL_FILE", "MERAX_SUPPORT_CONTACT", "MERAX_DB_USER", "MERAX_HANDOFF_KEY"};
    QList<std::optional<QByteArray>> anteriores;
    for (const QByteArray &v : variaveis) {
        anteriores << (qEnvironmentVariableIsSet(v.constData()) ? std::optional(qgetenv(v.constData())) : std::nullopt);
        qunsetenv(v.constData());
    }
    QTemporaryDir pastaA;
    QTemporaryDir pastaB;
    const auto escreve = [](const QTemporaryDir &pasta, const char *nome) {
        QFile f(pasta.filePath(QStringLiteral("merax-instalacao.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[INSTALACAO]\r\nContatoSuporte=Suporte ") + nome + "\r\nUsuarioBanco=USUARIO_" + nome
                + "\r\nChaveModulo=CHAVE_" + nome + "\r\n");
    };
    escreve(pastaA, "A");
    escreve(pastaB, "B");
    TContexto ctxA;
    ctxA.definePastaPrograma(pastaA.path());
    TContexto ctxB;
    ctxB.definePastaPrograma(pastaB.path());

    EXPECT_EQ(ctxA.ajuste(data::Ajuste::ContatoSuporte), u"Suporte A"_s);
    EXPECT_EQ(ctxB.ajuste(data::Ajuste::ContatoSuporte), u"Suporte B"_s);
    EXPECT_EQ(ctxA.arquivoInstalacao(), pastaA.filePath(QStringLiteral("merax-instalacao.ini")));
    EXPECT_EQ(ctxB.arquivoInstalacao(), pastaB.filePath(QStringLiteral("merax-instalacao.ini")));
    EXPECT_EQ(data::parametrosConexao(QStringLiteral("x.fdb"), ctxA.pastaPrograma()).user, u"USUARIO_A"_s);
    EXPECT_EQ(data::parametrosConexao(QStringLiteral("x.fdb"), ctxB.pastaPrograma()).user, u"USUARIO_B"_s);
    EXPECT_EQ(TLiberacaoModulo::ChaveModulo(ctxA.pastaPrograma()), u"CHAVE_A"_s);
    EXPECT_EQ(TLiberacaoModulo::ChaveModulo(ctxB.pastaPrograma()), u"CHAVE_B"_s);
    // The environment still wins over either file.
    qputenv("MERAX_SUPPORT_CONTACT", "Suporte do ambiente");
    EXPECT_EQ(ctxA.ajuste(data::Ajuste::ContatoSuporte), u"Suporte do ambiente"_s);

    for (int i = 0; i < variaveis.size(); ++i) {
        if (anteriores.at(i))
            qputenv(variaveis.at(i).constData(), *anteriores.at(i));
        else
            qunsetenv(variaveis.at(i).constData());
    }
}

TEST(TContexto, DoisContextosCadaUmComAsSuasCaixas)
{
    TContexto a;
    TContexto b;
    {
        ScriptedUi caixasA(a);
        ScriptedUi caixasB(b);
        caixasA.answerMessage(platform::ui::Button::Yes);
        caixasB.answerMessage(platform::ui::Button::No);
        EXPECT_EQ(MensagemPadrao(b.interacao(), QStringLiteral("Continuar em B?"), mtConfirmation, platform::ui::kYesNo,
                                 platform::ui::Button::Yes),
                  platform::ui::Button::No);
        EXPECT_EQ(MensagemPadrao(a.interacao(), QStringLiteral("Continuar em A?"), mtConfirmation, platform::ui::kYesNo,
                                 platform::ui::Button::No),
                  platform::ui::Button::Yes);
        ASSERT_EQ(caixasA.calls().size(), 1);
        EXPECT_EQ(caixasA.calls().at(0).text, QStringLiteral("Continuar em A?"));
        EXPECT_EQ(caixasA.calls().at(0).title, QStringLiteral("Confirmação"));
        ASSERT_EQ(caixasB.calls().size(), 1);
        EXPECT_EQ(caixasB.calls().at(0).text, QStringLiteral("Continuar em B?"));
    }
    // Back to the context's own headless one once the scripts go away: the box is kept,
    // refused, and the other context's is not touched.
    EXPECT_EQ(MensagemPadrao(a.interacao(), QStringLiteral("De volta."), mtConfirmation, platform::ui::kYesNo,
                             platform::ui::Button::Yes),
              platform::ui::Button::No);
    ASSERT_EQ(a.interacaoPadrao().messages().size(), 1);
    EXPECT_EQ(a.interacaoPadrao().messages().at(0).text, QStringLiteral("De volta."));
    EXPECT_TRUE(b.interacaoPadrao().messages().isEmpty());
}

// The reference a context hands its classes (at their construction) stays the same and
// follows what is installed: nothing installed, the context's headless one refuses and
// keeps the box; a scripted one installed later answers it; once it goes, the headless
// one is back.
TEST(TContexto, AInteracaoEntregueSegueAQueEstiverInstalada)
{
    TContexto ctx;
    platform::ui::Interaction &daTela = ctx.interacao();
    const auto pergunta = [&daTela] {
        return daTela.messageBox(QStringLiteral("Atenção"), QStringLiteral("Gerar?"),
                                 platform::ui::MessageKind::Question, platform::ui::kYesNo, platform::ui::Button::Yes);
    };
    EXPECT_EQ(pergunta(), platform::ui::Button::No);
    ASSERT_EQ(ctx.interacaoPadrao().messages().size(), 1);
    EXPECT_EQ(ctx.interacaoPadrao().messages().at(0).text, QStringLiteral("Gerar?"));
    {
        ScriptedUi ui(ctx);
        ui.answerMessage(platform::ui::Button::Yes);
        EXPECT_EQ(&ctx.interacao(), &daTela);
        EXPECT_EQ(pergunta(), platform::ui::Button::Yes);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
        // The context's own reference installed on it is its default (it never calls itself).
        EXPECT_EQ(ctx.defineInteracao(&ctx.interacao()), &ui);
        EXPECT_EQ(pergunta(), platform::ui::Button::No);
        EXPECT_EQ(ctx.defineInteracao(&ui), nullptr);
    }
    EXPECT_EQ(pergunta(), platform::ui::Button::No);
    EXPECT_EQ(ctx.interacaoPadrao().messages().size(), 3);
}
