/*
 * Saves the pending changes of several datasets, or runs a list of SQL statements, as one unit.
 * Both operations open a transaction inside a try block, do their work through it and commit at
 * the end; a throw on the way lands in a catch that rolls back and then rethrows or, with pSilent,
 * answers false. Datasets merge their change logs after the commit and cancel them on failure.
 */
#include "data/ZOLVCommit.h"

#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <optional>

TZOLVCommit::TZOLVCommit()
{
    throw data::Exception(
        QStringLiteral("Não use o constructor da classe diretamente, recupere a instância ativa com %1.New")
            .arg(QStringLiteral("TZOLVCommit")));
}

TZOLVCommit::TZOLVCommit(Privado) { }

std::shared_ptr<IZOLVCommit> TZOLVCommit::New()
{
    // Built on first use; it holds no state, so sharing it is harmless.
    static const std::shared_ptr<IZOLVCommit> instancia(new TZOLVCommit(Privado{}));
    return instancia;
}

bool TZOLVCommit::SalvarQuery(const QList<platform::DataSet *> &pQuerys, bool pSilent)
{
    if (pQuerys.isEmpty())
        return true;
    platform::db::Connection *conexao = pQuerys.first()->connection();
    // Declared outside the try so the catch can reach it; it is still empty there when the
    // connection was null or the transaction failed to open.
    std::optional<platform::db::Transaction> transacao;
    try {
        if (!conexao)
            throw data::EDatabaseError(QStringLiteral("%1: sem conexão.").arg(pQuerys.first()->objectName()));
        transacao.emplace(*conexao);
        // The index counts skipped datasets too: if the first of three is closed and the second
        // fails, the message shows 1.
        for (int i = 0; i < pQuerys.size(); ++i) {
            platform::DataSet *q = pQuerys.at(i);
            if (!q->isActive() || q->changeCount() == 0)
                continue;
            const platform::ApplyResult r = q->applyUpdates(*transacao);
            // Tested before the general failure below, which would also match, so a lost
            // connection gets its own exception type; only the first error is classified.
            if (!r.ok() && !r.errors.isEmpty()
                && platform::db::DbError(r.errors.first().message, r.errors.first().iscCodes, 0, {}).isConnectionLost())
                throw data::EConexaoPerdida(QStringLiteral("%1(%2) - ApplyUpdates: a conexão com a Base de Dados foi "
                                                           "perdida: nada foi gravado.\n%3")
                                                .arg(q->objectName())
                                                .arg(i)
                                                .arg(r.errors.first().message));
            if (!r.ok())
                throw data::EDatabaseError(
                    QStringLiteral("%1(%2) - ApplyUpdates: Erro: %3\n%4")
                        .arg(q->objectName())
                        .arg(i)
                        .arg(r.errors.isEmpty() ? QString() : r.errors.first().message, r.summary()));
        }
        transacao->commit();
        for (platform::DataSet *q : pQuerys)
            if (q->isActive())
                q->mergeChangeLog();
        return true;
    } catch (...) {
        // A failing rollback is swallowed, so the rethrow below still carries the original error.
        try {
            if (transacao && transacao->isActive())
                transacao->rollback();
        } catch (...) { }
        // This includes datasets the loop never reached: their pending edits are dropped too.
        for (platform::DataSet *q : pQuerys)
            if (q->isActive())
                q->cancelUpdates();
        if (!pSilent)
            throw;
        return false;
    }
}

bool TZOLVCommit::ExecutarSql(platform::db::Connection &pConecao, const QStringList &pSQL, bool pSilent)
{
    std::optional<platform::db::Transaction> transacao;
    try {
        transacao.emplace(pConecao);
        for (const QString &sql : pSQL)
            if (!sql.trimmed().isEmpty())
                pConecao.executeImmediate(sql, &*transacao);
        // A list with no runnable statement still gets here and answers true.
        transacao->commit();
        return true;
    } catch (...) {
        try {
            if (transacao && transacao->isActive())
                transacao->rollback();
        } catch (...) { }
        if (!pSilent)
            throw;
        return false;
    }
}
