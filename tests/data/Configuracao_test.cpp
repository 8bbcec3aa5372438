/*
 * Checks how RetornaCaminho turns a short code into a folder, using the settings in ZOLV.INI, and
 * how that file is found. The fixture points environment variables at a temporary tree; a test
 * then writes its INI and asks for paths. The file is read again after each rewrite, so one test
 * can go through several configurations. A Servidor entry selects server mode, where B codes give
 * the path as the database server sees it and D codes the path as the workstation sees it; without
 * it both share one base folder. The last tests open real databases through those paths.
 */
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

using namespace Qt::Literals::StringLiterals;

namespace {

// A program folder with its own ZOLV.INI; MERAX_PROGRAM_DIR points at it.
class Configuracao : public ::testing::Test
{
protected:
    // Environment variables belong to the whole process, so each test starts from the same set.
    // The XDG folder lies inside the temporary tree to keep per-user copies out of the real home
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The blank in the folder name matters to the Terminal Services test, where it turns into
        // an underscore. The closing slash lets file names be appended directly.
        programa = tmp.path() + QStringLiteral("/Cidade Nova/Bin/");
        ASSERT_TRUE(QDir().mkpath(programa));
        qputenv("MERAX_PROGRAM_DIR", programa.toLocal8Bit());
        qunsetenv("APPDATA");
        qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/xdg")).toLocal8Bit());
    }
    // Clears the variables so that tests outside this fixture do not inherit paths into a deleted
    // folder.
    void TearDown() override
    {
        qunsetenv("MERAX_PROGRAM_DIR");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("APPDATA");
    }

    // Writes a complete file each time: keys from an earlier call are gone, not merged. The text
    // uses CRLF line ends and Windows-1252. A folder passed in must end with a slash.
    void escreveIni(const QStringList &linhas, const QString &nome = QStringLiteral("ZOLV.INI"),
                    QString pasta = QString())
    {
        // An empty folder stands for the program folder, since C++ does not allow a member as a
        // default argument.
        if (pasta.isEmpty())
            pasta = programa;
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::toWin1252(QStringLiteral("[ZOLV]\r\n") + linhas.join(QStringLiteral("\r\n"))
                                    + QStringLiteral("\r\n")));
    }

    // Removed with its content when the fixture object is destroyed, so each test has its own
    // tree.
    QTemporaryDir tmp;
    QString programa;
};

struct Caso
{
    const char *codigo;
    const char *esperado;
};

// Uses EXPECT, so one wrong code does not hide the others, and prints the code that failed.
void confere(std::initializer_list<Caso> casos)
{
    for (const Caso &c : casos)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.esperado)) << c.codigo;
}

TEST_F(Configuracao, ServerModeOnALinuxServer)
{
    // Servidor selects server mode and SO_Servidor=LINUX selects forward slashes.
    escreveIni({u"Servidor=SRV"_s, u"Caminho_Base_Dados=/dados/ZOLV_8/"_s, u"SO_Servidor=LINUX"_s, u"Ano=2024"_s,
                u"Caminho_Base_Fotos=/fotos/Zolv.fdb"_s, u"ServidorFOTOS=FOTOSRV"_s});
    // The year moves from Ano=2024: A goes back, S and P go forward, by one unless a number is
    // given. BA3 is 2024 - 3 = 2021 and BP2 is 2024 + 2 = 2026. The number may also stand before
    // the letter, as in B4A for 2020, and B5AX shows that text after the A is then ignored. BK
    // codes give the same folder without the server prefix, and an unknown code gives an empty
    // text.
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
    // Without SO_Servidor the server paths use backslashes. No Diretorio_Servidor is given either,
    // so DS is only the relative year folder, with the workstation's forward slash. TB replaces
    // DADOS with PRAXEL, because its root ends after the zolv_8 folder.
    escreveIni({u"Servidor=SRV"_s, u"Caminho_Base_Dados=C:\\zolv_8\\DADOS\\"_s, u"Ano=2024"_s,
                u"Caminho_Base_Fotos=D:\\FOTOS\\"_s});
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
    // The two base folders differ on purpose, so each result shows which setting it came from. The
    // photo folder holds only blanks and counts as not given, which sends DF to FOTOS under the
    // data folder.
    escreveIni({u"Servidor=SRV"_s, u"Caminho_Base_Dados=/dados/ZOLV_8/"_s, u"SO_Servidor=LINUX"_s, u"Ano=2024"_s,
                u"Diretorio_Servidor="_s + dir, u"Diretorio_Servidor_FOTOS=  "_s});
    // The root is the data path cut after its zolv_8 folder.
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

    // The returned path and the created folder are kept apart because BKAB and TPB return the
    // server's path, while the folder is made through the workstation's path to the same place.
    struct Pasta
    {
        const char *codigo;
        QString esperado;
        QString criada;
    };
    const Pasta pastas[] = {
        {"BKAD", dir + u"ARQ2024/BCK/"_s, dir + u"ARQ2024/BCK"_s},
        {"BKAB", u"/dados/ZOLV_8/ARQ2024/BCK/"_s, dir + u"ARQ2024/BCK"_s},
        {"TPD", dir + u"ARQ2024/TEMP/"_s, dir + u"ARQ2024/TEMP"_s},
        {"TPB", u"/dados/ZOLV_8/ARQ2024/TEMP/"_s, dir + u"ARQ2024/TEMP"_s},
        {"DE", dir + u"ARQ2024/EXPORTA/"_s, dir + u"ARQ2024/EXPORTA"_s},
        {"DI", dir + u"ARQ2024/IMPORTA/"_s, dir + u"ARQ2024/IMPORTA"_s},
        {"RTM", dir + u"RTM/"_s, dir + u"RTM"_s},
    };
    for (const Pasta &p : pastas) {
        // BKAD and BKAB share a folder, as do TPD and TPB. Removing it first proves that this very
        // call created it.
        QDir(p.criada).removeRecursively();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(p.codigo)), p.esperado) << p.codigo;
        EXPECT_TRUE(QFileInfo(p.criada).isDir()) << p.codigo;
    }
}

TEST_F(Configuracao, LocalMode)
{
    const QString base = tmp.path() + QStringLiteral("/ZOLV_8/dados/");
    // No Servidor entry, so local mode applies and no path gets a server prefix.
    escreveIni({u"Caminho_Base_Dados="_s + base, u"Ano=2024"_s});
    const QString raiz = tmp.path() + QStringLiteral("/ZOLV_8/");
    struct C
    {
        const char *codigo;
        QString esperado;
    };
    // B and D codes give the same folders here. The year arithmetic is unchanged: DA3 is 2021 and
    // B2A is 2022. An unknown code such as XX gives the PRAXEL folder in this mode, where server
    // mode gives an empty text.
    const C casos[] = {
        {"B", base + u"ARQ2024/"_s},
        {"D", base + u"ARQ2024/"_s},
        {"BK", base + u"ARQ2024/"_s},
        {"BA", base + u"ARQ2023/"_s},
        {"DA3", base + u"ARQ2021/"_s},
        {"B2A", base + u"ARQ2022/"_s},
        {"AP", base},
        {"EXE", raiz},
        {"TD", raiz + u"PRAXEL/"_s},
        {"TB", raiz + u"PRAXEL/"_s},
        {"XX", raiz + u"PRAXEL/"_s},
        {"DE", base + u"ARQ2024/EXPORTA/"_s},
        {"TPB", base + u"ARQ2024/TEMP/"_s},
        {"BKAD", base + u"ARQ2024/BCK/"_s},
        {"RTM", base + u"RTM/"_s},
        // The next and previous exercises mean what they mean on a server.
        {"DS", base + u"ARQ2025/"_s},
        {"BS", base + u"ARQ2025/"_s},
        {"BS2", base + u"ARQ2026/"_s},
        {"BP", base + u"ARQ2025/"_s},
        {"B5A", base + u"ARQ2019/"_s},
        {"BKA", base + u"ARQ2023/"_s},
    };
    for (const C &c : casos)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), c.esperado) << c.codigo;
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("ARQ2024/EXPORTA")).isDir());
}

TEST_F(Configuracao, FailuresAndDefaults)
{
    // No configuration file: defaults, relative paths in local mode.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("PRAXEL")), QStringLiteral("/PRAXEL/"));
    // The year is not a number. B only pastes it into the path and works, but BS has to add one to
    // it and throws.
    escreveIni({u"Servidor=SRV"_s, u"Ano=20x4"_s});
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("SRV:ARQ20x4\\"));
    EXPECT_THROW(RetornaCaminho(QStringLiteral("BS")), data::EConvertError);
    escreveIni({u"Servidor=SRV"_s, u"Ano=2024"_s});
    // Here X stands where the number of years is expected, after the A, so the conversion fails.
    // In B5AX the number comes before the A and the X does no harm.
    EXPECT_THROW(RetornaCaminho(QStringLiteral("BAX")), data::EConvertError);

    // A folder that cannot be created names itself in the message.
    QFile bloqueio(tmp.path() + QStringLiteral("/arquivo"));
    // A plain file where a folder is needed makes creation fail whatever rights the test runs
    // with.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    escreveIni({u"Servidor=SRV"_s, u"Ano=2024"_s, u"Diretorio_Servidor="_s + tmp.path() + u"/arquivo/"_s});
    try {
        RetornaCaminho(QStringLiteral("RTM"));
        FAIL() << "sem exceção";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é possível criar o diretório: ") + tmp.path() + u"/arquivo/RTM/"_s);
    }
}

TEST_F(Configuracao, IniFoundWhateverItsCase)
{
    // The file name is lower case while the lookup asks for ZOLV.INI, which a case-sensitive file
    // system would not match by itself.
    escreveIni({u"Servidor=SRV"_s, u"Ano=2030"_s, u"SO_Servidor=LINUX"_s}, QStringLiteral("zolv.ini"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("b")), QStringLiteral("SRV:ARQ2030/"));
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), programa);
}

TEST_F(Configuracao, TerminalServicesCopyPerUser)
{
    // The blanks around the first S must not matter. The install key adds a folder level named
    // after the installation, Cidade_Nova.
    escreveIni({u"TERMINAL_SERVICES= S "_s, u"TERMINAL_SERVICES_INSTALL_VELANORI_CIDADE_ZOLV_EXES=S"_s, u"Ano=2024"_s});
    const QString appdata = tmp.path() + QStringLiteral("/appdata");
    qputenv("APPDATA", appdata.toLocal8Bit());
    const QString porUsuario = appdata + QStringLiteral("/Velanori/Cidade_Nova/ZOLV_8/");
    // The lookup itself makes the per-user folder and copies the INI into it, which the next check
    // confirms.
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), porUsuario);
    ASSERT_TRUE(QFileInfo(porUsuario + QStringLiteral("ZOLV.INI")).isFile());
    // Later lookups use the copy and never overwrite it.
    escreveIni({u"TERMINAL_SERVICES=S"_s, u"Ano=2025"_s}, QStringLiteral("ZOLV.INI"), porUsuario);
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), porUsuario);
    // The copy says 2025 and the program folder's file still says 2024, so the year tells which
    // one was read.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("ARQ2025/"));

    // Without APPDATA the XDG configuration folder holds the copy; without the install
    // key there is no installation level.
    qunsetenv("APPDATA");
    escreveIni({u"TERMINAL_SERVICES=S"_s, u"Ano=2024"_s});
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false),
              tmp.path() + QStringLiteral("/xdg/Velanori/ZOLV_8/"));

    // A per-user folder that cannot be created leaves the lookup on the program folder.
    QFile bloqueio(tmp.path() + QStringLiteral("/bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // APPDATA now names a plain file, so no folder can be made below it.
    qputenv("APPDATA", (tmp.path() + QStringLiteral("/bloqueio")).toLocal8Bit());
    EXPECT_EQ(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), programa);
}

TEST(ConfiguracaoAjudantes, NomeExecutavelAndEnvironment)
{
    // The folder and the .EXE ending are dropped and the rest becomes lower case, so both
    // spellings give one name.
    EXPECT_EQ(data::nomeExecutavelDe(QStringLiteral("/opt/x/Merax.EXE")), QStringLiteral("merax"));
    EXPECT_EQ(data::nomeExecutavelDe(QStringLiteral("/opt/x/merax")), QStringLiteral("merax"));
    qputenv("MERAX_TESTE_VAR", "valor");
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("MERAX_TESTE_VAR")), QStringLiteral("valor"));
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("MERAX_TESTE_NAO_HA")), QString());
    TContexto ctx;
    // A context without a provider gives no filter. Once one is set, its text is returned as it
    // is.
    EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("AND")), QString());
    ctx.provedorFiltroEmpresa
        = [](const QString &a, const QString &c) -> QString { return u" "_s + c + u" "_s + a + u".DB = 2 "_s; };
    EXPECT_EQ(FiltroEmpresa(ctx, QStringLiteral("A"), QStringLiteral("AND")), QStringLiteral(" AND A.DB = 2 "));
}

} // namespace

namespace {

TEST_F(Configuracao, TestaConexaoOpensTheDatabaseOfTheCode)
{
    const QString base = tmp.path() + QStringLiteral("/ZOLV_8/");
    escreveIni({u"Caminho_Base_Dados="_s + base, u"Ano=2024"_s});
    // Only the 2025 folder is made, so a test that looked in the year of the INI would not find
    // the database.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("ARQ2025")));
    platform::db::ConnectionParams p;
    p.database = base + QStringLiteral("ARQ2025/ZOLV2025.FDB");
    platform::db::Connection c;
    c.create(p);
    // The database is only created here; the calls below open it with a connection of their own.
    c.close();
    // "DS" (the next exercise's data folder) tests the database folder "BS".
    EXPECT_TRUE(TestaConexaoCaminho(QStringLiteral("ZOLV2025.FDB"), QStringLiteral("DS")));
    // Nothing exists for 2024, and the failed connection is reported as false rather than as an
    // exception.
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(TestaConexaoBanco(p.database));
    EXPECT_FALSE(TestaConexaoBanco(tmp.path() + QStringLiteral("/nada.fdb")));
    // This is Firebird's host/port:path form, so a server that cannot be reached is also answered
    // with false.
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
    escreveIni({u"Servidor="_s + TestDatabase::serverHost(), u"SO_Servidor=LINUX"_s, u"Ano=2024"_s,
                u"Caminho_Base_Dados="_s + db.installRoot()});
    // The login comes from these two variables, which must be set before the first connection
    // test.
    qputenv("MERAX_DB_USER", "SYSDBA");
    qputenv("MERAX_DB_PASSWORD", TestDatabase::serverPassword().toLocal8Bit());
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")),
              TestDatabase::serverHost() + QLatin1Char(':') + db.installRoot() + QStringLiteral("ARQ2024/"));
    // D itself would be a relative path here, as no Diretorio_Servidor is given. Success shows
    // that the database folder of B was tested.
    EXPECT_TRUE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2025.FDB"), QStringLiteral("DS")));
    qputenv("MERAX_DB_PASSWORD", "errada");
    // Same database as in the successful call, so only the password can cause this failure. It
    // also shows that the variable is read again for each call.
    EXPECT_FALSE(TestaConexaoCaminho(QStringLiteral("ZOLV2024.FDB"), QStringLiteral("D")));
    // The fixture's TearDown does not clear these two variables, so the test has to.
    qunsetenv("MERAX_DB_USER");
    qunsetenv("MERAX_DB_PASSWORD");
}

} // namespace
