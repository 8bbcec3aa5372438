#include "platform/SafeFile.h"

#include "platform/ErrorCause.h"
#include "platform/Megabytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kBuffer = 64 * 1024;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// The fixed part of every temporary's name: a dot in front (hidden), this marker and a
// suffix of their own after the random part. No person names a file so, and the clean-up
// takes nothing else for one of ours.
const QLatin1StringView kMarker(".merax-");
const QLatin1StringView kSuffix(".tmp");
constexpr int kRandom = 8;
constexpr int kNameMax = 255; // bytes, as the file systems the module writes to allow

QString randomPart()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < kRandom; ++i)
        s += QLatin1Char(kChars[rng->bounded(36)]);
    return s;
}

bool isRandomPart(QStringView s)
{
    if (s.size() != kRandom)
        return false;
    for (const QChar c : s)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

// "." + the target's name, cut (whole characters) so that the whole temporary name fits
// the file system's limit even for the longest target name.
QString temporaryStem(const QString &targetName)
{
    const qsizetype room = kNameMax - 1 - kMarker.size() - kRandom - kSuffix.size();
    QString stem = targetName;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    return QLatin1Char('.') + stem;
}

} // namespace

QString systemErrorText(int error)
{
    // The C locale's texts: the machine's language would make the same box read differently.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const char *text = c ? ::strerror_l(error, c) : nullptr;
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("erro %1").arg(error);
}

class SafeFile::Device : public QIODevice
{
public:
    explicit Device(SafeFile &owner)
        : m_owner(owner)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_owner.write(QByteArray::fromRawData(data, qsizetype(size))) ? size : -1;
    }

private:
    SafeFile &m_owner;
};

SafeFile::SafeFile(const QString &target, const QString &what)
    : m_target(target)
    , m_destination(target)
    , m_what(what)
{
    m_destination = destinationOf(target);
    const QFileInfo info(m_destination);
    if (info.fileName().isEmpty() || info.isDir())
        throw FileError(
            QStringLiteral("Não foi possível gravar %1 \"%2\": o caminho é uma pasta.").arg(whatText(), shown(target)),
            QStringLiteral("o caminho é uma pasta"));
    const QDir folder = info.absoluteDir();
    if (const QString problem = folderProblem(folder.path()); !problem.isEmpty())
        throw FileError(
            QStringLiteral("Não foi possível gravar %1 \"%2\": %3.").arg(whatText(), shown(target), problem), problem);
    // What a killed run left for this target goes first.
    removeStaleTemporaries(m_destination, kStaleSeconds);
    struct stat old
    { };
    const QByteArray targetLocal = QFile::encodeName(info.absoluteFilePath());
    const bool exists = ::stat(targetLocal.constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder.filePath(temporaryStem(info.fileName()) + kMarker + randomPart() + kSuffix);
        // 0666 under the process's umask, as a plain new file gets.
        m_fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        const QString cause = systemErrorText(error);
        throw FileError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3").arg(whatText(), shown(target), cause),
                        cause, error);
    }
    // Held until the rename, so another run's clean-up never takes a temporary still being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // A file replaced keeps who may read it.
    if (exists)
        ::fchmod(m_fd, old.st_mode & 07777);
}

QString SafeFile::destinationOf(const QString &target) const
{
    // A link is kept a link: the file at the end of its chain is the one replaced. Each
    // folder on the way is taken as the kernel resolves it, so ".." after a link goes where
    // the system would go.
    QString path = QDir::isAbsolutePath(target) ? target : QDir::currentPath() + QLatin1Char('/') + target;
    for (int hops = 0;; ++hops) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString name = path.mid(slash + 1);
        if (name.isEmpty())
            return path;
        const QByteArray folderLocal = QFile::encodeName(slash == 0 ? QStringLiteral("/") : path.left(slash));
        char resolved[PATH_MAX];
        if (!::realpath(folderLocal.constData(), resolved))
            return path; // no such folder: the constructor says so
        QString folder = QFile::decodeName(resolved);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString full = folder + name;
        const QByteArray local = QFile::encodeName(full);
        struct stat link
        { };
        if (::lstat(local.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return full;
        if (hops == 40) {
            const QString cause = systemErrorText(ELOOP);
            throw FileError(
                QStringLiteral("Não foi possível gravar %1 \"%2\": %3").arg(whatText(), shown(m_target), cause), cause,
                ELOOP);
        }
        // In a shared folder (world-writable, sticky) a link is followed only when it is
        // the user's own or the folder owner's, as the kernel follows them: anyone may put
        // a link there, and through it the user's write would land on a file of the
        // link's choosing.
        struct stat dir
        { };
        if (::stat(resolved, &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH)
            && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            const QString cause
                = QStringLiteral("o link \"%1\" pertence a outro usuário numa pasta compartilhada e não é seguido")
                      .arg(shown(full));
            throw FileError(
                QStringLiteral("Não foi possível gravar %1 \"%2\": %3.").arg(whatText(), shown(m_target), cause),
                cause);
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(local.constData(), to.data(), size_t(to.size()));
        if (n <= 0 || n >= to.size())
            return full;
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        path = next.startsWith(QLatin1Char('/')) ? next : folder + next;
    }
}

SafeFile::~SafeFile()
{
    if (!m_committed)
        discard();
}

QString SafeFile::whatText() const { return m_what.isEmpty() ? QStringLiteral("o arquivo") : m_what; }

bool SafeFile::flushBuffer()
{
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            m_buffer.clear();
            return false;
        }
        done += n;
        m_written += n;
    }
    m_buffer.clear();
    return true;
}

bool SafeFile::write(const QByteArray &bytes)
{
    if (m_fd < 0 || failed())
        return false;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBuffer)
        return flushBuffer();
    return true;
}

bool SafeFile::flush()
{
    if (m_fd < 0 || failed())
        return false;
    return flushBuffer();
}

QIODevice *SafeFile::device()
{
    if (!m_device)
        m_device = std::make_unique<Device>(*this);
    return m_device.get();
}

QString SafeFile::cause() const
{
    if (!m_cause.isEmpty())
        return m_cause;
    return m_error ? systemErrorText(m_error) : QString();
}

void SafeFile::fail(const QString &cause)
{
    if (m_cause.isEmpty() && !m_error)
        m_cause = cause;
    const QString text = this->cause();
    discard();
    throw FileError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3").arg(whatText(), shown(m_target), text),
                    text, m_cause.isEmpty() ? m_error : 0);
}

void SafeFile::finish(bool checkSize)
{
    if (m_committed)
        return;
    if (m_fd < 0)
        fail(QStringLiteral("o arquivo já foi descartado"));
    if (!m_buffer.isEmpty())
        flushBuffer();
    if (failed())
        fail(QString());
    // On the disk before the name moves: a crash must leave the old file or the whole new one.
    if (::fsync(m_fd) != 0) {
        m_error = errno;
        fail(QString());
    }
    struct stat st
    { };
    if (::fstat(m_fd, &st) != 0) {
        m_error = errno;
        fail(QString());
    }
    if (!S_ISREG(st.st_mode))
        fail(QStringLiteral("o arquivo temporário não é um arquivo comum"));
    if (checkSize && st.st_size != m_written)
        fail(QStringLiteral("o arquivo gravado tem %1 bytes, e não os %2 escritos").arg(st.st_size).arg(m_written));
    if (!checkSize && st.st_size == 0)
        fail(QStringLiteral("nada foi gravado no arquivo"));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        m_error = errno;
        fail(QString());
    }
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_destination).constData()) != 0) {
        m_error = errno;
        fail(QString());
    }
    m_committed = true;
    // The new name on the disk too.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_destination).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void SafeFile::commit() { finish(true); }

void SafeFile::commitWrittenByPath()
{
    // What the other writer put there is the file: nothing of ours goes in.
    m_buffer.clear();
    finish(false);
}

void SafeFile::discard()
{
    if (m_committed)
        return;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

void SafeFile::writeWhole(const QString &target, const QByteArray &bytes, const QString &what)
{
    SafeFile f(target, what);
    f.write(bytes);
    f.commit();
}

bool SafeFile::isTemporaryName(const QString &targetName, const QString &name)
{
    if (targetName.isEmpty())
        return false;
    const QString stem = temporaryStem(targetName);
    const qsizetype size = stem.size() + kMarker.size() + kRandom + kSuffix.size();
    return name.size() == size && name.startsWith(stem) && QStringView(name).sliced(stem.size()).startsWith(kMarker)
           && name.endsWith(kSuffix) && isRandomPart(QStringView(name).sliced(stem.size() + kMarker.size(), kRandom));
}

int SafeFile::removeStaleTemporaries(const QString &target, int minimumAgeSeconds)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    if (info.fileName().isEmpty() || !folder.exists())
        return 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isTemporaryName(info.fileName(), name))
            continue;
        const QByteArray local = QFile::encodeName(folder.filePath(name));
        // O_NOFOLLOW: a link of that name is not ours, whatever it points at.
        const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st
        { };
        const bool candidate = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                               && now.tv_sec - st.st_mtim.tv_sec >= minimumAgeSeconds
                               // a run still writing holds its lock until the rename
                               && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        struct stat current
        { };
        // Still the same file under that name (not replaced while we looked).
        if (candidate && ::lstat(local.constData(), &current) == 0 && current.st_ino == st.st_ino
            && current.st_dev == st.st_dev && ::unlink(local.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

QByteArray readBounded(const QString &path, qint64 limit, const BoundedRead &names, struct stat *opened)
{
    QString what = names.what.isEmpty() ? QStringLiteral("o arquivo") : names.what;
    const QString whatCapital = what.left(1).toUpper() + what.mid(1);
    const auto tooLarge = [&](qint64 size, bool known) {
        constexpr qint64 kMega = 1024 * 1024;
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QString cap
            = (limit % kMega == 0 ? QString::number(limit / kMega) : megabytesText(limit)) + QStringLiteral(" MB");
        // Rounded to a tenth a size just past the cap reads as the cap itself: then in bytes.
        const bool inBytes = megabytesText(size) == megabytesText(limit);
        const QString cause = !known ? QStringLiteral("passa do limite de %1").arg(cap)
                              : inBytes
                                  ? QStringLiteral("tem %1 bytes, mais que o limite de %2 (%3 bytes)")
                                        .arg(br.toString(size), cap, br.toString(limit))
                                  : QStringLiteral("tem %1 MB, mais que o limite de %2").arg(megabytesText(size), cap);
        const QString forKind = names.kind.isEmpty() ? QString() : QStringLiteral(" para %1").arg(names.kind);
        const QString where = names.setting.isEmpty() ? QStringLiteral(".")
                                                      : QStringLiteral(" (o limite é o ajuste %1).").arg(names.setting);
        return FileTooLarge(
            QStringLiteral("%1 \"%2\" %3%4; confira o arquivo").arg(whatCapital, shown(path), cause, forKind) + where,
            size, limit, QStringLiteral("o arquivo ") + cause);
    };
    const auto cannotRead = [&](int error, const QString &text = QString()) {
        const QString cause = text.isEmpty() ? errorCause(error, FileAction::Read) : text;
        return FileError(QStringLiteral("Não foi possível ler %1 \"%2\": %3").arg(what, shown(path), cause), cause,
                         error);
    };
    // Never waits on the open (a FIFO with no writer, a device): what is not a plain file
    // is refused below before anything is read from it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw cannotRead(errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st
    { };
    if (::fstat(fd, &st) != 0)
        throw cannotRead(errno);
    if (S_ISDIR(st.st_mode))
        throw cannotRead(EISDIR);
    if (!S_ISREG(st.st_mode))
        throw cannotRead(EINVAL, QStringLiteral("não é um arquivo comum"));
    if (st.st_size > limit)
        throw tooLarge(st.st_size, true);
    if (opened)
        *opened = st;
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw cannotRead(errno);
        if (n == 0)
            break;
        // A file that grows while it is read is still cut off at the cap.
        if (bytes.size() + n > limit)
            throw tooLarge(bytes.size() + n, false);
        bytes.append(chunk, qsizetype(n));
    }
    return bytes;
}

} // namespace platform
