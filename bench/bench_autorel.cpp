// Automatic relation on real sizes: 5,000 accounts against a 10,000-code list,
// revenue (exercise 2023 and 2022) and expense walks. Prints the time of each.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator r(20241215);
    const int nContas = 5000, nCodigos = 10000;

    for (int exercicio : {2023, 2022}) {
        DataSet xml, rec;
        lista(xml, r, nCodigos);
        contas(rec, r, nContas, "CODRE", "TIPO", true);
        QElapsedTimer t;
        t.start();
        const int n = TRelacionamentoAutomatico2021::RelacionaReceita(rec, xml, {exercicio, "MG", false});
        std::printf("receita %d: %d contas x %d codigos: %d relacionadas em %lld ms\n", exercicio, nContas,
                    nCodigos, n, static_cast<long long>(t.elapsed()));
    }
    for (bool seguinte : {false, true}) {
        DataSet xml, des;
        lista(xml, r, nCodigos);
        contas(des, r, nContas, "CATEC", "TIPO_CAT", false);
        QElapsedTimer t;
        t.start();
        const int n = TRelacionamentoAutomatico2021::RelacionaDespesa(des, xml, seguinte, [](const QString &) {});
        std::printf("despesa%s: %d contas x %d codigos: %d relacionadas em %lld ms\n", seguinte ? " (seguinte)" : "",
                    nContas, nCodigos, n, static_cast<long long>(t.elapsed()));
    }
    return 0;
}
