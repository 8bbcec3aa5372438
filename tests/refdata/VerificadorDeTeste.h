#pragma once
// Checkers of any state and exercise over one throw-away exercise database: the entity row
// is rewritten and a checker built on it, once per state, exercise and CNPJ.
#include "TestDatabase.h"

#include "refdata/VerificacoesCadastro.h"

#include <QMap>

#include <memory>

class VerificadoresDeTeste
{
public:
    VerificadoresDeTeste()
        : m_db(TestDatabase::exercise())
    {
        // Every checker attaches on its own: held open, the database is not opened and
        // closed again for each.
        m_db.holdOpen();
        m_db.runSql(
            QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'SP', '2024', '');"));
    }

    TVerificacoesCadastro &operator()(const QString &uf, const QString &ano, const QString &cgc = QString(),
                                      bool planoPadrao = false)
    {
        const QString chave = uf + QLatin1Char('|') + ano + QLatin1Char('|') + cgc
                              + (planoPadrao ? QStringLiteral("|P") : QStringLiteral(""));
        auto it = m_cache.find(chave);
        if (it != m_cache.end())
            return *it->get();
        m_db.runSql(QStringLiteral("UPDATE CADCLI SET EST = '%1', MEXER = '%2', CGC = '%3';").arg(uf, ano, cgc));
        auto v = std::make_shared<TVerificacoesCadastro>(nullptr, QString(), m_db.path(), QString(), planoPadrao, -1);
        v->Conexao().close();
        m_cache.insert(chave, v);
        return *v;
    }

    const TestDatabase &db() const { return m_db; }

private:
    TestDatabase m_db;
    QMap<QString, std::shared_ptr<TVerificacoesCadastro>> m_cache;
};

// One case of a whitelist table: state, exercise, value, answer.
struct CasoLista
{
    const char *uf;
    const char *ano;
    const char *valor;
    bool esperado;
};
