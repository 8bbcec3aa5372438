#pragma once
// SQL conditions that select expense rows by the category of their funding source, for one
// state and exercise. The texts name the caller's aliases and carry no FROM clause.
#include "pcasp/ControleCategorias.h"
#include "pcasp/GrupoRecurso.h"

#include <QString>
#include <QStringList>

namespace FiltrosFonte {

// Current form over TGrupoRecurso: "(" + condition + ")" or empty; 16 combines the ticked
// categories of the control, 17 fills it with the captions.
QString FiltroFonteCategoria(const QString &estado, const QString &exercicio, const QString &alias,
                             const QString &aliasAnterior, int categoria, const ControleCategorias &controle);
// One category of the current form, without the outer parentheses.
QString TextoFiltroCategoria(const QString &estado, const QString &exercicio, const QString &alias,
                             const QString &aliasAnterior, int categoria);

// Older sets: COVID-19 and amendments (3 combines, 4 fills), and eight categories (8, 9).
QString FiltroFonteEmendas(const QString &estado, const QString &exercicio, const QString &alias, int categoria,
                           const ControleCategorias &controle);
QString FiltroFonteVinculacao(const QString &estado, const QString &exercicio, const QString &alias, int categoria,
                              const ControleCategorias &controle);
QString TextoFiltroEmendas(const QString &estado, const QString &exercicio, const QString &alias, int categoria);
QString TextoFiltroVinculacao(const QString &estado, const QString &exercicio, const QString &alias, int categoria);

// Own (unlinked) resource codes of the state; empty for a state without a rule.
QString FiltroRecursoProprio(const QString &estado, const QString &alias);

QStringList CaptionsCategoria();
QStringList CaptionsEmendas();
QStringList CaptionsVinculacao();

} // namespace FiltrosFonte
