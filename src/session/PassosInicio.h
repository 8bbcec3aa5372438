#pragma once
// The start-up steps of the main window that need no window: the database's script
// version, the revenue level the revenue report uses and the field-catalogue rebuild.
// Each runs on the context's main data module with datasets of its own; an error of a
// step is reported for the context by the exception handler and ends that step only, so the
// start goes on as the main window's other steps do. The window runs them in its show
// order and shows what they answer.
#include "platform/ui/Interaction.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;
class TContexto;

namespace session {

// The oldest database script this version of the module runs on.
inline constexpr int kScriptMinimo = 22182;

// The box refusing a database whose scripts are older than kScriptMinimo; none when it
// may be used, in developer mode, without a main data module, or when the number could
// not be read (that error shown). origem: the object the handler names as the sender.
std::optional<platform::ui::MessageRequest> recusaScript(TContexto &ctx, QObject *origem = nullptr);

// Sets the session's revenue level: the entity row's NIVEL_RECEITA when the entity keeps
// its books under the public-sector chart of accounts (no row leaves it as it is), else 8
// when the engine uses the new revenue-code structure, else 7.
void leNivelReceita(TContexto &ctx, QObject *origem = nullptr);
// The same answer from the entity row the caller has already read (its PCASP mark and its
// NIVEL_RECEITA), without a statement of its own.
void leNivelReceita(TContexto &ctx, bool usaPcasp, const QVariant &nivelDaLinha, QObject *origem = nullptr);

// The rebuild of the field catalogue, given the marker [MERAX] PLANILHA of MERAXZOLV.INI.
using RotinaCatalogo = std::function<void(TContexto &ctx, const QString &planilhaIni)>;
// Reads the marker from MERAXZOLV.INI in the data folder (empty when absent) and runs the
// rebuild with it.
void atualizaCatalogo(TContexto &ctx, const RotinaCatalogo &rotina, QObject *origem = nullptr);

} // namespace session
