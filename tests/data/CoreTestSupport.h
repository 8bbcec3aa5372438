#pragma once
// A throw-away exercise database with a connection of the project, and the fixture
// rows of a database that holds two entities.
#include "TestDatabase.h"
#include "data/FDConnection.h"

#include <memory>

namespace coretest {

inline platform::db::ConnectionParams paramsFor(const TestDatabase &db)
{
    platform::db::ConnectionParams p;
    p.database = db.path();
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Two entities, DB 1 and 2, each with its CNPJ; script number of the multi-entity
// structure.
inline void addTwoEntities(const TestDatabase &db, int script = 22182)
{
    db.runSql(
        QStringLiteral(
            "DELETE FROM VERSAO;\n"
            "INSERT INTO VERSAO (NROSCRIPT) VALUES (%1);\n"
            "DELETE FROM CADCLI;\n"
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, CIDADE_IBGE, PCASP, SEMXML, ORDCRE, EMPRESA)"
            " VALUES (1, 1, 'SP', '2024', '11.111.111/0001-11', 'PREFEITURA DE AURORA', 'AURORA', '3504107', 'S', 'N', 'S', 1);\n"
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, CIDADE_IBGE, PCASP, SEMXML, ORDCRE, EMPRESA)"
            " VALUES (2, 2, 'MG', '2025', '22.222.222/0001-22', 'CAMARA DE BOA VISTA', 'BOA VISTA', '3106200', 'N', 'S', 'N', 2);\n"
            "COMMIT;\n")
            .arg(script));
}

// The session variable "_DB" of the connection's current attachment (a closed
// connection reconnects, as any statement of the module would make it).
inline QString contextoDB(TFDConnection &conn)
{
    auto q = conn.query(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    q.exec();
    const QString v = q.next() ? q.value(0).toString() : QString();
    q.close();
    return v;
}

} // namespace coretest
