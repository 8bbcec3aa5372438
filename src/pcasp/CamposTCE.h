#pragma once
// Key columns of CONDIA_TCE for one information-complement type of the audit court whose
// account plan the entity uses: the array of names, a select list or a grouping text.
#include <QString>
#include <QVariant>

namespace camposTCE {

// The answer for the plan's state: a QStringList (array form), a QString (text form, the
// empty text included) or an invalid QVariant (no answer). The exercise is converted only
// where the state's table splits the type by exercise; a text that is not a whole number
// then raises ErroPCASP. {FONTE} in a text becomes filtroFonte.
QVariant Campos(const QString &ufPlano, const QString &exercicio, const QString &filtroFonte, int tipoInfo,
                const QString &modo);

} // namespace camposTCE
