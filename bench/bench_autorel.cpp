// Automatic relation at 5,000, 10,000, 20,000 and 40,000 accounts against a 10,000-code
// list: the revenue walks (exercise 2023 and 2022) and the expense walks (current and next
// exercise), each the best of three runs. Prints the time of each size and, last,
// "ratio: X" = time at 40k / (8 x time at 5k): 1.0 is linear.
#include "platform/dataset/DataSet.h"
#include "relations/RelacionamentoAutomatico2021.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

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
        ds.appendRecord({QStringLiteral("V"), int(r.bounded(50)), 1, QString(QChar(u'1' + char16_t(r.bounded(4)))) + digitos(r, 9)});
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QStringLiteral("TIPO;CODIGO_INSTITU;CODIGO_PLANILHA;CODIGO"));
}

void contas(DataSet &ds, QRandomGenerator &r, int n, const char *campo, const char *tipo, bool receita)
{
    ds.addField(QStringLiteral("CONTA_MERAX"), FieldType::String, 25);
    ds.addField(QString::fromLatin1(campo), FieldType::String, 25);
    ds.addField(QString::fromLatin1(tipo), FieldType::String, 1);
    ds.createDataSet();
    for (int i = 0; i < n; ++i) {
        const QString d = QString(QChar(u'1' + char16_t(r.bounded(7)))) + digitos(r, 9);
        const QString codigo = receita
            ? d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 1) + u'.' + d.mid(7, 1) + u'.' + d.mid(8, 2)
            : d.left(1) + u'.' + d.mid(1, 1) + u'.' + d.mid(2, 2) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2);
        ds.appendRecord({QVariant(), codigo, r.bounded(10) == 0 ? QStringLiteral("S") : QStringLiteral("A")});
    }
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QString::fromLatin1(campo));
}

// One size: the four walks on fresh grids, in ms (the best of three runs).
double mede(int nContas, int nCodigos)
{
    double melhor = 1e18;
    for (int rodada = 0; rodada < 3; ++rodada) {
        QRandomGenerator r(20241215 + rodada);
        double total = 0;
        for (int exercicio : {2023, 2022}) {
            DataSet xml, rec;
            lista(xml, r, nCodigos);
            contas(rec, r, nContas, "CODRE", "TIPO", true);
            QElapsedTimer t;
            t.start();
            TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {exercicio, "MG", false});
            total += double(t.nsecsElapsed()) / 1e6;
        }
        for (bool seguinte : {false, true}) {
            DataSet xml, des;
            lista(xml, r, nCodigos);
            contas(des, r, nContas, "CATEC", "TIPO_CAT", false);
            QElapsedTimer t;
            t.start();
            TRelacionamentoAutomatico2021::RelacionaDespesa(des, xml, seguinte, [](const QString &) {});
            total += double(t.nsecsElapsed()) / 1e6;
        }
        melhor = std::min(melhor, total);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int nCodigos = 10000;
    double t5 = 0, t40 = 0;
    for (int nContas : {5000, 10000, 20000, 40000}) {
        const double ms = mede(nContas, nCodigos);
        std::printf("%5d contas x %d codigos: %8.1f ms (%.2f us/conta)\n", nContas, nCodigos, ms,
                    ms * 1000.0 / nContas);
        std::fflush(stdout);
        if (nContas == 5000)
            t5 = ms;
        if (nContas == 40000)
            t40 = ms;
    }
    std::printf("ratio: %.2f\n", t5 > 0 ? t40 / (8 * t5) : 0.0);
    return 0;
}
