#include "forms/Aplicacao.h"

#include "data/AppException.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (the file dialog's columns and buttons, the print dialogs, the edits' context
// menus) in the Portuguese the program speaks, from the Qt translations the system installs.
// Without them those texts stay in English and the program goes on.
void instalaTraducoesDoQt(QCoreApplication &app)
{
    auto *traducao = new QTranslator(&app);
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
    else
        delete traducao;
}

} // namespace

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The handler is there from the first event on, before any program's start-up.
    AtivaTratamentoExcecao();
    instalaTraducoesDoQt(*this);
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    return data::entregaProtegida(receiver, m_contexto, interacaoSemContexto(),
                                  [&] { return QApplication::notify(receiver, event); });
}
