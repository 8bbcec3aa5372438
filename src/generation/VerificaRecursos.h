#pragma once
// The two checks of the generation parameters on linked and own resources. Each reads
// its parameter and, while nothing is chosen, says so and opens the parameter's screen,
// then reads it again; closing the screen without confirming ends the check with nothing
// chosen. The screens live above this library: whoever wants them installs the openers.
#include <QString>
#include <QStringList>

#include <functional>

class TFDConnection;

namespace platform::ui {
class Interaction;
}

namespace generation {

// Opens a parameter screen modally; true when the user confirmed it.
using AbreParametro = std::function<bool()>;

// The condition on D.VINGRUPO of the stored groups (each a quoted literal), as
// " AND D.VINGRUPO IN ('101', '02 ')"; empty without a group.
QString filtroVinculo(const QStringList &grupos);

// CADCLI.MERAX_VINCULO in its groups of three characters. While there is none it shows
// "Não Existem Recursos Vinculados Selecionados, por favor selecione !" and opens the
// links screen. The condition of the groups read; empty when the screen was closed
// without a choice or no opener is installed.
QString VERIFICA_FILTRO_VINCULO(TFDConnection &conexao, platform::ui::Interaction &ui,
                                const AbreParametro &abreVinculos);

// The funding codes of the education (function 12) expense fichas that are own resources
// (FONCODIGO.VINCULADO 'N'), in code order. While there is none it shows "Não Existem
// Recursos Próprios Selecionados, por favor selecione !" and opens the own-resources
// screen. Empty when the screen was closed without a choice or no opener is installed.
QStringList VERIFICA_FONCODIGO(TFDConnection &conexao, platform::ui::Interaction &ui,
                               const AbreParametro &abreRecursos);

} // namespace generation
