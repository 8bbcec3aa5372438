#include "app/Programa.h"

#include "core/Dm.h"
#include "core/FimPrograma.h"
#include "core/InterceptFlags.h"

#include <QApplication>

const char *const kTituloAplicacao = "Gerador de Arquivos - MERAX";

int ExecutaPrograma(const QStringList &args)
{
    QApplication::setApplicationName(QString::fromUtf8(kTituloAplicacao));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
    TInterceptFlags::readCommandLine(args);
    try {
        // The main data module connects, builds the entity context and the engine.
        dm = new Tdm(qApp);
    } catch (const EFimPrograma &fim) {
        return fim.status();
    }
    return 0;
}
