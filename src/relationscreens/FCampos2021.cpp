#include "relationscreens/FCampos2021.h"

#include "relations/ConsultasCamposMerax.h"
#include "relations/GruposMerax.h"

#include "components/DataSetModel.h"
#include "components/CoresGrade.h"
#include "platform/dataset/Record.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The least the subgroup and field grids keep beside the groups.
constexpr int kLarguraMinimaDireita = 420;
} // namespace

TFCampos2021::TFCampos2021(const TContexto &ctx, TFDConnection &conexao, QWidget *parent)
    : TFCampos2021(ctx, QStringLiteral("TFCampos2021"), conexao, parent)
{ }

TFCampos2021::TFCampos2021(const TContexto &ctx, const QString &className, TFDConnection &conexao, QWidget *parent)
    : TFCamposMeraxBase(ctx, className, conexao, parent)
    , cdsGrupo(&conexao)
    , cdsSubGrupo(&conexao)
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
    modeloSubGrupo = montaGrade(DBGrid2, &cdsSubGrupo, {{QStringLiteral("SUBGRUPONOME"), QStringLiteral("Sub-Grupo")}});
    modeloCampos = montaGrade(DBGrid1, &cdsCampos,
                              {{QStringLiteral("MERAX_ID"), QStringLiteral("ID ZOLV")},
                               {QStringLiteral("CAMPO_PLANILHA"), QStringLiteral("Campo Merax (Planilha)")},
                               {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNCAO MERAX")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
                               {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")},
                               {QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")}});

    DBGrid2->setMinimumWidth(kLarguraMinimaDireita);
    DBGrid1->setMinimumWidth(kLarguraMinimaDireita);
    auto *direita = new QVBoxLayout;
    direita->addWidget(DBGrid2, 1);
    direita->addWidget(RzPanel1);
    direita->addWidget(DBGrid1, 3);
    auto *linha = new QHBoxLayout;
    linha->addWidget(DBGrid3, 1);
    linha->addLayout(direita, 2);
    corpo->addLayout(linha);

    connect(&cdsGrupo, &platform::DataSet::afterScroll, this, [this] { cdsGrupoAfterScroll(); });
    connect(&cdsSubGrupo, &platform::DataSet::afterScroll, this, [this] { cdsSubGrupoAfterScroll(); });
}

QString TFCampos2021::sqlSubGrupo(bool comSubfuncao) { return relations::sqlSubgruposCatalogo(comSubfuncao); }

QString TFCampos2021::sqlGrupo() const { return relations::sqlGruposCatalogo(relations::ListaGrupos::Picker2021); }

void TFCampos2021::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        abreCampos();
        cdsGrupo.close();
        cdsGrupo.setCommandText(sqlGrupo());
        cdsGrupo.open();
        mostraGruposInteiros();
    });
}

void TFCampos2021::mostraGruposInteiros()
{
    // The column already holds the longest name (the model sizes it as the rows are read).
    DBGrid3->setMinimumWidth(2 * DBGrid3->frameWidth() + DBGrid3->verticalHeader()->sizeHint().width()
                             + DBGrid3->columnWidth(0) + DBGrid3->verticalScrollBar()->sizeHint().width());
    layout()->activate();
    setFixedSize(std::max(width(), layout()->totalMinimumSize().width()), height());
}

void TFCampos2021::cdsGrupoAfterScroll()
{
    if (!cdsGrupo.isActive())
        return;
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
    if (!cdsSubGrupo.isActive() || cdsSubGrupo.isEmpty())
        return;
    Filtra(cdsSubGrupo.value(QStringLiteral("GRUPO")).toInt(), cdsSubGrupo.value(QStringLiteral("SUBGRUPO")).toString(),
           cdsSubGrupo.value(QStringLiteral("CRECHE_PREESCOLA")).toString());
}

void TFCampos2021::Filtra(int grupo, const QString &subgrupo, const QString &creche)
{
    const relations::FiltroCatalogo f = relations::filtroSubgrupo(grupo, subgrupo, creche);
    aplicaFiltro(f.texto, f.aceita, true);
}
