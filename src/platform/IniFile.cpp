#include "platform/IniFile.h"

#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// "[name]" (anything after the bracket is ignored); false when not a header.
QString decodeText(const QByteArray &bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : fromWin1252(bytes);
}

bool sectionOf(const QByteArray &line, QString *name, bool utf8)
{
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('['))
        return false;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    *name = decodeText(trimBlanks(t.mid(1, close - 1)), utf8);
    return true;
}

// "key=value": the key and where the value starts; false for comments and other lines.
bool keyOf(const QByteArray &line, bool utf8, QString *key, qsizetype *valueAt = nullptr)
{
    const QByteArray t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('['))
        return false;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    const QByteArray k = trimBlanks(line.left(eq));
    if (k.isEmpty())
        return false;
    *key = decodeText(k, utf8);
    if (valueAt)
        *valueAt = eq + 1;
    return true;
}

QString valueOf(const QByteArray &line, qsizetype valueAt, bool utf8)
{
    QByteArray v = trimBlanks(line.mid(valueAt));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return decodeText(v, utf8);
}

// Blank lines and comments at the end of a section lead into the next one.
bool isContent(const QByteArray &line)
{
    const QByteArray t = trimBlanks(line);
    return !t.isEmpty() && !t.startsWith(';');
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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

IniFile::IniFile(const QString &path) : m_path(path)
{
}

QByteArray IniFile::Parsed::encode(const QString &text) const
{
    return utf8 ? text.toUtf8() : toWin1252(text);
}

IniFile::Parsed IniFile::load() const
{
    Parsed p;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return p;
    p.exists = true;
    QByteArray bytes = file.readAll();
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
    return p;
}

void IniFile::save(const Parsed &p) const
{
    QByteArray bytes = p.utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const Line &l : p.lines)
        bytes += l.text + l.eol;
    QSaveFile file(m_path);
    // A folder that allows no temporary file next to the INI still gets the write.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw IniError(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                           .arg(m_path, file.errorString()));
}

bool IniFile::findSection(const Parsed &p, const QString &section, int *first, int *end)
{
    QString name;
    for (int i = 0; i < p.lines.size(); ++i) {
        if (!sectionOf(p.lines.at(i).text, &name, p.utf8) || !same(name, section))
            continue;
        int j = i + 1;
        while (j < p.lines.size() && !sectionOf(p.lines.at(j).text, &name, p.utf8))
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
    QString k;
    for (int i = first + 1; i < end; ++i)
        if (keyOf(p.lines.at(i).text, p.utf8, &k) && same(k, key))
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Parsed p = load();
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return defaultValue;
    const int i = findKey(p, first, end, key);
    if (i < 0)
        return defaultValue;
    QString k;
    qsizetype at = 0;
    keyOf(p.lines.at(i).text, p.utf8, &k, &at);
    return valueOf(p.lines.at(i).text, at, p.utf8);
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
    return findSection(load(), section, &first, &end);
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    const Parsed p = load();
    int first = 0, end = 0;
    return findSection(p, section, &first, &end) && findKey(p, first, end, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    QString name;
    const Parsed p = load();
    for (const Line &l : p.lines)
        if (sectionOf(l.text, &name, p.utf8))
            out.append(name);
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
    const Parsed p = load();
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return out;
    QString k;
    qsizetype at = 0;
    for (int i = first + 1; i < end; ++i)
        if (keyOf(p.lines.at(i).text, p.utf8, &k, &at))
            out.append({k, valueOf(p.lines.at(i).text, at, p.utf8)});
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
    Parsed p = load();
    const QByteArray newValue = p.encode(value);
    int first = 0, end = 0;
    if (findSection(p, section, &first, &end)) {
        const int i = findKey(p, first, end, key);
        if (i >= 0) {
            // Keep the key and its spacing as they are; replace what follows "=".
            QString k;
            qsizetype at = 0;
            keyOf(p.lines[i].text, p.utf8, &k, &at);
            p.lines[i].text = p.lines[i].text.left(at) + newValue;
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
    Parsed p = load();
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
    Parsed p = load();
    int first = 0, end = 0;
    if (!findSection(p, section, &first, &end))
        return;
    p.lines.remove(first, lastContent(p, first, end) + 1 - first);
    save(p);
}

} // namespace platform
