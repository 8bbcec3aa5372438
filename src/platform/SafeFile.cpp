#include "platform/SafeFile.h"

#include "platform/Megabytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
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

QString randomLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString s;
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kLetters[rng->bounded(52)]);
    // Mixed case always, so the clean-up never takes an ordinary word for one of ours.
    s[0] = s.at(0).toUpper();
    s[1] = s.at(1).toLower();
    return s;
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
    // A link is kept a link: the file it points at is the one replaced.
    if (QFileInfo(target).isSymLink() && !QFileInfo(target).symLinkTarget().isEmpty())
        m_destination = QFileInfo(target).symLinkTarget();
    const QFileInfo info(m_destination);
    if (info.fileName().isEmpty() || info.isDir())
        throw FileError(
            QStringLiteral("Não foi possível gravar %1 \"%2\": o caminho é uma pasta.").arg(whatText(), shown(target)),
            QStringLiteral("o caminho é uma pasta"));
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        throw FileError(
            QStringLiteral("Não foi possível gravar %1 \"%2\": a pasta não existe.").arg(whatText(), shown(target)),
            QStringLiteral("a pasta não existe"));
    // What a killed run left for this target goes first.
    removeStaleTemporaries(m_destination, kStaleSeconds);
    struct stat old
    { };
    const QByteArray targetLocal = QFile::encodeName(info.absoluteFilePath());
    const bool exists = ::stat(targetLocal.constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder.filePath(info.fileName() + QLatin1Char('.') + randomLetters());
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
        const QString cause = systemErrorText(errno);
        throw FileError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3").arg(whatText(), shown(target), cause),
                        cause);
    }
    // Held until the rename, so another run's clean-up never takes a temporary still being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // A file replaced keeps who may read it.
    if (exists)
        ::fchmod(m_fd, old.st_mode & 07777);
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
                    text);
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
    if (targetName.isEmpty() || name.size() != targetName.size() + 7 || !name.startsWith(targetName)
        || name.at(targetName.size()) != QLatin1Char('.'))
        return false;
    bool upper = false, lower = false;
    for (const QChar c : QStringView(name).mid(targetName.size() + 1)) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            upper = true;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            lower = true;
        else
            return false;
    }
    return upper && lower;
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

QByteArray readBounded(const QString &path, qint64 limit, const BoundedRead &names)
{
    QString what = names.what.isEmpty() ? QStringLiteral("o arquivo") : names.what;
    const QString whatCapital = what.left(1).toUpper() + what.mid(1);
    const auto tooLarge = [&](qint64 size, bool known) {
        const QString mb = QString::number(limit / (1024 * 1024));
        const QString text
            = known ? QStringLiteral("%1 \"%2\" tem %3 MB, mais que o limite de %4 MB para %5; confira o arquivo "
                                     "(o limite é o ajuste %6).")
                          .arg(whatCapital, shown(path), megabytesText(size), mb, names.kind, names.setting)
                    : QStringLiteral("%1 \"%2\" passa do limite de %3 MB para %4; confira o arquivo (o limite é o "
                                     "ajuste %5).")
                          .arg(whatCapital, shown(path), mb, names.kind, names.setting);
        return FileTooLarge(text, size, limit);
    };
    const auto cannotRead = [&](int error) {
        const QString cause = systemErrorText(error);
        return FileError(QStringLiteral("Não foi possível ler %1 \"%2\": %3").arg(what, shown(path), cause), cause);
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    if (S_ISREG(st.st_mode) && st.st_size > limit)
        throw tooLarge(st.st_size, true);
    // Blocking reads from here on (a pipe's writer is waited for, as any reader would).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    if (S_ISREG(st.st_mode))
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
        if (bytes.size() + n > limit)
            throw tooLarge(bytes.size() + n, false);
        bytes.append(chunk, qsizetype(n));
    }
    return bytes;
}

} // namespace platform
