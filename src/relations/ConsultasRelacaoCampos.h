#pragma once
// The queries of the field relation screen: the education expense fichas of an exercise
// with the field of the catalogue MERAX_TIPO each is related to (DESDIS.MERAX_ID), the
// catalogue columns a ficha shows for a field, and the check of an exchange file against
// the catalogue.
#include "relations/TabelasEntidade.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class TFDConnection;

namespace platform {
class DataSet;
}

namespace relations {

// The fichas of an exercise. Up to 2024 it takes :DATAINI and :DATAFIM, the first and the
// last day of the exercise. Where the tables carry the entity column (`entidade`, of the
// tables below) each ficha is joined to the rows of its own entity and comes with its
// entity's number (DB).
QString sqlFichasRelacaoCampos(int exercicio, const TabelasEntidade &entidade = {});
QStringList tabelasFichasRelacaoCampos();

// Makes the cached updates of the opened fichas write the relation alone (MERAX_ID), as
// an update of DESDIS found by its ficha (and its entity, when the fichas came with it)
// that checks the relation read: of two sessions on one ficha, the later save does not
// overwrite the earlier one unseen.
void preparaGravacaoFichasCampos(platform::DataSet &fichas);

// What a ficha shows of its field: the group's name as the exercise's list names it (empty
// when the list has none), the field's description and subfunction.
struct CampoCatalogo
{
    QString nomeGrupo;
    QVariant descricao;
    QVariant subfuncao;
};

// The field `meraxId` of the catalogue; nullopt when the catalogue lacks it.
std::optional<CampoCatalogo> campoCatalogo(TFDConnection &conexao, int meraxId, int exercicio);

// The identifiers of the catalogue.
QSet<int> idsCatalogo(TFDConnection &conexao);

// The condition under which the catalogue's row `alias` gives a sheet: its CAMPO_PLANILHA
// neither NULL nor blank. A ficha related to any other field gives the return file no line.
QString campoDaPlanilha(const QString &alias);
// The identifiers of the catalogue's fields that give a sheet.
QSet<int> idsComPlanilha(TFDConnection &conexao);

// The rows of an exchange file (FICHA, MERAX_ID) that relate a ficha to a field the
// catalogue lacks, each "Ficha <ficha> (campo <field>)"; rows missing either value are
// not looked at.
QStringList fichasForaDoCatalogo(const platform::DataSet &troca, const QSet<int> &catalogo);

} // namespace relations
