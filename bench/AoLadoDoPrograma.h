#pragma once
// The build passes the benchmarks' folders and programs relative to the benchmark's own
// folder: an absolute path of the checkout compiled in would differ in every clone, and the
// compiler cache would miss these objects there.
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <filesystem>
#include <system_error>

namespace bench {

inline QString aoLadoDoPrograma(const char *relativo)
{
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    const QString pasta = erro ? QDir::currentPath() : QFileInfo(QString::fromStdString(exe.string())).absolutePath();
    return QDir::cleanPath(pasta + QLatin1Char('/') + QString::fromUtf8(relativo));
}

} // namespace bench
