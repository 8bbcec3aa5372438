// The revenue comparison report's parameter screen driven as a user does: its lists by
// exercise, the code edit, the scope panels, the application-code look-ups, the focus
// keys, and the layout button with the manager and designer over the report.
#include "AmbienteTeste.h"
#include "../reports/ComparativoReceitaFixture.h"
#include "CadeiaTab.h"
#include "ComoUsuario.h"
#include "PassosDoDesigner.h"
#include "ScriptedUi.h"
#include "TextoLongo.h"

#include "components/EvCheckBox.h"
#include "components/EvDateEdit.h"
#include "components/EvXPStyle.h"
#include "components/FrmPesquisaVinculo.h"
#include "components/RotuloNome.h"
#include "components/VisualizadorRelatorio.h"
#include "printing/FormatoLayout.h"
#include "reportscreens/FDesignerLayout.h"
#include "reportscreens/FRelatorio.h"
#include "reportscreens/FrmconsolidacaocomparaReceita.h"
#include "reportscreens/TelasRelatorioWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

// The installation with the reports' widget screens on its layout store.
struct Ambiente : comparativoreceita::teste::Ambiente
{
    explicit Ambiente(int ano = 2024)
        : comparativoreceita::teste::Ambiente(ano)
    {
        relatorios->defineTelas(&widgets);
    }
    TTelasRelatorioWidgets widgets{ctx.interacao()};
};

// The scope chosen by a click on its button: 0 all entities, 1 one entity, 2 a group.
void escolheEscopo(TfrmconsolidacaocomparaReceita &tela, int escopo)
{
    comoUsuario::pressiona(tela.findChild<QRadioButton *>(u"REntidade%1"_s.arg(escopo)));
}

// A code typed into the revenue code edit of the page "Receita", and Enter.
void digitaCodigo(TfrmconsolidacaocomparaReceita &tela, const QString &digitos)
{
    comoUsuario::mostraPaginaDe(tela.EdCategoria);
    comoUsuario::teclas(tela.EdCategoria, digitos);
    comoUsuario::tecla(tela.EdCategoria, Qt::Key_Return);
}

} // namespace

TEST(TelaComparativoReceita, TelaComplementosTiposECodigos)
{
    for (int ano : {2018, 2024, 2025}) {
        Ambiente a(ano);
        TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
        tela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        EXPECT_EQ(tela.ckComplementoSTN->count(), ano < 2025 ? 9 : 41) << ano;
        EXPECT_EQ(!tela.PnTipoFicha->isHidden(), ano <= 2018) << ano;
        if (ano == 2018) {
            EXPECT_EQ(tela.ENS->count(), 0); // the fichas carry no type: the design entries are gone
        }
        EXPECT_EQ(tela.lista->count(), 20);
        EXPECT_TRUE(tela.chAgrupar->isChecked());
        if (ano == 2025) {
            EXPECT_EQ(tela.ckComplementoSTN->item(7)->text(),
                      QString::fromUtf8("1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização "
                                        "(Plano Previdenciário)"));
            // The code edit shows "_" in the places still to fill; the dates their calendar button.
            EXPECT_EQ(tela.EdCategoria->displayText(), u"____.__.__.__"_s);
            for (TEvDateEdit *d : {tela.DATAINICIAL, tela.DATAFINAL}) {
                EXPECT_TRUE(d->ShowButton());
                ASSERT_NE(d->botao(), nullptr);
                EXPECT_TRUE(d->botao()->isVisible());
                EXPECT_GT(d->botao()->width(), 8);
            }
            digitaCodigo(tela, u"1112"_s);
            digitaCodigo(tela, u"1112"_s);
            comoUsuario::teclas(tela.EdCategoria, u"111250"_s);
            EXPECT_EQ(tela.EdCategoria->displayText(), u"1112.50.__.__"_s);
            tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita-codigo.png"));
            comoUsuario::tecla(tela.EdCategoria, Qt::Key_Down);
            ASSERT_EQ(tela.Chconta->count(), 2);
            EXPECT_EQ(tela.Chconta->item(0)->text(), u"1112.  .  .  "_s);
            EXPECT_EQ(tela.Chconta->item(1)->text(), u"1112.50.  .  "_s);
            EXPECT_FALSE(tela.Chconta->isHidden());
            comoUsuario::mostraPaginaDe(tela.REntidade);
            escolheEscopo(tela, 2);
            EXPECT_TRUE(tela.PAINELGRUPO->isVisible());
            EXPECT_FALSE(tela.PAINELEMPRESA->isVisible());
            tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita.png"));
            // Dates missing.
            ScriptedUi ui(a.ctx);
            ui.answerMessage(Button::Ok);
            comoUsuario::digita(tela.DATAINICIAL, QString());
            comoUsuario::pressiona(tela.BtnImprimir);
            EXPECT_EQ(ui.calls().last().title, u"Atenção"_s);
            EXPECT_EQ(ui.calls().last().text, u"Especifique a data inicial!"_s);
        }
    }
}

// "Título para o Relatório" takes 1,500 characters, as the expense report's does: what is
// typed past them is dropped as it is typed.
TEST(TelaComparativoReceita, TituloTomaMilEQuinhentosCaracteres)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    ASSERT_TRUE(comoUsuario::ativa(tela));
    const QString digitado = textoLongo(u"TITULO%1"_s, 1600);
    ASSERT_TRUE(comoUsuario::digita(tela.Edit1, digitado));
    EXPECT_EQ(tela.Edit1->text().size(), 1500);
    EXPECT_EQ(tela.Edit1->text(), digitado.left(1500));
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita-titulo-digitado.png"));
}

TEST(TelaComparativoReceita, BotaoLayoutAbreOGerenciadorSobreORelatorioDoBotao)
{
    Ambiente a;
    a.relatorios->GravarLayout(u"frmconsolidacaocomparaReceita"_s, u"relatorio2"_s, u"Variante"_s,
                               printing::FormatoLayout::escreve(printing::layoutPadrao(u"ComparativoReceita.layout"_s)),
                               false);
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    QString formulario;
    int linhas = -1;
    QStringList campos;
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *g = qobject_cast<TFRelatorio *>(w);
            if (!g || !g->isVisible())
                continue;
            relogio.stop();
            formulario = g->Formulario;
            linhas = g->lvRelatorios->topLevelItemCount();
            comoUsuario::clicaCelula(g->lvRelatorios, g->lvRelatorios->indexFromItem(g->lvRelatorios->topLevelItem(0)));
            g->grab().save(testsupport::pastaCapturas() + QStringLiteral("/gerenciador-do-comparativo-receita.png"));
            comoUsuario::pressiona(g->btnSair);
        }
    });
    relogio.start();
    comoUsuario::pressiona(tela.BtnLayout);
    EXPECT_EQ(formulario, u"FRMCONSOLIDACAOCOMPARARECEITA"_s);
    EXPECT_EQ(linhas, 1);
    // The design data stays open (no rows, every field) for the manager and its designer.
    EXPECT_TRUE(tela.Dados().query2().isActive());
    EXPECT_EQ(tela.Dados().query2().recordCount(), 0);
    EXPECT_TRUE(tela.Dados().query2().hasField(u"SALDO"_s));
    EXPECT_TRUE(tela.Dados().query2().hasField(u"NOMEFONTE_STN"_s));
}

TEST(TelaComparativoReceita, TelaCodigosDeAplicacaoTravamALista)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        u"INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '001', 'GERAL');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) "
        "VALUES (1, 1, '001', '0001', 'LIVRE', 'LIVRE');\n"
        "COMMIT;\n"_s);
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    ASSERT_EQ(tela.ckVinculo->count(), 1);
    EXPECT_EQ(tela.ckVinculo->item(0)->text(), u"001.0001-LIVRE"_s);
    comoUsuario::mostraPaginaDe(tela.ckVinculo);
    comoUsuario::marca(tela.ckVinculo->item(0));
    comoUsuario::digita(tela.edVingrupo, u"001"_s);
    comoUsuario::digita(tela.edVinCodigo, u"00"_s);
    EXPECT_FALSE(tela.ckVinculo->isEnabled());
    EXPECT_EQ(tela.ckVinculo->item(0)->checkState(), Qt::Unchecked);
    // The group emptied, and the code edit left again.
    comoUsuario::digita(tela.edVingrupo, QString());
    comoUsuario::digita(tela.edVinCodigo, QString());
    EXPECT_TRUE(tela.ckVinculo->isEnabled());
    // An unknown prefix: its message, then the look-up (cancelled).
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok).answerModal(0);
    comoUsuario::digitaESai(tela.edVingrupo, u"9"_s);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).text, u"Não existem vinculos iniciando com 9"_s);
    // An unknown entity code opens the entity look-up; cancelled, the code stays, no name.
    comoUsuario::mostraPaginaDe(tela.REntidade);
    escolheEscopo(tela, 1);
    ui.answerModal(0);
    comoUsuario::digitaESai(tela.editempresa, u"55"_s);
    EXPECT_EQ(tela.editempresa->text(), u"55"_s);
    EXPECT_TRUE(tela.LABELEMPRESA->text().isEmpty());
    comoUsuario::digita(tela.editempresa, u"2"_s);
    EXPECT_EQ(tela.LABELEMPRESA->text(), u"CAMARA DE AURORA"_s);
}

TEST(TelaComparativoReceita, TelaEnterEBaixoAvancamCimaVolta)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    ASSERT_TRUE(comoUsuario::ativa(tela));
    comoUsuario::tecla(tela.DATAINICIAL, Qt::Key_Return);
    EXPECT_TRUE(tela.DATAFINAL->hasFocus());
    comoUsuario::tecla(tela.DATAFINAL, Qt::Key_Up);
    EXPECT_TRUE(tela.DATAINICIAL->hasFocus());
    comoUsuario::tecla(tela.DATAINICIAL, Qt::Key_Down);
    EXPECT_TRUE(tela.DATAFINAL->hasFocus());
}

TEST(TelaComparativoReceita, VarianteFeitaNoGerenciadorImprimeNoLugarDoEmbutido)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo dados(a.ctx, a.relatorios.get());
    dados.AbreDataSet();
    {
        TFRelatorio g(*a.relatorios);
        g.Formulario = u"FRMCONSOLIDACAOCOMPARARECEITA"_s;
        g.defineRelatorios(dados.relatorio2, dados.relatorio2);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        ui.answerInput(true, u"Descrição curta"_s);
        comoUsuario::pressiona(g.BtnNovo);
        ASSERT_EQ(g.lvRelatorios->topLevelItemCount(), 1);
        comoUsuario::clicaCelula(g.lvRelatorios, g.lvRelatorios->indexFromItem(g.lvRelatorios->topLevelItem(0)));
        ui.answerModal([](QWidget &w) {
            auto &d = dynamic_cast<TFDesignerLayout &>(w);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            // The break fields offered are the report's.
            EXPECT_GE(d.cbQuebra->findText(u"FONTE_STN"_s), 0);
            EXPECT_TRUE(testsupport::clicaComponente(d, u"ppLabel3"_s));
            comoUsuario::digita(d.edTexto, u"DESCRICAO DA RECEITA"_s);
            d.hide();
            return 1;
        });
        ui.answerMessage(Button::Yes);
        comoUsuario::pressiona(g.BtnAlterar);
        comoUsuario::pressiona(g.BtnPadrao);
        EXPECT_EQ(g.lvRelatorios->topLevelItem(0)->text(2), u"S"_s);
    }
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s});
    // The print itself through the recorded screens: its text as the preview got it.
    a.relatorios->defineTelas(&a.telas);
    const QString t = a.imprime(m);
    EXPECT_TRUE(t.contains(u"DESCRICAO DA RECEITA"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"ESPECIFICAÇÃO"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25"_s)) << t.toStdString();
}

// "Imprimir" with no totaliser checked: the report's refusal, then the focus on the list;
// with one checked, the screen's controls reach the print (its wait window shown and closed).
TEST(TelaComparativoReceita, SemTotalizadorAvisaEFocaALista)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    ASSERT_TRUE(comoUsuario::ativa(tela));
    comoUsuario::digita(tela.DATAINICIAL, u"01032024"_s);
    comoUsuario::digita(tela.DATAFINAL, u"30042024"_s);
    for (int i = 0; i < tela.lista->count(); ++i)
        comoUsuario::desmarca(tela.lista->item(i));
    comoUsuario::clica(tela.DATAFINAL);
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BtnImprimir);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, u"Especifique pelo menos um totalizador!"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.lista->hasFocus(); }));

    comoUsuario::marca(tela.lista->item(0)); // ENTIDADE
    a.relatorios->defineTelas(&a.telas);
    QString texto;
    a.telas.aoVisualizar = [&texto](printing::Relatorio &r, int) { texto = textoDoRelatorio(r); };
    comoUsuario::pressiona(tela.BtnImprimir);
    EXPECT_EQ(a.telas.visualizacoes, 1);
    EXPECT_TRUE(texto.contains(u"TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25"_s)) << texto.toStdString();
}

// A stored default layout whose heading leaves no room on the page for a row (made taller
// than the page in the designer): "Imprimir" with the real preview behind it gives the
// refusal's box and no preview opens after it.
TEST(TelaComparativoReceita, CabecalhoSemEspacoDaUmaCaixaENenhumaPrevia)
{
    Ambiente a;
    printing::Layout l = printing::layoutPadrao(u"ComparativoReceita.layout"_s);
    l.banda(printing::TipoBanda::Cabecalho)->altura = 250;
    a.relatorios->GravarLayout(u"frmconsolidacaocomparaReceita"_s, u"relatorio2"_s, u"Cabeçalho alto"_s,
                               printing::FormatoLayout::escreve(l), true);
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    ASSERT_TRUE(comoUsuario::ativa(tela));
    comoUsuario::digita(tela.DATAINICIAL, u"01032024"_s);
    comoUsuario::digita(tela.DATAFINAL, u"30042024"_s);
    comoUsuario::marca(tela.lista->item(0)); // ENTIDADE
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BtnImprimir);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Message);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).text, u"O seguinte erro ocorreu...\rErro:O cabeçalho do relatório não deixa espaço na "
                                     "página para as linhas: encurte o título do relatório e imprima novamente."_s);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TVisualizadorRelatorio *>(w), nullptr);
    EXPECT_TRUE(tela.isVisible());
}

// Forecasts whose report total goes past the largest amount the report can add up: the
// print's paging fails. "Imprimir" pressed directly (no event loop around it) shows the
// exception handler's box, the same as the expense screen's, and the screen goes on: with
// the figures mended the next print comes out.
TEST(TelaComparativoReceita, ErroDaPaginacaoMostraACaixaDoTratadorEATelaSegue)
{
    Ambiente a;
    a.inst.exercicio.runSql(u"UPDATE RECDIS SET ORCADA_INICIAL = 60000000000000000.00 WHERE FICHA IN (1, 2);"_s);
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::digita(tela.DATAINICIAL, u"01032024"_s);
    comoUsuario::digita(tela.DATAFINAL, u"30042024"_s);
    comoUsuario::marca(tela.lista->item(0)); // ENTIDADE
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.BtnImprimir);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().at(0).text, u"O seguinte erro ocorreu...\rErro:Valor decimal fora da faixa suportada"_s);
    EXPECT_TRUE(tela.isVisible());

    a.inst.exercicio.runSql(u"UPDATE RECDIS SET ORCADA_INICIAL = 1000.00 WHERE FICHA = 1;"
                            "UPDATE RECDIS SET ORCADA_INICIAL = 500.00 WHERE FICHA = 2;"_s);
    a.relatorios->defineTelas(&a.telas);
    QString texto;
    a.telas.aoVisualizar = [&texto](printing::Relatorio &r, int) { texto = textoDoRelatorio(r); };
    comoUsuario::pressiona(tela.BtnImprimir);
    EXPECT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(a.telas.visualizacoes, 1);
    EXPECT_TRUE(texto.contains(u"TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25"_s)) << texto.toStdString();
}

// The Tab key follows the screen from the period on (the screen opens there): the general
// page from top to bottom, the totalisers at the right, the buttons ("Layout" at the left,
// "Imprimir" and "Cancelar" at the right, as on the expense screen), the title bar's log
// button and the tabs. On the page "Receita" the code edit and its list come first.
TEST(TelaComparativoReceita, TabSegueATelaDesdeAsDatas)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    EXPECT_EQ(tela.focusWidget(), tela.DATAINICIAL);
    const QStringList nomes = testsupport::palavras(
        "DATAINICIAL DATAFINAL MostrarDetalhe Edit1 REntidade0 REntidade1 REntidade2 editempresa SpeedButton4 edgrupo "
        "spGrupo chAgrupar EdCategoria Chconta ENS lista BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1");
    EXPECT_EQ(testsupport::cadeiaDeTab(tela.DATAINICIAL, nomes),
              testsupport::palavras("DATAINICIAL DATAFINAL MostrarDetalhe Edit1 REntidade0 REntidade1 REntidade2 "
                                    "chAgrupar lista BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1"));
    // The scope clicked: from then on Tab stops at the scope's buttons once, on the one
    // clicked (the others are reached with the arrow keys).
    escolheEscopo(tela, 2);
    EXPECT_EQ(testsupport::cadeiaDeTab(tela.DATAINICIAL, nomes),
              testsupport::palavras("DATAINICIAL DATAFINAL MostrarDetalhe Edit1 REntidade2 "
                                    "edgrupo spGrupo chAgrupar lista BtnLayout BtnImprimir btncancel btnLogImp "
                                    "RzPageControl1"));
    comoUsuario::escolheAba(tela.RzPageControl1, 1);
    digitaCodigo(tela, u"1112"_s);
    ASSERT_TRUE(tela.Chconta->isVisible());
    EXPECT_EQ(testsupport::cadeiaDeTab(tela.EdCategoria, nomes),
              testsupport::palavras("EdCategoria Chconta lista BtnLayout BtnImprimir btncancel btnLogImp "
                                    "RzPageControl1"));
    EXPECT_LT(tela.BtnLayout->x(), tela.BtnImprimir->x());
    EXPECT_LT(tela.BtnImprimir->x(), tela.btncancel->x());
    EXPECT_TRUE(tela.BtnImprimir->isDefault());
    EXPECT_FALSE(tela.BtnLayout->isDefault());
}

// The page "Receita" from 2019 holds only the code box: the box sits at the top of the
// page, as tall as the edit (and, once a code is in, the list) it holds, not a panel the
// height of the page with the edit floating in its middle.
TEST(TelaComparativoReceita, PaginaReceitaSemEditSolto)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::escolheAba(tela.RzPageControl1, 1);
    QWidget *pagina = tela.RzPageControl1->currentWidget();
    ASSERT_FALSE(tela.PnTipoFicha->isVisible());
    ASSERT_FALSE(tela.Chconta->isVisible());
    QTest::qWait(0);
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita-pagina-receita.png"));
    auto *caixa = tela.EdCategoria->parentWidget();
    EXPECT_LT(caixa->height(), tela.EdCategoria->height() * 3) << "the box hugs the edit";
    EXPECT_LT(tela.EdCategoria->mapTo(pagina, QPoint()).y(), 40) << "the edit at the top of the page";
    digitaCodigo(tela, u"1112"_s);
    ASSERT_TRUE(tela.Chconta->isVisible());
    EXPECT_LT(tela.EdCategoria->mapTo(pagina, QPoint()).y(), 40);
    EXPECT_GT(tela.Chconta->height(), 60);
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita-pagina-receita-lista.png"));
}

namespace {

// Pending layouts and resizes done.
void assenta()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString nomeDe(int tamanho)
{
    QString s;
    for (int i = 1; s.size() < tamanho; ++i)
        s += QStringLiteral("MUNICIPIO DE SAO JOAO BATISTA DO GLORIA %1 ").arg(i);
    return s.left(tamanho - 3) + QStringLiteral("FIM");
}

} // namespace

// The screen's two plain check boxes take the suite's restyled look: each box is, pixel for
// pixel, the restyler's box as a plain box alone in a window draws it (this screen has no
// owner-drawn box).
TEST(TelaComparativoReceita, CaixasSimplesNoEstiloDaSuite)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    assenta();
    QWidget sozinha;
    auto *referencia = new QCheckBox(QStringLiteral("Referência"), &sozinha);
    referencia->setChecked(true);
    const QImage marcada = testsupport::caixaDe(referencia);
    referencia->setChecked(false);
    const QImage desmarcada = testsupport::caixaDe(referencia);
    ASSERT_EQ(marcada.pixelColor(0, 6), xpCor("clCheckBorder"));
    EXPECT_TRUE(tela.findChildren<TEvCheckBox *>().isEmpty());
    for (QCheckBox *c : {tela.chAgrupar, tela.MostrarDetalhe}) {
        SCOPED_TRACE(c->objectName().toStdString());
        comoUsuario::marca(c, true);
        EXPECT_EQ(testsupport::caixaDe(c), marcada);
        EXPECT_NE(testsupport::caixaDe(c).pixelColor(2, 2), QColor(0x00, 0x80, 0x00));
        comoUsuario::marca(c, false);
        EXPECT_EQ(testsupport::caixaDe(c), desmarcada);
    }
    comoUsuario::marca(tela.chAgrupar, true);
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-receita-caixas.png"));
}

// The names beside their codes (entity 250 characters, entity group 100, the application
// code's group and code 255) are cut with "…" to their labels' room and shown whole as the
// tip: the screen is as wide with them as with short names, at each step.
TEST(TelaComparativoReceita, NomesLongosNaoAlarganATela)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        u"INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'LEGISLATIVO');\n"
        "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (1, 1, 7, 2);\n"
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '001', 'GERAL');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
        " VALUES (1, 1, '001', '0001', 'LIVRE', 'LIVRE');\n"
        "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 1, '1500000', 'NAO VINCULADOS');\n"
        "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
        " VALUES (1, 1, '001', '0001', 'RECURSOS PROPRIOS');\n"
        "COMMIT;\n"_s);
    const auto mede = [&](bool longos) {
        ScriptedUi ui(a.ctx);
        TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
        tela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tela));
        const QString sufixo = longos ? u"longos"_s : u"curtos"_s;
        assenta();
        QList<int> larguras{tela.width()};
        const auto passo = [&](const QString &nome) {
            assenta();
            larguras << tela.width();
            tela.grab().save(testsupport::pastaCapturas() + u"/comparativo-receita-nomes-"_s + sufixo + u"-"_s + nome
                             + u".png"_s);
        };
        escolheEscopo(tela, 1);
        comoUsuario::digita(tela.editempresa, u"1"_s);
        passo(u"entidade"_s);
        escolheEscopo(tela, 2);
        comoUsuario::digita(tela.edgrupo, u"7"_s);
        passo(u"grupo"_s);
        comoUsuario::escolheAba(tela.RzPageControl1, 2);
        for (int i = 0; i < tela.RzPageControl2->count(); ++i) {
            comoUsuario::escolheAba(tela.RzPageControl2, i);
            if (tela.RzPageControl2->tabText(i) == u"Vínculo"_s) {
                ui.answerModal(testsupport::escolheVinculo(u"001"_s, u"0001"_s));
                comoUsuario::pressiona(tela.btnconsultaPre);
            }
            passo(u"fonte"_s + QString::number(i));
        }
        if (longos) {
            for (QLabel *l : {tela.LGRUPO, tela.LCODIGO, tela.LABELEMPRESA, tela.LBLGRUPO}) {
                SCOPED_TRACE(l->objectName().toStdString());
                auto *rotulo = qobject_cast<TRotuloNome *>(l);
                if (!rotulo) {
                    ADD_FAILURE() << "not a name label";
                    continue;
                }
                if (l == tela.LABELEMPRESA || l == tela.LBLGRUPO) {
                    comoUsuario::escolheAba(tela.RzPageControl1, 0);
                    escolheEscopo(tela, l == tela.LABELEMPRESA ? 1 : 2);
                } else {
                    comoUsuario::mostraPaginaDe(l);
                }
                assenta();
                EXPECT_TRUE(rotulo->isVisible());
                EXPECT_TRUE(rotulo->text().endsWith(u"FIM"_s));
                EXPECT_TRUE(rotulo->cortado());
                EXPECT_TRUE(rotulo->textoMostrado().endsWith(u"…"_s));
                EXPECT_TRUE(rotulo->text().startsWith(rotulo->textoMostrado().chopped(1)));
                EXPECT_LE(rotulo->mapTo(&tela, QPoint(rotulo->width(), 0)).x(), tela.width());
                QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), rotulo->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(rotulo, &dica);
                EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
                EXPECT_EQ(QToolTip::text(), rotulo->text());
                QToolTip::hideText();
            }
            EXPECT_EQ(tela.LABELEMPRESA->text().size(), 250);
            EXPECT_EQ(tela.LBLGRUPO->text().size(), 100);
            EXPECT_EQ(tela.LCODIGO->text().size(), 255);
        } else {
            EXPECT_EQ(tela.LABELEMPRESA->text(), u"PREFEITURA DE AURORA"_s);
            EXPECT_EQ(tela.LCODIGO->text(), u"LIVRE"_s);
            const auto *rotulo = qobject_cast<TRotuloNome *>(tela.LCODIGO);
            EXPECT_TRUE(rotulo && !rotulo->cortado());
        }
        return larguras;
    };
    const QList<int> curtos = mede(false);
    a.inst.exercicio.runSql(u"UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 1;\n"
                            "UPDATE TABEMPGRUPO SET DESCRICAO = '%2';\n"
                            "UPDATE VINGRUPO SET VINGRUPONOME = '%3';\n"
                            "UPDATE VINCODIGO SET VINCODIGONOME = '%3';\n"
                            "UPDATE FONTE_STN SET NOME = '%4';\n"
                            "UPDATE FONCODIGO SET FONCODIGODESC = '%3';\n"
                            "COMMIT;\n"_s.arg(nomeDe(250), nomeDe(100), nomeDe(255), nomeDe(300)));
    const QList<int> longos = mede(true);
    EXPECT_EQ(longos, curtos);
    for (int l : longos)
        EXPECT_EQ(l, curtos.first());
}
