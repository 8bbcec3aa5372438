#include "platform/IniFile.h"

#include "platform/ErrorCause.h"
#include "platform/SafeFile.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

const QString kWhat = QStringLiteral("o arquivo de configuração");
const BoundedRead kNames{kWhat, QStringLiteral("um arquivo de configuração"), QString()};

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString writeCause(int error) { return errorCause(error, FileAction::Write); }

IniError writeError(const QString &path, const QString &cause, const QString &left)
{
    return IniError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3.%4").arg(kWhat, shown(path), cause, left));
}

// What a failed write left, for the end of its message.
const QString kLeftAsItWas = QStringLiteral(" O arquivo ficou como estava.");

// How long a change waits for another program's change of the same file, and a read for a
// rewrite in place under way (a rewrite takes milliseconds; a lock held longer is not released
// soon). A read that gave up sooner would take a half-written file for the settings.
constexpr std::chrono::milliseconds kWriteWait(10'000);

QString busyCause()
{
    return QStringLiteral("outro programa mantém o arquivo bloqueado há mais de %1 segundos")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(kWriteWait).count());
}

// A read that could not be done, said as a failed change says it.
IniError readError(const QString &path, const QString &cause)
{
    return IniError(QStringLiteral("Não foi possível ler %1 \"%2\": %3.").arg(kWhat, shown(path), cause));
}

// The cause a FileError gives (already in the user's words), for a message of ours.
QString causeOf(const FileError &e, FileAction action)
{
    return e.cause().isEmpty() ? errorCause(e.error(), action) : e.cause();
}

// A descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An advisory lock (flock) on the profile file itself, for as long as the object lives.
// Exclusive over a change's read, change and write: two programs (or two threads) writing one
// file take turns, and each reads what the other wrote, so neither mixes its bytes with the
// other's in place nor puts a stale copy over the other's change. Shared over a read of the
// file, which then never sees a rewrite in place half done. The file is opened as the writer
// opens it (SafeFile::openExisting: every name of the path taken in turn, another user's link
// in a shared folder refused with a FileError), and what is read under the lock is read through
// the descriptor locked: the file locked is the file read, whatever its name comes to hold. A
// file replaced (renamed over) while the lock was awaited is locked again under its name. For a
// missing file a change locks its folder instead (nothing is made to hold the lock), until the
// file is there.
class FileLock
{
public:
    enum class Mode : quint8 { Read, Write };

    FileLock(const QString &path, Mode mode)
    {
        m_deadline = std::chrono::steady_clock::now() + kWriteWait;
        const int operation = mode == Mode::Write ? LOCK_EX : LOCK_SH;
        while (std::chrono::steady_clock::now() < m_deadline) {
            // For writing where it may be: a network file system takes an exclusive lock only
            // on a file open for writing.
            const int access = mode == Mode::Write ? O_RDWR : O_RDONLY;
            Descriptor fd(SafeFile::openExisting(path, access | O_NONBLOCK, kWhat));
            if (fd.get() < 0 && access == O_RDWR && errno != ENOENT && errno != ELOOP)
                fd = Descriptor(SafeFile::openExisting(path, O_RDONLY | O_NONBLOCK, kWhat));
            // A link put at the name after it was looked at: the name is looked at again.
            if (fd.get() < 0 && errno == ELOOP)
                continue;
            if (fd.get() < 0 && errno == ENOENT && mode == Mode::Write) {
                Descriptor folder(SafeFile::openFolder(path, kWhat));
                if (folder.get() < 0 || !take(folder.get(), operation))
                    return;
                if (!exists(path)) {
                    m_folder = folder.release();
                    return;
                }
                // Made meanwhile: its own lock, then.
                continue;
            }
            // Missing, or no right to open it: the read or the write says what follows.
            if (fd.get() < 0) {
                m_error = errno;
                return;
            }
            struct stat st
            { };
            if (::fstat(fd.get(), &st) != 0) {
                m_error = errno;
                return;
            }
            // Not a plain file (a FIFO, a device): not locked; the read refuses it.
            if (!S_ISREG(st.st_mode)) {
                m_fd = fd.release();
                return;
            }
            if (!take(fd.get(), operation)) {
                // A file system without locks: read and written unlocked, as before.
                if (!m_busy)
                    m_fd = fd.release();
                return;
            }
            // Still the file under that name: not replaced, nor a link put there, meanwhile.
            const Descriptor now(SafeFile::openExisting(path, O_PATH, kWhat));
            struct stat there
            { };
            if (now.get() >= 0 && ::fstat(now.get(), &there) == 0 && sameFile(there, st)) {
                m_fd = fd.release();
                return;
            }
            // Replaced while we waited: the file now under that name is the one to lock.
        }
        m_busy = true;
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_folder >= 0)
            ::close(m_folder);
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // The file, open for reading (and locked, on a file system that locks); -1 when it is
    // missing (then its folder may be locked instead) or could not be opened (error()).
    int fd() const { return m_fd; }
    // Why the file could not be opened; 0 when it was, or its folder was locked.
    int error() const { return m_error; }
    // Another program held the file locked for the whole wait.
    bool busy() const { return m_busy; }

private:
    // Locks `fd` before the deadline; false when it cannot: still locked by another at the
    // deadline (busy), or a file system without locks.
    bool take(int fd, int operation)
    {
        std::chrono::microseconds pause(200);
        while (::flock(fd, operation | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= m_deadline) {
                m_busy = error == EWOULDBLOCK;
                return false;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20'000));
        }
        return true;
    }

    static bool exists(const QString &path)
    {
        const Descriptor fd(SafeFile::openExisting(path, O_PATH, kWhat));
        return fd.get() >= 0 || errno != ENOENT;
    }

    std::chrono::steady_clock::time_point m_deadline;
    int m_fd = -1;
    int m_folder = -1;
    int m_error = 0;
    bool m_busy = false;
};

// `bytes[from..]` at offset `from`.
bool writeAt(int fd, const QByteArray &bytes, qsizetype from)
{
    qsizetype done = from;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// The whole file as it is now; false (errno set) when it cannot be read.
bool readWhole(int fd, QByteArray *out)
{
    struct stat st
    { };
    if (::fstat(fd, &st) != 0)
        return false;
    out->resize(qsizetype(st.st_size));
    for (qsizetype done = 0; done < out->size();) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(out->size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            out->truncate(done);
            break;
        }
        done += n;
    }
    return true;
}

// On a copy-on-write file system every block written takes new room, even inside the file,
// and a reservation (posix_fallocate) holds nothing for it.
bool copyOnWrite(int fd)
{
    struct statfs fs
    { };
    if (::fstatfs(fd, &fs) != 0)
        return false;
    constexpr unsigned long kBtrfs = 0x9123683E, kBcachefs = 0xCA451A4E, kZfs = 0x2FC12FC1;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == kBtrfs || type == kBcachefs || type == kZfs;
}

// The file rewritten in place, for a folder that takes no new file beside it or a shared
// folder that lets the file be written but not replaced. Only the bytes from the first one
// that changes are written. What the file held is not lost to a lack of room: the new size
// is reserved on the disk before a byte changes (on a copy-on-write file system, the room for
// every byte written must be free), and a write that fails all the same puts the old bytes
// back. After a failure the message says what the file holds as read back, never a guess.
// Only the file `read` names (the one read under the change's lock; null: none was) is
// written: false, nothing written, when the name holds another file by now. `written`
// receives the status of the file as written, when `known`.
bool rewriteInPlace(const QString &path, const QByteArray &bytes, const struct stat *read, struct stat *written,
                    bool *known)
{
    // Opened as the writer takes a path: in a shared folder the file's owner may have put a
    // link in its place since, and the user's bytes would land on the file it points at.
    Descriptor file;
    try {
        file = Descriptor(SafeFile::openExisting(path, O_RDWR | O_NONBLOCK, kWhat));
    } catch (const FileError &e) {
        throw writeError(path, causeOf(e, FileAction::Write), kLeftAsItWas);
    }
    const int fd = file.get();
    // Gone, or a link put at the name after it was looked at: not the file read.
    if (fd < 0 && (errno == ENOENT || errno == ELOOP))
        return false;
    if (fd < 0)
        throw writeError(path, writeCause(errno), kLeftAsItWas);
    struct stat st
    { };
    if (::fstat(fd, &st) != 0)
        throw writeError(path, writeCause(errno), kLeftAsItWas);
    if (!read || !sameFile(st, *read))
        return false;
    QByteArray old;
    if (!readWhole(fd, &old))
        throw writeError(path, errorCause(errno, FileAction::Read), kLeftAsItWas);
    qsizetype from = 0;
    while (from < old.size() && from < bytes.size() && old.at(from) == bytes.at(from))
        ++from;
    if (from == old.size() && from == bytes.size()) {
        *written = st;
        *known = true;
        return true;
    }
    // Nothing was changed yet: the file is as it was.
    const auto refused = [&](int error) { return writeError(path, writeCause(error), kLeftAsItWas); };
    if (copyOnWrite(fd)) {
        struct statvfs vfs
        { };
        const qint64 block = qMax<qint64>(4096, qint64(st.st_blksize));
        // The blocks written, and room for the file system's own records of them.
        const qint64 needed = (qint64(bytes.size() - from) + block - 1) / block * block + 64 * 1024;
        if (::fstatvfs(fd, &vfs) == 0 && qint64(vfs.f_bavail) * qint64(vfs.f_frsize) < needed)
            throw refused(ENOSPC);
    }
    int error = 0;
    if (bytes.size() > old.size())
        error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (error == 0) {
        if (!writeAt(fd, bytes, from) || (bytes.size() < old.size() && ::ftruncate(fd, off_t(bytes.size())) != 0)
            || ::fsync(fd) != 0)
            error = errno;
        else {
            *known = ::fstat(fd, written) == 0;
            return true;
        }
    }
    // Put back what changed, then say what the file holds now.
    (void)writeAt(fd, old, from);
    (void)::ftruncate(fd, off_t(old.size()));
    (void)::fsync(fd);
    QByteArray now;
    QString left;
    if (!readWhole(fd, &now))
        left = QStringLiteral(" Não foi possível ler o arquivo de novo para saber o que ele contém: %1.")
                   .arg(errorCause(errno, FileAction::Read));
    else if (now == old)
        left = kLeftAsItWas;
    else if (now == bytes)
        left = QStringLiteral(" O arquivo ficou com a alteração, mas sua gravação no disco não foi confirmada.");
    else
        left = QStringLiteral(" O arquivo ficou danificado: o conteúdo anterior não pôde ser restaurado.");
    throw writeError(path, writeCause(error), left);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimBlanks(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.sliced(b, e - b);
}

QString decodeText(QByteArrayView bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : fromWin1252(bytes.data(), bytes.size());
}

// "[name]" (anything after the bracket is ignored); false when not a header.
bool sectionOf(QByteArrayView line, QString *name, bool utf8)
{
    const QByteArrayView t = trimBlanks(line);
    if (!t.startsWith('['))
        return false;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    *name = decodeText(trimBlanks(t.sliced(1, close - 1)), utf8);
    return true;
}

// "key=value": the key and where the value starts; false for comments and other lines.
bool keyOf(QByteArrayView line, bool utf8, QString *key, qsizetype *valueAt)
{
    const QByteArrayView t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('['))
        return false;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    const QByteArrayView k = trimBlanks(line.first(eq));
    if (k.isEmpty())
        return false;
    *key = decodeText(k, utf8);
    *valueAt = eq + 1;
    return true;
}

QString valueOf(QByteArrayView line, qsizetype valueAt, bool utf8)
{
    QByteArrayView v = trimBlanks(line.sliced(valueAt));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return decodeText(v, utf8);
}

// Blank lines and comments at the end of a section lead into the next one.
bool isContent(QByteArrayView line)
{
    const QByteArrayView t = trimBlanks(line);
    return !t.isEmpty() && !t.startsWith(';');
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void checkText(const QString &what, const QString &text, const QString &path)
{
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw IniError(QStringLiteral("Não é possível gravar no arquivo de configuração \"%1\": %2 "
                                      "contém uma quebra de linha.")
                           .arg(path, what));
}

void checkName(const QString &what, const QString &name, const QString &path)
{
    checkText(what, name, path);
    if (name.trimmed().isEmpty())
        throw IniError(QStringLiteral("Não é possível gravar no arquivo de configuração \"%1\": %2 "
                                      "está vazio.")
                           .arg(path, what));
}

} // namespace

// The last parse of each profile file the process read, checked against the file before
// each use. Identity (device, inode), size and both times must match; a file whose last
// change is too recent for its times to tell a later change apart (file systems keep
// them in steps of up to two seconds) is read again and compared with what was parsed,
// though not parsed again when the bytes are the same.
class IniCache
{
public:
    using Parsed = IniFile::Parsed;

    // `key` is the file's absolute path and `local` its name for the system calls. `locked`:
    // the lock of the caller's change (the file it holds is the one read); null for a read of
    // its own.
    static std::shared_ptr<const Parsed> load(const QString &path, const QString &key, const QByteArray &local,
                                              const FileLock *locked)
    {
        if (locked)
            return read(path, key, *locked);
        // The common case first, with no lock: one stat.
        if (auto parsed = cached(path, key, local))
            return parsed;
        // The file itself is read: not while another program rewrites it in place (a half
        // written file is never the settings), and never through another user's link.
        std::optional<FileLock> reading;
        try {
            reading.emplace(path, FileLock::Mode::Read);
        } catch (const FileError &e) {
            forget(key);
            throw readError(path, causeOf(e, FileAction::Read));
        }
        if (reading->busy()) {
            forget(key);
            throw readError(path, busyCause());
        }
        return read(path, key, *reading);
    }

    // After our own write: what we wrote is the file's parse. `st`: the status of the file
    // written; null when not known (the file is then read at its next use).
    static void written(const QString &key, const struct stat *st, const QByteArray &bytes,
                        std::shared_ptr<const Parsed> parsed)
    {
        if (!st) {
            forget(key);
            return;
        }
        QMutexLocker lock(&mutex());
        store(key, Stamp::of(*st), bytes, std::move(parsed));
    }

    // Only a plain file is a profile file: a FIFO or a device would hold the module (or feed
    // it without end), a folder is no file at all.
    static IniError notAFile(const QString &path) { return readError(path, QStringLiteral("não é um arquivo comum")); }

private:
    static void forget(const QString &key)
    {
        QMutexLocker lock(&mutex());
        table().remove(key);
    }

    // The parse kept for what the name holds now, when the file has not changed since and is
    // not so recent that its times could hide a change: one stat, no open. Null when the
    // file must be read; a missing file reads as empty.
    static std::shared_ptr<const Parsed> cached(const QString &path, const QString &key, const QByteArray &local)
    {
        QMutexLocker lock(&mutex());
        auto &entries = table();
        struct stat st
        { };
        if (::stat(local.constData(), &st) != 0) {
            entries.remove(key);
            return std::make_shared<const Parsed>();
        }
        if (!S_ISREG(st.st_mode)) {
            entries.remove(key);
            throw notAFile(path);
        }
        const auto it = entries.find(key);
        if (it != entries.end() && !it->racy && it->stamp == Stamp::of(st))
            return it->parsed;
        return nullptr;
    }

    // The file `lock` holds, read through its descriptor (the parse kept when it has not
    // changed).
    static std::shared_ptr<const Parsed> read(const QString &path, const QString &key, const FileLock &lock)
    {
        QMutexLocker guard(&mutex());
        auto &entries = table();
        // Missing, or a file that cannot be opened (no right to read it): read as missing,
        // as on Windows.
        if (lock.fd() < 0) {
            entries.remove(key);
            return std::make_shared<const Parsed>();
        }
        struct stat st
        { };
        if (::fstat(lock.fd(), &st) != 0) {
            entries.remove(key);
            throw readError(path, errorCause(errno, FileAction::Read));
        }
        if (!S_ISREG(st.st_mode)) {
            entries.remove(key);
            throw notAFile(path);
        }
        auto it = entries.find(key);
        if (it != entries.end() && !it->racy && it->stamp == Stamp::of(st))
            return it->parsed;
        QByteArray bytes;
        try {
            bytes = readBounded(lock.fd(), path, IniFile::kMaximumBytes, kNames);
        } catch (const FileTooLarge &e) {
            entries.remove(key);
            throw IniError(e.message());
        } catch (const FileError &e) {
            // Open but not to be read (a disk error): said, never taken for an empty file.
            entries.remove(key);
            throw IniError(e.message() + QLatin1Char('.'));
        }
        const Stamp stamp = Stamp::of(st);
        it = entries.find(key);
        if (it != entries.end() && it->stamp == stamp && bytes.size() == it->size && qHash(bytes) == it->hash) {
            it->racy = racy(stamp);
            return it->parsed;
        }
        return store(key, stamp, bytes, std::make_shared<const Parsed>(IniFile::parse(bytes)));
    }

    struct Stamp
    {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        qint64 mtime = 0; // nanoseconds
        qint64 ctime = 0;
        static qint64 ns(const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }
        static Stamp of(const struct stat &st)
        {
            return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
        }
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    struct Entry
    {
        Stamp stamp;
        std::shared_ptr<const Parsed> parsed;
        qsizetype size = 0;
        size_t hash = 0;
        bool racy = true;
    };

    static bool racy(const Stamp &stamp)
    {
        constexpr qint64 kWindow = 3'000'000'000; // coarser than any file system's time step
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return Stamp::ns(now) - stamp.mtime < kWindow;
    }

    static std::shared_ptr<const Parsed> store(const QString &key, const Stamp &stamp, const QByteArray &bytes,
                                               std::shared_ptr<const Parsed> parsed)
    {
        auto &entries = table();
        // A handful of files is the normal case; never grow without bound.
        if (entries.size() >= 32 && !entries.contains(key))
            entries.clear();
        entries.insert(key, Entry{stamp, parsed, bytes.size(), qHash(bytes), racy(stamp)});
        return parsed;
    }

    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QHash<QString, Entry> &table()
    {
        static QHash<QString, Entry> t;
        return t;
    }
};

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    // An absolute name means the same file whatever the current folder: worked out once.
    if (QDir::isAbsolutePath(path)) {
        m_key = QFileInfo(path).absoluteFilePath();
        m_local = QFile::encodeName(path);
    }
}

QString IniFile::key() const { return m_key.isEmpty() ? QFileInfo(m_path).absoluteFilePath() : m_key; }

QByteArray IniFile::local() const { return m_local.isEmpty() ? QFile::encodeName(m_path) : m_local; }

QByteArray IniFile::Parsed::encode(const QString &text) const { return utf8 ? text.toUtf8() : toWin1252(text); }

void IniFile::Parsed::index()
{
    info.clear();
    info.reserve(lines.size());
    for (const Line &l : lines) {
        LineInfo i;
        if (sectionOf(l.text, &i.name, utf8))
            i.kind = Kind::Section;
        else if (keyOf(l.text, utf8, &i.name, &i.valueAt))
            i.kind = Kind::Key;
        info.append(std::move(i));
    }
}

QByteArray IniFile::Parsed::bytes() const
{
    QByteArray out = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const Line &l : lines)
        out += l.text + l.eol;
    return out;
}

std::shared_ptr<const IniFile::Parsed> IniFile::load() const { return IniCache::load(m_path, key(), local(), nullptr); }

IniFile::Parsed IniFile::parse(QByteArray bytes)
{
    Parsed p;
    p.exists = true;
    // A file saved by an editor as UTF-8 with a byte-order mark keeps that form.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        p.utf8 = true;
        bytes.remove(0, 3);
    }
    bool eolSeen = false;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = bytes.mid(pos);
            pos = bytes.size();
        } else {
            qsizetype end = nl;
            if (end > pos && bytes.at(end - 1) == '\r')
                --end;
            line.text = bytes.mid(pos, end - pos);
            line.eol = bytes.mid(end, nl + 1 - end);
            pos = nl + 1;
            if (!eolSeen) {
                p.eol = line.eol;
                eolSeen = true;
            }
        }
        p.lines.append(line);
    }
    p.index();
    return p;
}

void IniFile::change(const std::function<bool(Parsed &)> &edit)
{
    // What the name holds is checked first: a FIFO or a device is never opened for writing.
    struct stat st
    { };
    if (::stat(local().constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw IniCache::notAFile(m_path);
    // The file written in place is the one read under the lock; another one found under the
    // name by then (put there by a program that takes no lock, or by the owner of a shared
    // folder's file) is read again under its own lock, a few times, and then the change is
    // refused.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::optional<FileLock> lock;
        try {
            lock.emplace(m_path, FileLock::Mode::Write);
        } catch (const FileError &e) {
            throw writeError(m_path, causeOf(e, FileAction::Write), kLeftAsItWas);
        }
        if (lock->busy())
            throw writeError(m_path, busyCause(), kLeftAsItWas);
        // There but not to be read: a change would put one key in place of all it holds.
        if (lock->fd() < 0 && lock->error() != 0 && lock->error() != ENOENT)
            throw writeError(m_path, errorCause(lock->error(), FileAction::Read), kLeftAsItWas);
        // Read again under the lock: what another program wrote until now is kept.
        Parsed p = *IniCache::load(m_path, key(), local(), &*lock);
        if (!edit(p))
            return;
        struct stat read
        { };
        const bool wasRead = lock->fd() >= 0 && ::fstat(lock->fd(), &read) == 0;
        if (save(p, wasRead ? &read : nullptr))
            return;
    }
    throw writeError(m_path, QStringLiteral("o arquivo foi trocado por outro enquanto era gravado"), kLeftAsItWas);
}

bool IniFile::save(Parsed &p, const struct stat *read) const
{
    p.index();
    const QByteArray bytes = p.bytes();
    struct stat st
    { };
    const bool exists = ::stat(local().constData(), &st) == 0 && S_ISREG(st.st_mode);
    // A file that was not there before a failed write is not there after it.
    const QString left = exists ? kLeftAsItWas : QString();
    const auto causeIn = [](const FileError &e) { return causeOf(e, FileAction::Write); };
    bool inPlace = false;
    std::optional<SafeFile> file;
    try {
        file.emplace(m_path, kWhat);
    } catch (const FileError &e) {
        // A folder that takes no temporary beside the file (no right to add files, no inode
        // left) while the file itself may be written: the file is rewritten in place.
        inPlace = exists && (e.error() == EACCES || e.error() == EPERM || e.error() == ENOSPC || e.error() == EDQUOT);
        if (!inPlace)
            throw writeError(m_path, causeIn(e), left);
    }
    if (file) {
        file->write(bytes);
        try {
            file->commit();
        } catch (const FileError &e) {
            // A shared folder (sticky) lets only the file's owner replace it, while its mode may
            // let others write it: then in place.
            inPlace = exists && (e.error() == EPERM || e.error() == EACCES);
            if (!inPlace)
                throw writeError(m_path, causeIn(e), left);
        }
    }
    // The status of the file written, for the cache (not known: the file is read at its next use).
    struct stat written
    { };
    bool known = false;
    if (inPlace) {
        if (!rewriteInPlace(m_path, bytes, read, &written, &known))
            return false;
    } else {
        known = ::stat(local().constData(), &written) == 0;
    }
    p.exists = true;
    IniCache::written(key(), known ? &written : nullptr, bytes, std::make_shared<const Parsed>(p));
    return true;
}

bool IniFile::findSection(const Parsed &p, const QString &section, int *first, int *end)
{
    for (int i = 0; i < p.info.size(); ++i) {
        if (p.info.at(i).kind != Kind::Section || !same(p.info.at(i).name, section))
            continue;
        int j = i + 1;
        while (j < p.info.size() && p.info.at(j).kind != Kind::Section)
            ++j;
        *first = i;
        *end = j;
        return true;
    }
    return false;
}

int IniFile::lastContent(const Parsed &p, int first, int end)
{
    int last = first;
    for (int j = first + 1; j < end; ++j)
        if (isContent(p.lines.at(j).text))
            last = j;
    return last;
}

int IniFile::findKey(const Parsed &p, int first, int end, const QString &key)
{
    for (int i = first + 1; i < end; ++i)
        if (p.info.at(i).kind == Kind::Key && same(p.info.at(i).name, key))
            return i;
    return -1;
}

QString IniFile::valueAt(const Parsed &p, int line)
{
    return valueOf(p.lines.at(line).text, p.info.at(line).valueAt, p.utf8);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto parsed = load();
    const Parsed &p = *parsed;
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return defaultValue;
    const int i = findKey(p, first, end, key);
    if (i < 0)
        return defaultValue;
    return valueAt(p, i);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString s = readString(section, key).trimmed();
    if (s.isEmpty())
        return defaultValue;
    bool ok = false;
    int v = 0;
    if (s.startsWith(QLatin1Char('$')))
        v = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    int first = 0, end = 0;
    return findSection(*load(), section, &first, &end);
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    const auto parsed = load();
    const Parsed &p = *parsed;
    int first = 0, end = 0;
    return findSection(p, section, &first, &end) && findKey(p, first, end, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    const auto parsed = load();
    for (const LineInfo &i : parsed->info)
        if (i.kind == Kind::Section)
            out.append(i.name);
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList out;
    for (const auto &kv : readSectionValues(section))
        out.append(kv.first);
    return out;
}

QList<QPair<QString, QString>> IniFile::readSectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    const auto parsed = load();
    const Parsed &p = *parsed;
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return out;
    for (int i = first + 1; i < end; ++i)
        if (p.info.at(i).kind == Kind::Key)
            out.append({p.info.at(i).name, valueAt(p, i)});
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkName(QStringLiteral("o nome da seção"), section, m_path);
    checkName(QStringLiteral("o nome da chave"), key, m_path);
    checkText(QStringLiteral("o valor de %1").arg(key), value, m_path);
    if (section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))
        || key.trimmed().startsWith(QLatin1Char(';')) || key.trimmed().startsWith(QLatin1Char('[')))
        throw IniError(QStringLiteral("Não é possível gravar no arquivo de configuração \"%1\": nome "
                                      "inválido \"%2\".")
                           .arg(m_path, section.contains(QLatin1Char(']')) ? section : key));
    change([&](Parsed &p) {
        const QByteArray newValue = p.encode(value);
        int first = 0, end = 0;
        if (findSection(p, section, &first, &end)) {
            const int i = findKey(p, first, end, key);
            if (i >= 0) {
                // Keep the key and its spacing as they are; replace what follows "=".
                p.lines[i].text = p.lines[i].text.left(p.info.at(i).valueAt) + newValue;
            } else {
                // After the last key of the section (or its header), before the blank lines and
                // comments that lead into the next section.
                const int after = lastContent(p, first, end);
                if (p.lines[after].eol.isEmpty())
                    p.lines[after].eol = p.eol;
                p.lines.insert(after + 1, Line{p.encode(key) + '=' + newValue, p.eol});
            }
        } else {
            if (!p.lines.isEmpty() && p.lines.last().eol.isEmpty())
                p.lines.last().eol = p.eol;
            p.lines.append(Line{'[' + p.encode(section) + ']', p.eol});
            p.lines.append(Line{p.encode(key) + '=' + newValue, p.eol});
        }
        return true;
    });
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // Nothing to take out: no lock, no write.
    if (!keyExists(section, key))
        return;
    change([&](Parsed &p) {
        int first = 0, end = 0;
        if (!findSection(p, section, &first, &end))
            return false;
        const int i = findKey(p, first, end, key);
        if (i < 0)
            return false;
        p.lines.removeAt(i);
        return true;
    });
}

void IniFile::eraseSection(const QString &section)
{
    if (!sectionExists(section))
        return;
    change([&](Parsed &p) {
        int first = 0, end = 0;
        if (!findSection(p, section, &first, &end))
            return false;
        p.lines.remove(first, lastContent(p, first, end) + 1 - first);
        return true;
    });
}

} // namespace platform
