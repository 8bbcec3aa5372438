#pragma once
// Text measures of the report font in millimetres: one table per size and style for the
// whole program, from the font's design metrics (no hinting), so that laying out and
// painting read the same widths and what the layout found to fit is what the page shows.
#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace printing {

class Metrica
{
public:
    // Sizes are kept to tenths of a point. The table lives as long as the program.
    static const Metrica &de(double pontos, bool negrito, bool italico);

    double pontos() const { return m_pontos; }
    // The font itself, at its size in points.
    const QFont &fonte() const { return m_fonte; }
    double avanco(char16_t c) const { return c < 256 ? m_latim[c] : avancoRaro(c); }
    double largura(QStringView texto) const;
    double ascendente() const { return m_ascendente; }
    double alturaLinha() const { return m_alturaLinha; }
    // The text over lines no wider than `largura`: broken at blanks, a word wider than the
    // line cut where it must (after a dot, slash or hyphen when one fits), line breaks of the
    // text kept. Never empty.
    QStringList quebra(const QString &texto, double largura) const;

    // The size, in tenths of a point below `pontos`, at which the text fits `largura`:
    // `pontos` itself when it already does.
    static double tamanhoQueCabe(QStringView texto, double largura, double pontos, bool negrito, bool italico);

private:
    Metrica(double pontos, bool negrito, bool italico);
    double avancoRaro(char16_t c) const;

    double m_pontos;
    QFont m_fonte;
    QRawFont m_bruta; // at one pixel per hundredth of a millimetre
    std::array<double, 256> m_latim{};
    double m_ascendente = 0, m_alturaLinha = 0;
};

} // namespace printing
