/*
 * Lists the early-childhood education fichas and lets a user switch their two marks in a cached
 * dataset. Opening builds the query to suit the tables that carry an entity column, runs it, and
 * then sets the field flags that limit what a later save may write and how it finds the row. A
 * click then edits the current record and posts it to the cache. The fichas must be opened here
 * before they are edited, since the flags are set on the opened dataset.
 */
#include "relations/MarcasEducacaoInfantil.h"

#include "data/FDDataSet.h"
#include "platform/dataset/DataSet.h"

namespace relations {

const QString kMarcaCreche = QStringLiteral("EDCRECHE");
const QString kMarcaPreEscola = QStringLiteral("EDPREESCOLA");

// The comparison is case-sensitive: a name in lower case is not taken for a mark, which is why the
// loop in abreFichasEducacaoInfantil converts names first.
bool ehMarcaEducacaoInfantil(const QString &campo) { return campo == kMarcaCreche || campo == kMarcaPreEscola; }

QStringList tabelasFichasEducacaoInfantil() { return {kDesdis, kPrograma, kProjativ}; }

QString sqlFichasEducacaoInfantil(const TabelasEntidade &entidade)
{
    // The inner joins leave out a ficha whose programme or project has no matching row. DISTINCT
    // folds rows that are equal in all the selected columns.
    return QStringLiteral("SELECT DISTINCT DESDIS.EDCRECHE, DESDIS.EDPREESCOLA, DESDIS.FICHA, DESDIS.TIPO,"
                          " TABPROGRAMA.NOME AS \"PROGRAMA\", TABPROJATIV.NOME AS \"PROJ/ATIV.\"")
           + entidade.coluna(kDesdis, kDesdis)
           + QStringLiteral(" FROM DESDIS"
                            " INNER JOIN TABPROGRAMA ON (TABPROGRAMA.PROGRAMA = DESDIS.PROGRAMA")
           + entidade.daEntidade(kDesdis, kDesdis, kPrograma, kPrograma, {QStringLiteral("PROGRAMA")})
           + QStringLiteral(") INNER JOIN TABPROJATIV ON (TABPROJATIV.PROJATIV = DESDIS.PROJATIV")
           + entidade.daEntidade(kDesdis, kDesdis, kProjativ, kProjativ, {QStringLiteral("PROJATIV")})
           + QStringLiteral(") WHERE (DESDIS.CFPRO LIKE '12.365%') AND (DESDIS.TIPO in ('FM','FO','EI','ED','QE','NV'))"
                            " ORDER BY DESDIS.FICHA")
           + (entidade.tem(kDesdis) ? QStringLiteral(", DESDIS.DB") : QString());
}

void abreFichasEducacaoInfantil(TFDDataSet &fichas)
{
    fichas.close();
    // One ficha number in each entity of the database: a ficha is found by its entity too.
    const TabelasEntidade entidade
        = fichas.fdConnection() ? TabelasEntidade::daBase(*fichas.fdConnection(), tabelasFichasEducacaoInfantil())
                                : TabelasEntidade();
    fichas.setCommandText(sqlFichasEducacaoInfantil(entidade));
    fichas.open();
    fichas.setUpdateTableName(kDesdis);
    // The key named here and the inKey flags below must agree. The loop may test for DB in either
    // case, because a result without that column simply has no field to match.
    fichas.setKeyFields(entidade.tem(kDesdis) ? QStringLiteral("FICHA;DB") : QStringLiteral("FICHA"));
    // Marks another session saved meanwhile are not overwritten unseen. Both marks are
    // checked, whichever a click changed: setting one over a stored "N","N" leaves the
    // other as it was read, and another session's "S" there would end as two marks.
    fichas.setCheckOriginals(true);
    for (int i = 0; i < fichas.fieldCount(); ++i) {
        platform::FieldDef &d = fichas.fieldDef(i);
        const QString nome = d.name.toUpper();
        d.inUpdate = ehMarcaEducacaoInfantil(nome);
        d.alwaysChecked = ehMarcaEducacaoInfantil(nome);
        d.inKey = nome == QLatin1String("FICHA") || nome == QLatin1String("DB");
        d.required = nome == QLatin1String("FICHA");
        // The marks stay editable, and the key columns are not flagged read-only either; the
        // remaining columns are for display.
        d.readOnly = !ehMarcaEducacaoInfantil(nome) && nome != QLatin1String("FICHA") && nome != QLatin1String("DB");
    }
}

void alternaMarcaEducacaoInfantil(platform::DataSet &fichas, const QString &campo)
{
    if (!ehMarcaEducacaoInfantil(campo) || !fichas.isActive() || fichas.isEmpty())
        return;
    const QString outro = campo == kMarcaCreche ? kMarcaPreEscola : kMarcaCreche;
    fichas.edit();
    // Null, blank or any text other than "S" counts as not set, so a click turns the mark on. From
    // "N" for day care and "S" for pre-school, a click on day care gives "S" and "N"; a second
    // click gives "N" and "N", as switching off leaves the other mark alone.
    if (fichas.value(campo).toString().trimmed() == QLatin1String("S")) {
        fichas.setValue(campo, QStringLiteral("N"));
    } else {
        fichas.setValue(campo, QStringLiteral("S"));
        fichas.setValue(outro, QStringLiteral("N"));
    }
    fichas.post();
}

} // namespace relations
