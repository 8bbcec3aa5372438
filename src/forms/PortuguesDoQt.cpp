#include "forms/PortuguesDoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace platform::ui {

namespace {

struct TextoDoQt
{
    const char *contexto;
    const char *texto;
    const char *desambiguacao;
    const char *portugues;
};

// Qt 6 names the kind of a folder, of a drive (the root) and of an entry of no known kind in
// the file list's type column under this context; qtbase_pt_BR translates only the older
// context of the same texts, so the list said "Folder".
const TextoDoQt kTextosQueFaltamAoQt[] = {
    {"QAbstractFileIconProvider", "Folder", "All other platforms", "Pasta"},
    {"QAbstractFileIconProvider", "Drive", nullptr, "Unidade"},
    {"QAbstractFileIconProvider", "Unknown", nullptr, "Desconhecido"},
};

bool iguais(const char *a, const char *b)
{
    if (!a || !*a)
        return !b || !*b;
    return b && std::strcmp(a, b) == 0;
}

// Answers only the texts above; every other text goes on to Qt's translation.
class TraducaoQueFaltaAoQt : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int /*n*/) const override
    {
        for (const TextoDoQt &t : kTextosQueFaltamAoQt)
            if (iguais(t.contexto, context) && iguais(t.texto, sourceText) && iguais(t.desambiguacao, disambiguation))
                return QString::fromUtf8(t.portugues);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

const char *const kInstalado = "merax_portugues_do_qt";

} // namespace

void instalaPortuguesDoQt()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->property(kInstalado).toBool())
        return;
    app->setProperty(kInstalado, true);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // The file list's kinds of file (the MIME descriptions) and the formats that follow the
    // default locale.
    QLocale::setDefault(brasil);
    // Without the system's translation Qt's texts stay in English and the program goes on.
    auto *qt = new QTranslator(app);
    if (qt->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Installed after Qt's, so asked first.
    QCoreApplication::installTranslator(new TraducaoQueFaltaAoQt(app));
}

} // namespace platform::ui
