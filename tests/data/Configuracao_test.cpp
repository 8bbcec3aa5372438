#include "HookGuard.h"
#include "QtPrint.h"

#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Exception.h"

#include "platform/Win1252.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program folder with its own ZOLV.INI; MERAX_PROGRAM_DIR points at it.
class Configuracao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        programa = tmp.path() + QStringLiteral("/Cidade Nova/Bin/");
        ASSERT_TRUE(QDir().mkpath(programa));
        qputenv("MERAX_PROGRAM_DIR", programa.toLocal8Bit());
        qunsetenv("APPDATA");
        qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/xdg")).toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("MERAX_PROGRAM_DIR");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("APPDATA");
    }

    void escreveIni(const QStringList &linhas, const QString &nome = QStringLiteral("ZOLV.INI"),
                    QString pasta = QString())
    {
        if (pasta.isEmpty())
            pasta = programa;
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::toWin1252(QStringLiteral("[ZOLV]\r\n") + linhas.join(QStringLiteral("\r\n"))
                                    + QStringLiteral("\r\n")));
    }

    QTemporaryDir tmp;
    QString programa;
};

struct Caso
{
    const char *codigo;
    const char *esperado;
};

void confere(std::initializer_list<Caso> casos)
{
    for (const Caso &c : casos)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.esperado)) << c.codigo;
}

TEST_F(Configuracao, ServerModeOnALinuxServer)
{
    escreveIni({"Servidor=SRV", "Caminho_Base_Dados=/dados/ZOLV_8/", "SO_Servidor=LINUX", "Ano=2024",
                "Caminho_Base_Fotos=/fotos/Zolv.fdb", "ServidorFOTOS=FOTOSRV"});
    confere({
        {"B", "SRV:/dados/ZOLV_8/ARQ2024/"},
        {"BA", "SRV:/dados/ZOLV_8/ARQ2023/"},
        {"BA3", "SRV:/dados/ZOLV_8/ARQ2021/"},
        {"bs", "SRV:/dados/ZOLV_8/ARQ2025/"},
        {"BP2", "SRV:/dados/ZOLV_8/ARQ2026/"},
        {"B4A", "SRV:/dados/ZOLV_8/ARQ2020/"},
        {"B5AX", "SRV:/dados/ZOLV_8/ARQ2019/"},
        {"BK", "/dados/ZOLV_8/ARQ2024/"},
        {"BKA", "/dados/ZOLV_8/ARQ2023/"},
        {"BKT", "/dados/ZOLV_8/ARQ2024/TEMP/"},
        {"BF", "FOTOSRV:/fotos/Zolv.fdb"},
        {"BKF", "/fotos/Zolv.fdb"},
        {"TB", "SRV:/dados/ZOLV_8/PRAXEL/"},
        {"XX", ""},
    });
}

TEST_F(Configuracao, ServerModeOnAWindowsServer)
{
    escreveIni(
        {"Servidor=SRV", "Caminho_Base_Dados=C:\\zolv_8\\DADOS\\", "Ano=2024", "Caminho_Base_Fotos=D:\\FOTOS\\"});
    confere({
        {"B", "SRV:C:\\zolv_8\\DADOS\\ARQ2024\\"},
        {"DS", "ARQ2025/"},
        {"BS", "SRV:C:\\zolv_8\\DADOS\\ARQ2025\\"},
        {"TB", "SRV:C:\\zolv_8\\PRAXEL\\"},
        {"BF", ":D:\\FOTOS\\FOTOS\\ZOLVFOTOS.FDB"},
        {"BK", "C:\\zolv_8\\DADOS\\ARQ2024\\"},
    });
}

TEST_F(Configuracao, WorkstationFoldersAndRoots)
{
    const QString dir = tmp.path() + QStringLiteral("/srv/zolv_8/dados/");
    escreveIni({"Servidor=SRV", "Caminho_Base_Dados=/dados/ZOLV_8/", "SO_Servidor=LINUX", "Ano=2024",
                "Diretorio_Servidor=" + dir, "Diretorio_Servidor_FOTOS=  "});
    const QString raiz = tmp.path() + QStringLiteral("/srv/zolv_8/");
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D")), dir + QStringLiteral("ARQ2024/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("DA2")), dir + QStringLiteral("ARQ2022/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("DS")), dir + QStringLiteral("ARQ2025/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("DF")), dir + QStringLiteral("FOTOS/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("AP")), dir);
    // The root keeps the case it is written in: folder names are case-sensitive here.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("EXE")), raiz);
    // TD: the root of Diretorio_Servidor when Diretorio_Servidor_PRAXEL is empty; created.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TD")), raiz + QStringLiteral("PRAXEL/"));
    EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("PRAXEL")).isDir());

    struct Pasta
    {
        const char *codigo;
        QString esperado;
        QString criada;
    };
    const Pasta pastas[] = {
        {"BKAD", dir + "ARQ2024/BCK/", dir + "ARQ2024/BCK"},
        {"BKAB", "/dados/ZOLV_8/ARQ2024/BCK/", dir + "ARQ2024/BCK"},
        {"TPD", dir + "ARQ2024/TEMP/", dir + "ARQ2024/TEMP"},
        {"TPB", "/dados/ZOLV_8/ARQ2024/TEMP/", dir + "ARQ2024/TEMP"},
        {"DE", dir + "ARQ2024/EXPORTA/", dir + "ARQ2024/EXPORTA"},
        {"DI", dir + "ARQ2024/IMPORTA/", dir + "ARQ2024/IMPORTA"},
        {"RTM", dir + "RTM/", dir + "RTM"},
    };
    for (const Pasta &p : pastas) {
        QDir(p.criada).removeRecursively();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(p.codigo)), p.esperado) << p.codigo;
        EXPECT_TRUE(QFileInfo(p.criada).isDir()) << p.codigo;
    }
}

TEST_F(Configuracao, LocalMode)
{
    const QString base = tmp.path() + QStringLiteral("/ZOLV_8/dados/");
    escreveIni({"Caminho_Base_Dados=" + base, "Ano=2024"});
    const QString raiz = tmp.path() + QStringLiteral("/ZOLV_8/");
    struct C
    {
        const char *codigo;
        QString esperado;
    };
    const C casos[] = {
        {"B", base + "ARQ2024/"},
        {"D", base + "ARQ2024/"},
        {"BK", base + "ARQ2024/"},
        {"BA", base + "ARQ2023/"},
        {"DA3", base + "ARQ2021/"},
        {"B2A", base + "ARQ2022/"},
        {"AP", base},
        {"EXE", raiz},
        {"TD", raiz + "PRAXEL/"},
        {"TB", raiz + "PRAXEL/"},
        {"XX", raiz + "PRAXEL/"},
        {"DE", base + "ARQ2024/EXPORTA/"},
        {"TPB", base + "ARQ2024/TEMP/"},
        {"BKAD", base + "ARQ2024/BCK/"},
        {"RTM", base + "RTM/"},
        // The next and previous exercises mean what they mean on a server.
        {"DS", base + "ARQ2025/"},
        {"BS", base + "ARQ2025/"},
        {"BS2", base + "ARQ2026/"},
        {"BP", base + "ARQ2025/"},
        {"B5A", base + "ARQ2019/"},
        {"BKA", base + "ARQ2023/"},
    };
    for (const C &c : casos)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), c.esperado) << c.codigo;
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("ARQ2024/EXPORTA")).isDir());
}

TEST_F(Configuracao, FailuresAndDefaults)
{
    // No configuration file: defaults, relative paths in local mode.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("PRAXEL")), QStringLiteral("/PRAXEL/"));
    escreveIni({"Servidor=SRV", "Ano=20x4"});
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("SRV:ARQ20x4\\"));
    EXPECT_THROW(RetornaCaminho(QStringLiteral("BS")), data::EConvertError);
    escreveIni({"Servidor=SRV", "Ano=2024"});
    EXPECT_THROW(RetornaCaminho(QStringLiteral("BAX")), data::EConvertError);

    // A folder that cannot be created names itself in the message.
    QFile bloqueio(tmp.path() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    escreveIni({"Servidor=SRV", "Ano=2024", "Diretorio_Servidor=" + tmp.path() + "/arquivo/"});
    try {
        RetornaCaminho(QStringLiteral("RTM"));
        FAIL() << "sem exceção";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é possível criar o diretório: ") + tmp.path() + "/arquivo/RTM/");
    }
}

TEST_F(Configuracao, IniFoundWhateverItsCase)
{
    escreveIni({"Servidor=SRV", "Ano=2030", "SO_Servidor=LINUX"}, QStringLiteral("zolv.ini"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("b")), QStringLiteral("SRV:ARQ2030/"));
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), programa);
}

TEST_F(Configuracao, TerminalServicesCopyPerUser)
{
    escreveIni({"TERMINAL_SERVICES= S ", "TERMINAL_SERVICES_INSTALL_VELANORI_CIDADE_ZOLV_EXES=S", "Ano=2024"});
    const QString appdata = tmp.path() + QStringLiteral("/appdata");
    qputenv("APPDATA", appdata.toLocal8Bit());
    const QString porUsuario = appdata + QStringLiteral("/Velanori/Cidade_Nova/ZOLV_8/");
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), porUsuario);
    ASSERT_TRUE(QFileInfo(porUsuario + QStringLiteral("ZOLV.INI")).isFile());
    // Later lookups use the copy and never overwrite it.
    escreveIni({"TERMINAL_SERVICES=S", "Ano=2025"}, QStringLiteral("ZOLV.INI"), porUsuario);
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), porUsuario);
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("ARQ2025/"));

    // Without APPDATA the XDG configuration folder holds the copy; without the install
    // key there is no installation level.
    qunsetenv("APPDATA");
    escreveIni({"TERMINAL_SERVICES=S", "Ano=2024"});
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false),
              tmp.path() + QStringLiteral("/xdg/Velanori/ZOLV_8/"));

    // A per-user folder that cannot be created leaves the lookup on the program folder.
    QFile bloqueio(tmp.path() + QStringLiteral("/bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    qputenv("APPDATA", (tmp.path() + QStringLiteral("/bloqueio")).toLocal8Bit());
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), programa);
}

TEST(ConfiguracaoAjudantes, NomeExecutavelAndEnvironment)
{
    EXPECT_EQ(data::nomeExecutavelDe(QStringLiteral("/opt/x/Merax.EXE")), QStringLiteral("merax"));
    EXPECT_EQ(data::nomeExecutavelDe(QStringLiteral("/opt/x/merax")), QStringLiteral("merax"));
    qputenv("MERAX_TESTE_VAR", "valor");
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("MERAX_TESTE_VAR")), QStringLiteral("valor"));
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("MERAX_TESTE_NAO_HA")), QString());
    TContexto ctx;
    EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("AND")), QString());
    ctx.provedorFiltroEmpresa = [](const QString &a, const QString &c) { return " " + c + " " + a + ".DB = 2 "; };
    EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("AND")), QStringLiteral(" AND A.DB = 2 "));
}

} // namespace

namespace {

TEST_F(Configuracao, TestaConexaoOpensTheDatabaseOfTheCode)
{
    const QString base = tmp.path() + QStringLiteral("/ZOLV_8/");
    escreveIni({"Caminho_Base_Dados=" + base, "Ano=2024"});
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("ARQ2025")));
    platform::db::ConnectionParams p;
    p.database = base + QStringLiteral("ARQ2025/ZOLV2025.FDB");
    platform::db::Connection c;
    c.create(p);
    c.close();
    // "DS" (the next exercise's data folder) tests the database folder "BS".
    EXPECT_TRUE(TestaConexaoCaminho(QStringLiteral("ZOLV2025.FDB"), QStringLiteral("DS")));
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(TestaConexaoBanco(p.database));
    EXPECT_FALSE(TestaConexaoBanco(tmp.path() + QStringLiteral("/nada.fdb")));
    EXPECT_FALSE(TestaConexaoBanco(QStringLiteral("127.0.0.1/1:/nada.fdb")));
}

} // namespace

#include "TestDatabase.h"

namespace {

// Server mode against the server on 127.0.0.1: "B" names the connection path and the
// connection test logs in with the installation's account.
TEST_F(Configuracao, ServerModeConnectionPathOpens)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    TestDatabase db = TestDatabase::exercise(TestDatabase::exercisePath(2024));
    db.connectionString(TestDatabase::Engine::Server); // opens the folder to the server's user
    escreveIni({"Servidor=" + TestDatabase::serverHost(), "SO_Servidor=LINUX", "Ano=2024",
                "Caminho_Base_Dados=" + db.installRoot()});
    qputenv("MERAX_DB_USER", "SYSDBA");
    qputenv("MERAX_DB_PASSWORD", TestDatabase::serverPassword().toLocal8Bit());
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")),
              TestDatabase::serverHost() + QLatin1Char(':') + db.installRoot() + QStringLiteral("ARQ2024/"));
    EXPECT_TRUE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2025.FDB"), QStringLiteral("DS")));
    qputenv("MERAX_DB_PASSWORD", "errada");
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    qunsetenv("MERAX_DB_USER");
    qunsetenv("MERAX_DB_PASSWORD");
}

} // namespace
