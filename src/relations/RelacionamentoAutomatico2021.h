#pragma once
// Automatic relation of the relation screen from 2021: fills CONTA_MERAX of the
// rows of a grid dataset from the exercise's code list by code correlation and
// longest-prefix matching. Every proposal is a cached edit of the grid dataset:
// nothing reaches the database until the screen applies its updates.
//
//   TRelacionamentoAutomatico2021::Parametros p{2023, "SP", false};
//   TRelacionamentoAutomatico2021::RelacionaReceitaAutomatico(cdsRECEITA, cdsXML, p);
//   ... the user reviews; Salvar: cdsRECEITA.applyUpdates()
//
// The code list is a loaded dataset with a text field CODIGO (cdsXML); an inactive
// one means its document was not found.
#include <QString>

#include <functional>

class IAguarde;

namespace platform {
class DataSet;
}

namespace platform::ui {
class Interaction;
}

namespace relations {

class TRelacionamentoAutomatico2021
{
public:
    struct Parametros
    {
        int exercicio = 0; // CADCLI.MEXER as a number
        QString estado; // entity state (TCadCli.Estado)
        bool exercicioSeguinte = false; // the next-exercise tab
    };
    // Receives "Registros <n> de <total>" after each expense category handled.
    using Contador = std::function<void(const QString &)>;

    static QString mensagemAviso(); // shown before the revenue walk
    static QString mensagemAguarde(); // caption of the wait window of the revenue walk
    static QString mensagemSemLista(); // the code-list document is missing
    static QString mensagemSucesso(); // after a click, once

    // True when the last two characters of texto are "00".
    static bool TerminaEm00(const QString &texto);
    // Key by which a revenue account is matched, by exercise and tab, dots removed.
    static QString ChaveReceita(const QString &codre, const Parametros &parametros);

    // The walks alone (no message, no wait window). receita: CONTA_MERAX, CODRE, TIPO;
    // despesa: CONTA_MERAX, CATEC, TIPO_CAT. They leave the grid on its first row and
    // the list unfiltered; the expense walk of the current exercise switches the list's
    // index to CODIGO, which then stays. Return the number of rows changed.
    static int RelacionaReceita(platform::DataSet &receita, platform::DataSet &lista, const Parametros &parametros);
    static int RelacionaDespesa(platform::DataSet &despesa, platform::DataSet &lista, bool exercicioSeguinte,
                                const Contador &contador = {});

    // The screen's parts: the missing-list message (inactive list) or the notice and
    // wait window around the walk. Return false when the list was missing. The wait window
    // is the calling screen's (none: no window); the messages go to ui.
    static bool RelacionaReceitaAutomatico(platform::ui::Interaction &ui, platform::DataSet &receita,
                                           platform::DataSet &lista, const Parametros &parametros,
                                           IAguarde *aguarde = nullptr);
    static bool RelacionaDespesaAutomatico(platform::ui::Interaction &ui, platform::DataSet &despesa,
                                           platform::DataSet &lista, bool exercicioSeguinte,
                                           const Contador &contador = {}, IAguarde *aguarde = nullptr);
};

} // namespace relations
