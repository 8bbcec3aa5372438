#include "platform/IniFile.h"

#include "platform/SafeFile.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

const QString kWhat = QStringLiteral("o arquivo de configuração");
const BoundedRead kNames{kWhat, QStringLiteral("um arquivo de configuração"), QString()};

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// The cause of a failed write in the user's words, with the system's own text after it
// for whoever looks further.
QString causeOf(int error, const QString &systemText)
{
    QString text;
    switch (error) {
    case ENOSPC: text = QStringLiteral("não há espaço livre no disco"); break;
    case EDQUOT: text = QStringLiteral("a cota de disco do usuário se esgotou"); break;
    case EACCES:
    case EPERM: text = QStringLiteral("sem permissão para gravar"); break;
    case EROFS: text = QStringLiteral("o disco só permite leitura"); break;
    case EIO: text = QStringLiteral("erro de leitura ou gravação no disco"); break;
    default: return systemText;
    }
    return QStringLiteral("%1 (%2)").arg(text, systemText);
}

enum class Left { Kept, Restored, NotRestored, Nothing };

IniError writeError(const QString &path, const QString &cause, Left left = Left::Kept)
{
    QString tail;
    switch (left) {
    case Left::Kept:
    case Left::Restored: tail = QStringLiteral(" O arquivo ficou como estava."); break;
    case Left::NotRestored: tail = QStringLiteral(" O conteúdo anterior não pôde ser restaurado."); break;
    case Left::Nothing: break;
    }
    return IniError(QStringLiteral("Não foi possível gravar %1 \"%2\": %3.%4").arg(kWhat, shown(path), cause, tail));
}

bool writeAt(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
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

// The file rewritten in place, for a folder that takes no new file beside it. What it held
// is never lost: the new size is reserved on the disk before a byte changes, and a write
// that fails all the same puts the old bytes back.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        throw writeError(path, causeOf(error, systemErrorText(error)));
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st
    { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw writeError(path, QStringLiteral("não é um arquivo comum"));
    QByteArray old(qsizetype(st.st_size), Qt::Uninitialized);
    for (qsizetype done = 0; done < old.size();) {
        const ssize_t n = ::pread(fd, old.data() + done, size_t(old.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            throw writeError(path, causeOf(error, systemErrorText(error)));
        }
        done += n;
    }
    if (bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0) {
            // Nothing of the old bytes changed; a size the failed reservation left goes back.
            struct stat now
            { };
            if (::fstat(fd, &now) == 0 && now.st_size != st.st_size)
                (void)::ftruncate(fd, st.st_size);
            throw writeError(path, causeOf(error, systemErrorText(error)));
        }
    }
    if (!writeAt(fd, bytes) || (bytes.size() < old.size() && ::ftruncate(fd, off_t(bytes.size())) != 0)
        || ::fsync(fd) != 0) {
        const int error = errno;
        const bool restored = writeAt(fd, old) && ::ftruncate(fd, st.st_size) == 0 && ::fsync(fd) == 0;
        throw writeError(path, causeOf(error, systemErrorText(error)), restored ? Left::Restored : Left::NotRestored);
    }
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

    // `key` is the file's absolute path and `local` its name for the system calls.
    static std::shared_ptr<const Parsed> load(const QString &path, const QString &key, const QByteArray &local)
    {
        QMutexLocker lock(&mutex());
        auto &entries = table();
        struct stat st
        { };
        if (::stat(local.constData(), &st) != 0) {
            entries.remove(key);
            return std::make_shared<const Parsed>();
        }
        // Only a plain file is a profile file: a FIFO or a device would hold the module (or
        // feed it without end), a folder is no file at all.
        if (!S_ISREG(st.st_mode)) {
            entries.remove(key);
            throw IniError(
                QStringLiteral("Não foi possível ler %1 \"%2\": não é um arquivo comum.").arg(kWhat, shown(path)));
        }
        // The common case: the file has not changed since its last parse, and is not so
        // recent that its times could hide a change. One stat, no open.
        auto it = entries.find(key);
        if (it != entries.end() && !it->racy && it->stamp == Stamp::of(st))
            return it->parsed;
        QByteArray bytes;
        try {
            // The status of the file as opened, so that what is read is what the stamp names.
            bytes = readBounded(path, IniFile::kMaximumBytes, kNames, &st);
        } catch (const FileTooLarge &e) {
            entries.remove(key);
            throw IniError(e.message());
        } catch (const FileError &e) {
            entries.remove(key);
            // Replaced by something else since the stat: said as such. A file that cannot
            // be opened (no right to read it) reads as missing, as on Windows.
            if (e.error() == EINVAL || e.error() == EISDIR)
                throw IniError(e.message() + QLatin1Char('.'));
            return std::make_shared<const Parsed>();
        }
        const Stamp stamp = Stamp::of(st);
        it = entries.find(key);
        if (it != entries.end() && it->stamp == stamp && bytes.size() == it->size && qHash(bytes) == it->hash) {
            it->racy = racy(stamp);
            return it->parsed;
        }
        return store(key, stamp, bytes, std::make_shared<const Parsed>(IniFile::parse(bytes)));
    }

    // After our own write: what we wrote is the file's parse.
    static void written(const QString &key, const QByteArray &local, const QByteArray &bytes,
                        std::shared_ptr<const Parsed> parsed)
    {
        QMutexLocker lock(&mutex());
        struct stat st
        { };
        if (::stat(local.constData(), &st) != 0) {
            table().remove(key);
            return;
        }
        store(key, Stamp::of(st), bytes, std::move(parsed));
    }

private:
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

std::shared_ptr<const IniFile::Parsed> IniFile::load() const { return IniCache::load(m_path, key(), local()); }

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

void IniFile::save(Parsed &p) const
{
    p.index();
    const QByteArray bytes = p.bytes();
    struct stat st
    { };
    const bool exists = ::stat(local().constData(), &st) == 0 && S_ISREG(st.st_mode);
    const Left left = exists ? Left::Kept : Left::Nothing;
    const auto causeIn = [](const FileError &e) { return e.error() ? causeOf(e.error(), e.cause()) : e.cause(); };
    std::optional<SafeFile> file;
    try {
        file.emplace(m_path, kWhat);
    } catch (const FileError &e) {
        // A folder that takes no temporary beside the file (no right to add files, no inode
        // left) while the file itself may be written: the file is rewritten in place.
        const bool fallback
            = exists && (e.error() == EACCES || e.error() == EPERM || e.error() == ENOSPC || e.error() == EDQUOT);
        if (!fallback)
            throw writeError(m_path, causeIn(e), left);
        rewriteInPlace(m_path, bytes);
    }
    if (file) {
        file->write(bytes);
        try {
            file->commit();
        } catch (const FileError &e) {
            throw writeError(m_path, causeIn(e), left);
        }
    }
    p.exists = true;
    IniCache::written(key(), local(), bytes, std::make_shared<const Parsed>(p));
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
    Parsed p = *load();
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
    save(p);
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
    Parsed p = *load();
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return;
    const int i = findKey(p, first, end, key);
    if (i < 0)
        return;
    p.lines.removeAt(i);
    save(p);
}

void IniFile::eraseSection(const QString &section)
{
    Parsed p = *load();
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return;
    p.lines.remove(first, lastContent(p, first, end) + 1 - first);
    save(p);
}

} // namespace platform
