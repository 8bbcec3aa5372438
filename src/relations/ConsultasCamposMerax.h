#pragma once
// What the field pickers read of the catalogue MERAX_TIPO and how they narrow it: the whole
// catalogue (narrowed afterwards on the client), the groups each picker lists, a group's
// subgroups, and the client filters with the text each keeps of them. The STN source of a
// ficha picks the groups of the picker from 2025, its TIPO_ZOLV the subgroup.
#include "platform/dataset/DataSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace relations {

enum class ListaGrupos;

// The whole catalogue.
QString sqlCatalogoCampos();
// The groups of a picker (Picker2021 or Picker2025) with their names, GRUPONOME.
QString sqlGruposCatalogo(ListaGrupos picker);
// A group's subgroups with their names, SUBGRUPONOME; takes :Grupo and, when asked,
// :Subfuncao.
QString sqlSubgruposCatalogo(bool comSubfuncao);
// The subgroups of every group (GRUPO, SUBGRUPO, CRECHE_PREESCOLA, SUBGRUPONOME).
QString sqlTodosSubgruposCatalogo();
// The most fields one subgroup of a group holds.
QString sqlMaiorSubgrupoCatalogo();

// A client filter over the catalogue and the filter text the picker keeps of it.
struct FiltroCatalogo
{
    QString texto;
    platform::DataSet::Filter aceita;
};

// The fields of a group's subgroup (creche "C" or "P", or blank for any), of one
// subfunction when given (the picker from 2025 while filtering automatically).
FiltroCatalogo filtroSubgrupo(int grupo, const QString &subgrupo, const QString &creche,
                              const std::optional<QString> &subfuncao = std::nullopt);
// Up to 2020: the fields of a group of one subfunction, of one stage when given.
FiltroCatalogo filtroSubfuncaoCatalogo(const QString &grupo, const QString &subfuncao, const QString &creche = {});
// Up to 2020: the fields of a group by their description.
FiltroCatalogo filtroDescricaoCatalogo(const QString &grupo, const QString &descricao);

// The groups of an STN source (its digits 3 to 5; group 23 for any other) and their text,
// "GRUPO=11 OR GRUPO=12".
QList<int> gruposDaFonte(const QString &fonteStn);
QString textoGruposDaFonte(const QList<int> &grupos);

// The subgroup (and creche mark) a ficha's TIPO_ZOLV stands for: EF the fundamental
// teaching, CR and PE the early-childhood day care and pre-school; nullopt for any other.
struct SubgrupoTipo
{
    QString subgrupo;
    QString creche;
};
std::optional<SubgrupoTipo> subgrupoDoTipo(const QString &tipo);

} // namespace relations
