#pragma once
// The look-ups of the comparison reports' parameter screens, on the context's exercise
// connection: names of the codes typed, whether a typed code exists (a missing one makes
// the screen open its look-up), and the types of fichas its list offers. Every value is a
// bound parameter; the screens only call these and show the answers.
#include <QString>
#include <QStringList>

#include <optional>

class TContexto;

namespace ConsultasParametros {

// The entity's name; none when no entity of the connection's entity number has the code.
std::optional<QString> NomeEmpresa(TContexto &ctx, int empresa);
// The entity group's description; none when no group has the code. daEntidade: only the
// groups of the connection's entity (the revenue screen's look-up).
std::optional<QString> NomeGrupo(TContexto &ctx, int grupo, bool daEntidade);
// Whether an application-code group of the entity starts with the prefix.
bool ExisteVinculoGrupo(TContexto &ctx, const QString &prefixoGrupo);
// Whether an application code of the entity has a group and a code starting with these.
bool ExisteVinculoCodigo(TContexto &ctx, const QString &prefixoGrupo, const QString &prefixoCodigo);
// Whether the detailed source exists.
bool ExisteFonro(TContexto &ctx, int fonro);
// Whether the entity's STN source registry holds the code (as typed, blanks kept).
bool ExisteFonteSTN(TContexto &ctx, const QString &fonte);

enum class Fichas { Despesa, Receita };
// The distinct types of the entity's expense or revenue fichas (exercises before 2019
// carry them), in the database's order. The expense list keeps a ficha without a type as
// an empty entry; the revenue list leaves it out.
QStringList TiposDeFicha(TContexto &ctx, Fichas fichas);

} // namespace ConsultasParametros
