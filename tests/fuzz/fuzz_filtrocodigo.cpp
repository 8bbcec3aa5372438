// The code filter on any typed codes and list choices: each code is added or refused with
// a clear exception, and the condition names one bound parameter per code it holds, never
// a code's text. Drives the state and condition of the code-filter edit (TFiltroCodigos)
// without the widget, so that millions of inputs run in minutes.
#include "Alvo.h"

#include "data/Exception.h"
#include "data/FiltroCodigos.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// What the masked entry shows after the characters are typed into it: every '#' place
// takes the next digit, '+' or '-' (other characters are refused), the separators stay,
// a typed separator over its own place is taken as it; unfilled places read as blanks.
// An empty mask leaves the text as it is.
QString mascara(const QString &mask, QStringView digitado)
{
    if (mask.isEmpty())
        return digitado.toString();
    QString r;
    r.reserve(mask.size());
    qsizetype j = 0;
    for (const QChar m : mask) {
        if (m == u'#') {
            while (j < digitado.size() && !digitado.at(j).isDigit() && digitado.at(j) != u'+' && digitado.at(j) != u'-')
                ++j;
            r += j < digitado.size() ? digitado.at(j++) : QChar(u' ');
        } else {
            if (j < digitado.size() && digitado.at(j) == m)
                ++j;
            r += m;
        }
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the mask and the options; the rest are lines: a code typed and
    // Enter, or a tab and one character whose code picks the list entry to choose.
    static const QString mascaras[]
        = {QStringLiteral("#.#.##.##.##"), QStringLiteral("#.#.#.#.##.##.##"), QStringLiteral("##.###"), QString()};
    const QString &mask = mascaras[data[0] & 3];
    TFiltroCodigos filtro;
    filtro.TableName = QStringLiteral("D");
    filtro.FieldName = QStringLiteral("CATEC");
    filtro.Parentheses = (data[0] & 4) != 0;
    filtro.AdUltNivel = (data[0] & 8) != 0;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString entrada;
    // A list of a few dozen codes shows every path; longer inputs would only repeat them slower.
    int linhas = 0;
    for (const QStringView linha : QStringView(texto).split(QLatin1Char('\n'))) {
        if (++linhas > 48)
            break;
        try {
            if (linha.startsWith(QLatin1Char('\t'))) {
                const int n = int(filtro.itens().size()) + 1;
                const int indice = linha.size() > 1 ? int(linha.at(1).unicode() % n) : 0;
                ALVO_EXIGE(filtro.escolhe(indice) == (indice < n - 1));
                continue;
            }
            entrada = mascara(mask, linha);
            const qsizetype antes = filtro.itens().size();
            if (filtro.adiciona(entrada))
                ALVO_EXIGE(filtro.itens().size() == (antes == 0 ? 2 : antes + 1));
            else
                ALVO_EXIGE(filtro.itens().size() == antes || (antes == 0 && filtro.itens().size() == 1));
        } catch (const data::EConvertError &) {
            // A code that is no number is refused with its message; its entry stays.
        }
        ALVO_EXIGE(filtro.itens().isEmpty() || filtro.itens().first() == QLatin1String("Todos"));
    }
    const TFiltroCodigos::Condicao c = filtro.condicao(entrada);
    static const QRegularExpression parametro(QStringLiteral(":([A-Z_0-9]+)"));
    QSet<QString> nomes;
    int usos = 0;
    for (auto it = parametro.globalMatch(c.texto); it.hasNext();) {
        nomes.insert(it.next().captured(1));
        ++usos;
    }
    ALVO_EXIGE(usos == c.parametros.size());
    ALVO_EXIGE(nomes.size() == usos);
    for (const auto &[nome, valor] : c.parametros)
        ALVO_EXIGE(nomes.contains(nome));
    // Only the names, the operators and the parameters: no quote of a typed code.
    ALVO_EXIGE(!c.texto.contains(QLatin1Char('\'')));
    ALVO_EXIGE(c.isEmpty() == c.parametros.isEmpty());
    ALVO_EXIGE(!filtro.temFiltros() || !c.isEmpty());
    return 0;
}
