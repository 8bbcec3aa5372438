/*
 * Turns file bytes into printable lines and compares two such lists line by line. linhasVisiveis
 * makes otherwise invisible differences, such as line ends, part of the text, so that diferenca
 * can work with plain string equality. Small inputs get a full diff with context, large ones just
 * their first difference.
 */
#include "Diferenca.h"

#include <QList>

#include <algorithm>
#include <vector>

QStringList linhasVisiveis(const QByteArray &bytes)
{
    QStringList linhas;
    QString atual;
    for (const char ch : bytes) {
        // char may be signed, and bytes above 0x7F would then be negative and fail the range tests
        // below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            linhas << atual + QStringLiteral("\\n");
            atual.clear();
        } else if (c == '\r') {
            atual += QStringLiteral("\\r");
        } else if (c < 0x20 || c > 0x7E || c == '\\') {
            // A backslash is doubled so that a literal \n in the file is not mistaken for a line
            // feed. A tab becomes \x09 and the byte 0xE7 becomes \xe7.
            atual += c == '\\' ? QStringLiteral("\\\\") : QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        } else {
            atual += QLatin1Char(ch);
        }
    }
    // Marks a last line without a line feed, so "a" and "a\n" compare as different. Empty input
    // gives no lines.
    if (!atual.isEmpty())
        linhas << atual + QStringLiteral("   (no line end)");
    return linhas;
}

QString diferenca(const QStringList &esperado, const QStringList &obtido)
{
    if (esperado == obtido)
        return {};
    const int n = int(esperado.size());
    const int m = int(obtido.size());
    // Small files only: a longest-common-subsequence table.
    if (qint64(n) * m > 4'000'000) {
        int i = 0;
        while (i < n && i < m && esperado.at(i) == obtido.at(i))
            ++i;
        return QStringLiteral("  first difference at line %1:\n  - %2\n  + %3\n")
            .arg(i + 1)
            .arg(i < n ? esperado.at(i) : QStringLiteral("(end)"), i < m ? obtido.at(i) : QStringLiteral("(end)"));
    }
    // lcs[i][j] is the number of lines the tails from i and j have in common. The extra row and
    // column of zeros stand for empty tails, and filling from the end has the needed cells ready.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            lcs[i][j] = esperado.at(i) == obtido.at(j) ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    struct Linha
    {
        QChar marca;
        QString texto;
    };
    QList<Linha> todas;
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && esperado.at(i) == obtido.at(j)) {
            todas.append({QLatin1Char(' '), esperado.at(i)});
            ++i, ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            // On a tie the expected line goes first: a b c against a x c gives a, -b, +x, c.
            todas.append({QLatin1Char('-'), esperado.at(i++)});
        } else {
            todas.append({QLatin1Char('+'), obtido.at(j++)});
        }
    }
    // Context of two lines around each change.
    QString saida;
    const int total = int(todas.size());
    int ultimo = -1;
    for (int k = 0; k < total; ++k) {
        bool perto = false;
        for (int d = std::max(0, k - 2); d <= std::min(total - 1, k + 2) && !perto; ++d)
            perto = todas.at(d).marca != QLatin1Char(' ');
        if (!perto)
            continue;
        // The dots mark skipped lines between two printed stretches, not those before the first.
        if (ultimo >= 0 && k > ultimo + 1)
            saida += QStringLiteral("  ...\n");
        saida += QStringLiteral("  %1 %2\n").arg(todas.at(k).marca).arg(todas.at(k).texto);
        ultimo = k;
    }
    return saida;
}
