#include "platform/SafeFile.h"

#include "platform/ErrorCause.h"
#include "platform/Megabytes.h"

#include <QDir>
#include <QFile>
#include <QHash>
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
#include <mutex>
#include <utility>

#include <dirent.h>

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

// A descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~Descriptor() { reset(); }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(other.release())
    { }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// Of the writer's form for some target: "." + a name + the marker + the random part + the suffix.
bool isAnyTemporaryName(const QByteArray &local)
{
    const qsizetype tail = kMarker.size() + kRandom + kSuffix.size();
    const QByteArrayView marker(kMarker.data(), kMarker.size());
    const QByteArrayView suffix(kSuffix.data(), kSuffix.size());
    if (local.size() < 2 + tail || !local.startsWith('.') || !local.endsWith(suffix))
        return false;
    const QByteArrayView rest = QByteArrayView(local).sliced(local.size() - tail);
    return rest.startsWith(marker) && isRandomPart(QString::fromLatin1(rest.sliced(kMarker.size(), kRandom)));
}

// The names in the folder of the writer's form, any target's: the listing alone, nothing
// looked up for each of the folder's files.
QList<QByteArray> leftoverNames(int folder)
{
    QList<QByteArray> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return names;
    }
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if ((e->d_type == DT_REG || e->d_type == DT_UNKNOWN) && isAnyTemporaryName(name))
            names.append(name);
    }
    ::closedir(d);
    return names;
}

enum class Leftover { Removed, Kept, Gone };

// Removes one temporary of a killed run: a regular file of this user, not changed for
// `minimumAgeSeconds` and not locked by a run still writing it.
Leftover removeLeftover(int folder, const QByteArray &name, int minimumAgeSeconds)
{
    // O_NOFOLLOW: a link of that name is not ours, whatever it points at.
    const Descriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? Leftover::Gone : Leftover::Kept;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st
    { };
    const bool candidate = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                           && now.tv_sec - st.st_mtim.tv_sec >= minimumAgeSeconds
                           // a run still writing holds its lock until the rename
                           && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    struct stat current
    { };
    // Still the same file under that name (not replaced while we looked).
    if (candidate && ::fstatat(folder, name.constData(), &current, AT_SYMLINK_NOFOLLOW) == 0
        && current.st_ino == st.st_ino && current.st_dev == st.st_dev && ::unlinkat(folder, name.constData(), 0) == 0)
        return Leftover::Removed;
    return Leftover::Kept;
}

// The folders this run has listed, each with the leftovers' names the listing found there
// and no write has taken yet. A folder is known by its path and its inode, so one made
// again under the same name is listed again.
struct Listed
{
    dev_t device = 0;
    ino_t inode = 0;
    QList<QByteArray> names;
};
struct ListedFolders
{
    std::mutex mutex;
    QHash<QString, Listed> folders;
};
ListedFolders &listedFolders()
{
    static ListedFolders listed;
    return listed;
}

// The constructor's clean-up: the folder listed at its first write in the run, and the
// leftovers of `targetName` among those that listing found removed.
void removeLeftoversOnce(int folder, const QString &folderPath, const QString &targetName)
{
    struct stat st
    { };
    if (::fstat(folder, &st) != 0)
        return;
    ListedFolders &listed = listedFolders();
    QList<QByteArray> mine;
    {
        std::unique_lock lock(listed.mutex);
        auto it = listed.folders.find(folderPath);
        if (it == listed.folders.end() || it->device != st.st_dev || it->inode != st.st_ino) {
            // Known from now on: a write at the same time elsewhere in the folder does not list it too.
            listed.folders.insert(folderPath, Listed{st.st_dev, st.st_ino, {}});
            lock.unlock();
            QList<QByteArray> found = leftoverNames(folder);
            lock.lock();
            it = listed.folders.find(folderPath);
            if (it == listed.folders.end() || it->device != st.st_dev || it->inode != st.st_ino)
                return;
            it->names += found;
        }
        for (auto n = it->names.begin(); n != it->names.end();) {
            if (SafeFile::isTemporaryName(targetName, QFile::decodeName(*n))) {
                mine.append(*n);
                n = it->names.erase(n);
            } else {
                ++n;
            }
        }
    }
    QList<QByteArray> kept;
    for (const QByteArray &name : std::as_const(mine))
        if (removeLeftover(folder, name, SafeFile::kStaleSeconds) == Leftover::Kept)
            kept.append(name); // too young, or still held: looked at again at the next write
    if (kept.isEmpty())
        return;
    std::lock_guard lock(listed.mutex);
    const auto it = listed.folders.find(folderPath);
    if (it != listed.folders.end() && it->device == st.st_dev && it->inode == st.st_ino)
        it->names += kept;
}

} // namespace

QString previousKeptNotice(bool previousKept)
{
    return previousKept ? QStringLiteral(" O arquivo anterior foi mantido.") : QString();
}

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
    resolve(target);
    struct stat old
    { };
    const bool exists = ::fstatat(m_folder, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    m_replaces = exists;
    // What a killed run left for this target goes first.
    removeLeftoversOnce(m_folder, QFileInfo(m_destination).absolutePath(), QFile::decodeName(m_name));
    const QString stem = temporaryStem(QFile::decodeName(m_name));
    const QString folder = QFileInfo(m_destination).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + kMarker + randomPart() + kSuffix;
        const QByteArray local = QFile::encodeName(name);
        // A file replaced is open to the user alone until it takes the old file's mode below:
        // another user who opened it now would read the new bytes through that descriptor
        // whatever the mode became after. A new file gets what a plain new file gets.
        m_fd = ::openat(m_folder, local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        exists ? 0600 : 0666);
        if (m_fd >= 0) {
            m_temporaryName = local;
            m_temporary = QDir(folder).filePath(name);
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        ::close(m_folder);
        m_folder = -1;
        // The folder refuses a new file (no right to add one, a read-only disk, no room).
        refuse(errorCause(error, FileAction::CreateIn), error);
    }
    // Held until the rename, so another run's clean-up never takes a temporary still being
    // written: a second descriptor of the same open file keeps it once m_fd is closed.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_lock = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lock < 0) {
        const int error = errno;
        discard();
        ::close(m_folder);
        m_folder = -1;
        refuse(errorCause(error, FileAction::Write), error);
    }
    // A file replaced keeps who may read it.
    if (exists)
        ::fchmod(m_fd, old.st_mode & 07777);
}

void SafeFile::refuse(const QString &cause, int error) const
{
    // Refused before a byte was written: whatever file stands at the target is as it was.
    struct stat st
    { };
    const bool previous
        = m_replaces || (::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode));
    throw FileError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3.").arg(whatText(), shown(m_target), cause),
                    cause, error, previous);
}

void SafeFile::resolve(const QString &target)
{
    // Name by name, as the kernel resolves a path: each folder opened from the one before,
    // never by its whole path again, and each link met (a folder of the path or the target)
    // checked before it is followed. A link is kept a link: the file at the end of its chain
    // is the one replaced; ".." after a link goes where the system would go.
    // What is wrong on the way, said as it is (a folder that cannot be entered is no missing one).
    const auto fromSystem = [&](int error, bool ownFolder = false) { refuse(pathErrorCause(error, ownFolder), 0); };
    const auto notAFolder = [&] { fromSystem(ENOTDIR); };
    const auto aFolder = [&] { refuse(QStringLiteral("o caminho é uma pasta"), 0); };
    const auto fromRoot = [](QString *path) {
        *path = QStringLiteral("/");
        return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    };
    const auto child = [](const QString &folder, const QString &name) -> QString {
        if (folder.endsWith(QLatin1Char('/')))
            return folder + name;
        return folder + QLatin1Char('/') + name;
    };
    QString path;
    Descriptor dir;
    if (target.startsWith(QLatin1Char('/'))) {
        dir.reset(fromRoot(&path));
    } else {
        path = QDir::currentPath();
        dir.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!dir)
        fromSystem(errno);
    QStringList pending = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A name that must be a folder ("pasta/") is no file to write.
    if (target.endsWith(QLatin1Char('/')))
        pending.append(QStringLiteral("."));
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        const bool last = pending.isEmpty();
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            if (last)
                aFolder();
            if (part == QLatin1String("..")) {
                Descriptor up(::openat(dir.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!up)
                    fromSystem(errno);
                dir = std::move(up);
                const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
                path = slash <= 0 ? QStringLiteral("/") : path.left(slash);
            }
            continue;
        }
        const QByteArray local = QFile::encodeName(part);
        const QString here = child(path, part);
        struct stat st
        { };
        if (::fstatat(dir.get(), local.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT && last)
                st.st_mode = 0; // a new file
            else
                fromSystem(error, last);
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks)
                fromSystem(ELOOP);
            // In a shared folder (world-writable, sticky) a link is followed only when it is
            // the user's own or the folder owner's, as the kernel follows them: anyone may put
            // a link there, and through it the user's write would land on a file, or in a
            // folder, of the link's choosing.
            struct stat folder
            { };
            if (::fstat(dir.get(), &folder) == 0 && (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH)
                && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
                refuse(QStringLiteral("o link \"%1\" pertence a outro usuário numa pasta compartilhada e não é seguido")
                           .arg(shown(here)),
                       0);
            QByteArray to(PATH_MAX, Qt::Uninitialized);
            const ssize_t n = ::readlinkat(dir.get(), local.constData(), to.data(), size_t(to.size()));
            if (n < 0)
                fromSystem(errno);
            if (n == 0 || n >= to.size())
                fromSystem(n == 0 ? ENOENT : ENAMETOOLONG);
            to.truncate(n);
            const QString next = QFile::decodeName(to);
            QStringList parts = next.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (next.endsWith(QLatin1Char('/')))
                parts.append(QStringLiteral("."));
            pending = parts + pending;
            if (next.startsWith(QLatin1Char('/'))) {
                dir.reset(fromRoot(&path));
                if (!dir)
                    fromSystem(errno);
            }
            continue;
        }
        if (last) {
            if (S_ISDIR(st.st_mode))
                aFolder();
            m_folder = dir.release();
            m_name = local;
            m_destination = here;
            return;
        }
        if (!S_ISDIR(st.st_mode))
            notAFolder();
        // O_NOFOLLOW: a name turned into a link since it was looked at is not gone through.
        Descriptor next(::openat(dir.get(), local.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            fromSystem(errno);
        dir = std::move(next);
        path = here;
    }
    aFolder(); // "/" or an empty path
}

SafeFile::~SafeFile()
{
    if (!m_committed)
        discard();
    if (m_folder >= 0)
        ::close(m_folder);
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
    return m_error ? errorCause(m_error, FileAction::Write) : QString();
}

void SafeFile::fail(const QString &cause)
{
    if (m_cause.isEmpty() && !m_error)
        m_cause = cause;
    const QString text = this->cause();
    discard();
    throw FileError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3.").arg(whatText(), shown(m_target), text),
                    text, m_cause.isEmpty() ? m_error : 0, m_replaces);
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
    // Its close is checked too (a network file system reports there); m_lock keeps the lock.
    if (::close(fd) != 0) {
        m_error = errno;
        fail(QString());
    }
    if (::renameat(m_folder, m_temporaryName.constData(), m_folder, m_name.constData()) != 0) {
        m_error = errno;
        fail(QString());
    }
    m_committed = true;
    ::close(m_lock);
    m_lock = -1;
    // The new name on the disk too.
    const int dir = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (!m_temporaryName.isEmpty()) {
        ::unlinkat(m_folder, m_temporaryName.constData(), 0);
        m_temporaryName.clear();
        m_temporary.clear();
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

SafeFile::SafeFile(const QString &target, const QString &what, OnlyResolve)
    : m_target(target)
    , m_destination(target)
    , m_what(what)
{
    resolve(target);
}

int SafeFile::openExisting(const QString &target, int flags, const QString &what)
{
    const SafeFile f(target, what, OnlyResolve{});
    return ::openat(f.m_folder, f.m_name.constData(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
}

int SafeFile::openFolder(const QString &target, const QString &what)
{
    const SafeFile f(target, what, OnlyResolve{});
    return ::openat(f.m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (info.fileName().isEmpty())
        return 0;
    const Descriptor folder(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return 0;
    int removed = 0;
    for (const QByteArray &name : leftoverNames(folder.get()))
        if (isTemporaryName(info.fileName(), QFile::decodeName(name))
            && removeLeftover(folder.get(), name, minimumAgeSeconds) == Leftover::Removed)
            ++removed;
    return removed;
}

namespace {

// A read that failed, said with the file's name.
FileError readError(const QString &path, const BoundedRead &names, int error, const QString &text = QString())
{
    const QString what = names.what.isEmpty() ? QStringLiteral("o arquivo") : names.what;
    const QString cause = text.isEmpty() ? errorCause(error, FileAction::Read) : text;
    return FileError(QStringLiteral("Não foi possível ler %1 \"%2\": %3").arg(what, shown(path), cause), cause, error);
}

} // namespace

QByteArray readBounded(const QString &path, qint64 limit, const BoundedRead &names, struct stat *opened)
{
    // Never waits on the open (a FIFO with no writer, a device): what is not a plain file
    // is refused before anything is read from it.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd)
        throw readError(path, names, errno);
    return readBounded(fd.get(), path, limit, names, opened);
}

QByteArray readBounded(int fd, const QString &path, qint64 limit, const BoundedRead &names, struct stat *opened)
{
    const QString what = names.what.isEmpty() ? QStringLiteral("o arquivo") : names.what;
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
    const auto cannotRead
        = [&](int error, const QString &text = QString()) { return readError(path, names, error, text); };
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
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, off_t(bytes.size()));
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
