/*
 * Extends the 2021 picker with a check box that narrows the lists to what suits the ficha: groups
 * by its source code in FONTE_STN, subgroups by subFuncao and TIPO, fields by subFuncao. With the
 * box clear, those extra limits are dropped. Changing one dataset can set off the scroll handlers
 * of the others, so m_ajustando is raised while several are being changed, and cdsGrupoAfterScroll
 * and Filtra return at once while it is up. FormShow must load the groups and work out
 * m_gruposFonte before the group filter is applied.
 */
#include "relationscreens/CamposMerax2025.h"

#include "relations/GruposMerax.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "platform/dataset/Record.h"
#include "platform/db/SqlText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

TFCampos2025::TFCampos2025(platform::ui::Interaction &ui, TFDConnection &conexao, QWidget *parent)
    : TFCampos2021(ui, QStringLiteral("TFCampos2025"), conexao, parent)
{
    setObjectName(QStringLiteral("FCampos2025"));
    setWindowTitle(QStringLiteral("Relacionar"));
    // The base constructor has already built the grids, so only their columns are replaced here.
    modeloCampos->setColunas({{QStringLiteral("MERAX_ID"), QStringLiteral("ID ZOLV")},
                              {QStringLiteral("CAMPO_PLANILHA"), QStringLiteral("Campo Merax (Planilha)")},
                              {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfunção MERAX")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")},
                              {QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")}});
    modeloSubGrupo->setColunas({{QStringLiteral("SUBGRUPONOME"), QStringLiteral("Subgrupo")}});
    chAuto = new QCheckBox(QStringLiteral("usar filtragem automática"), this);
    chAuto->setObjectName(QStringLiteral("chAuto"));
    chAuto->setChecked(true);
    rodape->insertWidget(0, chAuto);
    // clicked answers to the user alone, not to setChecked, so cdsGrupoAfterScroll can clear the
    // box without starting chAutoClick.
    connect(chAuto, &QCheckBox::clicked, this, [this] { chAutoClick(); });
}

// Returns the groups of a source code as filter text and, when `grupos` is not null, as a list
// too. FormShow uses just the list.
QString TFCampos2025::filtroGrupoFonte(const QString &fonteStn, QList<int> *grupos)
{
    static const QHash<QString, QList<int>> porFonte = {
        {u"500"_s, {1}},  {u"502"_s, {1}},      {u"718"_s, {1}},  {u"540"_s, {11, 12}}, {u"541"_s, {11, 12}}, {u"542"_s, {11, 12}},
        {u"546"_s, {11, 12}}, {u"543"_s, {12}}, {u"544"_s, {20, 21}}, {u"552"_s, {3}},  {u"553"_s, {4}},  {u"551"_s, {5}},
        {u"569"_s, {7}},  {u"570"_s, {13}},     {u"571"_s, {14}}, {u"572"_s, {15}},     {u"573"_s, {16}},     {u"574"_s, {17}},
        {u"575"_s, {19}}, {u"576"_s, {22}},     {u"599"_s, {18}}, {u"550"_s, {9}},      {u"545"_s, {24, 25}},
    };
    // The key is the third to fifth characters of the code: 540 there gives groups 11 and 12, and
    // the text "GRUPO=11 OR GRUPO=12". A code that is too short or not in the table falls to group
    // 23.
    const QList<int> g = porFonte.value(fonteStn.mid(2, 3), {23});
    if (grupos)
        *grupos = g;
    QStringList partes;
    for (int n : g)
        partes << QStringLiteral("GRUPO=%1").arg(n);
    return partes.join(QStringLiteral(" OR "));
}

QString TFCampos2025::sqlGrupo() const
{
    // Listed in the order of the spreadsheet's sections; any other group last.
    static const int ordem[] = {1, 11, 12, 20, 21, 3, 4, 5, 7, 13, 14, 15, 16, 17, 19, 22, 18, 9, 23, 24, 25};
    // Each group's rank is its place in `ordem` counted from 1, so group 11 gets 2 and group 3
    // gets 6. SEQ is the first column, which is what ORDER BY 1 sorts on. A group added to the IN
    // list but not to `ordem` would rank 99.
    QString seq = QStringLiteral("CASE S.GRUPO");
    for (int i = 0; i < int(std::size(ordem)); ++i)
        seq += QStringLiteral(" WHEN %1 THEN %2").arg(ordem[i]).arg(i + 1);
    seq += QStringLiteral(" ELSE 99 END");
    return QStringLiteral("SELECT DISTINCT ") + seq + QStringLiteral(" AS SEQ, S.GRUPO, ")
           + relations::casoGrupoMerax(relations::ListaGrupos::Picker2025, QStringLiteral("S.GRUPO"))
           + QStringLiteral(" AS GRUPONOME FROM MERAX_TIPO S"
                            " WHERE S.GRUPO IN (1,3,4,5,7,9,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25) ORDER BY 1");
}

void TFCampos2025::FormShow()
{
    components::executaProtegido(m_ui, this, [this] {
        abreCampos();
        // Keeps the group handler quiet while the groups open, since m_gruposFonte is not yet
        // worked out for this ficha.
        m_ajustando = true;
        cdsGrupo.close();
        cdsGrupo.setCommandText(sqlGrupo());
        cdsGrupo.open();
        filtroGrupoFonte(FONTE_STN, &m_gruposFonte);
        m_ajustando = false;
        aplicaFiltroGrupo();
    });
}

void TFCampos2025::aplicaFiltroGrupo()
{
    if (chAuto->isChecked()) {
        // The filter keeps its own copy of the list, so it does not depend on later changes to
        // m_gruposFonte.
        const QList<int> grupos = m_gruposFonte;
        cdsGrupo.setFilter([grupos](const platform::Record &r) {
            return grupos.contains(r.value(QStringLiteral("GRUPO")).toInt());
        });
    } else {
        cdsGrupo.setFilter(nullptr);
    }
    // With no group left there is no row to scroll to, so the handler is called directly to close
    // the old subgroups and hide the fields.
    if (cdsGrupo.isEmpty())
        cdsGrupoAfterScroll();
}

// Turns TIPO into a subgroup and mark: EF stays EF, CR becomes EI with C, PE becomes EI with P.
// Another TIPO leaves the subgroups unfiltered, as does a cleared check box.
void TFCampos2025::aplicaFiltroSubGrupo()
{
    QString sub, creche;
    if (TIPO == QLatin1String("EF")) {
        sub = QStringLiteral("EF");
    } else if (TIPO == QLatin1String("CR")) {
        sub = QStringLiteral("EI");
        creche = QStringLiteral("C");
    } else if (TIPO == QLatin1String("PE")) {
        sub = QStringLiteral("EI");
        creche = QStringLiteral("P");
    }
    if (sub.isEmpty() || !chAuto->isChecked()) {
        cdsSubGrupo.setFilter(nullptr);
        return;
    }
    cdsSubGrupo.setFilter([sub, creche](const platform::Record &r) {
        return texto(r, "SUBGRUPO") == sub && (creche.isEmpty() || texto(r, "CRECHE_PREESCOLA") == creche);
    });
}

void TFCampos2025::cdsGrupoAfterScroll()
{
    if (m_ajustando || !cdsGrupo.isActive())
        return;
    // The steps below move both datasets, and without the flag the locate on cdsGrupo could enter
    // this handler again.
    m_ajustando = true;
    cdsCampos.setFilter([](const platform::Record &) { return false; });
    cdsSubGrupo.close();
    // A filter left from the previous group could hide all the new rows, and the test for an empty
    // list below would then turn automatic filtering off wrongly.
    cdsSubGrupo.clearFilter();
    if (cdsGrupo.isEmpty()) {
        m_ajustando = false;
        return;
    }
    const QVariant grupo = cdsGrupo.value(QStringLiteral("GRUPO"));
    cdsSubGrupo.setCommandText(sqlSubGrupo(chAuto->isChecked()));
    cdsSubGrupo.setParam(QStringLiteral("Grupo"), grupo);
    if (chAuto->isChecked())
        cdsSubGrupo.setParam(QStringLiteral("Subfuncao"), subFuncao);
    cdsSubGrupo.open();
    if (cdsSubGrupo.isEmpty() && chAuto->isChecked()) {
        // The group has no field of the ficha's subfunction: automatic filtering goes off
        // for the rest of this dialog and the group's subgroups are all listed.
        chAuto->setChecked(false);
        chAuto->setEnabled(false);
        // The group filter goes too, as the box is now clear. Dropping it can change the current
        // row, so the group read earlier is located again before its subgroups are reopened.
        cdsGrupo.setFilter(nullptr);
        cdsGrupo.locate(QStringLiteral("GRUPO"), grupo);
        cdsSubGrupo.close();
        cdsSubGrupo.setCommandText(sqlSubGrupo(false));
        cdsSubGrupo.setParam(QStringLiteral("Grupo"), grupo);
        cdsSubGrupo.open();
    } else {
        aplicaFiltroSubGrupo();
    }
    // Lowered before first(), so that the scroll can get through to Filtra; while the flag is up
    // Filtra returns without filtering the fields.
    m_ajustando = false;
    cdsSubGrupo.first();
}

void TFCampos2025::chAutoClick()
{
    components::executaProtegido(m_ui, this, [this] {
        m_ajustando = true;
        // Read before the filter changes, to come back to the same group if it is still listed. A
        // null value means there was none.
        const QVariant grupo = cdsGrupo.isActive() && !cdsGrupo.isEmpty() ? cdsGrupo.value(QStringLiteral("GRUPO"))
                                                                          : QVariant();
        m_ajustando = false;
        aplicaFiltroGrupo();
        if (!grupo.isNull())
            cdsGrupo.locate(QStringLiteral("GRUPO"), grupo);
        // The subgroup query depends on the check box, so it is run again even when the group
        // stays the same.
        cdsGrupoAfterScroll();
    });
}

// Adds the subfunction to the 2021 condition while the box is checked. The text and the record
// test must again say the same: for group 11, subfunction 365, subgroup EI and mark P, both ask
// for all four values. The test works on copies of the values, taken when the filter is set.
void TFCampos2025::Filtra(int grupo, const QString &subgrupo, const QString &creche)
{
    if (m_ajustando)
        return;
    using platform::db::quoteLiteral;
    const bool auto_ = chAuto->isChecked();
    const QString subf = subFuncao;
    QString sqlFiltro = QStringLiteral("GRUPO = ") + quoteLiteral(QString::number(grupo));
    if (auto_)
        sqlFiltro += QStringLiteral(" AND SUBFUNCAO LIKE") + quoteLiteral(subf);
    sqlFiltro += QStringLiteral(" AND SUBGRUPO = ") + quoteLiteral(subgrupo);
    const QString marca = creche.trimmed();
    if (!marca.isEmpty())
        sqlFiltro += QStringLiteral(" AND CRECHE_PREESCOLA LIKE") + quoteLiteral(marca);
    aplicaFiltro(sqlFiltro,
                 [grupo, subgrupo, marca, auto_, subf](const platform::Record &r) {
                     return r.value(QStringLiteral("GRUPO")).toInt() == grupo && texto(r, "SUBGRUPO") == subgrupo
                            && (!auto_ || texto(r, "SUBFUNCAO") == subf)
                            && (marca.isEmpty() || texto(r, "CRECHE_PREESCOLA") == marca);
                 },
                 true);
}
