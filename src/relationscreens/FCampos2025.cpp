/*
 * Adds automatic narrowing to the three linked grids, switched by chAuto. Groups are filtered by
 * the list derived from FONTE_STN, subgroups by a query on subFuncao plus a row filter derived
 * from TIPO, and fields by the override of Filtra. Changing a filter or reopening a dataset can
 * move the current row and so call the handlers again; m_ajustando makes them return while such a
 * change is under way. It has to be false again before the last step, or the fields would stay
 * blank.
 */
#include "relationscreens/FCampos2025.h"

#include "relations/ConsultasCamposMerax.h"
#include "relations/GruposMerax.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "platform/dataset/Record.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

TFCampos2025::TFCampos2025(const TContexto &ctx, TFDConnection &conexao, QWidget *parent)
    : TFCampos2021(ctx, QStringLiteral("TFCampos2025"), conexao, parent)
{
    setObjectName(QStringLiteral("FCampos2025"));
    setWindowTitle(QStringLiteral("Relacionar"));
    // The base constructor has already set columns on these models; setting them again changes the
    // titles to this picker's wording.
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
    // clicked reports the user's action and, unlike toggled, is not emitted by setChecked. The
    // fallback in cdsGrupoAfterScroll can therefore uncheck the box without starting chAutoClick.
    connect(chAuto, &QCheckBox::clicked, this, [this] { chAutoClick(); });
}

// The list is handed out only if the caller passes a pointer; FormShow wants just that list and
// ignores the text.
QString TFCampos2025::filtroGrupoFonte(const QString &fonteStn, QList<int> *grupos)
{
    const QList<int> g = relations::gruposDaFonte(fonteStn);
    if (grupos)
        *grupos = g;
    return relations::textoGruposDaFonte(g);
}

QString TFCampos2025::sqlGrupo() const { return relations::sqlGruposCatalogo(relations::ListaGrupos::Picker2025); }

void TFCampos2025::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        abreCampos();
        // Holds the handlers back while the groups are opened and measured, so no subgroups are
        // read for a row the source's filter may hide.
        m_ajustando = true;
        cdsGrupo.close();
        cdsGrupo.setCommandText(sqlGrupo());
        cdsGrupo.open();
        // Measured on every group, before the source's filter narrows the list.
        ajustaAoConteudo();
        filtroGrupoFonte(FONTE_STN, &m_gruposFonte);
        m_ajustando = false;
        aplicaFiltroGrupo();
    });
}

void TFCampos2025::aplicaFiltroGrupo()
{
    if (chAuto->isChecked()) {
        const QList<int> grupos = m_gruposFonte;
        cdsGrupo.setFilter(
            [grupos](const platform::Record &r) { return grupos.contains(r.value(QStringLiteral("GRUPO")).toInt()); });
    } else {
        cdsGrupo.setFilter(nullptr);
    }
    // With no group left there is no row to scroll to, so the handler is called directly to blank
    // the fields and close the subgroups.
    if (cdsGrupo.isEmpty())
        cdsGrupoAfterScroll();
}

// Without a subgroup for TIPO, or with the box unchecked, every subgroup read stays visible. An
// empty creche in the rule accepts either stage.
void TFCampos2025::aplicaFiltroSubGrupo()
{
    const std::optional<relations::SubgrupoTipo> sub = relations::subgrupoDoTipo(TIPO);
    if (!sub || !chAuto->isChecked()) {
        cdsSubGrupo.setFilter(nullptr);
        return;
    }
    cdsSubGrupo.setFilter([sub = *sub](const platform::Record &r) {
        return texto(r, "SUBGRUPO") == sub.subgrupo
               && (sub.creche.isEmpty() || texto(r, "CRECHE_PREESCOLA") == sub.creche);
    });
}

void TFCampos2025::cdsGrupoAfterScroll()
{
    if (m_ajustando || !cdsGrupo.isActive())
        return;
    m_ajustando = true;
    cdsCampos.setFilter([](const platform::Record &) { return false; });
    cdsSubGrupo.close();
    // The row filter belongs to the previous group's list and must not hide rows of the next one,
    // above all in the emptiness test below.
    cdsSubGrupo.clearFilter();
    if (cdsGrupo.isEmpty()) {
        m_ajustando = false;
        return;
    }
    // Kept in a variable because removing the group filter further down can change the current
    // row; locate then returns to this group.
    const QVariant grupo = cdsGrupo.value(QStringLiteral("GRUPO"));
    cdsSubGrupo.setCommandText(sqlSubGrupo(chAuto->isChecked()));
    cdsSubGrupo.setParam(QStringLiteral("Grupo"), grupo);
    // The Subfuncao parameter is set only for the query variant asked for with true.
    if (chAuto->isChecked())
        cdsSubGrupo.setParam(QStringLiteral("Subfuncao"), subFuncao);
    cdsSubGrupo.open();
    if (cdsSubGrupo.isEmpty() && chAuto->isChecked()) {
        // The group has no field of the ficha's subfunction: automatic filtering goes off
        // for the rest of this dialog and the group's subgroups are all listed.
        chAuto->setChecked(false);
        chAuto->setEnabled(false);
        cdsGrupo.setFilter(nullptr);
        cdsGrupo.locate(QStringLiteral("GRUPO"), grupo);
        cdsSubGrupo.close();
        cdsSubGrupo.setCommandText(sqlSubGrupo(false));
        cdsSubGrupo.setParam(QStringLiteral("Grupo"), grupo);
        cdsSubGrupo.open();
    } else {
        aplicaFiltroSubGrupo();
    }
    m_ajustando = false;
    // Runs after the flag is cleared, so that this scroll reaches Filtra and fills the fields for
    // the first subgroup.
    cdsSubGrupo.first();
}

// The chosen group is remembered across the filter change and located again if it is still listed.
// The final call rereads the subgroups even if the row did not move, since their query depends on
// the box.
void TFCampos2025::chAutoClick()
{
    components::executaProtegido(m_ctx, this, [this] {
        m_ajustando = true;
        const QVariant grupo
            = cdsGrupo.isActive() && !cdsGrupo.isEmpty() ? cdsGrupo.value(QStringLiteral("GRUPO")) : QVariant();
        m_ajustando = false;
        aplicaFiltroGrupo();
        if (!grupo.isNull())
            cdsGrupo.locate(QStringLiteral("GRUPO"), grupo);
        cdsGrupoAfterScroll();
    });
}

void TFCampos2025::Filtra(int grupo, const QString &subgrupo, const QString &creche)
{
    if (m_ajustando)
        return;
    // With the box unchecked, nullopt takes the subfunction out of the condition, leaving group,
    // subgroup and stage.
    const relations::FiltroCatalogo f = relations::filtroSubgrupo(
        grupo, subgrupo, creche, chAuto->isChecked() ? std::optional<QString>(subFuncao) : std::nullopt);
    aplicaFiltro(f.texto, f.aceita, true);
}
