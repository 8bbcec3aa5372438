// Automatic relation at 5,000 to 40,000 accounts (six sizes) against a 10,000-code list: the
// revenue walks (exercise 2023 and 2022) and the expense walks (current and next exercise),
// on a grid in its natural order and on one sorted by the relation column (every row the
// walk fills moves in the index). After a warm-up run, each size runs five times on fresh
// grids, the sizes in turn; the median counts and the spread (lowest to highest) is printed
// beside it. Times are the walk thread's CPU time: on a shared machine the wall clock also
// counts the other programs' turns, which the walks do not cause. The code list costs the
// same at every size, so the growth is read from least-squares fits of the medians over the
// six sizes: the line t = a + b * accounts (a the fixed cost, b the cost per account, with
// how far its worst point lies off it), and the parabola t = a' + b' * n + c' * n^2, whose
// ratio of increments (t(40k) - t(20k)) / (t(20k) - t(10k)) is the growth: 2 is linear, 4
// quadratic. Prints, last, "ratio: X" with the larger growth of the two grids.
//   bench_autorel        (MERAX_BENCH_RUNS changes the 5)
#include "platform/dataset/DataSet.h"
#include "relations/RelacionamentoAutomatico2021.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

using platform::DataSet;
using platform::FieldType;
using relations::TRelacionamentoAutomatico2021;

namespace {

QString digitos(QRandomGenerator &r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + char16_t(r.bounded(10)));
    return s;
}

void lista(DataSet &ds, QRandomGenerator &r, int n)
{
    ds.addField(QStringLiteral("TIPO"), FieldType::String, 1);
    ds.addField(QStringLiteral("CODIGO_INSTITU"), FieldType::Integer);
    ds.addField(QStringLiteral("CODIGO_PLANILHA"), FieldType::Integer);
    ds.addField(QStringLiteral("CODIGO"), FieldType::String, 25);
    ds.createDataSet();
    for (int i = 0; i < n; ++i)
        ds.appendRecord({QStringLiteral("V"), int(r.bounded(50)), 1,
                         QString(QString(QChar(u'1' + char16_t(r.bounded(4)))) + digitos(r, 9))});
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QStringLiteral("TIPO;CODIGO_INSTITU;CODIGO_PLANILHA;CODIGO"));
}

void contas(DataSet &ds, QRandomGenerator &r, int n, const char *campo, const char *tipo, bool receita, bool ordenada)
{
    ds.addField(QStringLiteral("CONTA_MERAX"), FieldType::String, 25);
    ds.addField(QString::fromLatin1(campo), FieldType::String, 25);
    ds.addField(QString::fromLatin1(tipo), FieldType::String, 1);
    ds.createDataSet();
    for (int i = 0; i < n; ++i) {
        const QString d = QString(QChar(u'1' + char16_t(r.bounded(7)))) + digitos(r, 9);
        const QString codigo
            = receita ? d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 1) + u'.' + d.mid(7, 1) + u'.' + d.mid(8, 2)
                      : d.left(1) + u'.' + d.mid(1, 1) + u'.' + d.mid(2, 2) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2);
        ds.appendRecord({QVariant(), codigo, r.bounded(10) == 0 ? QStringLiteral("S") : QStringLiteral("A")});
    }
    ds.mergeChangeLog();
    ds.setIndexFieldNames(ordenada ? QStringLiteral("CONTA_MERAX") : QString::fromLatin1(campo));
}

// CPU time of this thread, in ms.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One run of one size: the four walks on fresh grids, in ms.
double umaRodada(int nContas, int nCodigos, bool ordenada, int rodada)
{
    QRandomGenerator r(20241215 + rodada);
    double total = 0;
    for (int exercicio : {2023, 2022}) {
        DataSet xml, rec;
        lista(xml, r, nCodigos);
        contas(rec, r, nContas, "CODRE", "TIPO", true, ordenada);
        const double t = cpuMs();
        TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {exercicio, u"MG"_s, false});
        total += cpuMs() - t;
    }
    for (bool seguinte : {false, true}) {
        DataSet xml, des;
        lista(xml, r, nCodigos);
        contas(des, r, nContas, "CATEC", "TIPO_CAT", false, ordenada);
        const double t = cpuMs();
        TRelacionamentoAutomatico2021::RelacionaDespesa(des, xml, seguinte, [](const QString &) {});
        total += cpuMs() - t;
    }
    return total;
}

struct Medida
{
    double mediana = 0, menor = 0, maior = 0;
};

// The sizes run in turn within each round (5k, 10k, ..., 5k, ...), so that a slower spell
// of a shared machine falls on every size alike rather than on the runs of one.
std::vector<Medida> mede(const std::vector<int> &tamanhos, int nCodigos, bool ordenada, int rodadas)
{
    std::vector<std::vector<double>> ts(tamanhos.size());
    for (int i = 0; i < rodadas; ++i)
        for (std::size_t k = 0; k < tamanhos.size(); ++k)
            ts[k].push_back(umaRodada(tamanhos[k], nCodigos, ordenada, i));
    std::vector<Medida> m;
    for (std::vector<double> &t : ts) {
        std::sort(t.begin(), t.end());
        m.push_back({t[t.size() / 2], t.front(), t.back()});
    }
    return m;
}

struct Ajuste
{
    double a = 0, b = 0; // t = a + b * n
    double piorDesvio = 0; // the point farthest from the line, as a share of its time
    double crescimento = 0; // the parabola's (t(40k) - t(20k)) / (t(20k) - t(10k))
};

// Least squares of y on x.
std::pair<double, double> reta(const std::vector<double> &x, const std::vector<double> &y)
{
    const double n = double(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {(sy - b * sx) / n, b};
}

// Least squares of y on 1, x, x^2 (the normal equations, by Cramer's rule): {a, b, c}.
std::tuple<double, double, double> parabola(const std::vector<double> &x, const std::vector<double> &y)
{
    double s[5] = {}, t[3] = {};
    for (std::size_t i = 0; i < x.size(); ++i) {
        double p = 1;
        for (int k = 0; k < 5; ++k, p *= x[i])
            s[k] += p;
        t[0] += y[i];
        t[1] += x[i] * y[i];
        t[2] += x[i] * x[i] * y[i];
    }
    const auto det = [](double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                        double m22) {
        return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
    };
    const double d = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    return {det(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / d,
            det(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d,
            det(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d};
}

Ajuste ajusta(const std::vector<int> &tamanhos, const std::vector<Medida> &m)
{
    // Sizes in thousands of accounts, so the parabola's sums stay well scaled.
    std::vector<double> x, y;
    for (std::size_t i = 0; i < tamanhos.size(); ++i) {
        x.push_back(tamanhos[i] / 1000.0);
        y.push_back(m[i].mediana);
    }
    Ajuste r;
    std::tie(r.a, r.b) = reta(x, y);
    r.b /= 1000.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        r.piorDesvio = std::max(r.piorDesvio, std::abs(y[i] - (r.a + r.b * tamanhos[i])) / y[i]);
    double a2 = 0, b2 = 0, c2 = 0;
    std::tie(a2, b2, c2) = parabola(x, y);
    const auto t = [&](double n) { return a2 + b2 * n + c2 * n * n; };
    r.crescimento = (t(40) - t(20)) / (t(20) - t(10));
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int nCodigos = 10000;
    const int rodadas
        = qEnvironmentVariableIntValue("MERAX_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("MERAX_BENCH_RUNS") : 5;
    umaRodada(10000, nCodigos, true, 99); // warm-up: allocator, collation tables, caches
    double pior = 0;
    QStringList resumo;
    for (bool ordenada : {false, true}) {
        const char *grade = ordenada ? "sorted by CONTA_MERAX" : "natural order";
        const std::vector<int> tamanhos = {5000, 10000, 15000, 20000, 30000, 40000};
        const std::vector<Medida> m = mede(tamanhos, nCodigos, ordenada, rodadas);
        for (std::size_t i = 0; i < tamanhos.size(); ++i) {
            std::printf("%-22s %5d contas x %d codigos: %8.1f ms median of %d (%.1f-%.1f ms), %.2f us/conta\n", grade,
                        tamanhos[i], nCodigos, m[i].mediana, rodadas, m[i].menor, m[i].maior,
                        m[i].mediana * 1000.0 / tamanhos[i]);
            std::fflush(stdout);
        }
        const Ajuste f = ajusta(tamanhos, m);
        pior = std::max(pior, f.crescimento);
        resumo << QStringLiteral("%1: t = %2 ms + %3 us x accounts (worst point %4 % off the line); growth %5")
                      .arg(QString::fromLatin1(grade), -22)
                      .arg(f.a, 0, 'f', 1)
                      .arg(f.b * 1000.0, 0, 'f', 2)
                      .arg(f.piorDesvio * 100.0, 0, 'f', 1)
                      .arg(f.crescimento, 0, 'f', 2);
    }
    std::printf("fits of the median CPU times over the six sizes: the line t = a + b x accounts (a the fixed cost of "
                "the code list, b the cost per account); growth = (t(40k) - t(20k)) / (t(20k) - t(10k)) on the "
                "least-squares parabola: 2 is linear, 4 quadratic\n");
    for (const QString &l : resumo)
        std::printf("%s\n", qPrintable(l));
    std::printf("ratio: %.2f\n", pior);
    return 0;
}
