/*
 * Points the FIREBIRD_LOCK environment variable at a fresh temporary folder for the object's
 * lifetime, unless it already holds a value.
 */
#include "TravasFirebird.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace testsupport {

TravasFirebird::TravasFirebird()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    auto pasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/merax-fblock-XXXXXX"));
    if (!pasta->isValid())
        return; // the shared folder still works, only slower
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(pasta->path()).constData(), 1);
    m_pasta = std::move(pasta);
}

TravasFirebird::~TravasFirebird()
{
    // Null when the constructor left the variable alone, so an inherited value stays.
    if (m_pasta)
        ::unsetenv("FIREBIRD_LOCK");
}

} // namespace testsupport
