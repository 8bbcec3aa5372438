/*
 * Builds a form with one tab for the revenue plan and one for the expense plan, where a text plan
 * is read into a grid and then written out as an XML file. Both tabs share the same import, export
 * and grid code; what differs is held in an Aba, which carries the plan kind, the rows, the grid
 * and the imported flag. Importing fills the rows that the grid shows and that exporting later
 * writes, so an export has to follow an import on the same tab. The grid is a read-only copy of
 * those rows.
 */
#include "relationscreens/FrmConverteCSV.h"

#include "data/Contexto.h"
#include "data/Mensagem.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *cabecalho(QWidget *dono, const QString &texto)
{
    auto *l = new QLabel(texto, dono);
    // A QLabel leaves its background unpainted by default, so without this the Window colour set
    // below would not show and the white text would stand on the form's own colour.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMinimumHeight(28);
    return l;
}

} // namespace

TFrmConverteCSV::TFrmConverteCSV(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TFrmConverteCSV"), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmConverteCSV"));
    setWindowTitle(QString());
    resize(760, 520);
    auto *raiz = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    raiz->addWidget(RzPageControl1);

    // Builds one page and hands its widgets back through the reference parameters, which are the
    // form's public fields. The fields are therefore null until monta has run for their tab, and
    // the button connections at the end of the constructor have to come after both calls.
    auto monta = [this](Aba &aba, const QString &titulo, const QString &cab, QLineEdit *&edit, const QString &nomeEdit,
                        QToolButton *&busca, const QString &nomeBusca, QPushButton *&imp, const QString &nomeImp,
                        QPushButton *&exp, const QString &nomeExp, QTableView *&grade, const QString &nomeGrade) {
        auto *pagina = new QWidget(RzPageControl1);
        auto *v = new QVBoxLayout(pagina);
        v->addWidget(cabecalho(pagina, cab));
        auto *h = new QHBoxLayout;
        edit = new QLineEdit(pagina);
        edit->setObjectName(nomeEdit);
        busca = new QToolButton(pagina);
        busca->setObjectName(nomeBusca);
        busca->setText(QStringLiteral("..."));
        imp = new QPushButton(QStringLiteral("Importar CSV"), pagina);
        imp->setObjectName(nomeImp);
        exp = new QPushButton(QStringLiteral("Exportar XML"), pagina);
        exp->setObjectName(nomeExp);
        h->addWidget(edit, 1);
        h->addWidget(busca);
        h->addWidget(imp);
        h->addWidget(exp);
        v->addLayout(h);
        grade = new QTableView(pagina);
        grade->setObjectName(nomeGrade);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // setModel does not take ownership of a model, so the form is made its parent and deletes
        // it. The Aba keeps plain pointers to the model and the grid for preencheGrade to use.
        aba.modelo = new QStandardItemModel(this);
        aba.grade = grade;
        grade->setModel(aba.modelo);
        grade->horizontalHeader()->setStretchLastSection(true);
        v->addWidget(grade, 1);
        RzPageControl1->addTab(pagina, titulo);
        // The click comes long after monta has returned, so the handler captures its own copy of
        // the pointer to this tab's field. That is how one handler serves both search buttons.
        QLineEdit *destino = edit;
        connect(busca, &QToolButton::clicked, this, [this, destino] { RzRapidFireButton1Click(destino); });
    };
    monta(m_rec, QStringLiteral("Importar Plano de Receitas"), QStringLiteral("  RECEITA"), Edit1,
          QStringLiteral("Edit1"), RzRapidFireButton1, QStringLiteral("RzRapidFireButton1"), BtnImportar,
          QStringLiteral("BtnImportar"), Exportar, QStringLiteral("Exportar"), DbGXML, QStringLiteral("DbGXML"));
    monta(m_desp, QStringLiteral("Importar Plano de Despesas"), QStringLiteral("  DESPESA"), Edit2,
          QStringLiteral("Edit2"), RzRapidFireButton2, QStringLiteral("RzRapidFireButton2"), BtnImportarDesp,
          QStringLiteral("BtnImportarDesp"), BtnExportarDesp, QStringLiteral("BtnExportarDesp"), RzDBGrid1,
          QStringLiteral("RzDBGrid1"));
    // With no rows read yet, this only puts the column headings on the empty grids.
    preencheGrade(m_rec);
    preencheGrade(m_desp);

    connect(BtnImportar, &QPushButton::clicked, this, &TFrmConverteCSV::ImportaReceitaTXT);
    connect(BtnImportarDesp, &QPushButton::clicked, this, &TFrmConverteCSV::ImportaDespesaTXT);
    connect(Exportar, &QPushButton::clicked, this, &TFrmConverteCSV::ExportarClick);
    connect(BtnExportarDesp, &QPushButton::clicked, this, &TFrmConverteCSV::BtnExportarDespClick);
}

// Rebuilds the whole grid from aba.linhas. The TIPO column exists only where comTipo is set, so
// the expense tab has five columns and the revenue tab four. The headings and the cells test the
// same flag and must keep the same order, or values would land under the wrong heading.
void TFrmConverteCSV::preencheGrade(Aba &aba)
{
    // clear() drops the headings along with the rows, which is why they are set again on each
    // fill.
    aba.modelo->clear();
    QStringList cab;
    if (aba.comTipo)
        cab << QStringLiteral("TIPO");
    cab << QStringLiteral("CODIGO_INSTITU") << QStringLiteral("CODIGO_PLANILHA") << QStringLiteral("CODIGO")
        << QStringLiteral("DESCRICAO");
    aba.modelo->setHorizontalHeaderLabels(cab);
    for (const LinhaPlano &l : std::as_const(aba.linhas)) {
        QList<QStandardItem *> linha;
        if (aba.comTipo)
            linha << new QStandardItem(l.tipo);
        linha << new QStandardItem(QString::number(l.codigoInstitu))
              << new QStandardItem(QString::number(l.codigoPlanilha)) << new QStandardItem(l.codigo)
              << new QStandardItem(l.descricao);
        aba.modelo->appendRow(linha);
    }
    aba.grade->resizeColumnsToContents();
    aba.grade->horizontalHeader()->setStretchLastSection(true);
}

// Reads the file named in the field and replaces the tab's rows with the result. On a missing file
// the rows and the imported flag stay as they were, so an earlier import can still be exported.
void TFrmConverteCSV::importa(Aba &aba, QLineEdit *edit)
{
    try {
        PlanoImportado p = conversorplano::leArquivo(aba.tipo, edit->text());
        // Only the row list is moved out of p; the count linhasLidas is a separate member and is
        // still read from p for the message below.
        aba.linhas = std::move(p.linhas);
        aba.importado = true;
        preencheGrade(aba);
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("Foram importadas %1 linhas para gerar arquivo XML").arg(p.linhasLidas),
                 platform::ui::MessageKind::Plain);
    } catch (const ErroPlano &e) {
        // Past a missing file, the grid holds what was read before the refused line.
        if (e.message() != QLatin1String("Arquivo inexistente.")) {
            // The missing file is told apart from other errors by its message text, so the literal
            // tested above must stay identical to the one carried by the error. For the other
            // errors the rows read so far replace the old ones, and with the flag set they can be
            // exported.
            aba.linhas = e.lidas;
            aba.importado = true;
            preencheGrade(aba);
        }
        Mensagem(m_ctx.interacao(), e.message(), platform::ui::MessageKind::Plain);
    }
}

void TFrmConverteCSV::exporta(Aba &aba)
{
    // The test is on the flag and not on the row count, so an import that gave no rows still gets
    // past it.
    if (!aba.importado) {
        Mensagem(m_ctx.interacao(), QStringLiteral("Importe um plano antes de exportar o arquivo XML."), mtWarning);
        return;
    }
    platform::ui::FileRequest pedido;
    pedido.fileName = conversorplano::nomeProposto(aba.tipo);
    pedido.filter = QStringLiteral("Arquivos XML (*.xml);;Todos (*)");
    pedido.defaultSuffix = QStringLiteral("xml");
    const QString destino = m_ctx.interacao().saveFile(pedido);
    // An empty path means the dialog was cancelled, and the export ends without a message.
    if (destino.isEmpty())
        return;
    try {
        conversorplano::grava(aba.linhas, destino);
    } catch (const ErroPlano &e) {
        Mensagem(m_ctx.interacao(), e.message(), mtError);
        // Leaving here keeps the success message for a write that raised no ErroPlano. The rows
        // stay in the tab, so the export can be tried again.
        return;
    }
    Mensagem(m_ctx.interacao(), QStringLiteral("Arquivo Gerado Com Sucesso"), platform::ui::MessageKind::Plain);
}

void TFrmConverteCSV::ImportaReceitaTXT() { importa(m_rec, Edit1); }

void TFrmConverteCSV::ImportaDespesaTXT() { importa(m_desp, Edit2); }

void TFrmConverteCSV::ExportarClick() { exporta(m_rec); }

void TFrmConverteCSV::BtnExportarDespClick() { exporta(m_desp); }

void TFrmConverteCSV::RzRapidFireButton1Click(QLineEdit *destino)
{
    platform::ui::FileRequest pedido;
    pedido.filter = QStringLiteral("Planos em texto (*.csv *.txt);;Todos (*)");
    const QString escolhido = m_ctx.interacao().openFile(pedido);
    // A cancelled dialog gives an empty path, and the field then keeps what was typed or chosen
    // before. Choosing a file only fills the field; reading it waits for the import button.
    if (!escolhido.isEmpty())
        destino->setText(escolhido);
}
