// The writer against other users of the same machine and against other runs of the module:
// a spy on a private file's replacement, another user's link on the way to the target (as root
// and as a user who is not), another run's clean-up at the moment of the rename, an INI its
// owner renames over during the user's change, and the clean-up's cost in a crowded folder.
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include "BytesArquivo.h"
#include "FilhoComoUsuario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t kOutro = 4321;

// Called with the old name of every rename of the process while a test sets it.
std::function<void(int fromDir, const char *from)> g_antesDoRename;

} // namespace

// The process's renames pass through here (this program's definitions come before the C
// library's), so a test can act at the moment the writer renames its temporary; with no
// test hook they go straight to the kernel.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (g_antesDoRename)
        g_antesDoRename(AT_FDCWD, from);
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat(int fromDir, const char *from, int toDir, const char *to) noexcept
{
    if (g_antesDoRename)
        g_antesDoRename(fromDir, from);
    return int(::syscall(SYS_renameat2, fromDir, from, toDir, to, 0));
}

namespace {

// A file with these bytes, last changed `horas` hours ago.
void criaAntigo(const QString &caminho, const QByteArray &bytes, int horas)
{
    grava(caminho, bytes);
    const timespec t[2] = {{::time(nullptr) - horas * 3600, 0}, {::time(nullptr) - horas * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), t, 0), 0);
}

QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDir::Name);
}

// Runs `acao` in a child process as the user `uid` (only system calls in it: the child of a
// fork); its answer is the child's exit status, -1 when it did not end normally.
int comoOutroUsuario(uid_t uid, const std::function<int()> &acao)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(acao());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A spy of another user: a child process that, asked with a path, tries to open that file
// for reading and keeps what it opened; at the end it reads every file it kept and sends
// back what it read.
class Espiao
{
public:
    Espiao()
    {
        int pedido[2];
        int resposta[2];
        if (::pipe2(pedido, O_CLOEXEC) != 0 || ::pipe2(resposta, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pedido[1]);
            ::close(resposta[0]);
            if (::setgid(kOutro) != 0 || ::setuid(kOutro) != 0)
                ::_exit(100);
            roda(pedido[0], resposta[1]);
        }
        ::close(pedido[0]);
        ::close(resposta[1]);
        m_pedido = pedido[1];
        m_resposta = resposta[0];
    }
    ~Espiao()
    {
        if (m_pedido >= 0)
            ::close(m_pedido);
        if (m_resposta >= 0)
            ::close(m_resposta);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Espiao(const Espiao &) = delete;
    Espiao &operator=(const Espiao &) = delete;

    bool pronto() const { return m_pid > 0 && m_pedido >= 0; }
    pid_t pid() const { return m_pid; }
    int resposta() const { return m_resposta; }

    // Asks it to open `caminho`; its answer ('S' opened, 'N' refused) comes on resposta().
    void tenta(const QByteArray &caminho)
    {
        const QByteArray linha = "A" + caminho + "\n";
        ASSERT_EQ(::write(m_pedido, linha.constData(), size_t(linha.size())), linha.size());
    }
    // Everything it read from the files it could open.
    QByteArray leuTudo()
    {
        if (::write(m_pedido, "L\n", 2) != 2)
            return "<espião perdido>";
        QByteArray lido;
        char bloco[4096];
        ssize_t n;
        while ((n = ::read(m_resposta, bloco, sizeof bloco)) > 0)
            lido.append(bloco, qsizetype(n));
        return lido;
    }

private:
    [[noreturn]] static void roda(int pedido, int resposta)
    {
        int abertos[64];
        int quantos = 0;
        char linha[PATH_MAX + 2];
        size_t tamanho = 0;
        for (;;) {
            char c;
            if (::read(pedido, &c, 1) != 1)
                ::_exit(0);
            if (c != '\n') {
                if (tamanho < sizeof linha - 1)
                    linha[tamanho++] = c;
                continue;
            }
            linha[tamanho] = '\0';
            tamanho = 0;
            if (linha[0] == 'A') {
                const int fd = ::open(linha + 1, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0 && quantos < 64)
                    abertos[quantos++] = fd;
                if (::write(resposta, fd >= 0 ? "S" : "N", 1) != 1)
                    ::_exit(101);
            } else if (linha[0] == 'L') {
                char bloco[4096];
                for (int i = 0; i < quantos; ++i) {
                    off_t onde = 0;
                    ssize_t n;
                    while ((n = ::pread(abertos[i], bloco, sizeof bloco, onde)) > 0) {
                        onde += n;
                        if (::write(resposta, bloco, size_t(n)) != n)
                            ::_exit(102);
                    }
                }
                ::_exit(0);
            }
        }
    }

    pid_t m_pid = -1;
    int m_pedido = -1;
    int m_resposta = -1;
};

} // namespace

// A private file (0600) rewritten again and again in a folder others may pass through: at the
// very moment each temporary comes to be (the kernel holds the writer's open until the
// watcher here answers), another user tries to open it and keeps it open to read it once the
// write is done. The temporary is never open to them, so they never read a byte of the new
// content, and the file keeps its mode.
TEST(SafeFile, AnotherUserNeverReadsTheReplacementOfAPrivateFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user and to watch the opens";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString alvo = dir.filePath(u"segredo.ini"_s);
    grava(alvo, "[Banco]\nSenha=antiga\n");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);

    const int fan = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_LARGEFILE);
    ASSERT_GE(fan, 0) << std::strerror(errno);
    ASSERT_EQ(::fanotify_mark(fan, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                              QFile::encodeName(dir.path()).constData()),
              0)
        << std::strerror(errno);
    Espiao espiao;
    ASSERT_TRUE(espiao.pronto());

    std::atomic<bool> fim{false};
    std::atomic<int> criados{0};
    std::atomic<int> abertosPeloEspiao{0};
    std::atomic<unsigned> modos{0}; // the permission bits of every temporary at its creation, or-ed
    const auto responde = [fan](const fanotify_event_metadata &e) {
        const fanotify_response r{e.fd, FAN_ALLOW};
        [[maybe_unused]] const ssize_t n = ::write(fan, &r, sizeof r);
        ::close(e.fd);
    };
    std::thread vigia([&] {
        // Answers every open in the folder; a temporary's waits until the spy has tried it.
        // The spy's own opens are answered while it waits for them.
        const auto proximo = [&](fanotify_event_metadata *e) {
            pollfd p{fan, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                return false;
            return ::read(fan, e, sizeof *e) == ssize_t(sizeof *e);
        };
        while (!fim) {
            fanotify_event_metadata e{};
            if (!proximo(&e) || e.fd < 0)
                continue;
            char caminho[PATH_MAX];
            const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(e.fd)).constData(), caminho,
                                         PATH_MAX - 1);
            const QByteArray nome = n > 0 ? QByteArray(caminho, qsizetype(n)) : QByteArray();
            if (e.pid == espiao.pid()
                || !platform::SafeFile::isTemporaryName(u"segredo.ini"_s,
                                                        QFileInfo(QFile::decodeName(nome)).fileName())) {
                responde(e);
                continue;
            }
            struct stat st
            { };
            ::fstat(e.fd, &st);
            modos |= st.st_mode & 0777;
            ++criados;
            espiao.tenta(nome);
            char r = 0;
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!fim && std::chrono::steady_clock::now() < limite) {
                pollfd p{espiao.resposta(), POLLIN, 0};
                if (::poll(&p, 1, 0) > 0) {
                    if (::read(espiao.resposta(), &r, 1) == 1 && r == 'S')
                        ++abertosPeloEspiao;
                    break;
                }
                fanotify_event_metadata dele{};
                if (proximo(&dele) && dele.fd >= 0)
                    responde(dele);
            }
            responde(e);
        }
    });

    constexpr int kVezes = 30;
    for (int i = 0; i < kVezes; ++i) {
        try {
            platform::SafeFile::writeWhole(alvo, "[Banco]\nSenha=nova" + QByteArray::number(i) + "\n");
        } catch (const platform::FileError &e) {
            ADD_FAILURE() << e.what();
        }
    }
    fim = true;
    vigia.join();
    ::close(fan);

    EXPECT_EQ(criados, kVezes);
    EXPECT_EQ(abertosPeloEspiao, 0);
    EXPECT_EQ(espiao.leuTudo(), QByteArray());
    EXPECT_EQ(modos & 077, 0u) << std::oct << modos;
    struct stat st
    { };
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ler(alvo), "[Banco]\nSenha=nova" + QByteArray::number(kVezes - 1) + "\n");
}

// In a shared folder (world-writable, sticky, as /tmp) another user leaves a link to the
// user's own settings folder, and the user is then asked to write through it as if it were a
// folder there: refused, naming the link, and the folder it points at keeps every byte. The
// user's own link, the shared folder's owner's and any link in a folder that is not shared
// are followed, as the kernel's protection of such folders does.
TEST(SafeFile, AnotherUsersLinkAsAFolderOnTheWayIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString config = dir.filePath(u"config"_s); // the user's ~/.config
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"config"_s));
    grava(config + u"/settings.ini"_s, "do usuário");
    const QString compartilhada = dir.filePath(u"compartilhada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"compartilhada"_s));
    const QByteArray compartilhadaLocal = QFile::encodeName(compartilhada);
    ASSERT_EQ(::chmod(compartilhadaLocal.constData(), 01777), 0);

    // The other user plants the link.
    const QString mal = compartilhada + u"/mal"_s;
    const QByteArray configLocal = QFile::encodeName(config);
    const QByteArray malLocal = QFile::encodeName(mal);
    ASSERT_EQ(
        comoOutroUsuario(kOutro, [&] { return ::symlink(configLocal.constData(), malLocal.constData()) == 0 ? 0 : 1; }),
        0);
    struct stat link
    { };
    ASSERT_EQ(::lstat(malLocal.constData(), &link), 0);
    ASSERT_EQ(link.st_uid, kOutro);

    // Through the link itself, and through a link of the user's own that leads to it.
    ASSERT_TRUE(QFile::link(mal, dir.filePath(u"atalho"_s)));
    for (const QString &alvo : QStringList{mal + u"/settings.ini"_s, dir.filePath(u"atalho/settings.ini"_s),
                                           compartilhada + u"//./mal/./settings.ini"_s}) {
        try {
            platform::SafeFile::writeWhole(alvo, "do invasor", u"o arquivo de configuração"_s);
            ADD_FAILURE() << "wrote through another user's link: " << qPrintable(alvo);
        } catch (const platform::FileError &e) {
            EXPECT_EQ(e.message(),
                      u"Não foi possível gravar o arquivo de configuração \"%1\": o link \"%2\" pertence a "
                      u"outro usuário numa pasta compartilhada e não é seguido."_s.arg(alvo, mal));
            EXPECT_EQ(e.error(), 0);
        }
        EXPECT_EQ(arquivos(config), QStringList{u"settings.ini"_s});
        EXPECT_EQ(ler(config + u"/settings.ini"_s), "do usuário");
    }

    // Followed: the folder's owner's link (the folder given to the other user), the user's
    // own link, another user's link in a folder not shared.
    const struct
    {
        uid_t donoDaPasta;
        uid_t donoDoLink;
        mode_t modo;
        const char *caso;
    } seguidos[] = {
        {kOutro, kOutro, 01777, "do dono da pasta"},
        {0, 0, 01777, "do próprio usuário"},
        {0, kOutro, 0777, "pasta comum"},
    };
    for (const auto &c : seguidos) {
        ASSERT_EQ(::chown(compartilhadaLocal.constData(), c.donoDaPasta, c.donoDaPasta), 0);
        ASSERT_EQ(::chmod(compartilhadaLocal.constData(), c.modo), 0);
        ASSERT_EQ(::lchown(malLocal.constData(), c.donoDoLink, c.donoDoLink), 0);
        try {
            platform::SafeFile::writeWhole(mal + u"/settings.ini"_s, c.caso);
        } catch (const platform::FileError &e) {
            ADD_FAILURE() << c.caso << ": " << e.what();
        }
        EXPECT_EQ(ler(config + u"/settings.ini"_s), c.caso);
        EXPECT_EQ(arquivos(config), QStringList{u"settings.ini"_s}) << c.caso;
    }
}

// The shared-folder link rule as a user who is not root meets it, where the user's own link
// and the folder owner's are not the same thing: the return file and ZOLV.INI reached through
// a link in a shared folder (world-writable, sticky, as /tmp) that the user made, or that the
// folder's owner made, are written and read; another user's link is refused, naming it, and
// the files it leads to keep their bytes. Each row also in a folder another user owns.
TEST(SafeFile, TheSharedFolderLinkRuleHoldsForAUserWhoIsNotRoot)
{
    constexpr uid_t kUsuario = kUsuarioComum;
    static_assert(kUsuario != kOutro);
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The user's own folder, which the links lead to.
    const QString destino = dir.filePath(u"destino"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"destino"_s));
    ASSERT_EQ(::chown(QFile::encodeName(destino).constData(), kUsuario, kUsuario), 0);
    const QString ini = destino + u"/ZOLV.INI"_s;
    const QByteArray zolv = "[ZOLV]\r\nAno=2024\r\n";
    const QString compartilhada = dir.filePath(u"compartilhada"_s);
    const QByteArray compartilhadaLocal = QFile::encodeName(compartilhada);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"compartilhada"_s));
    ASSERT_EQ(::chmod(compartilhadaLocal.constData(), 01777), 0);
    const QString link = compartilhada + u"/atalho"_s;
    const QByteArray linkLocal = QFile::encodeName(link);
    ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(), linkLocal.constData()), 0);
    const QString retornoPeloLink = link + u"/MERAX_2024_6.csv"_s;
    const QString iniPeloLink = link + u"/ZOLV.INI"_s;

    const auto naoSeguido = [&](const char *acao, const char *oque, const QString &alvo, const char *fim) {
        return u"Não foi possível %1 %2 \"%3\": o link \"%4\" pertence a outro usuário numa pasta compartilhada e "
               u"não é seguido.%5"_s.arg(QLatin1String(acao), QString::fromUtf8(oque), alvo, link,
                                         QString::fromUtf8(fim));
    };
    const QString seguido = u"retorno gravado\nAno=2024\nINI alterado"_s;
    const QString recusado
        = naoSeguido("gravar", "o arquivo de importação", retornoPeloLink, "") + u'\n'
          + naoSeguido("ler", "o arquivo de configuração", iniPeloLink, "") + u'\n'
          + naoSeguido("gravar", "o arquivo de configuração", iniPeloLink, " O arquivo ficou como estava.");
    const struct
    {
        uid_t donoDaPasta;
        uid_t donoDoLink;
        const char *caso;
        bool segue;
    } casos[] = {
        {0, kUsuario, "o link do próprio usuário, na pasta de root", true},
        {0, 0, "o link de root, dono da pasta", true},
        {0, kOutro, "o link de outro usuário, na pasta de root", false},
        {kOutro, kUsuario, "o link do próprio usuário, na pasta de outro", true},
        {kOutro, kOutro, "o link do outro, dono da pasta", true},
        {kOutro, 0, "o link de root, na pasta de outro", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(destino + u"/MERAX_2024_6.csv"_s);
        grava(ini, zolv);
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kUsuario, kUsuario), 0);
        ASSERT_EQ(::chown(compartilhadaLocal.constData(), c.donoDaPasta, c.donoDaPasta), 0);
        ASSERT_EQ(::chmod(compartilhadaLocal.constData(), 01777), 0); // still shared under its new owner
        ASSERT_EQ(::lchown(linkLocal.constData(), c.donoDoLink, c.donoDoLink), 0);
        const QString resposta = respostaDoFilhoComo(kUsuario, [&]() -> QString {
            QStringList r;
            try {
                platform::SafeFile::writeWhole(retornoPeloLink, "V;1;1\r\n", u"o arquivo de importação"_s);
                r << u"retorno gravado"_s;
            } catch (const platform::FileError &e) {
                r << e.message();
            }
            try {
                r << u"Ano="_s + platform::IniFile(iniPeloLink).readString(u"ZOLV"_s, u"Ano"_s);
            } catch (const platform::IniError &e) {
                r << QString::fromUtf8(e.what());
            }
            try {
                platform::IniFile(iniPeloLink).writeString(u"ZOLV"_s, u"Caso"_s, u"pelo link"_s);
                r << u"INI alterado"_s;
            } catch (const platform::IniError &e) {
                r << QString::fromUtf8(e.what());
            }
            return r.join(u'\n');
        });
        EXPECT_EQ(resposta.toStdString(), (c.segue ? seguido : recusado).toStdString());
        EXPECT_EQ(ler(destino + u"/MERAX_2024_6.csv"_s), c.segue ? QByteArray("V;1;1\r\n") : QByteArray("<ausente>"));
        EXPECT_EQ(ler(ini), c.segue ? zolv + "Caso=pelo link\r\n" : zolv);
    }
}

// The writer's temporary stays locked until its rename is done: another run's clean-up that
// looks at that moment (the lock is all that tells it a run is still writing) leaves it, and
// the write ends with the new bytes in place.
TEST(SafeFile, TheTemporaryStaysLockedUntilItsRename)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(u"saida.pdf"_s);
    grava(alvo, "antigo");
    int renomeacoes = 0;
    int levadosPelaLimpeza = 0;
    g_antesDoRename = [&](int, const char *from) {
        if (!platform::SafeFile::isTemporaryName(u"saida.pdf"_s, QFileInfo(QFile::decodeName(from)).fileName()))
            return;
        ++renomeacoes;
        // Another run's clean-up, taking any age: a temporary no run holds is a leftover.
        levadosPelaLimpeza += platform::SafeFile::removeStaleTemporaries(alvo, 0);
    };
    struct Solta
    {
        ~Solta() { g_antesDoRename = nullptr; }
    } solta;
    try {
        platform::SafeFile::writeWhole(alvo, "novo");
    } catch (const platform::FileError &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(renomeacoes, 1);
    EXPECT_EQ(levadosPelaLimpeza, 0);
    EXPECT_EQ(ler(alvo), "novo");
    EXPECT_EQ(arquivos(dir.path()), QStringList{u"saida.pdf"_s});
}

// A crowded folder (thousands of files beside an INI) is searched for leftovers once in a
// run, by its first write: a leftover there then goes, whichever of the folder's targets it
// belongs to, once that target is written; one that appears later stays for the next run,
// and an explicit clean-up still finds it.
TEST(SafeFile, TheFolderIsSearchedForLeftoversOnceARun)
{
    QTemporaryDir dir;
    for (int i = 0; i < 3000; ++i)
        grava(dir.filePath(u"f%1.dat"_s.arg(i)), "x");
    const QString ini = dir.filePath(u"ZOLV.INI"_s);
    const QString outro = dir.filePath(u"MERAX.INI"_s);
    grava(ini, "[a]\n");
    grava(outro, "[b]\n");
    const QString antes = dir.filePath(u".ZOLV.INI.merax-a1b2c3d4.tmp"_s);
    const QString doOutro = dir.filePath(u".MERAX.INI.merax-e5f6g7h8.tmp"_s);
    criaAntigo(antes, "de uma execução morta", 2);
    criaAntigo(doOutro, "de outra execução morta", 2);

    platform::SafeFile::writeWhole(ini, "[a]\nx=1\n");
    EXPECT_FALSE(QFileInfo::exists(antes));
    EXPECT_TRUE(QFileInfo::exists(doOutro)) << "another target's leftover goes with that target's write";

    const QString depois = dir.filePath(u".ZOLV.INI.merax-i9j0k1l2.tmp"_s);
    criaAntigo(depois, "deixado depois da primeira busca", 2);
    const QString depoisDoOutro = dir.filePath(u".MERAX.INI.merax-m3n4o5p6.tmp"_s);
    criaAntigo(depoisDoOutro, "deixado depois da primeira busca", 2);
    platform::SafeFile::writeWhole(ini, "[a]\nx=2\n");
    platform::SafeFile::writeWhole(outro, "[b]\ny=1\n");
    EXPECT_EQ(ler(ini), "[a]\nx=2\n");
    EXPECT_EQ(ler(outro), "[b]\ny=1\n");
    EXPECT_FALSE(QFileInfo::exists(doOutro));
    EXPECT_TRUE(QFileInfo::exists(depois));
    EXPECT_TRUE(QFileInfo::exists(depoisDoOutro));

    EXPECT_EQ(platform::SafeFile::removeStaleTemporaries(ini, platform::SafeFile::kStaleSeconds), 1);
    EXPECT_FALSE(QFileInfo::exists(depois));
}

// In a shared folder the user may write another user's INI but not replace it, so it is
// rewritten in place. Its owner may have put a link in its place by then (here: at the very
// moment the rename is refused); the rewrite must not follow it onto a file of the user's.
TEST(SafeFile, TheRewriteInPlaceFollowsNoLinkPutInTheFilesPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as other users";
    constexpr uid_t kDono = kOutro + 1; // the INI's owner, neither the user nor the folder's
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString compartilhada = dir.filePath(u"compartilhada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"compartilhada"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
    const QString ini = compartilhada + u"/MERAXZOLV.INI"_s;
    const QByteArray iniLocal = QFile::encodeName(ini);
    grava(ini, "[COMUM]\r\nA=1\r\n");
    ASSERT_EQ(::chown(iniLocal.constData(), kDono, kDono), 0);
    ASSERT_EQ(::chmod(iniLocal.constData(), 0666), 0);
    // The user's own file, which the link will point at.
    const QString casa = dir.filePath(u"casa"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"casa"_s));
    ASSERT_EQ(::chown(QFile::encodeName(casa).constData(), kOutro, kOutro), 0);
    const QString segredo = casa + u"/notas.txt"_s;
    const QByteArray segredoLocal = QFile::encodeName(segredo);
    grava(segredo, "do usuário\n");
    ASSERT_EQ(::chown(segredoLocal.constData(), kOutro, kOutro), 0);

    int pedido[2], feito[2], mensagem[2];
    ASSERT_EQ(::pipe(pedido), 0);
    ASSERT_EQ(::pipe(feito), 0);
    ASSERT_EQ(::pipe(mensagem), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(kOutro) != 0 || ::setuid(kOutro) != 0)
            ::_exit(100);
        // The owner's move, done by the test (root) while the user's rename waits.
        g_antesDoRename = [&](int, const char *) {
            char c = 'x';
            if (::write(pedido[1], &c, 1) != 1 || ::read(feito[0], &c, 1) != 1)
                ::_exit(101);
        };
        int resposta = 1; // written
        try {
            platform::IniFile(ini).writeString(u"COMUM"_s, u"A"_s, u"2"_s);
        } catch (const platform::IniError &e) {
            const QByteArray texto = QString::fromUtf8(e.what()).toUtf8();
            (void)!::write(mensagem[1], texto.constData(), size_t(texto.size()));
            resposta = 2;
        }
        ::_exit(resposta);
    }
    ::close(mensagem[1]);
    char c = 0;
    if (::read(pedido[0], &c, 1) == 1) {
        ::unlink(iniLocal.constData());
        EXPECT_EQ(::symlink(segredoLocal.constData(), iniLocal.constData()), 0);
        EXPECT_EQ(::lchown(iniLocal.constData(), kDono, kDono), 0);
        EXPECT_EQ(::write(feito[1], &c, 1), 1);
    }
    QByteArray texto;
    char buf[512];
    for (ssize_t n; (n = ::read(mensagem[0], buf, sizeof buf)) > 0;)
        texto.append(buf, n);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    for (int fd : {pedido[0], pedido[1], feito[0], feito[1], mensagem[0]})
        ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "1: written through the link; 101: the rename was never tried";
    EXPECT_EQ(QString::fromUtf8(texto),
              u"Não foi possível gravar o arquivo de configuração \"%1\": o link \"%1\" pertence a outro usuário "
              u"numa pasta compartilhada e não é seguido. O arquivo ficou como estava."_s.arg(ini));
    EXPECT_EQ(ler(segredo), QByteArray("do usuário\n"));
}

// In a shared folder the user's change of another user's INI goes in place (the folder lets
// the user write the file but not replace it). Its owner, a program of their own that takes no
// lock, renames a new INI of theirs over the name once, at the moment the user's change has
// read the file under its lock and goes to write it: the change reads the new file again and
// goes into it, the owner's key kept beside the user's, and it is said done.
TEST(SafeFile, AnIniRenamedOverOnceDuringAChangeIsReadAgainAndTheChangeGoesIntoIt)
{
    constexpr uid_t kDono = kOutro + 1; // the INI's owner; the user is kOutro
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString compartilhada = dir.filePath(u"compartilhada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"compartilhada"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(compartilhada).constData(), 01777), 0);
    const auto doDono = [&](const QString &caminho, const QByteArray &bytes) {
        grava(caminho, bytes);
        const QByteArray local = QFile::encodeName(caminho);
        ASSERT_EQ(::chown(local.constData(), kDono, kDono), 0);
        ASSERT_EQ(::chmod(local.constData(), 0666), 0);
    };
    const QString ini = compartilhada + u"/MERAXZOLV.INI"_s;
    doDono(ini, "[COMUM]\r\nA=1\r\n");
    const QString novo = compartilhada + u"/MERAXZOLV.novo"_s;
    doDono(novo, "[COMUM]\r\nA=1\r\nB=do dono\r\n");
    struct stat st
    { };
    ASSERT_EQ(::stat(QFile::encodeName(novo).constData(), &st), 0);
    const ino_t inodeNovo = st.st_ino;

    // The owner's program: when the user's writer asks, the new INI goes over the name.
    int pedido[2], feito[2];
    ASSERT_EQ(::pipe2(pedido, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(feito, O_CLOEXEC), 0);
    std::atomic<int> trocas = 0;
    std::thread dono([&] {
        char c = 0;
        while (::read(pedido[0], &c, 1) == 1) {
            if (trocas++ == 0) {
                EXPECT_EQ(::rename(QFile::encodeName(novo).constData(), QFile::encodeName(ini).constData()), 0);
            }
            if (::write(feito[1], &c, 1) != 1)
                return;
        }
    });
    const QString resposta = respostaDoFilhoComo(kOutro, [&]() -> QString {
        int renomeacoes = 0;
        // Each rename of one of the change's temporaries over the INI waits for the owner's turn.
        g_antesDoRename = [&](int, const char *from) {
            if (!platform::SafeFile::isTemporaryName(u"MERAXZOLV.INI"_s, QFileInfo(QFile::decodeName(from)).fileName()))
                return;
            ++renomeacoes;
            char c = 'r';
            if (::write(pedido[1], &c, 1) != 1 || ::read(feito[0], &c, 1) != 1)
                ::_exit(101);
        };
        QString r;
        try {
            platform::IniFile(ini).writeString(u"COMUM"_s, u"A"_s, u"2"_s);
            r = u"alterado"_s;
        } catch (const platform::IniError &e) {
            r = QString::fromUtf8(e.what());
        }
        return r + u"; renomeações tentadas: %1"_s.arg(renomeacoes);
    });
    ::close(pedido[1]); // the owner's program ends
    dono.join();
    for (int fd : {pedido[0], feito[0], feito[1]})
        ::close(fd);
    // The first write found another file under the name; the second went into it.
    EXPECT_EQ(resposta.toStdString(), "alterado; renomeações tentadas: 2");
    EXPECT_EQ(trocas.load(), 2);
    EXPECT_EQ(ler(ini), QByteArray("[COMUM]\r\nA=2\r\nB=do dono\r\n"));
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_EQ(st.st_ino, inodeNovo);
    EXPECT_EQ(st.st_uid, kDono);
    EXPECT_EQ(QDir(compartilhada).entryList(QDir::Files | QDir::Hidden), QStringList{u"MERAXZOLV.INI"_s});
}
