/*
 * Turns system error numbers into Portuguese causes with the system's own text in brackets. One
 * function words errors met on the file itself, another those met in the folders of its path, and
 * the latter hands numbers it has no wording for to the former. The folder check probes a folder
 * and reports through the path wording, so its messages match those of a failed open.
 */
#include "platform/ErrorCause.h"

#include "platform/SafeFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString withSystemText(const QString &text, int error)
{
    return QStringLiteral("%1 (%2)").arg(text, systemErrorText(error));
}

} // namespace

QString errorCause(int error, FileAction action)
{
    const bool reading = action == FileAction::Read;
    QString text;
    switch (error) {
    // A missing file is the cause only when reading. A write can create the file, so there the
    // same number points to its folder.
    case ENOENT: text = reading ? QStringLiteral("o arquivo não existe") : QStringLiteral("a pasta não existe"); break;
    case ENOTDIR: text = QStringLiteral("uma parte do caminho não é uma pasta"); break;
    case ELOOP: text = QStringLiteral("o caminho passa por um ciclo de links ou por links demais"); break;
    case ENAMETOOLONG: text = QStringLiteral("o nome é longo demais"); break;
    case EACCES:
    case EPERM:
        text = reading                          ? QStringLiteral("sem permissão para ler")
               : action == FileAction::CreateIn ? QStringLiteral("sem permissão para criar arquivos na pasta")
                                                : QStringLiteral("sem permissão para gravar");
        break;
    case EROFS: text = QStringLiteral("o disco só permite leitura"); break;
    case ENOSPC: text = QStringLiteral("não há espaço livre no disco"); break;
    case EDQUOT: text = QStringLiteral("a cota de disco do usuário se esgotou"); break;
    case EFBIG: text = QStringLiteral("o arquivo passa do tamanho que o disco permite"); break;
    case EIO: text = QStringLiteral("erro de leitura ou gravação no disco"); break;
    case EISDIR: text = QStringLiteral("o caminho é uma pasta"); break;
    case EMFILE:
    case ENFILE: text = QStringLiteral("há arquivos abertos demais"); break;
    case EBUSY:
    case ETXTBSY: text = QStringLiteral("o arquivo está em uso"); break;
    case ENOMEM: text = QStringLiteral("falta memória"); break;
    case ENXIO:
    case ENODEV: text = QStringLiteral("o dispositivo não está disponível"); break;
    // The wording is general here, so the system text added below is what tells one unlisted error
    // from another.
    default: text = QStringLiteral("erro do sistema"); break;
    }
    return withSystemText(text, error);
}

QString pathErrorCause(int error, bool ownFolder)
{
    switch (error) {
    case ENOENT: return withSystemText(QStringLiteral("a pasta não existe"), error);
    case ENOTDIR: return withSystemText(QStringLiteral("uma parte do caminho da pasta não é uma pasta"), error);
    case EACCES:
    case EPERM:
        return withSystemText(ownFolder ? QStringLiteral("sem permissão para entrar na pasta")
                                        : QStringLiteral("sem permissão para entrar numa das pastas do caminho"),
                              error);
    case ELOOP:
        return withSystemText(QStringLiteral("o caminho passa por um ciclo de links ou por links demais"), error);
    // Path errors without their own wording are described as for a read.
    default: return errorCause(error, FileAction::Read);
    }
}

QString folderProblem(const QString &folder)
{
    const QByteArray local = QFile::encodeName(folder);
    struct stat st
    { };
    // Looking up a folder's status needs search rights on the folders above it, not on itself, so
    // a refusal here is never blamed on the folder's own rights. Links are followed, so a link to
    // a folder passes.
    if (::stat(local.constData(), &st) != 0)
        return pathErrorCause(errno, false);
    // The lookup succeeded and set no errno, so the matching number is supplied by hand.
    if (!S_ISDIR(st.st_mode))
        return pathErrorCause(ENOTDIR, false);
    // The folder itself must let its files be reached (root passes, as the kernel lets it).
    if (::faccessat(AT_FDCWD, local.constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return pathErrorCause(EACCES, true);
    return QString();
}

} // namespace platform
