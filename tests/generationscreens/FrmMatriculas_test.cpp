// The enrolment dialog driven offscreen: first use with the reference counts, typing,
// totals on Confirmar, leaving without saving, and what a new dialog reads back.
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "components/EvXPStyle.h"
#include "../generation/AmbienteMatriculas.h"
#include "ModosDeFechar.h"
#include "ServidorPrivado.h"
#include "TitulosGrade.h"
#include "usuario/ComoUsuario.h"

#include "generationscreens/FrmMatriculas.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

const QStringList kReferencia{u"CODIGO"_s, u"MODALIDADE"_s, u"INDIGENA"_s, u"QUILOMBOLA"_s,
                              u"CAMPO"_s,  u"PRIVADO"_s,    u"TOTAL"_s,    u"REGULAR"_s};

// Grid row of a modality code.
int linha(const TfrmMatriculas &f, int codigo)
{
    auto *cds = f._DMMatriculas->cdsMatricula;
    for (int i = 0; i < cds->recordCount(); ++i)
        if (cds->recordAt(i).value(QStringLiteral("CODIGO")).toInt() == codigo)
            return i;
    return -1;
}

int celula(const TfrmMatriculas &f, int codigo, int coluna)
{
    const QAbstractItemModel *m = f.Grid->model();
    return m->data(m->index(linha(f, codigo), coluna)).toInt();
}

// Types a value into a cell as a user does: the cell clicked (unless the cursor is on it
// already: a click there would open its editor only once the double-click time is over),
// F2 opens its editor, Ctrl+A selects what it holds, the value typed over it and Enter.
void digita(TfrmMatriculas &f, int codigo, int coluna, const QString &texto)
{
    const QModelIndex i = f.Grid->model()->index(linha(f, codigo), coluna);
    if (f.Grid->currentIndex() != i || !f.Grid->hasFocus())
        ASSERT_TRUE(comoUsuario::clicaCelula(f.Grid, i));
    ASSERT_TRUE(comoUsuario::tecla(f.Grid, Qt::Key_F2));
    // The editor just opened (one closed before may still wait for deletion).
    QWidget *editor = nullptr;
    for (QWidget *w : f.Grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w)))
            editor = w;
    ASSERT_NE(editor, nullptr) << "no editor for column " << coluna;
    comoUsuario::tecla(editor, Qt::Key_A, {}, Qt::ControlModifier);
    comoUsuario::teclas(editor, texto);
    comoUsuario::tecla(editor, Qt::Key_Return);
}

// The stored document: CODIGO -> column -> count.
QHash<int, QVariantMap> guardado(Tdm &d)
{
    QHash<int, QVariantMap> out;
    TClientDataSet cds;
    if (!d.LOAD_XML_DB(cds, TDmMatriculas::kDocumento))
        return out;
    for (cds.first(); !cds.eof(); cds.next()) {
        QVariantMap m;
        for (const QString &c : TDmMatriculas::camposContagem())
            m.insert(c, cds.value(c).toInt());
        out.insert(cds.value(QStringLiteral("CODIGO")).toInt(), m);
    }
    return out;
}

} // namespace

TEST(FrmMatriculas, PrimeiroUsoMesclaAReferenciaEDigitacaoTotalizaAoConfirmar)
{
    AmbienteMatriculas amb(2025);
    amb.guardaDocumento(TDmMatriculas::kReferencia, kReferencia,
                        {{50, u"Creche"_s, 5, 0, 0, 0, 120, 0},
                         {10, u"Fundamental"_s, 20, 0, 0, 0, 100, 0},
                         {99, u"Sem modalidade"_s, 1, 1, 1, 1, 10, 6}});
    {
        TfrmMatriculas f(amb.ctx);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(titulos::ilegiveis(f.Grid, QStringLiteral("FrmMatriculas")), QStringList());
        EXPECT_EQ(f.objectName(), u"frmMatriculas"_s);
        EXPECT_EQ(f.windowTitle(), u"Matrículas"_s);
        ASSERT_EQ(f.Grid->model()->rowCount(), 9);
        const QAbstractItemModel *m = f.Grid->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Modalidade de Ensino"_s);
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), u"Privado de Liberdade"_s);
        EXPECT_EQ(m->data(m->index(8, 0)).toString(), u"TOTAL GERAL DE MATRÍCULAS"_s);

        // The reference counts: REGULAR is the rest of the reference total.
        EXPECT_EQ(celula(f, 50, TfrmMatriculas::colRegular), 115);
        EXPECT_EQ(celula(f, 50, TfrmMatriculas::colIndigena), 5);
        EXPECT_EQ(celula(f, 50, TfrmMatriculas::colTempoInt), 0);
        EXPECT_EQ(celula(f, 50, TfrmMatriculas::colTotal), 120);
        EXPECT_EQ(celula(f, 10, TfrmMatriculas::colRegular), 80);
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colTotal), 220);
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colIndigena), 25);

        // Neither the modality nor the regular count is typed: the cursor goes on to INDIGENA.
        comoUsuario::clicaCelula(f.Grid, m->index(linha(f, 20), TfrmMatriculas::colRegular));
        EXPECT_EQ(f.Grid->currentIndex().column(), int(TfrmMatriculas::colIndigena));
        EXPECT_EQ(f.Grid->currentIndex().row(), linha(f, 20));
        // The totals row and the total column take no typing.
        EXPECT_FALSE(m->flags(m->index(linha(f, 100), TfrmMatriculas::colIndigena)) & Qt::ItemIsEditable);
        EXPECT_FALSE(m->flags(m->index(linha(f, 10), TfrmMatriculas::colTotal)) & Qt::ItemIsEditable);

        digita(f, 10, TfrmMatriculas::colTempoInt, QStringLiteral("10"));
        digita(f, 30, TfrmMatriculas::colQuilombola, QStringLiteral("7"));
        // Typed, not yet totalled nor stored.
        EXPECT_EQ(celula(f, 10, TfrmMatriculas::colTempoInt), 10);
        EXPECT_EQ(celula(f, 10, TfrmMatriculas::colTotal), 100);
        EXPECT_EQ(guardado(*amb.d).value(10).value(u"TEMPOINT"_s).toInt(), 0);

        comoUsuario::pressiona(f.BtnOk);
        EXPECT_EQ(celula(f, 10, TfrmMatriculas::colTotal), 110);
        EXPECT_EQ(celula(f, 30, TfrmMatriculas::colTotal), 7);
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colTempoInt), 10);
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colQuilombola), 7);
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colTotal), 237);
    }

    // Saved: a new dialog reads the same counts, and the totals row is the sum of every row.
    const auto doc = guardado(*amb.d);
    ASSERT_EQ(doc.size(), 9);
    QVariantMap soma;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != TDmMatriculas::kCodigoTotal)
            for (const QString &c : TDmMatriculas::camposContagem())
                soma[c] = soma.value(c).toInt() + it.value().value(c).toInt();
    EXPECT_EQ(doc.value(TDmMatriculas::kCodigoTotal), soma);
    EXPECT_EQ(doc.value(10).value(u"TOTAL"_s).toInt(), 110);

    TfrmMatriculas outra(amb.ctx);
    outra.show();
    EXPECT_EQ(celula(outra, 10, TfrmMatriculas::colTempoInt), 10);
    EXPECT_EQ(celula(outra, 30, TfrmMatriculas::colQuilombola), 7);
    EXPECT_EQ(celula(outra, 100, TfrmMatriculas::colTotal), 237);
}

TEST(FrmMatriculas, SairDescartaEContagemNegativaERecusada)
{
    AmbienteMatriculas amb(2025);
    {
        TfrmMatriculas f(amb.ctx);
        f.show();
        // No reference document: every count starts at 0.
        EXPECT_EQ(celula(f, 100, TfrmMatriculas::colTotal), 0);

        amb.ui.answerMessage(Button::Ok);
        digita(f, 40, TfrmMatriculas::colCampo, QStringLiteral("-5"));
        ASSERT_EQ(amb.ui.calls().size(), 1);
        EXPECT_EQ(amb.ui.calls().at(0).text, u"A quantidade de matrículas não pode ser negativa."_s);
        EXPECT_EQ(celula(f, 40, TfrmMatriculas::colCampo), 0);

        digita(f, 40, TfrmMatriculas::colCampo, QStringLiteral("12"));
        EXPECT_EQ(celula(f, 40, TfrmMatriculas::colCampo), 12);
        // Sair asks about the counts typed; Não leaves without them.
        amb.ui.answerMessage(Button::No);
        comoUsuario::pressiona(f.BtnSair);
        ASSERT_EQ(amb.ui.calls().size(), 2);
        EXPECT_EQ(amb.ui.calls().at(1).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
    }
    TfrmMatriculas outra(amb.ctx);
    outra.show();
    EXPECT_EQ(celula(outra, 40, TfrmMatriculas::colCampo), 0);
    EXPECT_EQ(guardado(*amb.d).value(40).value(u"CAMPO"_s).toInt(), 0);
}

// Every way of closing asks about the counts typed and not confirmed: Não leaves without
// them, Sim confirms them first.
TEST(FrmMatriculas, TodoModoDeFecharPerguntaPelaDigitacao)
{
    AmbienteMatriculas amb(2025);
    for (const ModoDeFechar modo : kModosDeFechar) {
        for (const Button resposta : {Button::No, Button::Yes}) {
            SCOPED_TRACE(std::string(nomeDoModo(modo)) + (resposta == Button::Yes ? ", Sim" : ", Não"));
            const int antes = guardado(*amb.d).value(40).value(u"CAMPO"_s).toInt();
            TfrmMatriculas f(amb.ctx);
            f.show();
            digita(f, 40, TfrmMatriculas::colCampo, QString::number(antes + 1));
            amb.ui.clear();
            amb.ui.answerMessage(resposta);
            fechaTela(f, modo, f.BtnSair);
            ASSERT_EQ(amb.ui.calls().size(), 1);
            EXPECT_EQ(amb.ui.calls().at(0).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(guardado(*amb.d).value(40).value(u"CAMPO"_s).toInt(),
                      resposta == Button::Yes ? antes + 1 : antes);
        }
    }
}

// Confirmar while another connection holds the stored document's row: within the lock wait
// the box says the row is in use by another user, the typed counts stay on the screen
// and the stored ones are untouched; once the other user lets go, Confirmar saves them.
TEST(FrmMatriculas, DocumentoPresoPorOutroUsuarioMantemADigitacao)
{
    AmbienteMatriculas amb(2025);
    TfrmMatriculas f(amb.ctx);
    f.show();
    comoUsuario::pressiona(f.BtnOk); // the document's row exists from here on
    ASSERT_EQ(guardado(*amb.d).size(), 9);
    amb.d->Conexao.connection().setLockTimeout(1);
    auto outro = amb.inst.exercicio.connect();
    {
        platform::db::Transaction segura(*outro);
        platform::db::Query q(segura,
                              QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = ARQUIVO WHERE NOMEARQUIVO = :N"));
        q.setParam(QStringLiteral("N"), TDmMatriculas::kDocumento);
        q.exec();
        ASSERT_EQ(q.rowsAffected(), 1);

        digita(f, 40, TfrmMatriculas::colCampo, QStringLiteral("12"));
        amb.ui.answerMessage(Button::Ok);
        QElapsedTimer relogio;
        relogio.start();
        comoUsuario::pressiona(f.BtnOk);
        EXPECT_LT(relogio.elapsed(), 8000) << "the save waits for the lock time-out only";
        ASSERT_EQ(amb.ui.calls().size(), 1);
        EXPECT_EQ(amb.ui.calls().at(0).text,
                  u"Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                  "Verifique, ou tente mais tarde."_s);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(celula(f, 40, TfrmMatriculas::colCampo), 12);
        segura.rollback();
    }
    outro->close();
    EXPECT_EQ(guardado(*amb.d).value(40).value(u"CAMPO"_s).toInt(), 0);
    comoUsuario::pressiona(f.BtnOk);
    EXPECT_EQ(amb.ui.calls().size(), 1);
    EXPECT_EQ(guardado(*amb.d).value(40).value(u"CAMPO"_s).toInt(), 12);
    EXPECT_EQ(guardado(*amb.d).value(40).value(u"TOTAL"_s).toInt(), 12);
}

// The server dies while Confirmar waits on the stored document's row, held by another
// connection: once the server is back the stored counts are the old ones, whole; the
// dialog said the connection was lost, stays open and keeps the typed counts.
TEST(FrmMatriculas, ServidorDerrubadoNaGravacaoNaoGravaMetadeEMantemADigitacao)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    AmbienteMatriculas amb(2025);
    {
        TfrmMatriculas primeiro(amb.ctx);
        primeiro.show();
        comoUsuario::pressiona(primeiro.BtnOk); // the document's row exists from here on
    }
    const auto antes = guardado(*amb.d);
    ASSERT_EQ(antes.size(), 9);
    testsupport::ServidorPrivado srv;
    ASSERT_TRUE(srv.pronto()) << srv.erro().toStdString();
    amb.d.reset();
    // What a crash leaves: every commit on the disk, as in an installation.
    amb.inst.exercicio.setForcedWrites(true);
    amb.inst.usaServidor(2025, srv.host(), srv.senha());
    amb.d = std::make_unique<Tdm>(amb.ctx);
    ASSERT_EQ(guardado(*amb.d), antes);
    const QString banco = amb.inst.exercicio.path();

    TfrmMatriculas f(amb.ctx);
    f.show();
    digita(f, 40, TfrmMatriculas::colCampo, QStringLiteral("12"));
    digita(f, 50, TfrmMatriculas::colCampo, QStringLiteral("7"));
    amb.d->Conexao.connection().setLockTimeout(60);
    {
        auto outro = srv.conecta(banco);
        platform::db::Transaction segura(*outro);
        platform::db::Query q(segura,
                              QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = ARQUIVO WHERE NOMEARQUIVO = :N"));
        q.setParam(QStringLiteral("N"), TDmMatriculas::kDocumento);
        q.exec();
        ASSERT_EQ(q.rowsAffected(), 1);
        testsupport::MataDuranteComando mata(srv, banco, QStringLiteral("UPDATE OR INSERT INTO XMLFORFILES"));
        amb.ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(f.BtnOk);
        ASSERT_TRUE(mata.matou()) << "the save's statement was never seen executing";
    }
    ASSERT_EQ(amb.ui.calls().size(), 1);
    EXPECT_EQ(amb.ui.calls().at(0).text,
              u"A conexão com o servidor da Base de Dados foi perdida durante a gravação: nada foi gravado.\r\r"
              "As alterações continuam na tela. Verifique o servidor e a rede e grave novamente."_s);
    EXPECT_EQ(amb.ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(celula(f, 40, TfrmMatriculas::colCampo), 12);
    EXPECT_EQ(celula(f, 50, TfrmMatriculas::colCampo), 7);

    ASSERT_TRUE(srv.inicia()) << srv.erro().toStdString();
    TContexto outroCtx;
    Tdm depois(outroCtx);
    EXPECT_EQ(guardado(depois), antes) << "nothing half-saved";
}

TEST(FrmMatriculas, TelaNoEstiloDaSuite)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    AmbienteMatriculas amb(2025);
    amb.guardaDocumento(TDmMatriculas::kReferencia, kReferencia, {{50, u"Creche"_s, 5, 0, 0, 0, 120, 0}});
    TfrmMatriculas f(amb.ctx);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    int conferidos = 0;
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                  &f, testsupport::pastaCapturas(), QStringLiteral("xp-matriculas"),
                  [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
              QStringList());
    EXPECT_GT(conferidos, 0);
    // The grid titles carry the look's underline.
    EXPECT_EQ(titulos::ilegiveis(f.Grid, QStringLiteral("xp-matriculas-titulos")), QStringList());
}
