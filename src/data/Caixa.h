#pragma once
// A message box as the error translators decide it: shown through the modal seam, and
// compared as a value in tests.
#include <QList>
#include <QString>

namespace platform::ui {
class Interaction;
}

namespace data {

enum class Icone { Informacao, Aviso, Erro, Pergunta };

struct Caixa
{
    QString titulo;
    QString texto;
    Icone icone = Icone::Informacao;

    bool operator==(const Caixa &) const = default;
};

// Shows each box modally with one OK button, in order, through the interaction given (a
// context's: ctx.interacao()).
void mostraCaixas(platform::ui::Interaction &ui, const QList<Caixa> &caixas);

} // namespace data
