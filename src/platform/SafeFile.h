#pragma once
// Every file the module writes for the user goes through here: the bytes go to a temporary
// file beside the target (".<target name>.merax-" + eight random letters and digits +
// ".tmp": hidden, and in a form no person gives a file), which is checked (every byte
// taken, flushed to the disk, its size, its close) and only then renamed over the target.
// The temporary is open to no one but the user from its creation until it has the target's
// mode, so a private file's new content is never readable by others.
// Every link on the way is followed as the kernel follows it, folders of the path included,
// and a link at the target to the end of its chain, the file there replaced; in a shared
// folder (world-writable, sticky) a link owned by neither the user nor the folder's owner is
// refused, wherever it stands in the path. The folder found is held open, so the temporary
// is made and renamed in that folder even when a name on the way changes meanwhile.
// A failure anywhere keeps the old target as it was and removes the temporary; the error
// names the cause in the user's words with the C library's after it ("não há espaço livre no
// disco (No space left on device)", ErrorCause.h), the same on every machine whatever its
// locale, and says whether an earlier file was there to be kept.
//
// Also the one bounded reader of the files users hand the module (code lists, exchange
// files, layouts, plans, profile files): only a regular file is read, opened without
// waiting (a FIFO never holds the module); a file beyond the cap is refused before it is
// read, and no more than the cap is ever read even when the file grows meanwhile.
#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QIODevice;
struct stat;

namespace platform {

// A file that could not be written or read; cause() is the reason alone, message() the
// whole sentence for the user.
class FileError : public std::runtime_error
{
public:
    FileError(const QString &message, const QString &cause, int error = 0, bool previousKept = false)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_cause(cause)
        , m_error(error)
        , m_previousKept(previousKept)
    { }
    const QString &message() const { return m_message; }
    const QString &cause() const { return m_cause; }
    // The system's error number when the system gave the cause; 0 otherwise.
    int error() const { return m_error; }
    // A failed write: a file stood at the target before, and keeps its bytes. False when there
    // was none (nor for a read).
    bool previousKept() const { return m_previousKept; }

private:
    QString m_message;
    QString m_cause;
    int m_error = 0;
    bool m_previousKept = false;
};

// The sentence every refused write of a file for the user ends with when a file stood at the
// target and keeps its bytes (FileError::previousKept, SafeFile::replacesExisting):
// " O arquivo anterior foi mantido."; empty when none was there.
QString previousKeptNotice(bool previousKept);

// The text of a system error number as the C library gives it untranslated.
QString systemErrorText(int error);

class SafeFile
{
public:
    // Creates the temporary beside `target`. Raises FileError when the folder does not
    // exist, the target is a folder, a link on the way is refused, or no file can be
    // created there. `what` names the
    // file for the messages ("o arquivo", "a planilha"); empty: "o arquivo".
    explicit SafeFile(const QString &target, const QString &what = QString());
    // Not committed: the temporary is removed and the target left as it was.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    const QString &target() const { return m_target; }
    // For a library that writes a path itself (it may truncate and rewrite the file);
    // commitWrittenByPath() then checks what it left there.
    const QString &temporaryPath() const { return m_temporary; }

    // Appends bytes; false once any write failed (the first failure's cause is kept).
    bool write(const QByteArray &bytes);
    // Hands what write() holds to the file now (a line that must be known written or
    // refused at once); false once any write failed.
    bool flush();
    // A device over write(), for writers that take one (QPdfWriter). Owned here.
    QIODevice *device();

    bool failed() const { return m_error != 0 || !m_cause.isEmpty(); }
    // A file stood at the target when the writer started: a failure leaves it as it was.
    bool replacesExisting() const { return m_replaces; }
    // The first failure's cause, in the user's words; empty when none.
    QString cause() const;

    // Puts the bytes written through write()/device() in place of the target. Raises
    // FileError naming the cause; the target then keeps its old bytes.
    void commit();
    // The same for a temporary written by another writer through temporaryPath(): it must
    // be a non-empty regular file.
    void commitWrittenByPath();
    // Drops what was written.
    void discard();
    bool committed() const { return m_committed; }

    // Removes temporaries that killed runs left beside `target`: regular files of this
    // user, named exactly as this writer names its temporaries of that target, not changed
    // for `minimumAgeSeconds` and not locked by a run still writing them. Any other name,
    // however close, is the user's and stays. The number removed.
    static int removeStaleTemporaries(const QString &target, int minimumAgeSeconds);
    // The age after which the constructor takes a temporary of its target for a killed run's.
    // The constructor lists a folder only at its first write there in the run (a folder may
    // hold many thousands of files) and keeps the leftovers' names it saw, of every target
    // there; each later write of a target takes those of its own.
    static constexpr int kStaleSeconds = 30 * 60;
    static bool isTemporaryName(const QString &targetName, const QString &name);

    // Writes `bytes` as the whole new content of `target`. Raises FileError.
    static void writeWhole(const QString &target, const QByteArray &bytes, const QString &what = QString());

    // Opens the file `target` names for a write in place (`flags`, e.g. O_RDWR), its path taken
    // name by name as the constructor takes it (every link on the way checked) and its last
    // name opened without following a link made there meanwhile. Raises FileError when a
    // link or folder on the way is refused; -1 with errno set when the open itself fails.
    static int openExisting(const QString &target, int flags, const QString &what = QString());
    // The folder of that file, found the same way, opened for reading (a lock on a file not made
    // yet is taken on it). Raises FileError as openExisting does; -1 with errno set when the
    // open itself fails.
    static int openFolder(const QString &target, const QString &what = QString());

private:
    struct OnlyResolve
    { };
    SafeFile(const QString &target, const QString &what, OnlyResolve);
    void resolve(const QString &target);
    [[noreturn]] void refuse(const QString &cause, int error) const;
    bool flushBuffer();
    void finish(bool checkSize);
    [[noreturn]] void fail(const QString &cause);
    QString whatText() const;

    class Device;
    QString m_target; // as the caller named it, for the messages
    QString m_destination; // the file replaced: the target, or the file a link of that name points at
    QString m_what;
    int m_folder = -1; // the destination's folder, held (O_PATH) from the path's resolution on
    QByteArray m_name; // the destination's name in that folder
    QString m_temporary;
    QByteArray m_temporaryName; // its name in the folder
    int m_fd = -1;
    int m_lock = -1; // the temporary's lock, held until its rename or removal (m_fd closes before)
    QByteArray m_buffer;
    qint64 m_written = 0; // bytes handed to the file so far
    int m_error = 0;
    QString m_cause;
    bool m_committed = false;
    bool m_replaces = false;
    std::unique_ptr<Device> m_device;
};

// Reads a whole file of at most `limit` bytes. Raises FileError when it cannot be opened
// or read, and FileTooLarge when it holds more (checked before reading, and again while
// reading, so a growing or endless file is cut off at the cap).
class FileTooLarge : public FileError
{
public:
    FileTooLarge(const QString &message, qint64 size, qint64 limit, const QString &cause = QString())
        : FileError(message, cause)
        , m_size(size)
        , m_limit(limit)
    { }
    qint64 size() const { return m_size; }
    qint64 limit() const { return m_limit; }

private:
    qint64 m_size;
    qint64 m_limit;
};

struct BoundedRead
{
    // The file in the messages, with its article: "a lista de códigos MERAX", "o layout".
    QString what;
    // What the cap is for, with its article: "uma lista de códigos", "um layout".
    QString kind;
    // The setting that moves the cap, named in the refusal; empty for a fixed cap.
    QString setting;
};

// Opened without waiting (a FIFO or a device is never waited for) and read only when it is
// a regular file; anything else is refused with a message that names it. `opened`, when
// given, receives the file's status as opened.
QByteArray readBounded(const QString &path, qint64 limit, const BoundedRead &names, struct stat *opened = nullptr);
// The same for a file already open (`fd`, left open, read from its start); `path` names it in
// the messages.
QByteArray readBounded(int fd, const QString &path, qint64 limit, const BoundedRead &names,
                       struct stat *opened = nullptr);

} // namespace platform
