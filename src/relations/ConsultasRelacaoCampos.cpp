/*
 * Reads the education fichas with the catalogue field each is related to, and prepares their
 * dataset so that a save writes that relation alone. The query's text depends on the exercise,
 * with breaks after 2020 and after 2024, and on which tables carry the entity column. When a field
 * is picked, its names are looked up by id in the catalogue. The set of catalogue ids, read
 * separately, is what the fichas' relations are checked against, and those that point outside it
 * are returned as texts.
 */
#include "relations/ConsultasRelacaoCampos.h"

#include "relations/GruposMerax.h"

#include "data/FDQuery.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

namespace relations {

// These are the tables whose joins below take an entity condition; MERAX_TIPO, DESPESA_NIVEL and
// TABACAO are joined without one, so they are not listed.
QStringList tabelasFichasRelacaoCampos() { return {kDesdis, kTabcatec, kSubfuncao, kFoncodigo, kFongrupo, kVincodigo}; }

QString sqlFichasRelacaoCampos(int exercicio, const TabelasEntidade &e)
{
    const QString d = QStringLiteral("D");
    // A ficha's names are those of its own entity.
    const auto junto = [&e, &d](const QString &tabela, const char *alias, const QStringList &chaves) {
        // The result continues an ON clause, so each call has to stand directly after its join's
        // own condition and before the next JOIN.
        return e.daEntidade(kDesdis, d, tabela, QString::fromLatin1(alias), chaves);
    };
    // 2020 takes the first list, 2021 to 2024 the second, 2025 onwards the third. campoCatalogo
    // splits the years alike but names groups from 2021 to 2024 by another list.
    const ListaGrupos lista = exercicio <= 2020   ? ListaGrupos::TelaAte2020
                              : exercicio <= 2024 ? ListaGrupos::Tela2021
                                                  : ListaGrupos::Picker2025;
    // DISTINCT is needed because the join to DESPESA_NIVEL can repeat a ficha. In
    // CODIGO_APLICACAO, group 01 with code 100 gives "01-100", group 01 alone gives "01-", and two
    // blanks give an empty text with no dash; without COALESCE one null part would make the whole
    // value null.
    QString sql = QStringLiteral("SELECT DISTINCT ") + casoGrupoMerax(lista, QStringLiteral("SP.GRUPO"))
                  + QStringLiteral(
                      " AS NOMEGRUPO, SP.DESCRICAO AS DESCRICAOMERAX, SP.SUBFUNCAO AS SUBFUNCAOMERAX,"
                      " D.FICHA, D.MERAX_ID, D.EMPRESA, D.SUBFUNCAO, D.FUNCAO, D.TIPO_ZOLV, D.DOTAC, T.CATEC, T.NOME,"
                      " D.CODLO, D.CFPRO, D.FONINDUSO, D.FONGRUPO, D.FONCODIGO,"
                      " CASE WHEN COALESCE(D.VINGRUPO, '') = '' AND COALESCE(D.VINCODIGO, '') = '' THEN ''"
                      " ELSE COALESCE(D.VINGRUPO, '') || '-' || COALESCE(D.VINCODIGO, '') END AS CODIGO_APLICACAO,"
                      " VC.VINCODIGONOME, COALESCE(FC.FONCODIGODESC, '') AS FONCODIGODESC,"
                      " COALESCE(FG.FONGRUPODESC, '') AS FONGRUPODESC, D.FONTE_STN, D.COMPFR_STN, SF.NOME AS SUBNOME");
    // TA is joined only for these exercises, so this test and the one that picks the join further
    // down must change together.
    if (exercicio > 2024)
        sql += QStringLiteral(", TA.PROJATIV || '.' || TA.ACAO AS ACAO, TA.NOME AS ACAONOME");
    sql += e.coluna(kDesdis, d);
    // A ficha must have its category and subfunction to be listed. The LEFT JOINs keep those with
    // no source, application code or catalogue field yet, which the user still has to see in order
    // to relate them.
    sql += QStringLiteral(" FROM DESDIS D INNER JOIN TABCATEC T ON T.CATEC = D.CATEC")
           + junto(kTabcatec, "T", {QStringLiteral("CATEC")})
           + QStringLiteral(" INNER JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = D.SUBFUNCAO")
           + junto(kSubfuncao, "SF", {QStringLiteral("SUBFUNCAO")})
           + QStringLiteral(" LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO")
           + junto(kFoncodigo, "FC", {QStringLiteral("FONCODIGO")})
           + QStringLiteral(" LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO")
           + junto(kFongrupo, "FG", {QStringLiteral("FONGRUPO")})
           + QStringLiteral(" LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = D.VINGRUPO AND VC.VINCODIGO = D.VINCODIGO")
           + junto(kVincodigo, "VC", {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")})
           + QStringLiteral(" LEFT JOIN MERAX_TIPO SP ON SP.MERAX_ID = D.MERAX_ID");
    // The parameters :DATAINI and :DATAFIM exist in the text only up to 2024; later exercises have
    // nothing to bind.
    if (exercicio <= 2024)
        // The levels give a row for each budget line, the ficha's own among them: matching their
        // entity too would leave out nothing.
        sql += QStringLiteral(" INNER JOIN DESPESA_NIVEL(:DATAINI, :DATAFIM) N ON N.CATEC = T.CATEC");
    else
        sql += QStringLiteral(" INNER JOIN TABACAO TA ON TA.PK_TABACAO = D.FK_TABACAO");
    sql += QStringLiteral(" WHERE D.EXTRA = 'N' AND D.funcao = '12' AND ");
    // The parentheses hold the ORs together under the AND before them, and from 2021 the closing
    // one comes after the optional 57% term. Subfunction 361 passes in every exercise, 271 from
    // 2021, and 571 only from 2025.
    if (exercicio <= 2020)
        sql += QStringLiteral("(D.SUBFUNCAO LIKE '36%' OR D.subfuncao like '1%' OR D.subfuncao = '306'"
                              " OR D.subfuncao = '331' OR D.subfuncao like '8%')");
    else
        sql += QStringLiteral("(D.SUBFUNCAO LIKE '36%' OR D.subfuncao like '1%' OR D.subfuncao like '27%'"
                              " OR D.subfuncao = '306' OR D.subfuncao = '331' OR D.subfuncao = '243'"
                              " OR D.subfuncao = '392' OR D.subfuncao like '8%' OR D.subfuncao like '7%'")
               + QString(exercicio > 2024 ? QStringLiteral(" OR D.subfuncao like '57%'") : QString())
               + QStringLiteral(")");
    return sql + QStringLiteral(" ORDER BY T.CATEC");
}

// Call this once the dataset has its fields: both the test for DB and the loop work on the fields
// present at that moment.
void preparaGravacaoFichasCampos(platform::DataSet &fichas)
{
    // In a database of several entities a ficha number repeats in each: its entity too.
    const bool porEntidade = fichas.hasField(QStringLiteral("DB"));
    fichas.setUpdateTableName(kDesdis);
    fichas.setKeyFields(porEntidade ? QStringLiteral("FICHA;DB") : QStringLiteral("FICHA"));
    fichas.setCheckOriginals(true);
    for (int i = 0; i < fichas.fieldCount(); ++i) {
        platform::FieldDef &d = fichas.fieldDef(i);
        const QString nome = d.name.toUpper();
        // MERAX_ID alone is written and FICHA, with DB if present, finds the row; the other
        // columns stay out of the UPDATE, many of them coming from joined tables. Names are
        // compared in upper case, so the case the database returns does not matter.
        d.inUpdate = nome == QLatin1String("MERAX_ID");
        d.inKey = nome == QLatin1String("FICHA") || nome == QLatin1String("DB");
        // Lifted on every column, joined ones included, so that their values can change in the
        // dataset without taking part in the save.
        d.required = false;
        d.readOnly = false;
    }
}

std::optional<CampoCatalogo> campoCatalogo(TFDConnection &conexao, int meraxId, int exercicio)
{
    TFDQuery q(&conexao);
    q.setCommandText(QStringLiteral("select grupo, descricao, subfuncao from merax_tipo where merax_id = :ID"));
    q.setParam(QStringLiteral("ID"), meraxId);
    q.open();
    // An id that is not in the catalogue gives nullopt, which the caller must tell apart from a
    // field with empty texts.
    if (q.isEmpty())
        return std::nullopt;
    // After a pick the group is named as the exercise's picker names it.
    const ListaGrupos lista = exercicio > 2024   ? ListaGrupos::Picker2025
                              : exercicio > 2020 ? ListaGrupos::Atualiza2021
                                                 : ListaGrupos::TelaAte2020;
    return CampoCatalogo{nomeGrupoMerax(lista, q.value(QStringLiteral("GRUPO")).toInt()),
                         q.value(QStringLiteral("DESCRICAO")), q.value(QStringLiteral("SUBFUNCAO"))};
}

QSet<int> idsCatalogo(TFDConnection &conexao)
{
    QSet<int> ids;
    TFDQuery q(&conexao);
    q.setCommandText(QStringLiteral("SELECT MERAX_ID FROM MERAX_TIPO"));
    q.open();
    // The id is read by position, so MERAX_ID must remain the first column of the SELECT.
    for (int i = 0; i < q.recordCount(); ++i)
        ids.insert(q.recordAt(i).value(0).toInt());
    return ids;
}

QString campoDaPlanilha(const QString &alias)
{
    // Null, empty and blank-only all count as no spreadsheet field. The alias comes without its
    // dot, and the parentheses let the condition be combined with others.
    return QStringLiteral("(TRIM(COALESCE(") + alias + QStringLiteral(".CAMPO_PLANILHA, '')) <> '')");
}

QSet<int> idsComPlanilha(TFDConnection &conexao)
{
    QSet<int> ids;
    TFDQuery q(&conexao);
    q.setCommandText(QStringLiteral("SELECT M.MERAX_ID FROM MERAX_TIPO M WHERE ")
                     + campoDaPlanilha(QStringLiteral("M")));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
        ids.insert(q.recordAt(i).value(0).toInt());
    return ids;
}

QStringList fichasForaDoCatalogo(const platform::DataSet &troca, const QSet<int> &catalogo)
{
    QStringList recusadas;
    for (int i = 0; i < troca.recordCount(); ++i) {
        const platform::Record r = troca.recordAt(i);
        // A ficha without a field has nothing to look up, so a null MERAX_ID is never refused.
        if (r.isNull(QStringLiteral("FICHA")) || r.isNull(QStringLiteral("MERAX_ID")))
            continue;
        // With 9999 absent from the set, ficha 120 is listed as "Ficha 120 (campo 9999)". An empty
        // set refuses every ficha that has a field, so the catalogue ids must be read beforehand;
        // an empty result means no row was refused.
        if (!catalogo.contains(r.value(QStringLiteral("MERAX_ID")).toInt()))
            recusadas << QStringLiteral("Ficha %1 (campo %2)")
                             .arg(r.text(QStringLiteral("FICHA")), r.text(QStringLiteral("MERAX_ID")));
    }
    return recusadas;
}

} // namespace relations
