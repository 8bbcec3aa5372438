#pragma once
// Translation of the database's error texts (the reconcile errors of client datasets)
// and status codes into Portuguese message boxes.
#include "data/Caixa.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TContexto;

// Shows one box per known situation found in the text (a general box when none is
// found), reading what it needs through the context's lookups. Always answers true;
// never raises.
bool TrataErroBanco(const TContexto &ctx, const QString &msg);
// The same with the default lookups and no entity filter (no context at hand), through
// the interaction given.
bool TrataErroBanco(platform::ui::Interaction &ui, const QString &msg);

// A line feed and the text from `inicio` (0-based) up to and including the next double
// quote, or to the end.
QString ExtraiNomeRestricao(qsizetype inicio, const QString &texto);

// The box of a Firebird status code, when the code has a text of its own (a box titled
// "Atenção"); nothing otherwise. `mensagem` is the error's own text, appended by some codes.
std::optional<data::Caixa> TraduzErroIB(qint64 codigo, const QString &mensagem);

namespace data {

// What the translator reads from the current exercise's database. Each lookup answers
// nothing when it fails (the database cannot be opened, the query fails).
struct ConsultasErroBanco
{
    // CONFIG_ZOLV VALOR of RECEITA_DETALHE and CTA_PAG_DESCO (module CONTAS), trimmed.
    std::function<std::optional<std::pair<QString, QString>>()> parametrosDesconto;
    struct Bloqueio
    {
        QString banco, nome, mensagem;
    };
    // CADCLI BLOQBANCO, BLOQNOME, BLOQMSG.
    std::function<std::optional<Bloqueio>()> bloqueio;
};

// The lookups on a throw-away connection to RetornaCaminho("B") + "ZOLV" + Ano + ".FDB",
// with the context's entity filter (it must outlive them), or with none.
ConsultasErroBanco consultasErroBancoPadrao(const TContexto &ctx);
ConsultasErroBanco consultasErroBancoPadrao();

// The boxes TrataErroBanco shows for a text, in order (empty lookups: the default ones).
QList<Caixa> traduzErroBanco(const ConsultasErroBanco &consultas, const QString &msg);
QList<Caixa> traduzErroBanco(const QString &msg);

} // namespace data
