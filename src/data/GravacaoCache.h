#pragma once
// All-or-nothing save of cached edits: the change logs of one or several datasets are
// written in one transaction of the connection. Either every row of every dataset is
// written and committed (the logs are then merged), or nothing is: the transaction rolls
// back and every change log stays as it was, so no edit is lost and the user can fix the
// refused rows and save again.
#include "platform/dataset/ApplyResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class TFDConnection;
namespace platform {
class DataSet;
}

class TContexto;

namespace data {

// The connection's own transaction for the length of a scope: joins the one already
// active or starts it; rolls it back on scope exit (also when an exception leaves the
// scope) unless commit() ran.
class TransacaoConexao
{
public:
    explicit TransacaoConexao(TFDConnection &conexao);
    ~TransacaoConexao();
    TransacaoConexao(const TransacaoConexao &) = delete;
    TransacaoConexao &operator=(const TransacaoConexao &) = delete;

    void commit();
    void rollback();

private:
    TFDConnection &m_conexao;
    bool m_fim = false;
};

// Writes the pending changes of every dataset (in the order given) in one transaction of
// `conexao`. Every row is tried; when none is refused the transaction commits and each
// log is merged, otherwise it rolls back and the result names the refused rows (applied
// is then 0). An exception (table or key not found, lost connection) rolls back too and
// goes on to the caller, the logs untouched.
platform::ApplyResult gravaAlteracoes(TFDConnection &conexao, const std::vector<platform::DataSet *> &dataSets);
inline platform::ApplyResult gravaAlteracoes(TFDConnection &conexao, platform::DataSet &dataSet)
{
    return gravaAlteracoes(conexao, std::vector<platform::DataSet *>{&dataSet});
}

// The text of a row held by another user (its lock wait ran out).
QString mensagemRegistroEmUso();
// The text of a save whose connection to the server was lost (the server went down, the
// network failed): the transaction never committed, so nothing of it was written.
QString mensagemConexaoPerdidaNaGravacao();
// The boxes of the refused rows of a save, as every screen that saves cached edits shows
// them: a row held by another user says so (once, however many rows it held); any other
// refusal goes to the database error translator of the context.
void avisaErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado);

// The rows of a save that another user changed (or removed) after the screen read them
// (the dataset checks its originals), and the result without them.
QList<platform::RowId> alteradosPorOutro(const platform::ApplyResult &resultado);
platform::ApplyResult semAlteradosPorOutro(const platform::ApplyResult &resultado);
// The box of such a save: it names the rows ("ficha 10"), says nothing was saved and offers
// to reload them; true on Yes.
bool perguntaRecarregar(const TContexto &ctx, const QString &titulo, const QStringList &nomes);
// Reads the rows again from the database in a transaction of the connection: what another
// user saved replaces their changes; the other changes stay cached.
void recarrega(TFDConnection &conexao, platform::DataSet &dataSet, const QList<platform::RowId> &linhas);

// A save of dataSet refused for rows another user changed meanwhile, as every screen says
// it: the save's other refusals shown first, then antesDaPergunta (when given), then the
// reload question naming each such row (nome, with the dataset on the row); Yes reloads
// them. Answers the rows another user changed (empty: none, and nothing was shown), and in
// *recarregou whether they were reloaded.
QList<platform::RowId> trataAlteradosPorOutro(const TContexto &ctx, TFDConnection &conexao, platform::DataSet &dataSet,
                                              const platform::ApplyResult &resultado, const QString &titulo,
                                              const std::function<QString()> &nome,
                                              const std::function<void()> &antesDaPergunta = {},
                                              bool *recarregou = nullptr);

} // namespace data
