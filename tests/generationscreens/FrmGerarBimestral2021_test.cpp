/*
 * Drives the two-monthly generation screen for several exercise years the way a user would: it
 * finds controls by object name or caption, types, ticks and clicks, then reads the widgets, the
 * files on disk and the boxes shown. Message boxes and modal dialogs are answered from a script
 * held by the installation's `ui`, so an answer must be queued before the click or call that
 * brings up its box, and `calls()` then tells what was shown. Tests build the installation and its
 * data first and the screen after it, since the screen works on that installation's context. The
 * last test also opens the sibling screen to compare the look of both.
 */
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "components/EvXPStyle.h"
#include "generationscreens/FrmGerarBimestral.h"
#include "../generation/GeracaoFixture.h"
#include "FixedClock.h"

#include "components/EvGauge.h"
#include "data/AppException.h"
#include "data/Exception.h"
#include "components/FrmPesquisaEmpresa.h"
#include "components/RotuloNome.h"
#include "generationscreens/FrmGerarBimestral2021.h"
#include "generation/dmGeradorBimestral2021.h"
#include "platform/IniFile.h"
#include "usuario/ComoUsuario.h"
#include "LinhasDoStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::MessageKind;
using namespace geracao;

namespace {

// Searches the whole widget tree for a child of type T with that object name. A control that is
// absent is reported by name and comes back as null, and the test goes on, so callers that use the
// result at once rely on the name being right.
template <typename T> T *controle(QWidget &tela, const char *nome)
{
    T *c = tela.findChild<T *>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Matches the visible caption exactly and returns the first button that has it. When none does,
// the failure is recorded and null returned, which is why tests that press the button more than
// once assert the pointer first.
QPushButton *botao(QWidget &tela, const QString &texto)
{
    for (QPushButton *b : tela.findChildren<QPushButton *>())
        if (b->text() == texto)
            return b;
    ADD_FAILURE() << texto.toStdString();
    return nullptr;
}

// The entity look-up answered as a user answers it: the row of `empresa` clicked in its
// grid, then "Ok".
int escolheEntidade(QWidget &w, int empresa)
{
    // The reference cast throws std::bad_cast if the modal that opened is some other dialog, so
    // the wrong window cannot be answered by mistake.
    auto &pesquisa = dynamic_cast<TFrmPesquisaEmpresa &>(w);
    pesquisa.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pesquisa));
    QAbstractItemModel *m = pesquisa.DBGrid1->model();
    int coluna = -1;
    // The column is found by its header text, so the helper does not depend on the order of the
    // grid's columns.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == u"EMPRESA"_s)
            coluna = c;
    int linha = -1;
    // With no EMPRESA column `coluna` stays -1 and the loop body never runs, so `linha` stays -1
    // too and the expectation below reports the entity as not found.
    for (int r = 0; coluna >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, coluna).data().toInt() == empresa)
            linha = r;
    EXPECT_GE(linha, 0) << "no row of entity " << empresa;
    // The short-circuit order matters: no cell is clicked when the row is unknown, and Ok is
    // pressed only after the click on the row succeeded.
    if (linha < 0 || !comoUsuario::clicaCelula(pesquisa.DBGrid1, linha, coluna)
        || !comoUsuario::pressiona(pesquisa.BtnOk)) {
        // Closing the dialog as cancelled lets the screen that opened it carry on, so a failed
        // look-up ends in a failed expectation.
        pesquisa.reject();
        return int(QDialog::Rejected);
    }
    // Ok must have closed the dialog by itself; its result is then handed back as the outcome of
    // the modal call.
    EXPECT_FALSE(pesquisa.isVisible());
    return pesquisa.result();
}

} // namespace

TEST(FrmGerarBimestral2021, AbreComOCaminhoLembradoEOsGruposDoExercicio)
{
    // The two exercises expect the same screen except for chInformacoes, which is hidden and
    // unticked in 2023 but shown and ticked in 2025.
    const struct
    {
        int ano;
        bool informacoes;
    } casos[] = {{2023, false}, {2025, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        Instalacao i(c.ano);
        // The remembered path has to be in the ini file before the screen is built, because the
        // test expects to find it in edCaminho with nothing typed.
        platform::IniFile(i.pastaDados() + u"MERAXZOLV.INI"_s)
            .writeString(u"MERAX"_s, u"CAMINHO"_s, u"/tmp/ULTIMO.CSV"_s);
        TfrmGerarBimestral2021 tela(i.ctx);
        tela.show();
        // A child widget counts as visible only while its window is shown, so the isVisible check
        // on chInformacoes below needs the screen on display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));

        EXPECT_EQ(tela.objectName(), u"frmGerarBimestral2021"_s);
        EXPECT_EQ(tela.FormClassName(), u"TfrmGerarBimestral2021"_s);
        for (const char *nome :
             {"cboReferencia", "edEmpresa", "chReceitas", "chDespesas", "chInformacoes", "chImprimir", "edCaminho",
              "lstStatus", "GTodos", "GParte", "btnGeraArq", "lblStatus", "lblNome", "btnAbrir", "btnEntidade"})
            EXPECT_NE(tela.findChild<QObject *>(QLatin1String(nome)), nullptr) << nome;
        EXPECT_EQ(controle<QLineEdit>(tela, "edCaminho")->text(), u"/tmp/ULTIMO.CSV"_s);
        // Index -1 means that no period is chosen yet; the six entries are indexed 0 to 5.
        EXPECT_EQ(controle<QComboBox>(tela, "cboReferencia")->currentIndex(), -1);
        EXPECT_EQ(controle<QComboBox>(tela, "cboReferencia")->count(), 6);
        EXPECT_TRUE(controle<QCheckBox>(tela, "chReceitas")->isChecked());
        EXPECT_TRUE(controle<QCheckBox>(tela, "chDespesas")->isChecked());
        EXPECT_FALSE(controle<QCheckBox>(tela, "chImprimir")->isChecked());
        EXPECT_EQ(controle<QCheckBox>(tela, "chInformacoes")->isVisible(), c.informacoes);
        EXPECT_EQ(controle<QCheckBox>(tela, "chInformacoes")->isChecked(), c.informacoes);
        // The released period is a zero-based index like the combo's: 5 is the last of the six
        // entries, and its name is "Sexto".
        EXPECT_EQ(tela.BIMESTRE_LIBERADO, 5);
        EXPECT_EQ(tela.BIMESTRE, u"Sexto"_s);
        // Tag 99 is the value the style test passes to setSkipTag, so a gauge that lost it would
        // no longer be skipped by the style.
        EXPECT_EQ(controle<TEvGauge>(tela, "GTodos")->property("Tag").toInt(), 99);
        EXPECT_NE(botao(tela, u"Gerar Arquivos"_s), nullptr);
        // Opening the screen must not bring up a box.
        EXPECT_TRUE(i.ui.calls().isEmpty());
    }
}

TEST(FrmGerarBimestral2021, ImprimirTravaOsGruposEEntidadeVaziaLimpaONome)
{
    Instalacao i(2023);
    TfrmGerarBimestral2021 tela(i.ctx);
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    auto *imprimir = controle<QCheckBox>(tela, "chImprimir");
    auto *receitas = controle<QCheckBox>(tela, "chReceitas");
    auto *despesas = controle<QCheckBox>(tela, "chDespesas");
    // Despesas is unticked first so that the next check proves that ticking chImprimir turns it on
    // again; with the opening state left as it was, that check would pass even if nothing
    // happened.
    comoUsuario::marca(despesas, false);
    comoUsuario::marca(imprimir, true);
    ASSERT_TRUE(imprimir->isChecked());
    EXPECT_TRUE(receitas->isChecked() && despesas->isChecked());
    EXPECT_FALSE(receitas->isEnabled() || despesas->isEnabled());
    comoUsuario::marca(imprimir, false);
    // Unticking chImprimir only unlocks the groups. Despesas stays ticked and does not go back to
    // the unticked state it had before.
    EXPECT_TRUE(receitas->isEnabled() && despesas->isEnabled());
    EXPECT_TRUE(receitas->isChecked() && despesas->isChecked());

    auto *empresa = controle<QLineEdit>(tela, "edEmpresa");
    auto *nome = controle<QLabel>(tela, "lblNome");
    nome->setText(u"PREFEITURA"_s); // as a look-up left it
    comoUsuario::digita(empresa, u"7"_s);
    EXPECT_EQ(nome->text(), u"PREFEITURA"_s); // a typed code is not looked up
    // Emptying the code is what resets the name, to the "..." placeholder.
    comoUsuario::digita(empresa, QString());
    EXPECT_EQ(nome->text(), u"..."_s);
}

TEST(FrmGerarBimestral2021, VerificaTelaRecusaNaOrdem)
{
    // The DESDIS row sets no MERAX field, and it stands in the database for all the cases. It
    // leads to a refusal only when chDespesas is ticked, so the accepted case has to leave that
    // box unticked.
    Instalacao i(
        2023, QStringLiteral("INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (1, 1, '3190110100', 'VENC');"
                             "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA)"
                             " VALUES (1, 1, 1, 1, '12', '361', '3190110100', 'N');"));
    QTemporaryDir pasta;
    // Only the folder exists, not the file: the accepted case shows that the screen asks for an
    // existing folder and a .csv name, not for an existing file.
    const QString ok = pasta.filePath(QStringLiteral("merax.csv"));
    // Each refused case breaks one rule and meets the others, so the message tells which check
    // answered. For example, "so a pasta" names a folder that exists but no file, and gets the
    // message about the name, while "sem pasta" has a good name without a folder and gets the one
    // about the directory.
    const struct Caso
    {
        const char *nome;
        int periodo; // -1: none chosen
        QString caminho;
        bool despesas;
        const char *mensagem; // nullptr: accepted
        MessageKind tipo;
        // The control that must hold the focus after the refusal; nullptr leaves the focus
        // unchecked.
        const char *foco;
    } casos[] = {
        {"sem bimestre", -1, ok, false, "Escolha o Bimestre de Referência !", MessageKind::Warning, "cboReferencia"},
        {"pasta inexistente", 5, pasta.filePath(u"nao/existe.csv"_s), false,
         "Escolha um Diretório Válido para Salvar o Arquivo !", MessageKind::Information, "edCaminho"},
        {"sem pasta", 0, QStringLiteral("merax.csv"), false, "Escolha um Diretório Válido para Salvar o Arquivo !",
         MessageKind::Information, "edCaminho"},
        {"extensao txt", 0, pasta.filePath(u"merax.txt"_s), false, "Informe um Nome Válido para Salvar o Arquivo !",
         MessageKind::Information, "edCaminho"},
        {"so a pasta", 0, pasta.path() + u"/"_s, false, "Informe um Nome Válido para Salvar o Arquivo !",
         MessageKind::Information, "edCaminho"},
        {"ficha da educacao sem campo", 0, ok, true, "Existem Fichas sem relacionar o ID MERAX, por favor relacione !",
         MessageKind::Warning, nullptr},
        {"csv minusculo e sexto bimestre", 5, ok, false, nullptr, MessageKind::Warning, nullptr},
    };
    int aberturas = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new screen for each case keeps ticks and text from leaking into the next one. The
        // first callback passed in only counts how often the screen calls it.
        TfrmGerarBimestral2021 tela(i.ctx, {[&](QWidget *) { ++aberturas; }, {}});
        // Qt reports a focus widget only while a window of the application is active, so the focus
        // checks below need the screen activated first.
        ASSERT_TRUE(comoUsuario::ativa(tela));
        if (c.periodo >= 0) // none chosen: as the screen opens
            comoUsuario::escolhe(controle<QComboBox>(tela, "cboReferencia"), c.periodo);
        comoUsuario::digita(controle<QLineEdit>(tela, "edCaminho"), c.caminho);
        comoUsuario::marca(controle<QCheckBox>(tela, "chDespesas"), c.despesas);
        // The installation is shared by the cases, so the list of calls keeps growing and each
        // case compares with the count taken just before its own check.
        const int antes = int(i.ui.calls().size());
        // An answer is queued only when a box is expected, so the accepted case leaves none behind
        // in the script.
        if (c.mensagem)
            i.ui.answerMessage(Button::Ok);
        EXPECT_EQ(tela.VERIFICA_TELA(), c.mensagem == nullptr);
        if (!c.mensagem) {
            EXPECT_EQ(i.ui.calls().size(), antes);
            continue;
        }
        ASSERT_EQ(i.ui.calls().size(), antes + 1);
        EXPECT_EQ(i.ui.calls().last().text.toStdString(), c.mensagem);
        EXPECT_EQ(i.ui.calls().last().messageKind, c.tipo);
        EXPECT_EQ(i.ui.calls().last().buttons, platform::ui::kOk);
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), tela.findChild<QWidget *>(QLatin1String(c.foco)));
        }
    }
    // One call over seven cases: a screen that ran the callback at each refusal would fail here.
    EXPECT_EQ(aberturas, 1);
}

TEST(FrmGerarBimestral2021, ExercicioForaDaFaixaRecusado)
{
    // After 2026 the exercise is refused before the period is compared; outside 2020-2026
    // no period after the first is released.
    const struct
    {
        int ano;
        int periodo;
        const char *mensagem;
    } casos[] = {
        {2027, 0, "Não Disponível para o Exercício 2027 !"},
        {2019, 1, "Disponível Somente até o  Bimestre para o MERAX 2019 !"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        Instalacao i(c.ano);
        TfrmGerarBimestral2021 tela(i.ctx);
        tela.show();
        EXPECT_EQ(tela.BIMESTRE_LIBERADO, 0);
        comoUsuario::escolhe(controle<QComboBox>(tela, "cboReferencia"), c.periodo);
        i.ui.answerMessage(Button::Ok);
        EXPECT_FALSE(tela.VERIFICA_TELA());
        // The installation is new for each year, so a count of one means that a single refusal was
        // shown and no second check added a box.
        ASSERT_EQ(i.ui.calls().size(), 1);
        EXPECT_EQ(i.ui.calls().at(0).text.toStdString(), c.mensagem);
    }
}

TEST(FrmGerarBimestral2021, GerarArquivosPeloBotao)
{
    Instalacao i(2023, QString::fromUtf8(receitas2023()));
    // The list file must be in place before the run that reads it.
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    // A fixed date makes the date column of the status list predictable: 29 February 2024 must
    // read "29/02/2024". Being declared before the screen, the clock is also destroyed after it.
    const FixedClock relogio(QDate(2024, 2, 29));
    TfrmGerarBimestral2021 tela(i.ctx);
    tela._dmGerador->setClock(relogio);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::escolhe(controle<QComboBox>(tela, "cboReferencia"), 0);
    // Only revenue is generated here, which gives the two status lines checked below.
    comoUsuario::marca(controle<QCheckBox>(tela, "chDespesas"), false);
    comoUsuario::digita(controle<QLineEdit>(tela, "edEmpresa"), u"1"_s);
    comoUsuario::digita(controle<QLineEdit>(tela, "edCaminho"), i.arquivoSaida(u"tela.csv"_s));
    // The answers are used in the order the boxes appear: No for the question asked during the
    // run, then Ok for the success message, which is why that message is call number 1 counting
    // from zero.
    i.ui.answerMessage(Button::No).answerMessage(Button::Ok);

    QPushButton *gerar = botao(tela, u"Gerar Arquivos"_s);
    ASSERT_NE(gerar, nullptr);
    comoUsuario::pressiona(gerar);

    ASSERT_EQ(i.ui.calls().size(), 2);
    EXPECT_EQ(i.ui.calls().at(1).text, u"Arquivos Gerados Com Sucesso!"_s);
    EXPECT_TRUE(gerar->isEnabled());
    // Only the beginning of the file is compared, that is the first fields of its first record,
    // with amounts written with a decimal comma.
    EXPECT_TRUE(le(i.arquivoSaida(u"tela.csv"_s)).startsWith("V;1;1;1.11.25.00.10.01;IPTU;1000,00;500,50;"));
    auto *lista = controle<QTreeWidget>(tela, "lstStatus");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    EXPECT_EQ(lista->topLevelItem(0)->text(0), u"Balancete da Receita - Exercicio 2023"_s);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), u"5"_s);
    EXPECT_EQ(lista->topLevelItem(0)->text(2), u"29/02/2024"_s);
    EXPECT_EQ(lista->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(lista->topLevelItem(1)->text(0), u"Gerando o Arquivo CVS da Receita"_s);
    EXPECT_EQ(lista->topLevelItem(1)->text(1), u"4"_s);
    // Each line's caption whole in its tip, the other columns whole.
    EXPECT_EQ(linhasDoStatus::confere(
                  lista, {u"Balancete da Receita - Exercicio 2023"_s, u"Gerando o Arquivo CVS da Receita"_s}),
              QStringList());
    tela.grab().save(testsupport::pastaCapturas() + u"/geracao-2021-status.png"_s);
    // After a successful run the progress display is back at rest: the label is empty and the
    // gauge at 0, while its maximum keeps the value 2 from the run.
    EXPECT_EQ(controle<QLabel>(tela, "lblStatus")->text(), u""_s);
    EXPECT_EQ(controle<TEvGauge>(tela, "GTodos")->MaxValue(), 2);
    EXPECT_EQ(controle<TEvGauge>(tela, "GTodos")->Progress(), 0);

    // A refused click clears the list of the last run and leaves the file alone.
    const QByteArray gerado = le(i.arquivoSaida(u"tela.csv"_s));
    // The same valid screen with just the extension changed, so the refusal comes from the file
    // name alone.
    comoUsuario::digita(controle<QLineEdit>(tela, "edCaminho"), i.arquivoSaida(u"tela.txt"_s));
    i.ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(gerar);
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    EXPECT_EQ(i.ui.calls().last().text, u"Informe um Nome Válido para Salvar o Arquivo !"_s);
    EXPECT_EQ(le(i.arquivoSaida(u"tela.csv"_s)), gerado);
    EXPECT_FALSE(QFile::exists(i.arquivoSaida(u"tela.txt"_s)));
    EXPECT_TRUE(gerar->isEnabled());
}

TEST(FrmGerarBimestral2021, EntidadeEscolhidaNaPesquisa)
{
    Instalacao i(2023, QStringLiteral("INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (1, 1, 1, "
                                      "'PREFEITURA DE LAVRAS');"
                                      "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (2, 1, 2, "
                                      "'CAMARA DE LAVRAS');"));
    TfrmGerarBimestral2021 tela(i.ctx);
    tela.show();
    // The answer is a function that works the real look-up dialog, and its return value becomes
    // the dialog's result. It is queued before the click because the click does not return until
    // the look-up has been answered.
    i.ui.answerModal([](QWidget &w) { return escolheEntidade(w, 2); });
    comoUsuario::pressiona(controle<QPushButton>(tela, "btnEntidade"));
    EXPECT_EQ(controle<QLineEdit>(tela, "edEmpresa")->text(), u"2"_s);
    EXPECT_EQ(controle<QLabel>(tela, "lblNome")->text(), u"CAMARA DE LAVRAS"_s);

    // A cancelled look-up must change nothing: the code is still the 2 chosen by the first one.
    i.ui.answerModal(int(QDialog::Rejected));
    comoUsuario::pressiona(controle<QPushButton>(tela, "btnEntidade"));
    EXPECT_EQ(controle<QLineEdit>(tela, "edEmpresa")->text(), u"2"_s);
}

// The entity's name chosen in the look-up is cut with "…" to its label's room and shown
// whole as the label's tip: a name of 250 characters leaves the screen as wide as a short one.
TEST(FrmGerarBimestral2021, NomeLongoDaEntidadeNaoAlargaATela)
{
    QString longo;
    // Each pass adds 42 characters, so the loop stops after six passes with 252. Cutting to 247
    // and adding the three letters of "FIM" gives exactly 250, and the ending shows whether the
    // tail of the name survived.
    for (int n = 1; longo.size() < 250; ++n)
        longo += u"MUNICIPIO DE SAO JOAO BATISTA DO GLORIA %1 "_s.arg(n);
    longo = longo.left(247) + u"FIM"_s;
    Instalacao i(2023,
                 u"INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (1, 1, 1, "
                 "'PREFEITURA DE LAVRAS');"
                 "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (2, 1, 2, '%1');"_s.arg(longo));
    TfrmGerarBimestral2021 tela(i.ctx);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    // Several rounds are needed because handling one layout or resize event can post further ones;
    // a width read too early could still change.
    const auto assenta = [] {
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const auto escolhe = [&](int empresa) {
        i.ui.answerModal([empresa](QWidget &w) { return escolheEntidade(w, empresa); });
        comoUsuario::pressiona(controle<QPushButton>(tela, "btnEntidade"));
        assenta();
    };
    assenta();
    // The reference width is taken once the layout has settled and before any name is chosen.
    const int largura = tela.width();
    QLabel *rotulo = controle<QLabel>(tela, "lblNome");
    // The short name comes first as a baseline: it must fit without widening the screen, so a
    // change seen after the second choice is due to the length of the name.
    escolhe(1);
    EXPECT_EQ(rotulo->text(), u"PREFEITURA DE LAVRAS"_s);
    EXPECT_EQ(tela.width(), largura);
    tela.grab().save(testsupport::pastaCapturas() + u"/geracao-nome-curto.png"_s);
    escolhe(2);
    tela.grab().save(testsupport::pastaCapturas() + u"/geracao-nome-longo.png"_s);
    // The label's text() still gives the whole name although less of it is drawn; the cut version
    // is read from textoMostrado() below.
    EXPECT_EQ(rotulo->text(), longo);
    EXPECT_EQ(tela.width(), largura);
    // Maps the label's right edge into the screen's coordinates, to show that the label does not
    // run past the window while the width stays the same.
    EXPECT_LE(rotulo->mapTo(&tela, QPoint(rotulo->width(), 0)).x(), tela.width());
    auto *nome = qobject_cast<TRotuloNome *>(rotulo);
    ASSERT_NE(nome, nullptr);
    EXPECT_TRUE(nome->cortado());
    EXPECT_TRUE(nome->textoMostrado().endsWith(u"…"_s));
    // The help event is sent straight to the label, so the test does not depend on the mouse
    // pointer or the hover delay. sendEvent is synchronous and does not take ownership, so the
    // event can live on the stack.
    QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), nome->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(nome, &dica);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), longo);
    // Tips are global to the application, so this one is taken down before the next test.
    QToolTip::hideText();
}

TEST(FrmGerarBimestral2021, NaoFechaDuranteAGeracao)
{
    Instalacao i(2023, QString::fromUtf8(receitas2023()));
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    // Starts as true so that the test also fails when the report callback is never reached.
    bool fechou = true;
    // The misses report is shown mid-run: the user tries to close the screen there.
    TfrmGerarBimestral2021 tela(i.ctx, {{}, [&](const QString &, platform::DataSet &, const QStringList &) {
                                            // Both ways out are tried: close(), whose return value
                                            // tells whether it was accepted, and reject(), which
                                            // returns nothing and is judged by the screen still
                                            // being visible afterwards.
                                            fechou = tela.close();
                                            tela.reject();
                                        }});
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::escolhe(controle<QComboBox>(tela, "cboReferencia"), 0);
    comoUsuario::marca(controle<QCheckBox>(tela, "chDespesas"), false);
    comoUsuario::digita(controle<QLineEdit>(tela, "edCaminho"), i.arquivoSaida());
    // Yes to the question makes the run show the misses report, and with it the callback above;
    // the Ok is for the success message.
    i.ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
    comoUsuario::pressiona(botao(tela, u"Gerar Arquivos"_s));
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(i.ui.calls().last().text, u"Arquivos Gerados Com Sucesso!"_s);
    // The refusal lasts only as long as the run: once it has ended, the same call closes the
    // screen.
    EXPECT_TRUE(tela.close());
}

// A failure in the middle of a run reaches the application's handler, which explains it in a
// box of the screen's context; the screen stays open, its button comes back and it closes
// again, and the return file is not written.
TEST(FrmGerarBimestral2021, FalhaNoMeioDaGeracaoVaiAoTratadorETelaSegueUtilizavel)
{
    // The handler is switched on before the run so that the exception thrown inside the click ends
    // in a box, not in the test itself.
    AtivaTratamentoExcecao();
    Instalacao i(2023, QString::fromUtf8(receitas2023()));
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), codigosDaLista());
    // The misses report, shown mid-run, fails.
    TfrmGerarBimestral2021 tela(i.ctx,
                                {{}, [](const QString &, platform::DataSet &, const QStringList &) {
                                     throw data::Exception(QStringLiteral("Não é possível criar o diretório: /x"));
                                 }});
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::escolhe(controle<QComboBox>(tela, "cboReferencia"), 0);
    comoUsuario::marca(controle<QCheckBox>(tela, "chDespesas"), false);
    comoUsuario::digita(controle<QLineEdit>(tela, "edCaminho"), i.arquivoSaida(u"falha.csv"_s));
    // Yes leads to the report that throws, so the queued Ok answers the error box where a good run
    // would show its success message.
    i.ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
    QPushButton *gerar = botao(tela, u"Gerar Arquivos"_s);
    ASSERT_NE(gerar, nullptr);
    comoUsuario::pressiona(gerar);

    ASSERT_FALSE(i.ui.calls().isEmpty());
    EXPECT_EQ(i.ui.calls().last().text, u"O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: /x"_s);
    // Goes through all the boxes, not just the last, so that a success message shown before the
    // error would also be caught.
    for (const auto &c : i.ui.calls())
        EXPECT_NE(c.text, u"Arquivos Gerados Com Sucesso!"_s);
    EXPECT_FALSE(QFile::exists(i.arquivoSaida(u"falha.csv"_s)));
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_TRUE(tela.isVisible());
    EXPECT_TRUE(tela.close());
}

// Two contexts side by side in one process, each with its own installation and its own
// screen on display: the box each screen shows goes to the scripted answerer of its own
// context, in the order the user meets them, and never to the other's.
TEST(FrmGerarBimestral2021, DuasTelasLadoALadoCadaUmaComAsCaixasDoSeuContexto)
{
    // The two years are refused with different texts, 2027 for the exercise and 2019 for the
    // period, so a box that reached the wrong context would be recognised by its wording as well
    // as by the count.
    InstalacaoTeste instA(2027);
    instA.exercicio.runSql(entidade(2027));
    InstalacaoTeste instB(2019);
    instB.exercicio.runSql(entidade(2019, "SP"));
    // Each context gets its own program folder, answerer and data module before its screen is
    // built. Locals are destroyed in reverse order, so the screens go first and the contexts
    // outlive all that was built on them.
    TContexto ctxA;
    ctxA.definePastaPrograma(instA.pastaPrograma);
    ScriptedUi uiA(ctxA);
    TContexto ctxB;
    ctxB.definePastaPrograma(instB.pastaPrograma);
    ScriptedUi uiB(ctxB);
    Tdm dmA(instA.instala(ctxA));
    Tdm dmB(instB.instala(ctxB));
    // Makes sure each data module read its own installation; if both held the same year, the
    // messages below would prove nothing.
    ASSERT_EQ(dmA.ANO, u"2027"_s);
    ASSERT_EQ(dmB.ANO, u"2019"_s);

    TfrmGerarBimestral2021 telaA(ctxA);
    TfrmGerarBimestral2021 telaB(ctxB);
    telaA.move(0, 0);
    telaB.move(telaA.frameGeometry().width() + 8, 0);
    telaA.show();
    telaB.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&telaA));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&telaB));
    comoUsuario::escolhe(controle<QComboBox>(telaA, "cboReferencia"), 0);
    // Index 1 is above the released 0, which 2019 needs in order to refuse; for 2027 the first
    // period is enough.
    comoUsuario::escolhe(controle<QComboBox>(telaB, "cboReferencia"), 1);
    telaA.grab().save(QDir(testsupport::pastaCapturas()).filePath(QStringLiteral("lado-a-lado-A.png")));
    telaB.grab().save(QDir(testsupport::pastaCapturas()).filePath(QStringLiteral("lado-a-lado-B.png")));

    // The second screen first: only its context's answerer is asked.
    uiB.answerMessage(Button::Ok);
    comoUsuario::pressiona(controle<QPushButton>(telaB, "btnGeraArq"));
    ASSERT_EQ(uiB.calls().size(), 1);
    EXPECT_EQ(uiB.calls().at(0).text.toStdString(), "Disponível Somente até o  Bimestre para o MERAX 2019 !");
    EXPECT_TRUE(uiA.calls().isEmpty());

    uiA.answerMessage(Button::Ok);
    comoUsuario::pressiona(controle<QPushButton>(telaA, "btnGeraArq"));
    ASSERT_EQ(uiA.calls().size(), 1);
    EXPECT_EQ(uiA.calls().at(0).text.toStdString(), "Não Disponível para o Exercício 2027 !");
    EXPECT_EQ(uiA.calls().at(0).buttons, platform::ui::kOk);
    // The count of the other context is checked again after this click, since it was last read
    // before the first screen showed its box.
    EXPECT_EQ(uiB.calls().size(), 1);

    // Neither context showed anything headless (no box went past its answerer).
    EXPECT_TRUE(ctxA.interacaoPadrao().messages().isEmpty());
    EXPECT_TRUE(ctxB.interacaoPadrao().messages().isEmpty());
}

// Both generation screens in the suite's look: flat buttons, the gauges tagged 99 left alone.
TEST(FrmGerarBimestral2021, TelasDeGeracaoNoEstiloDaSuite)
{
    TEvXPStyle estilo;
    // The style is set up before either screen is built, and the tag to skip is set before it
    // meets any widget.
    estilo.setSkipTag(99);
    {
        Instalacao i(2023);
        TfrmGerarBimestral2021 tela(i.ctx);
        tela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        // Counts the buttons inspected. An empty list of offenders would also come from a search
        // that looked at none, so the count must be above zero.
        int conferidos = 0;
        EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                      &tela, testsupport::pastaCapturas(), QStringLiteral("xp-geracao-2021"),
                      [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
                  QStringList());
        EXPECT_GT(conferidos, 0);
        // No hook on the gauge means that the style did not attach itself to it, as tag 99
        // demands.
        EXPECT_EQ(THookWindowProc::de(controle<TEvGauge>(tela, "GTodos")), nullptr);
        EXPECT_EQ(controle<TEvGauge>(tela, "GParte")->property("Tag").toInt(), 99);
    }
    {
        // The sibling screen is tested with exercise 2020, in a scope of its own, so the first
        // screen and its installation are already gone.
        Instalacao i(2020);
        TfrmGerarBimestral tela(i.ctx);
        tela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        int conferidos = 0;
        EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                      &tela, testsupport::pastaCapturas(), QStringLiteral("xp-geracao-2020"),
                      [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
                  QStringList());
        EXPECT_GT(conferidos, 0);
    }
}
