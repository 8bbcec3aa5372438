#pragma once
// Readable differences for the scenario runner.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Lines of a file as a reader should see them: split after LF, CR and the other control
// bytes and the bytes above 0x7E shown as \r, \xNN (the return file is Windows-1252).
QStringList linhasVisiveis(const QByteArray &bytes);
// A line diff ("-" expected only, "+" produced only, " " both) with a little context;
// empty when the lists are equal.
QString diferenca(const QStringList &esperado, const QStringList &obtido);
