/*
 * Checks that a table model over an in-memory data set mirrors whatever the data set does. The
 * first test takes one data set through opening, sorting, filtering, editing, deleting and
 * closing, and after each step reads the result through the model alone. The second binds a table
 * view to the model and checks that moving the current row on either side moves the other.
 */
#include "components/DataSetModel.h"

#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QTableView>

#include <gtest/gtest.h>

using platform::FieldType;

TEST(DataSetModel, FollowsTheDataSetThroughOpenFilterEditAndClose)
{
    platform::DataSet ds;
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds.addField(QStringLiteral("NOME"), FieldType::String, 40);
    ds.addField(QStringLiteral("DATA"), FieldType::Date);
    ds.addField(QStringLiteral("VALOR"), FieldType::Decimal).scale = 2;
    TDataSetModel model(&ds);
    // In Fatal mode an inconsistent row or column notification aborts the run, so the steps below
    // test the model's signals as well as its values.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColunas({{QStringLiteral("NOME"), QStringLiteral("Nome")},
                      {QStringLiteral("DATA"), {}},
                      {QStringLiteral("SEM_CAMPO"), {}},
                      {QStringLiteral("VALOR"), {}}});
    EXPECT_EQ(model.rowCount(), 0);

    ds.createDataSet();
    // Values go by position, in the order of the addField calls.
    ds.appendRecord({1, QStringLiteral("Prefeitura"), QDate(2024, 3, 1),
                     QVariant::fromValue(platform::Decimal::fromString(QStringLiteral("12.50")))});
    ds.appendRecord({2, QStringLiteral("Câmara"), QVariant(), QVariant()});
    ds.appendRecord({3, QStringLiteral("Fundo"), QDate(2024, 1, 9), QVariant()});
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3); // a field the dataset lacks is no column
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("DATA"));
    // Column 1 is DATA and column 2 is VALOR, because SEM_CAMPO takes no place between them.
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("12,50"));
    EXPECT_TRUE(model.index(1, 1).data().toString().isEmpty());

    ds.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Câmara"));
    // Sorted by name the rows are Câmara, Fundo, Prefeitura; dropping code 2 removes Câmara, so
    // Fundo moves up to row 0.
    ds.setFilter([](const platform::Record &r) { return r.value(QStringLiteral("CODIGO")).toInt() != 2; });
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Fundo"));

    // edit and deleteRecord act on the cursor's record, here Fundo. Its new name still sorts
    // before Prefeitura, so it stays in row 0.
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Fundo Municipal"));
    ds.post();
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Fundo Municipal"));
    ds.deleteRecord();
    EXPECT_EQ(model.rowCount(), 1);

    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataSetModel, GridRowAndDataSetCursorMoveTogether)
{
    platform::DataSet ds;
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds.createDataSet();
    for (int i = 1; i <= 4; ++i)
        ds.appendRecord({i * 10});
    TDataSetModel model(&ds);
    QTableView grade;
    model.ligaGrade(&grade);

    // Row 2 counts from zero, so it is the third record, with code 30.
    grade.setCurrentIndex(model.index(2, 0));
    EXPECT_EQ(ds.value(QStringLiteral("CODIGO")).toInt(), 30);
    ds.first();
    EXPECT_EQ(grade.currentIndex().row(), 0);
    ds.locate(QStringLiteral("CODIGO"), 40);
    EXPECT_EQ(grade.currentIndex().row(), 3);
}
