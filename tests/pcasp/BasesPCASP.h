#pragma once
// An exercise database and the reference database beside it, with the engine's reference
// rows, and the two connections an engine's data access runs on.
#include "TestDatabase.h"

#include "pcasp/PCASPDataZOLV.h"
#include "platform/db/Connection.h"

#include <QFile>

#include <memory>

inline QString lerFixture(const QString &nome)
{
    QFile f(QStringLiteral(MERAX_TEST_DATA_DIR "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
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

    std::shared_ptr<TPCASPDataZOLV> acesso()
    {
        return std::make_shared<TPCASPDataZOLV>(&conexao, &conexaoPCASP);
    }
};
