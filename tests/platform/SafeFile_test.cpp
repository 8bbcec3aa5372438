#include "platform/SafeFile.h"
#include "platform/Megabytes.h"

#include "BytesArquivo.h"
#include "DiscoCheio.h"
#include "FilhoComoUsuario.h"
#include "SemTravar.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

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
                                              "existe (No such file or directory).")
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
            EXPECT_EQ(e.cause(), QStringLiteral("não há espaço livre no disco (No space left on device)"));
            EXPECT_EQ(e.message(),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco "
                                     "(No space left on device).")
                          .arg(alvo));
            EXPECT_TRUE(e.previousKept());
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

namespace {

// A file with these bytes, last changed `horas` hours ago.
void criaAntigo(const QString &caminho, const QByteArray &bytes, int horas)
{
    grava(caminho, bytes);
    const QByteArray local = QFile::encodeName(caminho);
    const timespec t[2] = {{::time(nullptr) - horas * 3600, 0}, {::time(nullptr) - horas * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, local.constData(), t, 0), 0);
}

QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// The user's own copies beside the return file or a print, of every form near a temporary's
// (the writer's old six-letter form too), hours old: a write keeps every one of them with its
// bytes. Only a leftover of the writer's own form, old and unlocked, goes.
TEST(SafeFile, TheUsersCopiesBesideTheTargetAreKeptAndOnlyItsOwnLeftoverGoes)
{
    QTemporaryDir dir;
    const QStringList doUsuario = {
        u"MERAX_2024_6.csv.Backup"_s,
        u"MERAX_2024_6.csv.Antigo"_s,
        u"MERAX_2024_6.csv.QkRRDh"_s, // the writer's old form: a person may write it too
        u"MERAX_2024_6.csv.backup"_s,
        u".MERAX_2024_6.csv.Backup"_s,
        u".MERAX_2024_6.csv.QkRRDh"_s,
        u".MERAX_2024_6.csv.swp"_s,
        u".MERAX_2024_6.csv.tmp"_s,
        u"MERAX_2024_6.csv~"_s,
        u"MERAX_2024_6.csv.merax-k3j9x0qa.tmp"_s, // not hidden
        u".MERAX_2024_6.csv.merax-k3j9x0qa"_s, // no suffix
        u".MERAX_2024_6.csv.merax-k3j9x0q.tmp"_s, // seven
        u".MERAX_2024_6.csv.merax-k3j9x0qab.tmp"_s, // nine
        u".MERAX_2024_6.csv.merax-K3J9X0QA.tmp"_s, // capitals
        u".MERAX_2024_6.csv.merax-k3j9x0qa.tmp.bak"_s,
        u".MERAX_2024_6.csv.MERAX-k3j9x0qa.tmp"_s,
        u".MERAX_2024_6.csv.merax-k3j9-0qa.tmp"_s,
        u".merax_2024_6.csv.merax-k3j9x0qa.tmp"_s, // another name's
        u"relatorio.pdf.Antigo"_s,
        u".relatorio.pdf.merax-k3j9x0qa.tmp"_s, // another target's
    };
    for (const QString &nome : doUsuario)
        criaAntigo(dir.filePath(nome), "do usuário: " + nome.toUtf8(), 5);
    const QString sobra = u".MERAX_2024_6.csv.merax-a1b2c3d4.tmp"_s;
    criaAntigo(dir.filePath(sobra), "de uma execução morta", 5);
    // Recent: a run may still be writing it.
    const QString recente = u".MERAX_2024_6.csv.merax-z9y8x7w6.tmp"_s;
    criaAntigo(dir.filePath(recente), "de uma execução em curso", 0);

    const QString alvo = dir.filePath(u"MERAX_2024_6.csv"_s);
    criaAntigo(alvo, "retorno antigo", 5);
    platform::SafeFile::writeWhole(alvo, "retorno novo");
    EXPECT_EQ(ler(alvo), "retorno novo");
    QStringList esperado = doUsuario;
    esperado << recente << u"MERAX_2024_6.csv"_s;
    esperado.sort();
    EXPECT_EQ(arquivos(dir.path()), esperado);
    for (const QString &nome : doUsuario)
        EXPECT_EQ(ler(dir.filePath(nome)), "do usuário: " + nome.toUtf8()) << qPrintable(nome);

    // The print beside it too; what was another target's leftover above is this one's.
    criaAntigo(dir.filePath(u"relatorio.pdf"_s), "impresso antigo", 5);
    platform::SafeFile::writeWhole(dir.filePath(u"relatorio.pdf"_s), "impresso novo");
    EXPECT_EQ(ler(dir.filePath(u"relatorio.pdf"_s)), "impresso novo");
    EXPECT_EQ(ler(dir.filePath(u"relatorio.pdf.Antigo"_s)), "do usuário: relatorio.pdf.Antigo");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u".relatorio.pdf.merax-k3j9x0qa.tmp"_s)));

    // The name the writer gives its temporary is the one form it takes back: hidden, the
    // module's marker, its own suffix.
    platform::SafeFile f(alvo);
    const QString nome = QFileInfo(f.temporaryPath()).fileName();
    EXPECT_TRUE(nome.startsWith(u".MERAX_2024_6.csv.merax-"_s)) << qPrintable(nome);
    EXPECT_TRUE(nome.endsWith(u".tmp"_s)) << qPrintable(nome);
    EXPECT_TRUE(platform::SafeFile::isTemporaryName(u"MERAX_2024_6.csv"_s, nome));
    for (const QString &n : doUsuario)
        EXPECT_FALSE(platform::SafeFile::isTemporaryName(u"MERAX_2024_6.csv"_s, n)) << qPrintable(n);
}

// The longest name a file may have (255 bytes, here in two-byte letters): its temporary
// still fits, and a leftover of it is still known as the writer's.
TEST(SafeFile, TheLongestTargetNameGetsATemporaryThatFits)
{
    QTemporaryDir dir;
    const QString nome = QString(125, QChar(0x00E7)) + u".csv"_s; // "ç" x 125: 254 bytes
    ASSERT_EQ(QFile::encodeName(nome).size(), 254);
    const QString alvo = dir.filePath(nome);
    QString temporario;
    {
        platform::SafeFile f(alvo);
        temporario = QFileInfo(f.temporaryPath()).fileName();
        EXPECT_LE(QFile::encodeName(temporario).size(), 255);
        EXPECT_TRUE(platform::SafeFile::isTemporaryName(nome, temporario)) << qPrintable(temporario);
        f.write("longo");
        f.commit();
    }
    EXPECT_EQ(ler(alvo), "longo");
    criaAntigo(dir.filePath(temporario), "sobra", 2);
    EXPECT_EQ(platform::SafeFile::removeStaleTemporaries(alvo, 1800), 1);
    EXPECT_EQ(arquivos(dir.path()), QStringList{nome});
}

// A chain of links is followed to its end: every link stays a link and the file at the
// end takes the bytes; a relative link is taken from its own folder, ".." as the kernel goes.
TEST(SafeFile, AChainOfLinksIsFollowedToItsEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"sub/fundo"_s));
    grava(dir.filePath(u"real.pdf"_s), "antigo");
    ASSERT_EQ(::symlink("sub/l2.pdf", QFile::encodeName(dir.filePath(u"l1.pdf"_s)).constData()), 0);
    // "fundo/.." from sub is sub itself; "sub/fundo/../.." would be the top folder.
    ASSERT_EQ(::symlink("fundo/../l3.pdf", QFile::encodeName(dir.filePath(u"sub/l2.pdf"_s)).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(u"real.pdf"_s)).constData(),
                        QFile::encodeName(dir.filePath(u"sub/l3.pdf"_s)).constData()),
              0);
    platform::SafeFile::writeWhole(dir.filePath(u"l1.pdf"_s), "novo");
    EXPECT_EQ(ler(dir.filePath(u"real.pdf"_s)), "novo");
    for (const char *link : {"l1.pdf", "sub/l2.pdf", "sub/l3.pdf"})
        EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(link))).isSymLink()) << link;
    EXPECT_EQ(arquivos(dir.path()), (QStringList{u"l1.pdf"_s, u"real.pdf"_s}));
    EXPECT_EQ(arquivos(dir.filePath(u"sub"_s)), (QStringList{u"l2.pdf"_s, u"l3.pdf"_s}));

    // A link to a name not there yet: the file is made there.
    ASSERT_EQ(::symlink("sub/novo.pdf", QFile::encodeName(dir.filePath(u"pendente.pdf"_s)).constData()), 0);
    platform::SafeFile::writeWhole(dir.filePath(u"pendente.pdf"_s), "criado");
    EXPECT_EQ(ler(dir.filePath(u"sub/novo.pdf"_s)), "criado");
    EXPECT_TRUE(QFileInfo(dir.filePath(u"pendente.pdf"_s)).isSymLink());

    // A loop is refused in the system's words, and nothing is written.
    ASSERT_EQ(::symlink("b.pdf", QFile::encodeName(dir.filePath(u"a.pdf"_s)).constData()), 0);
    ASSERT_EQ(::symlink("a.pdf", QFile::encodeName(dir.filePath(u"b.pdf"_s)).constData()), 0);
    try {
        platform::SafeFile::writeWhole(dir.filePath(u"a.pdf"_s), "x");
        FAIL() << "wrote through a loop of links";
    } catch (const platform::FileError &e) {
        EXPECT_EQ(
            e.message(),
            u"Não foi possível gravar o arquivo \"%1\": o caminho passa por um ciclo de links ou por links demais (Too "
            u"many levels of symbolic links)."_s.arg(dir.filePath(u"a.pdf"_s)));
    }
}

// The path is taken name by name as the system takes it: from the working folder when it is
// relative, "." and ".." where they stand (".." after a link from where the link led), a link
// to a folder as that folder; a name that must be a folder, or is one, is no file to write.
TEST(SafeFile, ThePathIsTakenNameByNameAsTheSystemTakesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"a/b"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"c"_s));
    ASSERT_EQ(::symlink("a/b", QFile::encodeName(dir.filePath(u"paraB"_s)).constData()), 0);
    ASSERT_EQ(::symlink("c/", QFile::encodeName(dir.filePath(u"paraC"_s)).constData()), 0);
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(u"a"_s)));
    struct Volta
    {
        QString pasta;
        ~Volta() { QDir::setCurrent(pasta); }
    } volta{antes};
    const struct
    {
        QString alvo;
        const char *onde; // under the test's folder
    } escritos[] = {
        {u"um.txt"_s, "a/um.txt"},
        {u"./b/../b/dois.txt"_s, "a/b/dois.txt"},
        {u"../paraB/tres.txt"_s, "a/b/tres.txt"},
        {dir.filePath(u"paraB/../quatro.txt"_s), "a/quatro.txt"}, // the link's folder's parent
        {dir.filePath(u"paraC//cinco.txt"_s), "c/cinco.txt"},
        {u"/"_s + dir.filePath(u"./c/seis.txt"_s), "c/seis.txt"},
    };
    for (const auto &e : escritos) {
        try {
            platform::SafeFile::writeWhole(e.alvo, e.onde);
        } catch (const platform::FileError &erro) {
            ADD_FAILURE() << qPrintable(e.alvo) << ": " << erro.what();
        }
        EXPECT_EQ(ler(dir.filePath(QString::fromLatin1(e.onde))), e.onde) << qPrintable(e.alvo);
    }
    const struct
    {
        QString alvo;
        const char *causa;
    } recusados[] = {
        {dir.filePath(u"c/"_s), "o caminho é uma pasta."},
        {dir.filePath(u"paraC"_s), "o caminho é uma pasta."},
        {dir.filePath(u"c/.."_s), "o caminho é uma pasta."},
        {u"/"_s, "o caminho é uma pasta."},
        {dir.filePath(u"nada/x.txt"_s), "a pasta não existe (No such file or directory)."},
        {dir.filePath(u"a/um.txt/x.txt"_s), "uma parte do caminho da pasta não é uma pasta (Not a directory)."},
    };
    for (const auto &r : recusados) {
        try {
            platform::SafeFile::writeWhole(r.alvo, "x");
            ADD_FAILURE() << "wrote " << qPrintable(r.alvo);
        } catch (const platform::FileError &e) {
            EXPECT_EQ(e.message(),
                      u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(r.alvo, QString::fromUtf8(r.causa)));
        }
    }
    EXPECT_EQ(arquivos(dir.filePath(u"c"_s)), (QStringList{u"cinco.txt"_s, u"seis.txt"_s}));
}

// In a shared folder (world-writable, sticky, as /tmp) anyone may leave a link: one owned
// by neither the user nor the folder's owner is refused, as the kernel refuses to follow it,
// and the file it points at keeps its bytes. The user's own link and the folder owner's are
// followed, and so is another user's link in a folder that is not shared.
TEST(SafeFile, ALinkOfAnotherUserInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    QTemporaryDir dir;
    const QString privado = dir.filePath(u"privado.txt"_s);
    grava(privado, "segredo");
    const QString pasta = dir.filePath(u"compartilhada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"compartilhada"_s));
    const QByteArray pastaLocal = QFile::encodeName(pasta);
    ASSERT_EQ(::chmod(pastaLocal.constData(), 01777), 0);
    constexpr uid_t kOutro = 4321;
    const QString link = pasta + u"/MERAX_2024_6.csv"_s;
    const QByteArray linkLocal = QFile::encodeName(link);
    ASSERT_EQ(::symlink(QFile::encodeName(privado).constData(), linkLocal.constData()), 0);
    ASSERT_EQ(::lchown(linkLocal.constData(), kOutro, kOutro), 0);

    try {
        platform::SafeFile::writeWhole(link, "sobrescrito", QStringLiteral("o arquivo de importação"));
        FAIL() << "followed another user's link in a shared folder";
    } catch (const platform::FileError &e) {
        EXPECT_EQ(e.message(), u"Não foi possível gravar o arquivo de importação \"%1\": o link \"%1\" pertence a "
                               u"outro usuário numa pasta compartilhada e não é seguido."_s.arg(link));
    }
    EXPECT_EQ(ler(privado), "segredo");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(arquivos(pasta), QStringList{u"MERAX_2024_6.csv"_s});

    // The second link of a chain is checked as well.
    const QString primeiro = dir.filePath(u"atalho.csv"_s);
    ASSERT_EQ(::symlink(linkLocal.constData(), QFile::encodeName(primeiro).constData()), 0);
    EXPECT_THROW(platform::SafeFile::writeWhole(primeiro, "sobrescrito"), platform::FileError);
    EXPECT_EQ(ler(privado), "segredo");

    // The folder's owner's link is followed.
    ASSERT_EQ(::chown(pastaLocal.constData(), kOutro, kOutro), 0);
    platform::SafeFile::writeWhole(link, "do dono da pasta");
    EXPECT_EQ(ler(privado), "do dono da pasta");
    ASSERT_EQ(::chown(pastaLocal.constData(), 0, 0), 0);

    // The user's own link is followed.
    ASSERT_EQ(::lchown(linkLocal.constData(), ::geteuid(), ::getegid()), 0);
    platform::SafeFile::writeWhole(link, "do próprio usuário");
    EXPECT_EQ(ler(privado), "do próprio usuário");

    // Not shared (not sticky): another user's link is followed, as the kernel does.
    ASSERT_EQ(::lchown(linkLocal.constData(), kOutro, kOutro), 0);
    ASSERT_EQ(::chmod(pastaLocal.constData(), 0777), 0);
    platform::SafeFile::writeWhole(link, "pasta comum");
    EXPECT_EQ(ler(privado), "pasta comum");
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
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível ler a lista de códigos MERAX \"%1\": o arquivo não "
                                              "existe (No such file or directory)")
                                   .arg(dir.filePath(u"nenhum.xml"_s)));
    }
}

// Only a regular file is read: a device that never ends, a FIFO no one writes to (it
// would hold the module for good) and a folder are refused at once, naming the file.
TEST(BoundedRead, OnlyARegularFileIsReadAndAFifoNeverHolds)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"MERAX_DESPESA_2024.XML"_s);
    ASSERT_TRUE(criaFifo(fifo));
    const struct
    {
        QString caminho;
        const char *causa;
    } casos[] = {
        {QStringLiteral("/dev/zero"), "não é um arquivo comum"},
        {fifo, "não é um arquivo comum"},
        {dir.path(), "o caminho é uma pasta (Is a directory)"},
    };
    for (const auto &c : casos) {
        semTravar(
            [&] {
                try {
                    platform::readBounded(c.caminho, 1024 * 1024, kLista);
                    ADD_FAILURE() << "read " << qPrintable(c.caminho);
                } catch (const platform::FileError &e) {
                    EXPECT_EQ(e.message(), u"Não foi possível ler a lista de códigos MERAX \"%1\": %2"_s.arg(
                                               c.caminho, QString::fromUtf8(c.causa)));
                }
            },
            fifo);
    }
    // A link to the FIFO is the FIFO.
    ASSERT_TRUE(QFile::link(fifo, dir.filePath(u"atalho.xml"_s)));
    semTravar(
        [&] { EXPECT_THROW(platform::readBounded(dir.filePath(u"atalho.xml"_s), 1024, kLista), platform::FileError); },
        fifo);
}

// A cap fixed in the code names no setting.
TEST(BoundedRead, AFixedCapNamesNoSetting)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"ZOLV.INI"_s);
    grava(ini, QByteArray(3 * 1024 * 1024, ';'));
    try {
        platform::readBounded(ini, 2 * 1024 * 1024,
                              {u"o arquivo de configuração"_s, u"um arquivo de configuração"_s, QString()});
        FAIL();
    } catch (const platform::FileTooLarge &e) {
        EXPECT_EQ(e.message(), u"O arquivo de configuração \"%1\" tem 3,0 MB, mais que o limite de 2 MB para um "
                               u"arquivo de configuração; confira o arquivo."_s.arg(ini));
    }
}

// A refusal for size says the size and the cap plainly: a size that rounds to the cap is given
// in bytes, a cap that is no whole number of megabytes with its tenth, and a file named by no
// kind ends where the kind would be. The cause alone (for a box of its own) says the same.
TEST(BoundedRead, TheSizeAndTheCapAreSaidPlainly)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"ZOLV.INI"_s);
    constexpr qint64 mb = 1024 * 1024;
    const platform::BoundedRead ini{u"o arquivo de configuração"_s, u"um arquivo de configuração"_s, QString()};
    const struct
    {
        qint64 tamanho;
        qint64 limite;
        platform::BoundedRead nomes;
        const char *mensagem;
        const char *causa;
    } casos[] = {
        {2 * mb + 1, 2 * mb, ini,
         "O arquivo de configuração \"%1\" tem 2.097.153 bytes, mais que o limite de 2 MB (2.097.152 bytes) para um "
         "arquivo de configuração; confira o arquivo.",
         "o arquivo tem 2.097.153 bytes, mais que o limite de 2 MB (2.097.152 bytes)"},
        {3 * mb,
         2 * mb,
         {},
         "O arquivo \"%1\" tem 3,0 MB, mais que o limite de 2 MB; confira o arquivo.",
         "o arquivo tem 3,0 MB, mais que o limite de 2 MB"},
        {2 * mb, 3 * mb / 2, ini,
         "O arquivo de configuração \"%1\" tem 2,0 MB, mais que o limite de 1,5 MB para um arquivo de configuração; "
         "confira o arquivo.",
         "o arquivo tem 2,0 MB, mais que o limite de 1,5 MB"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        grava(arquivo, QByteArray(c.tamanho, ';'));
        try {
            platform::readBounded(arquivo, c.limite, c.nomes);
            ADD_FAILURE() << "read a file beyond the cap";
        } catch (const platform::FileTooLarge &e) {
            EXPECT_EQ(e.message().toStdString(), QString::fromUtf8(c.mensagem).arg(arquivo).toStdString());
            EXPECT_EQ(e.cause().toStdString(), c.causa);
        }
    }
}

// What keeps a file from being written in a folder is said as it is: a folder that is not
// there, one on the way that may not be entered, a loop of links, a file where a folder
// should be; each in Portuguese with the system's words after it.
TEST(SafeFile, AFolderThatCannotTakeTheFileIsSaidAsItIs)
{
    QTemporaryDir dir;
    // Open to the other user: what is wrong is further down.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString fechada = dir.filePath(u"fechada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"fechada/dentro"_s));
    ASSERT_TRUE(QFile::setPermissions(fechada, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(::symlink("laco2", QFile::encodeName(dir.filePath(u"laco1"_s)).constData()), 0);
    ASSERT_EQ(::symlink("laco1", QFile::encodeName(dir.filePath(u"laco2"_s)).constData()), 0);
    grava(dir.filePath(u"arquivo"_s), "x");
    const struct
    {
        const char *pasta;
        const char *causa;
    } casos[] = {
        {"nao/existe", "a pasta não existe (No such file or directory)"},
        {"fechada/dentro", "sem permissão para entrar numa das pastas do caminho (Permission denied)"},
        {"fechada", "sem permissão para entrar na pasta (Permission denied)"},
        {"laco1", "o caminho passa por um ciclo de links ou por links demais (Too many levels of symbolic links)"},
        {"laco1/sub", "o caminho passa por um ciclo de links ou por links demais (Too many levels of symbolic links)"},
        {"arquivo/sub", "uma parte do caminho da pasta não é uma pasta (Not a directory)"},
        {"arquivo", "uma parte do caminho da pasta não é uma pasta (Not a directory)"},
    };
    for (const auto &c : casos) {
        const QString alvo = dir.filePath(QString::fromLatin1(c.pasta) + u"/MERAX.CSV"_s);
        SCOPED_TRACE(c.pasta);
        QString mensagem;
        comoOutroUsuario([&] {
            try {
                platform::SafeFile::writeWhole(alvo, "x", u"o arquivo de importação"_s);
                mensagem = u"<gravado>"_s;
            } catch (const platform::FileError &e) {
                mensagem = e.message();
            }
        });
        EXPECT_EQ(mensagem.toStdString(),
                  u"Não foi possível gravar o arquivo de importação \"%1\": %2."_s.arg(alvo, QString::fromUtf8(c.causa))
                      .toStdString());
    }
    ASSERT_TRUE(
        QFile::setPermissions(fechada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// A folder the user may not add files to, as a user who is not root: the writer says so in
// Portuguese with the system's words after it (it used to give these alone, in English), and
// tells whether a file stood at the target to be kept; a name that is a folder has none.
TEST(SafeFile, AFolderWithoutTheRightToAddFilesIsSaidInPortugueseAndAnEarlierFileOnlyWhenThere)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString fechada = dir.filePath(u"fechada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"fechada/pasta.pdf"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0755), 0);
    grava(fechada + u"/antigo.pdf"_s, "antigo");
    ASSERT_EQ(::chmod(QFile::encodeName(fechada + u"/antigo.pdf"_s).constData(), 0666), 0);
    const struct
    {
        const char *nome;
        const char *mensagem; // %1: the target
        bool anterior;
    } casos[] = {
        {"antigo.pdf",
         "Não foi possível gravar o arquivo \"%1\": sem permissão para criar arquivos na pasta (Permission denied).",
         true},
        {"novo.pdf",
         "Não foi possível gravar o arquivo \"%1\": sem permissão para criar arquivos na pasta (Permission denied).",
         false},
        {"pasta.pdf", "Não foi possível gravar o arquivo \"%1\": o caminho é uma pasta.", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alvo = fechada + u'/' + QLatin1String(c.nome);
        const QString resposta = respostaDoFilhoComo(kUsuarioComum, [&]() -> QString {
            try {
                platform::SafeFile::writeWhole(alvo, "novo");
                return u"<gravado>"_s;
            } catch (const platform::FileError &e) {
                return e.message() + (e.previousKept() ? u" <anterior mantido>"_s : QString());
            }
        });
        EXPECT_EQ(resposta.toStdString(),
                  QString(QString::fromUtf8(c.mensagem).arg(alvo) + (c.anterior ? u" <anterior mantido>"_s : QString()))
                      .toStdString());
    }
    EXPECT_EQ(ler(fechada + u"/antigo.pdf"_s), "antigo");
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
