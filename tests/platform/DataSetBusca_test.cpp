// DataSet searches and moves under an index, and the key index for loops: what a loop
// over many rows relies on to cost one pass, not one pass per row.
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/KeyIndex.h"

#include <QMetaType>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using namespace platform;

namespace {

// A text value that counts each time the dataset reads it: the rows a search visits.
struct Contado
{
    int n = 0;
};
int g_lidos = 0;

QString texto(int n) { return QString::number(n).rightJustified(6, QLatin1Char('0')); }

void registraContado()
{
    static const bool feito = QMetaType::registerConverter<Contado, QString>([](const Contado &c) {
        ++g_lidos;
        return texto(c.n);
    });
    (void)feito;
}

// n rows of CODIGO (counted text, every code twice) and N (the row's number), shuffled.
void contados(DataSet &ds, int n)
{
    registraContado();
    QList<FieldDef> defs{FieldDef(QStringLiteral("CODIGO"), FieldType::String, 6),
                         FieldDef(QStringLiteral("N"), FieldType::Integer)};
    std::vector<QVector<QVariant>> linhas;
    for (int i = 0; i < n; ++i)
        linhas.push_back({QVariant::fromValue(Contado{i / 2}), i});
    std::shuffle(linhas.begin(), linhas.end(), *QRandomGenerator::global());
    ds.setData(defs, std::move(linhas));
}

} // namespace

Q_DECLARE_METATYPE(Contado)

namespace {

TEST(DataSetBusca, ASearchOnTheIndexedFieldVisitsAFewRowsNotAll)
{
    const int n = 20000;
    DataSet ds;
    contados(ds, n);
    const int limite = 2 * int(std::ceil(std::log2(n))) + 6;

    ds.setIndexFieldNames(QStringLiteral("CODIGO"));
    for (const int codigo : {0, 4321, n / 2 - 1}) {
        SCOPED_TRACE(codigo);
        g_lidos = 0;
        ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), texto(codigo)));
        EXPECT_LE(g_lidos, limite);
        EXPECT_EQ(ds.recNo(), 2 * codigo + 1); // the first of the two rows of the code
    }
    g_lidos = 0;
    EXPECT_FALSE(ds.locate(QStringLiteral("CODIGO"), texto(n)));
    EXPECT_LE(g_lidos, limite);
    g_lidos = 0;
    EXPECT_EQ(ds.lookup(QStringLiteral("CODIGO"), texto(77), QStringLiteral("N")).toInt() / 2, 77);
    EXPECT_LE(g_lidos, limite);

    // By its beginning the collation may part the rows: then every row is read.
    LocateOptions parcial;
    parcial.partialKey = true;
    g_lidos = 0;
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), texto(9999), parcial));
    EXPECT_EQ(ds.recNo(), 2 * 9999 + 1);
    EXPECT_GT(g_lidos, n / 2);

    // The same search without the index reads the rows up to the one found.
    ds.clearIndex();
    g_lidos = 0;
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), texto(4321)));
    EXPECT_EQ(g_lidos, ds.recNo());
}

TEST(DataSetBusca, TheIndexFindsTheFirstMatchInItsOrder)
{
    DataSet ds;
    ds.addField(QStringLiteral("A"), FieldType::String, 10);
    FieldDef valor(QStringLiteral("V"), FieldType::Decimal);
    valor.scale = 2;
    ds.addField(valor);
    ds.addField(QStringLiteral("D"), FieldType::Date);
    ds.addField(QStringLiteral("N"), FieldType::Integer);
    ds.createDataSet();
    const QVariantList linhas[] = {
        {QStringLiteral("bola"), QStringLiteral("2.50"), QDate(2024, 1, 2), 1},
        {QStringLiteral("Bola"), QStringLiteral("2.5"), QVariant(), 2},
        {QStringLiteral("água"), QVariant(), QDate(2024, 1, 2), 3},
        {QStringLiteral("bola"), QStringLiteral("1"), QDate(2023, 5, 5), 4},
        {QVariant(), QStringLiteral("2.50"), QDate(2024, 1, 2), 5},
        {QStringLiteral("Água"), QStringLiteral("7"), QDate(2024, 1, 2), 6},
        {QStringLiteral(""), QStringLiteral("7"), QVariant(), 7},
    };
    for (const QVariantList &l : linhas)
        ds.appendRecord(l);
    ds.mergeChangeLog();

    const struct
    {
        const char *indice, *campos;
        QVariant valores;
        int ascendente, descendente; // N of the row found, 0 = none
    } casos[] = {
        {"A", "A", QStringLiteral("bola"), 1, 1}, // equal keys in natural order
        {"A", "A", QStringLiteral("Bola"), 2, 2},
        {"A", "A", QStringLiteral("BOLA"), 0, 0},
        {"A", "A", QStringLiteral("Água"), 6, 6},
        {"A", "A", QVariant(), 5, 5},
        {"A", "A", QStringLiteral(""), 7, 7},
        {"A;V", "A;V", QVariantList{QStringLiteral("bola"), QStringLiteral("2.5")}, 1, 1},
        {"A;V", "A", QStringLiteral("bola"), 4, 1},
        {"V;D", "V;D", QVariantList{7, QVariant()}, 7, 7},
        {"V;D", "V", QStringLiteral("2,50"), 2, 1},
        {"D;A", "D;A", QVariantList{QDate(2024, 1, 2), QStringLiteral("água")}, 3, 3},
        {"D;A", "D", QStringLiteral("02/01/2024"), 5, 1},
        {"N", "N", QStringLiteral("6"), 6, 6},
        {"N", "N", 9, 0, 0},
    };
    for (const auto &c : casos) {
        for (const bool descendente : {false, true}) {
            SCOPED_TRACE(std::string(c.indice) + " / " + c.campos + " = " + c.valores.toString().toStdString()
                         + (descendente ? " descending" : ""));
            QList<IndexField> indice;
            for (const QString &f : QString::fromLatin1(c.indice).split(QLatin1Char(';')))
                indice.append({f, descendente, false});
            ds.setIndex(indice);
            ds.last();
            const int esperado = descendente ? c.descendente : c.ascendente;
            ASSERT_EQ(ds.locate(QString::fromLatin1(c.campos), c.valores), esperado != 0);
            EXPECT_EQ(ds.value(QStringLiteral("N")).toInt(), esperado ? esperado : ds.recordAt(6).value(3).toInt());
        }
    }
}

// The walk of the automatic relation over a grid sorted by the column it fills: rows
// visited by bookmark in the order they had, each edited so it moves. Every bookmark
// finds its row, and the order is the one of moving the rows one at a time: each goes
// after the rows of its new key, unless it already stands where it belongs.
TEST(DataSetBusca, RowsMovedByEditsKeepTheirBookmarksAndTheOrderOfOneMoveAtATime)
{
    QRandomGenerator r(20261216);
    DataSet ds;
    ds.addField(QStringLiteral("ID"), FieldType::Integer);
    ds.addField(QStringLiteral("K"), FieldType::String, 4);
    ds.createDataSet();
    const int n = 300;
    for (int i = 0; i < n; ++i)
        ds.appendRecord({i, r.bounded(4) == 0 ? QVariant() : QVariant(QString::number(r.bounded(20)))});
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QStringLiteral("K"));

    struct Linha
    {
        QVariant k;
        int id;
    };
    QList<Linha> esperado; // the view moved one row at a time
    std::vector<RowId> marcas;
    for (ds.first(); !ds.eof(); ds.next()) {
        esperado.append({ds.value(QStringLiteral("K")), ds.value(QStringLiteral("ID")).toInt()});
        marcas.push_back(ds.bookmark());
    }
    const auto menor = [](const QVariant &a, const QVariant &b) { return fieldvalues::compare(a, b) < 0; };
    const auto ordem = [&] {
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.value(QStringLiteral("ID")).toInt();
        return ids;
    };

    for (int volta = 0; volta < 2; ++volta) {
        for (std::size_t i = 0; i < marcas.size(); ++i) {
            ASSERT_TRUE(ds.gotoBookmark(marcas[i]));
            const int id = ds.value(QStringLiteral("ID")).toInt();
            const QVariant novo = i % 7 == 3 ? ds.value(QStringLiteral("K")) // key unchanged
                                             : QVariant(QString::number(r.bounded(25)));
            ds.edit();
            ds.setValue(QStringLiteral("K"), novo);
            ds.setValue(QStringLiteral("ID"), id + 1000);
            ds.post();
            EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt(), id + 1000);

            int pos = 0;
            while (esperado[pos].id != id)
                ++pos;
            esperado[pos] = {novo, id + 1000};
            const bool fica = (pos == 0 || !menor(novo, esperado[pos - 1].k))
                              && (pos + 1 == esperado.size() || menor(novo, esperado[pos + 1].k));
            if (!fica) {
                const Linha l = esperado.takeAt(pos);
                pos = 0;
                while (pos < esperado.size() && !menor(novo, esperado[pos].k))
                    ++pos;
                esperado.insert(pos, l);
            }
            if (int(i % 40) == volta) { // now and then the position is read in the middle of the walk
                EXPECT_EQ(ds.recNo(), pos + 1);
            }
        }
        QList<int> ids;
        for (const Linha &l : esperado)
            ids << l.id;
        EXPECT_EQ(ordem(), ids);
    }

    // A deleted row's bookmark finds nothing; a filtered one neither, until shown again.
    ASSERT_TRUE(ds.gotoBookmark(marcas[5]));
    ds.deleteRecord();
    EXPECT_FALSE(ds.gotoBookmark(marcas[5]));
    ASSERT_TRUE(ds.gotoBookmark(marcas[6]));
    const int sexto = ds.value(QStringLiteral("ID")).toInt();
    ds.setFilter([sexto](const Record &rec) { return rec.value(u"ID"_s).toInt() != sexto; });
    EXPECT_FALSE(ds.gotoBookmark(marcas[6]));
    ds.clearFilter();
    ASSERT_TRUE(ds.gotoBookmark(marcas[6]));
    EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt(), sexto);
}

TEST(DataSetBusca, NewRowsUnderAnIndexGoAfterTheirEqualsAsTheyCome)
{
    DataSet ds;
    ds.addField(QStringLiteral("K"), FieldType::Integer);
    ds.addField(QStringLiteral("ID"), FieldType::Integer);
    ds.createDataSet();
    ds.setIndexFieldNames(QStringLiteral("K"));
    const int chaves[] = {5, 1, 5, 3, 1, 5, 0};
    for (int i = 0; i < 7; ++i) {
        ds.appendRecord({chaves[i], i});
        EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt(), i);
    }
    EXPECT_EQ(ds.recNo(), 1); // the last, of key 0
    QList<int> ids;
    for (ds.first(); !ds.eof(); ds.next())
        ids << ds.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(ids, QList<int>({6, 1, 4, 3, 0, 2, 5}));
}

TEST(DataSetBusca, TheKeyIndexMatchesAsLocateDoes)
{
    DataSet ds;
    ds.addField(QStringLiteral("T"), FieldType::String, 10);
    ds.addField(QStringLiteral("I"), FieldType::Integer);
    FieldDef valor(QStringLiteral("V"), FieldType::Decimal);
    valor.scale = 2;
    ds.addField(valor);
    ds.addField(QStringLiteral("D"), FieldType::Date);
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("a"), 1, QStringLiteral("1.50"), QDate(2024, 3, 1)});
    ds.appendRecord({QStringLiteral("A"), 1, QVariant(), QVariant()});
    ds.appendRecord({QStringLiteral("a"), 2, QStringLiteral("2"), QDate(2024, 3, 1)});
    ds.appendRecord({QStringLiteral(""), QVariant(), QStringLiteral("-0.00"), QDate(2024, 3, 2)});
    ds.appendRecord({QVariant(), 12, QStringLiteral("1.5"), QVariant()});
    ds.setIndexFieldNames(QStringLiteral("I")); // the shown order is the index's
    const struct
    {
        const char *campos;
        QVariant valores;
    } casos[] = {
        {"T", QStringLiteral("a")},
        {"T", QStringLiteral("A")},
        {"T", QStringLiteral("")},
        {"T", QVariant()},
        {"I", QStringLiteral("1")},
        {"I", 12},
        {"I", QStringLiteral("")},
        {"I", 3},
        {"V", QStringLiteral("1.5")},
        {"V", QStringLiteral("2,00")},
        {"V", 0},
        {"D", QStringLiteral("01/03/2024")},
        {"D", QVariant()},
        {"T;I", QVariantList{QStringLiteral("a"), 2}},
        {"T;I", QVariantList{QStringLiteral("a1"), QVariant()}},
        {"I;T", QVariantList{1, QStringLiteral("a")}},
        {"V;D", QVariantList{QStringLiteral("1.50"), QVariant()}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campos) + " = " + c.valores.toString().toStdString());
        const KeyIndex indice(ds, QString::fromLatin1(c.campos));
        const bool achou = ds.locate(QString::fromLatin1(c.campos), c.valores);
        EXPECT_EQ(indice.first(c.valores), achou ? ds.bookmark() : 0);
    }
    // Every row of a key in the order shown, then the rows added later.
    KeyIndex porT(ds, QStringLiteral("T"));
    ASSERT_TRUE(ds.locate(QStringLiteral("I;T"), QVariantList{1, QStringLiteral("a")}));
    const RowId primeira = ds.bookmark();
    ASSERT_TRUE(ds.locate(QStringLiteral("I;T"), QVariantList{2, QStringLiteral("a")}));
    const RowId segunda = ds.bookmark();
    ds.appendRecord({QStringLiteral("a"), 0, QVariant(), QVariant()});
    porT.add(ds.bookmark(), QStringLiteral("a"));
    EXPECT_EQ(porT.all(QStringLiteral("a")), QList<RowId>({primeira, segunda, ds.bookmark()}));
    EXPECT_TRUE(porT.all(QStringLiteral("b")).isEmpty());
    EXPECT_THROW(KeyIndex(ds, QStringLiteral("T;I")).first(1), std::runtime_error);
    EXPECT_THROW(KeyIndex(ds, QStringLiteral("NADA")), std::runtime_error);
}

} // namespace
