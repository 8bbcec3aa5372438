#pragma once
// A user's steps on the relation screens and their pickers, each through the one reach rule
// of ComoUsuario.h: a grid's row clicked by its number or by what it shows, an item of the
// grid's context menu (asked for on the current row), a code typed into a picker and its row
// taken. Failures go where the steps of ComoUsuario.h send them.
#include "ComoUsuario.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

namespace passos {

// The row of the grid that shows `texto` in one of its cells (dots aside); -1, and a
// failure of the running test, when none does.
inline int linhaQueMostra(const QTableView *grade, const QString &texto)
{
    const QAbstractItemModel *m = grade ? grade->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString().remove(QLatin1Char('.')).trimmed()
                == QString(texto).remove(QLatin1Char('.')))
                return r;
    ADD_FAILURE() << "no row of " << (grade ? grade->objectName().toStdString() : "(no grid)") << " shows "
                  << texto.toStdString();
    return -1;
}

// The grid row of the first record of `ds` (a grid shows its dataset's records in order) whose
// fields `campos` hold `valores` (compared as text); -1, and a failure, when none does.
inline int linhaDoRegistro(platform::DataSet &ds, const QStringList &campos, const QVariantList &valores)
{
    for (int i = 0; i < ds.recordCount(); ++i) {
        const platform::Record r = ds.recordAt(i);
        bool igual = true;
        for (qsizetype c = 0; c < campos.size() && igual; ++c)
            igual = r.value(campos.at(c)).toString() == valores.at(c).toString();
        if (igual)
            return i;
    }
    ADD_FAILURE() << "no record with " << campos.join(u',').toStdString();
    return -1;
}

// A click on row `linha` of the grid (on its second cell, its first when it has one).
inline bool clicaLinha(QTableView *grade, int linha, comoUsuario::Falhas falhas = {})
{
    if (!grade || !grade->model() || linha < 0 || linha >= grade->model()->rowCount()) {
        falhas.anota(QStringLiteral("%1 has no row %2").arg(grade ? grade->objectName() : QString()).arg(linha));
        return false;
    }
    return comoUsuario::clicaCelula(grade, linha, grade->model()->columnCount() > 1 ? 1 : 0, falhas);
}

// A click on the row of the grid that shows `texto`.
inline bool clicaLinhaQueMostra(QTableView *grade, const QString &texto, comoUsuario::Falhas falhas = {})
{
    const int linha = linhaQueMostra(grade, texto);
    return linha >= 0 && clicaLinha(grade, linha, falhas);
}

// The item of the grid's context menu, the menu asked for on the current row (the first
// when none is current).
inline bool doMenu(QTableView *grade, QAction *item, comoUsuario::Falhas falhas = {})
{
    if (!grade || !grade->model() || grade->model()->rowCount() == 0) {
        falhas.anota(QStringLiteral("no row to ask the context menu on"));
        return false;
    }
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    const QModelIndex celula = grade->model()->index(linha, grade->model()->columnCount() > 1 ? 1 : 0);
    return comoUsuario::menuDeContexto(grade, celula, falhas) && comoUsuario::aciona(item, falhas);
}

// In a code picker (edCodigo over the list DBGrid1): the code typed into its code edit, then
// the row of that code clicked in the list.
template <class Picker> bool digitaEEscolhe(Picker &p, const QString &codigo, comoUsuario::Falhas falhas = {})
{
    return comoUsuario::digita(p.edCodigo, codigo, falhas) && clicaLinhaQueMostra(p.DBGrid1, codigo, falhas);
}

} // namespace passos
