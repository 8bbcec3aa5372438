// The code-filter edit on any typed codes: each is added or refused with a clear exception,
// and the condition names one bound parameter per code it holds, never a code's text.
#include "Alvo.h"

#include "components/ZOLVComboBoxCheck.h"
#include "data/Exception.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdlib>

namespace {
TZOLVComboBoxCheck *filtro = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    filtro = new TZOLVComboBoxCheck;
    filtro->TableName = QStringLiteral("D");
    filtro->FieldName = QStringLiteral("CATEC");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the mask and the options; the rest are codes, one per line.
    static const char *const mascaras[] = {"#.#.##.##.##;1;_", "#.#.#.#.##.##.##;1;_", "##.###;0;_", ""};
    filtro->setEditMask(QString::fromLatin1(mascaras[data[0] & 3]));
    filtro->Parentheses = (data[0] & 4) != 0;
    filtro->AdUltNivel = (data[0] & 8) != 0;
    filtro->limpa();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (const QString &codigo : texto.split(QLatin1Char('\n'))) {
        filtro->setText(codigo);
        try {
            filtro->adicionaEntrada();
        } catch (const core::Exception &) {
            // A code that is no number is refused with its message.
        }
    }
    try {
        const TZOLVComboBoxCheck::Condicao c = filtro->Filter();
        static const QRegularExpression parametro(QStringLiteral(":([A-Z_0-9]+)"));
        int nomes = 0;
        for (auto it = parametro.globalMatch(c.texto); it.hasNext(); it.next())
            ++nomes;
        ALVO_EXIGE(nomes == c.parametros.size());
        // Only the names, the operators and the parameters: no quote of a typed code.
        ALVO_EXIGE(!c.texto.contains(QLatin1Char('\'')));
    } catch (const core::Exception &) {
        // A code whose digits are no 64-bit number is refused with its message.
    }
    return 0;
}
