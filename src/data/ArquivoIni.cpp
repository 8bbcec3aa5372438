#include "data/ArquivoIni.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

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
