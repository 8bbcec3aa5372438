#include "generation/RelatorioValores.h"
#include "TextoPdf.h"

#include "platform/dataset/DataSet.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::Decimal;
using platform::FieldType;

// Rows: code, description, group, group name, sheet, subfunction, sheet name, values.
struct Linha
{
    const char *codigo, *descricao, *grupo, *nomeGrupo, *planilha, *subfuncao, *nomePlanilha;
    QVariantList valores;
};

void preenche(platform::DataSet &ds, int nValores, const QList<Linha> &linhas)
{
    for (const char *campo : {"CODIGO", "DESCRICAO", "GRUPO", "NOME_GRUPO", "PLANILHA", "SUBFUNCAO", "NOME_PLANILHA"})
        ds.addField(QLatin1String(campo), FieldType::String, 255);
    for (int i = 1; i <= nValores; ++i)
        ds.addField(QStringLiteral("VALOR%1").arg(i), FieldType::Double);
    ds.createDataSet();
    for (const Linha &l : linhas) {
        ds.append();
        ds.setValue(u"CODIGO"_s, QString::fromUtf8(l.codigo));
        ds.setValue(u"DESCRICAO"_s, QString::fromUtf8(l.descricao));
        ds.setValue(u"GRUPO"_s, QString::fromUtf8(l.grupo));
        ds.setValue(u"NOME_GRUPO"_s, QString::fromUtf8(l.nomeGrupo));
        ds.setValue(u"PLANILHA"_s, QString::fromUtf8(l.planilha));
        ds.setValue(u"SUBFUNCAO"_s, QString::fromUtf8(l.subfuncao));
        ds.setValue(u"NOME_PLANILHA"_s, QString::fromUtf8(l.nomePlanilha));
        for (int i = 0; i < l.valores.size(); ++i)
            ds.setValue(QStringLiteral("VALOR%1").arg(i + 1), l.valores.at(i));
        ds.post();
    }
}

QString textoDoPdf(const TRelatorioValores &r) { return textoDoRelatorio(r.relatorio()); }

} // namespace

TEST(RelatorioValores, FormatoBrasileiroComSinal)
{
    const struct
    {
        QVariant v;
        const char *esperado;
    } casos[] = {
        {1234.56, "1.234,56"},
        {-0.5, "-0,50"},
        {QVariant(), "0,00"},
        {1234567.891, "1.234.567,89"},
        {QVariant::fromValue(Decimal::fromString(u"-1000000.005")), "-1.000.000,01"},
        {999.0, "999,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TRelatorioValores::formata(TRelatorioValores::valor(c.v)), QString::fromUtf8(c.esperado))
            << c.esperado;
}

TEST(RelatorioValores, ReceitaAgrupadaPorGrupoComTotaisExatos)
{
    platform::DataSet ds;
    // 0.1 + 0.2 in doubles is not 0.3: the totals must still read 0,30.
    preenche(ds, 5,
             {{"11125001001", "IPTU", "1", "Impostos", "", "", "", {1234.56, 0.1, 0, 0, 0}},
              {"11125002001", "ITBI", "1", "Impostos", "", "", "", {-10.0, 0.2, 0, 0, 1}},
              {"17115101001", "FPM", "2", "Transferências", "", "", "", {500.0, 0, -3.25, 0, 0}}});
    const TRelatorioValores r(u"RECEITA"_s, ds,
                              {u"Previsão Atualizada"_s, u"Receita Realizada"_s, u"Deduções do FUNDEB"_s,
                               u"Outras Deduções"_s, u"IntraOrçamentaria"_s});
    const QString t = textoDoPdf(r);
    EXPECT_TRUE(t.contains(u"RECEITA"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Codigo Descrição Previsão Atualizada Receita Realizada"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Impostos"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 Transferências"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"11125001001 IPTU 1.234,56 0,10 0,00 0,00 0,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1.224,56 0,30 0,00 0,00 1,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 500,00 0,00 -3,25 0,00 0,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"ZOLV - Velanori"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Página 1 de 1"_s)) << t.toStdString();
}

TEST(RelatorioValores, DespesaAgrupadaPorPlanilha)
{
    platform::DataSet ds;
    preenche(ds, 4,
             {{"33903900000", "Creche", "", "", "1", "365", "Despesas Próprias", {1234.56, 1000.0, 900.0, 800.0}},
              {"33903900001", "Pré-escola", "", "", "1", "365", "Despesas Próprias", {10.0, 1.0, 1.0, 1.0}},
              {"31901100000", "Pessoal", "", "", "2", "361", "Despesas do FUNDEB", {5.0, 5.0, 5.0, 5.0}}});
    const QString t = textoDoPdf(TRelatorioValores(u"DESPESA"_s, ds, {u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s}));
    EXPECT_TRUE(t.contains(u"DESPESA"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Descrição da Despesa Dotação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"2023 2023 2023 2023"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"365 do Despesas Próprias"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"361 do Despesas do FUNDEB"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1.244,56 1.001,00 901,00 801,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 5,00 5,00 5,00 5,00"_s)) << t.toStdString();
}

TEST(RelatorioValores, FaltasDeDespesaPorNomeDoGrupoEGrupoComSomasNoCabecalhoECidade)
{
    platform::DataSet ds;
    // Rows of one group apart in the dataset's order still print under one heading.
    preenche(ds, 4,
             {{"A1", "Primeira", "1", "Próprios", "", "", "", {1.0, 2.0, 3.0, 4.0}},
              {"B1", "Segunda", "2", "FUNDEB", "", "", "", {7.0, 0, 0, 0}},
              {"A2", "Terceira", "1", "Próprios", "", "", "", {1234.56, 0, 0, 0}}});
    const QString t = textoDoPdf(TRelatorioValores(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s, ds,
                                                   {u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s}, u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"LAVRAS"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Código da Despesa Descrição da Despesa Dotacação Atualizada"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Próprios 1.235,56 2,00 3,00 4,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 FUNDEB 7,00 0,00 0,00 0,00"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"Total"_s)) << t.toStdString();
    EXPECT_LT(t.indexOf(u"Terceira"_s), t.indexOf(u"2 FUNDEB"_s)) << t.toStdString();
}

TEST(RelatorioValores, FaltasDeReceitaComCidadeTitulosDoExercicioESomasNoCabecalho)
{
    platform::DataSet ds;
    preenche(ds, 5,
             {{"17115101001", "FPM", "7", "Transferências", "", "", "", {1000000.25, 0, 0, 0, 0}},
              {"17115102001", "ITR", "7", "Transferências", "", "", "", {455000.25, 1.0, 0, 0, 0}}});
    const QString t
        = textoDoPdf(TRelatorioValores(u"Lista das Receitas que Não Foram Importadas para o MERAX"_s, ds,
                                       {u"Previsão Atualizada 2023"_s, u"Receitas Realizadas 2023"_s,
                                        u"Deduções do Fundeb 2023"_s, u"Outras Deduções 2023"_s, u"Intra 2023"_s},
                                       u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Lista das Receitas que Não Foram Importadas para o MERAX"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"LAVRAS"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Código da Receita Descrição da Receita Previsão Atualizada 2023"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"7 Transferências 1.455.000,50 1,00 0,00 0,00 0,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"17115102001 ITR 455.000,25 1,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"ZOLV - Velanori"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"Total"_s)) << t.toStdString();
}

// The layout up to 2020: three revenue values, five expense values with "Despesa Orçadas".
TEST(RelatorioValores, LayoutAte2020TresValoresDeReceitaECincoDeDespesa)
{
    platform::DataSet rec;
    preenche(rec, 3,
             {{"11125001001", "IPTU", "1", "Impostos", "", "", "", {1000000.25, 0.1, 2.0}},
              {"11125002001", "ITBI", "1", "Impostos", "", "", "", {455000.25, 0.2, 3.0}}});
    QString t = textoDoPdf(
        TRelatorioValores(u"RECEITA"_s, rec, {u"Orçada 2020"_s, u"Arrecadada 2020"_s, u"Deduções 2020"_s}));
    EXPECT_TRUE(t.contains(u"Codigo Descrição Orçada 2020 Arrecadada 2020 Deduções 2020"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"11125001001 IPTU 1.000.000,25 0,10 2,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1.455.000,50 0,30 5,00"_s)) << t.toStdString();

    platform::DataSet desp;
    preenche(
        desp, 5,
        {{"33903900000", "Creche", "1", "Próprios", "1", "365", "Despesas Próprias", {1.0, 2.0, 3.0, 4.0, 1455000.5}}});
    t = textoDoPdf(TRelatorioValores(u"DESPESA"_s, desp, {u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s}));
    EXPECT_TRUE(t.contains(u"Dotação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas Despesa Orçadas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"2020 2020 2020 2020 2020"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total 1,00 2,00 3,00 4,00 1.455.000,50"_s)) << t.toStdString();

    t = textoDoPdf(TRelatorioValores(u"Lista das Despesas que Não Foram Importadas para o MERAX"_s, desp,
                                     {u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s, u"2020"_s}, u"LAVRAS"_s));
    EXPECT_TRUE(t.contains(u"Dotacação Atualizada Desp. Empenhadas Desp. Liquidadas Desp. Pagas Despesa Orçadas"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 Próprios 1,00 2,00 3,00 4,00 1.455.000,50"_s)) << t.toStdString();
}
