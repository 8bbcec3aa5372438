#pragma once
// The two generation parameters on linked and own resources.
//
// CADCLI.MERAX_VINCULO: the groups of application codes (VINGRUPO) whose expenses count
// as paid with linked resources, as consecutive three-character keys in the order of the
// list of groups; empty or null: no choice. A group's key is the first three characters
// of its list text (code, " - ", name), which is the code itself for the three-character
// codes of the registry. The same value is written to every CADCLI row.
//
// FONCODIGO.VINCULADO: "N" for a funding source that is the entity's own resource, "S"
// otherwise; listed are the sources of the education expense fichas (function 12).
//
// Each save runs in one transaction of the connection: a refused statement rolls every
// row back and the exception goes on to the caller.
#include <QList>
#include <QString>
#include <QStringList>

class TFDConnection;

namespace relations {

struct ItemParametro
{
    QString codigo; // the code, whole, as the registry holds it
    QString nome;
    bool marcado = false;

    // The text the screens list: code, " - " and name.
    QString texto() const { return codigo + QStringLiteral(" - ") + nome; }
};

// The three-character key of a group in MERAX_VINCULO.
QString chaveVinculo(const ItemParametro &grupo);
// The keys of the groups ticked, concatenated in list order.
QString compoeVinculos(const QList<ItemParametro> &grupos);
// A stored value cut into consecutive keys of three characters; a shorter remainder at
// the end is ignored. A null value reads as empty.
QStringList separaVinculos(const QString &valor);
// Ticks every group whose key is one of the stored keys (and unticks the others).
void marcaVinculos(QList<ItemParametro> &grupos, const QString &valor);

// Every distinct group of application codes used by a revenue ficha, in code order, with
// its name, ticked as the stored value says.
QList<ItemParametro> leGruposVinculo(TFDConnection &conexao);
// MERAX_VINCULO of the first CADCLI row (empty when null or there is no row).
QString leVinculoGravado(TFDConnection &conexao);
// Writes a value to every CADCLI row; a null QString writes null (the choice cleared).
void gravaVinculo(TFDConnection &conexao, const QString &valor);

// Every distinct funding source of the function-12 expense fichas, in code order, with
// its description, ticked when it is an own resource ("N").
QList<ItemParametro> leRecursosProprios(TFDConnection &conexao);
// The length the sources' codes are cut to on save: that of the last listed code (0 for
// no list).
int tamanhoFonte(const QList<ItemParametro> &fontes);
// The code a source's item is saved under: its list text cut to `tamanho` characters, so a
// shorter code takes some of " - " after it and a longer one loses its end.
QString codigoGravado(const ItemParametro &fonte, int tamanho);
// VINCULADO of every listed source: "N" when ticked, "S" when not, one statement an item,
// the code as codigoGravado gives it with the length of tamanhoFonte.
void gravaRecursosProprios(TFDConnection &conexao, const QList<ItemParametro> &fontes);

} // namespace relations
