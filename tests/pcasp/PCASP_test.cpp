#include "BasesPCASP.h"
#include "QtPrint.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/PCASP.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {
QString cliente(const char *est, const char *mexer, const char *pcasp, int db, const char *cgc = "12.345.678/0001-90")
{
    return QStringLiteral(
               "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, PCASP, CGC) VALUES (%1, %1, '%2', '%3', '%4', '%5');\n")
        .arg(db)
        .arg(est, mexer, pcasp, cgc);
}
} // namespace

TEST(PCASP, RefusesAnUnknownEntityWhenTheDatabaseHasSeveralCnpjs)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "N", 1) + cliente("SP", "2024", "S", 3, "98.765.432/0001-10"));
    try {
        TPCASP::Create("SP", "2024", b.acesso(), -1);
        FAIL() << "no refusal";
    } catch (const ErroPCASP &e) {
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }
    // With the entity number no count is made and that entity's row is read.
    auto e = TPCASP::Create("SP", "2024", b.acesso(), 3);
    EXPECT_TRUE(dynamic_cast<TPCASP &>(*e).PCASPAtivo());
    EXPECT_FALSE(dynamic_cast<TPCASP &>(*TPCASP::Create("SP", "2024", b.acesso(), 1)).PCASPAtivo());
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
}

TEST(PCASP, ChartDecisionFromTheReferenceRows)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    struct Caso
    {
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
        auto e = TPCASP::Create(c.uf, c.ano, b.acesso(), 1);
        EXPECT_EQ(e->GetUF_RECEITA(), c.rec);
        EXPECT_EQ(e->GetUF_DESPESA(), c.desp);
        EXPECT_EQ(e->GetUF_PLANO(), c.plano);
        EXPECT_EQ(e->GetUtilizaPlanoPadrao(), c.padrao);
        EXPECT_FALSE(b.conexao.isOpen());
        EXPECT_FALSE(b.conexaoPCASP.isOpen());
    }
    // MS in 2020 counts 9 levels only with the standard revenue chart (its row says so).
    EXPECT_EQ(TPCASP::Create("MS", "2020", b.acesso(), 1)->QuantidadeNiveis(), 9);
    // A value with a quote reaches the reference query as a literal.
    EXPECT_EQ(TPCASP::Create("X'", "2024", b.acesso(), 1)->GetUF_PLANO(), "X'");
}

TEST(PCASP, UnderPcaspByFirstExercise)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("PA", "2014", "S", 1) + cliente("PA", "2014", "N", 2, "1"));
    EXPECT_TRUE(TPCASP::Create("SP", "2014", b.acesso(), 1)->GetUtilizaPcasp());
    EXPECT_FALSE(TPCASP::Create("SP", "2013", b.acesso(), 1)->GetUtilizaPcasp());
    EXPECT_TRUE(TPCASP::Create("GO", "2001", b.acesso(), 1)->GetUtilizaPcasp()); // no row
    // PA in 2014 with the entity under PCASP, although its first exercise is 2015.
    EXPECT_TRUE(TPCASP::Create("PA", "2014", b.acesso(), 1)->GetUtilizaPcasp());
    EXPECT_FALSE(TPCASP::Create("PA", "2014", b.acesso(), 2)->GetUtilizaPcasp());
    EXPECT_TRUE(TPCASP::Create("PA", "2015", b.acesso(), 2)->UtilizaSubdesdobro());
    EXPECT_FALSE(TPCASP::Create("SP", "2024", b.acesso(), 1)->UtilizaSubdesdobro());
    EXPECT_FALSE(TPCASP::Create("PA", "2013", b.acesso(), 2)->UtilizaSubdesdobro());
}

TEST(PCASP, EventVersion)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    auto e = TPCASP::Create("SP", "2024", b.acesso(), 1);
    EXPECT_EQ(e->GetVersaoEventos(), 2700);
    EXPECT_TRUE(e->VersaoEventosMinima(2700));
    EXPECT_FALSE(e->VersaoEventosMinima(2701));

    // A lost connection is no "no": it reaches the caller as the database failure it is.
    if (!b.conexaoPCASP.isOpen())
        b.conexaoPCASP.open();
    const qint64 id = b.conexaoPCASP.selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong();
    {
        platform::db::Connection outra(b.conexaoPCASP.params());
        outra.open();
        platform::db::Query mata(outra, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID");
        mata.setParam("ID", id);
        mata.exec();
    }
    try {
        e->VersaoEventosMinima(1);
        ADD_FAILURE() << "a killed attachment answered";
    } catch (const platform::db::DbError &erro) {
        EXPECT_TRUE(erro.isConnectionLost()) << erro.what();
    }
    b.conexaoPCASP.close();

    // A reference database without the version column, or without the table: false.
    b.conexaoPCASP.open();
    b.conexaoPCASP.executeImmediate("ALTER TABLE VERSAO DROP NROVERSAOEVENTO");
    EXPECT_FALSE(e->VersaoEventosMinima(1));
    if (!b.conexaoPCASP.isOpen())
        b.conexaoPCASP.open();
    b.conexaoPCASP.executeImmediate("DROP TABLE VERSAO");
    EXPECT_FALSE(e->VersaoEventosMinima(1));

    // A reference database that cannot be opened raises too.
    b.conexaoPCASP.close();
    platform::db::ConnectionParams p = b.conexaoPCASP.params();
    p.database = b.ex.folder() + "/nao-existe.fdb";
    b.conexaoPCASP.setParams(p);
    EXPECT_THROW(e->VersaoEventosMinima(1), platform::db::DbError);
}

TEST(PCASP, AssignCopiesEveryAnswerWithoutTheDatabase)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("MG", "2022", "S", 4));
    auto origem = TPCASP::Create("MG", "2022", b.acesso(), 4);
    EXPECT_TRUE(origem->GetUtilizaPcasp()); // asks the reference database once
    b.conexaoPCASP.close();
    std::shared_ptr<IPCASP> copia;
    origem->Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
    EXPECT_EQ(copia->GetUtilizaPlanoPadrao(), origem->GetUtilizaPlanoPadrao());
    EXPECT_EQ(copia->GetUF_RECEITA(), "SP");
    EXPECT_EQ(copia->GetUF_DESPESA(), origem->GetUF_DESPESA());
    EXPECT_EQ(copia->GetUF_PLANO(), origem->GetUF_PLANO());
    EXPECT_EQ(copia->UtilizaNovaEstrutura(), origem->UtilizaNovaEstrutura());
    EXPECT_EQ(copia->QuantidadeNiveis(), origem->QuantidadeNiveis());
    EXPECT_EQ(copia->MascaraReceita(), origem->MascaraReceita());
    EXPECT_EQ(copia->MascaraFonte(), origem->MascaraFonte());
    EXPECT_TRUE(copia->GetUtilizaPcasp()); // cached answer travels with the copy
    EXPECT_FALSE(copia->UtilizaSubdesdobro());
    auto &t = dynamic_cast<TPCASP &>(*copia);
    EXPECT_EQ(t.FiltroFonte(), "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                               "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
    EXPECT_EQ(t.FiltraDB("", "WHERE"), "  WHERE DB = 4 ");
    EXPECT_EQ(t.DataAccess(), dynamic_cast<TPCASP &>(*origem).DataAccess());
    EXPECT_EQ(copia->FiltroFonteCategoria("D", "", grCrecheProprio),
              origem->FiltroFonteCategoria("D", "", grCrecheProprio));
    EXPECT_FALSE(b.conexao.isOpen());
    EXPECT_FALSE(b.conexaoPCASP.isOpen());
    // Assigning over an existing engine overwrites it.
    auto outro = TPCASP::Create("SP", "2024", b.acesso(), 4);
    origem->Assign(outro);
    EXPECT_EQ(outro->GetUF_PLANO(), origem->GetUF_PLANO());
}

TEST(PCASP, LegacyMgSourceFormAndEntityFilter)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("MG", "2017", "S", 1, "11111111/0001-11"));
    auto legado = TPCASP::Create("MG", "2017", b.acesso(), 1, "11111111/0001-11");
    EXPECT_EQ(dynamic_cast<TPCASP &>(*legado).FiltroFonte(), " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
    auto sem = TPCASP::Create("MG", "2017", b.acesso(), 1);
    EXPECT_TRUE(dynamic_cast<TPCASP &>(*sem).FiltroFonte().startsWith("SUBSTRING("));
    auto novo = TPCASP::Create("MG", "2023", b.acesso(), 1, "11111111/0001-11");
    EXPECT_EQ(dynamic_cast<TPCASP &>(*novo).FiltroFonte(),
              " CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
    auto &t = dynamic_cast<TPCASP &>(*novo);
    EXPECT_EQ(t.FiltraDB(" D ", " and "), "  and D.DB = 1 ");
    EXPECT_EQ(dynamic_cast<TPCASP &>(*TPCASP::Create("SP", "2024", b.acesso(), -1)).FiltraDB("D", "AND"), QString());
}

TEST(PCASP, ExpenseAndRevenueAccounts)
{
    BasesPCASP b;
    b.sqlExercicio(
        cliente("SP", "2024", "S", 1)
        + "INSERT INTO TABCATEC_SUB (PK_TABCATEC_SUB, DB, CATECSUB, VALIDO, IMPORTADO, EMPENHO_DEBITO, "
          "CONTA_VARIACAO, CONTA_COMPETEN) VALUES (1, 1, '3.3.90.39.05.01', 'S', 'N', '/*CONTA*/ = 9', '39', '40');\n"
          "INSERT INTO TABCATEC_SUB (PK_TABCATEC_SUB, DB, CATECSUB, VALIDO, IMPORTADO, CONTA_VARIACAO) "
          "VALUES (2, 1, '3.3.90.39.05.02', 'S', 'S', 'imported');\n");
    auto sp = TPCASP::Create("SP", "2024", b.acesso(), 1);
    auto d = sp->RetornaContasDespesa("3.3.90.30.01");
    EXPECT_EQ(d->GetFiltroDebito(), "BALCO LIKE '3311%' OR BALCO LIKE '3312%'");
    EXPECT_EQ(d->GetFiltroCredito(), "BALCO LIKE '2131%'");
    EXPECT_EQ(d->GetContaDebito(), "331110100");
    EXPECT_EQ(d->GetContaCredito(), "213110100");
    EXPECT_EQ(sp->RetornaContasDespesa("3.3.90.31.01")->GetContaDebito(), QString());

    auto rs = TPCASP::Create("RS", "2024", b.acesso(), 1);
    auto r1 = rs->RetornaContasDespesa("3.3.90.30.01");
    EXPECT_EQ(r1->GetFiltroDebito(), "/*conta*/ = '1'"); // the placeholder is case-sensitive
    EXPECT_EQ(r1->GetContaDebito(), "331110199");
    auto r2 = rs->RetornaContasDespesa("3.3.90.39.05.01"); // only in tabcatec_sub
    EXPECT_EQ(r2->GetFiltroDebito(), "BALCO = 9");
    EXPECT_EQ(r2->GetContaDebito(), "39");
    EXPECT_EQ(r2->GetContaCredito(), "40");
    auto r3 = rs->RetornaContasDespesa("3.3.90.39.05.02"); // imported: not taken
    EXPECT_EQ(r3->GetContaDebito(), QString());
    EXPECT_EQ(r3->GetFiltroCredito(), QString());

    auto rec = sp->RetornaContasReceita("1.1.1.2.50.0.1.00.00");
    EXPECT_EQ(rec->GetFILTRO_BALCO_PATRIM_V(), "BALCO LIKE '4112%'");
    EXPECT_EQ(rec->GetFILTRO_BALCO_PATRIM_C(), "BALCO LIKE '1121%'");
    EXPECT_EQ(rec->GetCONTA_BALCO_PATRIM_V(), "411250100");
    EXPECT_EQ(rec->GetCONTA_BALCO_PATRIM_C(), "112110100");
    EXPECT_EQ(sp->RetornaContasReceita("9.9.9.9")->GetCONTA_BALCO_PATRIM_V(), QString());
    EXPECT_EQ(sp->TamanhoSubdesdobro("RO"), 6);
    EXPECT_EQ(sp->TamanhoSubdesdobro("to"), 8);
    EXPECT_EQ(sp->TamanhoSubdesdobro("XX"), 0);
}

TEST(PCASP, CounterpartAccount)
{
    BasesPCASP b;
    b.sqlExercicio(cliente("SP", "2024", "S", 1));
    auto e = TPCASP::Create("SP", "2024", b.acesso(), 1);
    // Groups of 2023, ordered 01 (D), 02 (C), 03 (D, last).
    EXPECT_EQ(e->RetornaContraPartida("211110101"), "211110102");
    EXPECT_EQ(e->RetornaContraPartida("211110102"), QString()); // credit row
    EXPECT_EQ(e->RetornaContraPartida("213110101"), QString()); // last row: no counterpart
    EXPECT_EQ(e->RetornaContraPartida("111110101"), QString()); // not of group 2
    EXPECT_EQ(e->RetornaContraPartida("999"), QString());
}
