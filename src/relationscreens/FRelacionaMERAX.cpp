/*
 * Relates the fichas of an exercise to catalogue fields, working on rows cached in cdsDespesa
 * until a save. FormShow builds the query for the exercise and opens it; F2 runs the picker of
 * that exercise and escolheCampo writes its choice to the current row, while the menu and an
 * import change rows in the same dataset. salva sends the cached changes to the database and deals
 * with failures and with rows changed by others. Closing passes through podeFechar, which asks
 * about unsaved changes; PENDENTES and m_liberado carry the state of that closing between the
 * methods.
 */
#include "relationscreens/FRelacionaMERAX.h"

#include "relationscreens/FCampos.h"
#include "relationscreens/FCampos2021.h"
#include "relationscreens/FCampos2025.h"
#include "relations/ConsultasRelacaoCampos.h"
#include "relations/RegrasRelacaoCampos.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "forms/Aguarde.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Funcoes.h"
#include "data/GravacaoCache.h"
#include "data/LeituraLimitada.h"
#include "platform/cds/PacketError.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "platform/ui/Interaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Atenção");
const QString kFiltroArquivos = QStringLiteral("Arquivos de Exportação|*.xml");

// The title follows the kind: a plain message carries the application's name, the others kTitulo.
void avisa(platform::ui::Interaction &ui, const QString &texto,
           platform::ui::MessageKind tipo = platform::ui::MessageKind::Plain)
{
    ui.messageBox(tipo == platform::ui::MessageKind::Plain ? QCoreApplication::applicationName() : kTitulo, texto, tipo,
                  platform::ui::kOk);
}

// The grid's painting: stripes, and the field column on $8080FF while the ficha has no field
// or its field gives no sheet (the catalogue lacks it, or it has no sheet number): either
// way its expense has no line of its own in the return file.
class ModeloDespesa : public TDataSetModel
{
public:
    // The set is kept by pointer, not copied: FormShow refills the form's set and the next
    // painting already uses the new contents.
    ModeloDespesa(platform::DataSet *ds, const QSet<int> *comPlanilha, QObject *parent)
        : TDataSetModel(ds, parent)
        , m_comPlanilha(comPlanilha)
    { }
    bool semPlanilha(const platform::Record &r) const
    {
        const QVariant id = r.value(QStringLiteral("MERAX_ID"));
        return id.isNull() || !m_comPlanilha->contains(id.toInt());
    }
    // Rows out of range go to TDataSetModel before recordAt is reached. For the background, the
    // order of the tests is the priority: column 0 without a sheet keeps its warning colour on the
    // current row too, then come the current row's colour and the stripes. A column 0 that has a
    // sheet stays striped even on the current row.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const platform::DataSet *ds = dataSet();
        if (!index.isValid() || !ds || !ds->isActive() || index.row() >= ds->recordCount())
            return TDataSetModel::data(index, role);
        const platform::Record r = ds->recordAt(index.row());
        // recNo counts from 1 and model rows from 0: recNo 3 is model row 2.
        const bool atual = ds->recNo() == index.row() + 1;
        switch (role) {
        case Qt::BackgroundRole:
            if (index.column() == 0 && semPlanilha(r))
                return components::corTColor(0x8080FF);
            if (atual && index.column() > 0)
                return components::corTColor(0x64B1FF);
            return components::corTColor((index.row() + 1) % 2 == 1 ? 0xCEDFDF : 0xF7F9F9);
        case Qt::ForegroundRole: return QColor(Qt::black);
        case Qt::FontRole:
            if (atual) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default: return TDataSetModel::data(index, role);
        }
    }

private:
    const QSet<int> *m_comPlanilha;
};

// The model decides every cell's colour: a selected row keeps the first column's own
// colour instead of the selection's.
class PinturaDespesa : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, index);
        if (!(opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus)))
            return;
        opcao->font.setBold(true);
        // With these flags off, the style paints the background given by the model and not its own
        // selection or focus.
        opcao->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao->palette.setColor(QPalette::Text, Qt::black);
    }
};

} // namespace

// Builds the widgets and connections without reading any fichas: the query is set and opened in
// FormShow, and until then cdsDespesa is inactive.
TFRelacionaMERAX::TFRelacionaMERAX(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TFRelacionaMERAX"), parent)
    , cdsDespesa(&ctx.dm().Conexao)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("FRelacionaMERAX"));
    setWindowTitle(QStringLiteral("(ZOLV - MERAX)"));
    cdsDespesa.setObjectName(QStringLiteral("cdsDespesa"));

    lblTitulo = new QLabel(QStringLiteral("Relacionamento dos Campos do MERAX [DESPESA]"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; padding: 8px;"
                                            " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                            " stop:0 #408080, stop:1 #53A6A7); }"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setProperty("Tag", 99);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    components::aplicaCorSelecao(DBGrid1, 0x64B1FF);
    DBGrid1->setItemDelegate(new PinturaDespesa(DBGrid1));
    m_modelo = new ModeloDespesa(&cdsDespesa, &m_comPlanilha, this);
    // MERAX_ID has to stay the first column: ModeloDespesa finds it by position, not by name, when
    // it colours column 0.
    m_modelo->setColunas({{QStringLiteral("MERAX_ID"), QStringLiteral("CAMPO MERAX [F2]")},
                          {QStringLiteral("FICHA"), QString()},
                          {QStringLiteral("CFPRO"), QStringLiteral("FUNCIONAL")},
                          {QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
                          {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNÇÃO")},
                          {QStringLiteral("CATEC"), QStringLiteral("CÓDIGO")},
                          {QStringLiteral("CODIGO_APLICACAO"), QStringLiteral("CODIGO APLICAÇÂO")},
                          {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("FONTE_STN"), QStringLiteral("FONTE STN")},
                          {QStringLiteral("COMPFR_STN"), QStringLiteral("C.O.")},
                          {QStringLiteral("FONINDUSO"), QStringLiteral("IDUSO")},
                          {QStringLiteral("FONCODIGO"), QStringLiteral("FONTE CÓDIGO")},
                          {QStringLiteral("FONGRUPO"), QStringLiteral("FONTE GRUPO")},
                          {QStringLiteral("FONCODIGODESC"), QStringLiteral("FONTE DE RECURSO(CÓD)")},
                          {QStringLiteral("FONGRUPODESC"), QStringLiteral("FONTE DE RECURSO(GRUPO)")},
                          {QStringLiteral("VINCODIGONOME"), QStringLiteral("DESCRIÇÃO VINCULO")},
                          {QStringLiteral("TIPO_ZOLV"), QStringLiteral("TIPO ZOLV")},
                          {QStringLiteral("DOTAC"), QStringLiteral("DOTAÇÃO")},
                          {QStringLiteral("CODLO"), QString()}});
    m_modelo->ligaGrade(DBGrid1);
    // Every value reads whole, the functional classification and the long names too.
    m_modelo->setLarguraPeloConteudo(true);
    DBGrid1->installEventFilter(this);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click on a heading orders the rows by that column's field. The name is taken from the
    // model, so a new column needs no case here, and the cursor goes to the first row of the new
    // order.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        components::executaProtegido(m_ctx, this, [this, coluna] {
            if (!cdsDespesa.isActive())
                return;
            QCoreApplication::processEvents();
            cdsDespesa.setIndexFieldNames(m_modelo->campo(coluna));
            cdsDespesa.first();
        });
    });

    PopLimpar = new QMenu(this);
    PopLimpar->setObjectName(QStringLiteral("PopLimpar"));
    LimparaCampo1 = PopLimpar->addAction(QStringLiteral("Limpar Campo [MERAX]"));
    LimparaCampo1->setObjectName(QStringLiteral("LimparaCampo1"));
    PopLimpar->addSeparator();
    LimparTodosMERAX1 = PopLimpar->addAction(QStringLiteral("Limpar Todos [MERAX]"));
    LimparTodosMERAX1->setObjectName(QStringLiteral("LimparTodosMERAX1"));
    connect(LimparaCampo1, &QAction::triggered, this, [this] { LimparaCampo1Click(); });
    connect(LimparTodosMERAX1, &QAction::triggered, this, [this] { LimparTodosMERAX1Click(); });
    // The position comes in the coordinates of the grid's viewport, which starts below the
    // headings, so it is mapped from the viewport and not from the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopLimpar->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    RzGroupBox1 = new QGroupBox(QStringLiteral("Informações MERAX"), this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    DBTextNomeGrupo = new QLabel(RzGroupBox1);
    DBTextNomeGrupo->setObjectName(QStringLiteral("DBTextNomeGrupo"));
    DBTextDescricao = new QLabel(RzGroupBox1);
    DBTextDescricao->setObjectName(QStringLiteral("DBTextDescricao"));
    DBTextSubfuncao = new QLabel(RzGroupBox1);
    DBTextSubfuncao->setObjectName(QStringLiteral("DBTextSubfuncao"));
    auto *info = new QVBoxLayout(RzGroupBox1);
    info->addWidget(DBTextNomeGrupo);
    info->addWidget(DBTextDescricao);
    info->addWidget(DBTextSubfuncao);

    auto *ajuda = new QLabel(QStringLiteral("F2 - Parametrizar com o MERAX"), this);
    BntExportar = new QPushButton(QStringLiteral("Exportar\nRelacionamento"), this);
    BntExportar->setObjectName(QStringLiteral("BntExportar"));
    BntImportar = new QPushButton(QStringLiteral("Importar\nRelacionamento"), this);
    BntImportar->setObjectName(QStringLiteral("BntImportar"));
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    // Without this, Enter in the dialog could press one of these buttons.
    for (QPushButton *b : {BntExportar, BntImportar, btnOK, btncancelar})
        b->setAutoDefault(false);
    connect(BntExportar, &QPushButton::clicked, this, [this] { BntExportarClick(); });
    connect(BntImportar, &QPushButton::clicked, this, [this] { BntImportarClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelarClick(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(ajuda);
    botoes->addStretch();
    botoes->addWidget(BntExportar);
    botoes->addWidget(BntImportar);
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(RzGroupBox1);
    layout->addLayout(botoes);
    layout->addWidget(StatusBar1);

    // The information labels are plain QLabels with no tie to the dataset, so they are filled
    // again on a change of row, of the data as a whole and of a field.
    connect(&cdsDespesa, &platform::DataSet::afterScroll, this, [this] { mostraInformacoes(); });
    connect(&cdsDespesa, &platform::DataSet::dataChanged, this, [this] { mostraInformacoes(); });
    connect(&cdsDespesa, &platform::DataSet::fieldChanged, this, [this] { mostraInformacoes(); });
    resize(1100, 650);
}

TFRelacionaMERAX::~TFRelacionaMERAX() = default;

// The flag and the list go in before showModal, because FormShow builds its filter from them and
// then clears both. The screen lives for this call alone, and the dialog's result is returned.
int TFRelacionaMERAX::RelacionaFichasSemCampo(TContexto &ctx, QWidget *parent, const QList<int> &fichas)
{
    TFRelacionaMERAX tela(ctx, parent);
    tela.erro_366 = true;
    tela.fichasSemCampo = fichas;
    return ctx.interacao().showModal(tela);
}

// Opens the entity row when it is closed and otherwise uses the row in memory, which is why
// FormShow closes it beforehand to get a new read.
int TFRelacionaMERAX::exercicio()
{
    TClientDataSet &cliente = *m_ctx.dm().qrCliente;
    if (!cliente.isActive())
        cliente.open();
    return cliente.value(QStringLiteral("MEXER")).toInt();
}

QString TFRelacionaMERAX::RetornaSQLDespesa(int exercicio, const relations::TabelasEntidade &entidade)
{
    return relations::sqlFichasRelacaoCampos(exercicio, entidade);
}

// The order matters: the exercise decides the SQL text, the parameters belong to that text, and
// the set of fields with a sheet is filled before the rows open, so that the first painting has
// it. preparaGravacaoFichasCampos follows the open, here as in releFichas.
void TFRelacionaMERAX::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        // The entity row read afresh: the exercise may have changed since the last show.
        m_ctx.dm().qrCliente->close();
        const int ano = exercicio();
        cdsDespesa.close();
        cdsDespesa.setCommandText(RetornaSQLDespesa(
            ano, relations::TabelasEntidade::daBase(m_ctx.dm().Conexao, relations::tabelasFichasRelacaoCampos())));
        // Both branches are needed: a screen shown again would otherwise keep the filter of its
        // last show.
        if (erro_366)
            cdsDespesa.setFilter(relations::filtroFichasSemCampo(ano, fichasSemCampo));
        else
            cdsDespesa.clearFilter();
        // The request is used up by this show; without a new one, the next show lists the fichas
        // unfiltered.
        erro_366 = false;
        fichasSemCampo.clear();

        const TAguardeAberto aberto(&aguarde());
        // An exercise for which no period is returned leaves DATAINI and DATAFIM unset.
        if (const auto periodo = relations::periodoFichasRelacaoCampos(ano)) {
            cdsDespesa.setParam(QStringLiteral("DATAINI"), periodo->first);
            cdsDespesa.setParam(QStringLiteral("DATAFIM"), periodo->second);
        }
        m_comPlanilha = relations::idsComPlanilha(m_ctx.dm().Conexao);
        cdsDespesa.open();
        relations::preparaGravacaoFichasCampos(cdsDespesa);
        StatusBar1->showMessage(QString::number(cdsDespesa.recordCount())
                                + QStringLiteral(" Registros Encontrados..."));
        mostraInformacoes();
        // F2 works at once: the grid has the focus, on its first row.
        cdsDespesa.first();
        // Queued, so the focus is set from the event loop, after this handler has returned.
        QMetaObject::invokeMethod(
            DBGrid1, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    });
}

// With no current row the texts are empty, which clears the labels instead of leaving those of the
// last ficha.
void TFRelacionaMERAX::mostraInformacoes()
{
    const bool linha = cdsDespesa.isActive() && !cdsDespesa.isEmpty();
    auto texto = [&](const char *campo) {
        return linha ? cdsDespesa.value(QString::fromLatin1(campo)).toString() : QString();
    };
    DBTextNomeGrupo->setText(texto("NOMEGRUPO"));
    DBTextDescricao->setText(texto("DESCRICAOMERAX"));
    DBTextSubfuncao->setText(texto("SUBFUNCAOMERAX"));
}

// Returning true keeps F2 from the table view, where it is also the usual edit key.
bool TFRelacionaMERAX::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        AbreCamposMerax();
        return true;
    }
    return TForm::eventFilter(watched, event);
}

// Esc is taken here so that it closes by the same path as the Fechar button, through FECHA_FORM,
// and not by the dialog's own handling.
void TFRelacionaMERAX::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        btncancelarClick();
        return;
    }
    TForm::keyPressEvent(event);
}

// The newest range is tested first: 2025 and later take the first branch, 2021 to 2024 the second
// and earlier years the last. The exercise is asked for on each F2, not kept from the opening of
// the screen.
void TFRelacionaMERAX::AbreCamposMerax()
{
    components::executaProtegido(m_ctx, this, [this] {
        const int ano = exercicio();
        if (ano >= 2025)
            CamposMerax2025();
        else if (ano >= 2021)
            CamposMerax2021();
        else
            CamposMerax();
    });
}

// Shared by the three pickers. The picker belongs to the calling method and is still alive after
// showModal returns, so its current row can be read then.
void TFRelacionaMERAX::escolheCampo(TFCamposMeraxBase &picker)
{
    const bool linha = cdsDespesa.isActive() && !cdsDespesa.isEmpty();
    // The ficha's data goes in before the picker is shown. Without a ficha the picker still opens,
    // with these left as they were, and its choice is discarded below.
    if (linha) {
        picker.subFuncao = cdsDespesa.value(QStringLiteral("SUBFUNCAO")).toString();
        picker.TIPO = cdsDespesa.value(QStringLiteral("TIPO_ZOLV")).toString();
        picker.FONTE_STN = cdsDespesa.value(QStringLiteral("FONTE_STN")).toString();
    }
    const int resultado = m_ctx.interacao().showModal(picker);
    // No field chosen (an empty list, or OK with no row) is a cancel: the relation stays.
    const int id = picker.MERAX_ID();
    if (resultado != QDialog::Accepted || !linha || id == 0)
        return;
    // The id and the catalogue columns are set within one edit, so they are posted together;
    // AtualizaCampoMerax counts on the row being in edit already.
    cdsDespesa.edit();
    cdsDespesa.setValue(QStringLiteral("MERAX_ID"), id);
    AtualizaCampoMerax(id);
    cdsDespesa.post();
}

void TFRelacionaMERAX::CamposMerax()
{
    TFCampos picker(m_ctx, m_ctx.dm().Conexao, this);
    escolheCampo(picker);
}

void TFRelacionaMERAX::CamposMerax2021()
{
    TFCampos2021 picker(m_ctx, m_ctx.dm().Conexao, this);
    escolheCampo(picker);
}

// This picker also gets a summary of the ficha, built from the current row; it has to be in
// lblStatus before escolheCampo, which shows the dialog and returns after it closes. Carriage
// returns split the summary into lines.
void TFRelacionaMERAX::CamposMerax2025()
{
    TFCampos2025 picker(m_ctx, m_ctx.dm().Conexao, this);
    if (cdsDespesa.isActive() && !cdsDespesa.isEmpty()) {
        auto v = [this](const char *campo) { return cdsDespesa.value(QString::fromLatin1(campo)).toString(); };
        const QString cr = QStringLiteral("\r");
        QString resumo = QStringLiteral("Ficha: ") + v("FICHA") + QStringLiteral(" - ") + QStringLiteral("Grupo: ")
                         + v("FONGRUPO") + QStringLiteral(" - ") + v("FONGRUPODESC") + cr
                         + QStringLiteral("Subfunção: ") + v("CFPRO").left(6) + QStringLiteral(" - ") + v("SUBNOME")
                         + cr + QStringLiteral("Cód. Aplicação: ") + v("CODIGO_APLICACAO") + QStringLiteral(" - ")
                         + v("VINCODIGONOME") + cr + QStringLiteral("Código: ") + v("CATEC") + QStringLiteral(" - ")
                         + v("NOME") + cr + QStringLiteral("Ação: ") + v("ACAO") + QStringLiteral(" - ")
                         + RemoveEnter(v("ACAONOME")) + cr + QStringLiteral("Fonte STN: ") + v("FONTE_STN")
                         + QStringLiteral("-") + v("COMPFR_STN");
        // The classification line is added for CR, PE and EF; with another TIPO_ZOLV the summary
        // ends at the STN source and COMPFR_STN.
        const QString tipo = v("TIPO_ZOLV");
        if (tipo == QLatin1String("CR"))
            resumo += cr + QStringLiteral("Classificação ZOLV: Creche (Ensino Infantil)");
        else if (tipo == QLatin1String("PE"))
            resumo += cr + QStringLiteral("Classificação ZOLV: Pré-Escola (Ensino Infantil)");
        else if (tipo == QLatin1String("EF"))
            resumo += cr + QStringLiteral("Classificação ZOLV: Ensino Fundamental");
        picker.lblStatus->setText(resumo);
    }
    escolheCampo(picker);
}

// Works on the current row without an edit or post of its own: escolheCampo and salva do both
// around the call. The entry is looked up by id and by the exercise held in CadCli.
void TFRelacionaMERAX::AtualizaCampoMerax(int meraxId)
{
    Tdm &principal = m_ctx.dm();
    relations::gravaCampoCatalogo(
        cdsDespesa, relations::campoCatalogo(principal.Conexao, meraxId, principal.CadCli->Exercicio().toInt()));
}

// gravou starts as false and stays so when salva throws, because the assignment is then not
// reached; podeFechar relies on that to keep the screen open.
bool TFRelacionaMERAX::btnOKClick()
{
    bool gravou = false;
    components::executaProtegido(m_ctx, this, [this, &gravou] { gravou = salva(); });
    return gravou;
}

// Names a row in the messages about a save. The entity comes from EMPRESA when the query has that
// field and from DB when it lacks it.
QString TFRelacionaMERAX::nomeDaFicha() const
{
    // As the grid shows it: one ficha may be listed under two codes, one number in two entities.
    return data::nomeDaLinha(cdsDespesa, {{QStringLiteral("ficha"), QStringLiteral("FICHA")},
                                          {QStringLiteral("código"), QStringLiteral("CATEC")},
                                          {QStringLiteral("entidade"), cdsDespesa.hasField(QStringLiteral("EMPRESA"))
                                                                           ? QStringLiteral("EMPRESA")
                                                                           : QStringLiteral("DB")}});
}

// Closing and opening runs the query again, so the screen goes on from what the database now
// holds. Placing the cursor is left to salva, which goes to the first row afterwards.
void TFRelacionaMERAX::releFichas()
{
    cdsDespesa.close();
    cdsDespesa.open();
    relations::preparaGravacaoFichasCampos(cdsDespesa);
    StatusBar1->showMessage(QString::number(cdsDespesa.recordCount()) + QStringLiteral(" Registros Encontrados..."));
    mostraInformacoes();
}

// There are four outcomes. A closed dataset counts as saved; rows changed by others are handled
// through trataAlteradosPorOutro; other failures are reported by avisaErrosGravacao; a full
// success reads the rows again if there were changes and then confirms. In the last three the
// return value is resultado.ok(), which podeFechar uses to decide whether the screen may close.
bool TFRelacionaMERAX::salva()
{
    platform::ApplyResult resultado;
    {
        const TAguardeAberto aberto(&aguarde());
        if (!cdsDespesa.isActive())
            return true;
        // A row still in edit is posted first, so that its change is among the updates sent.
        cdsDespesa.checkBrowseMode();
        // Asked before saving, since afterwards the changes may no longer be pending and the
        // answer would be lost.
        const bool havia = cdsDespesa.updatesPending();
        resultado = data::gravaAlteracoes(m_ctx.dm().Conexao, cdsDespesa);
        // The wait window stays up behind the message and closes after it.
        bool recarregou = false;
        const QList<platform::RowId> deOutro = data::trataAlteradosPorOutro(
            m_ctx, m_ctx.dm().Conexao, cdsDespesa, resultado, kTitulo, [this] { return nomeDaFicha(); }, {},
            &recarregou);
        if (!deOutro.isEmpty()) {
            if (recarregou) {
                // The catalogue columns follow the relation read again.
                for (const platform::RowId linha : deOutro)
                    if (cdsDespesa.gotoBookmark(linha)) {
                        const QVariant id = cdsDespesa.value(QStringLiteral("MERAX_ID"));
                        // These columns come from the catalogue and are not edits by the user:
                        // with the log off, refreshing them leaves no pending update. The log has
                        // to be on again before the next edit, or that change would be missing
                        // from the next save.
                        cdsDespesa.setLogChanges(false);
                        cdsDespesa.edit();
                        // A null id has no catalogue entry to look up, so the columns are emptied
                        // instead; hasField skips those the exercise's query does not bring.
                        if (id.isNull()) {
                            for (const char *c : {"DESCRICAOMERAX", "SUBFUNCAOMERAX", "NOMEGRUPO"})
                                if (cdsDespesa.hasField(QLatin1String(c)))
                                    cdsDespesa.setValue(QLatin1String(c), QVariant());
                        } else {
                            AtualizaCampoMerax(id.toInt());
                        }
                        cdsDespesa.post();
                        cdsDespesa.setLogChanges(true);
                    }
            }
            cdsDespesa.first();
        } else if (!resultado.ok()) {
            cdsDespesa.first();
            data::avisaErrosGravacao(m_ctx, resultado, &cdsDespesa, [this] { return nomeDaFicha(); });
        } else {
            // Without changes nothing was written, so the query is not run again.
            if (havia)
                releFichas();
            cdsDespesa.first();
            // PENDENTES is true while the save comes from the question at closing; the screen is
            // about to go, and the confirmation is left out.
            if (!PENDENTES)
                m_ctx.interacao().messageBox(
                    kTitulo, QStringLiteral("Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"),
                    platform::ui::MessageKind::Information, platform::ui::kOk);
        }
    }
    return resultado.ok();
}

// True lets the screen close. A row in edit is posted before updatesPending is asked, or a change
// not yet posted could go unnoticed. With changes pending, Yes closes if the save succeeds and No
// drops the changes and closes.
bool TFRelacionaMERAX::podeFechar()
{
    PENDENTES = false;
    if (!cdsDespesa.isActive())
        return true;
    cdsDespesa.checkBrowseMode();
    if (!cdsDespesa.updatesPending())
        return true;
    PENDENTES = true;
    if (m_ctx.interacao().messageBox(kTitulo,
                                     QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                     platform::ui::MessageKind::Question, platform::ui::kYesNo)
        == platform::ui::Button::Yes) {
        if (!btnOKClick()) {
            // A failed save keeps the screen open with the edits; the next Salvar confirms.
            PENDENTES = false;
            return false;
        }
        return true;
    }
    // No: the edits go with the screen, not left cached for its next opening.
    cdsDespesa.cancelUpdates();
    return true;
}

void TFRelacionaMERAX::btncancelarClick()
{
    if (!perguntaAoFechar())
        return;
    // Asked already: the close that follows (the main window's, or the dialog's) goes on.
    // In the work area the main window deletes the screen as it closes it.
    const QPointer<TFRelacionaMERAX> viva(this);
    // reject() skips its question while this is true. It is lowered again when the screen has
    // survived, so a later closing asks anew; after a deletion viva is null and the member is not
    // touched.
    m_liberado = true;
    m_ctx.dm().FECHA_FORM(this);
    if (viva)
        m_liberado = false;
}

// An error in podeFechar leaves fecha false, so a screen whose changes could not be checked or
// saved stays open.
bool TFRelacionaMERAX::perguntaAoFechar()
{
    bool fecha = false;
    components::executaProtegido(m_ctx, this, [this, &fecha] { fecha = podeFechar(); });
    return fecha;
}

void TFRelacionaMERAX::reject()
{
    // Every way of closing comes here (Esc, the title bar, Alt+F4, the main window).
    if (!m_liberado && !perguntaAoFechar())
        return;
    TForm::reject();
}

// The field is set to null, not 0: semPlanilha marks null rows and the export leaves them out. The
// change waits in cdsDespesa until a save.
void TFRelacionaMERAX::LimparaCampo1Click()
{
    components::executaProtegido(m_ctx, this, [this] {
        if (!cdsDespesa.isActive() || cdsDespesa.isEmpty())
            return;
        cdsDespesa.edit();
        cdsDespesa.setValue(QStringLiteral("MERAX_ID"), QVariant());
        cdsDespesa.post();
    });
}

// Goes from the first row to eof with an edit and a post for each row visited, so the clearing is
// cached like edits made one by one; answering No to the question at closing still drops it.
void TFRelacionaMERAX::LimparTodosMERAX1Click()
{
    components::executaProtegido(m_ctx, this, [this] {
        if (!cdsDespesa.isActive())
            return;
        const TAguardeAberto aberto(&aguarde());
        // Painting is off during the loop, as the posts would otherwise have the grid drawn again
        // and again; it is switched back on after the cursor has returned to the first row.
        DBGrid1->setUpdatesEnabled(false);
        cdsDespesa.first();
        while (!cdsDespesa.eof()) {
            cdsDespesa.edit();
            cdsDespesa.setValue(QStringLiteral("MERAX_ID"), QVariant());
            cdsDespesa.post();
            cdsDespesa.next();
        }
        cdsDespesa.first();
        DBGrid1->setUpdatesEnabled(true);
    });
}

// Writes pairs of FICHA and MERAX_ID, the two values an import works from. Rows are read by index
// with recordAt, which needs no cursor movement, and fichas without a field are left out.
void TFRelacionaMERAX::BntExportarClick()
{
    components::executaProtegido(m_ctx, this, [this] {
        platform::ui::FileRequest pedido;
        pedido.title = QStringLiteral("Exportar Arquivos de Relacionamento");
        pedido.filter = kFiltroArquivos;
        QString nome = m_ctx.interacao().saveFile(pedido);
        if (nome.isEmpty())
            return;
        // The name relacao becomes relacao.xml, while relacao.XML is kept as typed.
        if (!nome.toUpper().contains(QLatin1String(".XML")))
            nome += QStringLiteral(".xml");
        platform::DataSet troca;
        troca.addField(QStringLiteral("FICHA"), platform::FieldType::Integer);
        troca.addField(QStringLiteral("MERAX_ID"), platform::FieldType::Integer);
        troca.createDataSet();
        if (cdsDespesa.isActive()) {
            // Posts a row still in edit, so the file gets its new value.
            cdsDespesa.checkBrowseMode();
            for (int i = 0; i < cdsDespesa.recordCount(); ++i) {
                const platform::Record r = cdsDespesa.recordAt(i);
                if (!r.isNull(QStringLiteral("MERAX_ID")))
                    troca.appendRecord({r.value(QStringLiteral("FICHA")), r.value(QStringLiteral("MERAX_ID"))});
            }
            cdsDespesa.first();
        }
        troca.saveToFile(nome);
        avisa(m_ctx.interacao(), QStringLiteral("Exportado Com Sucesso!"));
    });
}

// The file goes through its checks before any relation is applied: it has to exist, load, hold
// records and name fields of the catalogue. The relations then go into cdsDespesa, and this method
// does not call salva: writing them to the database is left to the Salvar button.
void TFRelacionaMERAX::BntImportarClick()
{
    components::executaProtegido(m_ctx, this, [this] {
        platform::ui::FileRequest pedido;
        pedido.title = QStringLiteral("Importar Arquivos de Relacionamento");
        pedido.filter = kFiltroArquivos;
        const QString nome = m_ctx.interacao().openFile(pedido);
        // A cancelled dialog gives an empty name; that and a file that does not exist end the
        // import without a message.
        if (nome.isEmpty() || !QFile::exists(nome))
            return;
        platform::DataSet troca;
        try {
            troca.loadFromBytes(data::leArquivoLimitado(nome, QStringLiteral("o arquivo de relacionamento"),
                                                        QStringLiteral("um arquivo de relacionamento")));
        } catch (const platform::FileError &e) {
            // A file that cannot be read is raised again as the application's own exception, with
            // the same text, and leaves the lambda for executaProtegido to deal with.
            throw data::Exception(e.message());
        }
        if (troca.isEmpty()) {
            avisa(m_ctx.interacao(), QStringLiteral("Nenhuma Conta Encontrada para Relacionamento no Arquivo!"));
            return;
        }
        if (!cdsDespesa.isActive())
            return;
        // Posts a row still in edit before the relations are applied over it.
        cdsDespesa.checkBrowseMode();

        // A relation to a field this exercise's catalogue lacks would reach the return
        // file with no spreadsheet field: the file is refused as a whole, naming the fichas.
        const QStringList recusadas
            = relations::fichasForaDoCatalogo(troca, relations::idsCatalogo(m_ctx.dm().Conexao));
        if (!recusadas.isEmpty()) {
            m_ctx.interacao().messageBox(
                kTitulo,
                QStringLiteral("O arquivo relaciona fichas a campos que não existem no catálogo "
                               "de campos do MERAX deste exercício:\n")
                    + recusadas.join(QLatin1Char('\n')) + QStringLiteral("\nNenhum relacionamento foi importado."),
                platform::ui::MessageKind::Warning, platform::ui::kOk);
            return;
        }
        {
            const TAguardeAberto aberto(&aguarde());
            Tdm &principal = m_ctx.dm();
            const int ano = principal.CadCli->Exercicio().toInt();
            {
                // Also when a row fails, the grid is shown again as the dataset now stands.
                QSignalBlocker bloqueio{&cdsDespesa};
                // The guard is declared after the blocker, so it runs before the blocker is
                // destroyed and has to unblock by itself; dataChanged would otherwise be
                // swallowed. With signals off, the grid and the labels do not react row by row,
                // and the one signal at the end brings both up to date.
                const auto mostra = qScopeGuard([this, &bloqueio] {
                    bloqueio.unblock();
                    emit cdsDespesa.dataChanged();
                });
                // The lambda supplies the catalogue entry for an id; ano was read once beforehand,
                // so the lookups of one import share the same exercise.
                relations::aplicaRelacoesCampos(cdsDespesa, troca, [&principal, ano](int id) {
                    return relations::campoCatalogo(principal.Conexao, id, ano);
                });
            }
            cdsDespesa.first();
        }
        // Shown after the inner block has ended, so the wait window's guard is already gone when
        // the message appears.
        avisa(m_ctx.interacao(), QStringLiteral("Arquivo Importado Com Sucesso!"));
    });
}
