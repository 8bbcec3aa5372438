#pragma once
// The embedded engine keeps its lock tables and shared-memory files in FIREBIRD_LOCK
// (/tmp/firebird by default) and sets them up under one file lock (fb_init) that every
// process using that folder takes in turn. With many test programs at once, and the
// tests of other builds on the same machine, a program waited seconds on it each time
// it opened a database. Each test program therefore takes a folder of its own for as
// long as it runs; the programs it starts inherit it. A FIREBIRD_LOCK already set is
// left as it is. Two processes never share a database file here in any case: the
// engine opens it exclusively.
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class TravasFirebird
{
public:
    TravasFirebird();
    ~TravasFirebird();
    TravasFirebird(const TravasFirebird &) = delete;
    TravasFirebird &operator=(const TravasFirebird &) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

} // namespace testsupport
