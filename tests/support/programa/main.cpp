// merax-teste: the program merax with the aids of the tests that start a real process,
// driven by the environment:
//   MERAX_TESTE_CAIXAS=FILE        every box is logged to FILE and answered at once (the
//                                  window's panels and visible groups are logged too)
//   MERAX_TESTE_RESPOSTAS=Ok,No,.. the buttons to answer with, in order
//   MERAX_TESTE_ENCERRA=1          "Sair" is pressed once the main window is up
//   MERAX_TESTE_VIOLACAO_MEMORIA=1 the first event handler writes through a null pointer
//   MERAX_TESTE_EXCECAO=antes      before the start-up, an event handler raises the error of a
//                                  lost connection; the next event logs "laço | continua" and
//                                  ends that loop, and the program ends with its status (0)
//   MERAX_TESTE_EXCECAO=depois     the same once the run has ended; the program then ends
//                                  with the run's status
//   MERAX_TESTE_TRABALHO=FILE      once the main window is up, a work that never ends by
//                                  itself runs: in one transaction it inserts MERAX_TIPO row
//                                  99999, then writes return-file lines to FILE (through its
//                                  temporary) with a wait-window step per line; "trabalho |
//                                  em andamento" is logged once both are under way
#include "CaixasTeste.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/Programa.h"
#include "data/Abort.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "forms/Aguarde.h"
#include "generation/ArquivoRetorno.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QLabel>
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

// An event handler that raises while no run's context exists, then the next event: it
// says the event loop went on and ends that loop.
int excecaoNoLaco()
{
    QTimer::singleShot(0, qApp, [] {
        QTimer::singleShot(0, qApp, [] {
            if (caixas)
                caixas->registra(QStringLiteral("laço"), QStringLiteral("continua"));
            QCoreApplication::exit(0);
        });
        throw data::Exception(QStringLiteral("Unable to complete network request to host \"servidor\"."));
    });
    return qApp->exec();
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
    };
    // The run's boxes (also the internal-error one of the fresh process) go to the file.
    g.interacao = []() -> platform::ui::Interaction * { return caixas.get(); };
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
        if (qEnvironmentVariable("MERAX_TESTE_ENCERRA") == QLatin1String("1"))
            QTimer::singleShot(0, &janela, [&janela] { janela.SpeedButton1->click(); });
        const QString trabalho = qEnvironmentVariable("MERAX_TESTE_TRABALHO");
        if (!trabalho.isEmpty())
            QTimer::singleShot(0, &janela, [trabalho] { trabalhoSemFim(trabalho); });
    };
    return EntradaPrograma(argc, argv, g);
}
