#include "generationscreens/FrmErros.h"

#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

TFrmErros::TFrmErros(TContexto &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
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

QString TFrmErros::relatorio() const
{
    QString exercicio, nome, endereco, cnpj;
    if (Tdm *d = m_ctx.dmOuNulo()) {
        exercicio = d->ANO;
        TClientDataSet &cliente = *d->qrCliente;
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
    return QStringLiteral("<h3>RELATORIO DE ERROS EXPORTAÇÃO SAGRES</h3><p>%1<br>%2<br>%3<br>Exercício: %4</p><pre>%5</pre>")
        .arg(nome.toHtmlEscaped(), endereco.toHtmlEscaped(), cnpj.toHtmlEscaped(), exercicio.toHtmlEscaped(),
             Memo->toPlainText().toHtmlEscaped());
}

void TFrmErros::btnImprimirClick()
{
    const QString html = relatorio();
    QPrintPreviewDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES"));
    connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [html](QPrinter *printer) {
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(printer);
    });
    platform::ui::showModal(dlg);
}
