// merax-demo: the program merax with the unattended run of scripts/demo, driven by the
// environment:
//   MERAX_DEMO_GERACAO=FILE  opens "GERAR MERAX", generates the consolidated return of the
//                            sixth period (revenue and expense) into FILE as a user would,
//                            answering each box with its default button and noting it in
//                            FILE.mensagens.txt, then saves the picture and ends
//   MERAX_CAPTURA=PNG        saves a picture of the main window to PNG, then ends
// Neither set, it runs as merax does.
#include "CaixasTeste.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/Programa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// The stand-in built beside this program (the build gives its path relative to this folder).
QByteArray principalAoLado()
{
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    const QString pasta = erro ? QDir::currentPath() : QFileInfo(QString::fromStdString(exe.string())).absolutePath();
    return QFile::encodeName(QDir::cleanPath(pasta + QStringLiteral("/" MERAX_DEMO_PRINCIPAL)));
}

std::unique_ptr<TCaixasTeste> caixas;

QString arquivoGeracao()
{
    const QString saida = qEnvironmentVariable("MERAX_DEMO_GERACAO");
    return saida.isEmpty() ? QString() : QFileInfo(saida).absoluteFilePath();
}

// Saves the picture of the main window to `captura` (when named) and presses "Sair".
void salvaImagemEEncerra(TfrmPrincipalMERAX *janela, const QString &captura)
{
    if (!captura.isEmpty()) {
        const QString arquivo = QFileInfo(captura).absoluteFilePath();
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        if (janela->grab().save(arquivo, "PNG"))
            std::printf("Imagem da janela principal salva em %s\n", arquivo.toLocal8Bit().constData());
        else
            std::fprintf(stderr, "Não foi possível salvar a imagem em %s\n", arquivo.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    janela->SpeedButton1->click();
}

// Opens "GERAR MERAX", asks for the consolidated return of the sixth period with revenue
// and expense, presses "Gerar Arquivos" as a user would, then saves the picture and ends.
void geraDemonstracao(TfrmPrincipalMERAX *janela, const QString &captura)
{
    const QString saida = arquivoGeracao();
    QDir().mkpath(QFileInfo(saida).absolutePath());
    janela->spGera->click();
    QApplication::processEvents();
    auto *periodo = janela->findChild<QComboBox *>(QStringLiteral("cboReferencia"));
    auto *empresa = janela->findChild<QLineEdit *>(QStringLiteral("edEmpresa"));
    auto *caminho = janela->findChild<QLineEdit *>(QStringLiteral("edCaminho"));
    auto *gera = janela->findChild<QAbstractButton *>(QStringLiteral("btnGeraArq"));
    if (!periodo || !empresa || !caminho || !gera || periodo->count() < 6) {
        std::fprintf(stderr, "A tela de geração não abriu como esperado.\n");
        salvaImagemEEncerra(janela, captura);
        return;
    }
    periodo->setCurrentIndex(5);
    empresa->setFocus();
    empresa->clear();
    caminho->setFocus(); // leaving the entity runs its exit handler
    caminho->setText(saida);
    QApplication::processEvents();
    const std::pair<const char *, bool> marcas[]
        = {{"chReceitas", true}, {"chDespesas", true}, {"chInformacoes", false}, {"chImprimir", false}};
    for (const auto &[nome, quer] : marcas) {
        auto *caixa = janela->findChild<QAbstractButton *>(QString::fromLatin1(nome));
        if (caixa && caixa->isChecked() != quer && caixa->isVisible() && caixa->isEnabled())
            caixa->click();
    }
    QApplication::processEvents();
    gera->click();
    std::printf("Arquivo de retorno: %s\n", saida.toLocal8Bit().constData());
    std::fflush(stdout);
    // Let the status list and the gauges paint before the picture.
    QTimer::singleShot(500, janela, [janela, captura] {
        salvaImagemEEncerra(janela, captura);
        // "Sair" leaves the open generation screen standing: end the event loop as well.
        QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    });
}

} // namespace

int main(int argc, char **argv)
{
    // The demo's main application is the stand-in built beside this program.
    if (qEnvironmentVariableIsEmpty("MERAX_PROGRAMA_PRINCIPAL"))
        qputenv("MERAX_PROGRAMA_PRINCIPAL", principalAoLado());
    GanchosPrograma g;
    // The unattended generation must not stop at a box.
    g.aplicacaoCriada = [] {
        const QString saida = arquivoGeracao();
        if (saida.isEmpty())
            return;
        const QString mensagens = saida + QStringLiteral(".mensagens.txt");
        QFile::remove(mensagens);
        caixas = std::make_unique<TCaixasTeste>(mensagens, QStringList());
    };
    g.interacao = []() -> platform::ui::Interaction * { return caixas.get(); };
    g.janelaPronta = [](TfrmPrincipalMERAX &janela) {
        const QString captura = qEnvironmentVariable("MERAX_CAPTURA");
        TfrmPrincipalMERAX *j = &janela;
        // Give the window manager and the first paint a moment first.
        if (!arquivoGeracao().isEmpty())
            QTimer::singleShot(1500, j, [j, captura] { geraDemonstracao(j, captura); });
        else if (!captura.isEmpty())
            QTimer::singleShot(1500, j, [j, captura] { salvaImagemEEncerra(j, captura); });
    };
    return EntradaPrograma(argc, argv, g);
}
