#pragma once
// Profile files (INI) with the semantics the suite's shared files have on Windows:
// section and key names compared ignoring case; a value is trimmed and loses one pair
// of surrounding quotes when read; every write goes to disk at once and changes only
// its own line (a new key goes at the end of its section, a new section at the end of
// the file), so comments, blank lines, order, other sections and the file's line ends
// stay as they were, byte for byte. Text is Windows-1252 on disk (a file that begins
// with a UTF-8 byte-order mark is read and written as UTF-8). Lines before the
// first section and lines beginning with ';' are comments.
//
// Every call sees the file as it is on disk, so changes made by another program are seen
// as they are on Windows; the file is parsed once per change (the process keeps the last
// parse of each file and checks the file's identity, size and times before using it).
#include "platform/IniError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct stat;

namespace platform {

class IniFile
{
public:
    explicit IniFile(const QString &path);

    // A profile file is read whole; one beyond this size is refused (IniError) rather than
    // read. The suite's files are a few kilobytes.
    static constexpr qint64 kMaximumBytes = 16 * 1024 * 1024;

    QString fileName() const { return m_path; }

    // Missing file, section or key: the default. A name that is not a plain file (a FIFO,
    // a device, a folder) or a file beyond kMaximumBytes: IniError, never a wait. A file being
    // rewritten in place by another program is read once that program is done, never half
    // written: after ten seconds (a change's wait) still locked, IniError. Another user's link
    // in a shared folder is not followed (IniError), as a write does not follow it.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // As the class library: decimal or hexadecimal ("$1F", "0x1F"); not a number: the default.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // An integer value: false when 0; not a number: the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    bool sectionExists(const QString &section) const;
    bool keyExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList readSection(const QString &section) const; // key names, in order
    QList<QPair<QString, QString>> readSectionValues(const QString &section) const; // key, value

    // Writes to disk at once (through a temporary renamed over the file; where the folder
    // takes no new file, or a shared folder does not let another user's file be replaced, in
    // place, with the room reserved first so that what the file held is never lost); a
    // missing file is created. Two programs writing one file take turns (an advisory lock on
    // the file over the read, the change and the write), each changing what the other wrote;
    // in place, only the file read under the lock is written (another one found under the
    // name by then is read again, or the change refused).
    // Throws IniError when the file cannot be written or a name or value holds a line break
    // (it would change other keys).
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value); // "1" / "0"

    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    struct Line
    {
        QByteArray text; // without its line end
        QByteArray eol; // "\r\n", "\n" or empty on a last line without one
    };
    enum class Kind : quint8 { Other, Section, Key };
    // What a line is, worked out once per parse so look-ups never scan the text again.
    struct LineInfo
    {
        Kind kind = Kind::Other;
        QString name; // of the section or key
        qsizetype valueAt = 0; // a key's value starts here
    };
    struct Parsed
    {
        bool exists = false;
        QList<Line> lines;
        QList<LineInfo> info; // one per line
        QByteArray eol = "\r\n"; // the file's line end, for lines we add
        bool utf8 = false; // UTF-8 with a byte-order mark instead of Windows-1252
        QByteArray encode(const QString &text) const;
        void index();
        QByteArray bytes() const;
    };
    friend class IniCache;

    std::shared_ptr<const Parsed> load() const;
    static Parsed parse(QByteArray bytes);
    // Reads, changes and writes the file under its lock, so that another program's change
    // made meanwhile is seen and kept; `edit` returns false when there is nothing to write.
    void change(const std::function<bool(Parsed &)> &edit);
    // Writes `p`; in place only over the file `read` names (the one read under the change's
    // lock; null when none was): false, nothing written, when the name holds another file.
    bool save(Parsed &p, const struct stat *read) const;
    // [first, end) of the lines of the first section of that name (first is its header),
    // or false.
    static bool findSection(const Parsed &p, const QString &section, int *first, int *end);
    // The last line of the section that is neither blank nor a comment (its header at least).
    static int lastContent(const Parsed &p, int first, int end);
    static int findKey(const Parsed &p, int first, int end, const QString &key);
    static QString valueAt(const Parsed &p, int line);

    // The cache's key (absolute path) and the name for system calls: fixed for an absolute
    // path, worked out at each call for a relative one (it follows the current folder).
    QString key() const;
    QByteArray local() const;

    QString m_path;
    QString m_key;
    QByteArray m_local;
};

} // namespace platform
