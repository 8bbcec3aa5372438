// The plans the server picks for the expense group queries of both layouts: at twice today's data, with the
// index statistics as the empty template left them (stale) and after recomputing them, no
// group query reads the whole period table to look each row's ficha up (driven from the
// period table a query costs 10 to 60 times as much). Read from the plan the server reports.
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Dm.h"
#include "generation/ConsultasDespesa.h"
#include "generation/dmGeradorBimestral.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "platform/db/Plano.h"
#include "data/MotorPCASP.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// 40,000 expense fichas (one in three of education, over the subfunctions, kinds of
// teaching and sources the groups read), 300 categories and 60 fields, as the benchmark
// loads them at 2x; a movement per ficha.
void carrega(const TestDatabase &banco)
{
    banco.runSql(QStringLiteral(
        "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA) "
        "VALUES (1, 1, 'SP', '2023', '18.244.276/0001-80', 'PREFEITURA', 'CIDADE', 'S', 1);\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
        "  WHILE (I <= 60) DO BEGIN\n"
        "    INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA)\n"
        "    VALUES (:I, 1, 'EF', '361', 'campo ' || :I, CAST(1000 + :I * 7 AS VARCHAR(5))); I = I + 1; END\n"
        "  I = 1;\n"
        "  WHILE (I <= 300) DO BEGIN\n"
        "    INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CONTA_MERAX) VALUES (:I, 'C' || LPAD(:I, 6, '0'),\n"
        "    'Categoria ' || :I, '339' || LPAD(:I * 13, 8, '0')); I = I + 1; END\n"
        "  I = 1;\n"
        "  WHILE (I <= 40000) DO BEGIN\n"
        "    INSERT INTO DESDIS (PK_DESDIS, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN,\n"
        "      COMPFR_STN, DOTAC, MERAX_ID)\n"
        "    VALUES (:I, :I, 1 + MOD(:I, 2), IIF(MOD(:I, 3) = 0, '12', '04'),\n"
        "      IIF(MOD(:I, 3) = 0, DECODE(MOD(:I / 3, 12), 0, '122', 1, '306', 2, '361', 3, '365', 4, '367',\n"
        "        5, '368', 6, '782', 7, '272', 8, '366', 9, '123', 10, '573', '843'), '122'),\n"
        "      'C' || LPAD(1 + MOD(:I, 300), 6, '0'), DECODE(MOD(:I / 7, 4), 0, 'EF', 1, 'CR', 2, 'PE', 'EF'),\n"
        "      IIF(MOD(:I, 97) = 0, 'S', 'N'), DECODE(MOD(:I / 5, 5), 0, '1.500.0000', 1, '1.540.0000',\n"
        "        2, '1.540.0000', 3, '1.552.0000', '1.550.0000'), DECODE(MOD(:I / 5, 5), 0, 1001, 1, 1070, 2, 0, NULL),\n"
        "      1000 + MOD(:I, 1000), IIF(MOD(:I, 11) = 0, NULL, 1 + MOD(:I, 60)));\n"
        "    INSERT INTO DESMOV (PK_DESMOV, FICHA, DATA, TIPO, VALOR) VALUES (:I, :I, DATE '2023-03-01', 'E', 2.75);\n"
        "    I = I + 1; END\n"
        "END^\n"
        "SET TERM ; ^\n"));
}

// The first stream the main plan reads (the last PLAN of the text; subqueries come first):
// "PLAN SORT (JOIN (D INDEX (...), A INDEX (...)))" -> "D".
QString primeiroFluxo(const QString &plano)
{
    QString resto = plano.mid(plano.lastIndexOf(QLatin1String("PLAN")) + 4).trimmed();
    static const QRegularExpression prefixo(QStringLiteral("^((SORT|JOIN|HASH|MERGE)\\s*)?\\(\\s*"));
    for (auto m = prefixo.match(resto); m.hasMatch(); m = prefixo.match(resto))
        resto = resto.mid(m.capturedLength());
    return resto.section(QLatin1Char(' '), 0, 0);
}

// The plan of every group query of a run of either layout, on a main data module of its own.
template <class Gerador> QStringList planos()
{
    TContexto ctx;
    ScriptedUi ui(ctx);
    ctx.fabricaPCASP = criaMotorPCASP;
    Tdm d(ctx);
    TTelaMemoria tela;
    Gerador g(ctx, tela);
    g.estado().DTI = QStringLiteral("01/01/2023");
    g.estado().DTF = QStringLiteral("31/12/2023");
    g.estado().mes = 12;
    QStringList resultado;
    const QStringList consultas = consultasGruposDespesa(g);
    for (const QString &sql : consultas)
        resultado << platform::db::planoDaConsulta(d.Conexao.connection(), sql);
    d.Conexao.execSQL(QStringLiteral("DELETE FROM DESPESA_NIVEL_PERIODO"));
    return resultado;
}

} // namespace

TEST(PlanoConsultasDespesa, NenhumaConsultaDeGrupoPercorreATabelaDoPeriodoComEstatisticasVelhasOuNovas)
{
    InstalacaoTeste inst(2023);
    carrega(inst.exercicio);
    QFile estatisticas(TestDatabase::scriptFolder() + QStringLiteral("/statistics.sql"));
    ASSERT_TRUE(estatisticas.open(QIODevice::ReadOnly));
    const QString recalcula = QString::fromUtf8(estatisticas.readAll());

    for (const char *caso : {"estatisticas do modelo vazio", "estatisticas recalculadas"}) {
        SCOPED_TRACE(caso);
        if (QByteArray(caso) == "estatisticas recalculadas")
            inst.exercicio.runSql(recalcula);
        // The statement that reads the period's levels for the four groups from 2021 (own
        // resources, FUNDEB, linked, salário-educação) and every sheet call of the four
        // phases up to 2020.
        const QStringList de2021 = planos<TdmGeradorBimestral2021>();
        const QStringList ate2020 = planos<TdmGeradorBimestral>();
        // From 2021 one statement reads the period's fichas for the four groups.
        ASSERT_EQ(de2021.size(), 1);
        ASSERT_EQ(ate2020.size(), 47);
        for (const QString &plano : de2021 + ate2020) {
            EXPECT_EQ(primeiroFluxo(plano).toStdString(), "D") << plano.toStdString();
            EXPECT_FALSE(plano.contains(QLatin1String("A NATURAL"))) << plano.toStdString();
            EXPECT_TRUE(plano.contains(QLatin1String("A INDEX (IDX_DESPESA_NIVEL_PERIODO)"))) << plano.toStdString();
        }
    }
}

// The reading of a plan's first stream, on the shapes the server reports.
TEST(PlanoConsultasDespesa, PrimeiroFluxoDoPlano)
{
    struct Caso
    {
        const char *plano, *fluxo;
    };
    for (const Caso c :
         {Caso{"PLAN SORT (SORT (JOIN (JOIN (A NATURAL, D INDEX (IDX_DESDIS_FICHA)), M INDEX (PK))))", "A"},
          Caso{"PLAN SORT (JOIN (D INDEX (IDX_DESDIS_FUNCAO_SUBFUNCAO), A INDEX (IDX_X)))", "D"},
          Caso{"PLAN HASH (A NATURAL, D NATURAL)", "A"},
          Caso{"PLAN (F INDEX (IDX_FONTE))\nPLAN JOIN (D INDEX (IDX_Y), A INDEX (IDX_X))", "D"},
          Caso{"PLAN (D NATURAL)", "D"}})
        EXPECT_EQ(primeiroFluxo(QString::fromLatin1(c.plano)).toStdString(), c.fluxo) << c.plano;
}
