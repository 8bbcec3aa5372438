// merax-teste: the program merax with the aids of the tests that start a real process,
// driven by the environment:
//   MERAX_TESTE_CAIXAS=FILE        every box is logged to FILE and answered at once (the
//                                  window's panels and visible groups are logged too)
//   MERAX_TESTE_RESPOSTAS=Ok,No,.. the buttons to answer with, in order
//   MERAX_TESTE_ENCERRA=1          "Sair" is pressed once the main window is up
//   MERAX_TESTE_VIOLACAO_MEMORIA=1 the first event handler writes through a null pointer
//   MERAX_TESTE_CAIXAS_NA_TELA=1   with MERAX_TESTE_CAIXAS: every box is also shown on the
//                                  screen as the program shows it and pressed from its own loop
//                                  with the button the answerer chose; what the box answered is
//                                  logged after it ("resposta | OK", "resposta | nenhuma" when it
//                                  was closed without one)
//   MERAX_TESTE_EXCECAO=antes      before the start-up, an event handler raises the error of a
//                                  lost connection; once the handler has answered (its box
//                                  closed), the next event logs "laço | continua" and ends that
//                                  loop, and the program ends with its status (0)
//   MERAX_TESTE_EXCECAO=depois     the same once the run has ended; the program then ends
//                                  with the run's status
//   MERAX_TESTE_TRABALHO=FILE      once the main window is up, a work that never ends by
//                                  itself runs: in one transaction it inserts MERAX_TIPO row
//                                  99999, then writes return-file lines to FILE (through its
//                                  temporary) with a wait-window step per line; "trabalho |
//                                  em andamento" is logged once both are under way
//   MERAX_TESTE_DIALOGO=FILE.png   with MERAX_TESTE_CAIXAS: once the main window is up (before
//                                  "Sair"), the save dialog the report preview asks for its PDF
//                                  is shown by the widget boxes; its texts are logged ("dialogo
//                                  | title | column titles | buttons | labels | tool tips"), its picture
//                                  saved to FILE.png, and it is cancelled
#include "CaixasTeste.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/Programa.h"
#include "data/Abort.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "forms/Aguarde.h"
#include "forms/QtInteraction.h"
#include "generation/ArquivoRetorno.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<TCaixasTeste> caixas;

// A real invalid access, for the fatal-signal handler: the undefined-behaviour checker of
// the sanitizer build would otherwise stop at the null store before the signal.
__attribute__((no_sanitize("undefined"))) void violaMemoria()
{
    // Through a volatile so the compiler cannot see the null and trap instead.
    static volatile std::uintptr_t endereco = 0;
    *reinterpret_cast<volatile int *>(endereco) = 1;
}

// Work under way as a generation is: its transaction and its return file are undone by
// going out of scope, whatever stops it.
void trabalhoSemFim(const QString &arquivo)
{
    Tdm *dm = qApp->findChild<Tdm *>();
    if (!dm)
        return;
    try {
        platform::db::Transaction t(dm->Conexao.connection());
        platform::db::Query q(t, QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, DESCRICAO) "
                                                "VALUES (99999, 1, 'TRABALHO')"));
        q.exec();
        TArquivoRetorno retorno(arquivo);
        TAguarde espera;
        espera.mostra(QStringLiteral("Trabalhando..."), 1000);
        for (int i = 0;; ++i) {
            retorno.escreveLinha(QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("1"), QString::number(i),
                                 QStringLiteral("LINHA"), {});
            if (i == 10 && caixas)
                caixas->registra(QStringLiteral("trabalho"), QStringLiteral("em andamento"));
            espera.avanca();
        }
    } catch (const EAbort &) {
        if (caixas)
            caixas->registra(QStringLiteral("trabalho"), QStringLiteral("interrompido"));
    }
}

// Its event handler raises the error of a lost connection.
class ConexaoPerdida : public QObject
{
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw data::Exception(QStringLiteral("Unable to complete network request to host \"servidor\"."));
        return QObject::event(e);
    }
};

// An event handler that raises while no run's context exists, then the next event: it
// says the event loop went on and ends that loop. The next event is queued only once the
// exception handler has answered: queued before, it would come inside the loop of the
// handler's box and end that loop too, closing a box on the screen at once.
int excecaoNoLaco()
{
    QTimer::singleShot(0, qApp, [] {
        ConexaoPerdida origem;
        QEvent evento(QEvent::User);
        QCoreApplication::sendEvent(&origem, &evento);
        QTimer::singleShot(0, qApp, [] {
            if (caixas)
                caixas->registra(QStringLiteral("laço"), QStringLiteral("continua"));
            QCoreApplication::exit(0);
        });
    });
    return qApp->exec();
}

// The boxes on the screen (MERAX_TESTE_CAIXAS_NA_TELA): logged and chosen by the answerer,
// shown by the widget boxes and pressed from their own loop.
class CaixasNaTela : public platform::ui::QtInteraction
{
public:
    explicit CaixasNaTela(TCaixasTeste &registro)
        : m_registro(registro)
    { }

    platform::ui::Button message(const platform::ui::MessageRequest &request) override
    {
        const platform::ui::Button escolhido = m_registro.message(request);
        pressiona(platform::ui::buttonCaption(escolhido));
        const platform::ui::Button b = QtInteraction::message(request);
        const bool nenhum = b == platform::ui::Button::None;
        m_registro.registra(QStringLiteral("resposta"),
                            nenhum ? QStringLiteral("nenhuma") : platform::ui::buttonCaption(b));
        return b;
    }
    bool input(const QString &title, const QString &prompt, QString *value) override
    {
        return m_registro.input(title, prompt, value);
    }
    QString openFile(const platform::ui::FileRequest &request) override { return m_registro.openFile(request); }
    QString saveFile(const platform::ui::FileRequest &request) override { return m_registro.saveFile(request); }
    int showModal(QWidget &widget) override { return m_registro.showModal(widget); }

private:
    // Presses the button of the box once the box's loop runs (the box is then the modal
    // widget); asked again from the loop until it is.
    static void pressiona(const QString &legenda)
    {
        QTimer::singleShot(0, qApp, [legenda] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible()) {
                pressiona(legenda);
                return;
            }
            for (QAbstractButton *b : caixa->buttons())
                if (b->text() == legenda) {
                    b->click();
                    return;
                }
        });
    }

    TCaixasTeste &m_registro;
};

std::unique_ptr<CaixasNaTela> caixasNaTela;

// The PDF save dialog as the report preview shows it, looked at and cancelled from its own
// loop (MERAX_TESTE_DIALOGO); asked again from the loop until the dialog is up.
void olhaDialogoDoPdf(const QString &foto)
{
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) {
        QTimer::singleShot(10, qApp, [foto] { olhaDialogoDoPdf(foto); });
        return;
    }
    QStringList colunas, botoes, rotulos, dicas;
    if (auto *arvore = d->findChild<QTreeView *>(QStringLiteral("treeView")))
        for (int i = 0; i < arvore->header()->count(); ++i)
            colunas << arvore->model()->headerData(i, Qt::Horizontal).toString();
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->isVisible())
            botoes << b->text();
    for (QLabel *l : d->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            rotulos << l->text();
    for (QToolButton *b : d->findChildren<QToolButton *>())
        if (b->isVisible() && !b->toolTip().isEmpty())
            dicas << b->toolTip();
    caixas->registra(QStringLiteral("dialogo"),
                     QStringList{d->windowTitle(), colunas.join(QLatin1Char(',')), botoes.join(QLatin1Char(',')),
                                 rotulos.join(QLatin1Char(',')), dicas.join(QLatin1Char(','))}
                         .join(QStringLiteral(" | ")));
    d->grab().save(foto);
    d->reject();
}

void mostraDialogoDoPdf(const QString &foto)
{
    QTimer::singleShot(0, qApp, [foto] { olhaDialogoDoPdf(foto); });
    platform::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Salvar em PDF");
    pedido.filter = QStringLiteral("Arquivo PDF|*.pdf");
    platform::ui::QtInteraction().saveFile(pedido);
}

void registraJanela(TfrmPrincipalMERAX &janela)
{
    QStringList grupos;
    for (QWidget *g : {static_cast<QWidget *>(janela.RzGroup4), static_cast<QWidget *>(janela.GrImporta),
                       static_cast<QWidget *>(janela.RzGroup1)})
        if (!g->isHidden())
            grupos << g->objectName();
    QStringList paineis;
    for (QLabel *p : janela.painel)
        paineis << p->text();
    caixas->registra(QStringLiteral("janela"), paineis.join(QStringLiteral(" | ")));
    caixas->registra(QStringLiteral("grupos"), grupos.join(QLatin1Char(',')));
}

} // namespace

int main(int argc, char **argv)
{
    GanchosPrograma g;
    g.aplicacaoCriada = [] {
        const QString arquivo = qEnvironmentVariable("MERAX_TESTE_CAIXAS");
        if (arquivo.isEmpty())
            return;
        caixas = std::make_unique<TCaixasTeste>(
            arquivo, qEnvironmentVariable("MERAX_TESTE_RESPOSTAS").split(QLatin1Char(','), Qt::SkipEmptyParts));
        if (qEnvironmentVariable("MERAX_TESTE_CAIXAS_NA_TELA") == QLatin1String("1"))
            caixasNaTela = std::make_unique<CaixasNaTela>(*caixas);
    };
    // The run's boxes (also the internal-error one of the fresh process) go to the file.
    g.interacao = []() -> platform::ui::Interaction * {
        if (caixasNaTela)
            return caixasNaTela.get();
        return caixas.get();
    };
    g.antesDoInicio = []() -> std::optional<int> {
        if (qEnvironmentVariable("MERAX_TESTE_EXCECAO") == QLatin1String("antes"))
            return excecaoNoLaco();
        if (qEnvironmentVariable("MERAX_TESTE_VIOLACAO_MEMORIA") != QLatin1String("1"))
            return std::nullopt;
        QTimer::singleShot(0, qApp, violaMemoria);
        return qApp->exec();
    };
    g.depoisDoFim = [](int) -> std::optional<int> {
        if (qEnvironmentVariable("MERAX_TESTE_EXCECAO") == QLatin1String("depois"))
            excecaoNoLaco();
        return std::nullopt;
    };
    g.janelaPronta = [](TfrmPrincipalMERAX &janela) {
        if (caixas)
            registraJanela(janela);
        const QString dialogo = qEnvironmentVariable("MERAX_TESTE_DIALOGO");
        const bool encerra = qEnvironmentVariable("MERAX_TESTE_ENCERRA") == QLatin1String("1");
        // The dialog first: "Sair" only once it is closed.
        QTimer::singleShot(0, &janela, [&janela, dialogo, encerra] {
            if (!dialogo.isEmpty() && caixas)
                mostraDialogoDoPdf(dialogo);
            if (encerra)
                janela.SpeedButton1->click();
        });
        const QString trabalho = qEnvironmentVariable("MERAX_TESTE_TRABALHO");
        if (!trabalho.isEmpty())
            QTimer::singleShot(0, &janela, [trabalho] { trabalhoSemFim(trabalho); });
    };
    return EntradaPrograma(argc, argv, g);
}
