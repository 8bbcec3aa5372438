/*
 * Shows a two-column list of layout names with their dates and holds the user in the dialog until
 * a line is selected. The caller adds the lines with adicionaLinha, runs the dialog and then reads
 * nomeSelecionado. The button, a click on a line and Escape all end in done, and the window's
 * close button enters through closeEvent; both ask podeFechar, which shows the refusal through
 * m_ui.
 */
#include "reportscreens/FRelatorioImp.h"

#include "platform/ui/Interaction.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Without an interaction from the caller, m_ui points at the dialog's own m_semInteracao, so
// podeFechar can use it with no null check.
TFRelatorioImp::TFRelatorioImp(QWidget *parent, platform::ui::Interaction *ui)
    : QDialog(parent)
    , m_ui(ui ? ui : &m_semInteracao)
{
    setObjectName(QStringLiteral("FRelatorioImp"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog { background: #ECE9D8; }"));
    auto *layout = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; padding: 4px;"
                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7);"));
    layout->addWidget(PnTitulo);
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lvRelatorios);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(BtnOk, 0, Qt::AlignRight);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // A click on a line closes the chooser with it.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, [this] {
        if (lvRelatorios->currentItem())
            accept();
    });
    resize(600, 300);
}

void TFRelatorioImp::adicionaLinha(const QString &nome, const QDateTime &modificado)
{
    // Constructing the item with the tree as parent appends it as the last line and gives the tree
    // its ownership.
    auto *item = new QTreeWidgetItem(lvRelatorios);
    item->setText(0, nome);
    item->setText(1, modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

QString TFRelatorioImp::nomeSelecionado() const
{
    const QList<QTreeWidgetItem *> sel = lvRelatorios->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text(0);
}

bool TFRelatorioImp::podeFechar()
{
    // The test is on the caption, so a selected line with an empty name counts as no selection.
    if (!nomeSelecionado().isEmpty())
        return true;
    m_ui->message(platform::ui::MessageRequest{
        QStringLiteral("Atenção"), QStringLiteral("Selecione um layout deseja usar para imprimir!"),
        platform::ui::MessageKind::Information, platform::ui::kOk, platform::ui::Button::None});
    return false;
}

// Escape arrives here as a rejection and is refused too while nothing is selected; with a
// selection, resultado passes through unchanged.
void TFRelatorioImp::done(int resultado)
{
    // The chooser always ends with a selection.
    if (!podeFechar())
        return;
    QDialog::done(resultado);
}

void TFRelatorioImp::closeEvent(QCloseEvent *evento)
{
    if (!podeFechar()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
