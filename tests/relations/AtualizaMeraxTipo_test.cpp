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
#include "AmbienteTeste.h"
#include "ScriptedUi.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

// The single entity row, with key 1, that the fixture loads through refreshConnection(1). Only
// MEXER varies: it takes the year that decides which catalogue the rebuild writes.
QString entidade(int ano)
{
    return QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA)"
                          " VALUES (1, 1, 'MG', '%1', 'PREFEITURA', 'S', 1);")
        .arg(ano);
}

// The catalogue version as stored in the settings file. The tests read an empty result as "not
// written", which is what a missing file or key gives.
QString iniPlanilha()
{
    return platform::IniFile(RetornaCaminho(u"D"_s) + u"MERAXZOLV.INI"_s).readString(u"MERAX"_s, u"PLANILHA"_s);
}

// One installation with its context and data module for a given exercise. Members are declared in
// the order they depend on each other, and C++ destroys them in reverse, so dm goes before the
// context it was built on, and the context before the installation.
struct Catalogo
{
    explicit Catalogo(int ano)
        : inst(ano)
    {
        // The entity row has to be in the database before the data module is pointed at it two
        // lines below.
        inst.exercicio.runSql(entidade(ano));
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
    }
    ~Catalogo()
    {
        // The data module is released first, then the settings file is removed. A file left behind
        // would carry version 4879 into the next test, where some expect no version or no file at
        // all.
        dm.reset();
        QFile::remove(RetornaCaminho(u"D"_s) + u"MERAXZOLV.INI"_s);
    }
    // The condition is pasted into the SQL as it stands, so it must be a complete expression
    // written by the test. Callers index the columns by position: 0 is MERAX_ID, 1 GRUPO, 6
    // DESCRICAO and 7 CAMPO_PLANILHA. The ordering by MERAX_ID gives first() and last() their
    // meaning.
    QList<QVariantList> linhas(const char *where = "1 = 1")
    {
        // Ends the module's own connection before reading, so the rows are those the database
        // keeps once that connection is gone, not work still open on it. A later rebuild has to
        // connect again.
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

// Writes a null as the word NULL so that it differs from an empty string. Both occur in the
// catalogue: row 7 has an empty CRECHE_PREESCOLA, while row 5520 has nulls in its last five
// columns.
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
    // Row counts and groups change with the exercise: 2023 and 2024 agree on 453 rows, 2025 falls
    // to 285 and 2026 rises to 306. The group lists are samples of what must and must not be
    // there, not the full set.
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
            // An empty version is what a start finds when the settings have no such key, and it
            // forces the rebuild.
            AtualizaMeraxTipo(cat.ctx, QString());
            ASSERT_EQ(ui.calls().size(), 1);
            EXPECT_EQ(ui.calls().at(0).text, u"Fim da atualização dos Tipos de MERAX"_s);
        }
        // The version is the same for every exercise, so it cannot tell one year's catalogue from
        // another's. That is left to the marker row checked below.
        EXPECT_EQ(iniPlanilha(), u"4879"_s);
        const QList<QVariantList> rows = cat.linhas();
        ASSERT_EQ(rows.size(), c.linhas);
        EXPECT_EQ(texto(rows.first()),
                  QStringList({u"1"_s, u"1"_s, u"EF"_s, u""_s, u"N"_s, u"122"_s, u"122 - Administração Geral"_s,
                               u"1397"_s, u"1872"_s, u"2517"_s, u"3162"_s, u"3807"_s, u"4794"_s}));
        // Identifiers start at 1 and end at the row count, for example 1 to 285 in 2025, so the
        // numbering leaves no room for gaps.
        EXPECT_EQ(rows.last().at(0).toInt(), c.linhas);
        EXPECT_EQ(rows.last().at(7).toString(), QString::fromUtf8(c.ultimo));
        QSet<QString> campos;
        QSet<int> grupos;
        for (const QVariantList &r : rows) {
            campos.insert(r.at(7).toString());
            grupos.insert(r.at(1).toInt());
        }
        // A set drops repeats, so equal sizes mean that no two rows share a CAMPO_PLANILHA.
        EXPECT_EQ(campos.size(), rows.size()) << "CAMPO_PLANILHA repeats";
        // A rebuild has to write the marker of its own exercise. If it did not, the next start
        // would find the marker missing and rebuild again, even with the current version in the
        // settings.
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
        // A version other than the current one rebuilds just as a missing one does; the table
        // starts empty here.
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4878"));
    }
    // Rows are picked by CAMPO_PLANILHA to cover the different shapes: with and without a
    // CRECHE_PREESCOLA value, both values of EXCETO_FUNDEB, descriptions with a group title before
    // a backslash, and last columns holding numbers, zeros or nulls. Zero in 4471 and null in 5520
    // are distinct and must stay so.
    const struct
    {
        const char *campo;
        QStringList linha; // GRUPO .. CAMPO_PLANILHA_T
    } casos[] = {
        {"7",
         {u"1"_s, u"EF"_s, u""_s, u"N"_s, u"361"_s, u"361 - Ensino Fundamental - Exceto FUNDEB"_s, u"7"_s, u"1874"_s,
          u"2519"_s, u"3164"_s, u"3809"_s, u"4796"_s}},
        {"609",
         {u"1"_s, u"DM"_s, u"N"_s, u"N"_s, u"813"_s, u"813 - Lazer"_s, u"609"_s, u"1909"_s, u"2554"_s, u"3199"_s,
          u"3844"_s, u"4831"_s}},
        {"1770",
         {u"11"_s, u"EI"_s, u"C"_s, u"N"_s, u"122"_s,
          u"FUNDEB 70 (Fonte: 540) (Impostos e Transferências)\\122 - Administração Geral"_s, u"1770"_s, u"1919"_s,
          u"2564"_s, u"3209"_s, u"3854"_s, u"4841"_s}},
        {"1715",
         {u"19"_s, u"EF"_s, u""_s, u"S"_s, u"361"_s, u"361 - Ensino Fundamental"_s, u"1715"_s, u"2335"_s, u"2980"_s,
          u"3625"_s, u"4270"_s, u"5291"_s}},
        {"1800",
         {u"23"_s, u"EF"_s, u""_s, u"S"_s, u"361"_s, u"361 - Ensino Fundamental"_s, u"1800"_s, u"2478"_s, u"3123"_s,
          u"3768"_s, u"4413"_s, u"5424"_s}},
        {"4471",
         {u"25"_s, u"EI"_s, u"C"_s, u"S"_s, u"306"_s, u"306 - Alimentação e Nutrição - Merenda Escolar"_s, u"4471"_s,
          u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
        {"4480",
         {u"25"_s, u"EI"_s, u"P"_s, u"S"_s, u"782"_s, u"782 - Transporte Escolar"_s, u"4480"_s, u"4514"_s, u"4548"_s,
          u"4582"_s, u"4516"_s, u"5500"_s}},
        {"4650",
         {u"12"_s, u"EI"_s, u"P"_s, u"N"_s, u"782"_s,
          u"FUNDEB 30 (Fonte: 546) (Fomento ETI)\\782 - Transporte Escolar"_s, u"4650"_s, u"4684"_s, u"4718"_s,
          u"4752"_s, u"4786"_s, u"4990"_s}},
        {"5520",
         {u"12"_s, u"EI"_s, u"C"_s, u"N"_s, u"000"_s, u"FUNDEB 30 (Fonte: 543) (VAAR)\\Fomento Tempo Integral ( 4% )"_s,
          u"5520"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s}},
    };
    for (const auto &c : casos) {
        const QList<QVariantList> r
            = cat.linhas(qPrintable(QStringLiteral("CAMPO_PLANILHA = '%1'").arg(QLatin1String(c.campo))));
        ASSERT_EQ(r.size(), 1) << c.campo;
        // mid(1) drops MERAX_ID, so the table needs no change when rows are renumbered.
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
    // Every column of every row, identifiers included. Both later rebuilds are compared with this,
    // which proves that rebuilding numbers the rows as before; data that refers to a row by
    // MERAX_ID would otherwise point to another field.
    const QList<QVariantList> antes = cat.linhas();
    // A trace that any rebuild would wipe out. If row 5 still says "marca" after the next start,
    // the table was not rewritten.
    cat.inst.exercicio.runSql(u"UPDATE MERAX_TIPO SET DESCRICAO = 'marca' WHERE MERAX_ID = 5;"_s);
    {
        ScriptedUi ui(cat.ctx); // no box at all
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas("MERAX_ID = 5").first().at(6).toString(), u"marca"_s);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QString()); // the key missing: rebuilt, identifiers as before
    }
    EXPECT_EQ(cat.linhas(), antes);
    // The marker row missing rebuilds even with the version in the settings.
    cat.inst.exercicio.runSql(u"DELETE FROM MERAX_TIPO WHERE CAMPO_PLANILHA = '1397';"_s);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        // The version handed in is current, so the deleted row 1397 is the only reason left to
        // rebuild. Both conditions have to hold for a start to be skipped.
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas(), antes);
}

TEST(AtualizaMeraxTipo, ExerciseBefore2021IsNeverTouched)
{
    Catalogo cat(2020);
    // A row that no rebuild would leave as it is, combined below with an empty version, which from
    // 2021 on would rebuild. The year alone has to stop it.
    cat.inst.exercicio.runSql(u"INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (7, 2, '99');"_s);
    {
        ScriptedUi ui(cat.ctx);
        AtualizaMeraxTipo(cat.ctx, QString());
    }
    EXPECT_EQ(cat.linhas().size(), 1);
    // The settings file is not even created, so a skipped exercise leaves no version behind that
    // could mislead a later start.
    EXPECT_FALSE(QFile::exists(RetornaCaminho(u"D"_s) + u"MERAXZOLV.INI"_s));
}

TEST(AtualizaMeraxTipo, FailedRebuildKeepsTheOldCatalogueAndTheVersionUnwritten)
{
    Catalogo cat(2025);
    // The old row belongs to group 3, which the 2025 catalogue does not contain, so it can survive
    // only if the rebuild is undone. The trigger refuses 4650, the field with the highest
    // identifier of that year. SET TERM changes the statement terminator because the trigger's
    // body contains semicolons of its own.
    cat.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (1, 3, '867');\n"
                       "CREATE EXCEPTION E_CATALOGO 'campo recusado';\n"
                       "GRANT USAGE ON EXCEPTION E_CATALOGO TO PUBLIC;\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER MERAX_TIPO_RECUSA FOR MERAX_TIPO BEFORE INSERT AS BEGIN\n"
                       "  IF (NEW.CAMPO_PLANILHA = '4650') THEN EXCEPTION E_CATALOGO;\n"
                       "END^\n"
                       "SET TERM ; ^\n"));
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        // The version is current, yet the rebuild runs because the table lacks the marker of 2025.
        // The error is reported in the box and does not leave the call as an exception.
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_TRUE(ui.calls().at(0).text.startsWith(u"O seguinte erro ocorreu:"_s))
            << ui.calls().at(0).text.toStdString();
        EXPECT_TRUE(ui.calls().at(0).text.contains(u"campo recusado"_s)) << ui.calls().at(0).text.toStdString();
    }
    const QList<QVariantList> rows = cat.linhas();
    // One row means that both the removal of the old catalogue and the inserts made before the
    // refusal were rolled back together.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(7).toString(), u"867"_s);
    // Writing the version after a failure would record a catalogue that was never stored, so the
    // key has to stay absent.
    EXPECT_EQ(iniPlanilha(), u""_s);

    // Once the cause is gone the next start rebuilds.
    cat.inst.exercicio.runSql(u"DROP TRIGGER MERAX_TIPO_RECUSA;"_s);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas().size(), 285);
    EXPECT_EQ(iniPlanilha(), u"4879"_s);
}

// A catalogue row held by another connection at start-up: within the lock wait the box
// says the row is in use by another user, the old catalogue stays and the version stays
// unwritten; once the other user lets go, the next start rebuilds.
TEST(AtualizaMeraxTipo, ARowHeldByAnotherUserGivesTheInUseMessageWithinTheLockWait)
{
    Catalogo cat(2025);
    cat.inst.exercicio.runSql(u"INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, CAMPO_PLANILHA) VALUES (1, 3, '867');\n"_s);
    // Sets the lock wait on the connection the rebuild uses. It has to be short, because the lock
    // is released only after the rebuild has returned, and an unlimited wait would never end.
    cat.dm->Conexao.connection().setLockTimeout(1);
    auto outro = cat.inst.exercicio.connect();
    {
        platform::db::Transaction segura(*outro);
        // Assigning GRUPO to itself alters no value, but the update still locks the row until its
        // transaction ends.
        platform::db::Query q(segura, QStringLiteral("UPDATE MERAX_TIPO SET GRUPO = GRUPO WHERE MERAX_ID = 1"));
        q.exec();
        // Without an affected row there would be no lock, and the rest of the test would prove
        // nothing.
        ASSERT_EQ(q.rowsAffected(), 1);
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        QElapsedTimer relogio;
        relogio.start();
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
        // The limit is in milliseconds and well above the lock wait, leaving time for the
        // rebuild's other work on a slow machine.
        EXPECT_LT(relogio.elapsed(), 8000) << "the rebuild waits for the lock time-out only";
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text,
                  QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                 "Verifique, ou tente mais tarde."));
        // Lets go of the row. It has to come before the second rebuild, which would otherwise meet
        // the same lock.
        segura.rollback();
    }
    outro->close();
    EXPECT_EQ(iniPlanilha(), u""_s);
    const QList<QVariantList> rows = cat.linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(7).toString(), u"867"_s);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QStringLiteral("4879"));
    }
    EXPECT_EQ(cat.linhas().size(), 285);
    EXPECT_EQ(iniPlanilha(), u"4879"_s);
}

// Two contexts in one process, each with its own entity and database: each rebuild works
// on the catalogue of the context it is handed, whichever module was made first. (The
// rows are counted on connections of their own: the installation last made is the one a
// reconnect would find.)
TEST(AtualizaMeraxTipo, EachContextRebuildsItsOwnCatalogue)
{
    Catalogo primeiro(2023);
    Catalogo segundo(2025);
    // Counts through the installation of the given fixture and leaves its dm connected, unlike
    // linhas(), which closes it.
    const auto linhas
        = [](Catalogo &c) { return c.inst.exercicio.scalar(u"SELECT COUNT(*) FROM MERAX_TIPO"_s).toInt(); };
    // Each context's box goes to its own answerer.
    ScriptedUi uiPrimeiro(primeiro.ctx);
    ScriptedUi uiSegundo(segundo.ctx);
    uiPrimeiro.answerMessage(Button::Ok);
    uiSegundo.answerMessage(Button::Ok);
    // The context made last goes first. The counts that follow show 285 rows in its own database,
    // none in the other, and no box sent to the other context's answerer.
    AtualizaMeraxTipo(segundo.ctx, QString());
    EXPECT_EQ(linhas(segundo), 285);
    EXPECT_EQ(linhas(primeiro), 0);
    EXPECT_EQ(uiPrimeiro.calls().size(), 0);
    AtualizaMeraxTipo(primeiro.ctx, QString());
    EXPECT_EQ(linhas(primeiro), 453);
    // Still 285 after the other context wrote its 453 rows, so the second rebuild did not reach
    // this database either.
    EXPECT_EQ(linhas(segundo), 285);
    EXPECT_EQ(uiPrimeiro.calls().size(), 1);
    EXPECT_EQ(uiSegundo.calls().size(), 1);
}

// The demo's database of 2021 holds the catalogue an installation that ran the module in
// 2021 keeps: the rows this rebuild writes, kept as statements in db/demo (the demo never
// starts on 2021, and the sixth period of 2020 reads that exercise's fichas against them).
// With MERAX_REGRAVA_CATALOGO_DEMO=1 the test writes the file anew from the rebuild.
TEST(AtualizaMeraxTipo, CatalogoDoDemo2021EOQueAReconstrucaoGrava)
{
    Catalogo cat(2021);
    {
        ScriptedUi ui(cat.ctx);
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(cat.ctx, QString());
    }
    // The order has to match the SELECT in linhas(), since the values below are joined by
    // position.
    const QString colunas = u"MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO, DESCRICAO, "
                            "CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C, CAMPO_PLANILHA_P, "
                            "CAMPO_PLANILHA_T"_s;
    // This header is part of the text compared at the end, so a change to it, even of one space,
    // calls for writing the file anew.
    QString esperado = u"/* The field catalogue MERAX_TIPO of the demo's exercise 2021, as the module's rebuild\n"
                       "   (src/relations/AtualizaMeraxTipo.cpp) writes it at its first start on an exercise from\n"
                       "   2021: an installation that ran the module in 2021 keeps these rows. The demo never starts\n"
                       "   on 2021, yet the sixth period of 2020 reads this exercise's fichas against them. Written\n"
                       "   by the test AtualizaMeraxTipo.CatalogoDoDemo2021EOQueAReconstrucaoGrava\n"
                       "   (MERAX_REGRAVA_CATALOGO_DEMO=1), which also checks that it still is the rebuild's. */\n"
                       "DELETE FROM MERAX_TIPO;\n"_s;
    const QList<QVariantList> linhas = cat.linhas();
    ASSERT_EQ(linhas.size(), 437);
    for (const QVariantList &l : linhas) {
        QStringList valores;
        // Turns a row into SQL literals. The first two columns, MERAX_ID and GRUPO, go bare as
        // numbers and the rest are quoted, with inner quotes doubled, so D'Oeste becomes
        // 'D''Oeste'. Nulls are tested first, as they would otherwise come out as empty strings or
        // zeros.
        for (int i = 0; i < l.size(); ++i) {
            const QVariant &v = l.at(i);
            if (v.isNull())
                valores << u"NULL"_s;
            else if (i < 2)
                valores << v.toString();
            else
                valores << u"'"_s + v.toString().replace(u"'"_s, u"''"_s) + u"'"_s;
        }
        esperado += u"INSERT INTO MERAX_TIPO ("_s + colunas + u") VALUES ("_s + valores.join(u", "_s) + u");\n"_s;
    }
    const QString arquivo = testsupport::pastaDados() + u"/../../db/demo/exercise2021-campos.sql"_s;
    // Even when it rewrites the file, the test goes on to read and compare it. The inner block
    // closes the file first, so the comparison sees all the bytes written.
    if (qEnvironmentVariable("MERAX_REGRAVA_CATALOGO_DEMO") == u"1"_s) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(esperado.toUtf8());
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    // Compared as standard strings, which the test library can print in readable form when they
    // differ.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), esperado.toStdString());
}
