// Field catalogue rebuild: rows and markers per exercise band, the settings version, a
// second start, an exercise before 2021, and a failed rebuild that keeps the old rows.
#include "relations/AtualizaMeraxTipo.h"
#include "relations/CatalogoMeraxTipo.h"

#include "data/Configuracao.h"
#include "data/Dm.h"
#include "platform/IniFile.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using platform::ui::Button;

namespace {

QString entidade(int ano)
{
    return QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA)"
                          " VALUES (1, 1, 'MG', '%1', 'PREFEITURA', 'S', 1);")
        .arg(ano);
}

QString iniPlanilha()
{
    return platform::IniFile(RetornaCaminho("D") + "MERAXZOLV.INI").readString("MERAX", "PLANILHA");
}

struct Catalogo
{
    explicit Catalogo(int ano)
        : inst(ano)
    {
        inst.exercicio.runSql(entidade(ano));
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
    }
    ~Catalogo()
    {
        dm.reset();
        QFile::remove(RetornaCaminho("D") + "MERAXZOLV.INI");
    }
    QList<QVariantList> linhas(const char *where = "1 = 1")
    {
        dm->Conexao.close();
        return inst.exercicio.select(
            QStringLiteral("SELECT MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO, DESCRICAO,"
                           " CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C, CAMPO_PLANILHA_P,"
                           " CAMPO_PLANILHA_T FROM MERAX_TIPO WHERE %1 ORDER BY MERAX_ID")
                .arg(QLatin1String(where)));
    }
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
};

QStringList texto(const QVariantList &l)
{
    QStringList out;
    for (const QVariant &v : l)
        out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out;
}

} // namespace

TEST(AtualizaMeraxTipo, RowsAndMarkersPerExerciseBand)
{
    const struct
    {
        int ano;
        int linhas;
        const char *ultimo; // CAMPO_PLANILHA of the last row
        QList<int> presentes, ausentes;
    } casos[] = {
        {2021, 437, "1747", {1, 3, 10, 11, 12, 19}, {20, 25}},
        {2023, 453, "1768", {1, 10, 18}, {20}},
        {2024, 453, "1768", {1, 10}, {21}},
        {2025, 285, "4650", {1, 11, 12, 19, 20, 25}, {3, 4, 5, 7, 9, 10, 13, 14, 15, 16, 17, 18}},
        {2026, 306, "5521", {20, 25}, {3, 10}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        Catalogo cat(c.ano);
        {
            ScriptedUi ui(cat.ctx);
            ui.answerMessage(Button::Ok);
            AtualizaMeraxTipo(cat.ctx, QString());
            ASSERT_EQ(ui.calls().size(), 1);
            EXPECT_EQ(ui.calls().at(0).text, "Fim da atualização dos Tipos de MERAX");
        }
        EXPECT_EQ(iniPlanilha(), "4879");
        const QList<QVariantList> rows = cat.linhas();
        ASSERT_EQ(rows.size(), c.linhas);
        EXPECT_EQ(texto(rows.first()), QStringList({"1", "1", "EF", "", "N", "122", "122 - Administração Geral", "1397",
                                                    "1872", "2517", "3162", "3807", "4794"}));
        EXPECT_EQ(rows.last().at(0).toInt(), c.linhas);
        EXPECT_EQ(rows.last().at(7).toString(), c.ultimo);
        QSet<QString> campos;
        QSet<int> grupos;
        for (const QVariantList &r : rows) {
            campos.insert(r.at(7).toString());
            grupos.insert(r.at(1).toInt());
        }
        EXPECT_EQ(campos.size(), rows.size()) << "CAMPO_PLANILHA repeats";
        EXPECT_TRUE(campos.contains(relations::marcadorMeraxTipo(c.ano)));
        for (int g : c.presentes)
            EXPECT_TRUE(grupos.contains(g)) << g;
        for (int g : c.ausentes)
            EXPECT_FALSE(grupos.contains(g)) << g;
    }
}

TEST(AtualizaMeraxTipo, RowsOfEveryShapeCarryTheirFields)
{
    Catalogo cat(2026);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4878"));
    }
    const struct
    {
        const char *campo;
        QStringList linha; // GRUPO .. CAMPO_PLANILHA_T
    } casos[] = {
        {"7",
         {"1", "EF", "", "N", "361", "361 - Ensino Fundamental - Exceto FUNDEB", "7", "1874", "2519", "3164", "3809",
          "4796"}},
        {"609", {"1", "DM", "N", "N", "813", "813 - Lazer", "609", "1909", "2554", "3199", "3844", "4831"}},
        {"1770",
         {"11", "EI", "C", "N", "122", "FUNDEB 70 (Fonte: 540) (Impostos e Transferências)\\122 - Administração Geral",
          "1770", "1919", "2564", "3209", "3854", "4841"}},
        {"1715",
         {"19", "EF", "", "S", "361", "361 - Ensino Fundamental", "1715", "2335", "2980", "3625", "4270", "5291"}},
        {"1800",
         {"23", "EF", "", "S", "361", "361 - Ensino Fundamental", "1800", "2478", "3123", "3768", "4413", "5424"}},
        {"4471",
         {"25", "EI", "C", "S", "306", "306 - Alimentação e Nutrição - Merenda Escolar", "4471", "0", "0", "0", "0",
          "0"}},
        {"4480",
         {"25", "EI", "P", "S", "782", "782 - Transporte Escolar", "4480", "4514", "4548", "4582", "4516", "5500"}},
        {"4650",
         {"12", "EI", "P", "N", "782", "FUNDEB 30 (Fonte: 546) (Fomento ETI)\\782 - Transporte Escolar", "4650", "4684",
          "4718", "4752", "4786", "4990"}},
        {"5520",
         {"12", "EI", "C", "N", "000", "FUNDEB 30 (Fonte: 543) (VAAR)\\Fomento Tempo Integral ( 4% )", "5520", "NULL",
          "NULL", "NULL", "NULL", "NULL"}},
    };
    for (const auto &c : casos) {
        const QList<QVariantList> r = cat.linhas(qPrintable(QStringLiteral("CAMPO_PLANILHA = '%1'").arg(c.campo)));
        ASSERT_EQ(r.size(), 1) << c.campo;
        EXPECT_EQ(texto(r.first()).mid(1), c.linha) << c.campo;
    }
}

TEST(AtualizaMeraxTipo, SecondStartChangesNothingAndAnotherVersionRebuildsWithTheSameIds)
{
    Catalogo cat(2023);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QString());
    }
    const QList<QVariantList> antes = cat.linhas();
    cat.inst.exercicio.runSql("UPDATE MERAX_TIPO SET DESCRICAO = 'marca' WHERE MERAX_ID = 5;");
    {
        ScriptedUi ui(cat.ctx); // no box at all
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas("MERAX_ID = 5").first().at(6).toString(), "marca");
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QString()); // the key missing: rebuilt, identifiers as before
    }
    EXPECT_EQ(cat.linhas(), antes);
    // The marker row missing rebuilds even with the version in the settings.
    cat.inst.exercicio.runSql("DELETE FROM MERAX_TIPO WHERE CAMPO_PLANILHA = '1397';");
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas(), antes);
}

TEST(AtualizaMeraxTipo, ExerciseBefore2021IsNeverTouched)
{
    Catalogo cat(2020);
    cat.inst.exercicio.runSql("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (7, 2, '99');");
    {
        ScriptedUi ui(cat.ctx);
        AtualizaMeraxTipo(cat.ctx, QString());
    }
    EXPECT_EQ(cat.linhas().size(), 1);
    EXPECT_FALSE(QFile::exists(RetornaCaminho("D") + "MERAXZOLV.INI"));
}

TEST(AtualizaMeraxTipo, FailedRebuildKeepsTheOldCatalogueAndTheVersionUnwritten)
{
    Catalogo cat(2025);
    cat.inst.exercicio.runSql("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (1, 3, '867');\n"
                              "CREATE EXCEPTION E_CATALOGO 'campo recusado';\n"
                              "GRANT USAGE ON EXCEPTION E_CATALOGO TO PUBLIC;\n"
                              "SET TERM ^ ;\n"
                              "CREATE TRIGGER MERAX_TIPO_RECUSA FOR MERAX_TIPO BEFORE INSERT AS BEGIN\n"
                              "  IF (NEW.CAMPO_PLANILHA = '4650') THEN EXCEPTION E_CATALOGO;\n"
                              "END^\n"
                              "SET TERM ; ^\n");
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_TRUE(ui.calls().at(0).text.startsWith("O seguinte erro ocorreu:"))
            << ui.calls().at(0).text.toStdString();
        EXPECT_TRUE(ui.calls().at(0).text.contains("campo recusado")) << ui.calls().at(0).text.toStdString();
    }
    const QList<QVariantList> rows = cat.linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(7).toString(), "867");
    EXPECT_EQ(iniPlanilha(), "");

    // Once the cause is gone the next start rebuilds.
    cat.inst.exercicio.runSql("DROP TRIGGER MERAX_TIPO_RECUSA;");
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas().size(), 285);
    EXPECT_EQ(iniPlanilha(), "4879");
}

// A catalogue row held by another connection at start-up: within the lock wait the box
// says the row is in use by another user, the old catalogue stays and the version stays
// unwritten; once the other user lets go, the next start rebuilds.
TEST(AtualizaMeraxTipo, ARowHeldByAnotherUserGivesTheInUseMessageWithinTheLockWait)
{
    Catalogo cat(2025);
    cat.inst.exercicio.runSql("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (1, 3, '867');\n");
    cat.dm->Conexao.connection().setLockTimeout(1);
    auto outro = cat.inst.exercicio.connect();
    {
        platform::db::Transaction segura(*outro);
        platform::db::Query q(segura, QStringLiteral("UPDATE MERAX_TIPO SET GRUPO = GRUPO WHERE MERAX_ID = 1"));
        q.exec();
        ASSERT_EQ(q.rowsAffected(), 1);
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        QElapsedTimer relogio;
        relogio.start();
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
        EXPECT_LT(relogio.elapsed(), 8000) << "the rebuild waits for the lock time-out only";
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                         "Verifique, ou tente mais tarde.");
        segura.rollback();
    }
    outro->close();
    EXPECT_EQ(iniPlanilha(), "");
    const QList<QVariantList> rows = cat.linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(7).toString(), "867");
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas().size(), 285);
    EXPECT_EQ(iniPlanilha(), "4879");
}

// Two contexts in one process, each with its own entity and database: each rebuild works
// on the catalogue of the context it is handed, whichever module was made first. (The
// rows are counted on connections of their own: the installation last made is the one a
// reconnect would find.)
TEST(AtualizaMeraxTipo, EachContextRebuildsItsOwnCatalogue)
{
    Catalogo primeiro(2023);
    Catalogo segundo(2025);
    const auto linhas = [](Catalogo &c) { return c.inst.exercicio.scalar("SELECT COUNT(*) FROM MERAX_TIPO").toInt(); };
    // Each context's box goes to its own answerer.
    ScriptedUi uiPrimeiro(primeiro.ctx);
    ScriptedUi uiSegundo(segundo.ctx);
    uiPrimeiro.answerMessage(Button::Ok);
    uiSegundo.answerMessage(Button::Ok);
    AtualizaMeraxTipo(segundo.ctx, QString());
    EXPECT_EQ(linhas(segundo), 285);
    EXPECT_EQ(linhas(primeiro), 0);
    EXPECT_EQ(uiPrimeiro.calls().size(), 0);
    AtualizaMeraxTipo(primeiro.ctx, QString());
    EXPECT_EQ(linhas(primeiro), 453);
    EXPECT_EQ(linhas(segundo), 285);
    EXPECT_EQ(uiPrimeiro.calls().size(), 1);
    EXPECT_EQ(uiSegundo.calls().size(), 1);
}
