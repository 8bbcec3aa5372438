/*
 * Exercises two look-up dialogs, one for groups of entities and one for single entities, over a
 * small seeded set of entities, groups and user rights. The tests set the login and user code in
 * the session, build a dialog, act on it as a user would and read the picked row from its data
 * set. Group visibility and the New button depend on those rights, so session and permission rows
 * must be in place before the dialog is built. The last test checks both dialogs under the
 * restyler.
 */
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "components/EvXPStyle.h"
#include "LookupFixture.h"
#include "TitulosGrade.h"
#include "usuario/ComoUsuario.h"

#include "components/FLocalizaEmpGrupo.h"
#include "components/FrmPesquisaEmpresa.h"

#include <QPushButton>
#include <QTableView>

namespace {

// Entities 1, 2, 3; group 10 = {1, 2}, 20 = {3}, 30 = {1, 3}.
// User "0042" may see entities 1 and 2; user "0007" has no rows.
class EntidadesGrupo : public LookupFixture
{
protected:
    // Groups are inserted as 20, 10, 30, so a list that comes out as 10, 20, 30 was ordered by the
    // dialog and not by insertion. Group 30 mixes a permitted and a forbidden entity for user
    // 0042, which shows that one permitted member is not enough.
    void SetUp() override
    {
        LookupFixture::SetUp();
        db.runSql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'Prefeitura', 'P1');"
                                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'Câmara', 'C2');"
                                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'Fundo', 'F3');"
                                 "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (20, 'Fundos');"
                                 "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (10, 'Administração');"
                                 "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (30, 'Mista');"
                                 "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (10, 1);"
                                 "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (10, 2);"
                                 "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (20, 3);"
                                 "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (30, 1);"
                                 "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (30, 3);"));
        permissao(QStringLiteral("0042"), QStringLiteral("CONTAS_ENT"), QStringLiteral("1"));
        permissao(QStringLiteral("0042"), QStringLiteral("CONTAS_ENT"), QStringLiteral("2"));
    }

    // Reads every record in data set order, so the comparisons cover sorting too.
    static QList<int> grupos(TFLocalizaEmpGrupo &dlg)
    {
        QList<int> r;
        for (int i = 0; i < dlg.cdsLocGrupo.recordCount(); ++i)
            r << dlg.cdsLocGrupo.recordAt(i).value(QStringLiteral("GRUPO")).toInt();
        return r;
    }
};

TEST_F(EntidadesGrupo, PermittedGroupsNarrowTheListUnlessExempt)
{
    struct Caso
    {
        const char *login;
        const char *codigo;
        int tag;
        QList<int> esperados;
    };
    // Each exemption is tested alone: the MASTER and tag 99 rows reuse code 0042, which gets only
    // group 10 in the first row, so the wider list can only come from the login or the tag.
    const QList<Caso> casos{
        {"joao", "0042", 0, {10}}, // group 30 also holds entity 3: not permitted
        {"maria", "0007", 0, {10, 20, 30}}, // no permitted group: every group
        {"MASTER", "0042", 0, {10, 20, 30}},
        {"joao", "0042", 99, {10, 20, 30}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.login);
        ctx.sessao().vZOLV_Login = QString::fromLatin1(c.login);
        ctx.sessao().vZOLV_CodUsuario = QString::fromLatin1(c.codigo);
        TFLocalizaEmpGrupo dlg(ctx, *conn);
        // The tag is set after construction but before showing, so the list on screen has to take
        // it into account.
        dlg.setTag(c.tag);
        mostra(dlg);
        EXPECT_EQ(grupos(dlg), c.esperados);
        // Closes this case's dialog before the next one is built with another user in the same
        // session.
        dlg.reject();
    }
}

TEST_F(EntidadesGrupo, ConfirmReturnsThePickedGroupAndCancelReturnsNothing)
{
    ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
    TFLocalizaEmpGrupo dlg(ctx, *conn);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Entidades Contábeis Grupo"));
    mostra(dlg);
    EXPECT_EQ(titulos::ilegiveis(dlg.DBGrid1, QStringLiteral("LocalizaEmpGrupo")), QStringList());
    EXPECT_EQ(dlg.BtnConfirmar->text(), QStringLiteral("&Confirmar"));
    // MASTER sees all the groups in the order 10, 20, 30, so row 1 is group 20, 'Fundos'.
    comoUsuario::clicaCelula(dlg.DBGrid1, 1, 0);
    comoUsuario::pressiona(dlg.BtnConfirmar);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The data set stays open and on the picked row after the dialog closes; this is where the
    // pick is read.
    EXPECT_EQ(dlg.cdsLocGrupo.value(QStringLiteral("GRUPO")).toInt(), 20);
    EXPECT_EQ(dlg.cdsLocGrupo.value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Fundos"));

    TFLocalizaEmpGrupo outro(ctx, *conn);
    mostra(outro);
    comoUsuario::tecla(&outro, Qt::Key_Escape);
    EXPECT_EQ(outro.result(), QDialog::Rejected);
    EXPECT_TRUE(outro.isHidden());
}

// The button's state is checked straight after construction, without showing the dialog, so a
// change in rights is tested by building a new one. A missing row leaves the button visible, N
// hides it and S keeps it.
TEST_F(EntidadesGrupo, NewButtonFollowsTheInsertRightAndTheModule)
{
    ctx.sessao().vZOLV_Login = QStringLiteral("joao");
    ctx.sessao().vZOLV_CodUsuario = QStringLiteral("0042");
    {
        TFLocalizaEmpGrupo semLinha(ctx, *conn); // no row: stays visible
        EXPECT_FALSE(semLinha.BtnIncluir->isHidden());
    }
    // The lower-case name is deliberate: if it were not matched, the user would count as having no
    // row and the button would stay visible.
    permissao(QStringLiteral("0042"), QStringLiteral("CONTAS"), QStringLiteral("admdiretagrupo"), QStringLiteral("N"));
    permissao(QStringLiteral("0099"), QStringLiteral("CONTAS"), QStringLiteral("ADMDIRETAGRUPO"), QStringLiteral("S"));
    {
        TFLocalizaEmpGrupo negado(ctx, *conn);
        EXPECT_TRUE(negado.BtnIncluir->isHidden());
    }
    ctx.sessao().vZOLV_CodUsuario = QStringLiteral("0099");
    {
        TFLocalizaEmpGrupo permitido(ctx, *conn);
        EXPECT_FALSE(permitido.BtnIncluir->isHidden());
        mostra(permitido);
        comoUsuario::pressiona(permitido.BtnIncluir);
        // Pressing New closes the dialog as accepted, just like a pick, but with the data set
        // still open for reading.
        EXPECT_EQ(permitido.result(), QDialog::Accepted);
        EXPECT_TRUE(permitido.cdsLocGrupo.isActive());
    }
    components::ServicosPesquisa compras;
    compras.modulo = [] { return QStringLiteral("COMPRAS"); };
    // User 0099 still holds the S right from above, so only the module name can be hiding the
    // button here.
    TFLocalizaEmpGrupo emCompras(ctx, *conn, compras);
    EXPECT_TRUE(emCompras.BtnIncluir->isHidden());
}

TEST_F(EntidadesGrupo, EntityLookUpListsEveryEntityByNameAndReturnsThePick)
{
    // No permission narrows this list: a user who may see only 1 and 2 still sees 3.
    ctx.sessao().vZOLV_Login = QStringLiteral("joao");
    ctx.sessao().vZOLV_CodUsuario = QStringLiteral("0042");
    TFrmPesquisaEmpresa dlg(ctx, *conn);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pesquisa de Empresas"));
    mostra(dlg);
    EXPECT_EQ(titulos::ilegiveis(dlg.DBGrid1, QStringLiteral("LocalizaEmpresa")), QStringList());
    ASSERT_EQ(dlg.cdsLocEmpresa.recordCount(), 3);
    EXPECT_EQ(dlg.cdsLocEmpresa.recordAt(0).text(QStringLiteral("NOME")), QStringLiteral("Câmara"));
    // By name the order is Câmara, Fundo, Prefeitura, so row 1 is entity 3, one that this user has
    // no permission row for.
    comoUsuario::clicaCelula(dlg.DBGrid1, 1, 0);
    comoUsuario::tecla(dlg.DBGrid1, Qt::Key_Return); // the default button
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.cdsLocEmpresa.value(QStringLiteral("EMPRESA")).toInt(), 3);
    EXPECT_EQ(dlg.cdsLocEmpresa.value(QStringLiteral("NOME")).toString(), QStringLiteral("Fundo"));

    TFrmPesquisaEmpresa cancelado(ctx, *conn);
    mostra(cancelado);
    // Leaves through the Cancel button, where the group dialog's test uses Escape; both must end
    // as rejected.
    comoUsuario::pressiona(cancelado.BtnCancela);
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
}

} // namespace

TEST_F(EntidadesGrupo, TheLookUpsInTheSuitesLook)
{
    // Created before both dialogs and kept until the test ends, so they are built, shown and
    // captured with the style in force.
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    // Uses the same tag as the restyler, so the check passes over exactly the widgets that the
    // skip rule leaves in their default look.
    auto pulado = [](const QWidget *w) { return xpPulado(w, 99); };
    TFrmPesquisaEmpresa empresas(ctx, *conn);
    mostra(empresas);
    int conferidos = 0;
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(&empresas, testsupport::pastaCapturas(),
                                            QStringLiteral("xp-pesquisa-empresa"), pulado, &conferidos),
              QStringList());
    // An empty list of offenders would also result if no button had been looked at; the count
    // rules that out.
    EXPECT_GT(conferidos, 0);
    // Its grid carries the tag: the titles keep their own look and stay readable.
    EXPECT_EQ(titulos::ilegiveis(empresas.DBGrid1, QStringLiteral("xp-pesquisa-empresa-titulos")), QStringList());
    // This local name hides the fixture's helper of the same name for the rest of the test.
    TFLocalizaEmpGrupo grupos(ctx, *conn);
    grupos.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grupos));
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(&grupos, testsupport::pastaCapturas(), QStringLiteral("xp-pesquisa-grupo"),
                                            pulado, &conferidos),
              QStringList());
    EXPECT_GT(conferidos, 0);
}
