#pragma once
#include "AmbienteTeste.h"
#include <vector>
// An exercise database and the reference database beside it, with the engine's reference
// rows, and the two connections an engine's data access runs on.
#include "TestDatabase.h"

#include "pcasp/PCASPDataZOLV.h"
#include "platform/db/Connection.h"

#include <QFile>

#include <memory>

inline QString lerFixture(const QString &nome)
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
}

struct Coluna
{
    QString nome, tipo;
};

// Adds the table, or the columns it lacks, so the fixture also fits a fuller schema.
inline QString garanteTabela(const QString &tabela, std::initializer_list<Coluna> colunas)
{
    QString s = QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN\n"
                               "  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1')) THEN\n"
                               "    EXECUTE STATEMENT 'CREATE TABLE %1 (FICHA VARCHAR(10))';\nEND^\n")
                    .arg(tabela);
    // A table the schema already has gets the columns it lacks, FICHA included.
    std::vector<Coluna> todas{{QStringLiteral("FICHA"), QStringLiteral("VARCHAR(10)")}};
    todas.insert(todas.end(), colunas.begin(), colunas.end());
    for (const Coluna &c : todas)
        s += QStringLiteral("EXECUTE BLOCK AS BEGIN\n"
                            "  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                            "AND TRIM(RDB$FIELD_NAME) = '%2')) THEN\n"
                            "    EXECUTE STATEMENT 'ALTER TABLE %1 ADD %2 %3';\nEND^\n")
                 .arg(tabela, c.nome, c.tipo);
    return s + QStringLiteral("SET TERM ; ^\nCOMMIT;\n");
}

struct BasesPCASP
{
    TestDatabase ex = TestDatabase::exercise();
    TestDatabase ref = ex.referenceBeside(QStringLiteral("TCE_PCASP.FDB"));
    platform::db::Connection conexao;
    platform::db::Connection conexaoPCASP;

    BasesPCASP()
    {
        ref.runSql(lerFixture(QStringLiteral("fixture_reference.sql")));
        platform::db::ConnectionParams p;
        p.database = ex.connectionString();
        conexao.setParams(p);
        p.database = ref.connectionString();
        conexaoPCASP.setParams(p);
    }

    // isql runs in another process: the embedded engine wants the files free.
    void sqlExercicio(const QString &script)
    {
        conexao.close();
        ex.runSql(script);
    }

    std::shared_ptr<TPCASPDataZOLV> acesso() { return std::make_shared<TPCASPDataZOLV>(&conexao, &conexaoPCASP); }
};
