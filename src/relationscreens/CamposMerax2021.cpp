/*
 * Shows three linked grids for picking a Merax field: groups, the subgroups of the current group,
 * and the fields of the current subgroup. A scroll in cdsGrupo reopens cdsSubGrupo with that group
 * as parameter, and a scroll in cdsSubGrupo calls Filtra, which narrows the already loaded
 * cdsCampos. Between the two steps the fields are hidden, so rows of the previous group don't stay
 * on screen. TFCampos2025 builds on the same grids and handlers.
 */
#include "relationscreens/CamposMerax2021.h"

#include "relations/GruposMerax.h"

#include "components/DataSetModel.h"
#include "components/CoresGrade.h"
#include "platform/dataset/Record.h"
#include "platform/db/SqlText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFCampos2021::TFCampos2021(platform::ui::Interaction &ui, TFDConnection &conexao, QWidget *parent)
    : TFCampos2021(ui, QStringLiteral("TFCampos2021"), conexao, parent)
{
}

// Lets a derived form pass its own class name. The grids and models are built here, so they
// already exist when the derived constructor body runs, and TFCampos2025 relies on that to replace
// the column titles.
TFCampos2021::TFCampos2021(platform::ui::Interaction &ui, const QString &className, TFDConnection &conexao,
                           QWidget *parent)
    : TFCamposMeraxBase(ui, className, conexao, parent), cdsGrupo(&conexao), cdsSubGrupo(&conexao)
{
    setObjectName(QStringLiteral("FCampos2021"));
    monta();
}

void TFCampos2021::monta()
{
    cdsGrupo.setObjectName(QStringLiteral("cdsGrupo"));
    cdsSubGrupo.setObjectName(QStringLiteral("cdsSubGrupo"));
    btnHelp->hide();

    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    RzPanel1 = new QLabel(QStringLiteral("Selecione o Campo MERAX para relacionar"), this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));

    montaGrade(DBGrid3, &cdsGrupo, {{QStringLiteral("GRUPONOME"), QStringLiteral("Grupo")}});
    // The models of this grid and the next are kept because TFCampos2025 sets their columns again;
    // the group grid's model is not needed later.
    modeloSubGrupo = montaGrade(DBGrid2, &cdsSubGrupo, {{QStringLiteral("SUBGRUPONOME"), QStringLiteral("Sub-Grupo")}});
    modeloCampos = montaGrade(DBGrid1, &cdsCampos,
                              {{QStringLiteral("MERAX_ID"), QStringLiteral("ID ZOLV")},
                               {QStringLiteral("CAMPO_PLANILHA"), QStringLiteral("Campo Merax (Planilha)")},
                               {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNCAO MERAX")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
                               {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")},
                               {QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")}});

    auto *direita = new QVBoxLayout;
    direita->addWidget(DBGrid2, 1);
    direita->addWidget(RzPanel1);
    direita->addWidget(DBGrid1, 3);
    auto *linha = new QHBoxLayout;
    linha->addWidget(DBGrid3, 1);
    linha->addLayout(direita, 2);
    corpo->addLayout(linha);

    // These two connections drive the whole cascade from group to subgroup to field.
    connect(&cdsGrupo, &platform::DataSet::afterScroll, this, [this] { cdsGrupoAfterScroll(); });
    connect(&cdsSubGrupo, &platform::DataSet::afterScroll, this, [this] { cdsSubGrupoAfterScroll(); });
}

// CRECHE_PREESCOLA is part of the DISTINCT list because subgroup EI is shown as two rows, one for
// C and one for P, and Filtra needs the mark to tell them apart. An EI row with another mark gets
// an empty name. With `comSubfuncao` the caller must also set the parameter Subfuncao.
QString TFCampos2021::sqlSubGrupo(bool comSubfuncao)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT Z.GRUPO, Z.SUBGRUPO, Z.CRECHE_PREESCOLA,"
        " CASE WHEN Z.SUBGRUPO = 'EF' THEN 'Ensino Fundamental'"
        " WHEN Z.SUBGRUPO = 'EM' THEN 'Ensino Médio'"
        " WHEN Z.SUBGRUPO = 'EP' THEN 'Ensino Profissional'"
        " WHEN Z.SUBGRUPO = 'ES' THEN 'Ensino Superior'"
        " WHEN Z.SUBGRUPO = 'EI' AND Z.CRECHE_PREESCOLA = 'C' THEN 'Ensino Infantil (Creche)'"
        " WHEN Z.SUBGRUPO = 'EI' AND Z.CRECHE_PREESCOLA = 'P' THEN 'Ensino Infantil (Pré-Escola)'"
        " WHEN Z.SUBGRUPO = 'DM' THEN 'Demais' ELSE '' END AS SUBGRUPONOME"
        " FROM MERAX_TIPO Z WHERE Z.GRUPO = :Grupo");
    if (comSubfuncao)
        sql += QStringLiteral(" AND Z.SUBFUNCAO = :Subfuncao");
    return sql;
}

QString TFCampos2021::sqlGrupo() const
{
    // Groups outside the IN list, such as 2, 6 and 8, are not offered even when MERAX_TIPO holds
    // them.
    return QStringLiteral("SELECT DISTINCT S.GRUPO, ")
           + relations::casoGrupoMerax(relations::ListaGrupos::Picker2021, QStringLiteral("S.GRUPO"))
           + QStringLiteral(" AS GRUPONOME FROM MERAX_TIPO S"
                            " WHERE S.GRUPO IN (1,3,4,5,7,9,10,11,12,13,14,15,16,17,18,19) ORDER BY S.GRUPO");
}

void TFCampos2021::FormShow()
{
    components::executaProtegido(m_ui, this, [this] {
        // The fields are opened before the groups, because a scroll in the groups goes on to
        // filter cdsCampos.
        abreCampos();
        cdsGrupo.close();
        cdsGrupo.setCommandText(sqlGrupo());
        cdsGrupo.open();
    });
}

void TFCampos2021::cdsGrupoAfterScroll()
{
    if (!cdsGrupo.isActive())
        return;
    // Rejects each row until a subgroup is chosen. If the group list is empty or the group has no
    // subgroup, the field grid stays empty.
    cdsCampos.setFilter([](const platform::Record &) { return false; });
    cdsSubGrupo.close();
    if (cdsGrupo.isEmpty())
        return;
    cdsSubGrupo.setCommandText(sqlSubGrupo(false));
    cdsSubGrupo.setParam(QStringLiteral("Grupo"), cdsGrupo.value(QStringLiteral("GRUPO")));
    cdsSubGrupo.open();
}

void TFCampos2021::cdsSubGrupoAfterScroll()
{
    // Leaving here keeps the reject-all filter that cdsGrupoAfterScroll has set.
    if (!cdsSubGrupo.isActive() || cdsSubGrupo.isEmpty())
        return;
    Filtra(cdsSubGrupo.value(QStringLiteral("GRUPO")).toInt(), cdsSubGrupo.value(QStringLiteral("SUBGRUPO")).toString(),
           cdsSubGrupo.value(QStringLiteral("CRECHE_PREESCOLA")).toString());
}

// Builds the same condition twice, as SQL text and as a test on a loaded record; a change to one
// must be made to the other. Group 1, subgroup EI and mark C give group equal to 1, subgroup equal
// to EI and CRECHE_PREESCOLA like C.
void TFCampos2021::Filtra(int grupo, const QString &subgrupo, const QString &creche)
{
    using platform::db::quoteLiteral;
    QString sqlFiltro = QStringLiteral("GRUPO = ") + quoteLiteral(QString::number(grupo)) + QStringLiteral(" AND SUBGRUPO = ")
                    + quoteLiteral(subgrupo);
    // A blank mark adds no condition, so the fields of the subgroup are shown whatever their own
    // mark.
    const QString marca = creche.trimmed();
    if (!marca.isEmpty())
        sqlFiltro += QStringLiteral(" AND CRECHE_PREESCOLA LIKE") + quoteLiteral(marca);
    aplicaFiltro(sqlFiltro,
                 [grupo, subgrupo, marca](const platform::Record &r) {
                     return r.value(QStringLiteral("GRUPO")).toInt() == grupo && texto(r, "SUBGRUPO") == subgrupo
                            && (marca.isEmpty() || texto(r, "CRECHE_PREESCOLA") == marca);
                 },
                 true);
}
