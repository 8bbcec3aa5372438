#pragma once
// Reading and finding the suite's INI files from the core routines.
#include <QString>

namespace data {

// The file named `nome` inside `pasta`, found whatever the case of its name (the suite
// writes "ZOLV.INI" and "zolv.ini" alike). An exact match wins. Empty when none exists.
QString localizaArquivo(const QString &pasta, const QString &nome);

// What stands in `pasta` under the name `nome` (any case, an exact match first) when it is no
// regular file: a folder, a FIFO, a device. Only looked at, never opened (a FIFO would hold the
// caller). Empty when there is none, or when the name is a regular file.
QString localizaOutroTipo(const QString &pasta, const QString &nome);
// What that entry is, for a message: "é uma pasta", "é um pipe nomeado (FIFO)"...
QString descreveTipo(const QString &caminho);

// One value of an INI file; the default when the file, section or key is missing.
QString lerChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao = {});

} // namespace data
