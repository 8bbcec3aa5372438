/*
 * Exercises the print-log screen over four seeded rows, one of them belonging to another SISTEMA.
 * The screen stays open only when the UTILIZA_LOG_IMP setting is 'S', so the tests that list rows
 * call ativa first. They then read the result through protocolos, whose ordered list of PROTOCOLO
 * values checks the filter and the sort at once.
 */
#include "LookupFixture.h"
#include "TitulosGrade.h"
#include "usuario/ComoUsuario.h"

#include "components/LogImp.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

class LogImpressao : public LookupFixture
{
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        // By date the ZOLV8 rows run P2 (5 March), P1 (1 March), P3 (10 February). P9 is newer
        // than all of them but belongs to FOLHA, so it would head the list if the SISTEMA
        // condition were lost.
        db.runSql(QStringLiteral(
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmconsolidacaoDespesaCat1', 'Despesa autorizada', 'joao', '2024-03-01', 'P1');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmconsolidacaocomparaReceita', 'Receita d''água', 'maria', '2024-03-05', 'P2');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmconsolidacaoDespesaCat1', 'Despesa por fonte', 'maria', '2024-02-10', 'P3');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('FOLHA', 'frmconsolidacaoDespesaCat1', 'Despesa de outro programa', 'joao', '2024-03-09', 'P9');"));
    }
    void ativa()
    {
        // The seeded database alone leaves the log disabled, as the first pass of the test below
        // shows.
        db.runSql(QStringLiteral(
            "INSERT INTO CONFIG_ZOLV (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'UTILIZA_LOG_IMP', 'S');"));
    }
    static QStringList protocolos(TfrmLogImp &f)
    {
        QStringList r;
        for (int i = 0; i < f.cdsLog.recordCount(); ++i)
            r << f.cdsLog.recordAt(i).text(QStringLiteral("PROTOCOLO"));
        return r;
    }
};

TEST_F(LogImpressao, DisabledLogSaysSoAndCloses)
{
    // The empty value stands for no setting row at all. It has to come first: both passes share
    // one database, and the 'N' row inserted by the second would still be there.
    for (const char *valor : {"", "N"}) {
        SCOPED_TRACE(valor);
        if (*valor)
            db.runSql(QStringLiteral(
                "INSERT INTO CONFIG_ZOLV (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'UTILIZA_LOG_IMP', 'N');"));
        ui.answerMessage(platform::ui::Button::Ok);
        TfrmLogImp f(ctx, *conn);
        f.open(); // it closes at once: never waits to be exposed
        ASSERT_FALSE(ui.calls().isEmpty());
        // The calls add up over the two passes, hence last() and not the first entry.
        EXPECT_EQ(ui.calls().last().text,
                  QStringLiteral("O log de impressão esta desativado nas Configurações Gerais!"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.isHidden(); }));
        EXPECT_EQ(f.result(), QDialog::Rejected);
        // The log query must not have been opened when the setting is off.
        EXPECT_FALSE(f.cdsLog.isActive());
    }
}

TEST_F(LogImpressao, ListsThisModulesRowsNewestFirstNarrowedByOrigin)
{
    ativa();
    TfrmLogImp todos(ctx, *conn);
    EXPECT_EQ(todos.windowTitle(), QStringLiteral("Log de impressão de documentos"));
    mostra(todos);
    EXPECT_EQ(titulos::ilegiveis(todos.DBGrid1, QStringLiteral("LogImp")), QStringList());
    EXPECT_EQ(protocolos(todos), (QStringList{u"P2"_s, u"P1"_s, u"P3"_s}));
    comoUsuario::pressiona(todos.BtnSair);
    EXPECT_EQ(todos.result(), QDialog::Rejected);

    TfrmLogImp despesa(ctx, *conn);
    // The blanks around the origin show that it is trimmed before the comparison, as the stored
    // values have none.
    despesa._Origem = QStringLiteral(" frmconsolidacaoDespesaCat1 ");
    mostra(despesa);
    EXPECT_EQ(protocolos(despesa), (QStringList{u"P1"_s, u"P3"_s}));
    // The filters keep the origin.
    comoUsuario::digita(despesa.edUser, QStringLiteral("maria"));
    comoUsuario::pressiona(despesa.BtnLocalizar);
    EXPECT_EQ(protocolos(despesa), QStringList{u"P3"_s});
}

TEST_F(LogImpressao, FiltersByDescriptionUserAndPeriod)
{
    ativa();
    TfrmLogImp f(ctx, *conn);
    mostra(f);
    struct Caso
    {
        // Dates are typed as eight digits, day, month, year, without separators.
        const char *descricao, *usuario, *de, *ate;
        QStringList esperados;
    };
    // The period from 1 February to 1 March keeps P1, dated on its last day, so the upper end is
    // inclusive. "jo" finds joao, so the user matches on part of the name.
    const QList<Caso> casos{
        {"d'água", "", "", "", {u"P2"_s}}, // a quote is text, not SQL
        {"Despesa", "", "", "", {u"P1"_s, u"P3"_s}},
        {"despesa", "", "", "", {}}, // case as typed
        {"", "jo", "", "", {u"P1"_s}},
        {"", "", "01022024", "01032024", {u"P1"_s, u"P3"_s}},
        {"", "", "05032024", "", {u"P2"_s}}, // only the first date: that day
        {"", "", "", "01032024", {u"P2"_s, u"P1"_s, u"P3"_s}}, // only the second: no date condition
        {"Despesa", "maria", "01012024", "31122024", {u"P3"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao + std::string("|") + c.usuario + "|" + c.de + "|" + c.ate);
        // All four fields are typed again for each case, empty ones too, because the same screen
        // is reused and would keep the previous case's filters.
        comoUsuario::digita(f.edDescr, QString::fromUtf8(c.descricao));
        comoUsuario::digita(f.edUser, QString::fromUtf8(c.usuario));
        comoUsuario::digita(f.mskD1, QString::fromLatin1(c.de));
        comoUsuario::digita(f.mskD2, QString::fromLatin1(c.ate));
        comoUsuario::pressiona(f.BtnLocalizar);
        EXPECT_EQ(protocolos(f), c.esperados);
    }

    // A date that is no date is an error, and the list stays as it was.
    ui.answerMessage(platform::ui::Button::Ok);
    // With description and user emptied, P3 alone can only be the last case's result left in
    // place.
    comoUsuario::digita(f.edDescr, QString());
    comoUsuario::digita(f.edUser, QString());
    comoUsuario::digita(f.mskD1, QStringLiteral("31022024"));
    comoUsuario::pressiona(f.BtnLocalizar);
    ASSERT_FALSE(ui.calls().isEmpty());
    EXPECT_TRUE(ui.calls().last().text.contains(QStringLiteral("31/02/2024")));
    EXPECT_EQ(protocolos(f), QStringList{u"P3"_s});
}

} // namespace
