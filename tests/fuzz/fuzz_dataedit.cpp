// The date edit's text algorithms on any typed text: normalised, judged, completed and read
// without a crash; a valid text reads as a date, and completing a valid text keeps it valid.
#include "Alvo.h"

#include "components/EvDateEdit.h"
#include "platform/Clock.h"

#include <QApplication>

#include <cstdlib>

namespace {

// The 31st of a month, so completion meets months shorter than today's day.
class Hoje : public platform::Clock
{
public:
    QDate today() const override { return QDate(2024, 1, 31); }
};

TEvDateEdit *edit = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    static Hoje hoje;
    edit = new TEvDateEdit(nullptr, hoje);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the edit's settings; the rest is the typed text.
    edit->setCentury((data[0] & 1) != 0);
    edit->AssumeDefault = (data[0] & 2) != 0;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString normal = edit->normaliza(texto);
    const bool branco = edit->ehBranco(normal);
    const bool valido = edit->ehValido(normal);
    const double valor = edit->interpreta(normal);
    if (!branco && valido)
        ALVO_EXIGE(valor != TEvDateEdit::kSemData && TEvDateEdit::deValor(valor).isValid());
    if (valido) {
        const QString completo = edit->completa(normal);
        ALVO_EXIGE(edit->ehValido(edit->normaliza(completo)));
    }
    edit->setDateText(texto);
    return 0;
}
