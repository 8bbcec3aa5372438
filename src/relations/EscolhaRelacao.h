#pragma once
// Writing relations into a grid of accounts (CONTA_MERAX of each row) as cached edits: a
// chosen code reaching the row and its sub-accounts, clearing, and the writes of an
// imported file. Nothing is saved here: the rows stay cached until the caller applies them.
//
//   relations::aplicaEscolha(contas, "CODRE", "1112500101",
//                            relations::alcanceEscolha(TipoRelacao::Receita, false));
#include "platform/dataset/ApplyResult.h"
#include "relations/TipoRelacao.h"

#include <QList>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

namespace platform {
class DataSet;
}

namespace relations {

struct EscritaRelacao;

extern const QString kCampoRelacao; // CONTA_MERAX

// Which rows a chosen code reaches besides the current one.
enum class AlcanceEscolha {
    Linha, // the row alone
    LinhaESubcontas, // and every sub-account
    LinhaESubcontasSemRelacao, // and the sub-accounts still without a relation
};

// The current revenue tab fills only the sub-accounts still unrelated; the deduction tabs
// take the row alone; every other tab replaces the row and all its sub-accounts.
AlcanceEscolha alcanceEscolha(TipoRelacao tipo, bool exercicioSeguinte);

// The relation of the current row as a cached edit; an equal value (or empty over empty)
// logs nothing.
void escreveRelacao(platform::DataSet &contas, const QVariant &valor);

// Writes `escolhido` into the current row and, by `alcance`, into its sub-accounts (the
// rows whose `campoCodigo` begins with the row's code). Nothing happens on an empty choice
// or without a current row; the cursor stays on the row.
void aplicaEscolha(platform::DataSet &contas, const QString &campoCodigo, const QString &escolhido,
                   AlcanceEscolha alcance);

// Every row's relation cleared; the cursor goes to the first row.
void limpaRelacoes(platform::DataSet &contas);

// The writes of an imported file, in their order (a later write to a row replaces an
// earlier one); the cursor goes to the first row.
void aplicaEscritas(platform::DataSet &contas, const QList<EscritaRelacao> &escritas);

// Signals of a dataset held during a walk over many rows: its views refresh once, at the
// end, and nothing follows the cursor through the rows in between.
class SuspensaoAvisos
{
public:
    explicit SuspensaoAvisos(platform::DataSet &ds);
    ~SuspensaoAvisos();
    SuspensaoAvisos(const SuspensaoAvisos &) = delete;
    SuspensaoAvisos &operator=(const SuspensaoAvisos &) = delete;

private:
    platform::DataSet &m_ds;
    QSignalBlocker m_bloqueio;
};

} // namespace relations
