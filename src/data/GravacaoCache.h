#pragma once
// All-or-nothing save of cached edits: the change logs of one or several datasets are
// written in one transaction of the connection. Either every row of every dataset is
// written and committed (the logs are then merged), or nothing is: the transaction rolls
// back and every change log stays as it was, so no edit is lost and the user can fix the
// refused rows and save again.
#include "platform/dataset/ApplyResult.h"

#include <QList>
#include <QPair>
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
// A row as the user finds it on the grid: each (label, field) the dataset has and that is
// filled on its current row, "ficha 10, código 3.3.90.39, entidade 1".
QString nomeDaLinha(const platform::DataSet &dataSet, const QList<QPair<QString, QString>> &partes);

// The one box of a save's refused rows, as every screen that saves cached edits shows it
// (title "Atenção", error icon): "Erro ao gravar o(s) registro(s)", then each cause once
// with the rows it refused, the first few of each named and the rest counted, and past the
// first few causes how many more there were. A row held by another user, a row changed
// within the save itself (a trigger) and a lost connection have texts of their own; any other refusal takes the
// database error translator's text. Rows are named by `nome` with `dataSet` on the row (its position is kept), else by
// their key fields.
void avisaErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado,
                        platform::DataSet *dataSet = nullptr, const std::function<QString()> &nome = {});
// The text of that box.
QString textoErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado,
                           platform::DataSet *dataSet = nullptr, const std::function<QString()> &nome = {});

// The rows of a save that another user changed (or removed) after the screen read them
// (the dataset checks its originals), and the result without them.
QList<platform::RowId> alteradosPorOutro(const platform::ApplyResult &resultado);
platform::ApplyResult semAlteradosPorOutro(const platform::ApplyResult &resultado);
// The box of such a save: it names the rows (the first few, the rest counted), says nothing
// was saved and offers to reload them; true on Yes.
bool perguntaRecarregar(const TContexto &ctx, const QString &titulo, const QStringList &nomes);
// Reads the rows again from the database in a transaction of the connection: what another
// user saved replaces their changes; the other changes stay cached.
void recarrega(TFDConnection &conexao, platform::DataSet &dataSet, const QList<platform::RowId> &linhas);

// A save of dataSet refused for rows another user changed meanwhile, as every screen says
// it: the save's other refusals shown first (one box, rows named by nome), then antesDaPergunta (when given), then the
// reload question naming each such row (nome, with the dataset on the row); Yes reloads
// them. Answers the rows another user changed (empty: none, and nothing was shown), and in
// *recarregou whether they were reloaded.
QList<platform::RowId> trataAlteradosPorOutro(const TContexto &ctx, TFDConnection &conexao, platform::DataSet &dataSet,
                                              const platform::ApplyResult &resultado, const QString &titulo,
                                              const std::function<QString()> &nome,
                                              const std::function<void()> &antesDaPergunta = {},
                                              bool *recarregou = nullptr);

} // namespace data
