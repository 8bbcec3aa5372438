// The revenue comparison report over a real exercise database: the hand-worked fixture of
// receita_comparativo.sql read back from the PDF (per entity and consolidated, detail on
// and off), the refusals, the conditions built from the filters, the stored default
// layout and the "CONSOLIDADO" label, and the parameter screen.
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"
#include "TextoPdf.h"

#include "components/EvDateEdit.h"
#include "components/VisualizadorRelatorio.h"
#include "data/Dm.h"
#include "report/FormatoLayout.h"
#include "reports/FDesignerLayout.h"
#include "reports/FRelatorio.h"
#include "reportscreens/FrmconsolidacaocomparaReceita.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"
#include "reports/dmRelatorios.h"
#include "data/Sessao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::Button;

namespace {

QString fixture(int ano)
{
    QFile f(QStringLiteral(MERAX_TEST_DATA_DIR "/receita_comparativo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("{ANO}"), QString::number(ano));
}

QListWidget *lista(const QStringList &itens, const QStringList &marcados)
{
    auto *l = new QListWidget;
    for (const QString &t : itens) {
        auto *i = new QListWidgetItem(t, l);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(marcados.contains(t) ? Qt::Checked : Qt::Unchecked);
    }
    return l;
}

struct Ambiente
{
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmRelatorios> relatorios;
    std::vector<std::unique_ptr<QListWidget>> listas;

    explicit Ambiente(int ano = 2024) : inst(ano)
    {
        inst.exercicio.runSql(fixture(ano));
        inst.instala(ctx);
        ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
        relatorios = std::make_unique<TdmRelatorios>(dm->Conexao, nullptr, &ctx);
    }
    ~Ambiente()
    {
        relatorios.reset();
        dm.reset();
    }
    QListWidget *guarda(QListWidget *l)
    {
        listas.emplace_back(l);
        return l;
    }
    // Parameters of a print of March-April 2024 with the totalisers given checked.
    void prepara(TdmConsolidacaoReceitaComparativo &m, const QStringList &totalizadores, int escopo = 0,
                 const QString &empresa = QString())
    {
        auto &p = m.Parametros;
        p.rentidade = escopo;
        p.editempresa = empresa;
        p.DATAINICIAL = QStringLiteral("01/03/2024");
        p.DATAFINAL = QStringLiteral("30/04/2024");
        p.NivelReceita = 6;
        p.chAgrupar = true;
        p.zolv_db = QStringLiteral("1");
        p.lista = guarda(lista(TdmConsolidacaoReceitaComparativo::Totalizadores(), totalizadores));
    }
};

// Prints the module's report and answers the PDF's text (the preview writes it).
QString imprime(TdmConsolidacaoReceitaComparativo &m, ScriptedUi &ui)
{
    QString texto;
    ui.answerModal([&](QWidget &w) {
        auto &v = dynamic_cast<TVisualizadorRelatorio &>(w);
        texto = textoDoRelatorio(v.relatorio());
        return 0;
    });
    m.Imprimir();
    return texto;
}

} // namespace

TEST(ComparativoReceita, ConsolidadoPorEntidadeSemDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    const QString t = imprime(m, ui);
    EXPECT_TRUE(t.contains("COMPARATIVO DA RECEITA PREVISTA/ARRECADADA")) << t.toStdString();
    EXPECT_TRUE(t.contains("DE 01/03/2024 ATÉ 30/04/2024")) << t.toStdString();
    EXPECT_TRUE(t.contains("CONSOLIDADO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1 PREFEITURA DE AURORA 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("2 CAMARA DE AURORA 300,00 250,00 0,00 80,00 170,00")) << t.toStdString();
    EXPECT_TRUE(t.contains("TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25")) << t.toStdString();
    EXPECT_FALSE(t.contains("IPTU PRINCIPAL")) << t.toStdString();
    EXPECT_FALSE(m.query2().isActive()); // closed after the print
}

TEST(ComparativoReceita, UmaEntidadeComNiveisEDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"N1", "N4"}, 1, "1");
    m.Parametros.MostrarDetalhe = true;
    const QString t = imprime(m, ui);
    EXPECT_FALSE(t.contains("CONSOLIDADO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1 RECEITAS CORRENTES 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("1112 IMPOSTOS SOBRE O PATRIMONIO 1.500,00 1.700,00 375,75 475,75 1.224,25"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("1112.50.01.01 IPTU PRINCIPAL 1.000,00 1.200,00 250,25 350,25 849,75")) << t.toStdString();
    EXPECT_TRUE(t.contains("1112.50.02.01 IPTU MULTAS 500,00 500,00 125,50 125,50 374,50")) << t.toStdString();
    EXPECT_FALSE(t.contains("1321")) << t.toStdString();
    EXPECT_TRUE(t.contains("TOTAL 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("CODIGO")) << t.toStdString();
}

TEST(ComparativoReceita, NivelDaReceitaMostraAFichaENiveisAcimaNaoImprimemBanda)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"N4", "N8"});
    m.Parametros.NivelReceita = 4;
    const QString t = imprime(m, ui);
    EXPECT_TRUE(t.contains("FICHA CODIGO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1321 REMUNERACAO DE DEPOSITOS 300,00 250,00 0,00 80,00 170,00")) << t.toStdString();
    // Level 8 breaks but prints no band.
    EXPECT_FALSE(t.contains("IPTU")) << t.toStdString();
    EXPECT_EQ(m.relatorio2.layout.componente("pcodigo")->texto, "FICHA  CODIGO");
}

// "CONSOLIDADO" is set for the scope on the layout the module was built with, before the
// stored default loads: a stored layout's own label then prints as it was stored. A stored
// layout may print a column the built-in one does not (the previous year's collection).
TEST(ComparativoReceita, ConsolidadoDoLayoutArmazenadoFicaComoFoiGuardado)
{
    const struct
    {
        int escopo;
        const char *empresa;
        bool guardado; // the stored layout's LBLCONC
        bool impresso;
    } casos[] = {
        {1, "2", true, true},   // one entity, yet the stored layout shows it
        {0, "", false, false},  // consolidated, yet the stored layout hides it
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escopo);
        Ambiente a;
        report::Layout l = report::layoutPadrao("ComparativoReceita.layout");
        l.componente("LBLCONC")->visivel = c.guardado;
        report::Componente anterior;
        anterior.tipo = report::TipoComponente::Campo;
        anterior.nome = "dbAnterior";
        anterior.campo = "ANTERIOR";
        anterior.formato = report::Formato::Valor;
        anterior.caixa = QRectF(40, 0, 30, 4);
        l.banda(report::TipoBanda::Resumo)->componentes.append(anterior);
        a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Meu",
                                   report::FormatoLayout::escreve(l), true);
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {"ENTIDADE"}, c.escopo, QString::fromLatin1(c.empresa));
        m.Parametros.EDIT1 = "MEU TITULO";
        const QString t = imprime(m, ui);
        EXPECT_TRUE(a.relatorios->bCarregouLayoutPadrao);
        EXPECT_EQ(t.contains("CONSOLIDADO"), c.impresso) << t.toStdString();
        EXPECT_TRUE(t.contains("MEU TITULO")) << t.toStdString();
        EXPECT_NE(m.relatorio2.layout.componente("dbAnterior"), nullptr);
    }
}

// A stored default that cannot be used stops the print with a box naming the layout and
// why; nothing reaches the preview and nothing escapes to the screen.
TEST(ComparativoReceita, PadraoIlegivelAvisaComONomeENaoImprime)
{
    Ambiente a;
    a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Antigo",
                               QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    EXPECT_NO_THROW(m.Imprimir());
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(ui.calls().at(0).text.startsWith("O layout \"Antigo\" não pode ser usado.\n"
                                                 "O layout armazenado não está no formato de relatórios do MERAX"))
        << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(ui.calls().at(0).text.endsWith("\nO relatório não foi impresso.")) << ui.calls().at(0).text.toStdString();
    EXPECT_FALSE(a.relatorios->bCarregouLayoutPadrao);
    EXPECT_FALSE(m.query2().isActive());
}

TEST(ComparativoReceita, Recusas)
{
    Ambiente a;
    struct Caso
    {
        int escopo;
        QString empresa;
        QStringList totalizadores;
        const char *login;
        QString inicio;
        QString mensagem;
    };
    const Caso casos[] = {
        {0, "", {"ENTIDADE"}, "usuario", "01/03/2024",
         "Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso a todas às entidades!"},
        {1, "1", {"ENTIDADE"}, "usuario", "01/03/2024",
         "Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso à entidade 1"},
        {1, "  ", {"ENTIDADE"}, "MASTER", "01/03/2024", "Empresa deve ser informada!"},
        {0, "", {}, "MASTER", "01/03/2024", "Especifique pelo menos um totalizador!"},
        {0, "", {"ENTIDADE"}, "MASTER", "01/06/2024", ""},
    };
    for (const Caso &c : casos) {
        ScriptedUi ui(a.ctx);
        a.ctx.sessao().vZOLV_Login = QString::fromLatin1(c.login);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, c.totalizadores, c.escopo, c.empresa);
        m.Parametros.DATAINICIAL = c.inicio;
        if (c.inicio == "01/06/2024") // a period with no collection still lists the forecast: none in June-May
            m.Parametros.DATAFINAL = "31/05/2024", m.Parametros.zolv_db = "9";
        ui.answerMessage(Button::Ok);
        m.Imprimir();
        ASSERT_FALSE(ui.calls().isEmpty());
        const QString esperado =
            c.mensagem.isEmpty() ? QStringLiteral("Não foram retornados registros para geração do relatório!") : c.mensagem;
        EXPECT_EQ(ui.calls().last().text, esperado);
        EXPECT_EQ(ui.calls().last().title, "Aviso");
    }
}

TEST(ComparativoReceita, CondicoesDosFiltrosVaoComoParametros)
{
    Ambiente a;
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    auto &p = m.Parametros;
    p.Chconta = a.guarda(lista({"1112.  .  .  ", "1321.00.11.01"}, {"1112.  .  .  "}));
    p.ckComplementoSTN = a.guarda(lista({"0000-Não se Aplica", "1001-X"}, {"0000-Não se Aplica"}));
    p.ckVinculo = a.guarda(lista({"001.0002-IPTU"}, {"001.0002-IPTU"}));
    p.CKFonteRecurso = a.guarda(lista({"1500000-Recursos livres"}, {"1500000-Recursos livres"}));
    QVariantMap par;
    const QString sql = m.TextoConsulta(&par, nullptr);
    EXPECT_EQ(sql, " WHERE RECDIS.FICHA>0 AND RECDIS.DB = :P1 AND (RECDIS.CODRE LIKE :P2)"
                   " AND (RECDIS.FONTE_STN STARTING WITH :P3) AND (RECDIS.COMPFR_STN = :P4)"
                   " AND ((RECDIS.VINGRUPO = :P5 AND RECDIS.VINCODIGO = :P6))");
    EXPECT_EQ(par.value("P1").toInt(), 1);
    EXPECT_EQ(par.value("P2").toString(), "1112.__.__.__%");
    EXPECT_EQ(par.value("P3").toString(), "1500000");
    EXPECT_EQ(par.value("P4").toString(), "0000");
    EXPECT_EQ(par.value("P5").toString(), "001");
    EXPECT_EQ(par.value("P6").toString(), "0002");
    // Both application-code edits filled: the checked application codes are ignored.
    p.EDVINGRUPO = "001";
    p.EDVINCODIGO = "00";
    par.clear();
    EXPECT_FALSE(m.TextoConsulta(&par, nullptr).contains("VINGRUPO = "));
    // Checked in the list, the group filter prints only ficha 2 (complement 1001).
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m2(a.ctx, a.relatorios.get());
    a.prepara(m2, {"ENTIDADE"});
    m2.Parametros.ckComplementoSTN = a.guarda(lista({"1001-X"}, {"1001-X"}));
    const QString t = imprime(m2, ui);
    EXPECT_TRUE(t.contains("TOTAL 500,00 500,00 125,50 125,50 374,50")) << t.toStdString();
}

TEST(ComparativoReceita, TelaComplementosTiposECodigos)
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
            EXPECT_EQ(tela.EdCategoria->displayText(), "____.__.__.__");
            for (TEvDateEdit *d : {tela.DATAINICIAL, tela.DATAFINAL}) {
                EXPECT_TRUE(d->ShowButton());
                ASSERT_NE(d->botao(), nullptr);
                EXPECT_TRUE(d->botao()->isVisible());
                EXPECT_GT(d->botao()->width(), 8);
            }
            tela.EdCategoria->setFocus();
            QTest::keyClicks(tela.EdCategoria, "1112");
            QTest::keyClick(tela.EdCategoria, Qt::Key_Return);
            QTest::keyClicks(tela.EdCategoria, "1112");
            QTest::keyClick(tela.EdCategoria, Qt::Key_Return);
            QTest::keyClicks(tela.EdCategoria, "111250");
            EXPECT_EQ(tela.EdCategoria->displayText(), "1112.50.__.__");
            tela.grab().save(QStringLiteral(MERAX_TEST_CAPTURAS "/comparativo-receita-codigo.png"));
            QTest::keyClick(tela.EdCategoria, Qt::Key_Down);
            ASSERT_EQ(tela.Chconta->count(), 2);
            EXPECT_EQ(tela.Chconta->item(0)->text(), "1112.  .  .  ");
            EXPECT_EQ(tela.Chconta->item(1)->text(), "1112.50.  .  ");
            EXPECT_FALSE(tela.Chconta->isHidden());
            tela.defineEscopo(2);
            EXPECT_TRUE(tela.PAINELGRUPO->isVisible());
            EXPECT_FALSE(tela.PAINELEMPRESA->isVisible());
            tela.grab().save(QStringLiteral(MERAX_TEST_CAPTURAS "/comparativo-receita.png"));
            // Dates missing.
            ScriptedUi ui(a.ctx);
            ui.answerMessage(Button::Ok);
            tela.DATAINICIAL->clear();
            tela.BtnImprimir->click();
            EXPECT_EQ(ui.calls().last().title, "Atenção");
            EXPECT_EQ(ui.calls().last().text, "Especifique a data inicial!");
        }
    }
}

TEST(ComparativoReceita, BotaoLayoutAbreOGerenciadorSobreORelatorioDoBotao)
{
    Ambiente a;
    a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Variante",
                               report::FormatoLayout::escreve(report::layoutPadrao("ComparativoReceita.layout")), false);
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
            g->lvRelatorios->setCurrentItem(g->lvRelatorios->topLevelItem(0));
            g->grab().save(QStringLiteral(MERAX_TEST_CAPTURAS "/gerenciador-do-comparativo-receita.png"));
            g->btnSair->click();
        }
    });
    relogio.start();
    tela.BtnLayout->click();
    EXPECT_EQ(formulario, "FRMCONSOLIDACAOCOMPARARECEITA");
    EXPECT_EQ(linhas, 1);
    // The design data stays open (no rows, every field) for the manager and its designer.
    EXPECT_TRUE(tela.Dados().query2().isActive());
    EXPECT_EQ(tela.Dados().query2().recordCount(), 0);
    EXPECT_TRUE(tela.Dados().query2().hasField("SALDO"));
    EXPECT_TRUE(tela.Dados().query2().hasField("NOMEFONTE_STN"));
}

TEST(ComparativoReceita, LayoutAnteriorAosTresGruposNovosDeixaOsDeFora)
{
    Ambiente a;
    report::Layout l = report::layoutPadrao("ComparativoReceita.layout");
    for (const char *g : {"ppGroup18", "ppGroup19", "ppGroup20"})
        l.removeGrupo(QString::fromLatin1(g));
    a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Antigo", report::FormatoLayout::escreve(l),
                               true);
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"FONTE_STN", "ENTIDADE"});
    const QString t = imprime(m, ui);
    // Only the entity groups: the STN source is no group of that layout.
    EXPECT_TRUE(t.contains("1 PREFEITURA DE AURORA 1.500,00")) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.grupo("ppGroup18"));
    EXPECT_EQ(m.relatorio2.layout.grupo("ppGroup1")->quebra, "EMPRESA");
}

TEST(ComparativoReceita, GrupoSemEntidadesAvisaESaiConsolidado)
{
    Ambiente a;
    a.inst.exercicio.runSql("INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'VAZIO');\n"
                            "COMMIT;\n");
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"}, 2);
    m.Parametros.edgrupo = "7";
    m.Parametros.LBLGRUPO = "VAZIO";
    ui.answerMessage(Button::Ok);
    const QString t = imprime(m, ui);
    EXPECT_EQ(ui.calls().at(0).text, "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !");
    EXPECT_TRUE(t.contains("TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25")) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.componente("ppLabel1")->visivel);
}

TEST(ComparativoReceita, TelaCodigosDeAplicacaoTravamALista)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '001', 'GERAL');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) "
        "VALUES (1, 1, '001', '0001', 'LIVRE', 'LIVRE');\n"
        "COMMIT;\n");
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    ASSERT_EQ(tela.ckVinculo->count(), 1);
    EXPECT_EQ(tela.ckVinculo->item(0)->text(), "001.0001-LIVRE");
    tela.ckVinculo->item(0)->setCheckState(Qt::Checked);
    tela.edVingrupo->setText("001");
    tela.edVingrupoExit();
    tela.edVinCodigo->setText("00");
    tela.edVinCodigoExit();
    EXPECT_FALSE(tela.ckVinculo->isEnabled());
    EXPECT_EQ(tela.ckVinculo->item(0)->checkState(), Qt::Unchecked);
    tela.edVingrupo->clear();
    tela.edVinCodigoExit();
    EXPECT_TRUE(tela.ckVinculo->isEnabled());
    // An unknown prefix: its message, then the look-up (cancelled).
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok).answerModal(0);
    tela.edVingrupo->setText("9");
    tela.edVingrupoExit();
    EXPECT_EQ(ui.calls().at(0).title, "Atenção");
    EXPECT_EQ(ui.calls().at(0).text, "Não existem vinculos iniciando com 9");
    // An unknown entity code opens the entity look-up; cancelled, the code stays, no name.
    ui.answerModal(0);
    tela.editempresa->setText("55");
    tela.editempresaExit2();
    EXPECT_EQ(tela.editempresa->text(), "55");
    EXPECT_TRUE(tela.LABELEMPRESA->text().isEmpty());
    tela.editempresa->setText("2");
    tela.editempresaExit2();
    EXPECT_EQ(tela.LABELEMPRESA->text(), "CAMARA DE AURORA");
}

TEST(ComparativoReceita, TelaEnterEBaixoAvancamCimaVolta)
{
    Ambiente a;
    TfrmconsolidacaocomparaReceita tela(a.ctx, a.relatorios.get());
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.DATAINICIAL->setFocus();
    QTest::keyClick(tela.DATAINICIAL, Qt::Key_Return);
    EXPECT_TRUE(tela.DATAFINAL->hasFocus());
    QTest::keyClick(tela.DATAFINAL, Qt::Key_Up);
    EXPECT_TRUE(tela.DATAINICIAL->hasFocus());
    QTest::keyClick(tela.DATAINICIAL, Qt::Key_Down);
    EXPECT_TRUE(tela.DATAFINAL->hasFocus());
}

TEST(ComparativoReceita, VarianteFeitaNoGerenciadorImprimeNoLugarDoEmbutido)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo dados(a.ctx, a.relatorios.get());
    dados.AbreDataSet();
    {
        TFRelatorio g(*a.relatorios);
        g.Formulario = "FRMCONSOLIDACAOCOMPARARECEITA";
        g.defineRelatorios(dados.relatorio2, dados.relatorio2);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        ui.answerInput(true, "Descrição curta");
        g.BtnNovo->click();
        ASSERT_EQ(g.lvRelatorios->topLevelItemCount(), 1);
        g.lvRelatorios->setCurrentItem(g.lvRelatorios->topLevelItem(0));
        ui.answerModal([](QWidget &w) {
            auto &d = dynamic_cast<TFDesignerLayout &>(w);
            // The break fields offered are the report's.
            EXPECT_GE(d.cbQuebra->findText("FONTE_STN"), 0);
            EXPECT_TRUE(d.selecionaComponente("ppLabel3"));
            d.edTexto->selectAll();
            QTest::keyClicks(d.edTexto, "DESCRICAO DA RECEITA");
            return 1;
        });
        ui.answerMessage(Button::Yes);
        g.BtnAlterar->click();
        g.BtnPadrao->click();
        EXPECT_EQ(g.lvRelatorios->topLevelItem(0)->text(2), "S");
    }
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    const QString t = imprime(m, ui);
    EXPECT_TRUE(t.contains("DESCRICAO DA RECEITA")) << t.toStdString();
    EXPECT_FALSE(t.contains("ESPECIFICAÇÃO")) << t.toStdString();
    EXPECT_TRUE(t.contains("TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25")) << t.toStdString();
}
