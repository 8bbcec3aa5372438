#include "platform/SafeFile.h"
#include "platform/Megabytes.h"

#include "DiscoCheio.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const platform::BoundedRead kLista{QStringLiteral("a lista de códigos MERAX"), QStringLiteral("uma lista de códigos"),
                                   QStringLiteral("TamanhoMaximoListaMB")};

} // namespace

TEST(SafeFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsMode)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(u"saida.pdf"_s);
    grava(alvo, "antigo");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    {
        platform::SafeFile f(alvo);
        ASSERT_TRUE(f.write(QByteArray(200 * 1024, 'n')));
        // Nothing changes at the target before the commit.
        EXPECT_EQ(ler(alvo), "antigo");
        EXPECT_TRUE(platform::SafeFile::isTemporaryName(u"saida.pdf"_s, QFileInfo(f.temporaryPath()).fileName()));
        f.commit();
    }
    EXPECT_EQ(ler(alvo), QByteArray(200 * 1024, 'n'));
    struct stat st
    { };
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"saida.pdf"_s});

    // Dropped without a commit: the old bytes stay and no temporary is left.
    {
        platform::SafeFile f(alvo);
        f.write("novo");
    }
    EXPECT_EQ(ler(alvo), QByteArray(200 * 1024, 'n'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"saida.pdf"_s});
}

TEST(SafeFile, ALinkStaysALinkAndItsFileIsReplaced)
{
    QTemporaryDir dir;
    grava(dir.filePath(u"real.pdf"_s), "antigo");
    ASSERT_TRUE(QFile::link(dir.filePath(u"real.pdf"_s), dir.filePath(u"atalho.pdf"_s)));
    platform::SafeFile::writeWhole(dir.filePath(u"atalho.pdf"_s), "novo");
    EXPECT_TRUE(QFileInfo(dir.filePath(u"atalho.pdf"_s)).isSymLink());
    EXPECT_EQ(ler(dir.filePath(u"real.pdf"_s)), "novo");
}

TEST(SafeFile, RefusesAMissingFolderOrAFolderAsTarget)
{
    QTemporaryDir dir;
    try {
        platform::SafeFile f(dir.filePath(u"nao/existe/a.xml"_s), QStringLiteral("o arquivo de relacionamento"));
        FAIL();
    } catch (const platform::FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo de relacionamento \"%1\": a pasta não "
                                              "existe.")
                                   .arg(dir.filePath(u"nao/existe/a.xml"_s)));
    }
    EXPECT_THROW(platform::SafeFile(dir.path()), platform::FileError);
}

// The case the painter's and the spreadsheet library's own reports hide: the disk refuses
// the bytes. The target keeps its bytes, the temporary goes, and the cause is the C text.
TEST(SafeFile, DiscoCheioMantemOAntigoENomeiaACausa)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    const QString alvo = disco.caminho(u"relatorio.pdf"_s);
    const QByteArray antigo(6000, 'a');
    grava(alvo, antigo);
    disco.enche();

    // Through write(): refused at the flush or at the commit, never in place.
    {
        platform::SafeFile f(alvo);
        f.write(QByteArray(100 * 1024, 'b'));
        try {
            f.commit();
            FAIL() << "a write beyond the disk's room was committed";
        } catch (const platform::FileError &e) {
            EXPECT_EQ(e.cause(), QStringLiteral("No space left on device"));
            EXPECT_EQ(e.message(),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\": No space left on device").arg(alvo));
        }
    }
    EXPECT_EQ(ler(alvo), antigo);
    EXPECT_EQ(disco.conteudo(), QStringList{u"relatorio.pdf"_s});

    // Through the whole-content routine the documents and exchange files use.
    EXPECT_THROW(platform::SafeFile::writeWhole(alvo, QByteArray(100 * 1024, 'c')), platform::FileError);
    EXPECT_EQ(ler(alvo), antigo);
    EXPECT_EQ(disco.conteudo(), QStringList{u"relatorio.pdf"_s});

    // Written by another writer through the path: an empty file is no result.
    {
        platform::SafeFile f(alvo, QStringLiteral("a planilha"));
        EXPECT_THROW(f.commitWrittenByPath(), platform::FileError);
    }
    EXPECT_EQ(ler(alvo), antigo);
    EXPECT_EQ(disco.conteudo(), QStringList{u"relatorio.pdf"_s});
}

TEST(SafeFile, RemovesOnlyStaleTemporariesOfItsTarget)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(u"a.xlsx"_s);
    const auto cria = [&](const QString &nome) {
        grava(dir.filePath(nome), "x");
        const QByteArray local = QFile::encodeName(dir.filePath(nome));
        timespec t[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        ::utimensat(AT_FDCWD, local.constData(), t, 0);
    };
    cria(u"a.xlsx.QkRRDh"_s);
    cria(u"a.xlsx.backup"_s);
    cria(u"b.xlsx.QkRRDh"_s);
    EXPECT_EQ(platform::SafeFile::removeStaleTemporaries(alvo, 1800), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"a.xlsx.backup"_s, u"b.xlsx.QkRRDh"_s}));
}

TEST(BoundedRead, RefusesAFileBeyondTheCapNamingFileAndCap)
{
    QTemporaryDir dir;
    const QString lista = dir.filePath(u"MERAX_DESPESA_2024.XML"_s);
    grava(lista, QByteArray(1536 * 1024, 'x'));
    try {
        platform::readBounded(lista, 1024 * 1024, kLista);
        FAIL();
    } catch (const platform::FileTooLarge &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A lista de códigos MERAX \"%1\" tem 1,5 MB, mais que o limite de 1 MB "
                                              "para uma lista de códigos; confira o arquivo (o limite é o ajuste "
                                              "TamanhoMaximoListaMB).")
                                   .arg(lista));
    }
    EXPECT_EQ(platform::readBounded(lista, 2 * 1024 * 1024, kLista).size(), 1536 * 1024);
    // Exactly at the cap is still read.
    EXPECT_EQ(platform::readBounded(lista, 1536 * 1024, kLista).size(), 1536 * 1024);
    try {
        platform::readBounded(dir.filePath(u"nenhum.xml"_s), 1024, kLista);
        FAIL();
    } catch (const platform::FileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível ler a lista de códigos MERAX \"%1\": No such file or "
                                              "directory")
                                   .arg(dir.filePath(u"nenhum.xml"_s)));
    }
}

TEST(BoundedRead, AnEndlessFileIsCutOffAtTheCap)
{
    // A device that never ends reads no more than the cap.
    try {
        platform::readBounded(QStringLiteral("/dev/zero"), 1024 * 1024, kLista);
        FAIL();
    } catch (const platform::FileTooLarge &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A lista de códigos MERAX \"/dev/zero\" passa do limite de 1 MB para uma "
                                              "lista de códigos; confira o arquivo (o limite é o ajuste "
                                              "TamanhoMaximoListaMB)."));
    }
}

// The megabytes of the size refusals, in whole numbers: one decimal place rounded to the
// nearest tenth, Brazilian separators; the same text the floating-point formatting gave.
TEST(MegabytesText, TenthsOfAMegabyte)
{
    constexpr qint64 mb = 1024 * 1024;
    const struct
    {
        qint64 bytes;
        const char *texto;
    } casos[] = {
        {0, "0,0"},
        {1, "0,0"},
        {52428, "0,0"}, // just under a twentieth
        {52429, "0,1"}, // just over it
        {mb, "1,0"},
        {mb + mb / 2, "1,5"},
        {mb - 1, "1,0"},
        {10 * mb - 52429, "9,9"},
        {10 * mb - 52428, "10,0"},
        {1024 * mb, "1.024,0"},
        {qint64(1234567) * mb + mb / 4, "1.234.567,3"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(platform::megabytesText(c.bytes), QString::fromLatin1(c.texto)) << c.bytes;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (qint64 b = 0; b < 64 * mb; b += 4099)
        ASSERT_EQ(platform::megabytesText(b), br.toString(double(b) / mb, 'f', 1)) << b;
    // The exact halves of a tenth (a quarter of a megabyte and its odd multiples).
    for (qint64 b = mb / 4; b < 64 * mb; b += mb / 2)
        ASSERT_EQ(platform::megabytesText(b), br.toString(double(b) / mb, 'f', 1)) << b;
}
