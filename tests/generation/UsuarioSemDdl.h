#pragma once
// A database user who may read and write the suite's tables but create none (SEMDDL): for as
// long as the object lives the module connects as that user, and `sql` is the script that
// makes the user and its rights on a database (empty when the grants script is missing).
#include "TestDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QString>

struct UsuarioSemDdl
{
    UsuarioSemDdl()
        : anterior(qgetenv("MERAX_DB_USER"))
    {
        QFile concessoes(TestDatabase::scriptFolder() + QStringLiteral("/common/95_grants.sql"));
        if (concessoes.open(QIODevice::ReadOnly))
            sql = QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER; BEGIN "
                                 "I = RDB$SET_CONTEXT('USER_SESSION', 'MERAX_USUARIO', 'SEMDDL'); END^\n"
                                 "SET TERM ; ^\n")
                  + QString::fromUtf8(concessoes.readAll());
        qputenv("MERAX_DB_USER", "SEMDDL");
    }
    ~UsuarioSemDdl() { anterior.isEmpty() ? qunsetenv("MERAX_DB_USER") : qputenv("MERAX_DB_USER", anterior); }
    UsuarioSemDdl(const UsuarioSemDdl &) = delete;
    UsuarioSemDdl &operator=(const UsuarioSemDdl &) = delete;

    QString sql;

private:
    QByteArray anterior;
};
