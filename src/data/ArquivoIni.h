#pragma once
// Reading and finding the suite's INI files from the core routines.
#include <QByteArray>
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

// What the bytes of an INI file are when they are no text the INI files are read in (the
// suite writes Windows-1252; a file that begins with a UTF-8 byte-order mark is read as
// UTF-8), for a message: "está gravado em UTF-16" (told by its byte-order mark), "contém
// bytes nulos"... Empty when the file reads as text.
QString codificacaoEstranha(const QByteArray &bytes);
// A value as a message quotes it: each character that shows nothing (a control character,
// an invisible format character) written as \xNN (\uNNNN beyond U+00FF), so "20\x0124" is
// not read as "2024". `escapou`, when given, says whether any was.
QString valorVisivel(const QString &valor, bool *escapou = nullptr);

// One value of an INI file; the default when the file, section or key is missing.
QString lerChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao = {});

} // namespace data
