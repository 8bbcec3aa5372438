/*
 * Drives the STN source look-up dialog with simulated typing, clicks and keys against freshly
 * seeded rows, and checks which sources it lists, what a confirmed or cancelled dialog ends with,
 * and how the exercise year changes the rules. Year, mask, validity check and entity filter all
 * reach the dialog through one record of callbacks, so a test adjusts that record before it builds
 * the dialog. Results are read back from the dialog's own data set, not from the grid. The mask
 * conversion is tested apart, with no database.
 */
#include "LookupFixture.h"
#include "TitulosGrade.h"
#include "usuario/ComoUsuario.h"

#include "components/FonteSTN.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

// The callback record and the counter live in the fixture because the callbacks keep a pointer to
// it; a dialog built in a test body is destroyed before either goes away.
class FontesSTN : public LookupFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the inserts below run on the database it prepares.
        LookupFixture::SetUp();
        // Several rows exist to trip one rule each: 1.999 is refused by the validity callback,
        // 1.600 belongs to entity 2, and 1.869.0000 is the extra-budget code. The rest are
        // ordinary matches for the searches.
        db.runSql(QStringLiteral(
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME, FUNCAO) VALUES (1, '1.500', 'Recursos não vinculados', 'Livre');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME, FUNCAO) VALUES (1, '1.540', 'Transferências do FUNDEB', 'Educação');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.550', 'Salário-educação');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '2.540', 'Fundeb de anos anteriores');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.869.0000', 'Depósitos de terceiros');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.999', 'Fonte revogada');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (2, '1.600', 'De outra entidade');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.970.0000', 'Antiga');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.111.0000', 'Ensino 2021');"));
        // 2024 is the default year; a test about an earlier one calls this again before building
        // its dialog.
        servicos(2024);
    }

    // What the dialogs of the test are handed.
    void servicos(int ano)
    {
        // Assigning an empty record drops every callback set earlier, the entity filter included,
        // so a test that wants that filter sets it after this call.
        components::ServicosPesquisa &s = pesquisa;
        s = {};
        // The year is captured by value because the callback runs long after this function has
        // returned.
        s.exercicio = [ano](platform::db::Connection &) { return ano; };
        // Up to 2021 codes carry four more digits: 2021 gives the 9.999.9999 form, 2022 and later
        // the 9.999 form.
        s.mascaraFonte = [ano] { return ano <= 2021 ? QStringLiteral("9.999.9999;1;") : QStringLiteral("9.999;1;"); };
        s.validaFonteSTN = [](const QString &f) { return f != QLatin1String("1.999"); };
        s.reabreCliente = [this] { ++clienteReaberto; };
    }

    components::ServicosPesquisa pesquisa;
    // GoogleTest builds a new fixture object for each test, so the count starts at 0 every time.
    int clienteReaberto = 0;

    // Keeps the data set's order, so comparing with a full list checks the sorting as well as the
    // filtering.
    static QStringList fontes(TFrmFonteSTN &dlg)
    {
        QStringList r;
        for (int i = 0; i < dlg.CDSFonteSTN.recordCount(); ++i)
            r << dlg.CDSFonteSTN.recordAt(i).text(QStringLiteral("FONTE_STN"));
        return r;
    }

    // Sets both boxes on each call, even to empty text, so that one search's criteria do not
    // linger in the next.
    static void localiza(TFrmFonteSTN &dlg, const QString &codigo, const QString &nome)
    {
        comoUsuario::digita(dlg.editcodigo, codigo);
        comoUsuario::digita(dlg.Editnome, nome, {}, false);
        comoUsuario::tecla(dlg.Editnome, Qt::Key_Return);
    }
};

TEST_F(FontesSTN, SearchesByCodeAndDescriptionWithinTheEntity)
{
    // Builds the entity condition behind whatever connector the dialog passes: connector AND with
    // alias F gives "  AND F.DB = 1 ", and an empty alias leaves out the dot as well.
    pesquisa.filtroEmpresa = [](const QString &alias, const QString &conector) -> QString {
        return QStringLiteral("  ") + conector + QLatin1Char(' ')
               + (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QStringLiteral("DB = 1 ");
    };
    TFrmFonteSTN dlg(ctx, *conn, pesquisa);
    mostra(dlg);
    EXPECT_FALSE(dlg.MemoFonteSTN->isHidden());
    EXPECT_FALSE(dlg.pnlegenda->isHidden());
    EXPECT_TRUE(dlg.ckValido->isChecked());
    EXPECT_EQ(titulos::ilegiveis(dlg.DBGrid1, QStringLiteral("FonteSTN")), QStringList());
    // Showing reads the entity row afresh, once.
    EXPECT_EQ(clienteReaberto, 1);
    // Invalid (1.999) and extra-budget (x.86..) sources hidden; other entities' never read.
    EXPECT_EQ(fontes(dlg),
              (QStringList{u"1.111.0000"_s, u"1.500"_s, u"1.540"_s, u"1.550"_s, u"1.970.0000"_s, u"2.540"_s}));

    struct Caso
    {
        QString codigo, nome;
        QStringList esperadas;
    };
    const QList<Caso> casos{
        {u"15"_s, u""_s, {u"1.500"_s, u"1.540"_s, u"1.550"_s}}, // 1.5 and any digits after
        {u""_s, u"fundeb"_s, {u"1.540"_s, u"2.540"_s}}, // any case
        {u"1"_s, u"FUNDEB"_s, {u"1.540"_s}},
        {u""_s, u"d'água"_s, {}}, // a quote is text, not SQL
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString(c.codigo + u"|"_s + c.nome).toStdString());
        localiza(dlg, c.codigo, c.nome);
        EXPECT_EQ(fontes(dlg), c.esperadas);
        EXPECT_TRUE(dlg.isVisible()); // Enter searches, it does not confirm
    }

    // Unchecked: invalid sources come back; extra-budget ones stay hidden.
    localiza(dlg, u""_s, u""_s);
    // The search was emptied just before, since the last case left a description that matches
    // nothing. Changing the box must refresh the list by itself; Enter is not pressed again.
    comoUsuario::marca(dlg.ckValido, false);
    EXPECT_TRUE(fontes(dlg).contains(u"1.999"_s));
    EXPECT_FALSE(fontes(dlg).contains(u"1.869.0000"_s));
}

TEST_F(FontesSTN, ConfirmReturnsThePickedSourceAndCancelNothing)
{
    TFrmFonteSTN dlg(ctx, *conn, pesquisa);
    mostra(dlg);
    // Only 'Salário-educação' contains "sal" in any case, so row 0 below can only be 1.550.
    localiza(dlg, u""_s, u"sal"_s);
    ASSERT_EQ(fontes(dlg), QStringList{u"1.550"_s});
    comoUsuario::clicaDuploCelula(dlg.DBGrid1, dlg.DBGrid1->model()->index(0, 0));
    // The double click may already have accepted the dialog; Confirm is pressed only if it has
    // not. Both routes must end on the same record.
    if (dlg.result() != QDialog::Accepted)
        comoUsuario::pressiona(dlg.BtnConfirmar);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.CDSFonteSTN.value(QStringLiteral("FONTE_STN")).toString(), QStringLiteral("1.550"));

    TFrmFonteSTN outro(ctx, *conn, pesquisa);
    mostra(outro);
    comoUsuario::tecla(&outro, Qt::Key_Escape);
    EXPECT_EQ(outro.result(), QDialog::Rejected);
}

TEST_F(FontesSTN, EarlierExercisesHideTheOldCodesAndExtraWidensTheDescription)
{
    // Must precede the constructor call, as the dialog is handed the record there.
    servicos(2021);
    TFrmFonteSTN dlg(ctx, *conn, pesquisa);
    dlg.filtro_complementar = QStringLiteral("FONTE_STN <> '1.500'"); // no entity filter: it opens the WHERE
    mostra(dlg);
    EXPECT_TRUE(dlg.MemoFonteSTN->isHidden());
    EXPECT_TRUE(dlg.pnlegenda->isHidden());
    comoUsuario::marca(dlg.ckValido, false);
    const QStringList todas = fontes(dlg);
    EXPECT_FALSE(todas.contains(u"1.970.0000"_s));
    EXPECT_FALSE(todas.contains(u"1.500"_s));
    EXPECT_TRUE(todas.contains(u"1.869.0000"_s)); // extra-budget codes are shown before 2022
    // With no entity filter callback set, rows of entity 2 are listed too.
    EXPECT_TRUE(todas.contains(u"1.600"_s));
    // No seeded name contains "extra", so this hit has to come from the widened description
    // search, not from the NOME text.
    localiza(dlg, u""_s, u"extra"_s);
    EXPECT_EQ(fontes(dlg), QStringList{u"1.869.0000"_s});
}

TEST(FonteSTNMask, ClassLibraryMaskInQtForm)
{
    // Each 9 becomes Qt's 0, an optional digit, so a partly typed code is accepted; the fields
    // after the first semicolon give way to a blank as the placeholder character.
    EXPECT_EQ(TFrmFonteSTN::mascaraQt(QStringLiteral("9.999;1;")), QStringLiteral("0.000; "));
    EXPECT_EQ(TFrmFonteSTN::mascaraQt(QStringLiteral("9.999.9999;1;")), QStringLiteral("0.000.0000; "));
    EXPECT_TRUE(TFrmFonteSTN::mascaraQt(QString()).isEmpty());
}

} // namespace
