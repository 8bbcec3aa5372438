#include "AmbienteTeste.h"
#include "components/EvFocusColor.h"
#include "components/EvXPStyle.h"
#include "reportscreens/FDesignerLayout.h"
#include "reportscreens/FRelatorio.h"
#include "reports/dmRelatorios.h"

#include "data/CadCli.h"
#include "data/FDConnection.h"
#include "platform/dataset/DataSet.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include "DiscoCheio.h"
#include "PassosDoDesigner.h"
#include "ScriptedUi.h"
#include "data/Exception.h"
#include "data/Contexto.h"
#include "TestDatabase.h"
#include "TextoPdf.h"
#include "usuario/ComoUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::ui::Button;

const QString kForm = QStringLiteral("frmconsolidacaocomparaReceita");

printing::Layout vendas()
{
    printing::Layout l
        = printing::FormatoLayout::leArquivo(testsupport::pastaDados() + QStringLiteral("/../reports/vendas.layout"));
    l.nome = QStringLiteral("relatorio2");
    return l;
}

QByteArray variante(const QString &titulo)
{
    printing::Layout l = vendas();
    l.defineTexto(u"lblTitulo"_s, titulo);
    return printing::FormatoLayout::escreve(l);
}

struct Gerenciador
{
    // The context whose interaction the layout store and its manager show through.
    TContexto ctx;
    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TCadCli> cad;
    std::unique_ptr<TdmRelatorios> dm;
    printing::Relatorio rel{vendas()};
    platform::DataSet dados; // the report's design data: fields, no rows
    std::unique_ptr<TFRelatorio> tela;

    Gerenciador()
    {
        platform::db::ConnectionParams p;
        p.database = db.path();
        p.user = QStringLiteral("SYSDBA");
        conn = std::make_unique<TFDConnection>(p);
        cad = std::make_unique<TCadCli>(*conn, -1);
        dm = std::make_unique<TdmRelatorios>(*conn, nullptr, &ctx);
        for (const char *campo : {"REGIAO", "CIDADE", "CODIGO", "DESCRICAO"})
            dados.addField(QString::fromLatin1(campo), platform::FieldType::String, 40);
        dados.addField(u"VALOR"_s, platform::FieldType::Decimal, 18);
        dados.createDataSet();
        rel.defineDados(&dados);
    }
    ~Gerenciador()
    {
        tela.reset();
        dm.reset();
        cad.reset();
        conn->close();
    }
    TFRelatorio &abre()
    {
        tela = std::make_unique<TFRelatorio>(*dm);
        tela->Formulario = kForm.toUpper();
        tela->defineRelatorios(rel, rel);
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        return *tela;
    }
    int linhas() const { return tela->lvRelatorios->topLevelItemCount(); }
    QTreeWidgetItem *linha(int i) const { return tela->lvRelatorios->topLevelItem(i); }
    // The line clicked.
    void seleciona(int i) { comoUsuario::clicaCelula(tela->lvRelatorios, tela->lvRelatorios->indexFromItem(linha(i))); }
    // An entry of the "Opções" menu: the button pressed, the entry clicked in the menu it opens.
    void opcao(QAction *item)
    {
        if (comoUsuario::pressiona(tela->btnFerramentas))
            comoUsuario::aciona(item);
    }
    qint64 chave(int i) const { return linha(i)->data(0, TFRelatorio::kChave).toLongLong(); }
    QString titulo() const { return rel.layout.componente(u"lblTitulo"_s)->texto; }
    int contagem() const { return db.scalar(u"SELECT COUNT(*) FROM RB_RELATORIOS"_s).toInt(); }
};

} // namespace

TEST(FRelatorio, ConjuntoVazioPadraoEOriginalNadaFazemEAlterarSemSelecaoERecusado)
{
    Gerenciador g;
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    EXPECT_EQ(t.windowTitle(), u"ZOLV 8.0"_s);
    EXPECT_EQ(g.linhas(), 0);
    comoUsuario::pressiona(t.BtnPadrao);
    comoUsuario::pressiona(t.btnOriginal);
    EXPECT_TRUE(ui.calls().isEmpty());
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnAlterar);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, u"Selecionar o relatório e aguardar o carregamento do layout !"_s);
    EXPECT_EQ(g.contagem(), 0);
    // Zoom by 5 points; "Ok" has nothing pending and says so; "Cancelar" stops the preview.
    comoUsuario::pressiona(t.btnZM);
    comoUsuario::pressiona(t.btnZM);
    comoUsuario::pressiona(t.btnZN);
    EXPECT_EQ(t.zoom(), 105);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnOK);
    EXPECT_EQ(ui.calls().last().text, u"Informações salvas com sucesso!"_s);
    EXPECT_TRUE(t.btnCancelar->isEnabled());
    comoUsuario::pressiona(t.btnCancelar);
    EXPECT_EQ(t.ppStatus->currentMessage(), u"Visualização Cancelada"_s);
}

TEST(FRelatorio, NovoLayoutEditadoMarcadoPadraoImprimeNoLugarDoEmbutido)
{
    Gerenciador g;
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    // A blank name is refused and asked again.
    ui.answerInput(true, u"   "_s).answerMessage(Button::Ok).answerInput(true, u"Vendas (resumo): 2024/1"_s);
    comoUsuario::pressiona(t.BtnNovo);
    ASSERT_EQ(ui.calls().size(), 3);
    EXPECT_EQ(ui.calls().at(0).title, u"Gerador de Relatórios"_s);
    EXPECT_EQ(ui.calls().at(0).text, u"Nome do Relatório"_s);
    EXPECT_EQ(ui.calls().at(1).title, u"Validação"_s);
    EXPECT_EQ(ui.calls().at(1).text, u"Nome de Relatório Inválido"_s);
    ASSERT_EQ(g.linhas(), 1);
    EXPECT_EQ(g.linha(0)->text(0), u"Vendas (resumo): 2024/1"_s);
    EXPECT_EQ(g.linha(0)->text(2), u"N"_s);
    EXPECT_EQ(g.db.scalar(u"SELECT CODIGO FROM RB_RELATORIOS"_s).toInt(), 1);

    // Alterar before its layout is in the preview is refused: the line made current with
    // the list's signals held back, as a click whose loading has not run yet.
    {
        const QSignalBlocker b(t.lvRelatorios);
        t.lvRelatorios->setCurrentItem(g.linha(0));
    }
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnAlterar);
    EXPECT_EQ(ui.calls().last().text, u"Selecionar o relatório e aguardar o carregamento do layout !"_s);
    t.lvRelatorios->clearSelection();
    g.seleciona(0);
    EXPECT_TRUE(g.linha(0)->data(0, TFRelatorio::kCarregado).toBool());
    t.grab().save(testsupport::pastaCapturas() + QStringLiteral("/gerenciador-de-layouts.png"));

    ui.answerModal([&](QWidget &w) {
        auto &d = dynamic_cast<TFDesignerLayout &>(w);
        EXPECT_EQ(d.windowTitle(), u"ReportBuilder"_s);
        d.showNormal();
        d.resize(1100, 700);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_TRUE(testsupport::clicaComponente(d, u"lblTitulo"_s));
        comoUsuario::digita(d.edTexto, u"VENDAS DO ANO"_s);
        testsupport::digitaMedida(d.spFonte, u"14"_s);
        comoUsuario::marca(d.ckItalico, true);
        testsupport::digitaMedida(d.spX, u"5"_s);
        // One change undone: the position goes back, the rest stays; then nothing is left
        // to undo.
        EXPECT_TRUE(comoUsuario::pressiona(d.btnDesfazer));
        EXPECT_FALSE(d.btnDesfazer->isEnabled());
        // A band's height and a group's break field.
        testsupport::clicaBanda(d, 0);
        testsupport::digitaMedida(d.spAlturaBanda, u"15"_s);
        EXPECT_TRUE(testsupport::clicaComponente(d, u"dbCidade"_s));
        comoUsuario::marca(d.ckVisivel, false);
        testsupport::clicaBanda(d, 3); // the header of grpCidade
        EXPECT_TRUE(d.cbQuebra->isEnabled());
        EXPECT_EQ(d.cbQuebra->currentText(), u"CIDADE"_s);
        comoUsuario::escolhe(d.cbQuebra, u"CODIGO"_s);
        EXPECT_TRUE(testsupport::clicaComponente(d, u"lblTitulo"_s));
        d.grab().save(testsupport::pastaCapturas() + QStringLiteral("/designer-de-layout.png"));
        comoUsuario::pressiona(d.btnFechar);
        return d.result();
    });
    ui.answerMessage(Button::Yes);
    comoUsuario::pressiona(t.BtnAlterar);
    EXPECT_EQ(ui.calls().last().title, u"Salvar alterações"_s);
    EXPECT_EQ(ui.calls().last().text, u"Deseja Salvar as Alterações feitas no Relatório Selecionado?"_s);

    const printing::Layout guardado
        = printing::FormatoLayout::le(g.db.scalar(u"SELECT LAYOUT FROM RB_RELATORIOS"_s).toByteArray());
    const printing::Componente *titulo = guardado.componente(u"lblTitulo"_s);
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->texto, u"VENDAS DO ANO"_s);
    EXPECT_EQ(titulo->tamanhoFonte, 14);
    EXPECT_TRUE(titulo->italico);
    EXPECT_EQ(titulo->caixa.x(), 0);
    EXPECT_EQ(guardado.bandas.at(0).altura, 15);
    EXPECT_FALSE(guardado.componente(u"dbCidade"_s)->visivel);
    EXPECT_EQ(guardado.grupos.at(1).quebra, u"CODIGO"_s);

    comoUsuario::pressiona(t.BtnPadrao);
    EXPECT_EQ(g.linha(0)->text(2), u"S"_s);
    t.accept();

    // The next print of the report (a fresh one, with the built-in layout) takes it.
    printing::Relatorio impresso{vendas()};
    g.dm->CarregarLayoutPadrao(nullptr, kForm, impresso);
    EXPECT_TRUE(g.dm->bCarregouLayoutPadrao);
    platform::DataSet linhas;
    for (const char *campo : {"REGIAO", "CIDADE", "CODIGO", "DESCRICAO"})
        linhas.addField(QString::fromLatin1(campo), platform::FieldType::String, 40);
    linhas.addField(u"VALOR"_s, platform::FieldType::String, 10);
    linhas.createDataSet();
    linhas.appendRecord({u"Sul"_s, u"Pelotas"_s, u"1"_s, u"Arroz"_s, u"10"_s});
    impresso.defineDados(&linhas);
    const QString texto = textoDoRelatorio(impresso);
    EXPECT_TRUE(texto.contains(u"VENDAS DO ANO"_s)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"VENDAS POR REGIÃO"_s)) << texto.toStdString();
}

TEST(FRelatorio, DuasLinhasDeMesmoNomeExcluirERenomearAgemNaSelecionada)
{
    Gerenciador g;
    const qint64 a = g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Igual"_s, variante(u"PRIMEIRO"_s), false);
    const qint64 b = g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Igual"_s, variante(u"SEGUNDO"_s), false);
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    ASSERT_EQ(g.linhas(), 2);
    ASSERT_EQ(g.chave(0), a);
    ASSERT_EQ(g.chave(1), b);

    // Renaming the second line renames the second row.
    g.seleciona(1);
    EXPECT_EQ(g.titulo(), u"SEGUNDO"_s);
    ui.answerInput(true, u"Renomeado"_s);
    g.opcao(t.Renomear1);
    EXPECT_EQ(ui.calls().last().text, u"Novo nome do Relatório"_s);
    EXPECT_EQ(g.db.scalar(u"SELECT NOME FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = %1"_s.arg(b)).toString(),
              u"Renomeado"_s);
    EXPECT_EQ(g.db.scalar(u"SELECT NOME FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = %1"_s.arg(a)).toString(),
              u"Igual"_s);
    // A name of blanks is refused; the old one stays.
    ui.answerInput(true, u"   "_s).answerMessage(Button::Ok);
    g.opcao(t.Renomear1);
    EXPECT_EQ(ui.calls().last().text, u"Nome de Relatório Inválido"_s);
    EXPECT_EQ(g.db.scalar(u"SELECT NOME FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = %1"_s.arg(b)).toString(),
              u"Renomeado"_s);

    // Back to one name, then delete the second line: the second row goes.
    g.db.runSql(u"UPDATE RB_RELATORIOS SET NOME = 'Igual' WHERE PK_RB_RELATORIOS = %1;"_s.arg(b));
    t.PreencheRelatorios();
    ASSERT_EQ(g.chave(1), b);
    g.seleciona(1);
    ui.answerMessage(Button::Yes);
    comoUsuario::pressiona(t.BtnExcluir);
    EXPECT_EQ(ui.calls().last().title, u"Excluir Relatório"_s);
    EXPECT_EQ(ui.calls().last().text, u"Confirma Exclusão do Relatório Selecionado?"_s);
    EXPECT_EQ(g.linhas(), 1);
    EXPECT_EQ(g.db.scalar(u"SELECT PK_RB_RELATORIOS FROM RB_RELATORIOS"_s).toLongLong(), a);
    // Answering No keeps the row.
    g.seleciona(0);
    ui.answerMessage(Button::No);
    comoUsuario::pressiona(t.BtnExcluir);
    EXPECT_EQ(g.contagem(), 1);
}

TEST(FRelatorio, LinhaDaSuiteProtegidaECopiaEditavel)
{
    Gerenciador g;
    const qint64 suite = g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Da suíte"_s, variante(u"SUITE"_s), false);
    g.db.runSql(u"UPDATE RB_RELATORIOS SET CHAVE_VELANORI = 7 WHERE PK_RB_RELATORIOS = %1;"_s.arg(suite));
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    g.seleciona(0);
    EXPECT_EQ(g.titulo(), u"SUITE"_s); // previewed all the same
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok).answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnAlterar);
    comoUsuario::pressiona(t.BtnExcluir);
    g.opcao(t.Renomear1);
    ASSERT_EQ(ui.calls().size(), 3);
    EXPECT_EQ(ui.calls().at(0).text, u"Esse Relatório não Pode Sofrer Alteração\r\nSe Desejar Altera-lo Clique em "
                                     "\"Opções\" >> \"Copiar\" e Salve com outro nome!"_s);
    EXPECT_EQ(ui.calls().at(1).text,
              u"Esse Relatório não Pode ser Excluído\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\""_s);
    EXPECT_EQ(ui.calls().at(2).text,
              u"Esse Relatório não Pode Sofre Alteração\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\""_s);
    // The store refuses them too, whoever asks.
    EXPECT_FALSE(g.dm->Excluir(suite));
    EXPECT_FALSE(g.dm->Renomear(suite, u"X"_s));
    EXPECT_FALSE(g.dm->AtualizarLayout(suite, variante(u"X"_s)));
    EXPECT_EQ(g.contagem(), 1);

    // It may be marked as default and copied; the copy is an ordinary row.
    comoUsuario::pressiona(t.BtnPadrao);
    EXPECT_EQ(g.linha(0)->text(2), u"S"_s);
    g.seleciona(0);
    ui.answerInput(true, u"Minha cópia"_s);
    g.opcao(t.Copiar1);
    ASSERT_EQ(g.linhas(), 2);
    const auto copia
        = g.db.select(u"SELECT CHAVE_VELANORI, PADRAO, LAYOUT FROM RB_RELATORIOS WHERE NOME = 'Minha cópia'"_s);
    ASSERT_EQ(copia.size(), 1);
    EXPECT_TRUE(copia[0][0].isNull());
    EXPECT_EQ(copia[0][1].toString(), u"N"_s);
    EXPECT_EQ(copia[0][2].toByteArray(), variante(u"SUITE"_s));
    // Cancelled copy: the notice, nothing stored.
    g.seleciona(0);
    ui.answerInput(false).answerMessage(Button::Ok);
    g.opcao(t.Copiar1);
    EXPECT_EQ(ui.calls().last().title, u"Atenção"_s);
    EXPECT_EQ(ui.calls().last().text, u"Você clicou em \"Cancelar\". O Relatório não foi Salvo"_s);
    EXPECT_EQ(g.contagem(), 2);
}

TEST(FRelatorio, OriginalTiraTodosOsPadroes)
{
    Gerenciador g;
    g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Um"_s, variante(u"UM"_s), true);
    g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Dois"_s, variante(u"DOIS"_s), true);
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    EXPECT_EQ(g.linha(0)->text(2), u"S"_s);
    EXPECT_EQ(g.linha(1)->text(2), u"S"_s);
    ui.answerMessage(Button::No);
    comoUsuario::pressiona(t.btnOriginal);
    EXPECT_EQ(g.db.scalar(u"SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'"_s).toInt(), 2);
    ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
    comoUsuario::pressiona(t.btnOriginal);
    EXPECT_EQ(ui.calls().at(1).text, u"Tem certeza que deseja voltar o Layout Original ?"_s);
    EXPECT_EQ(ui.calls().last().text,
              u"Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."_s);
    EXPECT_EQ(g.db.scalar(u"SELECT COUNT(*) FROM RB_RELATORIOS WHERE PADRAO = 'S'"_s).toInt(), 0);
    EXPECT_TRUE(t.btnCancelar->isEnabled());
    printing::Relatorio impresso{vendas()};
    g.dm->CarregarLayoutPadrao(nullptr, kForm, impresso);
    EXPECT_FALSE(g.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(impresso.layout.componente(u"lblTitulo"_s)->texto, u"VENDAS POR REGIÃO"_s);
}

TEST(FRelatorio, SalvaEmArquivoECarregaDeVoltaIdentico)
{
    Gerenciador g;
    const QByteArray original = variante(u"DO ARQUIVO"_s);
    g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Plano: 2024/1 (a)"_s, original, false);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"layout.RTM"_s);
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    // Without a selection.
    ui.answerMessage(Button::Ok);
    g.opcao(t.SalvaremArquivo1);
    EXPECT_EQ(ui.calls().last().title, u"Validação"_s);
    EXPECT_EQ(ui.calls().last().text, u"Selecione um Relatório"_s);
    g.seleciona(0);
    ui.answerSaveFile(arquivo);
    g.opcao(t.SalvaremArquivo1);
    EXPECT_EQ(ui.calls().last().value, u"Plano 20241 a.RTM"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    f.close();

    ui.answerOpenFile(arquivo).answerInput(true, u"De volta"_s);
    g.opcao(t.CarregardeArquivo1);
    ASSERT_EQ(g.linhas(), 2);
    EXPECT_EQ(g.db.scalar(u"SELECT LAYOUT FROM RB_RELATORIOS WHERE NOME = 'De volta'"_s).toByteArray(), original);
    EXPECT_EQ(g.titulo(), u"DO ARQUIVO"_s);
}

TEST(FRelatorio, ArquivoQueNaoEUmLayoutNossoERecusadoSemMudarNada)
{
    Gerenciador g;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"alheio.RTM"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("TPF0\x0bTppReport\x08Relatorio", 24));
    f.close();
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    const QByteArray antes = g.rel.salvaLayout();
    ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
    g.opcao(t.CarregardeArquivo1);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_TRUE(ui.calls().at(1).text.startsWith(
        u"O arquivo \"%1\" não é um layout de relatório deste sistema e não foi carregado.\n"_s.arg(arquivo)))
        << ui.calls().at(1).text.toStdString();
    EXPECT_EQ(g.contagem(), 0);
    EXPECT_EQ(g.rel.salvaLayout(), antes);
}

// The layout saved to a file over an old one on a full disk: refused naming the cause, the
// old file whole and no temporary left. A file beyond the cap is refused before it is read.
TEST(FRelatorio, SalvaEmDiscoCheioMantemOAnteriorECarregaSoDentroDoLimite)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    Gerenciador g;
    g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Grande"_s, variante(QString(40000, QLatin1Char('x'))), false);
    const QString arquivo = disco.caminho(u"layout.RTM"_s);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("MERAX-LAYOUT 1\nrelatorio nome=antigo\n");
    }
    disco.enche();
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    g.seleciona(0);
    ui.answerSaveFile(arquivo);
    try {
        t.SalvaremArquivo1Click();
        ADD_FAILURE() << "the layout was reported saved on a full disk";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco "
                                              "(No space left on device). O arquivo anterior foi mantido.")
                                   .arg(arquivo));
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "MERAX-LAYOUT 1\nrelatorio nome=antigo\n");
    f.close();
    EXPECT_EQ(disco.conteudo(), QStringList{u"layout.RTM"_s});
    disco.esvazia();

    // "Carregar de Arquivo" through the bounded reader.
    QTemporaryDir dir;
    const QString grande = dir.filePath(u"grande.RTM"_s);
    {
        QFile gf(grande);
        ASSERT_TRUE(gf.open(QIODevice::WriteOnly));
        gf.write(variante(QString(1536 * 1024, QLatin1Char('y'))));
    }
    qputenv("MERAX_LISTA_MAX_MB", "1");
    const QByteArray antes = g.rel.salvaLayout();
    const qsizetype caixas = ui.calls().size();
    ui.answerOpenFile(grande).answerMessage(Button::Ok);
    g.opcao(t.CarregardeArquivo1);
    qunsetenv("MERAX_LISTA_MAX_MB");
    ASSERT_EQ(ui.calls().size(), caixas + 2);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("O layout \"%1\" tem 1,5 MB, mais que o limite de 1 MB para um "
                                                     "layout; confira o arquivo (o limite é o ajuste "
                                                     "TamanhoMaximoListaMB).")
                                          .arg(grande));
    EXPECT_EQ(g.contagem(), 1);
    EXPECT_EQ(g.rel.salvaLayout(), antes);
}

TEST(FRelatorio, RetiraSimbolos)
{
    const std::pair<const char *, const char *> casos[] = {
        {"Plano: 2024/1 (a)", "Plano 20241 a"},
        {"a,b.c:d/e*f-g´h\"i(j)k[l]m{n}o|p", "abcdefghijklmnop"},
        {"Relatório  de  Receita", "Relatório  de  Receita"},
        {"", ""},
    };
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(TFRelatorio::RetiraSimbolos(QString::fromUtf8(entrada)), QString::fromUtf8(saida)) << entrada;
}

// A write the database refuses stays pending: "Ok" tries it again and says it was not
// saved while the refusal lasts, then stores it once the database takes it.
TEST(FRelatorio, OkTentaDeNovoAGravacaoRecusadaEDizQueNaoSalvou)
{
    Gerenciador g;
    const qint64 a = g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Antigo"_s, variante(u"PRIMEIRO"_s), false);
    // The store refuses every change while RECUSA holds a row.
    g.db.runSql(QStringLiteral("CREATE TABLE RECUSA (X INTEGER);\n"
                               "INSERT INTO RECUSA VALUES (1);\n"
                               "CREATE EXCEPTION E_RECUSADO 'Gravacao recusada';\n"
                               "SET TERM ^ ;\n"
                               "CREATE TRIGGER RECUSA_RB FOR RB_RELATORIOS BEFORE UPDATE AS\n"
                               "BEGIN IF (EXISTS (SELECT 1 FROM RECUSA)) THEN EXCEPTION E_RECUSADO; END^\n"
                               "SET TERM ; ^\n"));
    const auto nome = [&] {
        return g.db.scalar(u"SELECT NOME FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = %1"_s.arg(a)).toString();
    };
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    ASSERT_EQ(g.linhas(), 1);
    g.seleciona(0);
    ui.answerInput(true, u"Novo"_s).answerMessage(Button::Ok);
    g.opcao(t.Renomear1);
    EXPECT_TRUE(ui.calls().last().text.contains(u"Gravacao recusada"_s)) << ui.calls().last().text.toStdString();
    EXPECT_EQ(nome(), u"Antigo"_s);
    EXPECT_EQ(g.linha(0)->text(0), u"Antigo"_s);

    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnOK);
    ASSERT_GE(ui.calls().size(), 2);
    EXPECT_TRUE(ui.calls().at(ui.calls().size() - 2).text.contains(u"Gravacao recusada"_s));
    EXPECT_EQ(ui.calls().last().text, u"Ocorreu algum erro! O layout não foi salvo!"_s);
    EXPECT_EQ(nome(), u"Antigo"_s);

    g.db.runSql(QStringLiteral("DELETE FROM RECUSA;\n"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnOK);
    EXPECT_EQ(ui.calls().last().text, u"Informações salvas com sucesso!"_s);
    EXPECT_EQ(nome(), u"Novo"_s);
    EXPECT_EQ(g.linha(0)->text(0), u"Novo"_s);
    // Nothing is left to write the next time.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(t.BtnOK);
    EXPECT_EQ(ui.calls().last().text, u"Informações salvas com sucesso!"_s);
}

// "Alterar" answered No: the stored row is left as it was, and the live report keeps what
// the designer left in it (the manager works on the live report; the prints use fresh ones).
TEST(FRelatorio, AlterarRespondidoNaoDeixaALinhaComoEstava)
{
    Gerenciador g;
    const qint64 chave = g.dm->GravarLayout(kForm, u"relatorio2"_s, u"Resumo"_s, variante(u"GUARDADO"_s), false);
    ScriptedUi ui(g.ctx);
    TFRelatorio &t = g.abre();
    g.seleciona(0);
    ASSERT_EQ(g.titulo(), u"GUARDADO"_s);
    ui.answerModal([](QWidget &w) {
        auto &d = dynamic_cast<TFDesignerLayout &>(w);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_TRUE(testsupport::clicaComponente(d, u"lblTitulo"_s));
        comoUsuario::digita(d.edTexto, u"EDITADO"_s);
        d.hide();
        return 1;
    });
    ui.answerMessage(Button::No);
    comoUsuario::pressiona(t.BtnAlterar);
    EXPECT_EQ(ui.calls().last().text, u"Deseja Salvar as Alterações feitas no Relatório Selecionado?"_s);
    EXPECT_EQ(g.db.scalar(u"SELECT LAYOUT FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = %1"_s.arg(chave)).toByteArray(),
              variante(u"GUARDADO"_s));
    EXPECT_EQ(g.titulo(), u"EDITADO"_s);
    // A fresh report with the row as default prints what is stored.
    g.dm->MarcarPadrao(chave);
    printing::Relatorio impresso{vendas()};
    g.dm->CarregarLayoutPadrao(nullptr, kForm, impresso);
    EXPECT_EQ(impresso.layout.componente(u"lblTitulo"_s)->texto, u"GUARDADO"_s);
}

// The designer's tree shows every component's name whole and its type in view, however
// long the name; a new field is named after the field it prints ("db" and the field, a
// number after it when the name is taken).
TEST(FDesignerLayout, NomesInteirosTipoAVistaECampoNovoComONomeDoCampo)
{
    Gerenciador g;
    const QString longo = u"lblDescricaoCompletaDaFonteDeRecursoSTN_X"_s;
    g.rel.layout.componente(u"lblProduto"_s)->nome = longo;
    TFDesignerLayout d(g.rel, {u"REGIAO"_s, u"CIDADE"_s});
    d.showNormal();
    d.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidget *t = d.arvore;
    const QFontMetrics fm(t->font());
    const int vista = t->viewport()->width();
    int componentes = 0;
    for (int b = 0; b < t->topLevelItemCount(); ++b)
        for (int c = 0; c < t->topLevelItem(b)->childCount(); ++c) {
            QTreeWidgetItem *item = t->topLevelItem(b)->child(c);
            ++componentes;
            const QRect r = t->visualItemRect(item);
            EXPECT_LE(r.left() + fm.horizontalAdvance(item->text(0)), t->columnViewportPosition(0) + t->columnWidth(0))
                << item->text(0).toStdString() << " is cut";
            EXPECT_LE(t->columnViewportPosition(1) + fm.horizontalAdvance(item->text(1)), vista)
                << item->text(1).toStdString() << " is out of view";
        }
    EXPECT_GT(componentes, 20);
    EXPECT_TRUE(testsupport::clicaComponente(d, longo));
    // The properties show the name whole too.
    EXPECT_EQ(d.lblComponente->text(), longo);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return d.lblComponente->width() >= QFontMetrics(d.lblComponente->font()).horizontalAdvance(longo);
    })) << d.lblComponente->width();
    d.grab().save(testsupport::pastaCapturas() + QStringLiteral("/designer-nomes-inteiros.png"));

    // A field of the main pipeline added to the detail band: picked, then "Adicionar campo".
    const auto adiciona = [&d](const QString &campo) {
        testsupport::clicaBanda(d, 4);
        comoUsuario::escolhe(d.cbCampoNovo, campo);
        comoUsuario::pressiona(d.btnAdicionaCampo);
        return d.lblComponente->text();
    };
    EXPECT_EQ(adiciona(u"DESCRICAO"_s), u"dbDESCRICAO"_s);
    EXPECT_EQ(adiciona(u"DESCRICAO"_s), u"dbDESCRICAO2"_s);
    // "dbCidade" is the layout's own: the new field of CIDADE takes the next name.
    EXPECT_EQ(adiciona(u"CIDADE"_s), u"dbCIDADE2"_s);
    EXPECT_EQ(g.rel.layout.componente(u"dbDESCRICAO2"_s)->campo, u"DESCRICAO"_s);
}

// A text longer than its edit shows from its start when its component is clicked, as the
// title reads, not its tail.
TEST(FDesignerLayout, TextoLongoMostradoDesdeOInicio)
{
    Gerenciador g;
    const QString longo = u"COMPARATIVO DA DESPESA AUTORIZADA E REALIZADA DO EXERCICIO"_s;
    g.rel.layout.componente(u"lblTitulo"_s)->texto = longo;
    TFDesignerLayout d(g.rel, {u"REGIAO"_s, u"CIDADE"_s});
    d.showNormal();
    d.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(testsupport::clicaComponente(d, u"lblTitulo"_s));
    ASSERT_EQ(d.edTexto->text(), longo);
    ASSERT_GT(QFontMetrics(d.edTexto->font()).horizontalAdvance(longo), d.edTexto->width());
    EXPECT_EQ(d.edTexto->cursorPosition(), 0);
    // The first letters where the edit begins: the cursor before them at its left edge.
    EXPECT_LT(d.edTexto->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10);
    d.grab().save(testsupport::pastaCapturas() + QStringLiteral("/designer-texto-longo.png"));
}

// The measures of the designer: the focused one in the highlight every focused edit of the
// program takes, and written with the comma the module writes.
TEST(FDesignerLayout, MedidaComFocoRealcadaEEscritaComVirgula)
{
    // The program's look and highlighter, as the main window sets them.
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Gerenciador g;
    TEvFocusColor realce;
    realce.setChangeFont(false);
    const QColor verde(0xC0, 0xDC, 0xC0);
    realce.setColor(verde);
    TFDesignerLayout d(g.rel, {u"REGIAO"_s, u"CIDADE"_s});
    d.showNormal();
    d.resize(1100, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(testsupport::clicaComponente(d, u"lblTitulo"_s));
    testsupport::digitaMedida(d.spX, u"31"_s);
    testsupport::digitaMedida(d.spLargura, u"120,5"_s);
    EXPECT_EQ(d.spX->text(), u"31,00 mm"_s);
    EXPECT_EQ(d.spLargura->text(), u"120,50 mm"_s);
    EXPECT_EQ(d.spFonte->text().right(3), u" pt"_s);
    EXPECT_FALSE(d.spFonte->text().contains(QLatin1Char('.'))) << d.spFonte->text().toStdString();

    // The edit of the text first, then the measure: each in turn highlighted, the other given
    // its own colour back.
    comoUsuario::clica(d.edTexto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.edTexto->hasFocus(); }));
    EXPECT_EQ(d.edTexto->palette().color(QPalette::Base), verde);
    comoUsuario::tecla(d.edTexto, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.spX->hasFocus(); }));
    EXPECT_NE(d.edTexto->palette().color(QPalette::Base), verde);
    EXPECT_EQ(d.spX->palette().color(QPalette::Base), verde);
    const QImage quadro = d.spX->grab().toImage();
    d.grab().save(testsupport::pastaCapturas() + QStringLiteral("/designer-medida-com-foco.png"));
    // Most of the box is painted in the highlight.
    qsizetype realcados = 0;
    for (int y = 0; y < quadro.height(); ++y)
        for (int x = 0; x < quadro.width(); ++x)
            realcados += QColor(quadro.pixel(x, y)) == verde ? 1 : 0;
    EXPECT_GT(realcados * 2, qsizetype(quadro.width()) * quadro.height()) << realcados;
    // Typed as a user types it, with a comma, and left for the next measure.
    testsupport::digitaMedida(d.spX, u"12,5"_s);
    EXPECT_DOUBLE_EQ(d.spX->value(), 12.5);
    EXPECT_EQ(d.spX->text(), u"12,50 mm"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.spY->hasFocus(); }));
    EXPECT_EQ(d.spY->palette().color(QPalette::Base), verde);
    EXPECT_NE(d.spX->palette().color(QPalette::Base), verde);
    // Entered with Enter: the value is taken and stays, and the designer stays open (Enter
    // presses none of its buttons: not "Desfazer", not "Adicionar campo", not "Fechar").
    const auto componentes = [&g] {
        qsizetype n = 0;
        for (const auto &b : g.rel.layout.bandas)
            n += b.componentes.size();
        return n;
    };
    const qsizetype antes = componentes();
    comoUsuario::tecla(d.spY, Qt::Key_A, {}, Qt::ControlModifier);
    comoUsuario::teclas(d.spY, u"7,25"_s);
    comoUsuario::tecla(d.spY, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(d.spY->value(), 7.25);
    EXPECT_EQ(d.spY->text(), u"7,25 mm"_s);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(componentes(), antes);
}
