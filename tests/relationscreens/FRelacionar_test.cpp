// Account relation screen up to 2020, driven offscreen on real databases: the code lists
// of that layout with their title rows refused, the deductions' "49" rule, an empty pick
// refused as a title row, the automatic relation (expense by its own code, revenue through the
// reference database's correlation table), exporting and importing the relation file,
// saving all or nothing, and closing with unsaved changes.
#include "AmbienteTeste.h"
#include "TextoPdf.h"
#include "LeituraInteira.h"
#include "LinhaALinha.h"
#include "PassosUsuario.h"
#include "RelacaoTeste.h"
#include "TelaContas.h"
#include "QtPrint.h"
#include "TitulosGrade.h"

#include "components/EvXPStyle.h"
#include "components/VisualizadorRelatorio.h"
#include "data/ClientDataSet.h"
#include "forms/Aguarde.h"
#include "relations/ArquivoRelacao2021.h"
#include "relationscreens/FLista.h"
#include "relationscreens/FRelacionar.h"
#include "TestDatabase.h"
#include "printing/Relatorio.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::MessageKind;

namespace {

const char *const kReceita
    = "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.02.00', 'IPTU', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1112.02.00.01', 'IPTU PRINCIPAL', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (3, '1112.02.00.02', 'IPTU MULTAS', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (4, '1113.05.00', 'ITBI', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (5, '7112.02.00', 'IPTU INTRA', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (6, '9511.01.00', 'DEDUCAO FUNDEB', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (7, '2471.00.00', 'TRANSFERENCIA', 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (1, 10, '1112.02.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1112.02.00.01', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (3, 12, '1112.02.00.02', 'N', '4111202002');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (4, 13, '1113.05.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (5, 14, '7112.02.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (6, 15, '9511.01.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (7, 16, '2471.00.00', 'N');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (1, 10, '1112.02.00', '9511.01.02');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (2, 13, '1113.05.00', '9511.01.01');\n";

const char *const kDespesa
    = "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (1, '3.3.90.30', 'Material de Consumo', 'A', '3', '3', '90', '30', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO, CONTA_MERAX) VALUES (2, '3.3.90.30.01', 'Combustiveis', 'A', '3', '3', '90', '30', '01',"
      " '333903002');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (3, '3.3.90.39', 'Servicos', 'A', '3', '3', '90', '39', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (4, '4.4.90.52', 'Equipamentos', 'A', '4', '4', '90', '52', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (5, '3.3.90.36', 'Pessoa Fisica', 'A', '3', '3', '90', '36', '00');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (1, 1, '12', '3', '3', '90', '30', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (2, 2, '12', '3', '3', '90', '30', '01', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (3, 3, '10', '3', '3', '90', '36', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (4, 4, '12', '3', '3', '90', '39', '00', 'S');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (5, 5, '12', '4', '4', '90', '52', '00', 'N');\n"
      "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
      " VALUES (1, 1, '3', '3', '90', '39', '00');\n";

const QString kRelacoesReceita = QStringLiteral("select FICHA, CONTA_MERAX from RECDIS order by FICHA");
const QString kRelacoesDespesa = QStringLiteral("select CATEC, CONTA_MERAX from TABCATEC order by CATEC");
const QString kRelacoesDeducao
    = QStringLiteral("select CODRE_REF, CONTA_MERAX from RECORC_DEDUCOES order by CODRE_REF");

const QString kTitulo = QStringLiteral("A Conta Relacionada Não Pode Ser Título!");
const QString kNaoDeducao = QStringLiteral("A Conta Relacionada Não é um Conta de Dedução!");
const QString kSucessoAutomatico = QStringLiteral("Relacionamento Automático Executado com Sucesso!");

QList<std::tuple<QString, QString, QString>> listaReceita()
{
    return {{u"41000000"_s, u"RECEITAS CORRENTES"_s, u"N"_s},
            {u"41112000"_s, u"IMPOSTOS"_s, u""_s},
            {u"4111202001"_s, u"IPTU"_s, u"#"_s},
            {u"4111202002"_s, u"IPTU MULTAS"_s, u"#"_s},
            {u"4111305001"_s, u"ITBI"_s, u"#"_s},
            {u"4711202001"_s, u"IPTU INTRA"_s, u"#"_s},
            {u"4900000000"_s, u"DEDUCOES DA RECEITA"_s, u"N"_s},
            {u"4951100101"_s, u"DEDUCAO FUNDEB IPTU"_s, u"#"_s},
            {u"4951100102"_s, u"DEDUCAO FUNDEB ITBI"_s, u"#"_s}};
}

QList<std::tuple<QString, QString, QString>> listaDespesa()
{
    return {{u"3000000000"_s, u"DESPESAS"_s, u"N"_s},        {u"3339030"_s, u"MATERIAL DE CONSUMO"_s, u"N"_s},
            {u"333903001"_s, u"MATERIAL ESCOLAR"_s, u"#"_s}, {u"333903002"_s, u"COMBUSTIVEIS"_s, u"#"_s},
            {u"333903900"_s, u"SERVICOS"_s, u"#"_s},         {u"3449052"_s, u"EQUIPAMENTOS"_s, u""_s}};
}

using telacontas::fundoRelacao;
using telacontas::linhaDaFicha;
using telacontas::mapa;
using telacontas::relacoes;
using telacontas::salvaComSucesso;

// The screen of a kind prepared as the main window prepares it, shown and made the active window.
std::unique_ptr<TFRelacionar> abre(TContexto &ctx, TipoRelacao tipo)
{
    auto tela = std::make_unique<TFRelacionar>(ctx);
    tela->preparaTipo(tipo, 2020);
    comoUsuario::ativa(*tela);
    return tela;
}

// With MERAX_CAPTURAS set to a folder, a picture of the widget is saved there.
void captura(QWidget &w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("MERAX_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// A double-click on a row of the picker's grid.
void duploClique(TFLista &p, int linha)
{
    const QModelIndex celula = p.DBGrid1->model()->index(linha, 0);
    comoUsuario::clicaCelula(p.DBGrid1, celula);
    comoUsuario::clicaDuploCelula(p.DBGrid1, celula);
}

using passos::clicaLinha;

// F2 on the row of a ficha, the code typed into the picker and taken with Enter.
void escolhePorF2(ScriptedUi &ui, QTableView *grade, platform::DataSet &ds, int ficha, const QString &codigo)
{
    clicaLinha(grade, linhaDaFicha(ds, ficha));
    ASSERT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), ficha);
    ui.answerModal([codigo](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        comoUsuario::digita(p.edCodigo, codigo);
        EXPECT_EQ(p.DBGrid1->model()->rowCount(), 1);
        passos::clicaLinha(p.DBGrid1, 0);
        comoUsuario::tecla(p.DBGrid1, Qt::Key_Return);
        return p.result();
    });
    comoUsuario::tecla(grade, Qt::Key_F2);
}

// A click on an inner tab of the screen.
void clicaAba(QTabWidget *abas, int aba) { comoUsuario::escolheAba(abas, aba); }

} // namespace

TEST(FRelacionar, DeductionsTakeOnly49CodesAndNoTitleRowNorAnEmptyPick)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesDeducao);
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Deducao);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("(ZOLV - MERAX)"));
    EXPECT_EQ(tela->lblTitulo->text(), QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA DEDUÇÃO]"));
    EXPECT_TRUE(tela->BitRelacionar->isHidden());
    EXPECT_TRUE(tela->BntExportar->isHidden());
    EXPECT_TRUE(tela->BntImportar->isHidden());
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("2 Registros Encontrados..."));
    EXPECT_TRUE(ui.calls().isEmpty());
    TClientDataSet &ds = *tela->cdsDEDUZ;
    // Ordered by CODRE_REF: 9511.01.01 (ITBI's), then 9511.01.02.
    passos::clicaLinhaQueMostra(tela->DBGridDEDUZ, u"9511.01.02"_s);
    ASSERT_EQ(ds.value(u"CODRE_REF"_s).toString(), u"9511.01.02"_s);

    // Enter on a title row: the picker closes, the screen refuses it.
    ui.answerModal([](QWidget &w) {
          auto &p = dynamic_cast<TFLista &>(w);
          comoUsuario::ativa(p);
          EXPECT_EQ(p.windowTitle(), QStringLiteral("LISTA"));
          EXPECT_EQ(p.edCodigo->text(), QStringLiteral("49"));
          EXPECT_EQ(p.pNome->text(), QStringLiteral("Lista de Códigos da Receita do MERAX"));
          EXPECT_EQ(p.lblStatus->text(), QStringLiteral("9511.01.02 - IPTU"));
          EXPECT_EQ(p.cdsDados().recordCount(), 3);
          // Title rows in $B5B56A, the others alternating $C5DADA / $F7F9F9.
          const auto fundo = [&p](int linha) {
              return p.DBGrid1->model()->data(p.DBGrid1->model()->index(linha, 1), Qt::BackgroundRole).value<QColor>();
          };
          EXPECT_EQ(fundo(0), QColor(0x6A, 0xB5, 0xB5));
          EXPECT_EQ(fundo(1), QColor(0xF9, 0xF9, 0xF7));
          EXPECT_EQ(fundo(2), QColor(0xDA, 0xDA, 0xC5));
          captura(p, QStringLiteral("FLista-deducao"));
          passos::clicaLinhaQueMostra(p.DBGrid1, u"4900000000"_s);
          comoUsuario::tecla(p.DBGrid1, Qt::Key_Return);
          return p.result();
      }).answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridDEDUZ, Qt::Key_F2);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("FLista"));
    EXPECT_EQ(ui.calls().at(1).title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().at(1).text, kTitulo);
    EXPECT_EQ(ui.calls().at(1).messageKind, MessageKind::Information);
    EXPECT_EQ(ds.changeCount(), 0);

    // A double-click on a title row is refused in the picker, which stays open; a code that
    // is no deduction is refused by the screen.
    ui.answerModal([&ui](QWidget &w) {
          auto &p = dynamic_cast<TFLista &>(w);
          comoUsuario::ativa(p);
          ui.answerMessage(Button::Ok);
          duploClique(p, 0); // 4900000000, "N"
          EXPECT_TRUE(p.isVisible());
          EXPECT_EQ(p.result(), 0);
          EXPECT_EQ(ui.calls().last().text, kTitulo);
          comoUsuario::digita(p.edCodigo, QString());
          EXPECT_EQ(p.cdsDados().recordCount(), 9);
          passos::clicaLinhaQueMostra(p.DBGrid1, u"4111202001"_s);
          comoUsuario::pressiona(p.btnOK);
          return p.result();
      }).answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridDEDUZ, Qt::Key_F2);
    EXPECT_EQ(ui.calls().last().text, kNaoDeducao);
    EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Information);
    EXPECT_EQ(ds.changeCount(), 0);

    // OK with nothing shown: refused as a title row, nothing written.
    const int chamadas = int(ui.calls().size());
    ui.answerModal([](QWidget &w) {
          auto &p = dynamic_cast<TFLista &>(w);
          comoUsuario::ativa(p);
          comoUsuario::digita(p.edCodigo, QStringLiteral("4999"));
          EXPECT_EQ(p.DBGrid1->model()->rowCount(), 0);
          EXPECT_TRUE(p.codigoAtual().isEmpty());
          EXPECT_TRUE(p.chaveAtual().isEmpty());
          p.grab().save(testsupport::pastaCapturas() + QStringLiteral("/FLista-vazia.png"));
          comoUsuario::pressiona(p.btnOK);
          return p.result();
      }).answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridDEDUZ, Qt::Key_F2);
    ASSERT_EQ(ui.calls().size(), chamadas + 2);
    EXPECT_EQ(ui.calls().last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().last().text, kTitulo);
    EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Information);
    EXPECT_EQ(ds.changeCount(), 0);

    // A deduction code, chosen by a double-click, relates the current row alone.
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        duploClique(p, 1); // 4951100101
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridDEDUZ, Qt::Key_F2);
    EXPECT_EQ(relacoes(ds), QStringList({u""_s, u"4951100101"_s}));
    EXPECT_EQ(t.relacoes(kRelacoesDeducao), antes);
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesDeducao), mapa({{"9511.01.01", "<null>"}, {"9511.01.02", "4951100101"}}));
    captura(*tela, QStringLiteral("FRelacionar-deducao"));
}

// A ficha with two revenue codes lists its deduction once: listed twice, clearing both
// copies and saving refused the second copy as changed by another user.
TEST(FRelacionar, ADeductionOfAFichaWithTwoRevenueCodesIsOneLineAndClearingAllSaves)
{
    RelacaoTeste t(
        2020, QStringLiteral("MG"),
        QString::fromLatin1(kReceita)
            + QStringLiteral("INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (8, 10, '1113.05.00', 'N');\n"
                             "UPDATE RECORC_DEDUCOES SET CONTA_MERAX = '4951100101' WHERE FICHA = 10;\n"
                             "UPDATE RECORC_DEDUCOES SET CONTA_MERAX = '4951100102' WHERE FICHA = 13;\n"));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Deducao);
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("2 Registros Encontrados..."));
    EXPECT_EQ(relacoes(*tela->cdsDEDUZ), QStringList({u"4951100102"_s, u"4951100101"_s}));
    passos::doMenu(tela->DBGridDEDUZ, tela->LimparTodosMERAX1);
    EXPECT_EQ(relacoes(*tela->cdsDEDUZ), QStringList({u""_s, u""_s}));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesDeducao), mapa({{"9511.01.01", "<null>"}, {"9511.01.02", "<null>"}}));
}

// Rows that only their code or their entity tells apart: on every grid, of both exercises,
// each relates, clears and saves alone, saying nothing but that it saved.
TEST(FRelacionar, EachRowThatOnlyItsCodeOrItsEntityTellsApartSavesAlone)
{
    const QString dados
        = QString::fromLatin1(kReceita) + QString::fromLatin1(kDespesa) + QString::fromLatin1(kLinhasVarias);
    RelacaoTeste t(2020, QStringLiteral("MG"), dados, true);
    t.seguinte->runSql(dados);
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    const char *const receita[3] = {"4111202001", "4111202002", "4111305001"};
    const char *const deducao[3] = {"4951100101", "4951100102", "4951100101"};
    const struct
    {
        TipoRelacao tipo;
        const char *const *codigos;
    } casos[] = {{TipoRelacao::Receita, receita}, {TipoRelacao::Deducao, deducao}, {TipoRelacao::Despesa, receita}};
    for (const auto &c : casos) {
        auto tela = abre(t.ctx, c.tipo);
        relacionaLinhaALinha<TFLista>(*tela, ui, t.inst.exercicio, passosLinhaALinha(c.tipo, c.codigos));
        QTabWidget *abas = c.tipo == TipoRelacao::Receita   ? tela->RzPageControlR
                           : c.tipo == TipoRelacao::Despesa ? tela->RzPageControlD
                                                            : tela->RzPageControlA;
        clicaAba(abas, 1);
        ASSERT_TRUE(tela->exercicioSeguinte());
        relacionaLinhaALinha<TFLista>(*tela, ui, *t.seguinte, passosLinhaALinha(c.tipo, c.codigos));
    }
}

// A category without an entity number is listed for the entity that uses it and has no row of
// its own, and saved as that row: the other entity's own row of the code keeps its relation;
// beside an entity's own row of the code, the own row is the one listed and saved.
TEST(FRelacionar, ASharedCategoryIsListedAndSavedForTheEntityWithoutItsOwnRow)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), categoriasCompartilhadas("333903001"));
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Despesa);
    captura(*tela, u"categoria-compartilhada"_s);
    TClientDataSet &ds = *tela->dataSetAtivo();
    EXPECT_EQ(linhasDaCategoria(ds, u"3.3.90.17"_s), QStringList({u"|COMPARTILHADA"_s, u"2|DA CAMARA"_s}));
    EXPECT_EQ(linhasDaCategoria(ds, u"3.3.90.18"_s), QStringList({u"1|DA PREFEITURA"_s}));
    relacionaLinhaALinha<TFLista>(*tela, ui, t.inst.exercicio, passosCompartilhadas("333903001", "333903900"));
}

TEST(FRelacionar, RevenueScreenFlagsTitleCodesAndRelatesThroughTheCorrelationTable)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    ASSERT_TRUE(t.inst.referencia.has_value());
    // Only "1112" and "1113" answer in MG (the look-up falls back to them); SP has its own.
    t.inst.referencia->runSql(QStringLiteral(
        "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('1112', '11120200', 'MG');\n"
        "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('1113', '11130500', 'MG');\n"
        "INSERT INTO CORRELACAO_RECEITA (CODRE_ATUAL, CODRE_ANT, UF) VALUES ('24', '11130500', 'SP');\n"));
    const auto antes = t.relacoes(kRelacoesReceita);
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    EXPECT_EQ(tela->lblTitulo->text(), QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA]"));
    // The revenue screen offers no automatic relation; export and import stay.
    EXPECT_TRUE(tela->BitRelacionar->isHidden());
    EXPECT_FALSE(tela->BntExportar->isHidden());
    EXPECT_EQ(tela->RzPageControlR->tabText(0), QStringLiteral("Bimestral/Anual - Exercicio Atual - 2020"));
    // No ZOLV2021.FDB: the next exercise's tab is hidden.
    EXPECT_FALSE(tela->RzPageControlR->isTabVisible(1));
    // The state's deduction codes (95...) stay out: 6 rows.
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("6 Registros Encontrados..."));
    TClientDataSet &ds = *tela->cdsRECEITA;

    // Relation colours: empty and title-only codes flagged, the beginning of a "#" code not.
    // The relations are put into the grid's rows as a pick or an import leaves them.
    const QColor flag(0xFF, 0x80, 0x80);
    const auto poe = [&ds](int ficha, const char *conta) {
        ds.locate(QStringLiteral("FICHA"), ficha);
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(conta));
        ds.post();
    };
    // Grid order CODRE: 1112.02.00 (10), .01 (11), .02 (12), 1113.05.00 (13), 2471 (16), 7112 (14).
    EXPECT_EQ(fundoRelacao(tela->DBGridR_BIM, 0), flag);
    EXPECT_NE(fundoRelacao(tela->DBGridR_BIM, 2), flag);
    poe(13, "41112"); // begins only the title row 41112000 and codes... 4111202001 too
    EXPECT_NE(fundoRelacao(tela->DBGridR_BIM, 3), flag);
    poe(13, "41000000"); // a title row ("N")
    EXPECT_EQ(fundoRelacao(tela->DBGridR_BIM, 3), flag);
    poe(13, "41112000"); // a title row (empty CHAVE)
    EXPECT_EQ(fundoRelacao(tela->DBGridR_BIM, 3), flag);
    clicaLinha(tela->DBGridR_BIM, 3);
    passos::doMenu(tela->DBGridR_BIM, tela->LimparaCampo1);
    EXPECT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), 13);
    EXPECT_TRUE(ds.value(QStringLiteral("CONTA_MERAX")).isNull());
    ds.cancelUpdates();

    // F2 on a title row and Enter: refused; on a code: the row and its empty sub-accounts.
    clicaLinha(tela->DBGridR_BIM, linhaDaFicha(ds, 10));
    ui.answerModal([](QWidget &w) {
          auto &p = dynamic_cast<TFLista &>(w);
          comoUsuario::ativa(p);
          EXPECT_TRUE(p.edCodigo->text().isEmpty());
          EXPECT_EQ(p.cdsDados().recordCount(), 9);
          passos::clicaLinhaQueMostra(p.DBGrid1, u"41112000"_s);
          comoUsuario::pressiona(p.btnOK);
          return p.result();
      }).answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    EXPECT_EQ(ui.calls().last().text, kTitulo);
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        comoUsuario::digita(p.edPesquisa, QStringLiteral("iptu m"), {}, false);
        comoUsuario::tecla(p.edPesquisa, Qt::Key_Return);
        EXPECT_EQ(p.cdsDados().recordCount(), 1);
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    EXPECT_EQ(relacoes(ds), QStringList({u"4111202002"_s, u"4111202002"_s, u"4111202002"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), 10);
    passos::doMenu(tela->DBGridR_BIM, tela->LimparTodosMERAX1);
    EXPECT_EQ(relacoes(ds), QStringList({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
    poe(12, "4111202002");
    ui.clear();

    // The automatic relation, asked on the revenue kind: notice, work, success. No button
    // offers it on revenue up to 2020 (it is hidden): its handler is called as a unit.
    EXPECT_TRUE(tela->BitRelacionar->isHidden());
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    tela->BitRelacionarClick();
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral(
                  "Após o Relacionamento Automático ser feito,\rfavor verificar se o mesmo foi feito corretamente !"
                  "\rUtilize a impressão do Relacionamento para uma melhor visualização.\r\rOBS: Antes de "
                  "utilizar o botão, limpe todos os campos ou os desejados. "));
    EXPECT_EQ(ui.calls().at(1).text, kSucessoAutomatico);
    // 1112... -> 11120200 -> 4111202001; 12 kept; 1113 -> 11130500 -> 4111305001; 2471 has
    // no MG row and stays empty; the intra 7112 -> 11120200 -> searched as 471120200.
    EXPECT_EQ(relacoes(ds), QStringList({u"4111202001"_s, u"4111202001"_s, u"4111202002"_s, u"4111305001"_s, u""_s,
                                         u"4711202001"_s}));
    EXPECT_EQ(ds.recNo(), 1);
    captura(*tela, QStringLiteral("FRelacionar-receita"));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita), mapa({{"10", "4111202001"},
                                                  {"11", "4111202001"},
                                                  {"12", "4111202002"},
                                                  {"13", "4111305001"},
                                                  {"14", "4711202001"},
                                                  {"15", "<null>"},
                                                  {"16", "<null>"}}));
    EXPECT_NE(t.relacoes(kRelacoesReceita), antes);

    // Export, clear and save, import and save: the same relations come back.
    const auto relacionadas = t.relacoes(kRelacoesReceita);
    const QString arquivo = t.inst.exercicio.folder() + QStringLiteral("/receita");
    ui.answerSaveFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntExportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Exportado Com Sucesso!"));
    ASSERT_TRUE(QFileInfo::exists(arquivo + QStringLiteral(".xml")));
    passos::doMenu(tela->DBGridR_BIM, tela->LimparTodosMERAX1);
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("<null>"));
    ui.answerOpenFile(arquivo + QStringLiteral(".xml")).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita), relacionadas);
}

TEST(FRelacionar, ExpenseAutomaticRelationExportClearImportRoundTrip)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kDespesa));
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), listaDespesa());
    const QString arquivo = t.inst.exercicio.folder() + QStringLiteral("/relacao.XML.bak");
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Despesa);
    EXPECT_FALSE(tela->BitRelacionar->isHidden());
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("4 Registros Encontrados..."));
    TClientDataSet &ds = *tela->cdsDESPESA;

    // F2 opens the picker on "3" and the first six digits of the category.
    passos::clicaLinhaQueMostra(tela->DBGridD_BIM, u"3.3.90.30"_s);
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        EXPECT_EQ(p.pNome->text(), QStringLiteral("Lista de Códigos da Despesa do MERAX"));
        EXPECT_EQ(p.edCodigo->text(), QStringLiteral("3339030"));
        EXPECT_EQ(p.cdsDados().recordCount(), 3);
        captura(p, QStringLiteral("FLista-despesa"));
        comoUsuario::pressiona(p.btncancelar);
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridD_BIM, Qt::Key_F2);
    EXPECT_EQ(ds.changeCount(), 0);

    // The automatic relation: no notice on expense, the success message after.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BitRelacionar);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(1).text, kSucessoAutomatico);
    // 3.3.90.30: 333903000 none, 33390300 none, 3339030 is a title: 333903001. 3.3.90.30.01 kept.
    // 3.3.90.39: 333903900. 4.4.90.52: its own code 3449052 (an empty CHAVE is taken here).
    EXPECT_EQ(relacoes(ds), QStringList({u"333903001"_s, u"333903002"_s, u"333903900"_s, u"3449052"_s}));
    // Not a "#" code: flagged for the user to review.
    EXPECT_EQ(fundoRelacao(tela->DBGridD_BIM, 3), QColor(0xFF, 0x80, 0x80));
    captura(*tela, QStringLiteral("FRelacionar-despesa"));
    salvaComSucesso(ui, *tela);
    const auto relacionadas = t.relacoes(kRelacoesDespesa);
    EXPECT_EQ(relacionadas.value(QStringLiteral("4.4.90.52")), QStringLiteral("3449052"));

    // Export (a name with ".xml" anywhere stays), clear and save, import and save: the same.
    ui.answerSaveFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntExportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Exportado Com Sucesso!"));
    platform::DataSet exportado;
    exportado.loadFromFile(arquivo);
    EXPECT_EQ(exportado.fieldNames(), QStringList({u"CONTA_MERAX"_s, u"CODIGO"_s}));
    EXPECT_EQ(exportado.recordCount(), 4);
    passos::doMenu(tela->DBGridD_BIM, tela->LimparTodosMERAX1);
    salvaComSucesso(ui, *tela);
    for (const QString &v : t.relacoes(kRelacoesDespesa))
        EXPECT_EQ(v, QStringLiteral("<null>"));
    // One category related by hand first (F2, its code picked): the import never replaces it.
    passos::clicaLinhaQueMostra(tela->DBGridD_BIM, u"3.3.90.39"_s);
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        passos::digitaEEscolhe(p, u"333903001"_s);
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridD_BIM, Qt::Key_F2);
    ASSERT_EQ(ds.value(u"CATEC"_s).toString(), u"3.3.90.39"_s);
    ASSERT_EQ(ds.value(u"CONTA_MERAX"_s).toString(), u"333903001"_s);
    ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    // A file line relates every empty category its code begins: the sub-category 3.3.90.30.01
    // takes its parent's line (the first in the file), and its own line then finds it related.
    EXPECT_EQ(relacoes(ds), QStringList({u"333903001"_s, u"333903001"_s, u"333903001"_s, u"3449052"_s}));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesDespesa).value(QStringLiteral("4.4.90.52")), QStringLiteral("3449052"));
}

TEST(FRelacionar, RevenueImportTakesCodesAsDataAndReplacesTheFirstMatchingAccount)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    const QString arquivo = t.inst.exercicio.folder() + QStringLiteral("/receita.xml");
    {
        platform::DataSet ds;
        ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("CODIGO"), platform::FieldType::String, 30);
        ds.createDataSet();
        ds.appendRecord({QStringLiteral("4111305001"), QStringLiteral("1113")});
        ds.appendRecord({QStringLiteral("4111202001"), QStringLiteral("1112.02.00.02")}); // replaces
        ds.appendRecord({QStringLiteral("x';delete from RECDIS--"), QStringLiteral("1112.02.00.01")});
        ds.appendRecord({QStringLiteral("4111202001"), QStringLiteral("9.9")});
        ds.mergeChangeLog();
        ds.saveToFile(arquivo);
    }
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    // A line that reaches no account is listed; codes are not compared with the list up to
    // 2020 (the cell colours show them).
    EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Warning);
    EXPECT_EQ(ui.calls().last().text,
              QStringLiteral("Arquivo importado em parte. As linhas abaixo não foram aplicadas:\r"
                             "9.9 -> 4111202001: conta não encontrada no exercício"));
    TClientDataSet &ds = *tela->cdsRECEITA;
    EXPECT_EQ(relacoes(ds),
              QStringList({u""_s, u"x';delete from RECDIS--"_s, u"4111202001"_s, u"4111305001"_s, u""_s, u""_s}));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("11")), QStringLiteral("x';delete from RECDIS--"));
    EXPECT_EQ(t.relacoes(kRelacoesReceita).size(), 7);
}

TEST(FRelacionar, SaveIsAllOrNothingAndClosingByEscAsksAboutUnsavedChanges)
{
    RelacaoTeste t(2020, QStringLiteral("MG"),
                   QString::fromLatin1(kReceita)
                       + QStringLiteral("ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_TESTE "
                                        "CHECK (CONTA_MERAX IS NULL OR CONTA_MERAX <> '4999999999');\n"));
    // The list offers the code the table refuses.
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"),
                       listaReceita() << std::tuple{u"4999999999"_s, u"RECUSADA PELA TABELA"_s, u"#"_s});
    const auto antes = t.relacoes(kRelacoesReceita);
    platform::ui::ScriptedInteraction ui;
    ui.setUnexpectedHandler([](const QString &) {});
    platform::ui::Interaction *anterior = t.ctx.defineInteracao(&ui);
    const QString erro = QStringLiteral(
        "Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rOperation violates CHECK constraint "
        "CK_RECDIS_TESTE on view or table RECDIS\nAt trigger 'CHECK_4'\rRegistro(s): ficha 13, código 1113.05.00");
    // The rows related by hand: each row clicked, F2, its code picked.
    const auto relaciona = [&ui](TFRelacionar &tela, int ficha, const char *conta) {
        clicaLinha(tela.DBGridR_BIM, linhaDaFicha(*tela.cdsRECEITA, ficha));
        ui.answerModal([conta](QWidget &w) {
            auto &p = dynamic_cast<TFLista &>(w);
            comoUsuario::ativa(p);
            passos::digitaEEscolhe(p, QString::fromLatin1(conta));
            comoUsuario::pressiona(p.btnOK);
            return p.result();
        });
        comoUsuario::tecla(tela.DBGridR_BIM, Qt::Key_F2);
        ASSERT_EQ(tela.cdsRECEITA->value(u"FICHA"_s).toInt(), ficha);
        ASSERT_EQ(tela.cdsRECEITA->value(u"CONTA_MERAX"_s).toString(), QString::fromLatin1(conta));
    };
    {
        auto tela = abre(t.ctx, TipoRelacao::Receita);
        TClientDataSet &ds = *tela->cdsRECEITA;
        for (const auto &[ficha, conta] : {std::pair{10, "4111202001"}, std::pair{13, "4999999999"}})
            relaciona(*tela, ficha, conta);
        ui.clear();
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().last().text, erro);
        EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Error);
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
        // Fichas 10 and 13, and 11, the empty sub-account the pick on 10 relates too.
        EXPECT_EQ(ds.changeCount(), 3);
        EXPECT_FALSE(t.dm->Conexao.inTransaction());

        // Esc with the changes still cached asks; No keeps nothing and closes.
        ui.clear();
        ui.answerMessage(Button::No);
        comoUsuario::tecla(tela.get(), Qt::Key_Escape);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
        EXPECT_EQ(ui.calls().at(0).buttons, platform::ui::kYesNo);
        EXPECT_FALSE(tela->isVisible());
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
    }
    {
        // Closing by the border asks too; Yes saves, and a failed save keeps the screen open.
        auto tela = abre(t.ctx, TipoRelacao::Receita);
        TClientDataSet &ds = *tela->cdsRECEITA;
        relaciona(*tela, 13, "4999999999");
        ui.clear();
        ui.answerMessage(Button::Yes);
        comoUsuario::fecha(tela.get());
        EXPECT_TRUE(tela->isVisible());
        ASSERT_EQ(ui.calls().size(), 2);
        EXPECT_EQ(ui.calls().first().text, QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
        EXPECT_EQ(ui.calls().last().text, erro);
        // The failed save left the grid on its first row.
        EXPECT_EQ(ds.recNo(), 1);
        relaciona(*tela, 13, "4111305001");
        ui.clear();
        ui.answerMessage(Button::Yes);
        comoUsuario::fecha(tela.get());
        EXPECT_FALSE(tela->isVisible());
        EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("4111305001"));
    }
    t.ctx.defineInteracao(anterior);
}

TEST(FRelacionar, NextExerciseTabsWhenItsDatabaseExistsAndAMissingListSaysSo)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita), true);
    t.seguinte->runSql(QString::fromLatin1(kReceita));
    ScriptedUi ui(t.ctx);
    // No list document: the message at show, at F2 and at the automatic relation.
    ui.answerMessage(Button::Ok);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral("Praxel está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r"
                             "O seguinte erro ocorreu: Arquivo XML não Encontrado"));
    EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Plain);
    EXPECT_TRUE(tela->RzPageControlR->isTabVisible(1));
    EXPECT_EQ(tela->RzPageControlR->tabText(1), QStringLiteral("Anual - Exercicio Seguinte (Valores Orçados) - 2021"));
    ui.answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    EXPECT_EQ(ui.calls().size(), 2);
    EXPECT_TRUE(ui.calls().last().text.startsWith(QStringLiteral("Praxel está desatualizado!")));

    // The next exercise's revenue is matched by its own code, without the correlation (the
    // handler called as a unit: no button offers it on revenue up to 2020).
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    clicaAba(tela->RzPageControlR, 1);
    EXPECT_EQ(tela->dataSetAtivo(), tela->cdsRECEITA_S);
    EXPECT_TRUE(tela->BitRelacionar->isHidden());
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    tela->BitRelacionarClick();
    EXPECT_EQ(ui.calls().last().text, kSucessoAutomatico);
    // 1112.02.00 -> 411120200: 4111202001; .02 kept; 1113.05.00 -> 4111305001;
    // 2471.00.00 -> down to "4" alone: the first code that is no "N" title, 41112000;
    // 7112.02.00 -> 471120200: 4711202001.
    EXPECT_EQ(relacoes(*tela->cdsRECEITA_S), QStringList({u"4111202001"_s, u"4111202001"_s, u"4111202002"_s,
                                                          u"4111305001"_s, u"41112000"_s, u"4711202001"_s}));
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Anterior]"));
    EXPECT_EQ(t.seguinte->scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 16")).toString(),
              QStringLiteral("41112000"));
    EXPECT_TRUE(t.inst.exercicio.scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 16")).isNull());
}

TEST(FRelacionar, AFailingCorrelationQueryReachesTheHandlerWithTheWaitWindowClosed)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    ASSERT_TRUE(t.inst.referencia.has_value());
    t.inst.referencia->runSql(QStringLiteral("DROP TABLE CORRELACAO_RECEITA;\n"));
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    ui.answerMessage(Button::Ok); // the notice; no success message follows
    // The handler as a unit: no button offers it on revenue up to 2020.
    EXPECT_ANY_THROW(tela->BitRelacionarClick());
    EXPECT_FALSE(tela->aguarde().visivel());
    EXPECT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(relacoes(*tela->cdsRECEITA), QStringList({u""_s, u""_s, u"4111202002"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(tela->cdsRECEITA->state(), platform::DataSetState::Browse);
    // "Imprimir Relacionamento" previews the revenue layout over the grid's rows.
    const QString impresso = telacontas::textoImpresso(ui, *tela, u"relacionamento-receita-2020"_s);
    EXPECT_EQ(ui.calls().size(), 2);
    for (const char *trecho :
         {"Relacionamento das Tabelas [Receita]", "Código Merax Ficha Código da Receita Descrição da Receita",
          "Exercício: 2020", "4111202002"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(trecho))) << trecho << impresso.toStdString();
}

TEST(FRelacionar, GridTitlesOfTheThreeKindsCanBeRead)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita) + QString::fromLatin1(kDespesa));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), listaDespesa());
    const struct
    {
        TipoRelacao tipo;
        const char *nome;
        QStringList titulos;
    } casos[] = {
        {TipoRelacao::Receita,
         "FRelacionar-titulos-receita",
         {u"Código MERAX [F2]"_s, u"FICHA"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
        {TipoRelacao::Despesa, "FRelacionar-titulos-despesa", {u"Código MERAX [F2]"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
        {TipoRelacao::Deducao,
         "FRelacionar-titulos-deducao",
         {u"Código MERAX [F2]"_s, u"FICHA"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUi ui(t.ctx);
        auto tela = abre(t.ctx, c.tipo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        QTableView *g = tela->gradeAtiva();
        QStringList nomes;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            nomes << g->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(nomes, c.titulos);
        EXPECT_EQ(titulos::ilegiveis(g, QString::fromLatin1(c.nome)), QStringList());
    }
}

// The demo's exercise 2020 (db/demo: the 2024 script, then exercise2020.sql), its code
// lists and the reference correlation rows fit together: the automatic relation relates
// every revenue account and every expense category of the demo to an accepted code.
TEST(FRelacionar, TheDemoExercise2020RelatesEveryAccountAutomatically)
{
    const auto le = [](const QString &nome) {
        QFile f(TestDatabase::scriptFolder() + QStringLiteral("/demo/") + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    InstalacaoTeste inst(2020);
    inst.exercicio.runSql(le(QStringLiteral("exercise.sql")) + le(QStringLiteral("exercise2020.sql")));
    ASSERT_TRUE(inst.referencia.has_value());
    inst.referencia->runSql(le(QStringLiteral("reference.sql")));
    TContexto ctx;
    auto dm = std::make_unique<Tdm>(ctx);
    const QString pasta = RetornaCaminho(QStringLiteral("TD"));
    QDir().mkpath(pasta);
    for (const char *lista : {"MERAX_RECEITA_2016.XML", "MERAX_DESPESA_2020.XML"})
        ASSERT_TRUE(QFile::copy(TestDatabase::scriptFolder() + QStringLiteral("/demo/listas/") + QLatin1String(lista),
                                pasta + QLatin1String(lista)));
    ScriptedUi ui(ctx);
    {
        auto tela = abre(ctx, TipoRelacao::Receita);
        // The FUNDEB deduction stays out of the revenue grid (MG's 95...).
        EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("6 Registros Encontrados..."));
        // The handler as a unit: no button offers it on revenue up to 2020.
        ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
        tela->BitRelacionarClick();
        // Ordered by CODRE; fichas 1 and 7 share the IPTU code.
        EXPECT_EQ(relacoes(*tela->cdsRECEITA), QStringList({u"411120200"_s, u"411120200"_s, u"411130500"_s,
                                                            u"417210102"_s, u"417240100"_s, u"424710000"_s}));
        captura(*tela, QStringLiteral("FRelacionar-demo-receita"));
        salvaComSucesso(ui, *tela);
    }
    {
        auto tela = abre(ctx, TipoRelacao::Despesa);
        ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(tela->BitRelacionar);
        EXPECT_EQ(relacoes(*tela->cdsDESPESA), QStringList({u"333190110"_s, u"333390300"_s, u"344490520"_s}));
        salvaComSucesso(ui, *tela);
    }
    {
        auto tela = abre(ctx, TipoRelacao::Deducao);
        EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("1 Registros Encontrados..."));
        ui.answerModal([](QWidget &w) {
            auto &p = dynamic_cast<TFLista &>(w);
            comoUsuario::ativa(p);
            EXPECT_EQ(p.cdsDados().recordCount(), 2);
            passos::clicaLinhaQueMostra(p.DBGrid1, u"4917210102"_s);
            comoUsuario::pressiona(p.btnOK);
            return p.result();
        });
        clicaLinha(tela->DBGridDEDUZ, 0);
        comoUsuario::tecla(tela->DBGridDEDUZ, Qt::Key_F2);
        EXPECT_EQ(relacoes(*tela->cdsDEDUZ), QStringList({u"4917210102"_s}));
    }
    dm.reset();
}

// Text the exercise's code page cannot hold, and a code longer than its column, are refused
// at import naming the line (nothing of the file is applied) and at save naming the field
// (nothing is written): never stored as '?' nor refused by the server as a truncation.
TEST(FRelacionar, ImportAndSaveRefuseTextTheColumnCannotHold)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    // The code list itself carries a code the code page cannot hold.
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"),
                       listaReceita() << std::tuple{u"4111Ω€中"_s, u"FORA DO CODIGO DE PAGINA"_s, u"#"_s});
    const QString pasta = t.inst.exercicio.folder();
    const auto arquivo = [&](const QString &nome, const QList<std::pair<QString, QString>> &linhas) {
        platform::DataSet ds;
        ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 40);
        ds.addField(QStringLiteral("CODIGO"), platform::FieldType::String, 30);
        ds.createDataSet();
        for (const auto &[conta, codigo] : linhas)
            ds.appendRecord({conta, codigo});
        ds.mergeChangeLog();
        ds.saveToFile(pasta + nome);
        return pasta + nome;
    };
    const struct
    {
        QString arquivo;
        QString texto;
    } casos[] = {
        {arquivo(QStringLiteral("/omega.xml"), {{QStringLiteral("4111305001"), QStringLiteral("1113")},
                                                {QStringLiteral("4111Ω€中"), QStringLiteral("1112.02.00.01")}}),
         QStringLiteral(
             "O arquivo não foi importado: as linhas abaixo não cabem na base de dados como estão escritas.\r"
             "Linha 2 (1112.02.00.01 -> 4111Ω€中): O campo CONTA_MERAX contém o caractere \"Ω\" (U+03A9), "
             "que não existe no código de página Windows-1252 da base de dados e dos arquivos: "
             "\"4111Ω€中\".\rNenhum relacionamento foi importado.")},
        {arquivo(QStringLiteral("/longo.xml"),
                 {{QStringLiteral("4111305001"), QStringLiteral("1113")},
                  {QStringLiteral("41112020010000000000000001"), QStringLiteral("1112.02.00")}}),
         QStringLiteral(
             "O arquivo não foi importado: as linhas abaixo não cabem na base de dados como estão escritas.\r"
             "Linha 2 (1112.02.00 -> 41112020010000000000000001): o código MERAX tem 26 caracteres, mais "
             "que os 25 do campo CONTA_MERAX.\rNenhum relacionamento foi importado.")},
    };
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    TClientDataSet &ds = *tela->cdsRECEITA;
    for (const auto &c : casos) {
        ui.clear();
        ui.answerOpenFile(c.arquivo).answerMessage(Button::Ok);
        comoUsuario::pressiona(tela->BntImportar);
        ASSERT_EQ(ui.calls().size(), 2);
        EXPECT_EQ(ui.calls().last().text, c.texto);
        EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Error);
        EXPECT_EQ(ds.changeCount(), 0) << "nothing of the file applied";
    }
    // "€" is a character of the code page: a line with it alone is taken.
    ui.clear();
    ui.answerOpenFile(arquivo(QStringLiteral("/euro.xml"), {{QStringLiteral("4111€"), QStringLiteral("1113")}}))
        .answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    ui.clear();
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("4111€"));

    // Picked from the list (the grid takes no typing), the same text is refused at save,
    // naming the field.
    const auto gravado = t.relacoes(kRelacoesReceita);
    clicaLinha(tela->DBGridR_BIM, linhaDaFicha(ds, 12));
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista &>(w);
        comoUsuario::ativa(p);
        passos::digitaEEscolhe(p, u"4111Ω€中"_s);
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    ASSERT_EQ(ds.value(u"CONTA_MERAX"_s).toString(), u"4111Ω€中"_s);
    ui.clear();
    ui.answerMessage(Button::Ok);
    EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral("Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rO campo CONTA_MERAX contém o "
                             "caractere \"Ω\" (U+03A9), que não existe no código de página Windows-1252 da base de "
                             "dados e dos arquivos: \"4111Ω€中\".\rRegistro(s): ficha 12, código 1112.02.00.02"));
    EXPECT_EQ(t.relacoes(kRelacoesReceita), gravado) << "nothing written";
    EXPECT_EQ(ds.changeCount(), 1) << "the edit stays for the user to mend";
}

// Two revenue fichas of one code (of two entities, each with its own account) related to
// different codes: exported and imported back, each ficha has its own relation again.
TEST(FRelacionar, TwoFichasOfOneCodeGetTheirOwnRelationsBackFromTheExportedFile)
{
    RelacaoTeste t(2020, QStringLiteral("MG"),
                   QString::fromLatin1(kReceita)
                       + QStringLiteral("INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO)"
                                        " VALUES (8, 2, '1113.05.00', 'ITBI', 'A');\n"
                                        "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA)"
                                        " VALUES (8, 2, 17, '1113.05.00', 'N');\n"));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    TClientDataSet &ds = *tela->cdsRECEITA;
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("7 Registros Encontrados..."));
    // F2 on 13 relates the other 1113.05.00 ficha too (still empty); F2 on 17 then gives it
    // its own code and keeps 13's.
    escolhePorF2(ui, tela->DBGridR_BIM, ds, 13, QStringLiteral("4111305001"));
    escolhePorF2(ui, tela->DBGridR_BIM, ds, 17, QStringLiteral("4711202001"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    EXPECT_EQ(ui.calls().last().text,
              QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"));
    const auto relacionadas = t.relacoes(kRelacoesReceita);
    EXPECT_EQ(relacionadas.value(QStringLiteral("13")), QStringLiteral("4111305001"));
    EXPECT_EQ(relacionadas.value(QStringLiteral("17")), QStringLiteral("4711202001"));

    // Export writes both fichas' lines under the one code.
    const QString arquivo = t.inst.exercicio.folder() + QStringLiteral("/mesmo-codigo.xml");
    ui.answerSaveFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntExportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Exportado Com Sucesso!"));
    const auto linhas = relations::leArquivoRelacao(arquivo);
    ASSERT_TRUE(linhas);
    QStringList doCodigo;
    for (const relations::LinhaRelacao &l : *linhas)
        if (l.codigo == QLatin1String("1113.05.00"))
            doCodigo << l.conta;
    EXPECT_EQ(doCodigo.size(), 2);
    EXPECT_TRUE(doCodigo.contains(QStringLiteral("4111305001")) && doCodigo.contains(QStringLiteral("4711202001")));

    // Cleared and saved, then imported and saved: every relation comes back.
    passos::doMenu(tela->DBGridR_BIM, tela->LimparTodosMERAX1);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("17")), QStringLiteral("<null>"));
    ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    tela->grab().save(testsupport::pastaCapturas() + QStringLiteral("/FRelacionar-mesmo-codigo.png"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    EXPECT_EQ(t.relacoes(kRelacoesReceita), relacionadas);
}

// Leaving a tab with unsaved changes asks; Não leaves them unsaved and the next Salvar
// quiet, and they are gone when the tab is shown again (it is read anew); Sim saves them
// without the success message.
TEST(FRelacionar, ATabChangeAnsweredNoDropsTheChangesAndTheNextSaveIsQuiet)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), QString::fromLatin1(kReceita), true);
    t.seguinte->runSql(QString::fromLatin1(kReceita));
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    const QString kPergunta = QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?");
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Receita);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    TClientDataSet &atual = *tela->cdsRECEITA;
    TClientDataSet &seguinte = *tela->cdsRECEITA_S;
    const auto limpa = [&](QTableView *grade, platform::DataSet &ds, int ficha) {
        clicaLinha(grade, linhaDaFicha(ds, ficha));
        ASSERT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), ficha);
        passos::doMenu(grade, tela->LimparaCampo1);
    };

    // Ficha 12's relation cleared, then the next exercise's tab: asked, Não.
    limpa(tela->DBGridR_BIM, atual, 12);
    ASSERT_EQ(atual.changeCount(), 1);
    ui.answerMessage(Button::No);
    clicaAba(tela->RzPageControlR, 1);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, kPergunta);
    EXPECT_EQ(ui.calls().at(0).buttons, platform::ui::kYesNo);
    EXPECT_EQ(tela->dataSetAtivo(), &seguinte);
    EXPECT_TRUE(tela->PENDENTES);
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("6 Registro Encontrados..."));

    // Salvar on that tab writes the next exercise and shows no success message.
    limpa(tela->DBGridR_ANU, seguinte, 12);
    comoUsuario::pressiona(tela->btnOK);
    EXPECT_EQ(ui.calls().size(), 1);
    EXPECT_FALSE(tela->PENDENTES);
    EXPECT_TRUE(t.seguinte->scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 12")).isNull());
    EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);

    // Back on the current tab: nothing asked, the grid read again, the change gone.
    clicaAba(tela->RzPageControlR, 0);
    EXPECT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(atual.changeCount(), 0);
    EXPECT_EQ(atual.recordAt(linhaDaFicha(atual, 12)).text(QStringLiteral("CONTA_MERAX")),
              QStringLiteral("4111202002"));
    tela->grab().save(testsupport::pastaCapturas() + QStringLiteral("/FRelacionar-troca-de-aba.png"));
    // With nothing pending the save says so again.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"));

    // Sim saves the tab left, without the success message.
    limpa(tela->DBGridR_BIM, atual, 12);
    ui.answerMessage(Button::Yes);
    clicaAba(tela->RzPageControlR, 1);
    ASSERT_EQ(ui.calls().size(), 3);
    EXPECT_EQ(ui.calls().at(2).text, kPergunta);
    EXPECT_FALSE(tela->PENDENTES);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("12")), QStringLiteral("<null>"));
}

// In the suite's look, on every grid of both exercises: the exchange buttons read on two
// lines whole and the codes at the longest their columns hold read whole.
TEST(FRelacionar, ButtonCaptionsAndTheLongestCodesReadWholeOnEveryGrid)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    RelacaoTeste t(2020, QStringLiteral("MG"), leitura::dados(), true);
    t.seguinte->runSql(leitura::dados());
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), listaReceita());
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    for (const auto &[tipo, nome] : {std::pair{TipoRelacao::Receita, "FRelacionar-inteiro-receita"},
                                     std::pair{TipoRelacao::Despesa, "FRelacionar-inteiro-despesa"},
                                     std::pair{TipoRelacao::Deducao, "FRelacionar-inteiro-deducao"}}) {
        SCOPED_TRACE(nome);
        auto tela = abre(t.ctx, tipo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        leitura::cadaGrade(*tela, tipo, QString::fromLatin1(nome));
    }
}
