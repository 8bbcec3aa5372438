#pragma once
// A written workbook read back as a spreadsheet program opens it: the first sheet's column
// widths, its cells as they show (a number in "#,##0.00" or "0", a text by its lines) and its
// merged cells; and the columns narrower than what they show.
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace planilha {

struct Celula
{
    int linha = 0;
    int coluna = 0; // from 0 (A)
    QStringList linhas; // as shown: the formatted number, or the text's lines
    bool numero = false;
};

struct Mesclada
{
    int linha = 0;
    int primeira = 0;
    int ultima = 0;
};

struct Planilha
{
    QMap<int, double> larguras; // column -> width in characters (absent: the default)
    QList<Celula> celulas;
    QList<Mesclada> mescladas;
    int colunas = 0; // columns holding a cell
    double largura(int coluna) const { return larguras.value(coluna, 8.43); }
};

inline QByteArray parte(const QString &xlsx, const QString &nome)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, nome});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// "AB12" -> (column 27, row 12)
inline std::pair<int, int> referencia(const QString &r)
{
    int col = 0, i = 0;
    for (; i < r.size() && r.at(i).isLetter(); ++i)
        col = col * 26 + (r.at(i).unicode() - 'A' + 1);
    return {col - 1, r.mid(i).toInt()};
}

// A number as "#,##0.00" (or "0") shows it; the separators' kind does not change the count.
inline QString mostra(double v, bool inteiro)
{
    QString digitos = QString::number(std::fabs(v), 'f', inteiro ? 0 : 2);
    const qsizetype ponto = digitos.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? digitos : digitos.left(ponto);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char('.'));
    return (v < 0 ? QStringLiteral("-") : QString()) + inteira
           + (ponto < 0 ? QString() : QLatin1Char(',') + digitos.mid(ponto + 1));
}

inline Planilha le(const QString &xlsx)
{
    Planilha p;
    QStringList textos;
    {
        QXmlStreamReader x(parte(xlsx, QStringLiteral("xl/sharedStrings.xml")));
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                atual.clear();
                dentro = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro)
                atual += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                textos << atual;
                dentro = false;
            }
        }
    }
    // The styles whose number format is "0" (the counts).
    QList<int> inteiros;
    {
        QXmlStreamReader x(parte(xlsx, QStringLiteral("xl/styles.xml")));
        bool celulas = false;
        int indice = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                celulas = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                celulas = false;
            else if (celulas && x.isStartElement() && x.name() == QLatin1String("xf")) {
                if (x.attributes().value(QLatin1String("numFmtId")) == QLatin1String("1"))
                    inteiros << indice;
                ++indice;
            }
        }
    }
    QXmlStreamReader x(parte(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    Celula atual;
    QString tipo;
    int estilo = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("col")) {
            const int de = a.value(QLatin1String("min")).toInt(), ate = a.value(QLatin1String("max")).toInt();
            for (int c = de; c <= ate; ++c)
                p.larguras.insert(c - 1, a.value(QLatin1String("width")).toDouble());
        } else if (x.name() == QLatin1String("c")) {
            const auto [col, lin] = referencia(a.value(QLatin1String("r")).toString());
            atual = Celula{lin, col, {}, false};
            tipo = a.value(QLatin1String("t")).toString();
            estilo = a.value(QLatin1String("s")).toInt();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            if (tipo == QLatin1String("s"))
                atual.linhas = textos.value(v.toInt()).split(QLatin1Char('\n'));
            else {
                atual.numero = true;
                atual.linhas = {mostra(v.toDouble(), inteiros.contains(estilo))};
            }
            p.celulas << atual;
            p.colunas = std::max(p.colunas, atual.coluna + 1);
        } else if (x.name() == QLatin1String("mergeCell")) {
            const QStringList r = a.value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
            const auto [c1, l1] = referencia(r.value(0));
            const auto [c2, l2] = referencia(r.value(1));
            Q_UNUSED(l2);
            p.mescladas << Mesclada{l1, c1, c2};
        }
    }
    return p;
}

// What each cell needs, in characters: its widest line.
inline qsizetype precisa(const Celula &c)
{
    qsizetype n = 0;
    for (const QString &l : c.linhas)
        n = std::max(n, l.size());
    return n;
}

// The columns (and merged cells) narrower than the widest value they show, one line each:
// "B (10.5) < 12: 1.234.567,89".
inline QStringList estreitas(const Planilha &p)
{
    QStringList r;
    const auto letra = [](int c) {
        QString s;
        for (++c; c > 0; c = (c - 1) / 26)
            s.prepend(QChar(u'A' + (c - 1) % 26));
        return s;
    };
    for (const Celula &c : p.celulas) {
        int ultima = c.coluna;
        for (const Mesclada &m : p.mescladas)
            if (m.linha == c.linha && m.primeira == c.coluna)
                ultima = m.ultima;
        double largura = 0;
        for (int i = c.coluna; i <= ultima; ++i)
            largura += p.largura(i);
        const qsizetype n = precisa(c);
        // A text wider than a spreadsheet column can be is shown by the widest column.
        if (largura + 1e-9 < double(std::min<qsizetype>(n, 255 * (ultima - c.coluna + 1))))
            r << QStringLiteral("%1%2 (%3) < %4: %5")
                     .arg(letra(c.coluna), ultima > c.coluna ? QLatin1Char(':') + letra(ultima) : QString())
                     .arg(largura)
                     .arg(n)
                     .arg(c.linhas.join(QLatin1Char('|')));
    }
    return r;
}

// The widest value each column shows by itself (merged cells left out), in characters.
inline QMap<int, qsizetype> maisLargos(const Planilha &p)
{
    QMap<int, qsizetype> r;
    for (const Celula &c : p.celulas) {
        bool mesclada = false;
        for (const Mesclada &m : p.mescladas)
            mesclada = mesclada || (m.linha == c.linha && m.primeira == c.coluna && m.ultima > m.primeira);
        if (!mesclada)
            r[c.coluna] = std::max(r.value(c.coluna), precisa(c));
    }
    return r;
}

} // namespace planilha
