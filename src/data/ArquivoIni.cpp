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
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return {};
}

QString localizaOutroTipo(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    const auto outroTipo = [](const QString &caminho) {
        const QFileInfo info(caminho);
        return info.exists() && !info.isFile();
    };
    if (outroTipo(dir.filePath(nome)))
        return dir.filePath(nome);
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
