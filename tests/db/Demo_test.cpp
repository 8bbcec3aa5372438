// The demo installation that the README's run command starts the module on.
#include "TestDatabase.h"

#include "platform/db/Query.h"
#include "session/EvCriptografa.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the build-demo script in a temporary folder and checks the installation it leaves the way a
// program starting on it would read it. iniSection turns one section of an INI file into a map,
// and the base path it finds in ZOLV.INI leads to the databases and code lists opened later. Those
// checks therefore stop at once when a path is wrong, while checks on single values go on. The
// second half ties three sources together: the key in merax-instalacao.ini scrambles the code from
// usuario-demo.txt, and the result must be found in both exercise databases.
QMap<QString, QString> iniSection(const QString &file, const QString &section)
{
    QMap<QString, QString> keys;
    QFile in(file);
    // A file that cannot be opened gives an empty map, so the failure shows up in the caller's
    // checks on the keys.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inside = false;
    for (const QByteArray &raw : in.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The whole trimmed line is compared, brackets included and case ignored, so "[zolv]"
            // opens the section ZOLV. Any other header line switches reading off again.
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
        } else if (inside && line.contains(QLatin1Char('='))) {
            // Only the first equals sign separates, so a value may contain more of them:
            // "Chave=ab==" gives "Chave" and "ab==".
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // A key repeated in the section keeps its last value. Unlike the section name, keys
            // are looked up with their exact case.
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return keys;
}

} // namespace

using platform::db::Query;

TEST(Demo, BuildsALocalInstallationOfOneMunicipality)
{
    // The folder is deleted when this object goes out of scope. The connections are declared after
    // it or in inner blocks, so they are destroyed before it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/demo");

    QProcess build;
    build.start(QStringLiteral("bash"), {TestDatabase::scriptFolder() + QStringLiteral("/demo/build-demo"), folder});
    // Waits up to two minutes, as the default of 30 seconds may not be enough to build the
    // databases. The result is also false when bash could not be started.
    ASSERT_TRUE(build.waitForFinished(120000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();

    // ZOLV.INI in local mode; the paths name the suite's layout.
    const auto ini = iniSection(folder + QStringLiteral("/ZOLV.INI"), QStringLiteral("ZOLV"));
    // Presence is tested apart from the value because "Servidor" must be there and yet be empty;
    // value() alone returns an empty string in both cases.
    for (const char *key : {"Ano", "Servidor", "Caminho_Base_Dados", "Diretorio_Servidor", "Caminho_Base_Dados_PRAXEL"})
        EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
    EXPECT_EQ(ini.value(QStringLiteral("Ano")), QStringLiteral("2024"));
    EXPECT_TRUE(ini.value(QStringLiteral("Servidor")).isEmpty());
    EXPECT_EQ(ini.value(QStringLiteral("SO_Servidor")), QStringLiteral("LINUX"));
    const QString base = ini.value(QStringLiteral("Caminho_Base_Dados"));
    // The paths below are made by plain concatenation, so the base must end in a slash for
    // "ARQ2024/ZOLV2024.FDB" to become a folder and a file under it.
    ASSERT_TRUE(base.endsWith(QStringLiteral("ZOLV_8/")));
    const QString exercise = base + QStringLiteral("ARQ2024/ZOLV2024.FDB");
    const QString reference = base + QStringLiteral("PRAXEL/TCE_PCASP.FDB");
    ASSERT_TRUE(QFileInfo(exercise).isFile());
    ASSERT_TRUE(QFileInfo(reference).isFile());
    // The generation of 2024 reads its code lists from the shared reference folder.
    for (const char *lista : {"MERAX_RECEITA_2023.XML", "MERAX_DESPESA_2024.XML"})
        EXPECT_TRUE(QFileInfo(base + QStringLiteral("PRAXEL/") + QLatin1String(lista)).isFile()) << lista;

    // One entity, of a script version the module accepts, open to the suite's user.
    const auto user = QStringLiteral("KWDZOLV8");
    {
        auto conn = TestDatabase::connectTo(exercise, TestDatabase::Engine::Embedded, user);
        // COUNT(*) OVER () repeats the total on each row, so a single fetch gives the entity's
        // data and also proves that CADCLI has exactly one row.
        Query entity(*conn, QStringLiteral("SELECT CLNT1, CGC, EST, CID, CIDADE_IBGE, MEXER, DB, COUNT(*) OVER () "
                                           "FROM CADCLI"));
        entity.exec();
        ASSERT_TRUE(entity.next());
        EXPECT_EQ(entity.asInt(7), 1);
        EXPECT_EQ(entity.asString(0), QStringLiteral("PREFEITURA MUNICIPAL DE LAVRAS"));
        EXPECT_EQ(entity.asString(1), QStringLiteral("18.244.276/0001-80"));
        EXPECT_EQ(entity.asString(2), QStringLiteral("MG"));
        EXPECT_EQ(entity.asString(3), QStringLiteral("LAVRAS"));
        EXPECT_EQ(entity.asString(4), QStringLiteral("3138203"));
        EXPECT_EQ(entity.asString(5), QStringLiteral("2024"));
        entity.close();
        EXPECT_GE(conn->selectValue(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).toInt(), 22182);
        EXPECT_EQ(
            conn->selectValue(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE DB = 1 AND EMPRESA = 2")).toString(),
            QStringLiteral("CÂMARA MUNICIPAL DE LAVRAS"));
        // The generators start after the demo's rows.
        EXPECT_EQ(conn->selectValue(QStringLiteral("INSERT INTO TABUNIDADE (PK_TABUNIDADE, NOME) VALUES (-1, 'NOVA') "
                                                   "RETURNING PK_TABUNIDADE"))
                      .toInt(),
                  7);
    }

    // The same municipality in 2020, with nothing related yet, and the code lists of that layout.
    const QString exercise2020 = base + QStringLiteral("ARQ2020/ZOLV2020.FDB");
    ASSERT_TRUE(QFileInfo(exercise2020).isFile());
    for (const char *lista : {"MERAX_RECEITA_2016.XML", "MERAX_DESPESA_2020.XML"})
        EXPECT_TRUE(QFileInfo(base + QStringLiteral("PRAXEL/") + QLatin1String(lista)).isFile()) << lista;
    {
        auto conn = TestDatabase::connectTo(exercise2020, TestDatabase::Engine::Embedded, user);
        EXPECT_EQ(conn->selectValue(QStringLiteral("SELECT MEXER FROM CADCLI")).toString(), QStringLiteral("2020"));
        EXPECT_EQ(conn->selectValue(QStringLiteral("SELECT CLNT1 FROM CADCLI")).toString(),
                  QStringLiteral("PREFEITURA MUNICIPAL DE LAVRAS"));
        EXPECT_EQ(
            conn->selectValue(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE CONTA_MERAX IS NOT NULL")).toInt(), 0);
        // MIN over an empty RECEIT is null and would convert to 0, so this check also proves that
        // there are receipts, the earliest of them dated in 2020.
        EXPECT_EQ(conn->selectValue(QStringLiteral("SELECT EXTRACT(YEAR FROM MIN(DTLAN)) FROM RECEIT")).toInt(), 2020);
    }

    // The installation's settings the module has no value of its own for, and the user the
    // stand-in hands over, whose code scrambled with that key is the code of her rights to
    // every entity (and so to the consolidation) in both exercises.
    const auto instalacao = iniSection(folder + QStringLiteral("/merax-instalacao.ini"), QStringLiteral("INSTALACAO"));
    for (const char *key : {"ChaveCriptografia", "ChaveModulo", "TokenModulo"})
        EXPECT_FALSE(instalacao.value(QLatin1String(key)).isEmpty()) << key;
    // The mask keeps the read bits of group and others, and both must be off: mode 0600 gives 0
    // here, while 0640 leaves ReadGroup set.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/merax-instalacao.ini")).permissions()
                  & (QFile::ReadOther | QFile::ReadGroup),
              0);
    QMap<QString, QString> usuario;
    {
        QFile f(folder + QStringLiteral("/usuario-demo.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // Blank lines give -1 and lines starting with the equals sign give 0, and both are
        // skipped. This file has no sections and is read as UTF-8, whereas iniSection reads
        // Latin-1.
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (const qsizetype eq = linha.indexOf('='); eq > 0)
                usuario.insert(QString::fromUtf8(linha.left(eq)), QString::fromUtf8(linha.mid(eq + 1)).trimmed());
    }
    // SENHA and PERMISSAO hold the scrambled code, so the plain one from the user file has to pass
    // through the same key before it can be searched for.
    const QString codigo = TEvCriptografa(instalacao.value(QStringLiteral("ChaveCriptografia")))
                               .TextToCriptoBin(usuario.value(QStringLiteral("codigo")));
    for (const QString &banco : {exercise, exercise2020}) {
        auto conn = TestDatabase::connectTo(banco, TestDatabase::Engine::Embedded, user);
        Query senha(*conn, QStringLiteral("SELECT PK_SENHA, LOGIN FROM SENHA WHERE CODIGO = :CODIGO"));
        senha.setParam(QStringLiteral("CODIGO"), codigo);
        senha.exec();
        ASSERT_TRUE(senha.next()) << banco.toStdString();
        EXPECT_EQ(senha.asString(0), usuario.value(QStringLiteral("pk_senha")));
        EXPECT_EQ(senha.asString(1).trimmed(), usuario.value(QStringLiteral("login")));
        senha.close();
        // One row carries both counts: the user's CONTAS_ENT permissions and the entities in
        // TABEMPRESA. They must be equal, and the check for more than zero rules out two empty
        // tables agreeing at 0.
        Query direitos(*conn, QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM TABEMPRESA) FROM PERMISSAO"
                                             " WHERE CODIGO = :CODIGO AND MODULO = 'CONTAS_ENT'"));
        direitos.setParam(QStringLiteral("CODIGO"), codigo);
        direitos.exec();
        ASSERT_TRUE(direitos.next());
        EXPECT_EQ(direitos.asInt(0), direitos.asInt(1));
        EXPECT_GT(direitos.asInt(0), 0);
        direitos.close();
    }

    // The reference database knows the entity's state.
    auto ref = TestDatabase::connectTo(reference, TestDatabase::Engine::Embedded, user);
    // The row count and the version are lower bounds, so a reference database with more
    // correlations or a later version still passes.
    EXPECT_GE(ref->selectValue(QStringLiteral("SELECT COUNT(*) FROM CORRELACAO_RECEITA WHERE UF = 'MG'")).toInt(), 5);
    EXPECT_EQ(
        ref->selectValue(QStringLiteral("SELECT UTILIZA_RECEITA_PADRAO FROM ESTADOS_PCASP WHERE UF = 'MG'")).toString(),
        QStringLiteral("S"));
    EXPECT_GE(ref->selectValue(QStringLiteral("SELECT NROVERSAO FROM VERSAO")).toInt(), 2623);
}
