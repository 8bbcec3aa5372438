/*
 * Runs the TPCASP engine against the two databases that BasesPCASP provides: the exercise one,
 * which each test seeds through sqlExercicio, and the reference one, whose rows decide charts,
 * first exercises and event versions. Each test then gets an engine from TPCASP::Create with a
 * state, a year, the shared access object and an entity number. Casts to TPCASP reach what the
 * interface does not offer. Several tests also require both connections to be closed again once
 * the engine has answered.
 */
#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/PCASP.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The entity number fills both PK_CADCLI and DB, so rows seeded together need different numbers.
// The other values are placed between quotes as they are and must not contain an apostrophe.
QString cliente(const char *est, const char *mexer, const char *pcasp, int db, const char *cgc = "12.345.678/0001-90")
{
    return QStringLiteral(
               "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (%1, %1, '%2', '%3', '%4', '%5');\n")
        .arg(db)
        .arg(QLatin1String(est), QLatin1String(mexer), QLatin1String(pcasp), QLatin1String(cgc));
}
} // namespace

// An entity number of -1 means none was given. That is refused here because the two rows carry
// different CNPJs, leaving no way to tell whose settings apply.
TEST(PCASP, RefusesAnUnknownEntityWhenTheDatabaseHasSeveralCnpjs)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "N", 1) + cliente("SP", "2024", "S", 3, "98.765.432/0001-10"));
    try {
        TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), -1);
        // FAIL leaves the test at once, and is reached only when Create did not throw.
        FAIL() << "no refusal";
    } catch (const ErroPCASP &e) {
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }
    // With the entity number no count is made and that entity's row is read.
    auto e = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 3);
    // State and year are the same for both entities, so the opposite answers for 3 and 1 can come
    // only from the PCASP column of each one's row.
    EXPECT_TRUE(dynamic_cast<TPCASP &>(*e).PCASPAtivo());
    // The temporary pointer lives until the end of the full expression, so the reference obtained
    // by the cast stays valid for the call.
    EXPECT_FALSE(dynamic_cast<TPCASP &>(*TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1)).PCASPAtivo());
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
}

// The single client row is for SP in 2024, yet engines for other states and years are built with
// its entity number: the chart decision rests on the reference database.
TEST(PCASP, ChartDecisionFromTheReferenceRows)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    struct Caso
    {
        // rec, desp and plano are the expected states for revenue, expense and plan. In these rows
        // padrao is true exactly where plano is SP: PE in 2013 keeps its own expense state and is
        // still standard, while MS in 2020 has SP for revenue and expense but its own plan, and is
        // not. Without a reference row, as for GO, all three fall back to the state itself.
        const char *uf, *ano, *rec, *desp, *plano;
        bool padrao;
    } casos[] = {
        {"SP", "2024", "SP", "SP", "SP", true},  {"MA", "2019", "SP", "SP", "SP", true},
        {"MA", "2020", "MA", "MA", "MA", false}, {"RJ", "2024", "SP", "SP", "SP", true},
        {"RJ", "2025", "RJ", "RJ", "RJ", false}, {"PE", "2013", "SP", "PE", "SP", true},
        {"PE", "2020", "SP", "PE", "PE", false}, {"PB", "2013", "SP", "SP", "SP", true},
        {"PB", "2020", "PB", "PB", "PB", false}, {"MS", "2020", "SP", "SP", "MS", false},
        {"GO", "2024", "GO", "GO", "GO", false}, // no row
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        auto e = TPCASP::Create(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), b.acesso(), 1);
        EXPECT_EQ(e->GetUF_RECEITA(), QString::fromLatin1(c.rec));
        EXPECT_EQ(e->GetUF_DESPESA(), QString::fromLatin1(c.desp));
        EXPECT_EQ(e->GetUF_PLANO(), QString::fromLatin1(c.plano));
        EXPECT_EQ(e->GetUtilizaPlanoPadrao(), c.padrao);
        // Checked in every round, because the access object is shared and a connection left open
        // would carry over to the next engine.
        EXPECT_FALSE(b.conexao.isOpen());
        EXPECT_FALSE(b.conexaoPCASP.isOpen());
    }
    // MS in 2020 counts 9 levels only with the standard revenue chart (its row says so).
    EXPECT_EQ(TPCASP::Create(u"MS"_s, u"2020"_s, b.acesso(), 1)->QuantidadeNiveis(), 9);
    // A value with a quote reaches the reference query as a literal.
    EXPECT_EQ(TPCASP::Create(u"X'"_s, u"2024"_s, b.acesso(), 1)->GetUF_PLANO(), u"X'"_s);
}

// The year is compared with the state's first exercise: SP is false in 2013 and true in 2014. A
// state without a row counts as under PCASP even in 2001.
TEST(PCASP, UnderPcaspByFirstExercise)
{
    BasesPCASP b;
    // Two entities of the same state and year that differ in the PCASP flag, to separate the
    // entity's answer from the state's.
    b.sqlExercicio(cliente("PA", "2014", "S", 1) + cliente("PA", "2014", "N", 2, "1"));
    EXPECT_TRUE(TPCASP::Create(u"SP"_s, u"2014"_s, b.acesso(), 1)->GetUtilizaPcasp());
    EXPECT_FALSE(TPCASP::Create(u"SP"_s, u"2013"_s, b.acesso(), 1)->GetUtilizaPcasp());
    EXPECT_TRUE(TPCASP::Create(u"GO"_s, u"2001"_s, b.acesso(), 1)->GetUtilizaPcasp()); // no row
    // PA in 2014 with the entity under PCASP, although its first exercise is 2015.
    EXPECT_TRUE(TPCASP::Create(u"PA"_s, u"2014"_s, b.acesso(), 1)->GetUtilizaPcasp());
    // Before the state's first exercise the entity's own flag decides, so entity 2 with 'N' gets
    // the opposite answer to entity 1.
    EXPECT_FALSE(TPCASP::Create(u"PA"_s, u"2014"_s, b.acesso(), 2)->GetUtilizaPcasp());
    // From 2015 on PA uses the subdesdobro even for the entity marked 'N'; the next two lines show
    // that neither another state nor an earlier year does.
    EXPECT_TRUE(TPCASP::Create(u"PA"_s, u"2015"_s, b.acesso(), 2)->UtilizaSubdesdobro());
    EXPECT_FALSE(TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1)->UtilizaSubdesdobro());
    EXPECT_FALSE(TPCASP::Create(u"PA"_s, u"2013"_s, b.acesso(), 2)->UtilizaSubdesdobro());
}

// Separates "the version is too low or absent", which answers false, from "the database failed",
// which must throw. The steps build on each other: each one leaves the reference database in the
// state the next one needs.
TEST(PCASP, EventVersion)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    auto e = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1);
    EXPECT_EQ(e->GetVersaoEventos(), 2700);
    // The minimum is inclusive: 2700 satisfies 2700 and fails 2701.
    EXPECT_TRUE(e->VersaoEventosMinima(2700));
    EXPECT_FALSE(e->VersaoEventosMinima(2701));

    // A lost connection is no "no": it reaches the caller as the database failure it is.
    if (!b.conexaoPCASP.isOpen())
        b.conexaoPCASP.open();
    // The number has to be read on the very connection the engine will use, since it identifies
    // the attachment that is about to be ended.
    const qint64 id = b.conexaoPCASP.selectValue(u"SELECT CURRENT_CONNECTION FROM RDB$DATABASE"_s).toLongLong();
    {
        // A second attachment does the deletion. In Firebird, deleting a row from MON$ATTACHMENTS
        // ends that attachment, so the first connection is cut from outside.
        platform::db::Connection outra(b.conexaoPCASP.params());
        outra.open();
        platform::db::Query mata(outra, u"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"_s);
        mata.setParam(u"ID"_s, id);
        mata.exec();
    }
    try {
        // The stored version is 2700, so a minimum of 1 would be met; only the lost connection
        // stands in the way of a true answer.
        e->VersaoEventosMinima(1);
        ADD_FAILURE() << "a killed attachment answered";
    } catch (const platform::db::DbError &erro) {
        EXPECT_TRUE(erro.isConnectionLost()) << erro.what();
    }
    // Lets go of the dead attachment, so that the open below starts a new one.
    b.conexaoPCASP.close();

    // A reference database without the version column, or without the table: false.
    b.conexaoPCASP.open();
    b.conexaoPCASP.executeImmediate(u"ALTER TABLE VERSAO DROP NROVERSAOEVENTO"_s);
    EXPECT_FALSE(e->VersaoEventosMinima(1));
    // The engine may have closed the connection after answering, and the next statement needs it
    // open.
    if (!b.conexaoPCASP.isOpen())
        b.conexaoPCASP.open();
    b.conexaoPCASP.executeImmediate(u"DROP TABLE VERSAO"_s);
    EXPECT_FALSE(e->VersaoEventosMinima(1));

    // A reference database that cannot be opened raises too.
    b.conexaoPCASP.close();
    platform::db::ConnectionParams p = b.conexaoPCASP.params();
    // The path is changed while the connection is closed, so the engine's next open fails on a
    // file that does not exist. This comes last because the connection is of no further use to the
    // test.
    p.database = b.ex.folder() + u"/nao-existe.fdb"_s;
    b.conexaoPCASP.setParams(p);
    EXPECT_THROW(e->VersaoEventosMinima(1), platform::db::DbError);
}

TEST(PCASP, AssignCopiesEveryAnswerWithoutTheDatabase)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("MG", "2022", "S", 4));
    auto origem = TPCASP::Create(u"MG"_s, u"2022"_s, b.acesso(), 4);
    EXPECT_TRUE(origem->GetUtilizaPcasp()); // asks the reference database once
    b.conexaoPCASP.close();
    // An empty pointer makes Assign create the target; the end of the test covers a target that
    // already exists.
    std::shared_ptr<IPCASP> copia;
    origem->Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
    EXPECT_EQ(copia->GetUtilizaPlanoPadrao(), origem->GetUtilizaPlanoPadrao());
    // A fixed value among the comparisons: two engines that were both wrong in the same way would
    // still equal each other.
    EXPECT_EQ(copia->GetUF_RECEITA(), u"SP"_s);
    EXPECT_EQ(copia->GetUF_DESPESA(), origem->GetUF_DESPESA());
    EXPECT_EQ(copia->GetUF_PLANO(), origem->GetUF_PLANO());
    EXPECT_EQ(copia->UtilizaNovaEstrutura(), origem->UtilizaNovaEstrutura());
    EXPECT_EQ(copia->QuantidadeNiveis(), origem->QuantidadeNiveis());
    EXPECT_EQ(copia->MascaraReceita(), origem->MascaraReceita());
    EXPECT_EQ(copia->MascaraFonte(), origem->MascaraFonte());
    EXPECT_TRUE(copia->GetUtilizaPcasp()); // cached answer travels with the copy
    EXPECT_FALSE(copia->UtilizaSubdesdobro());
    auto &t = dynamic_cast<TPCASP &>(*copia);
    // Each code is padded and then cut: foncodigo '5' becomes '05' and yields '5', vingrupo '12'
    // becomes '012' and yields '12'. nullif turns an empty code into NULL, which makes the whole
    // concatenation NULL.
    EXPECT_EQ(t.FiltroFonte(), u"SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                               "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)"_s);
    // The 4 shows that the entity number was copied. An empty alias leaves out the dot as well as
    // the name.
    EXPECT_EQ(t.FiltraDB(u""_s, u"WHERE"_s), u"  WHERE DB = 4 "_s);
    EXPECT_EQ(t.DataAccess(), dynamic_cast<TPCASP &>(*origem).DataAccess());
    EXPECT_EQ(copia->FiltroFonteCategoria(u"D"_s, u""_s, grCrecheProprio),
              origem->FiltroFonteCategoria(u"D"_s, u""_s, grCrecheProprio));
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
    // Assigning over an existing engine overwrites it.
    auto outro = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 4);
    origem->Assign(outro);
    EXPECT_EQ(outro->GetUF_PLANO(), origem->GetUF_PLANO());
}

// For MG the source expression depends on the year and on the CNPJ passed as fifth argument. In
// 2017 the engine given one joins group and code, while the engine without it uses the SUBSTRING
// form, although both read the same row.
TEST(PCASP, LegacyMgSourceFormAndEntityFilter)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("MG", "2017", "S", 1, "11111111/0001-11"));
    auto legado = TPCASP::Create(u"MG"_s, u"2017"_s, b.acesso(), 1, u"11111111/0001-11"_s);
    EXPECT_EQ(dynamic_cast<TPCASP &>(*legado).FiltroFonte(), u" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo "_s);
    auto sem = TPCASP::Create(u"MG"_s, u"2017"_s, b.acesso(), 1);
    EXPECT_TRUE(dynamic_cast<TPCASP &>(*sem).FiltroFonte().startsWith(u"SUBSTRING("_s));
    auto novo = TPCASP::Create(u"MG"_s, u"2023"_s, b.acesso(), 1, u"11111111/0001-11"_s);
    EXPECT_EQ(dynamic_cast<TPCASP &>(*novo).FiltroFonte(),
              u" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo "_s);
    auto &t = dynamic_cast<TPCASP &>(*novo);
    // Alias and connective are trimmed before use, so " D " and " and " still give a single D.DB
    // with fixed spacing around it.
    EXPECT_EQ(t.FiltraDB(u" D "_s, u" and "_s), u"  and D.DB = 1 "_s);
    // With one CNPJ in the database -1 is accepted, and the entity filter is then empty instead of
    // comparing DB with -1.
    EXPECT_EQ(dynamic_cast<TPCASP &>(*TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), -1)).FiltraDB(u"D"_s, u"AND"_s),
              QString());
}

TEST(PCASP, ExpenseAndRevenueAccounts)
{
    BasesPCASP b;
    // The two TABCATEC_SUB rows are alike apart from IMPORTADO and the last part of the code: the
    // first must be found, the second ignored.
    b.sqlExercicio(
        cliente("SP", "2024", "S", 1)
        + u"INSERT INTO TABCATEC_SUB (PK_TABCATEC_SUB, DB, CATECSUB, VALIDO, IMPORTADO, EMPENHO_DEBITO, "
          "CONTA_VARIACAO, CONTA_COMPETEN) VALUES (1, 1, '3.3.90.39.05.01', 'S', 'N', '/*CONTA*/ = 9', '39', '40');\n"
          "INSERT INTO TABCATEC_SUB (PK_TABCATEC_SUB, DB, CATECSUB, VALIDO, IMPORTADO, CONTA_VARIACAO) "
          "VALUES (2, 1, '3.3.90.39.05.02', 'S', 'S', 'imported');\n"_s);
    auto sp = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1);
    auto d = sp->RetornaContasDespesa(u"3.3.90.30.01"_s);
    EXPECT_EQ(d->GetFiltroDebito(), u"BALCO LIKE '3311%' OR BALCO LIKE '3312%'"_s);
    EXPECT_EQ(d->GetFiltroCredito(), u"BALCO LIKE '2131%'"_s);
    EXPECT_EQ(d->GetContaDebito(), u"331110100"_s);
    EXPECT_EQ(d->GetContaCredito(), u"213110100"_s);
    // A code with no mapping still returns an object, with empty texts in it, so callers test the
    // text and not the pointer.
    EXPECT_EQ(sp->RetornaContasDespesa(u"3.3.90.31.01"_s)->GetContaDebito(), QString());

    auto rs = TPCASP::Create(u"RS"_s, u"2024"_s, b.acesso(), 1);
    auto r1 = rs->RetornaContasDespesa(u"3.3.90.30.01"_s);
    EXPECT_EQ(r1->GetFiltroDebito(), u"/*conta*/ = '1'"_s); // the placeholder is case-sensitive
    EXPECT_EQ(r1->GetContaDebito(), u"331110199"_s);
    auto r2 = rs->RetornaContasDespesa(u"3.3.90.39.05.01"_s); // only in tabcatec_sub
    EXPECT_EQ(r2->GetFiltroDebito(), u"BALCO = 9"_s);
    EXPECT_EQ(r2->GetContaDebito(), u"39"_s);
    EXPECT_EQ(r2->GetContaCredito(), u"40"_s);
    auto r3 = rs->RetornaContasDespesa(u"3.3.90.39.05.02"_s); // imported: not taken
    EXPECT_EQ(r3->GetContaDebito(), QString());
    EXPECT_EQ(r3->GetFiltroCredito(), QString());

    auto rec = sp->RetornaContasReceita(u"1.1.1.2.50.0.1.00.00"_s);
    EXPECT_EQ(rec->GetFILTRO_BALCO_PATRIM_V(), u"BALCO LIKE '4112%'"_s);
    EXPECT_EQ(rec->GetFILTRO_BALCO_PATRIM_C(), u"BALCO LIKE '1121%'"_s);
    EXPECT_EQ(rec->GetCONTA_BALCO_PATRIM_V(), u"411250100"_s);
    EXPECT_EQ(rec->GetCONTA_BALCO_PATRIM_C(), u"112110100"_s);
    EXPECT_EQ(sp->RetornaContasReceita(u"9.9.9.9"_s)->GetCONTA_BALCO_PATRIM_V(), QString());
    // The state passed in decides, not the engine's own SP. Its case is ignored, and an unknown
    // state gives 0.
    EXPECT_EQ(sp->TamanhoSubdesdobro(u"RO"_s), 6);
    EXPECT_EQ(sp->TamanhoSubdesdobro(u"to"_s), 8);
    EXPECT_EQ(sp->TamanhoSubdesdobro(u"XX"_s), 0);
}

// The counterpart of a debit account is the row that follows it in its ordered group, so 211110101
// leads to 211110102.
TEST(PCASP, CounterpartAccount)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    auto e = TPCASP::Create(u"SP"_s, u"2024"_s, b.acesso(), 1);
    // Groups of 2023, ordered 01 (D), 02 (C), 03 (D, last).
    EXPECT_EQ(e->RetornaContraPartida(u"211110101"_s), u"211110102"_s);
    EXPECT_EQ(e->RetornaContraPartida(u"211110102"_s), QString()); // credit row
    EXPECT_EQ(e->RetornaContraPartida(u"213110101"_s), QString()); // last row: no counterpart
    EXPECT_EQ(e->RetornaContraPartida(u"111110101"_s), QString()); // not of group 2
    // An account that does not exist gives the same empty text as one without a counterpart; the
    // caller cannot tell them apart.
    EXPECT_EQ(e->RetornaContraPartida(u"999"_s), QString());
}
