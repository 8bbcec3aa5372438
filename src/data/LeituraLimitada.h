#pragma once
// Every file users hand the module (code lists, relation exchange files, report layouts,
// plans to convert) is read whole into memory, so every read of one goes through here:
// a file beyond the cap is refused before it is read, naming the file and the cap.
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

namespace data {

// The cap in bytes: setting TamanhoMaximoListaMB of section INSTALACAO (or
// MERAX_LISTA_MAX_MB), in megabytes, 32 by default.
qint64 tamanhoMaximoArquivo();

// The whole file. `oque` names it in the messages with its article ("a lista de códigos
// MERAX", "o layout"), `tipo` what the cap is for ("uma lista de códigos"). Raises
// platform::FileError (platform::FileTooLarge beyond the cap) with the user's message.
QByteArray leArquivoLimitado(const QString &caminho, const QString &oque, const QString &tipo);

} // namespace data
