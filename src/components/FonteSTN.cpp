/*
 * Searches resource sources by code and description and shows them coloured by validity and kind.
 * Each search goes through abre, which runs the SQL in a temporary dataset, adds a computed VALIDO
 * column and loads the rows into CDSFonteSTN; grid, client filter and memo work from that copy, so
 * the checkbox refilters without a new query. The exercise, read once in the constructor, switches
 * colours, legend, memo and exclusion rule when it is above 2021. A caller sets
 * filtro_complementar between construction and showing, as the constructor clears it.
 */
#include "components/FonteSTN.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "components/ServicosPesquisa.h"
#include "data/ConsultasPesquisa.h"
#include "data/Configuracao.h"
#include "data/Funcoes.h"
#include "platform/dataset/Record.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// LIKE '%_.86__%': ".86" after at least one character and before at least two.
bool fonteDeExtra(const QString &fonte)
{
    // Starting at 1 leaves a character before the match and i + 5 leaves two after it:
    // "1.860.0000" matches at i = 1, while "1.86", with 4 characters, never enters the loop.
    for (int i = 1; i + 5 <= fonte.size(); ++i)
        if (fonte.mid(i, 3) == QLatin1String(".86"))
            return true;
    return false;
}

QLabel *legenda(const QString &texto, int cor, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    // A plain QLabel does not fill its background, so without this the Window colour set below
    // would not be painted.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, components::corTColor(cor));
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

} // namespace

TFrmFonteSTN::TFrmFonteSTN(const TContexto &ctx, platform::db::Connection &conexao,
                           components::ServicosPesquisa servicos, QWidget *parent)
    : TForm(QStringLiteral("TFrmFonteSTN"), parent)
    , m_ctx(ctx)
    , m_conexao(conexao)
    , m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmFonteSTN"));
    CDSFonteSTN.setObjectName(QStringLiteral("CDSFonteSTN"));

    lblTitulo = new QLabel(QStringLiteral("   PESQUISA TABELA DE FONTE DE RECURSO STN"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));

    auto *busca = new QGroupBox(QStringLiteral("Localizar por"), this);
    editcodigo = new QLineEdit(busca);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    Editnome = new QLineEdit(busca);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    Editnome->setToolTip(QStringLiteral(
        "Para pesquisar a palavra em qualquer lugar do texto \r\ndigite  a tecla \";\" (ponto e virgula) antes da palavra a ser pesquisada."));
    BtnLocalizar = new QPushButton(QStringLiteral("&Localizar"), busca);
    BtnLocalizar->setObjectName(QStringLiteral("BtnLocalizar"));
    ckValido = new QCheckBox(QStringLiteral("Listar apenas as Fontes Válidas"), busca);
    ckValido->setObjectName(QStringLiteral("ckValido"));
    ckValido->setChecked(true);
    auto *linhaBusca = new QHBoxLayout(busca);
    linhaBusca->addWidget(new QLabel(QStringLiteral("Código"), busca));
    linhaBusca->addWidget(editcodigo);
    linhaBusca->addWidget(new QLabel(QStringLiteral("Descrição"), busca));
    linhaBusca->addWidget(Editnome, 1);
    linhaBusca->addWidget(BtnLocalizar);
    linhaBusca->addWidget(ckValido);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    components::aplicaCorSelecao(DBGrid1, 0x00FFFF); // yellow
    m_modelo = new TDataSetModel(&CDSFonteSTN, this);
    m_modelo->setColunas({{QStringLiteral("FONTE_STN"), QStringLiteral("Fonte STN")},
                          {QStringLiteral("NOME"), QStringLiteral("Descrição")}});
    // The lambda reads m_exercicio through this when it runs, so the constructor can assign it
    // further down. Roles other than the two colours get an empty QVariant.
    m_modelo->setAparencia([this](const platform::Record &r, int linha, int papel) -> QVariant {
        const bool valido = r.value(QStringLiteral("VALIDO")).toBool();
        if (papel == Qt::ForegroundRole)
            return valido ? QColor(Qt::black) : QColor(Qt::white);
        if (papel != Qt::BackgroundRole)
            return {};
        // Invalid rows are red whatever their code, so this test must stay ahead of the colours by
        // first digit.
        if (!valido)
            return QColor(Qt::red);
        if (m_exercicio > 2021) {
            // Only the first character counts: "1.500.0000" takes case '1'. For an empty code the
            // byte read is the terminating zero, which falls to default and on to the row colour.
            switch (r.text(QStringLiteral("FONTE_STN")).left(1).toLatin1().constData()[0]) {
            case '1': return components::corTColor(13434828);
            case '2': return components::corTColor(16765606);
            case '9': return components::corTColor(10473471);
            default: break;
            }
        }
        return components::corLinha(linha + 1);
    });
    m_modelo->ligaGrade(DBGrid1);

    MemoFonteSTN = new QPlainTextEdit(this);
    MemoFonteSTN->setObjectName(QStringLiteral("MemoFonteSTN"));
    MemoFonteSTN->setReadOnly(true);

    pnlegenda = new QFrame(this);
    pnlegenda->setObjectName(QStringLiteral("pnlegenda"));
    auto *linhaLegenda = new QHBoxLayout(pnlegenda);
    // These three colour numbers repeat those of cases '1', '2' and '9' in the appearance
    // function; change both together.
    linhaLegenda->addWidget(legenda(QStringLiteral("Recursos do Exercício Corrente"), 13434828, pnlegenda));
    linhaLegenda->addWidget(legenda(QStringLiteral("Recursos de Exercícios Anteriores"), 16765606, pnlegenda));
    linhaLegenda->addWidget(legenda(QStringLiteral("Recursos Condicionados"), 10473471, pnlegenda));

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Enter belongs to the search edits: no button is the dialog's default.
    for (QPushButton *b : {BtnLocalizar, BtnConfirmar, BtnCancelar})
        b->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(pnlegenda);
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(busca);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(MemoFonteSTN);
    layout->addLayout(botoes);
    resize(760, 520);

    // One guarded lambda serves the button and Enter in both edits, because Localizar itself lets
    // exceptions out.
    auto localizar = [this] { components::executaProtegido(m_ctx, this, [this] { Localizar(); }); };
    connect(BtnLocalizar, &QPushButton::clicked, this, localizar);
    connect(editcodigo, &QLineEdit::returnPressed, this, localizar);
    connect(Editnome, &QLineEdit::returnPressed, this, localizar);
    // clicked fires for the user's clicks, not for setChecked, so code that changes the box must
    // refilter itself.
    connect(ckValido, &QCheckBox::clicked, this, [this] { aplicaFiltroCliente(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(&CDSFonteSTN, &platform::DataSet::afterScroll, this, [this] { mostraFuncao(); });

    filtro_complementar.clear();
    // servicos was moved into m_servicos in the initialiser list, so the body has to use the
    // member.
    m_exercicio = m_servicos.exercicioAtual(conexao);
    MemoFonteSTN->setVisible(m_exercicio > 2021);
}

TFrmFonteSTN::~TFrmFonteSTN() { CDSFonteSTN.close(); }

// Splits the mask at ";" into the pattern, a second part that is ignored, and the blank character.
// "9.999;1;" gives the pattern "0.000" and, its third part being empty, a space as blank: "0.000;
// ". An empty mask returns an empty string, which removes the mask from a QLineEdit.
QString TFrmFonteSTN::mascaraQt(const QString &mascara)
{
    if (mascara.isEmpty())
        return {};
    const QStringList partes = mascara.split(QLatin1Char(';'));
    QString formato;
    for (QChar c : partes.at(0)) {
        // The class library's 9 is an optional digit and 0 a required one: Qt the reverse.
        if (c == QLatin1Char('9'))
            formato += QLatin1Char('0');
        else if (c == QLatin1Char('0'))
            formato += QLatin1Char('9');
        else if (c == QLatin1Char('!'))
            continue;
        else
            formato += c;
    }
    const QString branco = partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2).left(1) : QStringLiteral(" ");
    return formato + QLatin1Char(';') + branco;
}

void TFrmFonteSTN::FormShow()
{
    setWindowTitle(VersaoExe());
    const QString sql = data::sqlFontesStn(filtroEmpresa(), filtro_complementar);
    components::executaProtegido(m_ctx, this, [&] {
        abre(sql, {});
        Localizar();
        m_servicos.reabreClienteAtual();
    });

    const QString mascara = m_servicos.mascaraFonteAtual();
    // Set after the search above: on a first showing Localizar reads an unmasked edit, whose empty
    // text stays empty instead of becoming blanks around the mask's dots.
    editcodigo->setInputMask(mascaraQt(mascara));
    if (!mascara.isEmpty())
        editcodigo->setMaxLength(int(mascara.section(QLatin1Char(';'), 0, 0).size()));
    // Only above 2021 do rows take the legend's colours.
    pnlegenda->setVisible(m_exercicio > 2021);
}

void TFrmFonteSTN::Localizar()
{
    // displayText keeps the unfilled positions as blanks: they match any character.
    const data::ConsultaPesquisa c
        = data::consultaFontesStn(editcodigo->displayText(), Editnome->text(), filtro_complementar, filtroEmpresa());
    abre(c.sql, c.parametros);
}

std::function<QString(const QString &)> TFrmFonteSTN::filtroEmpresa() const
{
    // The returned function captures this, so it must not outlive the form.
    return [this](const QString &conector) { return m_servicos.filtroEmpresaAtual(QString(), conector); };
}

void TFrmFonteSTN::abre(const QString &sql, const QVariantMap &parametros)
{
    // Running the query apart leaves CDSFonteSTN and the grid as they were if open throws.
    platform::DataSet consulta;
    consulta.setConnection(&m_conexao);
    consulta.setCommandText(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        consulta.setParam(it.key(), it.value());
    consulta.open();

    // The rows with their validity, worked out once per row as they arrive.
    QList<platform::FieldDef> campos = consulta.fieldDefs();
    // VALIDO is appended after the query's own fields, so this index also holds for the extended
    // rows; the values must be appended in that same order.
    const int iFonte = consulta.checkedFieldIndex(QStringLiteral("FONTE_STN"));
    campos.append(platform::FieldDef(QStringLiteral("VALIDO"), platform::FieldType::Boolean));
    campos.last().inUpdate = false;
    std::vector<QVector<QVariant>> linhas;
    linhas.reserve(std::size_t(consulta.recordCount()));
    for (int i = 0; i < consulta.recordCount(); ++i) {
        QVector<QVariant> v = consulta.recordAt(i).values();
        v.append(m_servicos.fonteStnValida(v.at(iFonte).toString()));
        linhas.push_back(std::move(v));
    }
    // The filter is installed while the dataset is closed, so aplicaFiltroCliente skips its own
    // first() and the call after setData positions the new rows.
    CDSFonteSTN.close();
    aplicaFiltroCliente();
    CDSFonteSTN.setData(campos, std::move(linhas));
    CDSFonteSTN.first();
    // Called directly so that the memo does not depend on afterScroll being sent.
    mostraFuncao();
}

void TFrmFonteSTN::aplicaFiltroCliente()
{
    // Both values are copied into the filter, so a later change of the box counts only once this
    // method runs again.
    const bool soValidas = ckValido->isChecked();
    const bool recente = m_exercicio > 2021;
    CDSFonteSTN.setFilter([soValidas, recente](const platform::Record &r) {
        const QString fonte = r.text(QStringLiteral("FONTE_STN"));
        // Excluded whatever the box says: above 2021 the codes fonteDeExtra matches, up to 2021
        // just these two.
        if (recente ? fonteDeExtra(fonte)
                    : (fonte == QLatin1String("1.970.0000") || fonte == QLatin1String("2.970.0000")))
            return false;
        return !soValidas || r.value(QStringLiteral("VALIDO")).toBool();
    });
    if (CDSFonteSTN.isActive())
        CDSFonteSTN.first();
}

void TFrmFonteSTN::mostraFuncao()
{
    // With no open dataset or no row there is no FUNCAO to read, so the memo is emptied rather
    // than left with the previous source's text.
    MemoFonteSTN->setPlainText(CDSFonteSTN.isActive() && !CDSFonteSTN.isEmpty()
                                   ? CDSFonteSTN.value(QStringLiteral("FUNCAO")).toString()
                                   : QString());
}
