#pragma once
// Reading and finding the suite's INI files from the core routines.
#include <QString>

namespace data {

// The file named `nome` inside `pasta`, found whatever the case of its name (the suite
// writes "ZOLV.INI" and "zolv.ini" alike). An exact match wins. Empty when none exists.
QString localizaArquivo(const QString &pasta, const QString &nome);

// One value of an INI file; the default when the file, section or key is missing.
QString lerChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao = {});

} // namespace data
