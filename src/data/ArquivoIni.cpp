/*
 * Finds INI files whatever the case of their names, reads single values from them and words what
 * is wrong with an entry, its bytes or a value. localizaArquivo and localizaOutroTipo split the
 * directory entries between them: the first answers for regular files, the second for the rest,
 * whose path descreveTipo can then describe. The functions share no state, and the searches take
 * an empty folder as the current one.
 */
#include "data/ArquivoIni.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace data {

QString localizaArquivo(const QString &pasta, const QString &nome)
{
    QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    if (QFileInfo(dir.filePath(nome)).isFile())
        return dir.filePath(nome);
    // Sorted by name, so when several spellings exist and none is exact, the same one is chosen
    // each time.
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return {};
}

QString localizaOutroTipo(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    // QFileInfo follows links, so a link counts as what it points to, and one that points nowhere
    // does not count.
    const auto outroTipo = [](const QString &caminho) {
        const QFileInfo info(caminho);
        return info.exists() && !info.isFile();
    };
    if (outroTipo(dir.filePath(nome)))
        return dir.filePath(nome);
    // The System filter is what brings FIFOs, sockets and devices into the list; without it only
    // folders and files would be seen.
    const QStringList nomes
        = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0 && outroTipo(dir.filePath(n)))
            return dir.filePath(n);
    return {};
}

QString descreveTipo(const QString &caminho)
{
    struct stat st
    { };
    // Follows links too, and fails when the entry has vanished since it was found.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("não pode ser examinado");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("é uma pasta");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("é um pipe nomeado (FIFO)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("é um dispositivo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("é um socket");
    return QStringLiteral("é um arquivo especial");
}

QString codificacaoEstranha(const QByteArray &bytes)
{
    // UTF-32's marks first: the little-endian one begins as UTF-16's does.
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\x00\x00"))
        || bytes.startsWith(QByteArrayLiteral("\x00\x00\xFE\xFF")))
        return QStringLiteral("está gravado em UTF-32");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("está gravado em UTF-16");
    // No text of either encoding holds a NUL: UTF-16 without its mark, or no text at all.
    if (bytes.contains('\0'))
        return QStringLiteral("contém bytes nulos");
    return {};
}

QString valorVisivel(const QString &valor, bool *escapou)
{
    QString texto;
    bool algum = false;
    // Goes by whole code points, so a character beyond U+FFFF is judged once and not as two
    // surrogate halves.
    for (const uint u : valor.toUcs4()) {
        const char32_t c = u;
        if (QChar::isPrint(c)) {
            texto += QString::fromUcs4(&c, 1);
            continue;
        }
        algum = true;
        const bool byte = c <= 0xFF;
        texto += (byte ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                 + QString::number(uint(c), 16).toUpper().rightJustified(byte ? 2 : 4, QLatin1Char('0'));
    }
    if (escapou)
        *escapou = algum;
    return texto;
}

QString lerChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao)
{
    // Not there: the default. Something else of that name (a FIFO, a device) is refused by
    // the reading with a message that names it.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return padrao;
    platform::IniFile ini(arquivo);
    return ini.readString(secao, chave, padrao);
}

} // namespace data
