// Day-care and pre-school marks screen driven offscreen over a real exercise database:
// the fichas listed, the marks toggled by clicks (never two "S" on one ficha), saved,
// a refused save rolled back with the marks kept on screen, and the list read back.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "relationscreens/EDInfantil.h"

#include "data/Dm.h"
#include "platform/dataset/DataSet.h"

#include "../relations/MarcasFixture.h"
#include "../relations/ModoServidor.h"
#include "ModosDeFechar.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "ComoUsuario.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

// The marks of the listed fichas as the screen holds them ("-" for null).
QString naTela(TfrmEDInfantil &tela, int ficha)
{
    platform::DataSet &ds = tela.Q_FICHA;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const platform::Record r = ds.recordAt(i);
        if (r.value(QStringLiteral("FICHA")).toInt() != ficha)
            continue;
        auto t = [&](const char *c) {
            const QVariant v = r.value(QString::fromLatin1(c));
            return v.isNull() ? QStringLiteral("-") : v.toString().trimmed();
        };
        return t("EDCRECHE") + t("EDPREESCOLA");
    }
    return QStringLiteral("?");
}

int linhaDa(TfrmEDInfantil &tela, int ficha)
{
    for (int i = 0; i < tela.Q_FICHA.recordCount(); ++i)
        if (tela.Q_FICHA.recordAt(i).value(QStringLiteral("FICHA")).toInt() == ficha)
            return i;
    return -1;
}

// A click on a cell as the user makes it: the mark columns are 0 (Creche) and 1 (Pré-Escola).
void clica(TfrmEDInfantil &tela, int ficha, int coluna)
{
    const QModelIndex i = tela.DBGrid1->model()->index(linhaDa(tela, ficha), coluna);
    ASSERT_TRUE(i.isValid());
    comoUsuario::clicaCelula(tela.DBGrid1, i);
}

void abre(TfrmEDInfantil &tela)
{
    comoUsuario::ativa(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
}

QList<int> fichas(TfrmEDInfantil &tela)
{
    QList<int> out;
    for (int i = 0; i < tela.Q_FICHA.recordCount(); ++i)
        out << tela.Q_FICHA.recordAt(i).value(QStringLiteral("FICHA")).toInt();
    return out;
}

// Two sessions on the same fichas, as two users on two machines: the later save of a ficha
// the first one marked meanwhile overwrites nothing; the user is told which ficha and may
// take what is stored for it, keeping the other marks for the next save.
void duasSessoesNasMarcas(bool servidor)
{
    MarcasFixture f;
    if (servidor) { // both sessions reach the database through the server
        ASSERT_TRUE(passaAoServidor(f.inst, 2024, f.ctx, f.dm));
    }
    TContexto outroCtx;
    Tdm outroDm(outroCtx);
    outroDm.CadCli->refreshConnection(1);
    ScriptedUi ui(f.ctx);
    ScriptedUi uiOutro(outroCtx);
    TfrmEDInfantil primeira(f.ctx);
    TfrmEDInfantil segunda(outroCtx);
    abre(primeira);
    abre(segunda);

    clica(primeira, 1, 0); // ficha 1: day care
    comoUsuario::pressiona(primeira.BtnOk);
    EXPECT_TRUE(ui.calls().isEmpty());
    ASSERT_EQ(f.marcas(1), u"SN"_s);

    clica(segunda, 1, 1); // ficha 1 pre-school, over marks this screen read before the save
    clica(segunda, 3, 0); // ficha 3 day care
    ASSERT_EQ(naTela(segunda, 1), u"NS"_s);
    for (const Button resposta : {Button::No, Button::Yes}) {
        SCOPED_TRACE(resposta == Button::No ? "Não" : "Sim");
        uiOutro.clear();
        uiOutro.answerMessage(resposta);
        EXPECT_TRUE(comoUsuario::pressiona(segunda.BtnOk));
        ASSERT_EQ(uiOutro.calls().size(), 1);
        EXPECT_EQ(uiOutro.calls().at(0).title, u"Atenção"_s);
        EXPECT_EQ(
            uiOutro.calls().at(0).text,
            QStringLiteral(
                "Outro usuário alterou, depois que esta tela os leu: ficha 1, entidade 1.\r\rNada foi gravado.\r\r"
                "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                "as demais continuam na tela para gravar."));
        EXPECT_EQ(uiOutro.calls().at(0).buttons, platform::ui::kYesNo);
        EXPECT_EQ(f.marcas(1), u"SN"_s) << "the first session's marks stay";
        EXPECT_EQ(f.marcas(3), u"NS"_s) << "nothing of the refused save written";
    }
    // Reloaded: ficha 1 shows what is stored; ficha 3 keeps its mark for the next save.
    EXPECT_EQ(naTela(segunda, 1), u"SN"_s);
    EXPECT_EQ(naTela(segunda, 3), u"SN"_s);
    uiOutro.clear();
    EXPECT_TRUE(comoUsuario::pressiona(segunda.BtnOk));
    EXPECT_TRUE(uiOutro.calls().isEmpty());
    EXPECT_EQ(f.marcas(1), u"SN"_s);
    EXPECT_EQ(f.marcas(3), u"SN"_s);
}

// Two sessions on one ficha, each marking it over what both read: whatever was stored, the
// later save is refused and never leaves two "S". A click that sets one mark over a stored
// "N","N" leaves the other mark unchanged; the first session's "S" there would stay beside
// it. Reloaded, the ficha shows both marks as stored.
void duasSessoesSobreAsMesmasMarcas(bool servidor)
{
    MarcasFixture f;
    if (servidor) {
        ASSERT_TRUE(passaAoServidor(f.inst, 2024, f.ctx, f.dm));
    }
    TContexto outroCtx;
    Tdm outroDm(outroCtx);
    outroDm.CadCli->refreshConnection(1);
    ScriptedUi ui(f.ctx);
    ScriptedUi uiOutro(outroCtx);
    const struct
    {
        const char *gravadas; // EDCRECHE, EDPREESCOLA as stored
        int primeira, segunda; // the column each session clicks (0 Creche, 1 Pré-Escola)
        const char *depoisDaPrimeira, *naSegunda;
    } casos[] = {
        {"NULL, NULL", 0, 1, "SN", "NS"}, {"'N', 'N'", 0, 1, "SN", "NS"}, {"'N', 'N'", 1, 0, "NS", "SN"},
        {"'S', 'N'", 1, 0, "NS", "NN"},   {"'S', 'N'", 0, 1, "NN", "NS"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1: %2 then %3")
                         .arg(QLatin1String(c.gravadas))
                         .arg(c.primeira)
                         .arg(c.segunda)
                         .toStdString());
        const QStringList gravadas = QString::fromLatin1(c.gravadas).split(u", "_s);
        f.dm->Conexao.execSQL(QStringLiteral("UPDATE DESDIS SET EDCRECHE = %1, EDPREESCOLA = %2 WHERE FICHA = 1")
                                  .arg(gravadas.at(0), gravadas.at(1)));
        ui.clear();
        uiOutro.clear();
        TfrmEDInfantil primeira(f.ctx);
        TfrmEDInfantil segunda(outroCtx);
        abre(primeira);
        abre(segunda);

        clica(primeira, 1, c.primeira);
        EXPECT_TRUE(comoUsuario::pressiona(primeira.BtnOk));
        EXPECT_TRUE(ui.calls().isEmpty());
        ASSERT_EQ(f.marcas(1), QString::fromLatin1(c.depoisDaPrimeira));

        clica(segunda, 1, c.segunda);
        ASSERT_EQ(naTela(segunda, 1), QString::fromLatin1(c.naSegunda));
        uiOutro.answerMessage(Button::Yes);
        EXPECT_TRUE(comoUsuario::pressiona(segunda.BtnOk));
        ASSERT_EQ(uiOutro.calls().size(), 1);
        EXPECT_EQ(
            uiOutro.calls().at(0).text,
            QStringLiteral(
                "Outro usuário alterou, depois que esta tela os leu: ficha 1, entidade 1.\r\rNada foi gravado.\r\r"
                "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                "as demais continuam na tela para gravar."));
        EXPECT_EQ(f.marcas(1), QString::fromLatin1(c.depoisDaPrimeira)) << "the first session's marks stay";
        EXPECT_EQ(naTela(segunda, 1), QString::fromLatin1(c.depoisDaPrimeira)) << "reloaded: both marks as stored";
        uiOutro.clear();
        EXPECT_TRUE(comoUsuario::pressiona(segunda.BtnOk));
        EXPECT_TRUE(uiOutro.calls().isEmpty());
        EXPECT_EQ(f.marcas(1), QString::fromLatin1(c.depoisDaPrimeira));
    }
}

} // namespace

TEST(EDInfantil, TheLaterOfTwoSessionsOverwritesNoMarksAndOffersToReload) { duasSessoesNasMarcas(false); }

TEST(EDInfantil, TheLaterOfTwoSessionsOnOneFichaNeverLeavesBothMarks) { duasSessoesSobreAsMesmasMarcas(false); }

TEST(EDInfantil, TheLaterOfTwoServerSessionsOnOneFichaNeverLeavesBothMarks)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    duasSessoesSobreAsMesmasMarcas(true);
}

TEST(EDInfantil, TheLaterOfTwoServerSessionsOverwritesNoMarksAndOffersToReload)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    duasSessoesNasMarcas(true);
}

TEST(EDInfantil, ListsOnlyTheDayCareFichasOfTheListedKinds)
{
    MarcasFixture f;
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    EXPECT_EQ(tela.objectName(), u"frmEDInfantil"_s);
    EXPECT_EQ(tela.windowTitle(), u"frmEDInfantil"_s);
    EXPECT_EQ(tela.lblTitulo->text().toStdString(),
              "EDUCAÇÃO INFANTIL\nMarque as Fichas se \"Creche\" ou \"Pré-Escola\"");
    EXPECT_EQ(tela.BtnOk->text(), u"&Confirmar"_s);
    EXPECT_EQ(tela.BtnSair->text(), u"Sair (Esc)"_s);
    EXPECT_EQ(fichas(tela), QList<int>({1, 2, 3}));
    QStringList titulos;
    for (int c = 0; c < tela.DBGrid1->model()->columnCount(); ++c)
        titulos << tela.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
              QStringList({u"Creche"_s, u"Pré-Escola"_s, u"TIPO"_s, u"FICHA"_s, u"PROGRAMA"_s, u"PROJ/ATIV."_s}));
    const int l = linhaDa(tela, 2);
    EXPECT_EQ(tela.DBGrid1->model()->index(l, 4).data().toString(), u"EDUCACAO INFANTIL"_s);
    EXPECT_EQ(tela.DBGrid1->model()->index(l, 5).data().toString(), u"MANUTENCAO DAS CRECHES"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
}

// One ficha number in two entities, marked alike: each is listed with its own entity's
// programme and project, and each click saves that entity's ficha alone, with no box.
TEST(EDInfantil, OneFichaNumberInTwoEntitiesIsMarkedAndSavedAlone)
{
    MarcasFixture f;
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (2, 2, '0002', 'CRECHE DO FUNDO');\n"
        "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (2, 2, '2010', 'VAGAS DO FUNDO');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV, EDCRECHE, EDPREESCOLA)"
        " VALUES (20, 2, 2, '12.365.0002.2010.0001', 'ED', '0002', '2010', 'S', 'N');\n"));
    const auto marcasDe = [&f](int pk) -> QString {
        const QVariantList l
            = f.inst.exercicio
                  .select(QStringLiteral("SELECT EDCRECHE, EDPREESCOLA FROM DESDIS WHERE PK_DESDIS = %1").arg(pk))
                  .value(0);
        return l.value(0).toString().trimmed() + l.value(1).toString().trimmed();
    };
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    EXPECT_EQ(fichas(tela), QList<int>({1, 2, 2, 3}));
    const auto linhaDe = [&tela](int db) {
        for (int i = 0; i < tela.Q_FICHA.recordCount(); ++i)
            if (tela.Q_FICHA.recordAt(i).value(QStringLiteral("FICHA")).toInt() == 2
                && tela.Q_FICHA.recordAt(i).value(QStringLiteral("DB")).toInt() == db)
                return i;
        return -1;
    };
    ASSERT_GE(linhaDe(1), 0);
    ASSERT_GE(linhaDe(2), 0);
    EXPECT_EQ(tela.DBGrid1->model()->index(linhaDe(1), 4).data().toString(), u"EDUCACAO INFANTIL"_s);
    EXPECT_EQ(tela.DBGrid1->model()->index(linhaDe(2), 4).data().toString(), u"CRECHE DO FUNDO"_s);
    EXPECT_EQ(tela.DBGrid1->model()->index(linhaDe(2), 5).data().toString(), u"VAGAS DO FUNDO"_s);

    const struct
    {
        int db, coluna;
        const char *entidade1, *entidade2; // ficha 2's marks as stored after Confirmar
    } cliques[] = {
        {1, 1, "NS", "SN"}, // entity 1's turned pre-school
        {2, 0, "NS", "NN"}, // entity 2's day care taken off
        {2, 1, "NS", "NS"}, // now alike again
        {1, 0, "SN", "NS"},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(QStringLiteral("entidade %1 coluna %2").arg(c.db).arg(c.coluna).toStdString());
        comoUsuario::clicaCelula(tela.DBGrid1, linhaDe(c.db), c.coluna);
        comoUsuario::pressiona(tela.BtnOk);
        EXPECT_TRUE(ui.calls().isEmpty());
        EXPECT_FALSE(tela.Q_FICHA.updatesPending());
        EXPECT_EQ(marcasDe(2), QString::fromLatin1(c.entidade1));
        EXPECT_EQ(marcasDe(20), QString::fromLatin1(c.entidade2));
    }
}

TEST(EDInfantil, ClicksKeepAtMostOneMarkAndWaitForConfirmar)
{
    MarcasFixture f;
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    // ficha, column clicked, marks after the click (Creche then Pré-Escola)
    const struct
    {
        int ficha;
        int coluna;
        const char *depois;
    } casos[] = {
        {1, 0, "SN"}, // no mark at all: day-care, not pre-school
        {1, 1, "NS"}, // pre-school clears day-care
        {1, 1, "NN"}, // again: neither
        {1, 0, "SN"}, {1, 0, "NN"}, {2, 1, "NS"}, // a saved day-care ficha turned pre-school
        {3, 2, "NS"}, // other columns change nothing
        {3, 3, "NS"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("ficha %1 coluna %2").arg(c.ficha).arg(c.coluna).toStdString());
        clica(tela, c.ficha, c.coluna);
        EXPECT_EQ(naTela(tela, c.ficha), QString::fromLatin1(c.depois));
    }
    EXPECT_EQ(f.marcas(1), u"--"_s) << "cached until Confirmar";
    EXPECT_EQ(f.marcas(2), u"SN"_s);

    comoUsuario::pressiona(tela.BtnOk);
    EXPECT_TRUE(ui.calls().isEmpty());
    EXPECT_EQ(f.marcas(1), u"NN"_s);
    EXPECT_EQ(f.marcas(2), u"NS"_s);
    EXPECT_EQ(f.marcas(3), u"NS"_s);
    EXPECT_FALSE(tela.Q_FICHA.updatesPending());
    EXPECT_EQ(fichas(tela), QList<int>({1, 2, 3})) << "reopened";

    // Read back by a fresh screen.
    TfrmEDInfantil outra(f.ctx);
    abre(outra);
    EXPECT_EQ(naTela(outra, 1), u"NN"_s);
    EXPECT_EQ(naTela(outra, 2), u"NS"_s);
}

TEST(EDInfantil, ARefusedRowRollsEverythingBackAndKeepsTheMarks)
{
    MarcasFixture f;
    f.inst.exercicio.runSql(
        QStringLiteral("CREATE EXCEPTION E_FICHA_FECHADA 'Ficha 3 encerrada';\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER DESDIS_FECHADA FOR DESDIS BEFORE UPDATE AS\n"
                       "BEGIN IF (NEW.FICHA = 3 AND NEW.EDCRECHE = 'S') THEN EXCEPTION E_FICHA_FECHADA; END^\n"
                       "SET TERM ; ^\n"
                       "GRANT USAGE ON EXCEPTION E_FICHA_FECHADA TO PUBLIC;\n"));
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    clica(tela, 1, 0); // 1 day-care: would be written
    clica(tela, 3, 0); // 3 day-care: refused by the trigger
    ASSERT_EQ(naTela(tela, 1), u"SN"_s);
    ASSERT_EQ(naTela(tela, 3), u"SN"_s);

    // One box: the refusal, its cause and the ficha.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BtnOk);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Message);
    EXPECT_EQ(ui.calls().at(0).text,
              u"Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rexception 1\n"
              u"E_FICHA_FECHADA\nFicha 3 encerrada\nAt trigger 'DESDIS_FECHADA' line: 2, col: 54\r"
              u"Registro(s): ficha 3, entidade 1"_s);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_EQ(f.marcas(1), u"--"_s) << "the row that went through is rolled back too";
    EXPECT_EQ(f.marcas(3), u"NS"_s);
    EXPECT_EQ(naTela(tela, 1), u"SN"_s) << "the marks stay on screen";
    EXPECT_EQ(naTela(tela, 3), u"SN"_s);
    EXPECT_TRUE(tela.Q_FICHA.updatesPending());

    // Sair with the refusal still there keeps the screen open, marks and all.
    ui.answerMessage(Button::Ok);
    comoUsuario::tecla(&tela, Qt::Key_Escape);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(naTela(tela, 1), u"SN"_s);

    // The user takes the refused mark back and saves again: the rest goes through.
    clica(tela, 3, 1);
    ASSERT_EQ(naTela(tela, 3), u"NS"_s);
    const auto antes = ui.calls().size();
    comoUsuario::pressiona(tela.BtnOk);
    EXPECT_EQ(ui.calls().size(), antes);
    EXPECT_EQ(f.marcas(1), u"SN"_s);
    EXPECT_EQ(f.marcas(3), u"NS"_s);
}

// A trigger that copies ficha 1's day-care mark to ficha 3 within the same save: ficha 3 is
// then not as the screen read it, yet no other user changed it. The box says so and that
// nothing was saved (it used to ask whether to reload what "another user" saved, and a
// reload would meet the same trigger again); the marks stay on screen.
TEST(EDInfantil, ARowATriggerChangedWithinTheSaveIsNotSaidToBeAnotherUsers)
{
    MarcasFixture f;
    f.inst.exercicio.runSql(
        QStringLiteral("SET TERM ^ ;\n"
                       "CREATE TRIGGER DESDIS_IRMA FOR DESDIS AFTER UPDATE AS\n"
                       "BEGIN IF (NEW.FICHA = 1 AND NEW.EDCRECHE = 'S') THEN\n"
                       "  UPDATE DESDIS SET EDCRECHE = 'S', EDPREESCOLA = 'N' WHERE FICHA = 3 AND DB = NEW.DB; END^\n"
                       "SET TERM ; ^\n"));
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    ASSERT_TRUE(comoUsuario::ativa(tela));
    ASSERT_TRUE(comoUsuario::clicaCelula(tela.DBGrid1, linhaDa(tela, 1), 0)); // 1 day care: fires the trigger
    ASSERT_TRUE(comoUsuario::clicaCelula(tela.DBGrid1, linhaDa(tela, 3), 1)); // 3 pre-school taken off
    ASSERT_EQ(naTela(tela, 1), u"SN"_s);
    ASSERT_EQ(naTela(tela, 3), u"NN"_s);

    ui.answerMessage(Button::Ok);
    ASSERT_TRUE(comoUsuario::pressiona(tela.BtnOk));
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).text.toStdString(),
              "Erro ao gravar o(s) registro(s)\r\rO registro foi alterado na tabela DESDIS nesta mesma gravação, ao "
              "gravar outro registro (por um gatilho da base de dados), e não por outro usuário. Nada foi gravado.\r"
              "Registro(s): ficha 3, entidade 1");
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_EQ(f.marcas(1), u"--"_s) << "nothing of the save written";
    EXPECT_EQ(f.marcas(3), u"NS"_s);
    EXPECT_EQ(naTela(tela, 1), u"SN"_s) << "the marks stay on screen";
    EXPECT_EQ(naTela(tela, 3), u"NN"_s);
    EXPECT_TRUE(tela.Q_FICHA.updatesPending());
}

TEST(EDInfantil, EscSavesThenCloses)
{
    MarcasFixture f;
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    clica(tela, 2, 1);
    comoUsuario::tecla(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(f.marcas(2), u"NS"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
}

TEST(EDInfantil, MarkCellsShowTheirPictures)
{
    MarcasFixture f;
    ScriptedUi ui(f.ctx);
    TfrmEDInfantil tela(f.ctx);
    abre(tela);
    clica(tela, 3, 3); // the current cell on ficha 3, out of the mark columns (a click there marks nothing)
    const QImage quadro = tela.grab().toImage();
    quadro.save(testsupport::pastaCapturas() + QStringLiteral("/EDInfantil.png"));
    const QImage grade = tela.DBGrid1->viewport()->grab().toImage();
    const qreal dpr = grade.devicePixelRatio();
    // The picture drawn 5 pixels from the left and 1 from the top of a mark cell.
    auto imagemNa = [&](int ficha, int coluna) {
        const QRect r = tela.DBGrid1->visualRect(tela.DBGrid1->model()->index(linhaDa(tela, ficha), coluna));
        return grade.copy(QRect((r.topLeft() + QPoint(5, 1)) * dpr, QSize(14, 14) * dpr))
            .scaled(14, 14)
            .convertToFormat(QImage::Format_RGB32);
    };
    // The same pictures drawn on the row's own background.
    auto esperada = [&](std::initializer_list<int> indices, int ficha, int coluna) {
        const QModelIndex i = tela.DBGrid1->model()->index(linhaDa(tela, ficha), coluna);
        QImage img(14, 14, QImage::Format_RGB32);
        img.fill(i.data(Qt::BackgroundRole).value<QColor>());
        QPainter p(&img);
        for (int n : indices)
            p.drawPixmap(0, 0, TfrmEDInfantil::imagem(n));
        p.end();
        return img;
    };
    EXPECT_EQ(imagemNa(1, 0), esperada({1, 0}, 1, 0)) << "no mark at all";
    EXPECT_EQ(imagemNa(2, 0), esperada({2}, 2, 0)) << "day-care set";
    EXPECT_EQ(imagemNa(2, 1), esperada({1}, 2, 1)) << "pre-school not set";
    EXPECT_NE(TfrmEDInfantil::imagem(1).toImage(), TfrmEDInfantil::imagem(2).toImage());
    EXPECT_NE(TfrmEDInfantil::imagem(0).toImage(), TfrmEDInfantil::imagem(1).toImage());
}

// No way of closing drops the cached marks unasked: Sair and Esc save them first; the title
// bar and Alt+F4 ask, Sim saving them and Não dropping them.
TEST(EDInfantil, EveryWayOfClosingSavesOrAsksAboutTheCachedMarks)
{
    MarcasFixture f;
    ScriptedUi ui(f.ctx);
    const struct
    {
        ModoDeFechar modo;
        bool pergunta;
        Button resposta;
    } casos[] = {
        {ModoDeFechar::Botao, false, Button::Ok},        {ModoDeFechar::Esc, false, Button::Ok},
        {ModoDeFechar::BarraDeTitulo, true, Button::No}, {ModoDeFechar::BarraDeTitulo, true, Button::Yes},
        {ModoDeFechar::AltF4, true, Button::No},         {ModoDeFechar::AltF4, true, Button::Yes},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(nomeDoModo(c.modo)) + (c.resposta == Button::No ? ", Não" : ""));
        f.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = 'S', EDPREESCOLA = 'N' WHERE FICHA = 2;"));
        TfrmEDInfantil tela(f.ctx);
        abre(tela);
        clica(tela, 2, 1);
        ui.clear();
        if (c.pergunta)
            ui.answerMessage(c.resposta);
        fechaTela(tela, c.modo, tela.BtnSair);
        ASSERT_EQ(ui.calls().size(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_EQ(ui.calls().at(0).text, u"Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"_s);
        }
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(f.marcas(2), c.resposta == Button::No ? u"SN"_s : u"NS"_s);
        EXPECT_FALSE(tela.Q_FICHA.updatesPending());
    }
}
