#pragma once
// The cause of a failed file operation as the messages give it: what is wrong in the user's
// words, then the system's own text in the C locale ("sem permissão para ler (Permission
// denied)"), the same on every machine, for whoever looks further.
#include <QString>

namespace platform {

// Reading a file, writing one, or making a new file in a folder (the folder refuses it).
enum class FileAction : quint8 { Read, Write, CreateIn };

// The cause for a system error number met while reading or writing a file. Every file the
// module reads or writes says its causes through here, so each says them alike.
QString errorCause(int error, FileAction action);

// The cause for an error met on the way to a file, in the folders of its path: `ownFolder`,
// the file's own folder refused (not one above it).
QString pathErrorCause(int error, bool ownFolder);

// What keeps a file from being opened in `folder`: it is missing, a folder on its path cannot
// be entered, its path runs into a loop of links, a part of it is no folder. Empty when it is a
// folder that can be searched.
QString folderProblem(const QString &folder);

} // namespace platform
