#pragma once
// Small routines shared by screens, data modules and generators.
#include <QString>
#include <QVariant>

class QListWidget;

QVariant IIF(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);
// One carriage return: the line break inside messages.
QString QuebraLinha();
// The program's version as four numbers joined by ".".
QString VersaoExe();
QString SoNumeros(const QString &texto);
QString StrZero(const QString &texto, int tamanho);
QString RemoveEnter(const QString &texto);
QString TrocaEspaco(const QString &texto);
// Only "a" to "z" change; accented letters stay as they are.
QString Maiuscula(const QString &texto);
bool DataVazia(const QString &texto);
QString TiraMascara(const QString &texto);
QString TiraSeparadores(const QString &texto);

// OR-filter over the checked items of a check list: (  F = 'X' or   F = 'Y').
// Item texts are quoted as SQL literals. At most 15 checked items are taken.
QString FiltroCheckList(const QListWidget *lista, const QString &campo);

// Decimal rounding on the value's decimal text (the shortest text that reads back as the
// same double), half away from zero, independent of the locale: 2.675 -> 2.68.
double Arredonda(int casas, double valor);
// Rounding (arredondar true) or truncation of the value's decimal text to `casas` places.
double ArredondaStr(bool arredondar, int casas, double valor);
// The same rounding as decimal text with exactly `casas` places ("2.68", "-3.00").
QString ArredondaTexto(bool arredondar, int casas, double valor);

namespace platform::db {
class Connection;
}
class TContexto;

// OR-filter over the entities of an entity group (table TABEMPREL), on the context's main
// data module's connection: (A.EMPRESA=3 OR A.EMPRESA=7) for the field "A.", (F=3 OR F=7)
// for a field F; empty for a group without entities. Database errors pass on.
QString FiltroEmpresasGrupo(const TContexto &ctx, const QString &campo, const QString &grupo);

namespace core {

QString filtroEmpresasGrupo(platform::db::Connection &conexao, const QString &campo, const QString &grupo);

} // namespace core

// Whether revenue-nature codes follow the structure in force from 2018: the answer of the
// context's main data module's chart-of-accounts engine (TContexto::utilizaPCASP).
bool UtilizaPCASP(const TContexto &ctx);
