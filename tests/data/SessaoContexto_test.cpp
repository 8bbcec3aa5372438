/*
 * Runs two contexts side by side in one process and checks that login, permissions and message
 * boxes of one never show up in the other. The environment object comes first, as the hand-off
 * settings are process-wide; then each installation gets its databases and settings file, and each
 * context is pointed at its folder. A small server in the same process plays the main application
 * and answers each login, which fills that context's session. The permission checks then combine
 * that session with the installation's user-code key and the rows of its exercise database.
 */
#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/CadCli.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Funcoes.h"
#include "platform/db/Query.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/handoff/Server.h"
#include "session/EvCriptografa.h"
#include "session/LiberacaoModulo.h"
#include "session/PermissaoEntidades.h"
#include "session/PermissaoUser.h"
#include "session/PermissaoUsuarioUtils.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Key of the hand-off messages only. It differs from both installations' user-code keys, so mixing
// up the two kinds of key makes a check fail.
const QString kChaveModulo = QStringLiteral("a#7Q");
const QString kToken = QStringLiteral("ABCDEFGHIJ12345678");

// The environment of the hand-off for the test's life: a private runtime folder, the
// shared key and token, and this test program as the main application; the user-code key
// is left to each installation's settings file.
class AmbienteHandoff
{
public:
    AmbienteHandoff()
    {
        // Saved before anything is overwritten, in the order of kVariaveis, since the destructor
        // pairs the two lists by index. An unset variable is kept as nullopt, which differs from
        // one set to an empty value.
        for (const char *v : kVariaveis)
            m_anteriores << (qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        // The folder is already narrowed to its owner (0700) here, the mode the XDG rules ask of a
        // runtime folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qputenv("MERAX_HANDOFF_KEY", kChaveModulo.toLatin1());
        qputenv("MERAX_HANDOFF_TOKEN", kToken.toLatin1());
        qputenv("MERAX_HANDOFF_TIMEOUT_MS", "3000");
        qputenv("MERAX_PROGRAMA_PRINCIPAL", QFile::encodeName(QCoreApplication::applicationFilePath()));
        // The environment is one for the whole process, while the test needs a different user-code
        // key for each installation, so an inherited value has to go.
        qunsetenv("MERAX_CRIPTO_KEY");
    }
    // Puts each variable back as it was, so later tests in the same process see the original
    // environment. The temporary folder goes only after this body, when the members are destroyed,
    // so XDG_RUNTIME_DIR no longer names it by then.
    ~AmbienteHandoff()
    {
        for (int i = 0; i < kVariaveis.size(); ++i) {
            if (m_anteriores.at(i))
                qputenv(kVariaveis.at(i), *m_anteriores.at(i));
            else
                qunsetenv(kVariaveis.at(i));
        }
    }

private:
    // A variable changed by the constructor must be listed here, or its new value would stay
    // behind after the test.
    inline static const QList<const char *> kVariaveis
        = {"XDG_RUNTIME_DIR",          "MERAX_HANDOFF_KEY",        "MERAX_HANDOFF_TOKEN",
           "MERAX_HANDOFF_TIMEOUT_MS", "MERAX_PROGRAMA_PRINCIPAL", "MERAX_CRIPTO_KEY"};
    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_anteriores;
};

// The main application answering one hand-off for a user.
std::unique_ptr<platform::handoff::Server> principal(const TRespostaModulo &usuario)
{
    // The handler takes its own copy of the user, because it runs after this function has returned
    // and the caller's temporary is gone.
    return std::make_unique<platform::handoff::Server>(
        platform::handoff::socketPath(TLiberacaoModulo::kClassePrincipal), [usuario](const QByteArray &pedido) {
            // Request and reply both use the module key published in the environment, not the key
            // of an installation.
            const TEvCriptografa crip(kChaveModulo);
            const auto req = TRequisicaoModulo::le(pedido, crip);
            TRespostaModulo r = usuario;
            // The reply carries back the proof read from this very request. A request that cannot
            // be read gets an empty proof instead of a dereferenced empty optional.
            r.prova = req ? req->prova : QString();
            r.logado = QStringLiteral("T");
            r.permissao = QStringLiteral("T");
            return QList<QByteArray>{r.bytes(crip)};
        });
}

// Login and name are read as UTF-8 because names such as "João" hold accented letters. The proof
// and the two "T" flags are left for the server to fill in when a request arrives.
TRespostaModulo usuario(const char *login, const char *nome, const char *codigo, const char *db, const char *pk)
{
    TRespostaModulo r;
    r.login = QString::fromUtf8(login);
    r.usuario = QString::fromUtf8(nome);
    r.codUsuario = QString::fromLatin1(codigo);
    r.db = QString::fromLatin1(db);
    r.pkSenha = QString::fromLatin1(pk);
    return r;
}

// One installation serving entity `db`, whose settings file scrambles user codes under
// `chave`. Both databases hold the same rights: user "0042" (SENHA 17) sees entities 1
// and 2 and budget units 01, 02, 03; user "0077" (SENHA 21) sees entity 3 and units 04,
// 05. Groups: 10 = {1, 2}, 20 = {3}, 30 = {1, 3}.
void preparaInstalacao(InstalacaoTeste &inst, int ano, int db, const QString &chave)
{
    // The file name is appended directly, so pastaPrograma has to end with a separator.
    QFile f(inst.pastaPrograma + QStringLiteral("merax-instalacao.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[INSTALACAO]\r\nChaveCriptografia=" + chave.toLatin1() + "\r\n");
    f.close();
    // The arguments bind to the first literal only: entity 2 and year 2025 give DB 2, MEXER '2025'
    // and 'ENTIDADE 2'. The second literal is the same for both installations, so a difference in
    // rights can come only from the user and the key.
    inst.exercicio.runSql(
        QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                       "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
                       " VALUES (1, %1, 'MG', '%2', '18.244.276/0001-80', 'ENTIDADE %1', 'CIDADE', 'S', 1);\n")
            .arg(db)
            .arg(ano)
        + QStringLiteral("INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (1, 1, 'Prefeitura');"
                         "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (2, 2, 'Câmara');"
                         "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (3, 3, 'Fundo');"
                         "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (1, 10);"
                         "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (2, 20);"
                         "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (3, 30);"
                         "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (1, 10, 1);"
                         "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (2, 10, 2);"
                         "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (3, 20, 3);"
                         "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (4, 30, 1);"
                         "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (5, 30, 3);"
                         "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (1, '01');"
                         "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (2, '02');"
                         "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (3, '03');"
                         "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (4, '04');"
                         "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (5, '05');"));
    auto conn = inst.exercicio.connect();
    // Scrambles under the installation's own key, so "0042" is stored as a different text in each
    // database.
    const TEvCriptografa crip(chave);
    // Shared by reference with the permissao lambda, which advances it once per row: the eight
    // rows below get keys 1 to 8.
    int pk = 1;
    const auto senha = [&](int pkSenha, const char *codigo) {
        platform::db::Query q(*conn,
                              QStringLiteral("INSERT INTO SENHA (PK_SENHA, DB, CODIGO) VALUES (:PK, :DB, :CODIGO)"));
        q.setParam(QStringLiteral("PK"), pkSenha);
        q.setParam(QStringLiteral("DB"), db);
        q.setParam(QStringLiteral("CODIGO"), crip.TextToCriptoBin(QString::fromLatin1(codigo)));
        q.exec();
    };
    // Each right is one row: modulo tells entity rights from unit rights, and opcao holds the
    // number as text, so units keep their leading zero ('01') as in CODLO.
    const auto permissao = [&](const char *codigo, int pkSenha, const char *modulo, const char *opcao) {
        platform::db::Query q(*conn,
                              QStringLiteral("INSERT INTO PERMISSAO (PK_PERMISSAO, DB, MODULO, OPCAO, CODIGO, FK_SENHA)"
                                             " VALUES (:PK, :DB, :MODULO, :OPCAO, :CODIGO, :SENHA)"));
        q.setParam(QStringLiteral("PK"), pk++);
        q.setParam(QStringLiteral("DB"), db);
        q.setParam(QStringLiteral("MODULO"), QString::fromLatin1(modulo));
        q.setParam(QStringLiteral("OPCAO"), QString::fromLatin1(opcao));
        q.setParam(QStringLiteral("CODIGO"), crip.TextToCriptoBin(QString::fromLatin1(codigo)));
        q.setParam(QStringLiteral("SENHA"), pkSenha);
        q.exec();
    };
    // The SENHA rows go in first, since the PERMISSAO rows refer to them through 17 and 21.
    senha(17, "0042");
    senha(21, "0077");
    for (const char *e : {"1", "2"})
        permissao("0042", 17, "CONTAS_ENT", e);
    for (const char *u : {"01", "02", "03"})
        permissao("0042", 17, "CONTAS_UNI", u);
    permissao("0077", 21, "CONTAS_ENT", "3");
    for (const char *u : {"04", "05"})
        permissao("0077", 21, "CONTAS_UNI", u);
    // Ends the connection before the contexts open theirs. The two lambdas hold a reference to it
    // and must not be called after this.
    conn.reset();
}

// Sorts a copy as text, so the comparisons do not depend on the order in which the rows come back.
QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// Two contexts in one process, each over its own installation and entity, each logged in
// by its own hand-off as a different user: every permission check answers for the user of
// the context it is asked through (its rights, its installation's user-code key), and the
// notice of the unit restriction reaches that context's interaction alone.
TEST(TSessao, DoisContextosDoisLoginsCadaPermissaoDoSeuUsuario)
{
    // Declared first so that it is destroyed last, after the contexts and installations that run
    // under these variables.
    AmbienteHandoff ambiente;
    InstalacaoTeste instA(2024);
    preparaInstalacao(instA, 2024, 1, QStringLiteral("!@#$"));
    InstalacaoTeste instB(2025);
    preparaInstalacao(instB, 2025, 2, QStringLiteral("k9%Z"));
    TContexto ctxA;
    // Each context gets its folder before its data module and scripted interface are built on it.
    // Those are declared later and hold to the context, so they are destroyed before it.
    ctxA.definePastaPrograma(instA.pastaPrograma);
    TContexto ctxB;
    ctxB.definePastaPrograma(instB.pastaPrograma);
    Tdm dmA(ctxA);
    Tdm dmB(ctxB);
    ScriptedUi uiA(ctxA);
    ScriptedUi uiB(ctxB);

    // Each hand-off fills its own context's session.
    {
        // Both servers listen on the same socket path. The block ends this one before the next
        // starts, so the second login cannot be answered with the first user.
        const auto servidor = principal(usuario("joao", "João", "0042", "1", "17"));
        TLiberacaoModulo liberacao(ctxA);
        ASSERT_TRUE(liberacao.MODULO_LIBERADO());
    }
    // Checked between the two logins: the first has succeeded, and the second session must still
    // be untouched.
    EXPECT_TRUE(ctxB.sessao().vZOLV_Login.isEmpty());
    EXPECT_FALSE(ctxB.sessao().vModuloLiberado);
    {
        const auto servidor = principal(usuario("ana", "Ana Souza", "0077", "2", "21"));
        TLiberacaoModulo liberacao(ctxB);
        ASSERT_TRUE(liberacao.MODULO_LIBERADO());
    }
    EXPECT_EQ(ctxA.sessao().vZOLV_Login, QStringLiteral("joao"));
    EXPECT_EQ(ctxA.sessao().GET_USUARIO(), QStringLiteral("João"));
    EXPECT_EQ(ctxA.sessao().getZOLV_Pk_Senha(), QStringLiteral("17"));
    EXPECT_EQ(ctxB.sessao().vZOLV_Login, QStringLiteral("ana"));
    EXPECT_EQ(ctxB.sessao().GET_USUARIO(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(ctxB.sessao().getZOLV_Pk_Senha(), QStringLiteral("21"));
    // No box went past the two contexts' answerers.
    EXPECT_TRUE(ctxA.interacaoPadrao().messages().isEmpty());
    EXPECT_TRUE(ctxB.interacaoPadrao().messages().isEmpty());
    EXPECT_TRUE(uiA.calls().isEmpty());
    EXPECT_TRUE(uiB.calls().isEmpty());

    // Each entity context follows its own hand-off's database number.
    dmA.CadCli->refreshConnection(ctxA.sessao().vZOLV_DB.toInt());
    // The number comes from the reply, as text: "2" becomes 2, which is what the filter below
    // shows as A.DB = 2.
    dmB.CadCli->refreshConnection(ctxB.sessao().vZOLV_DB.toInt());
    EXPECT_EQ(FiltroEmpresa(ctxA, u"A"_s, u"AND"_s), u"  AND A.DB = 1 "_s);
    EXPECT_EQ(FiltroEmpresa(ctxB, u"A"_s, u"AND"_s), u"  AND A.DB = 2 "_s);

    // Alternate the checks: each keeps answering for its own user.
    for (int i = 0; i < 2; ++i) {
        // A second round would reveal an answer remembered from the other context during the
        // first.
        SCOPED_TRACE(i);
        dmA.Conexao.ensureConnected();
        dmB.Conexao.ensureConnected();
        auto &conA = dmA.Conexao.connection();
        auto &conB = dmB.Conexao.connection();
        EXPECT_FALSE(TPermissaoEntidades::Isento(ctxA));
        EXPECT_FALSE(TPermissaoUsuarioUtils::Isento(ctxB));
        EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctxA, conA)), QStringList({u"1"_s, u"2"_s}));
        EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctxB, conB)), QStringList({u"3"_s}));
        // Group 30 = {1, 3} is the telling case: the first user has 1 but not 3, the second 3 but
        // not 1, so neither gets it. Sharing one entity with a group is not enough.
        EXPECT_EQ(TPermissaoEntidades::grupoEntPermitidas(ctxA, conA), QStringList({u"10"_s}));
        EXPECT_EQ(TPermissaoEntidades::grupoEntPermitidas(ctxB, conB), QStringList({u"20"_s}));
        EXPECT_FALSE(TPermissaoEntidades::permissaoConsolidado(ctxA, conA));
        EXPECT_FALSE(TPermissaoEntidades::permissaoConsolidado(ctxB, conB));
        // Under the other installation's key the code is another text: no row matches.
        EXPECT_NE(TPermissaoEntidades::CodigoCriptografado(ctxA), TPermissaoEntidades::CodigoCriptografado(ctxB));
        // That database does hold rights for "0042", but scrambled under the other key, so the
        // result is empty rather than {1, 2}.
        EXPECT_TRUE(TPermissaoEntidades::entidadesPermitidas(ctxA, conB).isEmpty());

        const TPermissaoUsuarioUtils utilsA(ctxA);
        const TPermissaoUsuarioUtils utilsB(ctxB);
        EXPECT_EQ(utilsA.getPK_SENHA(), QStringLiteral("17"));
        EXPECT_EQ(utilsB.getPK_SENHA(), QStringLiteral("21"));

        // One answer per context is queued ahead of the checks, because each restricted check
        // below shows one box.
        uiA.answerMessage(platform::ui::Button::Ok);
        uiB.answerMessage(platform::ui::Button::Ok);
        QString filtroA, filtroB;
        EXPECT_TRUE(TPermissaoUser(utilsA).PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtroA, true));
        // The counts add up over the rounds. In the second (i = 1) the first context has 2 calls
        // while the other still has 1, which shows that the box went to the right one.
        EXPECT_EQ(uiA.calls().size(), i + 1);
        EXPECT_EQ(uiB.calls().size(), i);
        EXPECT_TRUE(TPermissaoUser(utilsB).PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtroB, true));
        EXPECT_EQ(uiB.calls().size(), i + 1);
        EXPECT_EQ(filtroA, QStringLiteral("U.CODLO IN ('01', '02', '03')"));
        EXPECT_EQ(filtroB, QStringLiteral("U.CODLO IN ('04', '05')"));
    }
    // Compared character by character, so the carriage return and the spelling must stay exactly
    // as the module writes them.
    const QString aviso = QStringLiteral("Usuário não possui permissão a todas às Unidades Orçamentárias!\r"
                                         "Relatório será visualizado apenas com as fichas das unidades permetidas.");
    for (const ScriptedUi *u : {&uiA, &uiB})
        for (const auto &c : u->calls())
            EXPECT_EQ(c.text, aviso);
    // No box went past the two contexts' answerers.
    EXPECT_TRUE(ctxA.interacaoPadrao().messages().isEmpty());
    EXPECT_TRUE(ctxB.interacaoPadrao().messages().isEmpty());

    // The master login of one context exempts that context alone.
    ctxB.sessao().vZOLV_Login = QStringLiteral("MASTER");
    // Only the login text was changed; the session still carries the code and key of the second
    // user, so the exemption follows from the login alone.
    EXPECT_TRUE(TPermissaoEntidades::Isento(ctxB));
    EXPECT_FALSE(TPermissaoEntidades::Isento(ctxA));
    // An exempt user gets all three registered entities, including 1 and 2, for which user "0077"
    // has no permission row.
    EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctxB, dmB.Conexao.connection())),
              QStringList({u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctxA, dmA.Conexao.connection())),
              QStringList({u"1"_s, u"2"_s}));
    QString filtro;
    // False with an empty filter means that no unit restriction applies, whereas the restricted
    // users above got true and an IN list. No answer is queued here, as no box is expected.
    EXPECT_FALSE(
        TPermissaoUser(TPermissaoUsuarioUtils(ctxB)).PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, true));
    EXPECT_TRUE(filtro.isEmpty());
}
