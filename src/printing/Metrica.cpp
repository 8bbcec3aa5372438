/*
 * Measures text in millimetres and uses those measures to wrap it or shrink it to a width. Tables
 * are obtained through `de`, which builds each size and style once and hands out the same object
 * afterwards. Characters below 256 are read from an array filled at construction, while others go
 * back to the raw font. If no raw font can be had, every measure stays zero, so any text counts as
 * fitting.
 */
#include "printing/Metrica.h"

#include <QHash>

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace printing {

namespace {

constexpr double kPixelsPorMm = 100;

quint32 chave(int decimos, bool negrito, bool italico)
{
    // The two low bits hold the style: 8.5 points bold gives 85 * 4 + 1 = 341.
    return quint32(decimos) << 2 | (negrito ? 1u : 0u) | (italico ? 2u : 0u);
}

} // namespace

Metrica::Metrica(double pontos, bool negrito, bool italico)
    : m_pontos(pontos)
{
    m_fonte = QFont(QStringLiteral("DejaVu Sans"));
    m_fonte.setPointSizeF(pontos);
    m_fonte.setBold(negrito);
    m_fonte.setItalic(italico);
    m_fonte.setHintingPreference(QFont::PreferNoHinting);
    m_bruta = QRawFont::fromFont(m_fonte);
    if (!m_bruta.isValid())
        return;
    // Points become millimetres, then hundredths: 8 points is about 2.82 mm, so 282 pixels.
    // Dividing by the same factor later brings advances back to millimetres.
    m_bruta.setPixelSize(pontos * 25.4 / 72 * kPixelsPorMm);
    QString latim(256, QChar(u' '));
    for (int ch = 1; ch < 256; ++ch)
        latim[ch] = QChar(ch);
    const QList<quint32> g = m_bruta.glyphIndexesForString(latim);
    // Only with one glyph per character does the glyph's position equal the character code.
    if (g.size() == 256) {
        const QList<QPointF> a = m_bruta.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
        for (qsizetype ch = 0; ch < 256 && ch < a.size(); ++ch)
            m_latim[static_cast<std::size_t>(ch)] = a.at(ch).x() / kPixelsPorMm;
    }
    m_latim[0] = 0;
    m_ascendente = m_bruta.ascent() / kPixelsPorMm;
    m_alturaLinha = (m_bruta.ascent() + m_bruta.descent() + m_bruta.leading()) / kPixelsPorMm;
}

const Metrica &Metrica::de(double pontos, bool negrito, bool italico)
{
    static std::mutex trava;
    static std::unordered_map<quint32, std::unique_ptr<Metrica>> tabelas;
    const int decimos = int(std::lround(pontos * 10));
    // Held while the table is built too, so two threads cannot create the same one. The unique_ptr
    // keeps its address fixed when the map grows, which makes the returned reference lasting.
    const std::lock_guard<std::mutex> guarda(trava);
    std::unique_ptr<Metrica> &m = tabelas[chave(decimos, negrito, italico)];
    if (!m)
        m.reset(new Metrica(decimos / 10.0, negrito, italico));
    return *m;
}

double Metrica::avancoRaro(char16_t c) const
{
    // Beyond Latin-1 (rare in these reports): asked of the font each time.
    if (!m_bruta.isValid())
        return 0;
    const QList<quint32> g = m_bruta.glyphIndexesForString(QString(QChar(c)));
    if (g.isEmpty())
        return 0;
    const QList<QPointF> a = m_bruta.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
    return a.isEmpty() ? 0 : a.first().x() / kPixelsPorMm;
}

double Metrica::largura(QStringView texto) const
{
    double w = 0;
    for (const QChar ch : texto)
        w += avanco(ch.unicode());
    return w;
}

QStringList Metrica::quebra(const QString &texto, double largura) const
{
    QStringList linhas;
    const double espaco = avanco(u' ');
    for (QStringView paragrafo : QStringView(texto).split(u'\n')) {
        if (paragrafo.endsWith(u'\r'))
            paragrafo.chop(1);
        QString linha;
        double wLinha = 0;
        // Runs of blanks collapse to one, and leading or trailing blanks vanish.
        for (QStringView palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            double wPalavra = this->largura(palavra);
            if (!linha.isEmpty() && wLinha + espaco + wPalavra <= largura) {
                linha += u' ';
                linha += palavra;
                wLinha += espaco + wPalavra;
                continue;
            }
            if (!linha.isEmpty())
                linhas.append(linha);
            // A word wider than the line goes over several, cut where each is full, or after
            // the last dot, slash or hyphen that fits ("Proj." over "Atividade", a code at
            // one of its dots).
            while (wPalavra > largura && palavra.size() > 1) {
                qsizetype n = 0;
                double w = 0;
                qsizetype sinal = 0;
                double wSinal = 0;
                // The first character is taken even when it is too wide, so each pass shortens the
                // word and the loop ends.
                while (n < palavra.size() && (n == 0 || w + avanco(palavra.at(n).unicode()) <= largura)) {
                    const char16_t c = palavra.at(n).unicode();
                    w += avanco(c);
                    ++n;
                    // A sign ending the word is no break point, as nothing would follow it.
                    if ((c == u'.' || c == u'/' || c == u'-') && n < palavra.size()) {
                        sinal = n;
                        wSinal = w;
                    }
                }
                // With 1 mm characters and a 10 mm line, "Proj.Atividade" fills up at
                // "Proj.Ativi", goes back to "Proj." and leaves the 9 mm "Atividade".
                if (sinal > 0 && n < palavra.size()) {
                    n = sinal;
                    w = wSinal;
                }
                linhas.append(palavra.left(n).toString());
                palavra = palavra.mid(n);
                wPalavra -= w;
            }
            // The remainder opens a new line that the next words may still join.
            linha = palavra.toString();
            wLinha = wPalavra;
        }
        // Runs for an empty paragraph too, which keeps blank lines and gives empty text one line.
        linhas.append(linha);
    }
    return linhas;
}

double Metrica::tamanhoQueCabe(QStringView texto, double largura, double pontos, bool negrito, bool italico)
{
    const double w = de(pontos, negrito, italico).largura(texto);
    if (w <= largura || w <= 0)
        return pontos;
    // Widths grow with the size (design metrics), so the proportion is nearly the answer.
    double s = std::floor(pontos * largura / w * 10) / 10;
    while (s > 0.1 && de(s, negrito, italico).largura(texto) > largura)
        s -= 0.1;
    return std::max(s, 0.1);
}

} // namespace printing
