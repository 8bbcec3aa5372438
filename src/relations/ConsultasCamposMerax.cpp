/*
 * Builds the SELECT texts over MERAX_TIPO and the client filters that narrow its rows once they
 * are read; nothing here runs a query or keeps changing state. Each filter is a pair made from the
 * same arguments: a text, and a predicate that tests records in memory, so a changed condition has
 * to be changed in both halves. An STN source becomes group numbers and then a filter text, while
 * a ficha's type becomes the subgroup and creche mark that the subgroup filter takes.
 */
#include "relations/ConsultasCamposMerax.h"

#include "relations/GruposMerax.h"

#include "platform/dataset/Record.h"
#include "platform/db/SqlText.h"

#include <QHash>

#include <iterator>

using namespace Qt::StringLiterals;

namespace relations {

namespace {

QString texto(const platform::Record &r, const char *campo) { return r.text(QString::fromLatin1(campo)); }

} // namespace

QString sqlCatalogoCampos() { return QStringLiteral("SELECT * FROM MERAX_TIPO"); }

QString sqlGruposCatalogo(ListaGrupos picker)
{
    // Any picker other than Picker2025 falls through to the 2021 list at the end. The IN list of
    // this branch holds the same 21 groups as ordem, so a group added to one belongs in the other
    // too: missing from ordem it would sort at 99, missing from IN it would not be listed.
    if (picker == ListaGrupos::Picker2025) {
        // Listed in the order of the spreadsheet's sections; any other group last.
        static const int ordem[] = {1, 11, 12, 20, 21, 3, 4, 5, 7, 13, 14, 15, 16, 17, 19, 22, 18, 9, 23, 24, 25};
        QString seq = QStringLiteral("CASE S.GRUPO");
        // SEQ is the position in ordem counted from 1: group 11 at index 1 gives "WHEN 11 THEN 2",
        // group 3 at index 5 gives "WHEN 3 THEN 6". SEQ must stay the first column, because the
        // query sorts by ORDER BY 1.
        for (int i = 0; i < int(std::size(ordem)); ++i)
            seq += QStringLiteral(" WHEN %1 THEN %2").arg(ordem[i]).arg(i + 1);
        seq += QStringLiteral(" ELSE 99 END");
        return QStringLiteral("SELECT DISTINCT ") + seq + QStringLiteral(" AS SEQ, S.GRUPO, ")
               + casoGrupoMerax(ListaGrupos::Picker2025, QStringLiteral("S.GRUPO"))
               + QStringLiteral(
                   " AS GRUPONOME FROM MERAX_TIPO S"
                   " WHERE S.GRUPO IN (1,3,4,5,7,9,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25) ORDER BY 1");
    }
    // Here the group number itself is the order, so no SEQ column is needed. This list has group
    // 10 and stops at 19, unlike the one for 2025.
    return QStringLiteral("SELECT DISTINCT S.GRUPO, ")
           + casoGrupoMerax(ListaGrupos::Picker2021, QStringLiteral("S.GRUPO"))
           + QStringLiteral(" AS GRUPONOME FROM MERAX_TIPO S"
                            " WHERE S.GRUPO IN (1,3,4,5,7,9,10,11,12,13,14,15,16,17,18,19) ORDER BY S.GRUPO");
}

QString sqlTodosSubgruposCatalogo()
{
    // The catalogue has a row per field, and DISTINCT folds them to one per group, subgroup and
    // creche mark. An EI row marked neither C nor P gets an empty name. The text ends right after
    // the alias Z because sqlSubgruposCatalogo appends its WHERE there.
    return QStringLiteral("SELECT DISTINCT Z.GRUPO, Z.SUBGRUPO, Z.CRECHE_PREESCOLA,"
                          " CASE WHEN Z.SUBGRUPO = 'EF' THEN 'Ensino Fundamental'"
                          " WHEN Z.SUBGRUPO = 'EM' THEN 'Ensino Médio'"
                          " WHEN Z.SUBGRUPO = 'EP' THEN 'Ensino Profissional'"
                          " WHEN Z.SUBGRUPO = 'ES' THEN 'Ensino Superior'"
                          " WHEN Z.SUBGRUPO = 'EI' AND Z.CRECHE_PREESCOLA = 'C' THEN 'Ensino Infantil (Creche)'"
                          " WHEN Z.SUBGRUPO = 'EI' AND Z.CRECHE_PREESCOLA = 'P' THEN 'Ensino Infantil (Pré-Escola)'"
                          " WHEN Z.SUBGRUPO = 'DM' THEN 'Demais' ELSE '' END AS SUBGRUPONOME"
                          " FROM MERAX_TIPO Z");
}

QString sqlMaiorSubgrupoCatalogo()
{
    // The inner query counts the fields of each combination and the outer one keeps the largest
    // count; with an empty catalogue MAX gives NULL, not 0.
    return QStringLiteral("SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM MERAX_TIPO"
                          " GROUP BY GRUPO, SUBGRUPO, CRECHE_PREESCOLA)");
}

QString sqlSubgruposCatalogo(bool comSubfuncao)
{
    QString sql = sqlTodosSubgruposCatalogo() + QStringLiteral(" WHERE Z.GRUPO = :Grupo");
    if (comSubfuncao)
        sql += QStringLiteral(" AND Z.SUBFUNCAO = :Subfuncao");
    return sql;
}

FiltroCatalogo filtroSubgrupo(int grupo, const QString &subgrupo, const QString &creche,
                              const std::optional<QString> &subfuncao)
{
    using platform::db::quoteLiteral;
    FiltroCatalogo f;
    f.texto = QStringLiteral("GRUPO = ") + quoteLiteral(QString::number(grupo));
    // Not given and empty differ: nullopt drops the condition, while an empty string keeps only
    // rows whose SUBFUNCAO is empty.
    if (subfuncao)
        f.texto += QStringLiteral(" AND SUBFUNCAO LIKE") + quoteLiteral(*subfuncao);
    f.texto += QStringLiteral(" AND SUBGRUPO = ") + quoteLiteral(subgrupo);
    // Trimmed once and used by both halves, so a creche of blanks means any stage in the text and
    // in the predicate alike.
    const QString marca = creche.trimmed();
    if (!marca.isEmpty())
        f.texto += QStringLiteral(" AND CRECHE_PREESCOLA LIKE") + quoteLiteral(marca);
    // The arguments are captured by value because the predicate outlives this call. GRUPO is
    // compared as a number here, while the filters below compare it as text.
    f.aceita = [grupo, subgrupo, marca, subfuncao](const platform::Record &r) {
        return r.value(QStringLiteral("GRUPO")).toInt() == grupo && texto(r, "SUBGRUPO") == subgrupo
               && (!subfuncao || texto(r, "SUBFUNCAO") == *subfuncao)
               && (marca.isEmpty() || texto(r, "CRECHE_PREESCOLA") == marca);
    };
    return f;
}

FiltroCatalogo filtroSubfuncaoCatalogo(const QString &grupo, const QString &subfuncao, const QString &creche)
{
    using platform::db::quoteLiteral;
    FiltroCatalogo f;
    f.texto = QStringLiteral("GRUPO = ") + quoteLiteral(grupo) + QStringLiteral("AND SUBFUNCAO LIKE")
              + quoteLiteral(subfuncao);
    if (!creche.isEmpty())
        f.texto += QStringLiteral("AND CRECHE_PREESCOLA LIKE") + quoteLiteral(creche);
    // Equality is exact, so a % inside a value is no wildcard, and only a wholly empty creche
    // lifts the stage condition.
    f.aceita = [grupo, subfuncao, creche](const platform::Record &r) {
        return texto(r, "GRUPO") == grupo && texto(r, "SUBFUNCAO") == subfuncao
               && (creche.isEmpty() || texto(r, "CRECHE_PREESCOLA") == creche);
    };
    return f;
}

FiltroCatalogo filtroDescricaoCatalogo(const QString &grupo, const QString &descricao)
{
    using platform::db::quoteLiteral;
    FiltroCatalogo f;
    f.texto = QStringLiteral("GRUPO = ") + quoteLiteral(grupo) + QStringLiteral(" AND DESCRICAO LIKE")
              + quoteLiteral(descricao);
    f.aceita = [grupo, descricao](const platform::Record &r) {
        return texto(r, "GRUPO") == grupo && texto(r, "DESCRICAO") == descricao;
    };
    return f;
}

QList<int> gruposDaFonte(const QString &fonteStn)
{
    static const QHash<QString, QList<int>> porFonte = {
        {u"500"_s, {1}},      {u"502"_s, {1}},      {u"718"_s, {1}},      {u"540"_s, {11, 12}}, {u"541"_s, {11, 12}},
        {u"542"_s, {11, 12}}, {u"546"_s, {11, 12}}, {u"543"_s, {12}},     {u"544"_s, {20, 21}}, {u"552"_s, {3}},
        {u"553"_s, {4}},      {u"551"_s, {5}},      {u"569"_s, {7}},      {u"570"_s, {13}},     {u"571"_s, {14}},
        {u"572"_s, {15}},     {u"573"_s, {16}},     {u"574"_s, {17}},     {u"575"_s, {19}},     {u"576"_s, {22}},
        {u"599"_s, {18}},     {u"550"_s, {9}},      {u"545"_s, {24, 25}},
    };
    // Skips two characters and takes three: "10540" gives "540" and so groups 11 and 12. A shorter
    // code gives a key that is not in the table and ends in group 23.
    return porFonte.value(fonteStn.mid(2, 3), {23});
}

QString textoGruposDaFonte(const QList<int> &grupos)
{
    // An empty list gives an empty text. The terms carry no outer parentheses, so whoever joins
    // this to an AND must add them.
    QStringList partes;
    for (int n : grupos)
        partes << QStringLiteral("GRUPO=%1").arg(n);
    return partes.join(QStringLiteral(" OR "));
}

std::optional<SubgrupoTipo> subgrupoDoTipo(const QString &tipo)
{
    // The match is exact, case included: "ef" gives nullopt. EF leaves the creche mark empty,
    // which filtroSubgrupo reads as any stage.
    if (tipo == QLatin1String("EF"))
        return SubgrupoTipo{QStringLiteral("EF"), QString()};
    if (tipo == QLatin1String("CR"))
        return SubgrupoTipo{QStringLiteral("EI"), QStringLiteral("C")};
    if (tipo == QLatin1String("PE"))
        return SubgrupoTipo{QStringLiteral("EI"), QStringLiteral("P")};
    return std::nullopt;
}

} // namespace relations
