#include "app/Programa.h"

#include "data/AppException.h"
#include "data/Aplicacao.h"
#include "data/CaixasTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdint>

namespace {

// Test-only: MERAX_TESTE_VIOLACAO_MEMORIA=1 makes the first event handler write through
// a null pointer, so tests can watch the real program meet an invalid memory access.
bool violacaoDeTesteSolicitada()
{
    return qEnvironmentVariable("MERAX_TESTE_VIOLACAO_MEMORIA") == QLatin1String("1");
}

void violaMemoria()
{
    // Read through a volatile so the compiler cannot see the null and trap instead.
    static volatile std::uintptr_t endereco = 0;
    *reinterpret_cast<volatile int *>(endereco) = 1;
}

// Demo aid: the unattended generation of scripts/demo (MERAX_DEMO_GERACAO) must not stop
// at a box, so each is answered with its default button and noted next to the return file.
void instalaCaixasDemonstracao()
{
    const QString saida = qEnvironmentVariable("MERAX_DEMO_GERACAO");
    if (saida.isEmpty())
        return;
    static core::TCaixasTeste caixas(QFileInfo(saida).absoluteFilePath() + QStringLiteral(".mensagens.txt"), {});
    QFile::remove(QFileInfo(saida).absoluteFilePath() + QStringLiteral(".mensagens.txt"));
    platform::ui::setCurrent(&caixas);
}

} // namespace

int main(int argc, char **argv)
{
    TAplicacao app(argc, argv);
    if (!core::instalaCaixasTeste())
        instalaCaixasDemonstracao();
    if (core::exibeErroInternoSeSolicitado(argc, argv))
        return 3;
    // An invalid memory access cannot be carried on from: the handler shows the
    // internal-error message (in a fresh process) and the program ends with status 3.
    core::instalaSinaisFatais(true);
    if (violacaoDeTesteSolicitada()) {
        QTimer::singleShot(0, &app, violaMemoria);
        return app.exec();
    }
    return ExecutaPrograma(app.arguments());
}
