/*
 * Builds the window in which a report layout is edited: a tree of bands and components, panels
 * with the properties of the selected one, and a live preview. The selection is kept as two
 * indices, m_banda and m_componente, which the tree sets and from which bandaAtual and
 * componenteAtual find the layout's objects. An edit calls antesDeMudar for the undo copy, changes
 * m_rel.layout in place and starts the timer that redraws the preview. While m_carregando is set,
 * changes to the widgets come from the program and are not taken as edits. Code that adds or
 * removes components must rebuild the tree, since its rows hold positions in the layout's lists.
 */
#include "reportscreens/FDesignerLayout.h"

#include "printing/Documento.h"
#include "printing/Relatorio.h"

#include "platform/dataset/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Roles under which a tree row keeps its position in the layout. A band's own row has -1 as its
// component, so componenteAtual answers null for it.
constexpr int kBanda = Qt::UserRole;
constexpr int kComponente = Qt::UserRole + 1;

QString tipoBanda(const printing::Banda &b)
{
    using printing::TipoBanda;
    switch (b.tipo) {
    case TipoBanda::Titulo: return QStringLiteral("Título");
    case TipoBanda::Cabecalho: return QStringLiteral("Cabeçalho");
    case TipoBanda::CabecalhoGrupo: return QStringLiteral("Cabeçalho do grupo %1").arg(b.grupo);
    case TipoBanda::Detalhe: return QStringLiteral("Detalhe");
    case TipoBanda::RodapeGrupo: return QStringLiteral("Rodapé do grupo %1").arg(b.grupo);
    case TipoBanda::Resumo: return QStringLiteral("Resumo");
    case TipoBanda::Rodape: return QStringLiteral("Rodapé");
    }
    return QString();
}

// Fields and calculations show the field they work on. A Sistema component shows its texto
// instead, because there the text says which kind it is.
QString tipoComponente(const printing::Componente &c)
{
    using printing::TipoComponente;
    switch (c.tipo) {
    case TipoComponente::Rotulo: return QStringLiteral("Rótulo");
    case TipoComponente::Campo: return QStringLiteral("Campo %1").arg(c.campo);
    case TipoComponente::Memo: return QStringLiteral("Memo");
    case TipoComponente::Imagem: return QStringLiteral("Imagem");
    case TipoComponente::Linha: return QStringLiteral("Linha");
    case TipoComponente::Calculo: return QStringLiteral("Cálculo %1").arg(c.campo);
    case TipoComponente::Sistema: return QStringLiteral("Sistema %1").arg(c.texto);
    }
    return QString();
}

// Tells whether the text may be edited. A memo bound to a field is left out, and so is Sistema,
// whose texto is part of its type and not free wording.
bool temTexto(const printing::Componente &c)
{
    return c.tipo == printing::TipoComponente::Rotulo
           || (c.tipo == printing::TipoComponente::Memo && c.campo.isEmpty());
}

// Measures are written and typed with the comma, as everywhere in the module.
QDoubleSpinBox *numero(QWidget *pai, const char *nome)
{
    auto *s = new QDoubleSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return s;
}

// The range starts at 0, so no negative position or size can be entered. The box also rounds to
// two decimals and clamps what it is given, so it may show a slightly different number from the
// stored one; the layout keeps its own value until the user edits the box.
QDoubleSpinBox *medida(QWidget *pai, const char *nome, double maximo)
{
    QDoubleSpinBox *s = numero(pai, nome);
    s->setRange(0, maximo);
    s->setDecimals(2);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

// How long the changes pause before the preview is drawn again (ms): a key typed within it
// puts the drawing off again.
constexpr int kPausaPrevia = 250;

} // namespace

TFDesignerLayout::TFDesignerLayout(printing::Relatorio &relatorio, const QStringList &campos, QWidget *parent)
    : TForm(QStringLiteral("TppDesigner"), parent)
    , m_rel(relatorio)
{
    setObjectName(QStringLiteral("Layout"));
    setWindowTitle(QStringLiteral("ReportBuilder"));
    resize(600, 400);
    auto *raiz = new QVBoxLayout(this);
    auto *divisor = new QSplitter(this);
    raiz->addWidget(divisor, 1);

    arvore = new QTreeWidget(divisor);
    arvore->setObjectName(QStringLiteral("arvore"));
    arvore->setHeaderLabels({QStringLiteral("Banda / componente"), QStringLiteral("Tipo")});

    auto *painel = new QWidget(divisor);
    auto *colunas = new QVBoxLayout(painel);
    gbComponente = new QGroupBox(QStringLiteral("Componente"), painel);
    gbComponente->setObjectName(QStringLiteral("gbComponente"));
    auto *fc = new QFormLayout(gbComponente);
    lblComponente = new QLabel(gbComponente);
    lblComponente->setObjectName(QStringLiteral("lblComponente"));
    fc->addRow(QStringLiteral("Nome:"), lblComponente);
    edTexto = new QLineEdit(gbComponente);
    edTexto->setObjectName(QStringLiteral("edTexto"));
    fc->addRow(QStringLiteral("Texto:"), edTexto);
    spX = medida(gbComponente, "spX", 500);
    spY = medida(gbComponente, "spY", 300);
    spLargura = medida(gbComponente, "spLargura", 500);
    spAltura = medida(gbComponente, "spAltura", 300);
    fc->addRow(QStringLiteral("Esquerda:"), spX);
    fc->addRow(QStringLiteral("Topo:"), spY);
    fc->addRow(QStringLiteral("Largura:"), spLargura);
    fc->addRow(QStringLiteral("Altura:"), spAltura);
    spFonte = numero(gbComponente, "spFonte");
    spFonte->setRange(4, 72);
    spFonte->setDecimals(1);
    spFonte->setSuffix(QStringLiteral(" pt"));
    fc->addRow(QStringLiteral("Fonte:"), spFonte);
    auto *estilos = new QHBoxLayout;
    ckNegrito = new QCheckBox(QStringLiteral("Negrito"), gbComponente);
    ckNegrito->setObjectName(QStringLiteral("ckNegrito"));
    ckItalico = new QCheckBox(QStringLiteral("Itálico"), gbComponente);
    ckItalico->setObjectName(QStringLiteral("ckItalico"));
    ckVisivel = new QCheckBox(QStringLiteral("Visível"), gbComponente);
    ckVisivel->setObjectName(QStringLiteral("ckVisivel"));
    estilos->addWidget(ckNegrito);
    estilos->addWidget(ckItalico);
    estilos->addWidget(ckVisivel);
    fc->addRow(estilos);
    colunas->addWidget(gbComponente);

    gbBanda = new QGroupBox(QStringLiteral("Banda"), painel);
    gbBanda->setObjectName(QStringLiteral("gbBanda"));
    auto *fb = new QFormLayout(gbBanda);
    lblBanda = new QLabel(gbBanda);
    lblBanda->setObjectName(QStringLiteral("lblBanda"));
    fb->addRow(QStringLiteral("Banda:"), lblBanda);
    spAlturaBanda = medida(gbBanda, "spAlturaBanda", 300);
    fb->addRow(QStringLiteral("Altura:"), spAlturaBanda);
    cbQuebra = new QComboBox(gbBanda);
    cbQuebra->setObjectName(QStringLiteral("cbQuebra"));
    // Editable because the break is kept as text and need not be one of the listed fields. The
    // empty first entry stands for no break.
    cbQuebra->setEditable(true);
    cbQuebra->addItem(QString());
    cbQuebra->addItems(campos);
    fb->addRow(QStringLiteral("Quebra do grupo:"), cbQuebra);
    colunas->addWidget(gbBanda);

    gbNovoCampo = new QGroupBox(QStringLiteral("Novo campo"), painel);
    gbNovoCampo->setObjectName(QStringLiteral("gbNovoCampo"));
    auto *fn = new QFormLayout(gbNovoCampo);
    cbPipelineNovo = new QComboBox(gbNovoCampo);
    cbPipelineNovo->setObjectName(QStringLiteral("cbPipelineNovo"));
    // The main data set has an empty string as its item data, which dadosDoPipeline takes to mean
    // the report's own data; the other entries carry their pipeline's name.
    cbPipelineNovo->addItem(QStringLiteral("Principal"), QString());
    for (const QString &nome : m_rel.nomesPipelines())
        cbPipelineNovo->addItem(nome, nome);
    fn->addRow(QStringLiteral("Dados:"), cbPipelineNovo);
    cbCampoNovo = new QComboBox(gbNovoCampo);
    cbCampoNovo->setObjectName(QStringLiteral("cbCampoNovo"));
    fn->addRow(QStringLiteral("Campo:"), cbCampoNovo);
    btnAdicionaCampo = new QPushButton(QStringLiteral("&Adicionar campo"), gbNovoCampo);
    btnAdicionaCampo->setObjectName(QStringLiteral("btnAdicionaCampo"));
    fn->addRow(btnAdicionaCampo);
    colunas->addWidget(gbNovoCampo);
    // Connected after the box is filled, so filling it does not rebuild the field list at each
    // step; listaCamposNovos is called once below instead.
    connect(cbPipelineNovo, &QComboBox::currentIndexChanged, this, [this] { listaCamposNovos(); });
    connect(btnAdicionaCampo, &QPushButton::clicked, this,
            [this] { adicionaCampo(cbPipelineNovo->currentData().toString(), cbCampoNovo->currentText()); });
    listaCamposNovos();
    colunas->addStretch();

    previa = new QPrintPreviewWidget(divisor);
    previa->setObjectName(QStringLiteral("previa"));
    previa->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview prints m_rel itself, with its current layout and the data that modelo() gives,
    // so edits appear without being stored first.
    connect(previa, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *impressora) { m_rel.imprime(*impressora, m_rel.modelo()); });
    // A single-shot timer that is started again begins its wait anew, so a burst of edits is drawn
    // once. Changes at 0, 100 and 200 ms give one drawing at about 450 ms.
    m_previa.setSingleShot(true);
    m_previa.setInterval(kPausaPrevia);
    connect(&m_previa, &QTimer::timeout, previa, &QPrintPreviewWidget::updatePreview);
    // Index 2 is the preview, the third widget put in the splitter; it takes the extra width when
    // the window grows.
    divisor->setStretchFactor(2, 1);

    auto *botoes = new QHBoxLayout;
    btnDesfazer = new QPushButton(QStringLiteral("&Desfazer"), this);
    btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
    btnDesfazer->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnDesfazer);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    connect(btnDesfazer, &QPushButton::clicked, this, [this] { desfazer(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Enter ends the entry of a measure or a text: in a dialog it would press the first
    // button that takes it ("Adicionar campo", which added a field and moved the selection off
    // the value just typed), so none of the designer's buttons takes Enter.
    for (QPushButton *b : {btnAdicionaCampo, btnDesfazer, btnFechar})
        b->setAutoDefault(false);

    // The item is null when the tree loses its current row, as when it is cleared. Both tests keep
    // the stored indices as they were during a rebuild, so desfazer can select the same place
    // afterwards.
    connect(arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item || m_carregando)
            return;
        m_banda = item->data(0, kBanda).toInt();
        m_componente = item->data(0, kComponente).toInt();
        mostraSelecao();
    });
    // textEdited fires only for the user's typing, while valueChanged, toggled and
    // currentTextChanged below also fire when mostraSelecao fills the widgets. Those depend on the
    // m_carregando test in mudouComponente and mudouBanda.
    connect(edTexto, &QLineEdit::textEdited, this, [this] { mudouComponente(QStringLiteral("texto")); });
    // The names paired here must match the strings mudouComponente compares. A name it doesn't
    // know would take an undo copy and change nothing.
    for (auto [spin, nome] : {std::pair{spX, "x"}, std::pair{spY, "y"}, std::pair{spLargura, "largura"},
                              std::pair{spAltura, "altura"}, std::pair{spFonte, "fonte"}})
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                [this, n = QString::fromLatin1(nome)] { mudouComponente(n); });
    for (auto [ck, nome] :
         {std::pair{ckNegrito, "negrito"}, std::pair{ckItalico, "italico"}, std::pair{ckVisivel, "visivel"}})
        connect(ck, &QCheckBox::toggled, this, [this, n = QString::fromLatin1(nome)] { mudouComponente(n); });
    connect(spAlturaBanda, &QDoubleSpinBox::valueChanged, this, [this] { mudouBanda(QStringLiteral("altura")); });
    connect(cbQuebra, &QComboBox::currentTextChanged, this, [this] { mudouBanda(QStringLiteral("quebra")); });

    // The tree must exist before a band is selected, because selecionaBanda checks the index
    // against its rows. A layout with no bands passes -1, which clears the selection and disables
    // the panels.
    montaArvore();
    selecionaBanda(m_rel.layout.bandas.isEmpty() ? -1 : 0);
}

// May answer null, so callers test the result before they ask for fields.
const platform::DataSet *TFDesignerLayout::dadosDoPipeline(const QString &pipeline) const
{
    return pipeline.isEmpty() ? m_rel.dados() : m_rel.pipeline(pipeline);
}

// A pipeline without a data set leaves the list empty and the button disabled. The button also
// needs a selected band to receive the field, so mostraSelecao sets its state again with each
// selection.
void TFDesignerLayout::listaCamposNovos()
{
    cbCampoNovo->clear();
    if (const platform::DataSet *d = dadosDoPipeline(cbPipelineNovo->currentData().toString()))
        cbCampoNovo->addItems(d->fieldNames());
    btnAdicionaCampo->setEnabled(cbCampoNovo->count() > 0 && bandaAtual());
}

// Adds the field at the end of the selected band, selects it and answers the new component's name.
// With no band selected, no data set or an unknown field it answers an empty string and changes
// nothing, not even the undo copy.
QString TFDesignerLayout::adicionaCampo(const QString &pipeline, const QString &campo)
{
    const platform::DataSet *dados = dadosDoPipeline(pipeline);
    const int indice = dados ? dados->fieldIndex(campo) : -1;
    if (!bandaAtual() || indice < 0)
        return QString();
    const platform::FieldDef &def = dados->fieldDef(indice);
    // Named after the field it prints, as the layouts name theirs ("db" and the field);
    // a number follows when the layout has that name already.
    const QString base = QStringLiteral("db") + def.name;
    // For a field VALOR the first component is dbVALOR, the next dbVALOR2 and then dbVALOR3. Names
    // are kept apart over the whole layout, not just this band, since components are found by
    // name.
    QString nome = base;
    for (int n = 2; m_rel.layout.componente(nome); ++n)
        nome = base + QString::number(n);
    // The copy is taken before the component is appended, so undo removes it. The new name in the
    // key makes each added field an undo step of its own.
    antesDeMudar(QStringLiteral("novo/") + nome);
    // Fetched only after the copy: Qt lists share their data until one side writes, so a pointer
    // taken earlier could lead into the undo copy.
    printing::Banda *b = bandaAtual();
    printing::Componente c;
    c.tipo = printing::TipoComponente::Campo;
    c.nome = nome;
    c.pipeline = pipeline;
    c.campo = def.name;
    using platform::FieldType;
    // Numbers are aligned right and dates get the date format; the other types keep the
    // component's defaults.
    switch (def.type) {
    case FieldType::Decimal:
    case FieldType::Double:
        c.formato = printing::Formato::Valor;
        c.alinhamento = printing::Alinhamento::Direita;
        break;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        c.formato = printing::Formato::Inteiro;
        c.alinhamento = printing::Alinhamento::Direita;
        break;
    case FieldType::Date:
    case FieldType::DateTime: c.formato = printing::Formato::Data; break;
    default: break;
    }
    // Placed at the band's top left corner, 30 mm wide. The height follows the band between 1 and
    // 4 mm: a band of 2.5 gives 2.5, one of 10 gives 4 and one of 0.5 gives 1.
    c.caixa = QRectF(0, 0, 30, std::min(4.0, std::max(1.0, b->altura)));
    // In the band's type size: the size of its last data component, else the default.
    for (const printing::Componente &k : b->componentes)
        if (k.tipo == printing::TipoComponente::Campo || k.tipo == printing::TipoComponente::Calculo)
            c.tamanhoFonte = k.tamanhoFonte;
    b->componentes.append(c);
    const int banda = m_banda, componente = int(b->componentes.size()) - 1;
    montaArvore();
    // Rows are built in list order, so the component's index is also its child index. Selecting
    // the row runs the tree's handler, which fills the panels for the new field.
    arvore->setCurrentItem(arvore->topLevelItem(banda)->child(componente));
    atualizaPrevia();
    return nome;
}

// Rebuilds the rows from the layout. m_carregando is held meanwhile, so clearing the tree does not
// touch m_banda and m_componente. No row is selected on purpose afterwards; callers that want one
// must set it.
void TFDesignerLayout::montaArvore()
{
    m_carregando = true;
    arvore->clear();
    const auto &bandas = m_rel.layout.bandas;
    for (int b = 0; b < bandas.size(); ++b) {
        auto *item = new QTreeWidgetItem(
            arvore, {tipoBanda(bandas.at(b)), bandas.at(b).visivel ? QString() : QStringLiteral("oculta")});
        item->setData(0, kBanda, b);
        item->setData(0, kComponente, -1);
        for (int c = 0; c < bandas.at(b).componentes.size(); ++c) {
            const printing::Componente &k = bandas.at(b).componentes.at(c);
            auto *filho = new QTreeWidgetItem(item, {k.nome, tipoComponente(k)});
            filho->setData(0, kBanda, b);
            filho->setData(0, kComponente, c);
        }
    }
    arvore->expandAll();
    // Every name whole and the type beside it: the tree is as wide as both columns.
    arvore->resizeColumnToContents(0);
    arvore->resizeColumnToContents(1);
    // Adds both columns, the frame on each side, the scroll bar and a small margin: 180 + 90 + 2 *
    // 1 + 16 + 4 = 292. Long names stop at 560, so the tree cannot force the window ever wider.
    const int largura = arvore->columnWidth(0) + arvore->columnWidth(1) + 2 * arvore->frameWidth()
                        + arvore->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    arvore->setMinimumWidth(std::min(largura, 560));
    m_carregando = false;
}

// Null when the index is out of range. The pointer leads into the layout's list, so don't keep it
// across a copy or replacement of the layout or a change to its bands; call again instead.
printing::Banda *TFDesignerLayout::bandaAtual()
{
    return m_banda >= 0 && m_banda < m_rel.layout.bandas.size() ? &m_rel.layout.bandas[m_banda] : nullptr;
}

printing::Componente *TFDesignerLayout::componenteAtual()
{
    printing::Banda *b = bandaAtual();
    return b && m_componente >= 0 && m_componente < b->componentes.size() ? &b->componentes[m_componente] : nullptr;
}

// Compares names without regard to case and takes the first match in band order. When nothing
// matches, the selection stays as it was.
bool TFDesignerLayout::selecionaComponente(const QString &nome)
{
    for (int b = 0; b < m_rel.layout.bandas.size(); ++b)
        for (int c = 0; c < m_rel.layout.bandas.at(b).componentes.size(); ++c)
            if (m_rel.layout.bandas.at(b).componentes.at(c).nome.compare(nome, Qt::CaseInsensitive) == 0) {
                arvore->setCurrentItem(arvore->topLevelItem(b)->child(c));
                return true;
            }
    return false;
}

// A valid index goes through the tree, whose handler updates the indices and the panels. Any other
// index has no row to select, so the selection is cleared here by hand.
void TFDesignerLayout::selecionaBanda(int indice)
{
    if (indice >= 0 && indice < arvore->topLevelItemCount())
        arvore->setCurrentItem(arvore->topLevelItem(indice));
    else {
        m_banda = -1;
        m_componente = -1;
        mostraSelecao();
    }
}

// Copies the selected band and component into the panels. m_carregando is set for the whole of it,
// because setValue, setChecked and setCurrentText emit the signals that user edits do and would
// otherwise mark the layout as changed. With a component selected, its band is shown as well.
void TFDesignerLayout::mostraSelecao()
{
    m_carregando = true;
    const printing::Banda *b = bandaAtual();
    const printing::Componente *c = componenteAtual();
    gbComponente->setEnabled(c != nullptr);
    gbBanda->setEnabled(b != nullptr);
    if (c) {
        lblComponente->setText(c->nome);
        // A component whose text can't be edited shows an empty, disabled box, so its texto is
        // neither displayed nor overwritten here.
        edTexto->setEnabled(temTexto(*c));
        edTexto->setText(temTexto(*c) ? c->texto : QString());
        // A text longer than the edit shows from its start.
        edTexto->setCursorPosition(0);
        spX->setValue(c->caixa.x());
        spY->setValue(c->caixa.y());
        spLargura->setValue(c->caixa.width());
        spAltura->setValue(c->caixa.height());
        spFonte->setValue(c->tamanhoFonte);
        ckNegrito->setChecked(c->negrito);
        ckItalico->setChecked(c->italico);
        ckVisivel->setChecked(c->visivel);
    } else
        lblComponente->clear();
    if (b) {
        lblBanda->setText(tipoBanda(*b));
        spAlturaBanda->setValue(b->altura);
        // The break belongs to the group and not to the band, so the group's header and footer
        // show the same value. For other bands the box is emptied and disabled.
        const bool deGrupo
            = b->tipo == printing::TipoBanda::CabecalhoGrupo || b->tipo == printing::TipoBanda::RodapeGrupo;
        const printing::Grupo *g = deGrupo ? m_rel.layout.grupo(b->grupo) : nullptr;
        cbQuebra->setEnabled(g != nullptr);
        cbQuebra->setCurrentText(g ? g->quebra : QString());
    } else
        lblBanda->clear();
    if (btnAdicionaCampo)
        btnAdicionaCampo->setEnabled(cbCampoNovo->count() > 0 && b != nullptr);
    m_carregando = false;
}

// Must be called before the layout is changed. A run of edits with one key shares the copy taken
// before the first, so typing 1, 12 and 12,5 as a width is undone in one step. A different key
// replaces the copy, which leaves just the latest run to undo.
void TFDesignerLayout::antesDeMudar(const QString &chave)
{
    if (chave != m_ultimaMudanca || !m_anterior)
        m_anterior = m_rel.layout;
    m_ultimaMudanca = chave;
    m_alterado = true;
    btnDesfazer->setEnabled(true);
}

void TFDesignerLayout::mudouComponente(const QString &propriedade)
{
    if (m_carregando)
        return;
    printing::Componente *c = componenteAtual();
    if (!c)
        return;
    // Band, component and property form the key: the width of component 5 in band 2 is
    // "2/5/largura". The same property of another component thus starts a new undo step.
    antesDeMudar(QStringLiteral("%1/%2/%3").arg(m_banda).arg(m_componente).arg(propriedade));
    c = componenteAtual(); // the snapshot copied the layout; the pointer still names ours
    // moveLeft and moveTop shift the box and keep its size: a box at 10 with width 30, moved to
    // 20, ends at 50. setLeft would hold the right edge at 40 and shrink the width to 20.
    if (propriedade == QLatin1String("texto") && temTexto(*c))
        c->texto = edTexto->text();
    else if (propriedade == QLatin1String("x"))
        c->caixa.moveLeft(spX->value());
    else if (propriedade == QLatin1String("y"))
        c->caixa.moveTop(spY->value());
    else if (propriedade == QLatin1String("largura"))
        c->caixa.setWidth(spLargura->value());
    else if (propriedade == QLatin1String("altura"))
        c->caixa.setHeight(spAltura->value());
    else if (propriedade == QLatin1String("fonte"))
        c->tamanhoFonte = spFonte->value();
    else if (propriedade == QLatin1String("negrito"))
        c->negrito = ckNegrito->isChecked();
    else if (propriedade == QLatin1String("italico"))
        c->italico = ckItalico->isChecked();
    else if (propriedade == QLatin1String("visivel"))
        c->visivel = ckVisivel->isChecked();
    atualizaPrevia();
}

// Works as mudouComponente does, for the band's height or its group's break. A property other than
// "altura" is taken as the break, and nothing is written when the band has no group.
void TFDesignerLayout::mudouBanda(const QString &propriedade)
{
    if (m_carregando)
        return;
    printing::Banda *b = bandaAtual();
    if (!b)
        return;
    // The word "banda" stands where a component's key has its index, so a band's height and a
    // component's height never share an undo step.
    antesDeMudar(QStringLiteral("%1/banda/%2").arg(m_banda).arg(propriedade));
    b = bandaAtual();
    if (propriedade == QLatin1String("altura"))
        b->altura = spAlturaBanda->value();
    else if (printing::Grupo *g = m_rel.layout.grupo(b->grupo))
        g->quebra = cbQuebra->currentText().trimmed();
    atualizaPrevia();
}

// Goes back one step and has no redo; a second call without an edit in between answers false.
bool TFDesignerLayout::desfazer()
{
    if (!m_anterior)
        return false;
    m_rel.layout = std::move(*m_anterior);
    // An optional that was moved from still counts as filled, so it is emptied here. Clearing the
    // key as well makes the next edit start a new run.
    m_anterior.reset();
    m_ultimaMudanca.clear();
    btnDesfazer->setEnabled(false);
    const int banda = m_banda, componente = m_componente;
    montaArvore();
    // The restored layout can be shorter than the one on screen. If the undone edit added a fifth
    // component, index 4 is past the four that remain, and the band's row is selected instead.
    if (banda >= 0 && banda < arvore->topLevelItemCount()) {
        QTreeWidgetItem *item = arvore->topLevelItem(banda);
        arvore->setCurrentItem(componente >= 0 && componente < item->childCount() ? item->child(componente) : item);
    }
    // Called directly so that the panels show the restored values even when no row was selected
    // above.
    mostraSelecao();
    atualizaPrevia();
    return true;
}

// Starting a timer that is already running resets it, so the drawing waits until the edits pause.
void TFDesignerLayout::atualizaPrevia() { m_previa.start(); }

void TFDesignerLayout::hideEvent(QHideEvent *event)
{
    // Closed: nothing is drawn for a preview no one sees.
    m_previa.stop();
    TForm::hideEvent(event);
}
