// Code-list picker from 2021: the refusal rules of OK by list kind and exercise, and the
// code-prefix and description searches.
#include "PassosUsuario.h"
#include "RelacaoTeste.h"
#include "TitulosGrade.h"

#include "relationscreens/FLista2021.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

// Both messages are compared character by character, the two carriage returns in the second
// included, so a change of wording in the picker must be made here too.
const QString kAnalitica = QStringLiteral("Selecione uma Categoria da Despesa Analítica!");
const QString kSintetico = QStringLiteral("Atenção!\r\rCódigo Sintético no MERAX!");

// Reads the records by index, in the dataset's own order, so the comparisons below check the order
// of the rows as well as which ones the searches leave.
QStringList codigosVisiveis(TFLista2021 &p)
{
    QStringList out;
    for (int i = 0; i < p.cdsDados().recordCount(); ++i)
        out << p.cdsDados().recordAt(i).text(QStringLiteral("CODIGO"));
    return out;
}

} // namespace

// A fresh picker is opened for each case, because an accepted OK closes it. The same list serves
// both years, so 44900000 being refused in 2023 and accepted in 2024 comes from the year alone.
TEST(FLista2021, OkRefusesSyntheticRevenueAndNonAnalyticExpenseCodes)
{
    const struct
    {
        int ano;
        bool despesa;
        const char *codigo;
        // True when OK must answer with a warning and leave the picker open.
        bool recusa;
    } casos[] = {
        {2023, false, "1112500100", true}, // revenue code ending in 0
        {2023, false, "1112500101", false}, {2023, true, "33903000", true}, // 7-8 "00", others share 339030
        {2023, true, "33904000", false}, // 7-8 "00", alone under 339040
        {2023, true, "33903001", false}, // 7-8 not "00"
        {2023, true, "44900000", true}, // 5-8 "0000" before 2024
        {2024, true, "44900000", false}, // 2024: alone under 4490
        {2024, true, "33900000", true}, // 2024: others under 3390
    };
    // One fixture and one list file per year; the inner loop skips the cases of the other year.
    for (int ano : {2023, 2024}) {
        RelacaoTeste t(ano);
        t.escreveLista(QStringLiteral("LISTA.XML"), {{1, u"1112500100"_s, u"IPTU"_s},
                                                     {1, u"1112500101"_s, u"IPTU PRINCIPAL"_s},
                                                     {1, u"33903000"_s, u"MATERIAL"_s},
                                                     {1, u"33903001"_s, u"COMBUSTIVEL"_s},
                                                     {1, u"33904000"_s, u"TIC"_s},
                                                     {1, u"44900000"_s, u"INVESTIMENTOS"_s},
                                                     {1, u"33900000"_s, u"APLICACOES"_s}});
        for (const auto &c : casos) {
            if (c.ano != ano)
                continue;
            SCOPED_TRACE(c.codigo);
            ScriptedUi ui(t.ctx);
            TFLista2021 p(t.ctx, ano);
            p.Arquivo = t.pastaListas + QStringLiteral("LISTA.XML");
            // Revenue cases leave the kind untouched, so they also check what the picker assumes
            // when no kind is set.
            if (c.despesa)
                p.setTipoArquivo(QStringLiteral("DESPESA"));
            comoUsuario::ativa(p);
            ASSERT_TRUE(passos::clicaLinhaQueMostra(p.DBGrid1, QString::fromLatin1(c.codigo)));
            // The answer is queued before the press because the warning comes up during it.
            // Accepted cases queue none, and the empty call list further down proves that no
            // message appeared.
            if (c.recusa)
                ui.answerMessage(Button::Ok);
            comoUsuario::pressiona(p.btnOK);
            EXPECT_EQ(p.result(), c.recusa ? 0 : int(QDialog::Accepted));
            EXPECT_EQ(p.isVisible(), c.recusa);
            if (c.recusa) {
                ASSERT_EQ(ui.calls().size(), 1);
                EXPECT_EQ(ui.calls().at(0).text, c.despesa ? kAnalitica : kSintetico);
                EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Warning);
            } else {
                EXPECT_TRUE(ui.calls().isEmpty());
                // The chosen code must still be readable after the picker has closed, which is
                // when a caller asks for it.
                EXPECT_EQ(p.codigoAtual(), QString::fromLatin1(c.codigo));
            }
        }
    }
}

// The relation screen puts its account's code into the search before the picker shows: the
// counts of the expense rule are still taken on the whole list, not on what that search found.
TEST(FLista2021, TheSearchSetBeforeShowingLeavesTheWholeListToTheExpenseRule)
{
    // In 31900000000 digits 5 to 8 are "0000" and two other codes share 3190, so it must be
    // refused. 31901300000 has "00" in digits 7 and 8 but is alone under 319013, so it passes.
    RelacaoTeste t(2024);
    t.escreveLista(QStringLiteral("LISTA.XML"), {{1, u"31900000000"_s, u"APLICACOES DIRETAS"_s},
                                                 {1, u"31901100000"_s, u"VENCIMENTOS"_s},
                                                 {1, u"31901300000"_s, u"OBRIGACOES PATRONAIS"_s}});
    ScriptedUi ui(t.ctx);
    TFLista2021 p(t.ctx, 2024);
    p.Arquivo = t.pastaListas + QStringLiteral("LISTA.XML");
    p.setTipoArquivo(QStringLiteral("DESPESA"));
    p.edCodigo->setText(QStringLiteral("331901")); // the relation screen's search, set before the show: finds nothing
    comoUsuario::ativa(p);
    // Ten of the eleven digits are enough to leave 31900000000 as the current row. Counted on this
    // narrowed list it would look alone under 3190 and be accepted, which is what the refusal
    // below rules out.
    comoUsuario::digita(p.edCodigo, QStringLiteral("3190000000"));
    ASSERT_EQ(p.codigoAtual(), QStringLiteral("31900000000"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(p.btnOK);
    EXPECT_TRUE(p.isVisible());
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, kAnalitica);
    comoUsuario::digita(p.edCodigo, QStringLiteral("3190130000"));
    comoUsuario::pressiona(p.btnOK);
    EXPECT_EQ(p.result(), int(QDialog::Accepted));
}

// Walks one picker through both searches in sequence; each step starts from the text the previous
// one left, so the order of the steps matters.
TEST(FLista2021, SearchesByCodePrefixAtEachKeyAndByDescriptionOnEnter)
{
    RelacaoTeste t(2023);
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), {{1, u"33903001"_s, u"Combustíveis e Lubrificantes"_s},
                                                              {1, u"33903002"_s, u"Gêneros de Alimentação"_s},
                                                              {1, u"33904001"_s, u"Locação de Software"_s},
                                                              {1, u"44905201"_s, u"Equipamentos de Processamento"_s}});
    ScriptedUi ui(t.ctx);
    TFLista2021 p(t.ctx, 2023);
    p.Arquivo = t.pastaListas + QStringLiteral("MERAX_DESPESA_2023.XML");
    p.setTipoArquivo(QStringLiteral("DESPESA"));
    p.edCodigo->setText(QStringLiteral("3390")); // set by the relation screen before the show: the search survives it
    comoUsuario::ativa(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    EXPECT_EQ(titulos::ilegiveis(p.DBGrid1, QStringLiteral("FLista2021")), QStringList());
    // The prefix 3390 keeps three of the four codes; 44905201 falls out.
    EXPECT_EQ(codigosVisiveis(p), QStringList({u"33903001"_s, u"33903002"_s, u"33904001"_s}));

    // The keys are added to the text already there: 3390 becomes 339030, which drops 33904001.
    comoUsuario::teclas(p.edCodigo, QStringLiteral("30"));
    EXPECT_EQ(codigosVisiveis(p), QStringList({u"33903001"_s, u"33903002"_s}));
    comoUsuario::teclas(p.edCodigo, QStringLiteral("x")); // digits only
    EXPECT_EQ(p.edCodigo->text(), QStringLiteral("339030"));

    // The description narrows only on Enter, whatever the letter case.
    comoUsuario::digita(p.edPesquisa, QStringLiteral("gÊNEROS"), {}, false);
    EXPECT_EQ(codigosVisiveis(p), QStringList({u"33903001"_s, u"33903002"_s}));
    comoUsuario::tecla(p.edPesquisa, Qt::Key_Return);
    // Both searches hold together: of the two codes under 339030, one has the typed word in its
    // description. The typed text has the opposite case in every letter up to the accented one, so
    // accents must fold too.
    EXPECT_EQ(codigosVisiveis(p), QStringList({u"33903002"_s}));

    // Text that would mean something in a filter expression is only text.
    comoUsuario::digita(p.edCodigo, QString());
    // The code search was emptied first, so the empty result below can come from the description
    // alone. Had the quotes reached a filter expression, the always-true condition would have
    // shown rows.
    comoUsuario::digita(p.edPesquisa, QStringLiteral("' OR '1'='1"), {}, false);
    comoUsuario::pressiona(p.BitPesquisar);
    EXPECT_TRUE(codigosVisiveis(p).isEmpty());

    // Nothing shown: OK closes with no code.
    comoUsuario::pressiona(p.btnOK);
    // No answer is queued: with no current row the refusal rules are not applied and no message is
    // expected.
    EXPECT_EQ(p.result(), int(QDialog::Accepted));
    EXPECT_TRUE(p.codigoAtual().isEmpty());
}
