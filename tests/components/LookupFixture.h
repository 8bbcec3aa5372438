#pragma once
// A fresh exercise database per test and a context whose session is the logged-in user
// (empty at the start); user codes are scrambled under a fixed test key.
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "session/EvCriptografa.h"
#include "platform/db/Query.h"

#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class LookupFixture : public ::testing::Test
{
protected:
    static constexpr const char *kChave = "!@#$";

    void SetUp() override
    {
        qputenv("MERAX_CRIPTO_KEY", kChave);
        conn = db.connect();
    }
    void TearDown() override { conn.reset(); }

    void permissao(const QString &codigo, const QString &modulo, const QString &opcao, const QString &inc = {})
    {
        platform::db::Query q(
            *conn, QStringLiteral(
                       "INSERT INTO PERMISSAO (MODULO, OPCAO, CODIGO, INC) VALUES (:MODULO, :OPCAO, :CODIGO, :INC)"));
        q.setParam(QStringLiteral("MODULO"), modulo);
        q.setParam(QStringLiteral("OPCAO"), opcao);
        q.setParam(QStringLiteral("CODIGO"), TEvCriptografa(QString::fromLatin1(kChave)).TextToCriptoBin(codigo));
        q.setParam(QStringLiteral("INC"), inc.isEmpty() ? QVariant() : QVariant(inc));
        q.exec();
    }

    static void mostra(QDialog &dlg)
    {
        dlg.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    TContexto ctx;
    // Installed on ctx, as the program's boxes are on its context: an unexpected box fails
    // the test instead of waiting for a user.
    ScriptedUi ui{ctx};
    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<platform::db::Connection> conn;
};
