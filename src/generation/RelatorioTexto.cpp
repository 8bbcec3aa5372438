/*
 * Builds a dialog around a read-only text box and lets the user save what it shows. The
 * constructor lays out the box above two buttons: Salvar runs salva, which reads the text back
 * from the box through texto, and Fechar rejects the dialog. mostra joins building and modal
 * display in one call, so its window lives only as long as that call.
 */
#include "generation/RelatorioTexto.h"

#include "core/Mensagem.h"
#include "platform/ui/Interaction.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TRelatorioTexto::TRelatorioTexto(const QString &nome, const QString &titulo, const QString &texto,
                                 QWidget *parent)
    : QDialog(parent), m_texto(new QPlainTextEdit(this))
{
    setObjectName(nome);
    setWindowTitle(titulo);
    m_texto->setObjectName(QStringLiteral("memRelatorio"));
    m_texto->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping; with the fixed-pitch font below, columns
    // padded with spaces stay aligned.
    m_texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_texto->setPlainText(texto);

    auto *botoes = new QDialogButtonBox(this);
    // ActionRole triggers neither accepted nor rejected, so the window stays open after saving.
    auto *salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::ActionRole);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto *fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(salvar, &QPushButton::clicked, this, [this] { salva(); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_texto);
    layout->addWidget(botoes);
    resize(900, 600);
}

QString TRelatorioTexto::texto() const
{
    return m_texto->toPlainText();
}

bool TRelatorioTexto::salva()
{
    platform::ui::FileRequest pedido;
    pedido.title = windowTitle();
    pedido.fileName = objectName() + QStringLiteral(".txt");
    pedido.filter = QStringLiteral("Texto (*.txt)");
    pedido.defaultSuffix = QStringLiteral("txt");
    const QString caminho = platform::ui::saveFile(pedido);
    if (caminho.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or write leaves an earlier file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto().toUtf8()) < 0 || !arquivo.commit()) {
        Mensagem(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(": ")
                     + arquivo.errorString(),
                 mtWarning);
        return false;
    }
    return true;
}

int TRelatorioTexto::mostra(const QString &nome, const QString &titulo, const QString &texto)
{
    TRelatorioTexto janela(nome, titulo, texto);
    return platform::ui::showModal(janela);
}
