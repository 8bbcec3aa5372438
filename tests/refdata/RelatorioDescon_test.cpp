// The source-detail consistency report: extra-budget fichas completed from the fichas
// linked to them, the headings with their ficha lines, the divergences with their advice.
#include "QtPrint.h"
#include "VerificadorDeTeste.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The registries every complete ficha below refers to.
void registros(const TestDatabase &db)
{
    // Everything is entered under DB 1, and the helpers below write their rows under DB 1 too.
    // Their fixed or default values come from here: VINGRUPO '110' with VINCODIGO '0001', FONRO
    // 100 and FONTE_STN '1.500'. Change a code here and the helpers' defaults must follow.
    db.runSql(QStringLiteral("INSERT INTO VINGRUPO (DB, VINGRUPO) VALUES (1, '110');\n"
                             "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO) VALUES (1, '110', '0001');\n"
                             "INSERT INTO FONINDUSO (DB, FONINDUSO) VALUES (1, '0');\n"
                             "INSERT INTO FONGRUPO (DB, FONGRUPO) VALUES (1, '1');\n"
                             "INSERT INTO FONCODIGO (DB, FONGRUPO, FONCODIGO) VALUES (1, '1', '01');\n"
                             "INSERT INTO FONTE_STN (DB, FONTE_STN) VALUES (1, '1.500');\n"
                             "INSERT INTO FONRO (DB, FONRO) VALUES (1, 100);\n"));
}

// A ficha (RECDIS or DESDIS) complete unless its values say otherwise.
QString ficha(const char *tabela, int numero, const char *extra, const char *fichaExtra, const char *iduso,
              const char *grupo, const char *codigo, const char *vincodigo = "'0001'", const char *stn = "'1.500'",
              const char *balco = "'2188'")
{
    // Only RECDIS rows carry CODRE. The column name and its value are two separate insertions, %2
    // and %4, each bringing its own comma, so both must be filled or both empty; otherwise the
    // column list and the value list no longer match in length.
    const bool receita = QLatin1String(tabela) == QLatin1String("RECDIS");
    // The values are pasted as SQL text, so the caller writes NULL or a quoted literal such as
    // '01' with its quotes; the exception is EXTRA, quoted by the template itself. FONRO 100 and
    // VINGRUPO '110' cannot be chosen, which is why some tests follow the insert with an UPDATE.
    // The three arg calls fill %1 and %2, then %3, then %4 to %12, so their order must match the
    // numbering.
    return QStringLiteral("INSERT INTO %1 (DB, FICHA, %2EMPRESA, EXTRA, FICHA_EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, "
                          "FONRO, VINGRUPO, VINCODIGO, FONTE_STN, BALCO) VALUES (1, %3, %4 1, '%5', %6, %7, %8, %9, "
                          "100, '110', %10, %11, %12);\n")
        .arg(QString::fromLatin1(tabela), receita ? QStringLiteral("CODRE, ") : QString())
        .arg(numero)
        .arg(receita ? QStringLiteral("'1.1',") : QString(), QString::fromLatin1(extra),
             QString::fromLatin1(fichaExtra), QString::fromLatin1(iduso), QString::fromLatin1(grupo),
             QString::fromLatin1(codigo), QString::fromLatin1(vincodigo), QString::fromLatin1(stn),
             QString::fromLatin1(balco));
}

// Writes the EXTRA row that a ficha points to through its fichaExtra argument: ficha 9001 with
// "700" is linked to extraBudget(700, ...). Values are SQL text here as well, so a string needs
// its own quotes. Unlike in ficha, FONRO is a parameter, because the tests need rows where it is
// missing.
QString extraBudget(int numero, const char *iduso, const char *grupo, const char *codigo, const char *fonro,
                    const char *vincodigo = "'0001'", const char *stn = "'1.500'", const char *balco = "'2188'")
{
    // The number takes %1 and the seven strings take %2 to %8 in the order of the columns. EMPRESA
    // is 1 here and in ficha, so linked rows belong to the same entity.
    return QStringLiteral("INSERT INTO EXTRA (DB, EMPRESA, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, "
                          "VINCODIGO, FONTE_STN, BALCO) VALUES (1, 1, %1, %2, %3, %4, %5, '110', %6, %7, %8);\n")
        .arg(numero)
        .arg(QString::fromLatin1(iduso), QString::fromLatin1(grupo), QString::fromLatin1(codigo),
             QString::fromLatin1(fonro), QString::fromLatin1(vincodigo), QString::fromLatin1(stn),
             QString::fromLatin1(balco));
}

} // namespace

TEST(RelatorioDescon, FichasCompletasRelatorioVazio)
{
    VerificadoresDeTeste vs;
    registros(vs.db());
    // Ficha 9001 agrees with 700 in all its parts, so neither a blank nor a divergence can be
    // reported. Row 701 differs from a plain complete one in two values together, a NULL STN
    // source and the account '3211'; with the default '2188' it would be listed, as 705 is in the
    // sections test below.
    vs.db().runSql(extraBudget(700, "0", "'1'", "'01'", "100") + ficha("RECDIS", 1, "N", "NULL", "0", "'1'", "'01'")
                   + ficha("RECDIS", 9001, "S", "700", "0", "'1'", "'01'")
                   + ficha("DESDIS", 10, "N", "NULL", "0", "'1'", "'01'")
                   // Not a budget ficha nor one of 9000 on: not looked at.
                   + ficha("RECDIS", 5000, "S", "NULL", "NULL", "NULL", "NULL", "NULL")
                   // An extra-budget ficha of account 3211 needs no STN source.
                   + extraBudget(701, "0", "'1'", "'01'", "100", "'0001'", "NULL", "'3211'"));
    // The year 2024 turns on the STN and surplus sections, and SP and RO have sections of their
    // own, so the empty list shows that complete data passes those checks too, not merely that
    // they were skipped.
    for (const char *uf : {"SP", "RO", "MG"}) {
        TVerificacoesCadastro &v = vs(QString::fromLatin1(uf), u"2024"_s);
        EXPECT_EQ(v.RelatorioDescon().VERIFICACOES_DESCON_DETALHE(), QStringList()) << uf;
        // The report has to close the connection by itself; nothing in the test closes it between
        // the two expectations.
        EXPECT_FALSE(v.Conexao().isOpen());
    }
}

TEST(RelatorioDescon, CompletaAsFichasExtras)
{
    VerificadoresDeTeste vs;
    registros(vs.db());
    // A part counts as missing when it is NULL or an empty string: 700 has '' as its FONCODIGO and
    // still receives '01'. In 703 the SQL literal '1''X' stands for the value 1'X, which would
    // break an UPDATE built by pasting it between quotes.
    vs.db().runSql(
        // 700 takes every part from its revenue ficha; 701 keeps its own group.
        extraBudget(700, "NULL", "NULL", "''", "NULL") + ficha("RECDIS", 9001, "S", "700", "0", "'1'", "'01'")
        + extraBudget(701, "NULL", "'2'", "'01'", "100")
        + ficha("RECDIS", 9002, "S", "701", "0", "'1'", "'01'")
        // 702 is linked to an expense ficha only.
        + extraBudget(702, "NULL", "NULL", "NULL", "NULL")
        + ficha("DESDIS", 9003, "S", "702", "0", "'1'", "'01'")
        // A quote in a value goes in bound, as it is.
        + extraBudget(703, "NULL", "NULL", "NULL", "100") + ficha("DESDIS", 9006, "S", "703", "0", "'1''X'", "'01'"));
    TVerificacoesCadastro &v = vs(u"SP"_s, u"2018"_s);
    // The returned lines are ignored on purpose of the check: 701 and its ficha 9002 still differ
    // in FONGRUPO, '2' against '1', and that belongs to the report. What matters here is what the
    // call writes into EXTRA before returning.
    v.RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    // Row 701 shows the rule of completion: its NULL FONINDUSO becomes 0 from ficha 9002, while
    // its own group '2' is not overwritten by that ficha's '1'. Row 702 shows that an expense
    // ficha serves as the source when no revenue ficha is linked.
    EXPECT_EQ(vs.db().select(u"SELECT EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO FROM EXTRA ORDER BY EXTRA"_s),
              (QList<QVariantList>{{700, 0, u"1"_s, u"01"_s, 100},
                                   {701, 0, u"2"_s, u"01"_s, 100},
                                   {702, 0, u"1"_s, u"01"_s, 100},
                                   {703, 0, u"1'X"_s, u"01"_s, 100}}));
}

TEST(RelatorioDescon, CadaSecaoComSuasLinhas)
{
    VerificadoresDeTeste vs;
    registros(vs.db());
    // Each defect is placed so that it lands in known sections. NULL, '' and the two blanks put
    // into ficha 30's VINGRUPO all count as empty. Ficha 9005 appears twice, under the empty group
    // and among the divergences. Of the three bank account details, number 1 lacks the STN source
    // and number 2 has ISF 'P'; number 3 has neither defect and must stay out.
    vs.db().runSql(
        // Revenue ficha 1 lacks every part, ficha 2 is complete; 5000 is not looked at.
        ficha("RECDIS", 1, "N", "NULL", "NULL", "NULL", "''", "NULL", "NULL")
        + ficha("RECDIS", 2, "N", "NULL", "0", "'1'", "'01'")
        + ficha("RECDIS", 5000, "S", "NULL", "NULL", "NULL", "NULL")
        + QStringLiteral("UPDATE RECDIS SET VINGRUPO = NULL WHERE FICHA = 1;\n")
        // Expense ficha 30 lacks its use indicator, code and application code.
        + ficha("DESDIS", 30, "N", "NULL", "NULL", "'1'", "NULL", "NULL")
        + QStringLiteral("UPDATE DESDIS SET VINGRUPO = '  ' WHERE FICHA = 30;\n")
        // A revenue ficha that differs from its extra-budget ficha.
        + extraBudget(701, "0", "'2'", "'01'", "100")
        + ficha("RECDIS", 9002, "S", "701", "0", "'1'", "'01'")
        // Expense fichas: 9004 differs in its code, 9005 in its application code and lacks a group.
        + extraBudget(703, "0", "'1'", "'02'", "100") + ficha("DESDIS", 9004, "S", "703", "0", "'1'", "'01'")
        + extraBudget(704, "0", "'1'", "'01'", "100", "'0002'")
        + ficha("DESDIS", 9005, "S", "704", "0", "NULL", "'01'")
        // STN sources missing: an extra-budget ficha, an extra-budget expense ficha.
        + extraBudget(705, "0", "'1'", "'01'", "100", "'0001'", "NULL")
        + ficha("DESDIS", 20, "S", "NULL", "0", "'1'", "'01'", "'0001'", "NULL")
        + QStringLiteral(
            "INSERT INTO DESCON (PK_DESCON, DB, CONTA, EMPRESA) VALUES (1, 1, 'C1', 1);\n"
            "INSERT INTO DESCON_DETALHE (DB, FK_DESCON, CONTA, CONTADNUM, FONTE_STN, ISF, BALCO_TCE, BALCO_ZOLV) "
            "VALUES (1, 1, 'C1', 1, NULL, 'N', '1111', '11110101');\n"
            "INSERT INTO DESCON_DETALHE (DB, FK_DESCON, CONTA, CONTADNUM, FONTE_STN, ISF, BALCO_TCE, BALCO_ZOLV) "
            "VALUES (1, 1, 'C1', 2, '1.500', 'P', '1111', '31140101');\n"
            "INSERT INTO DESCON_DETALHE (DB, FK_DESCON, CONTA, CONTADNUM, FONTE_STN, ISF, BALCO_TCE, BALCO_ZOLV) "
            "VALUES (1, 1, 'C1', 3, '1.500', 'N', '1111', '31140102');\n"
            "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, IDENTIFICADOR_SUP_FINAN) VALUES (1, '1111', 'A', 'F');\n"));
    const QString ficha1 = QStringLiteral("Ficha n.º 1 --- Entidade: 1");
    const QString ficha30 = QStringLiteral("Ficha n.º 30 --- Entidade: 1");
    // The order is part of the expectation: revenue blanks, revenue divergences, the same two for
    // expenses, then the STN sections and the surplus one. A ficha lacking several parts is
    // repeated under each heading. Trailing blanks and the \r\n inside a line are compared too,
    // and a divergence with its advice is a single list entry. The revenue divergence for 9002
    // carries no advice, while the expense ones do.
    const QStringList esperado{
        u"As seguintes fichas de receita estão com a fonte iduso vazio !!!"_s,
        ficha1,
        u"As seguintes fichas de receita estão com a fonte grupo vazio !!!"_s,
        ficha1,
        u"As seguintes fichas de receita estão com a fonte código vazio !!!"_s,
        ficha1,
        u"As seguintes fichas de receita estão com a vínculo grupo vazio !!!"_s,
        ficha1,
        u"As seguintes fichas de receita estão com a vínculo código vazio !!!"_s,
        ficha1,
        u"Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes fichas de receita !!!"_s,
        u"Ficha Rec. n.º 9002 --- Ficha Extra: 701 --- Entidade: 1  \r\n"_s,
        u"As seguintes fichas de despesa estão com a fonte iduso vazio !!!"_s,
        ficha30,
        u"As seguintes fichas de despesa estão com a fonte grupo vazio !!!"_s,
        u"Ficha n.º 9005 --- Entidade: 1"_s,
        u"As seguintes fichas de despesa estão com a fonte código vazio !!!"_s,
        ficha30,
        u"As seguintes fichas de despesa estão com a vínculo grupo vazio !!!"_s,
        ficha30,
        u"As seguintes fichas de despesa estão com a vínculo código vazio !!!"_s,
        ficha30,
        u"Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes fichas de despesa !!!"_s,
        u"Ficha Desp. n.º 9004 --- Ficha Extra: 703 --- Entidade: 1  \r\nSolução Ficha Desp. n° 9004 - Verrifique, os "
        "dados do FONCODIGO da Ficha e da Ficha Extra, os mesmo estão em desacordo. FONCODIGO Ficha: 01, Ficha Extra: "
        "02\r\n"_s,
        u"Ficha Desp. n.º 9005 --- Ficha Extra: 704 --- Entidade: 1  \r\nSolução Ficha Desp. n° 9005 - Verrifique, os "
        "dados do VINCODIGO da Ficha e da Ficha Extra, os mesmo estão em desacordo. VINCODIGO Ficha: 0001, Ficha "
        "Extra: 0002\r\nInforme o FONGRUPO nos dados da Ficha, em: menu Despesa -> 5 - Fichas de Despesa -> 1 - "
        "Manutenção de Ficha \r\n"_s,
        u"As seguintes Fichas Extras estão com a Fonte STN vazia!!! "_s,
        u"Extra n.º 705 --- Entidade: 1"_s,
        u"As seguintes Fichas Extras de Receitas estão com a Fonte STN vazia!!! "_s,
        ficha1,
        u"As seguintes Fichas Extras de Despesas estão com a Fonte STN vazia!!! "_s,
        u"Ficha n.º 20 --- Entidade: 1"_s,
        u"Detalhamentos de Contas Bancárias estão com a Fonte STN vazia!!! "_s,
        u"Solução: Informe a Fonte STN para o Detalhamento da Conta através do cadastro de Conta Bancária."_s,
        u"Conta n.º C1 --- Entidade: 1"_s,
        u"ERRO: Existe Detalhamento de Aplicação Financeira (Conta Bancária) ou sua Conta Contábil com "
        "\"Identificador Superávit Financeiro\" igual a \"P\" "_s,
        u"A partir de 2023 não é mais permitido!"_s,
        u"Conta Bancária n.º C1 --- Detalhamento Número: 2"_s,
    };
    const QStringList r = vs(u"PR"_s, u"2024"_s).RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    // Running to the longer of the two lists, with value() giving an empty string past the end,
    // makes a missing or surplus line show up as a mismatch at its index instead of reading out of
    // range.
    for (int i = 0; i < std::max(r.size(), esperado.size()); ++i)
        EXPECT_EQ(r.value(i), esperado.value(i)) << "line " << i;
    // The STN sections wait for 2019; the surplus one for 2023, and never runs in MG.
    EXPECT_FALSE(vs(u"PR"_s, u"2018"_s)
                     .RelatorioDescon()
                     .VERIFICACOES_DESCON_DETALHE()
                     .contains(u"Conta n.º C1 --- Entidade: 1"_s));
    // The same data and year in MG keep the bank account line of the STN section but drop the line
    // for detail 2, so the state alone decides the surplus section.
    const QStringList mg = vs(u"MG"_s, u"2024"_s).RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    EXPECT_TRUE(mg.contains(u"Conta n.º C1 --- Entidade: 1"_s));
    EXPECT_FALSE(mg.contains(u"Conta Bancária n.º C1 --- Detalhamento Número: 2"_s));
}

TEST(RelatorioDescon, SecoesDeROEDeSP)
{
    VerificadoresDeTeste vs;
    registros(vs.db());
    // The statement order matters. The UPDATEs without a WHERE run while ficha 3 is the only
    // RECDIS row and ficha 4 the only DESDIS row; moved after the later inserts, the first would
    // also clear 9010 and leave 710 nothing to take its FONRO from. The last UPDATE then clears
    // 9011, whose value must come back from 711.
    vs.db().runSql(
        ficha("RECDIS", 3, "N", "NULL", "0", "'1'", "'01'") + QStringLiteral("UPDATE RECDIS SET FONRO = NULL;\n")
        + ficha("DESDIS", 4, "N", "NULL", "0", "'1'", "'01'")
        + QStringLiteral("UPDATE DESDIS SET VINGRUPO = '001', VINCODIGO = '001';\n"
                         "INSERT INTO VINGRUPO (DB, VINGRUPO) VALUES (1, '001');\n")
        // FONRO kept in step: the extra-budget ficha lacks it, or its revenue ficha does.
        + extraBudget(710, "0", "'1'", "'01'", "NULL") + ficha("RECDIS", 9010, "S", "710", "0", "'1'", "'01'")
        + extraBudget(711, "0", "'1'", "'01'", "100") + ficha("RECDIS", 9011, "S", "711", "0", "'1'", "'01'")
        + QStringLiteral("UPDATE RECDIS SET FONRO = NULL WHERE FICHA IN (3, 9011);\n"));
    // Ficha 3 has no linked extra-budget ficha, so its empty FONRO cannot be filled and is
    // reported. Ficha 4 with 001 001 is not mentioned in RO.
    const QStringList ro = vs(u"RO"_s, u"2018"_s).RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    EXPECT_EQ(ro, QStringList({u"As seguintes fichas de receita estão com a fonte detalhada vazia !!!"_s,
                               u"Ficha n.º 3 --- Entidade: 1"_s}));
    EXPECT_EQ(vs.db().select(u"SELECT EXTRA, FONRO FROM EXTRA ORDER BY EXTRA"_s),
              (QList<QVariantList>{{710, 100}, {711, 100}}));
    // Copying goes both ways: 710 took 100 from 9010, and 9011 took 100 from 711.
    EXPECT_EQ(vs.db().select(u"SELECT FICHA, FONRO FROM RECDIS WHERE FICHA >= 9000 ORDER BY FICHA"_s),
              (QList<QVariantList>{{9010, 100}, {9011, 100}}));
    // This runs on the data the RO report left behind. Ficha 3 still has no FONRO, yet SP does not
    // list it; the 001 001 link of ficha 4 is reported instead.
    const QStringList sp = vs(u"SP"_s, u"2018"_s).RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    EXPECT_EQ(sp, QStringList({u"As seguintes fichas de despesa estão com a vínculo 001 001. Este vínculo é inválido "
                               "para o AUDESP !!!"_s,
                               u"Ficha n.º 4 --- Entidade: 1"_s}));
}

TEST(RelatorioDescon, ParametroLidoACadaRelatorioEEscritaSoNaEntidade)
{
    VerificadoresDeTeste vs;
    registros(vs.db());
    // The second EXTRA row repeats EMPRESA 1 and number 710 under DB 2 and omits FONRO, leaving it
    // NULL. An update that filtered on entity and number but not on DB would change both rows.
    vs.db().runSql(extraBudget(710, "0", "'1'", "'01'", "NULL")
                   + ficha("RECDIS", 9010, "S", "710", "0", "'1'", "'01'")
                   // The same extra-budget ficha of the same entity code in another database number.
                   + QStringLiteral("INSERT INTO EXTRA (DB, EMPRESA, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
                                    "VINCODIGO, FONTE_STN, BALCO) VALUES (2, 1, 710, 0, '1', '01', '110', '0001', "
                                    "'1.500', '2188');\n"
                                    "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (2, 2, 'SP', '2024', "
                                    "'2');\n"));
    vs.db().runSql(QStringLiteral("UPDATE CADCLI SET EST = 'SP', MEXER = '2024';"));
    // The checker is built directly and kept for both reports, since the test is about one object
    // seeing a setting that changes during its life. The last argument is the DB number.
    TVerificacoesCadastro v(nullptr, QString(), vs.db().path(), QString(), false, 1);
    v.RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    // Without the switch the detailed source is left alone.
    EXPECT_EQ(vs.db().select(u"SELECT DB, FONRO FROM EXTRA ORDER BY DB"_s),
              (QList<QVariantList>{{1, QVariant()}, {2, QVariant()}}));
    // The switch is inserted after the first report of the same checker. A value remembered from
    // construction or from that first run would leave FONRO NULL and fail the next expectation,
    // where DB 1 gets 100 and DB 2 stays untouched.
    vs.db().runSql(QStringLiteral("INSERT INTO CONFIG_ZOLV (DB, MODULO, PARAMETRO, VALOR) VALUES (1, 'CONTAS', "
                                  "'HABIL_FONRO', 'S');"));
    v.RelatorioDescon().VERIFICACOES_DESCON_DETALHE();
    EXPECT_EQ(vs.db().select(u"SELECT DB, FONRO FROM EXTRA ORDER BY DB"_s),
              (QList<QVariantList>{{1, 100}, {2, QVariant()}}));
}
