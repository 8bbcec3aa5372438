/*
 * Chooses the folder for the hand-off sockets and builds the socket paths inside it. socketPath
 * asks runtimeFolder on each call, which takes XDG_RUNTIME_DIR or falls back to a per-user folder
 * under the temporary folder. Both candidates go through checkPrivateFolder, which leaves the
 * verdict to folderIsPrivate. Nothing is cached, so a change in the environment or in the folder's
 * mode shows at the next call.
 */
#include "platform/handoff/RuntimeFolder.h"

#include "platform/handoff/HandoffError.h"

#include <QDir>
#include <QFile>

#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::handoff {

bool folderIsPrivate(const struct stat &info, uid_t uid)
{
    // 077 covers the group and other bits: mode 0700 passes, while 0750 leaves 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 077) == 0;
}

bool checkPrivateFolder(const QString &path, uid_t uid, QString *why)
{
    struct stat info
    { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (folderIsPrivate(info, uid))
        return true;
    if (why) {
        if (!S_ISDIR(info.st_mode))
            *why = QStringLiteral("%1 não é uma pasta").arg(path);
        else if (info.st_uid != uid)
            *why = QStringLiteral("%1 pertence a outro usuário").arg(path);
        else
            *why = QStringLiteral("%1 está aberta a outros usuários (modo %2)")
                       .arg(path)
                       .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    }
    return false;
}

QString runtimeFolder()
{
    const uid_t uid = ::geteuid();
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && checkPrivateFolder(xdg, uid))
        return QDir::cleanPath(xdg);

    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/merax-%1").arg(uid);
    const QByteArray ownPath = QFile::encodeName(own);
    // EEXIST is no failure, as the folder may remain from an earlier run; whoever made it, the
    // check below decides whether it is used.
    if (::mkdir(ownPath.constData(), 0700) != 0 && errno != EEXIST)
        throw HandoffError("Não foi possível criar a pasta " + ownPath.toStdString() + ": " + std::strerror(errno));
    QString why;
    if (!checkPrivateFolder(own, uid, &why))
        throw HandoffError(why.toStdString());
    return own;
}

QString socketPath(const QString &windowClass)
{
    const QString path = runtimeFolder() + QLatin1Char('/') + windowClass;
    // Counted in encoded bytes, not characters, and with >= so that the terminating zero still
    // fits.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        throw HandoffError("Caminho longo demais para o soquete: " + path.toStdString());
    return path;
}

} // namespace platform::handoff
