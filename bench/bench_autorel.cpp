// Automatic relation at 10,000, 20,000 and 40,000 accounts against a 10,000-code list:
// the revenue walks (exercise 2023 and 2022) and the expense walks (current and next
// exercise), on a grid in its natural order and on one sorted by the relation column
// (every row the walk fills moves in the index). After a warm-up run, each size runs
// five times on fresh grids, the sizes in turn; the median counts and the spread (lowest to
// highest) is printed beside it. Times are the walk thread's CPU time: on a shared machine the wall
// clock also counts the other programs' turns, which the walks do not cause. The metric is the ratio of increments
//   (t(40k) - t(20k)) / (t(20k) - t(10k))
// for each grid: 2 is linear, 4 quadratic. Prints, last, "ratio: X" with the larger of the two.
//   bench_autorel        (MERAX_BENCH_RUNS changes the 5)
#include "platform/dataset/DataSet.h"
#include "relations/RelacionamentoAutomatico2021.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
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

// The sizes run in turn within each round (10k, 20k, 40k, 10k, ...), so that a slower spell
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
        const std::vector<int> tamanhos = {10000, 20000, 40000};
        const std::vector<Medida> m = mede(tamanhos, nCodigos, ordenada, rodadas);
        for (std::size_t i = 0; i < tamanhos.size(); ++i) {
            std::printf("%-22s %5d contas x %d codigos: %8.1f ms median of %d (%.1f-%.1f ms), %.2f us/conta\n", grade,
                        tamanhos[i], nCodigos, m[i].mediana, rodadas, m[i].menor, m[i].maior,
                        m[i].mediana * 1000.0 / tamanhos[i]);
            std::fflush(stdout);
        }
        const double razao
            = m[1].mediana > m[0].mediana ? (m[2].mediana - m[1].mediana) / (m[1].mediana - m[0].mediana) : 0.0;
        pior = std::max(pior, razao);
        resumo
            << QStringLiteral("%1: ratio of increments %2").arg(QString::fromLatin1(grade), -22).arg(razao, 0, 'f', 2);
    }
    std::printf("ratio of increments = (t(40k) - t(20k)) / (t(20k) - t(10k)) of the median CPU times; 2 is linear, "
                "4 quadratic\n");
    for (const QString &l : resumo)
        std::printf("%s\n", qPrintable(l));
    std::printf("ratio: %.2f\n", pior);
    return 0;
}
