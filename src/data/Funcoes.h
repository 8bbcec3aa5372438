#pragma once
// Small routines shared by screens, data modules and generators.
#include <QString>
#include <QStringList>
#include <QVariant>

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

// OR-filter over the checked items of a check list: (  F = 'X' or   F = 'Y'); an empty
// text gives "F IS NULL". Texts are quoted as SQL literals. At most the first 15 are
// taken; none gives an empty filter.
QString FiltroCheckList(const QStringList &marcados, const QString &campo);
// The same over a list control (a QListWidget, or anything with count(), item(i),
// checkState() and text()): the texts of its checked items, in order. A template, so the
// data modules hold the rule and only the screens that pass a control see its class.
template <typename Lista> QString FiltroCheckList(const Lista *lista, const QString &campo)
{
    QStringList marcados;
    for (int i = 0; lista && i < lista->count() && marcados.size() < 15; ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            marcados << lista->item(i)->text();
    return FiltroCheckList(marcados, campo);
}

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

namespace data {

QString filtroEmpresasGrupo(platform::db::Connection &conexao, const QString &campo, const QString &grupo);

} // namespace data

// Whether revenue-nature codes follow the structure in force from 2018: the answer of the
// context's main data module's chart-of-accounts engine (TContexto::utilizaPCASP).
bool UtilizaPCASP(const TContexto &ctx);
