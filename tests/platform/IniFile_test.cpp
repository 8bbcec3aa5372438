#include "platform/IniFile.h"
#include "platform/Win1252.h"

#include "AmbienteTeste.h"
#include "DiscoCheio.h"
#include "FilhoComoUsuario.h"
#include "ProcessoFilho.h"
#include "SemTravar.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Comments, blank lines, odd spacing, Windows-1252 text, CR LF, no line end at the end.
const QByteArray kZolv = "; Configuração do ZOLV\r\n"
                         "solto=antes de qualquer seção\r\n"
                         "\r\n"
                         "[ZOLV]\r\n"
                         "Ano=2024\r\n"
                         "  Servidor =  antigo  \r\n"
                         "Caminho_Base_Dados=\"C:\\ZOLV\\ARQ2024\\\"\r\n"
                         "; comentário no meio\r\n"
                         "DLL='x'\r\n"
                         "Cidade=S\xE3o Jo\xE3o\r\n"
                         "Vazio=\r\n"
                         "Ano=1999\r\n"
                         "\r\n"
                         "; leads into the next section\r\n"
                         "[ PARAMINDIVIDUAL ]\r\n"
                         "ZOOM = 120\t\r\n"
                         "HEX=$1F\r\n"
                         "\r\n"
                         "[analytics]\r\n"
                         "first_open=1";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("ZOLV.INI"));
        writeAll(path, kZolv);
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(IniFileTest, ReadsWithWindowsRules)
{
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("zolv"), QStringLiteral("ANO")), QStringLiteral("2024")); // first wins
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("servidor")), QStringLiteral("antigo"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Caminho_Base_Dados")),
              QStringLiteral("C:\\ZOLV\\ARQ2024\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("DLL")), QStringLiteral("x"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Cidade")), QStringLiteral("São João"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Vazio"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.readString(QStringLiteral("paramindividual"), QStringLiteral("zoom")), QStringLiteral("120"));
    // Defaults: missing key, missing section, a line outside every section, a comment.
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("DebugDB"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("MERAX"), QStringLiteral("Ano"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QString(), QStringLiteral("solto"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("; comentário no meio"), QStringLiteral("d")),
              QStringLiteral("d"));

    EXPECT_EQ(ini.readInteger(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("ZOOM"), 100), 120);
    EXPECT_EQ(ini.readInteger(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("HEX")), 31);
    EXPECT_EQ(ini.readInteger(QStringLiteral("ZOLV"), QStringLiteral("Servidor"), 7), 7); // not a number
    EXPECT_EQ(ini.readInteger(QStringLiteral("ZOLV"), QStringLiteral("Falta"), -1), -1);
    EXPECT_TRUE(ini.readBool(QStringLiteral("ANALYTICS"), QStringLiteral("FIRST_OPEN")));
    EXPECT_TRUE(ini.readBool(QStringLiteral("ZOLV"), QStringLiteral("Falta"), true));

    EXPECT_TRUE(ini.sectionExists(QStringLiteral("Analytics")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("MERAX")));
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("ZOLV"), QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("analytics")}));
    EXPECT_EQ(
        ini.readSection(QStringLiteral("zolv")),
        (QStringList{QStringLiteral("Ano"), QStringLiteral("Servidor"), QStringLiteral("Caminho_Base_Dados"),
                     QStringLiteral("DLL"), QStringLiteral("Cidade"), QStringLiteral("Vazio"), QStringLiteral("Ano")}));
    const auto values = ini.readSectionValues(QStringLiteral("PARAMINDIVIDUAL"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], qMakePair(QStringLiteral("ZOOM"), QStringLiteral("120")));

    const IniFile missing(dir.filePath(QStringLiteral("NADA.INI")));
    EXPECT_EQ(missing.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2025")),
              QStringLiteral("2025"));
    EXPECT_FALSE(missing.sectionExists(QStringLiteral("ZOLV")));
}

TEST_F(IniFileTest, OneWriteChangesOnlyItsOwnLine)
{
    const struct
    {
        const char *label;
        const char *section;
        const char *key;
        QString value;
        QByteArray before; // text replaced in the file ...
        QByteArray after; // ... by this, nothing else
    } cases[] = {
        {"existing key, other case", "zolv", "ANO", QStringLiteral("2025"), "Ano=2024\r\n", "Ano=2025\r\n"},
        {"odd spacing kept", "ZOLV", "servidor", QStringLiteral("novo"), "  Servidor =  antigo  \r\n",
         "  Servidor =novo\r\n"},
        {"accented value", "ZOLV", "Cidade", QStringLiteral("Conceição"), "Cidade=S\xE3o Jo\xE3o\r\n",
         "Cidade=Concei\xE7\xE3o\r\n"},
        {"new key after the section's last key", "Zolv", "DebugDB", QStringLiteral("3"), "Ano=1999\r\n",
         "Ano=1999\r\nDebugDB=3\r\n"},
        {"new key in the last section", "ANALYTICS", "cidade", QStringLiteral("Itaú"), "first_open=1",
         "first_open=1\r\ncidade=Ita\xFA\r\n"},
        {"new section at the end", "MERAX", "CAMINHO", QStringLiteral("/tmp/a.csv"), "first_open=1",
         "first_open=1\r\n[MERAX]\r\nCAMINHO=/tmp/a.csv\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(path, kZolv);
        IniFile(path).writeString(QLatin1String(c.section), QLatin1String(c.key), c.value);
        QByteArray expected = kZolv;
        ASSERT_EQ(expected.count(c.before), 1);
        expected.replace(c.before, c.after);
        EXPECT_EQ(readAll(path), expected);
        EXPECT_EQ(IniFile(path).readString(QLatin1String(c.section), QLatin1String(c.key)), c.value);
    }
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionKeepTheRest)
{
    IniFile ini(path);
    ini.deleteKey(QStringLiteral("paramindividual"), QStringLiteral("HEX"));
    QByteArray expected = kZolv;
    expected.replace("HEX=$1F\r\n", "");
    EXPECT_EQ(readAll(path), expected);

    ini.eraseSection(QStringLiteral("Paramindividual"));
    expected.replace("[ PARAMINDIVIDUAL ]\r\nZOOM = 120\t\r\n", "");
    EXPECT_EQ(readAll(path), expected);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("PARAMINDIVIDUAL")));

    // Nothing to delete: the file is not touched.
    ini.deleteKey(QStringLiteral("ZOLV"), QStringLiteral("Falta"));
    ini.eraseSection(QStringLiteral("Falta"));
    EXPECT_EQ(readAll(path), expected);
}

TEST_F(IniFileTest, LfFilesGetLfLines)
{
    writeAll(path, "[MERAX]\nPLANILHA=1\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("merax"), QStringLiteral("EMPRESA"), QStringLiteral("001"));
    ini.writeString(QStringLiteral("Outra"), QStringLiteral("A"), QStringLiteral("b"));
    EXPECT_EQ(readAll(path), QByteArray("[MERAX]\nPLANILHA=1\nEMPRESA=001\n[Outra]\nA=b\n"));
}

TEST_F(IniFileTest, WritingCreatesAMissingFileInWindows1252)
{
    const QString fresh = dir.filePath(QStringLiteral("MERAXZOLV.INI"));
    IniFile ini(fresh);
    ini.writeString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO"), QStringLiteral("/dados/Declaração – 2024.csv"));
    ini.writeInteger(QStringLiteral("MERAX"), QStringLiteral("EMPRESA"), 12);
    ini.writeBool(QStringLiteral("MERAX"), QStringLiteral("PLANILHA"), true);
    EXPECT_EQ(readAll(fresh), QByteArray("[MERAX]\r\nCAMINHO=/dados/Declara\xE7\xE3o \x96 2024.csv\r\n"
                                         "EMPRESA=12\r\nPLANILHA=1\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO")),
              QStringLiteral("/dados/Declaração – 2024.csv"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MERAX"), QStringLiteral("EMPRESA")), 12);
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone)
{
    IniFile ini(path);
    EXPECT_THROW(ini.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2025\r\nDebugDB=1")),
                 IniError);
    EXPECT_THROW(ini.writeString(QStringLiteral("ZOLV"), QStringLiteral("A=B"), QStringLiteral("1")), IniError);
    EXPECT_THROW(ini.writeString(QStringLiteral("X]Y"), QStringLiteral("A"), QStringLiteral("1")), IniError);
    EXPECT_THROW(ini.writeString(QStringLiteral("ZOLV"), QString(), QStringLiteral("1")), IniError);
    EXPECT_EQ(readAll(path), kZolv);

    IniFile nowhere(dir.filePath(QStringLiteral("falta/ZOLV.INI")));
    try {
        nowhere.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2025"));
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const IniError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("falta/ZOLV.INI")));
    }
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkStaysUtf8)
{
    writeAll(path, "\xEF\xBB\xBF[ZOLV]\r\nCidade=S\xC3\xA3o Jo\xC3\xA3o\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Cidade")), QStringLiteral("São João"));
    ini.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("Ação"));
    EXPECT_EQ(readAll(path),
              QByteArray("\xEF\xBB\xBF[ZOLV]\r\nCidade=S\xC3\xA3o Jo\xC3\xA3o\r\nAno=A\xC3\xA7\xC3\xA3o\r\n"));
}

namespace {

// Bytes this process has read from files so far (/proc/self/io "rchar").
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

void age(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(IniFileTest, LargeFileIsParsedOncePerChange)
{
    // A 4 MB comment line before the sections: every look-up used to read and split it all.
    const QByteArray big = "; " + QByteArray(4 << 20, 'x') + "\r\n" + kZolv;
    writeAll(path, big);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    age(path, hourAgo);

    const IniFile ini(path);
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2024"));
        ASSERT_EQ(ini.readInteger(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Zoom")), 120);
    }
    EXPECT_LT(bytesRead() - before, 2 * big.size());

    // Another program rewrites the file in place with the same size and puts the old time
    // back: the change time still tells.
    QByteArray changed = big;
    changed.replace("Ano=2024", "Ano=2031");
    writeAll(path, changed);
    age(path, hourAgo);
    EXPECT_EQ(ini.readString(QStringLiteral("zolv"), QStringLiteral("ano")), QStringLiteral("2031"));

    // Replaced by another file of the same size and time (a new inode).
    QByteArray replaced = big;
    replaced.replace("Ano=2024", "Ano=2032");
    const QString other = dir.filePath(QStringLiteral("novo.ini"));
    writeAll(other, replaced);
    age(other, hourAgo);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2032"));

    // Our own write is seen at once and keeps the rest of the file.
    IniFile writer(path);
    writer.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2033"));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2033"));
    replaced.replace("Ano=2032", "Ano=2033");
    EXPECT_EQ(readAll(path), replaced);

    // Removed: defaults again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(IniFileTest, ChangeRightAfterAReadIsSeen)
{
    // Within the file system's time step the times may not change: the bytes tell.
    const IniFile ini(path);
    for (const char *year : {"2025", "2026", "2027"}) {
        QByteArray bytes = kZolv;
        bytes.replace("Ano=2024", QByteArray(QByteArray("Ano=") + year));
        writeAll(path, bytes);
        EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QString::fromLatin1(year));
    }
    // A write of our own followed by another program's change of the same size.
    IniFile(path).writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2040"));
    QByteArray bytes = readAll(path);
    bytes.replace("Ano=2040", "Ano=2041");
    writeAll(path, bytes);
    EXPECT_EQ(ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2041"));
}

// A profile file that is a FIFO, a device or a folder is refused at once with a message that
// names it (a FIFO used to hold the module for good, a device to be read without end), for
// reads and writes alike; a file beyond the cap is refused before it is read.
TEST_F(IniFileTest, AFifoADeviceOrAFileBeyondTheCapIsRefusedNamingIt)
{
    const QString fifo = dir.filePath(QStringLiteral("MERAXZOLV.INI"));
    ASSERT_TRUE(criaFifo(fifo));
    const QString pasta = dir.filePath(QStringLiteral("PASTA.INI"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PASTA.INI")));
    for (const QString &caminho : {fifo, QStringLiteral("/dev/zero"), pasta}) {
        const QString esperado
            = QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": não é um arquivo comum.")
                  .arg(caminho);
        semTravar(
            [&] {
                IniFile ini(caminho);
                try {
                    ini.readString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("d"));
                    ADD_FAILURE() << "read " << qPrintable(caminho);
                } catch (const IniError &e) {
                    EXPECT_EQ(e.message(), esperado);
                }
                try {
                    ini.writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2025"));
                    ADD_FAILURE() << "wrote " << qPrintable(caminho);
                } catch (const IniError &e) {
                    EXPECT_EQ(e.message(), esperado);
                }
            },
            fifo);
    }
    EXPECT_TRUE(QFileInfo(fifo).isReadable() && !QFileInfo(fifo).isFile());

    // Generous, but a cap: a file of hundreds of megabytes is never read whole.
    const QByteArray grande = kZolv + "\r\n; " + QByteArray(IniFile::kMaximumBytes, 'x') + "\r\n";
    writeAll(path, grande);
    try {
        IniFile(path).readString(QStringLiteral("ZOLV"), QStringLiteral("Ano"));
        ADD_FAILURE() << "read a file beyond the cap";
    } catch (const IniError &e) {
        // Just past the cap, in megabytes rounded to a tenth it would read as the cap itself.
        EXPECT_EQ(e.message(),
                  QStringLiteral("O arquivo de configuração \"%1\" tem 16.777.534 bytes, mais que o limite de 16 MB "
                                 "(16.777.216 bytes) para um arquivo de configuração; confira o arquivo.")
                      .arg(path));
    }
    // Just under it is still read.
    writeAll(path, kZolv + "\r\n; " + QByteArray(IniFile::kMaximumBytes - kZolv.size() - 6, 'x') + "\r\n");
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("ZOLV"), QStringLiteral("Ano")), QStringLiteral("2024"));
}

// A file the user may not read, in a folder where it may be replaced: a read takes it for
// missing (as on Windows), but a change is refused and the file keeps every key (it used to be
// read as empty and replaced by a file of the one new key).
TEST_F(IniFileTest, AChangeOfAFileThatCannotBeReadIsRefusedAndLosesNothing)
{
    const QByteArray pasta = QFile::encodeName(dir.path());
    const QByteArray arquivo = QFile::encodeName(path);
    ASSERT_EQ(::chmod(pasta.constData(), 0777), 0);
    ASSERT_EQ(::chmod(arquivo.constData(), 0), 0);
    QString mensagem, lido;
    comoOutroUsuario([&] {
        lido = IniFile(path).readString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("padrão"));
        try {
            IniFile(path).writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2030"));
            mensagem = QStringLiteral("<gravado>");
        } catch (const IniError &e) {
            mensagem = e.message();
        }
    });
    ASSERT_EQ(::chmod(arquivo.constData(), 0644), 0);
    EXPECT_EQ(lido, QStringLiteral("padrão"));
    EXPECT_EQ(mensagem.toStdString(), QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": sem "
                                                     "permissão para ler (Permission denied). O arquivo ficou como "
                                                     "estava.")
                                          .arg(path)
                                          .toStdString());
    EXPECT_EQ(readAll(path), kZolv);
}

// A change the user has no right to make, as a user who is not root: the cause in Portuguese,
// the system's words after it, and the file as it was. A folder that takes no new file leaves
// the file to be rewritten in place, which its mode refuses; in a shared folder the rename
// over another user's file is refused, and so is the file itself. A missing file in a folder
// that takes no new file: no file is made.
TEST_F(IniFileTest, AChangeWithoutTheRightToWriteSaysWhyInPortuguese)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString fechada = dir.filePath(QStringLiteral("fechada"));
    const QString compartilhada = dir.filePath(QStringLiteral("compartilhada"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fechada")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("compartilhada")));
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
    for (const QString &pasta : {fechada, compartilhada}) {
        writeAll(pasta + QStringLiteral("/ZOLV.INI"), kZolv);
        ASSERT_EQ(::chmod(QFile::encodeName(pasta + QStringLiteral("/ZOLV.INI")).constData(), 0644), 0);
    }
    const struct
    {
        const char *caso;
        QString ini;
        const char *mensagem; // %1: the file
    } casos[] = {
        {"pasta sem direito de criar, arquivo só para leitura", fechada + QStringLiteral("/ZOLV.INI"),
         "Não foi possível gravar o arquivo de configuração \"%1\": sem permissão para gravar (Permission denied). "
         "O arquivo ficou como estava."},
        {"pasta compartilhada, arquivo de outro só para leitura", compartilhada + QStringLiteral("/ZOLV.INI"),
         "Não foi possível gravar o arquivo de configuração \"%1\": sem permissão para gravar (Permission denied). "
         "O arquivo ficou como estava."},
        {"pasta sem direito de criar, arquivo ausente", fechada + QStringLiteral("/NOVO.INI"),
         "Não foi possível gravar o arquivo de configuração \"%1\": sem permissão para criar arquivos na pasta "
         "(Permission denied)."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString resposta = respostaDoFilhoComo(kUsuarioComum, [&] {
            try {
                IniFile(c.ini).writeString(QStringLiteral("ZOLV"), QStringLiteral("Ano"), QStringLiteral("2030"));
                return QStringLiteral("<gravado>");
            } catch (const IniError &e) {
                return e.message();
            }
        });
        EXPECT_EQ(resposta.toStdString(), QString::fromUtf8(c.mensagem).arg(c.ini).toStdString());
    }
    EXPECT_EQ(readAll(fechada + QStringLiteral("/ZOLV.INI")), kZolv);
    EXPECT_EQ(readAll(compartilhada + QStringLiteral("/ZOLV.INI")), kZolv);
    EXPECT_EQ(QDir(fechada).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZOLV.INI")});
    EXPECT_EQ(QDir(compartilhada).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZOLV.INI")});
}

// Another program rewrites the INI in place, under its lock, more slowly than a read once
// waited for it (a second): a read meanwhile waits for the whole new file (it used to read
// the half written and take its missing keys' defaults, saying nothing).
TEST_F(IniFileTest, AReadDuringARewriteInPlaceWaitsForTheWholeFile)
{
    QByteArray novo = kZolv;
    novo.replace("Ano=2024", "Ano=2031");
    const qsizetype metade = novo.indexOf("[ PARAMINDIVIDUAL ]");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_EQ(::pwrite(fd, novo.constData(), size_t(metade), 0), metade);
    ASSERT_EQ(::ftruncate(fd, metade), 0);

    std::promise<QList<QPair<QString, QString>>> lido;
    std::future<QList<QPair<QString, QString>>> leitura = lido.get_future();
    std::thread leitor([&] {
        try {
            const IniFile ini(path);
            QList<QPair<QString, QString>> valores;
            for (const QString &secao : ini.sections())
                for (const auto &[chave, valor] : ini.readSectionValues(secao))
                    valores.append({secao + u'/' + chave, valor});
            lido.set_value(valores);
        } catch (...) {
            lido.set_exception(std::current_exception());
        }
    });
    // The rest goes in three seconds on, or as soon as the read answers (it must not).
    const bool respondeuAntes = leitura.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_FALSE(respondeuAntes) << "the read did not wait for the rewrite";
    ASSERT_EQ(::pwrite(fd, novo.constData() + metade, size_t(novo.size() - metade), off_t(metade)),
              novo.size() - metade);
    ASSERT_EQ(::flock(fd, LOCK_UN), 0);
    ::close(fd);
    leitor.join();
    QList<QPair<QString, QString>> valores;
    try {
        valores = leitura.get();
    } catch (const IniError &e) {
        ADD_FAILURE() << e.what();
    }
    const QList<QPair<QString, QString>> esperados{
        {u"ZOLV/Ano"_s, u"2031"_s},
        {u"ZOLV/Servidor"_s, u"antigo"_s},
        {u"ZOLV/Caminho_Base_Dados"_s, u"C:\\ZOLV\\ARQ2024\\"_s},
        {u"ZOLV/DLL"_s, u"x"_s},
        {u"ZOLV/Cidade"_s, u"São João"_s},
        {u"ZOLV/Vazio"_s, QString()},
        {u"ZOLV/Ano"_s, u"1999"_s},
        {u"PARAMINDIVIDUAL/ZOOM"_s, u"120"_s},
        {u"PARAMINDIVIDUAL/HEX"_s, u"$1F"_s},
        {u"analytics/first_open"_s, u"1"_s},
    };
    EXPECT_EQ(valores, esperados);
}

namespace {

QByteArray iniDeChaves(int n)
{
    QByteArray bytes = "[PARAMINDIVIDUAL]\r\n";
    for (int i = 0; i < n; ++i)
        bytes += "Chave" + QByteArray::number(i) + "=valor da chave " + QByteArray::number(i) + "\r\n";
    return bytes;
}

ino_t inode(const QString &path)
{
    struct stat st
    { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A new key too long for the room left: refused naming the cause, and the file holds what it
// held, with no temporary left beside it.
void recusadaNoDiscoCheio(IniFile &arquivo, const QString &valor, const QByteArray &antes, const DiscoCheio &disco)
{
    try {
        arquivo.writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Nova"), valor);
        ADD_FAILURE() << "a write beyond the disk's room went through";
    } catch (const IniError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": não há espaço "
                                              "livre no disco (No space left on device). O arquivo ficou como estava.")
                                   .arg(arquivo.fileName()));
    }
    EXPECT_EQ(readAll(arquivo.fileName()), antes);
    EXPECT_EQ(disco.conteudo(), QStringList{QStringLiteral("MERAXZOLV.INI")});
}

} // namespace

// A folder that takes no new file (no file left on its disk) while the INI itself may be
// written: the INI is rewritten in place. On a full disk that write never cuts the file: it
// keeps every byte it held and the box names the cause; with room again it goes in place.
TEST_F(IniFileTest, InPlaceOnAFullDiskKeepsEveryKeyAndNamesTheCauseDiscoCheio)
{
    DiscoCheio disco(32);
    EXIGE_DISCO_CHEIO(disco);
    const QString ini = disco.caminho(QStringLiteral("MERAXZOLV.INI"));
    const QByteArray antes = iniDeChaves(200);
    writeAll(ini, antes);
    const ino_t original = inode(ini);
    disco.enche();
    disco.esgotaArquivos();

    IniFile arquivo(ini);
    const QString longo(8000, QLatin1Char('v'));
    recusadaNoDiscoCheio(arquivo, longo, antes, disco);
    EXPECT_EQ(arquivo.readString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Chave199")),
              QStringLiteral("valor da chave 199"));

    // A change that needs no more room goes in place even on the full disk.
    arquivo.writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Chave0"), QStringLiteral("novo"));
    QByteArray depois = antes;
    depois.replace("Chave0=valor da chave 0\r\n", "Chave0=novo\r\n");
    EXPECT_EQ(readAll(ini), depois);
    EXPECT_EQ(inode(ini), original);

    // Room again (still no file to spare): the longer file goes in place too.
    disco.esvazia();
    disco.esgotaArquivos();
    arquivo.writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Nova"), longo);
    EXPECT_EQ(readAll(ini), depois + "Nova=" + longo.toLatin1() + "\r\n");
    EXPECT_EQ(inode(ini), original);
    EXPECT_EQ(IniFile(ini).readSection(QStringLiteral("PARAMINDIVIDUAL")).size(), 201);
}

// The usual path on a full disk: the temporary cannot take the bytes and the file stays.
TEST_F(IniFileTest, ThroughTheTemporaryOnAFullDiskTheFileStaysDiscoCheio)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    const QString ini = disco.caminho(QStringLiteral("MERAXZOLV.INI"));
    const QByteArray antes = iniDeChaves(200);
    writeAll(ini, antes);
    disco.enche();
    IniFile arquivo(ini);
    recusadaNoDiscoCheio(arquivo, QString(8000, u'v'), antes, disco);
}

namespace {

constexpr uid_t kOutroUsuario = 4321;

struct Escritor
{
    QString prefixo;
    int chaves;
    std::optional<uid_t> usuario; // started by root, writes as this user
};

// Starts the writers (tests/platform/escritor-ini), lets them write together and waits for
// them: what each refused writing said, empty when none failed.
QStringList escrevemJuntos(const QString &ini, const std::vector<Escritor> &escritores)
{
    std::vector<std::unique_ptr<ProcessoFilho>> processos;
    for (const Escritor &e : escritores) {
        auto p = std::make_unique<ProcessoFilho>();
        QStringList argumentos{ini, e.prefixo, QString::number(e.chaves)};
        if (e.usuario)
            argumentos << QString::number(*e.usuario);
        p->start(testsupport::pasta("escritor-ini"), argumentos);
        processos.push_back(std::move(p));
    }
    QStringList falhas;
    for (auto &p : processos) {
        while (!p->canReadLine() && p->waitForReadyRead(10000)) { }
        const QByteArray linha = p->readLine();
        if (linha != "pronto\n")
            falhas << QStringLiteral("não começou: %1 %2")
                          .arg(QString::fromUtf8(linha), QString::fromLocal8Bit(p->readAllStandardError()));
    }
    // Handed over at once (QProcess keeps what it is given until asked to write it).
    for (auto &p : processos) {
        p->write("\n");
        p->waitForBytesWritten(5000);
    }
    for (auto &p : processos) {
        if (!p->waitForFinished(50000))
            falhas << QStringLiteral("não terminou");
        else if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            falhas << QStringLiteral("saiu com %1: %2")
                          .arg(p->exitCode())
                          .arg(QString::fromLocal8Bit(p->readAllStandardError()));
    }
    return falhas;
}

// What the writers left: every key each wrote, once and with its value, the key both wrote
// once with the last value of one of them, no byte out of place (a NUL byte is what a
// rewrite in place over another leaves).
void confereEscritas(const QString &ini, const QStringList &prefixos, int chaves)
{
    const QByteArray bytes = readAll(ini);
    EXPECT_FALSE(bytes.contains('\0')) << "NUL bytes in the file";
    const IniFile arquivo(ini);
    QStringList secoes = arquivo.sections();
    secoes.sort();
    EXPECT_EQ(secoes.join(u','), QStringLiteral("COMUM,PARAMINDIVIDUAL"));
    QStringList esperadas;
    for (const QString &p : prefixos)
        for (int i = 0; i < chaves; ++i)
            esperadas << QStringLiteral("%1_%2").arg(p).arg(i);
    esperadas.sort();
    QStringList chavesLidas = arquivo.readSection(QStringLiteral("PARAMINDIVIDUAL"));
    chavesLidas.sort();
    EXPECT_EQ(chavesLidas.size(), esperadas.size());
    EXPECT_EQ(chavesLidas.join(u' ').toStdString(), esperadas.join(u' ').toStdString());
    for (const auto &[chave, valor] : arquivo.readSectionValues(QStringLiteral("PARAMINDIVIDUAL"))) {
        const QString prefixo = chave.section(u'_', 0, 0);
        const QString numero = chave.section(u'_', 1);
        EXPECT_EQ(valor.toStdString(), QStringLiteral("valor %1 de %2").arg(numero, prefixo).toStdString());
    }
    EXPECT_EQ(arquivo.readSection(QStringLiteral("COMUM")).join(u' ').toStdString(), "Ultimo");
    QStringList ultimos;
    for (const QString &p : prefixos)
        ultimos << p + QString((chaves - 1) % 13, u'x');
    EXPECT_TRUE(ultimos.contains(arquivo.readString(QStringLiteral("COMUM"), QStringLiteral("Ultimo"))));
}

constexpr int kRodadas = 150;

} // namespace

// Two programs writing one INI at once take turns: each reads what the other wrote before it
// changes the file, so no key is lost to a stale copy put over another's change; the file was
// missing at first, and both create it.
TEST_F(IniFileTest, TwoProgramsWritingOneFileAtOnceLoseNoKey)
{
    const QString ini = dir.filePath(QStringLiteral("MERAXZOLV.INI"));
    const QStringList falhas
        = escrevemJuntos(ini, {{QStringLiteral("A"), kRodadas, {}}, {QStringLiteral("B"), kRodadas, {}}});
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    confereEscritas(ini, {QStringLiteral("A"), QStringLiteral("B")}, kRodadas);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("MERAXZOLV.INI"), QStringLiteral("ZOLV.INI")}));
}

// The same where the folder takes no new file, so both rewrite the file in place: taking
// turns, neither writes over the other's bytes (it left runs of NUL bytes and keys twice).
TEST_F(IniFileTest, TwoProgramsRewritingOneFileInPlaceTakeTurnsDiscoCheio)
{
    DiscoCheio disco(32);
    EXIGE_DISCO_CHEIO(disco);
    const QString ini = disco.caminho(QStringLiteral("MERAXZOLV.INI"));
    writeAll(ini, "[PARAMINDIVIDUAL]\r\n");
    const ino_t original = inode(ini);
    disco.esgotaArquivos();
    const QStringList falhas
        = escrevemJuntos(ini, {{QStringLiteral("A"), kRodadas, {}}, {QStringLiteral("B"), kRodadas, {}}});
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    confereEscritas(ini, {QStringLiteral("A"), QStringLiteral("B")}, kRodadas);
    EXPECT_EQ(inode(ini), original);
    EXPECT_EQ(disco.conteudo(), QStringList{QStringLiteral("MERAXZOLV.INI")});
}

// In a shared folder (sticky, as /tmp) only the owner may replace the INI, while its mode
// lets another user write it: that user's write goes in place, and the file stays its
// owner's. Both at once, the owner through its temporary and the other user in place, still
// take turns.
TEST_F(IniFileTest, AnotherUsersFileInASharedFolderIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to write as another user";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString pasta = dir.filePath(QStringLiteral("compartilhada"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("compartilhada")));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 01777), 0);
    const QString ini = pasta + QStringLiteral("/MERAXZOLV.INI");
    writeAll(ini, "[PARAMINDIVIDUAL]\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
    const ino_t original = inode(ini);

    QStringList falhas = escrevemJuntos(ini, {{QStringLiteral("B"), 1, kOutroUsuario}});
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_EQ(readAll(ini), "[PARAMINDIVIDUAL]\r\nB_0=valor 0 de B\r\n[COMUM]\r\nUltimo=B\r\n");
    EXPECT_EQ(inode(ini), original);
    EXPECT_EQ(QFileInfo(ini).ownerId(), 0u);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MERAXZOLV.INI")});

    falhas = escrevemJuntos(ini, {{QStringLiteral("A"), kRodadas, {}}, {QStringLiteral("B"), kRodadas, kOutroUsuario}});
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    confereEscritas(ini, {QStringLiteral("A"), QStringLiteral("B")}, kRodadas);
    EXPECT_EQ(QFileInfo(ini).ownerId(), 0u);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MERAXZOLV.INI")});
}

namespace {

// A child process that runs `acao` as the user `uid` and ends with its answer; the kernel
// kills it should the test die first.
pid_t filhoComo(uid_t uid, const std::function<int()> &acao)
{
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai || ::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(acao());
    }
    return pid;
}

// Everything that comes on `fd` until its other end is closed.
QByteArray leAteOFim(int fd)
{
    QByteArray lido;
    char bloco[4096];
    for (ssize_t n; (n = ::read(fd, bloco, sizeof bloco)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        lido.append(bloco, qsizetype(n));
    }
    return lido;
}

} // namespace

// Another user's INI in a shared folder, which its owner keeps swapping (RENAME_EXCHANGE, as
// fast as the kernel takes it) with a link of theirs to a private file of the user's, or with
// another INI of theirs. The user's changes and reads of the INI never follow that link: no
// change takes the private file's content (it used to read it under its lock and write it,
// with the new key, over the INI, saying it was done) and no read gives it. A change goes into
// the file it read under its lock, and only there (it used to read one of the two INIs and
// write it over the other): each change said done is in one of them, all its keys kept, and
// each one refused says why.
TEST_F(IniFileTest, AnotherUsersSwappingLinkNeverLetsTheirFileOrOursIntoAChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two other users";
    constexpr uid_t kDono = kOutroUsuario + 1; // the INI's owner, who swaps it
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The user's own private file.
    const QString casa = dir.filePath(QStringLiteral("casa"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("casa")));
    ASSERT_EQ(::chown(QFile::encodeName(casa).constData(), kOutroUsuario, kOutroUsuario), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(casa).constData(), 0700), 0);
    const QString particular = casa + QStringLiteral("/particular.ini");
    const QByteArray segredo = "[PARTICULAR]\r\nSenha=segredo\r\n";
    writeAll(particular, segredo);
    ASSERT_EQ(::chown(QFile::encodeName(particular).constData(), kOutroUsuario, kOutroUsuario), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(particular).constData(), 0600), 0);
    const QByteArray particularLocal = QFile::encodeName(particular);
    const QByteArray antes = "[COMUM]\r\nA=1\r\nB=2\r\n[PARAMINDIVIDUAL]\r\n";
    const QByteArray doOutro = "[PARAMINDIVIDUAL]\r\nOutro=1\r\n";

    const QString mudancaRecusadaPeloLink = QStringLiteral(
        "Não foi possível gravar o arquivo de configuração \"%1\": o link \"%1\" pertence a outro usuário numa pasta "
        "compartilhada e não é seguido. O arquivo ficou como estava.");
    const QString mudancaRecusadaPelaTroca
        = QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": o arquivo foi trocado por outro "
                         "enquanto era gravado. O arquivo ficou como estava.");
    const QString leituraRecusada = QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": o link "
                                                   "\"%1\" pertence a outro usuário numa pasta compartilhada e não "
                                                   "é seguido.");
    for (const bool comLink : {true, false}) {
        SCOPED_TRACE(comLink ? "a link to the user's private file" : "another INI of the owner's");
        const QString pasta = dir.filePath(comLink ? QStringLiteral("link") : QStringLiteral("outro"));
        ASSERT_TRUE(QDir().mkdir(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 01777), 0);
        const QString ini = pasta + QStringLiteral("/MERAXZOLV.INI");
        const QString troca = pasta + QStringLiteral("/troca");
        const QByteArray iniLocal = QFile::encodeName(ini), trocaLocal = QFile::encodeName(troca);
        writeAll(ini, antes);
        if (!comLink)
            writeAll(troca, doOutro);
        for (const QByteArray &nome : comLink ? QList<QByteArray>{iniLocal} : QList<QByteArray>{iniLocal, trocaLocal}) {
            ASSERT_EQ(::chown(nome.constData(), kDono, kDono), 0);
            ASSERT_EQ(::chmod(nome.constData(), 0666), 0);
        }
        const ino_t original = inode(ini);

        // The owner: the link, then swaps until stopped; a byte says the swapping has begun.
        int comecou[2];
        ASSERT_EQ(::pipe2(comecou, O_CLOEXEC), 0);
        const pid_t dono = filhoComo(kDono, [&] {
            if (comLink && ::symlink(particularLocal.constData(), trocaLocal.constData()) != 0)
                return 1;
            for (long i = 0;; ++i) {
                if (::renameat2(AT_FDCWD, iniLocal.constData(), AT_FDCWD, trocaLocal.constData(), RENAME_EXCHANGE) != 0)
                    return 2;
                if (i == 1000 && ::write(comecou[1], "x", 1) != 1)
                    return 3;
            }
        });
        ASSERT_GT(dono, 0);
        ::close(comecou[1]);
        char c = 0;
        ASSERT_EQ(::read(comecou[0], &c, 1), 1) << "the owner never swapped";
        ::close(comecou[0]);

        // The user: one new key a change, and a read of the INI after each. One line per
        // step: "G<n>" the change said it was done, "E<message>" it was refused,
        // "L<message>" the read was refused, "P<value>" the read gave the private file's key.
        // (Most changes through the link are refused; between two files most are written, each
        // taking a flush to the disk.)
        const int kMudancas = comLink ? 300 : 60;
        int relato[2];
        ASSERT_EQ(::pipe2(relato, O_CLOEXEC), 0);
        const pid_t usuario = filhoComo(kOutroUsuario, [&] {
            ::close(relato[0]);
            const auto diz = [&](const QByteArray &linha) {
                const QByteArray l = linha + '\n';
                return ::write(relato[1], l.constData(), size_t(l.size())) == l.size();
            };
            // Under load the swapping may refuse every one of the planned changes: the user
            // goes on until one went through (up to 20 s more), or the test would show nothing.
            int feitas = 0;
            QElapsedTimer relogio;
            relogio.start();
            for (int i = 0; i < kMudancas || (feitas == 0 && relogio.elapsed() < 20000); ++i) {
                try {
                    IniFile(ini).writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Nova%1").arg(i),
                                             QStringLiteral("valor %1").arg(i));
                    ++feitas;
                    diz("G" + QByteArray::number(i));
                } catch (const IniError &e) {
                    diz("E" + e.message().toUtf8());
                }
                try {
                    const QString lido = IniFile(ini).readString(QStringLiteral("PARTICULAR"), QStringLiteral("Senha"));
                    if (!lido.isEmpty())
                        diz("P" + lido.toUtf8());
                } catch (const IniError &e) {
                    diz("L" + e.message().toUtf8());
                }
            }
            return 0;
        });
        ASSERT_GT(usuario, 0);
        ::close(relato[1]);
        const QList<QByteArray> linhas = leAteOFim(relato[0]).split('\n');
        ::close(relato[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(usuario, &status, 0), usuario);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ::kill(dono, SIGKILL);
        ASSERT_EQ(::waitpid(dono, &status, 0), dono);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the owner stopped swapping: " << WEXITSTATUS(status);

        QList<QByteArray> feitas; // the keys of the changes said done, in order
        QStringList outras;
        for (const QByteArray &linha : linhas) {
            if (linha.isEmpty())
                continue;
            const QString resto = QString::fromUtf8(linha.mid(1));
            if (linha.startsWith('G'))
                feitas << "Nova" + linha.mid(1) + "=valor " + linha.mid(1) + "\r\n";
            else if (!(linha.startsWith('E')
                       && (resto == mudancaRecusadaPeloLink.arg(ini) || resto == mudancaRecusadaPelaTroca.arg(ini)))
                     && !(linha.startsWith('L') && resto == leituraRecusada.arg(ini)))
                outras << QString::fromUtf8(linha);
        }
        EXPECT_TRUE(outras.isEmpty()) << outras.size() << " steps went wrong, the first ones:\n"
                                      << outras.mid(0, 5).join(u'\n').toStdString();
        EXPECT_GT(feitas.size(), 0) << "no change went through: the test shows nothing";

        // Whichever name holds the INI now, it has its own keys and then changes said done,
        // in their order; the other file, the same; each change said done is in one of them.
        struct stat st
        { };
        ASSERT_EQ(::lstat(iniLocal.constData(), &st), 0);
        const bool trocado = st.st_ino != original;
        const QString oIni = trocado ? troca : ini;
        EXPECT_EQ(inode(oIni), original);
        EXPECT_EQ(QFileInfo(oIni).ownerId(), kDono);
        qsizetype proxima = 0;
        const auto soMudancasFeitas = [&](const QByteArray &bytes, const QByteArray &inicio) {
            if (!bytes.startsWith(inicio))
                return false;
            for (qsizetype at = inicio.size(); at < bytes.size();) {
                while (proxima < feitas.size() && bytes.mid(at, feitas.at(proxima).size()) != feitas.at(proxima))
                    ++proxima;
                if (proxima == feitas.size())
                    return false;
                at += feitas.at(proxima++).size();
            }
            return true;
        };
        const QByteArray noIni = readAll(oIni);
        const QByteArray noOutro = readAll(trocado ? ini : troca);
        if (comLink) {
            EXPECT_EQ(noIni, antes + feitas.join());
            EXPECT_EQ(noOutro, segredo);
        } else {
            EXPECT_TRUE(soMudancasFeitas(noIni, antes)) << noIni.toStdString();
            proxima = 0;
            EXPECT_TRUE(soMudancasFeitas(noOutro, doOutro)) << noOutro.toStdString();
            EXPECT_EQ(noIni.size() - antes.size() + noOutro.size() - doOutro.size(), feitas.join().size());
        }
        EXPECT_EQ(readAll(particular), segredo);
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  (QStringList{QStringLiteral("MERAXZOLV.INI"), QStringLiteral("troca")}));
    }
}

namespace {

// A small btrfs of its own (a file system that writes every changed block to new room),
// made in an image file and mounted over a temporary folder through a loop device: root
// only (without the right to mount the test skips, as for DiscoCheio).
class DiscoBtrfs
{
public:
    DiscoBtrfs()
    {
        if (::geteuid() != 0 || !m_raiz.isValid())
            return;
        // Open to the user the test writes as.
        ::chmod(QFile::encodeName(m_raiz.path()).constData(), 0755);
        const QString imagem = m_raiz.filePath(QStringLiteral("disco.img"));
        QFile f(imagem);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(120 * 1024 * 1024))
            return;
        f.close();
        QDir(m_raiz.path()).mkdir(QStringLiteral("montado"));
        m_erro = roda(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), QStringLiteral("-f"), imagem});
        if (m_erro.isEmpty())
            m_erro = roda(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), imagem, ponto()});
        m_montado = m_erro.isEmpty();
        if (m_montado)
            QDir(ponto()).mkdir(QStringLiteral("trabalho"));
    }
    ~DiscoBtrfs()
    {
        if (m_montado)
            ::umount2(QFile::encodeName(ponto()).constData(), MNT_DETACH);
    }
    DiscoBtrfs(const DiscoBtrfs &) = delete;
    DiscoBtrfs &operator=(const DiscoBtrfs &) = delete;

    bool root() const { return ::geteuid() == 0; }
    bool montado() const { return m_montado; }
    // Why it could not be made, as root.
    const QString &erro() const { return m_erro; }
    QString pasta() const { return ponto() + QStringLiteral("/trabalho"); }

    // The room the file system says is free, all it wrote counted.
    qint64 livre() const
    {
        const int fd = ::open(QFile::encodeName(ponto()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::syncfs(fd);
        ::close(fd);
        struct statvfs vfs
        { };
        ::statvfs(QFile::encodeName(ponto()).constData(), &vfs);
        return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    }
    // Fills the disk (outside the folder) until no more than `bytes` are free.
    void deixaLivres(qint64 bytes) const
    {
        QFile f(ponto() + QStringLiteral("/enchimento"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        for (qint64 falta = livre() - bytes; falta > 0; falta = livre() - bytes) {
            if (f.write(QByteArray(qsizetype(std::min<qint64>(falta, 1 << 20)), 'z')) <= 0 || !f.flush())
                return;
            ::fsync(f.handle());
        }
    }
    void esvazia() const
    {
        QFile::remove(ponto() + QStringLiteral("/enchimento"));
        livre();
    }

private:
    QString ponto() const { return m_raiz.filePath(QStringLiteral("montado")); }
    static QString roda(const QString &programa, const QStringList &argumentos)
    {
        QProcess p;
        p.start(programa, argumentos);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("%1: %2 %3")
                .arg(programa, p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
        return QString();
    }

    QTemporaryDir m_raiz;
    bool m_montado = false;
    QString m_erro;
};

} // namespace

// On a copy-on-write file system (btrfs) a rewrite in place takes new room for every block it
// writes, and the room reserved for the file holds nothing for that: with too little room
// the change is refused before a byte of the file changes (it used to leave the file cut
// short). With room again it goes in place.
TEST_F(IniFileTest, OnACopyOnWriteDiskARewriteWithoutRoomLeavesTheFileWholeDiscoCheio)
{
    DiscoBtrfs disco;
    if (!disco.root())
        GTEST_SKIP() << "needs the right to mount a small file system (root)";
    ASSERT_TRUE(disco.montado()) << disco.erro().toStdString();
    // The folder takes no new file from the user, who may write the INI: in place.
    const QString ini = disco.pasta() + QStringLiteral("/MERAXZOLV.INI");
    const QByteArray antes = iniDeChaves(3000); // 90 KB
    writeAll(ini, antes);
    ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kOutroUsuario, kOutroUsuario), 0);
    const ino_t original = inode(ini);
    disco.deixaLivres(40 * 1024);
    ASSERT_LT(disco.livre(), qint64(antes.size()));

    QString mensagem;
    comoOutroUsuario([&] {
        try {
            IniFile(ini).writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Chave0"), QStringLiteral("n"));
            mensagem = QStringLiteral("<gravado>");
        } catch (const IniError &e) {
            mensagem = e.message();
        }
    });
    EXPECT_EQ(mensagem.toStdString(),
              QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": não há espaço livre no disco "
                             "(No space left on device). O arquivo ficou como estava.")
                  .arg(ini)
                  .toStdString());
    EXPECT_EQ(readAll(ini), antes);

    disco.esvazia();
    comoOutroUsuario([&] {
        IniFile(ini).writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Chave0"), QStringLiteral("n"));
    });
    QByteArray depois = antes;
    depois.replace("Chave0=valor da chave 0\r\n", "Chave0=n\r\n");
    EXPECT_EQ(readAll(ini), depois);
    EXPECT_EQ(inode(ini), original);
}

// After a rewrite in place fails, the message says what the file holds as read back. Here the
// write stops partway (the process may not write past a size the file already has) and the
// bytes put back are all the old ones: the file is as it was, and the message says so (it used
// to say that the old content could not be put back).
TEST_F(IniFileTest, AFailedRewriteInPlaceSaysWhatTheFileHoldsAsReadBackDiscoCheio)
{
    DiscoCheio disco(32);
    EXIGE_DISCO_CHEIO(disco);
    const QString ini = disco.caminho(QStringLiteral("MERAXZOLV.INI"));
    const QByteArray antes = iniDeChaves(600); // 18 KB
    writeAll(ini, antes);
    disco.esgotaArquivos();

    struct rlimit limite
    { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit curto = limite;
    curto.rlim_cur = 8 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &curto), 0);
    QString mensagem;
    try {
        // Shorter: every byte after it moves, up to the end of the file.
        IniFile(ini).writeString(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("Chave0"), QStringLiteral("novo"));
        mensagem = QStringLiteral("<gravado>");
    } catch (const IniError &e) {
        mensagem = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, sinal);
    EXPECT_EQ(mensagem.toStdString(),
              QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": o arquivo passa do tamanho que "
                             "o disco permite (File too large). O arquivo ficou como estava.")
                  .arg(ini)
                  .toStdString());
    EXPECT_EQ(readAll(ini), antes);
}
