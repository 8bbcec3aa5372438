#pragma once
// Automatic relation of the relation screen up to 2020: fills the empty CONTA_MERAX of a
// grid dataset from the code list of the layout up to 2020 (CHAVE "N" rows skipped) by
// longest-prefix matching. Expense categories and the next exercise's revenue accounts are
// matched by their own code; the current exercise's revenue accounts are first translated
// into the older revenue structure the list follows, through the reference database's
// table CORRELACAO_RECEITA. A relation already there is never replaced; every proposal is
// a cached edit of the grid dataset, which the screen saves or drops.
//
//   relations::TCorrelacaoReceita correlacao(dm.ConexaoPCASP.connection());
//   TRelacionamentoAutomatico::RelacionaReceita(cdsRECEITA, cdsXML, &correlacao, "MG", false);
//
// List prefixes: revenue codes of the list begin with "4", expense codes with "3",
// followed by the digits of the budget code.
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class IAguarde;

namespace platform {
class DataSet;
namespace db {
class Connection;
class Query;
} // namespace db
} // namespace platform

namespace platform::ui {
class Interaction;
}

namespace relations {

// Look-ups in CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) of the reference database;
// the code and the state reach the query as parameters. Answers are kept for the life of
// the object (the table is read only).
class TCorrelacaoReceita
{
public:
    explicit TCorrelacaoReceita(platform::db::Connection &referencia);
    ~TCorrelacaoReceita();

    // CODRE_ANT of the first row (in no set order) whose CODRE_ATUAL begins with `chave`
    // and whose UF is `uf`, trimmed; empty when there is none.
    QString busca(const QString &chave, const QString &uf);
    // busca() with `chave`, then with its last character dropped, and so on down to one
    // character, until a row comes back; empty when none did.
    QString codigoAnterior(const QString &chave, const QString &uf);

    // Called with each key asked of the database (not the answers kept).
    std::function<void(const QString &chave)> aoConsultar;

private:
    platform::db::Connection &m_referencia;
    std::unique_ptr<platform::db::Query> m_consulta;
    QHash<QString, QString> m_respostas; // uf + '|' + chave -> CODRE_ANT
    QSet<QString> m_achadosVazios; // keys whose row had no older code
};

class TRelacionamentoAutomatico
{
public:
    static QString mensagemAviso(); // shown before the revenue walk
    static QString mensagemAguarde(); // caption of the wait window of the revenue walk
    static QString mensagemSucesso();

    // The walks alone (no message, no wait window). receita: CONTA_MERAX, CODRE;
    // despesa: CONTA_MERAX, CATEC; the list: CODIGO, CHAVE. The current exercise's revenue
    // walk (exercicioSeguinte false) needs `correlacao`. They leave the grid on its first
    // row and the list unfiltered, and return the number of rows related.
    static int RelacionaReceita(platform::DataSet &receita, platform::DataSet &lista, TCorrelacaoReceita *correlacao,
                                const QString &estado, bool exercicioSeguinte);
    static int RelacionaDespesa(platform::DataSet &despesa, platform::DataSet &lista);

    // The screen's operations: the missing-list message (inactive list) or the notice
    // (revenue), the wait window, the walk and the success message. False when the list
    // was missing. The wait window is the calling screen's (none: no window); the messages go to ui.
    static bool RelacionaReceitaAutomatico(platform::ui::Interaction &ui, platform::DataSet &receita,
                                           platform::DataSet &lista, TCorrelacaoReceita *correlacao,
                                           const QString &estado, bool exercicioSeguinte, IAguarde *aguarde = nullptr);
    static bool RelacionaDespesaAutomatico(platform::ui::Interaction &ui, platform::DataSet &despesa,
                                           platform::DataSet &lista, IAguarde *aguarde = nullptr);
};

} // namespace relations
