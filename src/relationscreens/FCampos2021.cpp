/*
 * Drives three grids in a chain: the current group decides which subgroups are read, and the
 * current subgroup decides which catalogue fields pass the filter. The links are the afterScroll
 * signals of cdsGrupo and cdsSubGrupo, connected once in monta to virtual handlers, so a derived
 * picker can change a step without reconnecting. Subgroups are queried again for each group, while
 * the fields are read once and then only filtered. FormShow opens the data before measuring, since
 * the dialog's size comes from the rows and column widths.
 */
#include "relationscreens/FCampos2021.h"

#include "relations/ConsultasCamposMerax.h"
#include "relations/GruposMerax.h"

#include "components/DataSetModel.h"
#include "components/CoresGrade.h"
#include "data/FDQuery.h"
#include "platform/dataset/Record.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStyle>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The least a grid keeps when the screen cannot show it whole (it scrolls).
constexpr int kMinimoRolando = 120;

// The room a grid needs to show `linhas` rows of its columns as they are now, without
// scrolling.
QSize tamanhoInteiro(const QTableView *g, int linhas)
{
    // Frame, row header and vertical scroll bar are counted even if the bar is not showing, so its
    // appearance never covers a column.
    int largura
        = 2 * g->frameWidth() + g->verticalHeader()->sizeHint().width() + g->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < g->horizontalHeader()->count(); ++c)
        if (!g->isColumnHidden(c))
            largura += g->columnWidth(c);
    // At least one row is reserved, so an empty list still has the height of a line: 0 rows count
    // as 1, 8 rows as 8.
    const int altura = 2 * g->frameWidth() + g->horizontalHeader()->sizeHint().height()
                       + std::max(linhas, 1) * g->verticalHeader()->defaultSectionSize()
                       + g->horizontalScrollBar()->sizeHint().height();
    return {largura, altura};
}
} // namespace

TFCampos2021::TFCampos2021(const TContexto &ctx, TFDConnection &conexao, QWidget *parent)
    : TFCampos2021(ctx, QStringLiteral("TFCampos2021"), conexao, parent)
{ }

// Derived pickers come through here to pass their own class name. The grids are complete when this
// returns, so a derived constructor can already change the models' columns.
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

    // The groups and, beside them, the group's subgroups; under both the fields, whose
    // columns read whole side by side.
    auto *linha = new QHBoxLayout;
    linha->addWidget(DBGrid3, 1);
    linha->addWidget(DBGrid2);
    corpo->addLayout(linha, 1);
    corpo->addWidget(RzPanel1);
    corpo->addWidget(DBGrid1);

    // The lambdas call the handlers through this, so once a derived object is built its overrides
    // run.
    connect(&cdsGrupo, &platform::DataSet::afterScroll, this, [this] { cdsGrupoAfterScroll(); });
    connect(&cdsSubGrupo, &platform::DataSet::afterScroll, this, [this] { cdsSubGrupoAfterScroll(); });
}

QString TFCampos2021::sqlSubGrupo(bool comSubfuncao) { return relations::sqlSubgruposCatalogo(comSubfuncao); }

QString TFCampos2021::sqlGrupo() const { return relations::sqlGruposCatalogo(relations::ListaGrupos::Picker2021); }

// The catalogue is opened before the groups because the group handler sets a filter on it.
// Subgroups and fields are not loaded here; they follow from the scroll of cdsGrupo.
void TFCampos2021::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        abreCampos();
        cdsGrupo.close();
        cdsGrupo.setCommandText(sqlGrupo());
        cdsGrupo.open();
        ajustaAoConteudo();
    });
}

void TFCampos2021::ajustaAoConteudo()
{
    // Each column already holds its longest value: the models size them as the rows are
    // read, the fields' on the whole catalogue (read before any filter narrows it).
    int maisSubgrupos = 0;
    {
        TFDQuery todos(&m_conexao);
        todos.setCommandText(relations::sqlTodosSubgruposCatalogo());
        todos.open();
        QHash<int, int> porGrupo;
        QStringList nomes;
        for (int i = 0; i < todos.recordCount(); ++i) {
            const platform::Record r = todos.recordAt(i);
            // Counts rows per group and keeps the highest count: groups 1, 1, 2 raise the counters
            // to 1, 2 and 1, so the result is 2. QHash starts a missing counter at 0.
            maisSubgrupos = std::max(maisSubgrupos, ++porGrupo[r.value(QStringLiteral("GRUPO")).toInt()]);
            nomes << r.text(QStringLiteral("SUBGRUPONOME"));
        }
        // The subgroup names of every group, in the bold of the current row.
        QFont negrito = DBGrid2->font();
        // Bold text is usually wider than regular, so measuring with the normal font could cut off
        // the name of the selected row.
        negrito.setBold(true);
        const QFontMetrics fm(negrito);
        int maior = 0;
        for (const QString &n : std::as_const(nomes))
            maior = std::max(maior, fm.horizontalAdvance(n));
        // The item's text margin, the style's focus margin plus 1, is added on both sides, with 2
        // pixels to spare: a 200 pixel name with a focus margin of 2 needs 200 + 2 * 3 + 2 = 208.
        // With no names the minimum is left alone.
        if (maior > 0)
            modeloSubGrupo->setLarguraMinima(
                QStringLiteral("SUBGRUPONOME"),
                maior + 2 * (DBGrid2->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid2) + 1) + 2);
    }
    // Stays 0 when the query returns no row, and tamanhoInteiro then reserves a single line.
    int maisCampos = 0;
    {
        TFDQuery maior(&m_conexao);
        maior.setCommandText(relations::sqlMaiorSubgrupoCatalogo());
        maior.open();
        if (!maior.isEmpty())
            maisCampos = maior.value(0).toInt();
    }

    const QSize grupos = tamanhoInteiro(DBGrid3, cdsGrupo.recordCount());
    const QSize subgrupos = tamanhoInteiro(DBGrid2, maisSubgrupos);
    const QSize campos = tamanhoInteiro(DBGrid1, maisCampos);
    // Groups and subgroups stand side by side, so the group grid takes the greater of the two
    // heights.
    DBGrid3->setMinimumSize(grupos.width(), std::max(grupos.height(), subgrupos.height()));
    DBGrid2->setMinimumSize(subgrupos);
    DBGrid1->setMinimumSize(campos);
    // The layout must take in the new minimum sizes before its total is read. expandedTo keeps the
    // dialog from becoming smaller than it already is.
    layout()->activate();
    QSize tamanho = layout()->totalMinimumSize().expandedTo(size());

    // Within the screen: what does not fit scrolls.
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect();
    // When the width does not fit, all three grids drop to the small minimum at once; the layout
    // then shares out the width there is.
    if (area.isValid() && tamanho.width() > area.width())
        for (QTableView *g : {DBGrid3, DBGrid2, DBGrid1})
            g->setMinimumWidth(kMinimoRolando);
    if (area.isValid() && tamanho.height() > area.height()) {
        // The fields give up the height first (their longest subgroup scrolls), then the others.
        const int falta = tamanho.height() - area.height();
        // With 400 pixels of fields and 150 missing, the fields keep 250. With 350 missing only 50
        // would remain, so they stop at 120 and the two upper grids give way as well.
        DBGrid1->setMinimumHeight(std::max(kMinimoRolando, campos.height() - falta));
        if (campos.height() - falta < kMinimoRolando)
            for (QTableView *g : {DBGrid3, DBGrid2})
                g->setMinimumHeight(kMinimoRolando);
    }
    if (area.isValid())
        tamanho = tamanho.boundedTo(area.size());
    // Replaces the fixed size set by the base constructor. The move comes afterwards because
    // rect() must already have the final size for the centre to be right.
    setFixedSize(tamanho);
    if (area.isValid())
        move(area.center() - rect().center());
}

void TFCampos2021::cdsGrupoAfterScroll()
{
    if (!cdsGrupo.isActive())
        return;
    // Rejecting every row blanks the fields before the subgroups change. If the new group has no
    // subgroups, cdsSubGrupoAfterScroll returns early and this is what keeps the former group's
    // fields off the screen.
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

// Passes true for sorting, so the fields come ordered by DESCRICAO and then SUBFUNCAO.
void TFCampos2021::Filtra(int grupo, const QString &subgrupo, const QString &creche)
{
    const relations::FiltroCatalogo f = relations::filtroSubgrupo(grupo, subgrupo, creche);
    aplicaFiltro(f.texto, f.aceita, true);
}
