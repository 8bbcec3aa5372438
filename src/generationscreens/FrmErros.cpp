/*
 * Builds a read-only error dialog in code and turns its text into a printed report. The caller
 * fills Memo before showing the dialog; the print button calls relatorio(), which takes the header
 * data from the data module, copies the memo into m_linhas and hands the report to the viewer. The
 * report holds a pointer to m_linhas, so it must not outlive the dialog, and a new call replaces
 * the rows an earlier report reads.
 */
#include "generationscreens/FrmErros.h"

#include "components/VisualizadorRelatorio.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "platform/ui/Interaction.h"
#include "printing/FormatoLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmErros::TFrmErros(TContexto &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmErros"));
    setWindowTitle(QStringLiteral("Relatório de Inconsistência"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    auto *raiz = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Relação de Erros da Exportação"), this);
    cabecalho->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, "
                                            "stop:1 #53A6A7); color: white; font: bold 12pt 'Tahoma'; padding: 8px;"));
    raiz->addWidget(cabecalho);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    raiz->addWidget(Memo, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);
    resize(600, 420);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmErros::btnImprimirClick);
}

// Without a data module the header labels get empty values and the error lines are still printed.
printing::Relatorio TFrmErros::relatorio()
{
    QString exercicio, nome, endereco, cnpj;
    if (Tdm *d = m_ctx.dmOuNulo()) {
        exercicio = d->ANO;
        TClientDataSet &cliente = *d->qrCliente;
        // The client data set is shared, so it is left as it was found: opened only if closed, and
        // closed again once the values are copied into strings.
        const bool aberto = cliente.isActive();
        if (!aberto)
            cliente.open();
        const auto campo = [&](const char *n) {
            return cliente.hasField(QLatin1String(n)) ? cliente.value(QLatin1String(n)).toString() : QString();
        };
        nome = campo("CLNT1");
        endereco = campo("ENDERE");
        cnpj = campo("CGC");
        if (!aberto)
            cliente.close();
    }
    printing::Relatorio r(printing::layoutPadrao(QStringLiteral("RelErros.layout")));
    const auto rotulo = [&r](const char *componente, const QString &texto) {
        // A layout that lacks one of the labels is accepted; that text is just not printed.
        if (printing::Componente *c = r.layout.componente(QString::fromLatin1(componente)))
            c->texto = texto;
    };
    rotulo("lblNome", nome);
    rotulo("lblEndereco", endereco);
    rotulo("lblCnpj", cnpj);
    rotulo("lblExercicio", QStringLiteral("Exercício: ") + exercicio);
    m_linhas.close();
    // Starts again with no rows, so printing twice does not repeat the lines.
    m_linhas.setData({platform::FieldDef{QStringLiteral("LINHA"), platform::FieldType::Memo}}, {});
    // Empty lines are kept: "a", a blank line and "b" give three rows, and an empty memo gives one
    // empty row.
    for (const QString &linha : Memo->toPlainText().split(QLatin1Char('\n'))) {
        m_linhas.append();
        m_linhas.setValue(QStringLiteral("LINHA"), linha);
        m_linhas.post();
    }
    m_linhas.first();
    r.defineDados(&m_linhas);
    return r;
}

void TFrmErros::btnImprimirClick()
{
    const printing::Relatorio r = relatorio();
    TVisualizadorRelatorio::visualiza(m_ctx.interacao(), r, r.layout.zoom, this);
}
