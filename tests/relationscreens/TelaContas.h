#pragma once
// What the tests of the account relation screen share between its two layouts (up to 2020
// and from 2021): a grid's rows read back (their relations, the row of a ficha, a row's
// colour), "Salvar" pressed and its one box, and "Imprimir Relacionamento" read on its
// preview.
#include "AmbienteTeste.h"
#include "ScriptedUi.h"
#include "TextoPdf.h"
#include "usuario/ComoUsuario.h"

#include "components/VisualizadorRelatorio.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "relationscreens/FRelacionarContas.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QMap>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace telacontas {

// A map of texts written as pairs of literals.
inline QMap<QString, QString> mapa(std::initializer_list<std::pair<const char *, const char *>> l)
{
    QMap<QString, QString> m;
    for (const auto &[k, v] : l)
        m.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return m;
}

// The relation of every row of the grid's dataset, in the grid's order.
inline QStringList relacoes(platform::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.recordAt(i).text(QStringLiteral("CONTA_MERAX"));
    return out;
}

// The grid row of a ficha; -1 when none.
inline int linhaDaFicha(platform::DataSet &ds, int ficha)
{
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.recordAt(i).value(QStringLiteral("FICHA")).toInt() == ficha)
            return i;
    return -1;
}

// The colour the grid paints a row's relation cell on.
inline QColor fundoRelacao(QTableView *grade, int linha)
{
    return grade->model()->data(grade->model()->index(linha, 0), Qt::BackgroundRole).value<QColor>();
}

// "Salvar" pressed: the one box says it saved.
inline void salvaComSucesso(ScriptedUi &ui, TFRelacionarContas &tela)
{
    ui.answerMessage(platform::ui::Button::Ok);
    const int antes = int(ui.calls().size());
    EXPECT_TRUE(comoUsuario::pressiona(tela.btnOK));
    ASSERT_EQ(ui.calls().size(), antes + 1);
    EXPECT_EQ(ui.calls().last().title, QStringLiteral("Atenção"));
    EXPECT_TRUE(ui.calls().last().text.startsWith(QStringLiteral("Alteração Salva Com Sucesso [")));
}

// "Imprimir Relacionamento" pressed: the preview it opens, made the active window, its pages
// laid out and its picture saved as `foto` in the test's pictures folder, then closed with
// Esc; the text of its report.
inline QString textoImpresso(ScriptedUi &ui, TFRelacionarContas &tela, const QString &foto)
{
    QString impresso;
    ui.answerModal([&](QWidget &w) {
        auto &previa = dynamic_cast<TVisualizadorRelatorio &>(w);
        previa.resize(900, 700);
        comoUsuario::ativa(previa);
        EXPECT_TRUE(QTest::qWaitFor([&] { return previa.previa()->pageCount() > 0; }));
        previa.grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + foto + QStringLiteral(".png"));
        impresso = textoDoRelatorio(previa.relatorio());
        comoUsuario::tecla(&previa, Qt::Key_Escape);
        return 0;
    });
    comoUsuario::pressiona(tela.BntImprimir);
    return impresso;
}

} // namespace telacontas
