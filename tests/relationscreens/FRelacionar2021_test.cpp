// Account relation screen from 2021, driven offscreen on real databases: relating by the
// picker over sub-accounts, the expense picker's refusals, clearing, exporting and
// importing relation files, saving all or nothing, unsaved changes on tab changes and on
// closing, and the automatic relation's proposals.
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "components/EvXPStyle.h"
#include "TextoPdf.h"
#include "LeituraInteira.h"
#include "LinhaALinha.h"
#include "PassosUsuario.h"
#include "RelacaoTeste.h"
#include "TelaContas.h"
#include "SemTravar.h"
#include "ServidorPrivado.h"
#include "ModosDeFechar.h"
#include "TitulosGrade.h"

#include "components/VisualizadorRelatorio.h"
#include "data/ClientDataSet.h"
#include "relationscreens/FLista2021.h"
#include "relationscreens/FRelacionar2021.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "printing/Relatorio.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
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

// Ficha 12 is the one row related beforehand. The grid of receita lists fichas 14, 10, 11, 12 and
// 13, in CODRE order; ficha 15, on a 9510 code, and ficha 16, with EXTRA 'S', are never listed, so
// the database comparisons expect them to stay NULL. Account 1110 has TIPO 'S' and the automatic
// relation skips it. Row counts and row indexes in the tests rest on this data.
const char *const kReceita
    = "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.0.1.00', 'IPTU', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1112.50.0.1.00.01', 'IPTU PRINCIPAL', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (3, '1112.50.0.1.00.02', 'IPTU MULTAS', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (4, '1113.03.0.1.00', 'ITBI', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (5, '1110.00.0.0.00', 'IMPOSTOS', 'S');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (6, '9510.00.0.0.00', 'DEDUCAO FUNDEB', 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (1, 10, '1112.50.0.1.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1112.50.0.1.00.01', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (3, 12, '1112.50.0.1.00.02', 'N', '1112500102');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (4, 13, '1113.03.0.1.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (5, 14, '1110.00.0.0.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (6, 15, '9510.00.0.0.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (7, 16, '1112.50.0.1.00', 'S');\n";

// Categories 30 and 30.01 have DESDIS rows with FUNCAO 12. Category 36 has only FUNCAO 10 and is
// left out of the grid. Category 39 has a DESDIS row with EXTRA 'S' and a DESPES row on ficha 1,
// which is a FUNCAO 12 ficha. Category 30.01 starts related to 33903002, so a test can tell a
// replaced relation from a filled one.
const char *const kDespesa
    = "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (1, '3.3.90.30', 'Material de Consumo', 'A', '3', '3', '90', '30', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO, CONTA_MERAX) VALUES (2, '3.3.90.30.01', 'Combustiveis', 'A', '3', '3', '90', '30', '01',"
      " '33903002');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (3, '3.3.90.39', 'Servicos', 'A', '3', '3', '90', '39', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (4, '3.3.90.36', 'Pessoa Fisica', 'A', '3', '3', '90', '36', '00');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (1, 1, '12', '3', '3', '90', '30', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (2, 2, '12', '3', '3', '90', '30', '01', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (3, 3, '10', '3', '3', '90', '36', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (4, 4, '12', '3', '3', '90', '39', '00', 'S');\n"
      "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
      " VALUES (1, 1, '3', '3', '90', '39', '00');\n";

// The first column becomes the key and the second the value of the map the tests compare, with
// "<null>" for NULL. It reads the database, so it shows what was saved and not what the grid
// holds.
const QString kRelacoesReceita = QStringLiteral("select FICHA, CONTA_MERAX from RECDIS order by FICHA");

// The list has codes on both sides of the picker's rule: 1112500100 is refused as synthetic, while
// 1112500101 and 1112500102 under it can be chosen. The automatic relation and the import do take
// 1112500100, so the refusal belongs to the picker alone.
QList<std::tuple<int, QString, QString>> listaReceita()
{
    return {{1, u"1112500100"_s, u"IPTU"_s},
            {1, u"1112500101"_s, u"IPTU PRINCIPAL"_s},
            {1, u"1112500102"_s, u"IPTU MULTAS"_s},
            {2, u"1113030101"_s, u"ITBI"_s},
            {1, u"1110000000"_s, u"IMPOSTOS"_s}};
}

// 33903000 has longer matches under 339030, and 33900000 ends in "0000"; the picker refuses both
// for 2023. 33903900 is the only code under 339039 and can be related. Adding another code that
// begins with 339030 or 339039 would change what the picker and the automatic relation tests
// expect.
QList<std::tuple<int, QString, QString>> listaDespesa()
{
    return {{1, u"33903000"_s, u"MATERIAL"_s},
            {1, u"33903001"_s, u"MATERIAL ESCOLAR"_s},
            {1, u"33903002"_s, u"COMBUSTIVEIS"_s},
            {1, u"33900000"_s, u"APLICACOES DIRETAS"_s},
            {1, u"33903900"_s, u"SERVICOS"_s}};
}

using telacontas::fundoRelacao;
using telacontas::linhaDaFicha;
using telacontas::mapa;
using telacontas::relacoes;
using telacontas::salvaComSucesso;

// The screen as the main window opens it, made the active window.
std::unique_ptr<TFRelacionar2021> abre(TContexto &ctx, TipoRelacao2021 tipo, int ano)
{
    // The screen keeps using the context, so the caller's RelacaoTeste must outlive the returned
    // pointer. The tests also set up their scripted boxes before calling this, so that they are in
    // place while the screen opens and are destroyed after it.
    auto tela = std::make_unique<TFRelacionar2021>(ctx);
    // The type and the year are given before the window is activated; when this helper returns,
    // the grid is already loaded and the title and row count can be checked.
    tela->preparaTipo(tipo, ano);
    comoUsuario::ativa(*tela);
    return tela;
}

} // namespace

// Follows one pick from the picker to the database: the code goes to the row and to its empty
// sub-accounts in the grid, an empty search changes nothing, the background colour follows the
// relation, and only the save writes.
TEST(FRelacionar2021, RevenuePickerFillsTheEmptySubAccountsAndTheSaveWritesThem)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    EXPECT_EQ(tela->lblTitulo->text(), QStringLiteral("Relacionamento dos Códigos MERAX 2023 [RECEITA]"));
    EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("5 Registros Encontrados..."));
    EXPECT_TRUE(ui.calls().isEmpty());

    TClientDataSet &ds = *tela->cdsRECEITA;
    // F2 works on the current row, so the row of ficha 10 has to be clicked first; its index is
    // looked up because the grid is in CODRE order and ficha 14 comes before it.
    passos::clicaLinha(tela->DBGridR_BIM, linhaDaFicha(ds, 10));
    ASSERT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), 10);
    // Both answers are queued before F2 because the picker is modal and the key press does not
    // return until it closes. The function drives the picker while it is open, and the box answer
    // is used up by the refusal inside it.
    ui.answerModal([](QWidget &w) {
          auto &p = dynamic_cast<TFLista2021 &>(w);
          comoUsuario::ativa(p);
          // The search starts with the first six digits of the account: 1112.50.0.1.00 gives
          // 111250.
          EXPECT_EQ(p.edCodigo->text(), QStringLiteral("111250"));
          EXPECT_EQ(p.pNome->text(), QStringLiteral("Lista de Códigos da Receita do MERAX"));
          EXPECT_EQ(p.lblStatus->text(), QStringLiteral("1112.50.0.1.00 - IPTU"));
          // Of the five codes in the list, three begin with 111250; 1113030101 and 1110000000 do
          // not.
          EXPECT_EQ(p.cdsDados().recordCount(), 3);
          passos::clicaLinhaQueMostra(p.DBGrid1, u"1112500100"_s);
          comoUsuario::pressiona(p.btnOK); // synthetic: refused, the picker stays
          EXPECT_TRUE(p.isVisible());
          // This pick goes to ficha 10 and also to ficha 11, whose account 1112.50.0.1.00.01 lies
          // under it and had no relation. Ficha 12 lies under it too, but keeps the 1112500102 it
          // already had.
          passos::clicaLinhaQueMostra(p.DBGrid1, u"1112500101"_s);
          comoUsuario::pressiona(p.btnOK);
          return p.result();
      }).answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    // The picker is recorded when it opens, so it stands at 0 and the refusal shown on top of it
    // at 1. A third call would mean that the second choice was refused as well.
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("FLista2021"));
    EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("Atenção!\r\rCódigo Sintético no MERAX!"));

    // Grid order CODRE: 1110 (14), 1112.50 (10), .01 (11), .02 (12), 1113 (13).
    EXPECT_EQ(relacoes(ds), QStringList({u""_s, u"1112500101"_s, u"1112500101"_s, u"1112500102"_s, u""_s}));

    // OK on a search that found nothing is a Cancel: the relations stay.
    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFLista2021 &>(w);
        comoUsuario::ativa(p);
        // No code in the list begins with 999999, so the picker has no current row and
        // codigoAtual() is empty. Without the Cancel rule, OK would write an empty relation over
        // ficha 10.
        comoUsuario::digita(p.edCodigo, QStringLiteral("999999"));
        EXPECT_TRUE(p.codigoAtual().isEmpty());
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    });
    comoUsuario::tecla(tela->DBGridR_BIM, Qt::Key_F2);
    EXPECT_EQ(relacoes(ds), QStringList({u""_s, u"1112500101"_s, u"1112500101"_s, u"1112500102"_s, u""_s}));
    // The current row must still be ficha 10, so that a cancelled pick does not move the user
    // elsewhere in the grid.
    EXPECT_EQ(ds.value(QStringLiteral("FICHA")).toInt(), 10);
    // Nothing reached the database yet.
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("<null>"));

    // Empty relations and codes that begin no list code are flagged; a code's beginning is not.
    // The relations are put into the grid's rows as a pick or an import leaves them.
    const QColor flag(0xFF, 0x80, 0x80);
    // Row 0 is ficha 14, still without a relation. Row 1 is ficha 10, which now holds 1112500101,
    // a code of the list.
    EXPECT_EQ(fundoRelacao(tela->DBGridR_BIM, 0), flag);
    EXPECT_NE(fundoRelacao(tela->DBGridR_BIM, 1), flag);
    // Ficha 13 is the last of the five rows, so its colour is read at row 4 below. The edits leave
    // the row order alone because the grid is ordered by CODRE, not by the relation.
    ds.locate(QStringLiteral("FICHA"), 13);
    ds.edit();
    // 11130 is no code of the list but is the beginning of 1113030101, so the row is not flagged.
    ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("11130"));
    ds.post();
    EXPECT_NE(fundoRelacao(tela->DBGridR_BIM, 4), flag);
    ds.edit();
    // No code in the list begins with 99, so the same row is flagged again. The colour is worked
    // out from the row's present value.
    ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("99"));
    ds.post();
    EXPECT_EQ(fundoRelacao(tela->DBGridR_BIM, 4), flag);
    ds.edit();
    // A full code is put back so that the save below writes a real relation for ficha 13.
    ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
    ds.post();

    salvaComSucesso(ui, *tela);
    EXPECT_EQ(ui.calls().last().text,
              QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"));
    // Ficha 11 was filled only through its parent's pick and is saved like the others. Ficha 14
    // was listed but never related, and fichas 15 and 16 were not in the grid, so all three remain
    // NULL.
    EXPECT_EQ(t.relacoes(kRelacoesReceita), mapa({{"10", "1112500101"},
                                                  {"11", "1112500101"},
                                                  {"12", "1112500102"},
                                                  {"13", "1113030101"},
                                                  {"14", "<null>"},
                                                  {"15", "<null>"},
                                                  {"16", "<null>"}}));
    // A save that succeeds empties the change log; otherwise closing the screen would still ask
    // about unsaved data.
    EXPECT_EQ(ds.changeCount(), 0);
}

// Expense differs from revenue in two ways checked here: the picker refuses a code for having
// others under it or for ending in "0000", and an accepted pick replaces relations the
// sub-categories already had.
TEST(FRelacionar2021, ExpensePickerRefusesNonAnalyticCodesAndReplacesTheSubCategories)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kDespesa));

    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Despesa, 2023);
    TClientDataSet &ds = *tela->cdsDESPESA;
    // Only the categories education expense uses, by budget record or by commitment.
    QStringList catec;
    for (int i = 0; i < ds.recordCount(); ++i)
        catec << ds.recordAt(i).text(QStringLiteral("CATEC"));
    EXPECT_EQ(catec, QStringList({u"3.3.90.30"_s, u"3.3.90.30.01"_s, u"3.3.90.39"_s}));
    // The category is stored as "Combustiveis" and the grid shows it in capitals.
    EXPECT_EQ(ds.recordAt(1).text(QStringLiteral("NOME")), QStringLiteral("COMBUSTIVEIS"));

    passos::clicaLinha(tela->DBGridD_BIM, 0);
    ui.answerModal([](QWidget &w) {
          auto &p = dynamic_cast<TFLista2021 &>(w);
          comoUsuario::ativa(p);
          EXPECT_EQ(p.edCodigo->text(), QStringLiteral("339030"));
          EXPECT_EQ(p.pNome->text(), QStringLiteral("Lista de Códigos da Despesa do MERAX"));
          passos::clicaLinhaQueMostra(p.DBGrid1, u"33903000"_s);
          comoUsuario::pressiona(p.btnOK); // others begin with 339030
          // With 339030 in the search, 33900000 would not be listed and could not be clicked.
          // Emptying the search brings back the whole list.
          comoUsuario::digita(p.edCodigo, QString());
          passos::clicaLinhaQueMostra(p.DBGrid1, u"33900000"_s);
          comoUsuario::pressiona(p.btnOK); // "0000" before 2024
          // No other code begins with 33903001 and it does not end in "0000", so neither refusal
          // applies and OK closes the picker.
          passos::clicaLinhaQueMostra(p.DBGrid1, u"33903001"_s);
          comoUsuario::pressiona(p.btnOK);
          return p.result();
      })
        .answerMessage(Button::Ok)
        .answerMessage(Button::Ok);
    comoUsuario::tecla(tela->DBGridD_BIM, Qt::Key_F2);
    // The picker and the two refusals make three calls. The refusals share the same text, so the
    // count is what shows that both choices were refused.
    ASSERT_EQ(ui.calls().size(), 3);
    EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("Selecione uma Categoria da Despesa Analítica!"));
    EXPECT_EQ(ui.calls().at(2).text, QStringLiteral("Selecione uma Categoria da Despesa Analítica!"));
    EXPECT_EQ(relacoes(ds), QStringList({u"33903001"_s, u"33903001"_s, u""_s}));

    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(QStringLiteral("select CATEC, CONTA_MERAX from TABCATEC")), mapa({{"3.3.90.30", "33903001"},
                                                                                           {"3.3.90.30.01", "33903001"},
                                                                                           {"3.3.90.39", "<null>"},
                                                                                           {"3.3.90.36", "<null>"}}));
}

// A round trip through a file: export, clear and save, import and save must end with the relations
// of the start. The database is checked after each step, because clearing and importing change
// only the grid until the save.
TEST(FRelacionar2021, ExportClearImportAndSaveGiveBackTheSameRelations)
{
    // Together with ficha 12 from the shared data this leaves four fichas related and ficha 14
    // empty, so the export has both rows to write and a row to leave out.
    RelacaoTeste t(2023, QStringLiteral("MG"),
                   QString::fromLatin1(kReceita)
                       + QStringLiteral("UPDATE RECDIS SET CONTA_MERAX = '1112500101' WHERE FICHA IN (10, 11);\n"
                                        "UPDATE RECDIS SET CONTA_MERAX = '1113030101' WHERE FICHA = 13;\n"));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    // The name is given without an extension on purpose: the screen adds ".xml", and the file is
    // opened by that full name below.
    const QString arquivo = t.inst.exercicio.folder() + QStringLiteral("/relacao");
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);

    // The first answer is for the save dialog and the second for the box that follows it. Answers
    // are used in the order they are queued, so swapping them would break the export.
    ui.answerSaveFile(arquivo).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntExportar);
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Exportar Arquivos de Relacionamento"));
    EXPECT_EQ(ui.calls().at(0).filter, QStringLiteral("Arquivos de Exportação|*.xml"));
    EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("Exportado Com Sucesso!"));
    platform::DataSet exportado;
    exportado.loadFromFile(arquivo + QStringLiteral(".xml"));
    // The importer asks for these two field names, as its error message states, so renaming one
    // here would make the files of users unreadable to the import.
    EXPECT_EQ(exportado.fieldNames(), QStringList({u"CONTA_MERAX"_s, u"CODIGO"_s}));
    QStringList linhas;
    for (int i = 0; i < exportado.recordCount(); ++i)
        linhas << exportado.recordAt(i).text(QStringLiteral("CODIGO")) + QLatin1Char('=')
                      + exportado.recordAt(i).text(QStringLiteral("CONTA_MERAX"));
    // The rows come in grid order. Ficha 14 has no relation and writes no line, so a file never
    // carries an empty code from the export. CODIGO is the account code, not the ficha.
    EXPECT_EQ(linhas, QStringList({u"1112.50.0.1.00=1112500101"_s, u"1112.50.0.1.00.01=1112500101"_s,
                                   u"1112.50.0.1.00.02=1112500102"_s, u"1113.03.0.1.00=1113030101"_s}));

    passos::doMenu(tela->DBGridR_BIM, tela->LimparTodosMERAX1);
    // All five rows are empty, ficha 12 included, whose relation was there from the start.
    EXPECT_EQ(relacoes(*tela->cdsRECEITA), QStringList({u""_s, u""_s, u""_s, u""_s, u""_s}));
    salvaComSucesso(ui, *tela);
    for (const QString &v : t.relacoes(kRelacoesReceita))
        EXPECT_EQ(v, QStringLiteral("<null>"));

    // The export wrote the file with the extension added, so the import has to be given the full
    // name.
    ui.answerOpenFile(arquivo + QStringLiteral(".xml")).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    // The success message speaks of the grid only: ficha 10 is still NULL in the database until
    // the save that follows.
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("<null>"));
    salvaComSucesso(ui, *tela);
    // The whole map is compared, so a relation given to the wrong ficha, or to one that had none,
    // would fail as well as a lost one.
    EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);

    // One row cleared alone.
    passos::clicaLinha(tela->DBGridR_BIM, linhaDaFicha(*tela->cdsRECEITA, 13));
    // This menu item clears the current row only, which is why ficha 13 is clicked first. One
    // pending change shows that no sub-account or neighbour was touched.
    passos::doMenu(tela->DBGridR_BIM, tela->LimparaCampo1);
    EXPECT_TRUE(tela->cdsRECEITA->value(QStringLiteral("CONTA_MERAX")).isNull());
    EXPECT_EQ(tela->cdsRECEITA->changeCount(), 1);
}

// A ficha with two revenue codes lists its deduction once: listed twice, clearing both
// copies and saving refused the second copy as changed by another user.
TEST(FRelacionar2021, ADeductionOfAFichaWithTwoRevenueCodesIsOneLineAndClearingAllSaves)
{
    // The added RECDIS row gives ficha 10 a second revenue code. Joined to RECDIS by ficha alone,
    // its single deduction would come out twice and the grid would have three lines instead of
    // two.
    RelacaoTeste t(
        2023, QStringLiteral("MG"),
        QString::fromLatin1(kReceita)
            + QStringLiteral("INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA)"
                             " VALUES (8, 10, '1112.50.0.1.00.01', 'N');\n"
                             "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF,"
                             " CONTA_MERAX) VALUES (1, 10, '1112.50.0.1.00', '9511.50.0.1.00', '4951150101');\n"
                             "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF,"
                             " CONTA_MERAX) VALUES (2, 13, '1113.03.0.1.00', '9511.30.0.1.00', '4951130101');\n"));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Deducao, 2023);
    ASSERT_TRUE(tela->cdsDEDUZ->isActive());
    // The values are sorted before the comparison, so this check is about which lines exist and
    // not about the order in which the grid shows them.
    QStringList antes = relacoes(*tela->cdsDEDUZ);
    antes.sort();
    EXPECT_EQ(antes, QStringList({u"4951130101"_s, u"4951150101"_s}));
    passos::doMenu(tela->DBGridDEDUZ, tela->LimparTodosMERAX1);
    // Two empty values: one per deduction, with no extra line for the second revenue code of ficha
    // 10.
    EXPECT_EQ(relacoes(*tela->cdsDEDUZ), QStringList({u""_s, u""_s}));
    salvaComSucesso(ui, *tela);
    // Both deductions must have reached the database as NULL, so the save accepted each cleared
    // row exactly as it was read.
    EXPECT_EQ(t.relacoes(u"select CODRE_REF, CONTA_MERAX from RECORC_DEDUCOES order by CODRE_REF"_s),
              mapa({{"9511.30.0.1.00", "<null>"}, {"9511.50.0.1.00", "<null>"}}));
}

// Rows that only their code or their entity tells apart: on every grid, of both exercises,
// each relates, clears and saves alone, saying nothing but that it saved.
TEST(FRelacionar2021, EachRowThatOnlyItsCodeOrItsEntityTellsApartSavesAlone)
{
    // The revenue, the expense and the look-alike rows go together into one database because the
    // loop opens each of the three types on it in turn.
    const QString dados
        = QString::fromLatin1(kReceita) + QString::fromLatin1(kDespesa) + QString::fromLatin1(kLinhasVarias);
    // The last argument asks for the next exercise's database too, reached below as t.seguinte. It
    // gets the same rows, so the same steps can be run on either tab.
    RelacaoTeste t(2023, QStringLiteral("MG"), dados, true);
    t.seguinte->runSql(dados);
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    const char *const codigos[3] = {"1112500101", "1112500102", "1113030101"};
    for (const TipoRelacao tipo : {TipoRelacao::Receita, TipoRelacao::Deducao, TipoRelacao::Despesa}) {
        auto tela = abre(t.ctx, tipo, 2023);
        // The third argument is the database in which the steps check what was saved. It has to be
        // the one of the tab shown: the current exercise here, the next one after the tab change.
        relacionaLinhaALinha<TFLista2021>(*tela, ui, t.inst.exercicio, passosLinhaALinha(tipo, codigos));
        // Each type has its own tab control, and tab 1 of each is the next exercise. Choosing the
        // tab on another type's control would leave the visible grid as it was.
        QTabWidget *abas = tipo == TipoRelacao::Receita   ? tela->RzPageControlR
                           : tipo == TipoRelacao::Despesa ? tela->RzPageControlD
                                                          : tela->RzPageControlA;
        comoUsuario::escolheAba(abas, 1);
        // Without this check, a tab that failed to change would run the second round on the
        // current exercise's grid and compare it with the wrong database.
        ASSERT_TRUE(tela->exercicioSeguinte());
        relacionaLinhaALinha<TFLista2021>(*tela, ui, *t.seguinte, passosLinhaALinha(tipo, codigos));
    }
}

// A category without an entity number is listed for the entity that uses it and has no row of
// its own, and saved as that row: the other entity's own row of the code keeps its relation;
// beside an entity's own row of the code, the own row is the one listed and saved.
TEST(FRelacionar2021, ASharedCategoryIsListedAndSavedForTheEntityWithoutItsOwnRow)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), categoriasCompartilhadas("33903001"));
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao::Despesa, 2023);
    TClientDataSet &ds = *tela->dataSetAtivo();
    EXPECT_EQ(linhasDaCategoria(ds, u"3.3.90.17"_s), QStringList({u"|COMPARTILHADA"_s, u"2|DA CAMARA"_s}));
    EXPECT_EQ(linhasDaCategoria(ds, u"3.3.90.18"_s), QStringList({u"1|DA PREFEITURA"_s}));
    // After the listing, the same rows are related and saved one by one, which shows that the line
    // on the screen and the row written are the same one.
    relacionaLinhaALinha<TFLista2021>(*tela, ui, t.inst.exercicio, passosCompartilhadas("33903001", "33903900"));
}

// The import sorts files into three kinds: not a relation file (error), a relation file with
// nothing in it (information), and one with usable rows, which is applied row by row with the
// rejected rows reported (warning).
TEST(FRelacionar2021, ImportListsAndSkipsRowsOutsideTheListOrTheAccountsAndRefusesOtherFiles)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const QString pasta = t.inst.exercicio.folder() + QLatin1Char('/');
    // Writes a file of the same shape as the export, with the fields CONTA_MERAX and CODIGO, and
    // returns its full path. Pairs are given as relation first and account second.
    const auto relacao = [&](const QString &nome, const QList<QPair<QString, QString>> &linhas) {
        platform::DataSet ds;
        ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("CODIGO"), platform::FieldType::String, 30);
        ds.createDataSet();
        for (const auto &[conta, codigo] : linhas)
            ds.appendRecord({conta, codigo});
        // The change log is merged before saving, so the file holds plain rows and not rows marked
        // as pending inserts.
        ds.mergeChangeLog();
        ds.saveToFile(pasta + nome);
        return pasta + nome;
    };
    // Row by row: the first relates ficha 13; the second has a code that the list lacks; the third
    // names an account that the exercise lacks; the fourth has no code and is skipped silently;
    // the fifth changes ficha 12 from 1112500102 to 1112500100.
    const QString misto = relacao(QStringLiteral("misto.xml"),
                                  {{u"1113030101"_s, u"1113.03.0.1.00"_s},
                                   {u"7777777777"_s, u"1112.50.0.1.00"_s},
                                   {u"1112500101"_s, u"1999.99"_s},
                                   {u""_s, u"1112.50.0.1.00.01"_s},
                                   {u"1112500100"_s, u"1112.50.0.1.00.02"_s}}); // revenue replaces a relation
    // A file with the right fields and no rows. It must get its own message and not the one for a
    // file of the wrong kind.
    const QString vazio = relacao(QStringLiteral("vazio.xml"), {});
    QFile texto(pasta + QStringLiteral("texto.xml"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // The names of the two fields are in this text, but it is not a saved data set. An .xml
    // extension and the right words are not enough to be accepted.
    texto.write("CONTA_MERAX;CODIGO\n1113030101;1113.03.0.1.00\n");
    texto.close();

    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    const QString invalido
        = QStringLiteral("O arquivo \"%1\" não é um arquivo de relacionamento do MERAX.\r"
                         "Escolha um arquivo exportado por esta tela (campos CONTA_MERAX e CODIGO).");
    // The second case gives the import the very list the screen reads for its codes, a file with
    // other contents than a relation file.
    const struct
    {
        QString arquivo;
        QString mensagem;
        MessageKind tipo;
    } recusas[] = {
        {texto.fileName(), invalido.arg(QStringLiteral("texto.xml")), MessageKind::Error},
        {t.pastaListas + QStringLiteral("MERAX_RECEITA_2023.XML"),
         invalido.arg(QStringLiteral("MERAX_RECEITA_2023.XML")), MessageKind::Error},
        {vazio, QStringLiteral("Nenhuma Conta Encontrada para Relacionamento no Arquivo!"), MessageKind::Information},
    };
    // All refusals run on one open screen, so each also shows that the one before left nothing
    // behind, and the valid import after the loop starts from an unchanged grid.
    for (const auto &r : recusas) {
        ui.answerOpenFile(r.arquivo).answerMessage(Button::Ok);
        comoUsuario::pressiona(tela->BntImportar);
        EXPECT_EQ(ui.calls().last().text, r.mensagem);
        EXPECT_EQ(ui.calls().last().messageKind, r.tipo);
        // A refused file must not leave a single pending change, or closing the screen would ask
        // about data the user never entered.
        EXPECT_EQ(tela->cdsRECEITA->changeCount(), 0);
    }

    ui.answerOpenFile(misto).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BntImportar);
    const auto &aviso = ui.calls().last();
    EXPECT_EQ(aviso.messageKind, MessageKind::Warning);
    // The rejected rows are listed in the order of the file as account -> code, each with its own
    // reason. The row with an empty code is not mentioned.
    EXPECT_EQ(aviso.text,
              QStringLiteral("Arquivo importado em parte. As linhas abaixo não foram aplicadas:\r"
                             "1112.50.0.1.00 -> 7777777777: código que não consta da lista do MERAX do exercício\r"
                             "1999.99 -> 1112500101: conta não encontrada no exercício"));
    // In grid order this is fichas 14, 10, 11, 12 and 13. Fichas 10 and 11 stay empty because
    // their rows were rejected or had no code; the good rows are applied in spite of them.
    EXPECT_EQ(relacoes(*tela->cdsRECEITA), QStringList({u""_s, u""_s, u""_s, u"1112500100"_s, u"1113030101"_s}));
}

// A cancelled dialog and a name with nothing there (a link to nothing, under a folder that
// is not there or under a file) do nothing: no box, nothing imported.
TEST(FRelacionar2021, ImportOfACancelledDialogOrAMissingFileDoesNothing)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    // The test waits until the window is really shown before the first click on the import button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    const QString pasta = t.inst.exercicio.folder();
    // The link itself exists while its target does not, so a check that only looks for the
    // directory entry would take it for a file.
    ASSERT_TRUE(QFile::link(pasta + u"/nao-existe.xml"_s, pasta + u"/link-para-nada.xml"_s));
    // The empty name stands for the cancelled dialog. The last name uses the list file as if it
    // were a folder, which gives a path that cannot exist, although its beginning does.
    for (const QString &arquivo :
         QStringList{QString(), pasta + u"/nao-existe.xml"_s, pasta + u"/link-para-nada.xml"_s,
                     pasta + u"/nao-existe/relacao.xml"_s, t.pastaListas + u"MERAX_RECEITA_2023.XML/relacao.xml"_s}) {
        SCOPED_TRACE(arquivo.toStdString());
        // The recorded calls are dropped on each pass, so the count below is always for one press
        // of the button.
        ui.clear();
        // Only the open dialog gets an answer. No box is prepared, since none should be shown.
        ui.answerOpenFile(arquivo);
        comoUsuario::pressiona(tela->BntImportar);
        ASSERT_EQ(ui.calls().size(), 1) << "the open dialog alone";
        EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Importar Arquivos de Relacionamento"));
        EXPECT_EQ(tela->cdsRECEITA->changeCount(), 0);
    }
}

// A device or a FIFO chosen where a relation file is asked for used to do nothing at all
// (and a FIFO picked past that check would hold the screen): each is said to be no file,
// naming it, and nothing is imported.
TEST(FRelacionar2021, ADeviceOrAFifoChosenForImportIsSaidToBeNoFile)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const QString fifo = t.inst.exercicio.folder() + QStringLiteral("/relacao.xml");
    // Opening a FIFO for reading waits for a writer. The test makes one with no writer so that an
    // import which opened it in the usual way would stop there.
    ASSERT_TRUE(criaFifo(fifo));
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    // /dev/zero can be opened and read but never reaches an end; the FIFO would block on opening.
    // Both have to be turned away by their kind, before the contents are read.
    for (const QString &arquivo : {QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(arquivo.toStdString());
        // The calls are not cleared between the two passes, so each one counts from the number
        // already recorded.
        const qsizetype antes = ui.calls().size();
        ui.answerOpenFile(arquivo).answerMessage(Button::Ok);
        // The watcher has to be in place before the button is pressed: if the import did block,
        // the press would not return and nothing after it could run.
        VigiaFifo vigia(fifo);
        comoUsuario::pressiona(tela->BntImportar);
        // The result is asked for after the press. True would mean that the import had to be
        // released from the FIFO, which is a failure even when the right box appears.
        EXPECT_FALSE(vigia.termina()) << "the import was held on the FIFO";
        ASSERT_EQ(ui.calls().size(), antes + 2) << "the open dialog and one box";
        // The message gives the full path here, while the one for a file of the wrong kind gives
        // only the file name.
        EXPECT_EQ(ui.calls().last().text,
                  QStringLiteral("Não foi possível ler o arquivo de relacionamento \"%1\": não é um arquivo comum")
                      .arg(arquivo));
        EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Error);
        EXPECT_EQ(tela->cdsRECEITA->changeCount(), 0);
    }
}

// Two changes are saved together and the database refuses one. Neither may be written, both must
// remain pending, and correcting the bad one must be enough for the next save to write the two.
TEST(FRelacionar2021, SaveIsAllOrNothingAndKeepsTheFailedChangesCached)
{
    // The constraint is added after the rows, none of which breaks it. It refuses one particular
    // code, so the failure comes from the database during the save and not from a check of the
    // screen.
    RelacaoTeste t(2023, QStringLiteral("MG"),
                   QString::fromLatin1(kReceita)
                       + QStringLiteral("ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_TESTE "
                                        "CHECK (CONTA_MERAX IS NULL OR CONTA_MERAX <> '9999999999');\n"));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    // The translator's boxes depend on the server's text: record them all and answer none.
    platform::ui::ScriptedInteraction ui;
    // An empty handler lets a box without a prepared answer pass without failing the test; the
    // boxes are still recorded and are checked through ui.calls().
    ui.setUnexpectedHandler([](const QString &) {});
    // The earlier interaction is kept so that it can be put back at the end. The context would
    // otherwise go on pointing at this local object after it is destroyed.
    platform::ui::Interaction *anterior = t.ctx.defineInteracao(&ui);
    {
        auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
        TClientDataSet &ds = *tela->cdsRECEITA;
        // Ficha 10 gets a code the database accepts and ficha 13 the one it refuses, so the test
        // can see whether the good change was written alone.
        for (const auto &[ficha, conta] : {std::pair{10, "1112500101"}, std::pair{13, "9999999999"}}) {
            ds.locate(QStringLiteral("FICHA"), ficha);
            ds.edit();
            ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(conta));
            ds.post();
        }
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        ASSERT_EQ(ui.calls().size(), 1);
        // Firebird generates the trigger number in "CHECK_4", so a CHECK constraint created before
        // this one changes the expected text. The last line names the refused row only, not ficha
        // 10.
        EXPECT_EQ(ui.calls().last().text,
                  QStringLiteral("Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rOperation violates CHECK "
                                 "constraint CK_RECDIS_TESTE on view or table RECDIS\nAt trigger 'CHECK_4'\r"
                                 "Registro(s): ficha 13, código 1113.03.0.1.00"));
        EXPECT_EQ(ui.calls().last().messageKind, MessageKind::Error);
        // The change of ficha 10 was valid, yet it is not there: both updates belong to one
        // transaction, and it was rolled back.
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
        EXPECT_EQ(ds.changeCount(), 2);
        // The failed save must also end its transaction. One left open would keep its row locks,
        // and other users could not save those rows.
        EXPECT_FALSE(t.dm->Conexao.inTransaction());

        // Fixed, the same changes save.
        ds.locate(QStringLiteral("FICHA"), 13);
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
        ds.post();
        ui.clear();
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        // Ficha 10 was not edited again, so its value can only come from the change kept since the
        // failed save.
        EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("1112500101"));
        EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("1113030101"));
    }
    // Put back only after the inner block has destroyed the screen, so the screen keeps one
    // interaction for its whole life.
    t.ctx.defineInteracao(anterior);
}

// 300 rows a check constraint refuses, and three more refused each for a cause of its own:
// one box to close, the save's own message with each cause once, the first rows of each
// named and the rest counted, and the causes past the first three counted.
TEST(FRelacionar2021, ManyRefusedRowsGiveOneBoxWithTheCausesAndTheRowsCounted)
{
    QString sql = QString::fromLatin1(kReceita);
    // Fichas 100 to 399 make 300 rows. The same number serves as primary key and as ficha, and all
    // share account 1113.03.0.1.00, so they sit together in the grid.
    for (int ficha = 100; ficha < 400; ++ficha)
        sql += QStringLiteral(
                   "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (%1, %1, '1113.03.0.1.00', 'N');\n")
                   .arg(ficha);
    // One constraint per refused code gives each group of rows a different database message. They
    // are created in the order NOVE, OITO, SETE, which the rising trigger numbers 4, 6 and 8 in
    // the expected text follow.
    sql += QStringLiteral(
        "ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_NOVE CHECK (CONTA_MERAX IS NULL OR CONTA_MERAX <> "
        "'9999999999');\n"
        "ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_OITO CHECK (CONTA_MERAX IS NULL OR CONTA_MERAX <> "
        "'8888888888');\n"
        "ALTER TABLE RECDIS ADD CONSTRAINT CK_RECDIS_SETE CHECK (CONTA_MERAX IS NULL OR CONTA_MERAX <> "
        "'7777777777');\n");
    RelacaoTeste t(2023, QStringLiteral("MG"), sql);
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    TClientDataSet &ds = *tela->cdsRECEITA;
    // A failed ASSERT inside this function leaves only the function and not the test. The loop
    // would go on, and the change count at the end would then differ from 303.
    const auto relaciona = [&ds](int ficha, const QString &conta) {
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), ficha));
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), conta);
        ds.post();
    };
    for (int ficha = 100; ficha < 400; ++ficha)
        relaciona(ficha, QStringLiteral("9999999999"));
    // The last three edits fail for three reasons: the code of OITO, the code of SETE, and a text
    // with a character that gives a cause of its own. With the 300 rows of NOVE that makes four
    // causes, one more than the box spells out.
    relaciona(10, QStringLiteral("8888888888"));
    relaciona(11, QStringLiteral("7777777777"));
    relaciona(13, QStringLiteral("1113Ω"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    // One box for 303 refused rows: the save collects the refusals and shows them together at the
    // end.
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Error);
    // Five rows of a cause are named and the others counted: 300 - 5 = 295. The fourth cause is
    // only counted, as 1 cause in 1 row. Fichas 10 and 11 stand above the 1113 rows in the grid
    // but were edited last, and their causes come after.
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral(
                  "Erro ao gravar o(s) registro(s)\r\r"
                  "Ocorreram Problemas...\rOperation violates CHECK constraint CK_RECDIS_NOVE on view or table RECDIS\n"
                  "At trigger 'CHECK_4'\r"
                  "Registro(s): ficha 100, código 1113.03.0.1.00; ficha 101, código 1113.03.0.1.00; ficha 102, código "
                  "1113.03.0.1.00; ficha 103, código 1113.03.0.1.00; ficha 104, código 1113.03.0.1.00 e mais 295\r\r"
                  "Ocorreram Problemas...\rOperation violates CHECK constraint CK_RECDIS_OITO on view or table RECDIS\n"
                  "At trigger 'CHECK_6'\r"
                  "Registro(s): ficha 10, código 1112.50.0.1.00\r\r"
                  "Ocorreram Problemas...\rOperation violates CHECK constraint CK_RECDIS_SETE on view or table RECDIS\n"
                  "At trigger 'CHECK_8'\r"
                  "Registro(s): ficha 11, código 1112.50.0.1.00.01\r\r"
                  "Mais 1 causa(s), em 1 registro(s)."));
    EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
    // 300 rows from the loop and 3 edited singly: nothing is dropped from the log, so the user can
    // correct the codes and save again.
    EXPECT_EQ(ds.changeCount(), 303);
    EXPECT_TRUE(tela->isVisible());
}

// 300 rows another session saved meanwhile: the reload question names the first few and
// counts the rest.
TEST(FRelacionar2021, ManyRowsAnotherSessionSavedAreNamedFirstAndCountedInTheQuestion)
{
    QString sql = QString::fromLatin1(kReceita);
    for (int ficha = 100; ficha < 400; ++ficha)
        sql += QStringLiteral(
                   "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (%1, %1, '1113.03.0.1.00', 'N');\n")
                   .arg(ficha);
    RelacaoTeste t(2023, QStringLiteral("MG"), sql);
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    TClientDataSet &ds = *tela->cdsRECEITA;
    // Every row is edited to a valid code, so nothing but the other session's change can stop the
    // save.
    for (int ficha = 100; ficha < 400; ++ficha) {
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), ficha));
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
        ds.post();
    }
    // This goes past the screen, straight to the database, after the screen has read the rows. The
    // code differs both from the NULL the screen read and from the code it is about to write.
    t.inst.exercicio.runSql(QStringLiteral("UPDATE RECDIS SET CONTA_MERAX = '1113030102' WHERE FICHA >= 100;"));
    // No refuses the reload. The screen must then keep its own edits instead of taking the stored
    // codes.
    ui.answerMessage(Button::No);
    EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
    ASSERT_EQ(ui.calls().size(), 1);
    // The first five rows are named and 300 - 5 = 295 counted. The question comes before anything
    // is written and says so.
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral("Outro usuário alterou, depois que esta tela os leu: ficha 100, código 1113.03.0.1.00; "
                             "ficha 101, código 1113.03.0.1.00; ficha 102, código 1113.03.0.1.00; ficha 103, código "
                             "1113.03.0.1.00; ficha 104, código 1113.03.0.1.00 e mais 295.\r\rNada foi gravado.\r\r"
                             "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                             "as demais continuam na tela para gravar."));
    // All 300 edits are still pending after the No, and the user can decide again on the next
    // save.
    EXPECT_EQ(ds.changeCount(), 300);
}

// A category entered twice in one entity, related alike: nothing tells the two rows apart,
// so clearing them is refused, each saying so, and neither is taken for another user's
// change; the save writes nothing, the other category's change included.
TEST(FRelacionar2021, RowsNothingTellsApartAreRefusedAndNotTakenForAnotherUsersChange)
{
    // Rows 20 and 21 differ only in the primary key; entity, code, name and relation are the same.
    // The DESDIS row with FUNCAO 12 is what brings the category into the grid, as two lines.
    RelacaoTeste t(
        2023, QStringLiteral("MG"),
        QString::fromLatin1(kDespesa)
            + QStringLiteral(
                "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
                " DESDOBRO, CONTA_MERAX) VALUES (20, 1, '3.3.90.14', 'Diarias', 'A', '3', '3', '90', '14', '00',"
                " '33903001');\n"
                "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
                " DESDOBRO, CONTA_MERAX) VALUES (21, 1, '3.3.90.14', 'Diarias', 'A', '3', '3', '90', '14', '00',"
                " '33903001');\n"
                "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
                " EXTRA) VALUES (20, 1, 20, '12', '3', '3', '90', '14', '00', 'N');\n"));
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    // The map is keyed by primary key because the two rows share their code: keyed by CATEC, one
    // would hide the other. The name hides the helper function relacoes within this test.
    const QString relacoes = QStringLiteral("select PK_TABCATEC, CONTA_MERAX from TABCATEC");
    const auto antes = t.relacoes(relacoes);
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Despesa, 2023);
    passos::doMenu(tela->gradeAtiva(), tela->LimparTodosMERAX1);
    ASSERT_EQ(tela->cdsDESPESA->changeCount(), 3);
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->btnOK);
    ASSERT_EQ(ui.calls().size(), 1);
    // An update that matches two rows is refused by count, so no row is written by guesswork. The
    // same category and entity appear twice because each of the two lines was refused.
    EXPECT_EQ(
        ui.calls().at(0).text,
        QStringLiteral("Erro ao gravar o(s) registro(s)\r\rOcorreram Problemas...\rA chave informada identifica 2 "
                       "registros da tabela TABCATEC.\rRegistro(s): categoria 3.3.90.14, entidade 1; "
                       "categoria 3.3.90.14, entidade 1"));
    // 3.3.90.30.01 could have been saved alone, but it keeps its 33903002: one refused row holds
    // back the whole save.
    EXPECT_EQ(t.relacoes(relacoes), antes);
    EXPECT_EQ(tela->cdsDESPESA->changeCount(), 3);
}

// Salvar while another connection holds one of the rows: within the lock wait the screen
// says the row is in use by another user, writes nothing and keeps every change.
TEST(FRelacionar2021, ARowHeldByAnotherUserGivesTheInUseMessageWithinTheLockWait)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    TClientDataSet &ds = *tela->cdsRECEITA;
    // Ficha 10 is free and ficha 13 will be locked, so the test covers both a row that can be
    // written and one that cannot.
    for (const auto &[ficha, conta] : {std::pair{10, "1112500101"}, std::pair{13, "1113030101"}}) {
        ds.locate(QStringLiteral("FICHA"), ficha);
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(conta));
        ds.post();
    }
    // The wait is set to one second on the screen's own connection. The lock is released only
    // after the press returns, so a wait without limit would never end in this test.
    t.dm->Conexao.connection().setLockTimeout(1);
    auto outro = t.inst.exercicio.connect();
    {
        platform::db::Transaction segura(*outro);
        // Setting EXTRA to itself changes no value, but in Firebird the update still makes a new
        // row version, and other transactions cannot update the row until this one ends.
        platform::db::Query q(segura, QStringLiteral("UPDATE RECDIS SET EXTRA = EXTRA WHERE FICHA = 13"));
        q.exec();
        ui.answerMessage(Button::Ok);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        // Eight seconds leave ample room over the one-second lock wait on a slow machine, while
        // still catching a save that waits far longer.
        EXPECT_LT(relogio.elapsed(), 8000) << "the save waits for the lock time-out only";
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text,
                  QStringLiteral("Erro ao gravar o(s) registro(s)\r\rAcesso ao registro foi negado.\r\rO mesmo esta em "
                                 "uso por outro usuário.\r\rVerifique, ou tente mais tarde.\r"
                                 "Registro(s): ficha 13, código 1113.03.0.1.00"));
        // Ficha 10, which nobody held, was not written either.
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
        EXPECT_EQ(ds.changeCount(), 2);
        // The other transaction ends without a change, so the next save finds the row free and
        // exactly as the screen read it. No reload question can come up.
        segura.rollback();
    }
    outro->close();
    // No row is edited again: the same two pending changes are what this save writes.
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("1113030101"));
}

// The other grids save the same way, the next exercise's on its own connection: a row held
// by another connection gives the in-use message within that connection's lock wait and
// keeps the change.
TEST(FRelacionar2021, EveryGridsSaveGivesTheInUseMessageForAHeldRow)
{
    // One case is one grid. chave and valor find the row to edit, conta is the relation given to
    // it, segura is the statement with which the other connection holds the same row, and linha is
    // how the message names that row.
    struct Caso
    {
        const char *nome;
        TipoRelacao2021 tipo;
        int ano;
        bool seguinte;
        const char *chave, *valor, *conta, *segura, *linha;
    };
    // valor and segura have to point at the same row, or the save would not meet the lock. The
    // second case runs in 2024 on the next exercise's tab, so its lock is in the other database.
    const Caso casos[] = {
        {"despesa", TipoRelacao2021::Despesa, 2023, false, "CATEC", "3.3.90.39", "33903900",
         "UPDATE TABCATEC SET NOME = NOME WHERE CATEC = '3.3.90.39'", "categoria 3.3.90.39"},
        {"receita do exercicio seguinte", TipoRelacao2021::Receita, 2024, true, "FICHA", "13", "1113030101",
         "UPDATE RECDIS SET EXTRA = EXTRA WHERE FICHA = 13", "ficha 13, código 1113.03.0.1.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const bool despesa = c.tipo == TipoRelacao2021::Despesa;
        RelacaoTeste t(c.ano, QStringLiteral("MG"), QString::fromLatin1(despesa ? kDespesa : kReceita), c.seguinte);
        if (c.seguinte)
            t.seguinte->runSql(QString::fromLatin1(kReceita));
        // The year in the name is right for both cases: the screen opened for 2024 also works from
        // the 2023 list.
        t.escreveLista(despesa ? QStringLiteral("MERAX_DESPESA_2023.XML") : QStringLiteral("MERAX_RECEITA_2023.XML"),
                       despesa ? listaDespesa() : listaReceita());
        ScriptedUi ui(t.ctx);
        auto tela = abre(t.ctx, c.tipo, c.ano);
        if (c.seguinte)
            comoUsuario::escolheAba(tela->RzPageControlR, 1);
        // The tab has been chosen by now, so the next exercise's data set is loaded; the check
        // that follows makes sure of it before the row is looked up.
        TClientDataSet &ds = *(despesa ? tela->cdsDESPESA : c.seguinte ? tela->cdsRECEITA_S : tela->cdsRECEITA);
        ASSERT_TRUE(ds.isActive());
        ASSERT_TRUE(ds.locate(QString::fromLatin1(c.chave), QString::fromLatin1(c.valor).toInt() > 0 && !despesa
                                                                ? QVariant(QString::fromLatin1(c.valor).toInt())
                                                                : QVariant(QString::fromLatin1(c.valor))));
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(c.conta));
        ds.post();
        (c.seguinte ? t.dm->ConexaoSeg : t.dm->Conexao).connection().setLockTimeout(1);
        // The lock has to be taken in the database that the save writes to, and the lock wait
        // above is set on the matching connection of the screen.
        auto outro = c.seguinte ? t.seguinte->connect() : t.inst.exercicio.connect();
        {
            platform::db::Transaction segura(*outro);
            platform::db::Query q(segura, QString::fromLatin1(c.segura));
            q.exec();
            // If the statement had matched no row there would be no lock, and the save would
            // simply succeed. This check tells that mistake in the data from an error in the
            // screen.
            ASSERT_EQ(q.rowsAffected(), 1);
            ui.answerMessage(Button::Ok);
            QElapsedTimer relogio;
            relogio.start();
            EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
            EXPECT_LT(relogio.elapsed(), 8000) << "the save waits for the lock time-out only";
            ASSERT_EQ(ui.calls().size(), 1);
            EXPECT_EQ(
                ui.calls().at(0).text,
                QStringLiteral("Erro ao gravar o(s) registro(s)\r\rAcesso ao registro foi negado.\r\rO mesmo esta "
                               "em uso por outro usuário.\r\rVerifique, ou tente mais tarde.\rRegistro(s): ")
                    + QString::fromUtf8(c.linha));
            // The single change stays pending and the screen stays open, ready for the second
            // attempt after the rollback.
            EXPECT_EQ(ds.changeCount(), 1);
            EXPECT_TRUE(tela->isVisible());
            segura.rollback();
        }
        outro->close();
        salvaComSucesso(ui, *tela);
        // After the lock is gone the kept change is written without a new edit, and nothing is
        // left pending.
        EXPECT_EQ(ds.changeCount(), 0);
    }
}

// The server dies while the save waits on a row another connection holds (the first changed
// row already written in the save's transaction): nothing of the save is in the database
// once the server is back, the screen says the connection was lost, stays open and keeps
// every change; Salvar on the server that came back writes them.
TEST(FRelacionar2021, TheServerKilledDuringTheSaveLeavesNothingHalfSavedAndKeepsTheChanges)
{
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    // Read through the first data module, before it is replaced. This is the state the database
    // must show again after the crash.
    const auto antes = t.relacoes(kRelacoesReceita);
    testsupport::ServidorPrivado srv;
    ASSERT_TRUE(srv.pronto()) << srv.erro().toStdString();
    // The data module again, now through the private server.
    t.dm.reset();
    // What a crash leaves: every commit on the disk, as in an installation.
    t.inst.exercicio.setForcedWrites(true);
    // The new data module created on the next line takes its connection settings from here, so the
    // order of the two cannot be swapped.
    t.inst.usaServidor(2023, srv.host(), srv.senha());
    t.dm = std::make_unique<Tdm>(t.ctx);
    // The list folder is worked out again for the new data module and created if needed, because
    // the list can only be written once the folder exists.
    t.pastaListas = RetornaCaminho(QStringLiteral("TD"));
    QDir().mkpath(t.pastaListas);
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const QString banco = t.inst.exercicio.path();
    // Opens a new connection through the private server each time it is called, so it still works
    // after the server was killed and started again, when the older connections are dead.
    const auto relacoesNoServidor = [&] {
        QMap<QString, QString> out;
        auto c = srv.conecta(banco);
        platform::db::Transaction tr(*c);
        platform::db::Query q(tr, kRelacoesReceita);
        q.exec();
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).isNull() ? QStringLiteral("<null>") : q.value(1).toString());
        return out;
    };
    // Checks before the real test that the private server shows the same data as the first
    // connection did.
    ASSERT_EQ(relacoesNoServidor(), antes);

    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    TClientDataSet &ds = *tela->cdsRECEITA;
    // Ficha 10 can be written at once and ficha 13 will wait on the lock, so at the moment of the
    // kill the save's transaction already has work done that must disappear.
    for (const auto &[ficha, conta] : {std::pair{10, "1112500101"}, std::pair{13, "1113030101"}}) {
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), ficha));
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(conta));
        ds.post();
    }
    // The wait is long so that the save is still waiting when the server is killed. With a short
    // one it could end first, with the message that the row is in use.
    t.dm->Conexao.connection().setLockTimeout(60);
    {
        auto outro = srv.conecta(banco);
        platform::db::Transaction segura(*outro);
        platform::db::Query q(segura, QStringLiteral("UPDATE RECDIS SET EXTRA = EXTRA WHERE FICHA = 13"));
        q.exec();
        // The lock is essential: without it the save could finish before the kill.
        ASSERT_EQ(q.rowsAffected(), 1);
        // Killed once the save's update of the held row is waiting on it.
        testsupport::MataDuranteComando mata(srv, banco, QStringLiteral("CONTA_MERAX"));
        // The answer is queued first because the press returns only after the connection is lost
        // and the box has been closed.
        ui.answerMessage(Button::Ok);
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        // If the kill never happened, the checks below would describe some other outcome, so the
        // test stops here.
        ASSERT_TRUE(mata.matou()) << "the save's statement was never seen executing";
    }
    ASSERT_EQ(ui.calls().size(), 1);
    // The row named is ficha 13, the one being written when the connection broke. Ficha 10 is not
    // named, although its update was undone too.
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral("Erro ao gravar o(s) registro(s)\r\rA conexão com o servidor da Base de Dados foi perdida "
                             "durante a gravação: nada foi gravado.\r\rAs alterações continuam na tela. Verifique o "
                             "servidor e a rede e grave novamente.\rRegistro(s): ficha 13, código 1113.03.0.1.00"));
    EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Error);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(ds.changeCount(), 2);
    // The count of changes alone would not show that the values survived, so each row is read back
    // from the grid's data set.
    for (const auto &[ficha, conta] : {std::pair{10, "1112500101"}, std::pair{13, "1113030101"}}) {
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), ficha));
        EXPECT_EQ(ds.value(QStringLiteral("CONTA_MERAX")).toString(), QString::fromLatin1(conta));
    }

    // The server must run again before the database can be read. Firebird treats the transaction
    // that was cut off as rolled back, so ficha 10 is back to NULL.
    ASSERT_TRUE(srv.inicia()) << srv.erro().toStdString();
    EXPECT_EQ(relacoesNoServidor(), antes) << "nothing half-saved";
}

// The titles of every grid are white bold on the teal gradient, readable in a picture.
TEST(FRelacionar2021, GridTitlesAreWhiteBoldOnTheTealGradient)
{
    // The revenue and the expense data go into one database, since the three types are opened on
    // it one after the other.
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita) + QString::fromLatin1(kDespesa));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    const struct
    {
        TipoRelacao2021 tipo;
        const char *nome;
        QStringList titulos;
    } casos[] = {
        {TipoRelacao2021::Receita,
         "FRelacionar2021-receita",
         {u"Código MERAX [F2]"_s, u"FICHA"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
        {TipoRelacao2021::Despesa, "FRelacionar2021-despesa", {u"Código MERAX [F2]"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
        {TipoRelacao2021::Deducao,
         "FRelacionar2021-deducao",
         {u"Código MERAX [F2]"_s, u"FICHA"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUi ui(t.ctx);
        auto tela = abre(t.ctx, c.tipo, 2023);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        // The rows are indexed by the number of the type, so their order must follow the enum:
        // revenue, expense, deduction. The second column holds the grids of the next exercise.
        QTableView *grades[][2] = {{tela->DBGridR_BIM, tela->DBGridR_ANU},
                                   {tela->DBGridD_BIM, tela->DBGridD_ANU},
                                   {tela->DBGridDEDUZ, tela->DBGridDEDUZ_ANU}};
        // The picture and the colours are taken from the current exercise's grid, the one shown
        // when the screen opens.
        QTableView *g = grades[int(c.tipo)][0];
        QStringList nomes;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            nomes << g->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(nomes, c.titulos);
        // Each title is checked for legibility in a picture saved under the case's name; an empty
        // list means that every title can be read.
        EXPECT_EQ(titulos::ilegiveis(g, QString::fromLatin1(c.nome)), QStringList());
        // The gradient runs from $A7A653 at the top to $808040 at the bottom; the text is white.
        const QImage img = g->horizontalHeader()->grab().toImage();
        // Three pixels into the first column, near the top and the bottom edge, the samples fall
        // on the gradient and keep clear of the centred part where the title is drawn.
        const int x = g->horizontalHeader()->sectionViewportPosition(0) + 3;
        const QColor topo = img.pixelColor(x, 2);
        const QColor base = img.pixelColor(x, img.height() - 3);
        // The colour notation puts blue first: $A7A653 is blue A7, green A6 and red 53. The three
        // differences are added up and may reach 39, which allows for the sample being slightly
        // inside the edge.
        EXPECT_LT(std::abs(topo.red() - 0x53) + std::abs(topo.green() - 0xA6) + std::abs(topo.blue() - 0xA7), 40)
            << topo.name().toStdString();
        EXPECT_LT(std::abs(base.red() - 0x40) + std::abs(base.green() - 0x80) + std::abs(base.blue() - 0x80), 40)
            << base.name().toStdString();
        bool branco = false;
        // The top of the gradient has a lightness of about (167 + 83) / 2 = 125, so a pixel above
        // 240 can only come from the white lettering. The search stops at the first one found.
        for (int y = 0; y < img.height() && !branco; ++y)
            for (int xx = 0; xx < g->horizontalHeader()->sectionSize(0) && !branco; ++xx)
                branco = img.pixelColor(xx, y).lightness() > 240;
        EXPECT_TRUE(branco);
        // Bold can come from the font or from the style sheet, and a style sheet does not have to
        // show in font(), so either one is accepted.
        EXPECT_TRUE(g->horizontalHeader()->font().bold() || g->horizontalHeader()->styleSheet().contains(u"bold"_s));
    }
}

// The second tab needs two things: a year up to 2024 and a database for the following year. The
// three cases are both, the year alone, and the database alone.
TEST(FRelacionar2021, NextExerciseTabsOnlyUpTo2024WhenTheNextDatabaseExists)
{
    const struct
    {
        int ano;
        bool seguinte;
        bool mostra;
    } casos[] = {{2024, true, true}, {2024, false, false}, {2025, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        RelacaoTeste t(c.ano, QStringLiteral("MG"), QString(), c.seguinte);
        // Both lists are written in each case: the 2024 screen works from the 2023 list and the
        // 2025 screen has a list of its own.
        t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
        t.escreveLista(QStringLiteral("MERAX_RECEITA_2025.XML"), listaReceita());
        ScriptedUi ui(t.ctx);
        auto tela = abre(t.ctx, TipoRelacao2021::Deducao, c.ano);
        EXPECT_EQ(tela->lblTitulo->text(),
                  QStringLiteral("Relacionamento dos Códigos MERAX %1 [RECEITA DEDUÇÃO]").arg(c.ano));
        // For deductions there is no automatic relation and no import, so both buttons are hidden,
        // while saving remains available.
        EXPECT_FALSE(tela->BitRelacionar->isVisible());
        EXPECT_FALSE(tela->BntImportar->isVisible());
        EXPECT_TRUE(tela->btnOK->isVisible());
        // The tab is shown or hidden on all three controls alike, not only on the one of the type
        // in use.
        for (QTabWidget *p : {tela->RzPageControlR, tela->RzPageControlD, tela->RzPageControlA})
            EXPECT_EQ(p->isTabVisible(1), c.mostra);
        // The caption has the following year in it and is set even when the tab is hidden.
        EXPECT_EQ(tela->RzPageControlA->tabText(1),
                  QStringLiteral("Anual - Exercicio Seguinte (Valores Orçados) - %1").arg(c.ano + 1));
        EXPECT_TRUE(tela->cdsDEDUZ->isActive());
        if (!c.mostra)
            continue;

        // The next exercise's deductions: the picker opens on the codes beginning "49" and
        // relates the current row alone.
        t.seguinte->runSql(QStringLiteral(
            "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.0.1.00', 'IPTU', 'A');\n"
            "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (1, 10, '1112.50.0.1.00', 'N');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (1, 10, '1112.50.0.1.00', '9511.02.0.1.00');\n"
            "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
            " VALUES (2, 10, '1112.50.0.1.00', '9511.01.0.1.00');\n"));
        // The list is replaced while the screen is open, and the picker below shows the new codes,
        // so they are read after this point and not only when the screen opened.
        t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), {{1, u"1112500101"_s, u"IPTU"_s},
                                                                  {1, u"4951101001"_s, u"DEDUCAO IPTU"_s},
                                                                  {1, u"4951101002"_s, u"DEDUCAO ITBI"_s}});
        // The rows were inserted in the next database after the screen opened; choosing the tab is
        // what reads them.
        comoUsuario::escolheAba(tela->RzPageControlA, 1);
        EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("2 Registro Encontrados..."));
        ui.answerModal([](QWidget &w) {
            auto &p = dynamic_cast<TFLista2021 &>(w);
            comoUsuario::ativa(p);
            EXPECT_EQ(p.edCodigo->text(), QStringLiteral("49"));
            // Of the three codes in the new list, 1112500101 does not begin with 49 and is
            // filtered out.
            EXPECT_EQ(p.cdsDados().recordCount(), 2);
            // The current row is 9511.01, although it was inserted second: the deductions are
            // ordered by CODRE_REF. The name beside it is that of the revenue account the
            // deduction belongs to.
            EXPECT_EQ(p.lblStatus->text(), QStringLiteral("9511.01.0.1.00 - IPTU"));
            passos::clicaLinhaQueMostra(p.DBGrid1, u"4951101001"_s);
            comoUsuario::pressiona(p.btnOK);
            return p.result();
        });
        comoUsuario::tecla(tela->DBGridDEDUZ_ANU, Qt::Key_F2);
        // Both deductions belong to ficha 10 and to the same revenue account, yet only the current
        // one gets the code. Unlike revenue, a pick here does not spread to other rows.
        EXPECT_EQ(relacoes(*tela->cdsDEDUZ_S), QStringList({u"4951101001"_s, u""_s}));
    }
}

// The calls are never cleared in this test, so each expected count is a running total: 1 after the
// tab change, 2 after the success message, 3 after printing, 4 after the first close and 5 after
// the second.
TEST(FRelacionar2021, ChangesLeftOnATabChangeAreReadAgainAndClosingAsksBeforeDiscarding)
{
    RelacaoTeste t(2024, QStringLiteral("MG"), QString::fromLatin1(kReceita), true);
    t.seguinte->runSql(QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    ScriptedUi ui(t.ctx);
    {
        auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2024);
        TClientDataSet &ds = *tela->cdsRECEITA;
        ds.locate(QStringLiteral("FICHA"), 13);
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
        ds.post();

        // Leaving the tab with a pending change asks the same question as closing. No lets the tab
        // change go on without saving.
        ui.answerMessage(Button::No);
        comoUsuario::escolheAba(tela->RzPageControlR, 1);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
        EXPECT_EQ(ui.calls().at(0).buttons, platform::ui::kYesNo);
        // This text differs from the "Registros" of the current exercise's tab, and the checks
        // follow the screen's wording for each tab.
        EXPECT_EQ(tela->StatusPainel->text(), QStringLiteral("5 Registro Encontrados..."));
        EXPECT_TRUE(tela->exercicioSeguinte());
        // From here on the save button, the menu and the picker work on this data set, so the edit
        // below has to be made in it.
        EXPECT_EQ(tela->dataSetAtivo(), tela->cdsRECEITA_S);

        // A change on the next exercise's tab is saved on that exercise's database, with no
        // success message while the change left on the other tab is pending.
        TClientDataSet &seg = *tela->cdsRECEITA_S;
        seg.locate(QStringLiteral("FICHA"), 11);
        seg.edit();
        seg.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1112500101"));
        seg.post();
        EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
        // Still only the earlier question: this save showed no box of its own, which is why no
        // answer was queued for it.
        EXPECT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(t.seguinte->scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 11")).toString(),
                  QStringLiteral("1112500101"));
        // Ficha 11 exists in both databases with the same data, so a save on the wrong connection
        // would show up here.
        EXPECT_TRUE(
            t.inst.exercicio.scalar(QStringLiteral("select CONTA_MERAX from RECDIS where FICHA = 11")).isNull());
        // The next save, with nothing left pending, says so.
        salvaComSucesso(ui, *tela);
        EXPECT_EQ(ui.calls().last().text, QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Anterior]"));

        // Back on the current tab it is read again: the change the user did not save is gone.
        comoUsuario::escolheAba(tela->RzPageControlR, 0);
        EXPECT_EQ(ui.calls().size(), 2);
        EXPECT_EQ(ds.changeCount(), 0);
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), 13));
        EXPECT_TRUE(ds.value(QStringLiteral("CONTA_MERAX")).isNull());
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
        // The change is made again so that there is something pending for the close further down
        // to ask about.
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
        ds.post();

        // A click on a column title orders the grid by its field.
        QHeaderView *titulos = tela->DBGridR_BIM->horizontalHeader();
        // Column 1 is the ficha. The click goes to the middle of its title, away from the edges,
        // where it would resize the column instead.
        comoUsuario::clica(titulos->viewport(),
                           QPoint(titulos->sectionViewportPosition(1) + titulos->sectionSize(1) / 2,
                                  titulos->viewport()->height() / 2));
        // In the original CODRE order the first record was ficha 14; ordered by ficha it is 10.
        EXPECT_EQ(ds.recordAt(0).value(QStringLiteral("FICHA")).toInt(), 10);
        EXPECT_EQ(ds.recNo(), 1);
        // "Imprimir Relacionamento" previews the revenue layout over the grid's rows.
        const QString impresso = telacontas::textoImpresso(ui, *tela, u"relacionamento-receita"_s);
        EXPECT_EQ(ui.calls().at(2).text, QStringLiteral("ppVisualizador"));
        // The last two pieces are grid rows: one with its relation, and ficha 14, whose empty
        // relation prints as a blank before the ficha. The texts are matched as parts, so other
        // lines may be on the page.
        for (const char *trecho :
             {"PREFEITURA DE LAVRAS", "Página 1 de 1", "AV. CENTRAL, 10", "CNPJ: 18.244.276/0001-80", "Exercício: 2024",
              "Relacionamento das Tabelas [Receita]", "Código Merax Ficha Código da Receita Descrição da Receita",
              "1112500102 12 1112.50.0.1.00.02 IPTU MULTAS", " 14 1110.00.0.0.00 IMPOSTOS"})
            EXPECT_TRUE(impresso.contains(QString::fromUtf8(trecho))) << trecho << impresso.toStdString();
        EXPECT_EQ(ds.recNo(), 1); // printing leaves the grid's row

        // Closing by the window's border asks too; No discards and closes.
        ui.answerMessage(Button::No);
        comoUsuario::fecha(tela.get());
        EXPECT_EQ(ui.calls().size(), 4);
        EXPECT_FALSE(tela->isVisible());
        // Neither the change left on the first tab change nor the one made again has reached the
        // database, since the answer was No both times.
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
    }
    {
        auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2024);
        // A new screen reads the rows again. The click makes ficha 13 the current row, and the
        // edit below relies on that, as it does no search of its own.
        passos::clicaLinha(tela->DBGridR_BIM, linhaDaFicha(*tela->cdsRECEITA, 13));
        passos::doMenu(tela->DBGridR_BIM, tela->LimparaCampo1); // already empty: no change
        tela->cdsRECEITA->edit();
        tela->cdsRECEITA->setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1113030101"));
        tela->cdsRECEITA->post();
        // Fechar with Yes saves without a success message, then closes.
        ui.answerMessage(Button::Yes);
        comoUsuario::pressiona(tela->btncancelar);
        // One call more than before, the question itself: the save made on closing adds no success
        // message.
        EXPECT_EQ(ui.calls().size(), 5);
        EXPECT_FALSE(tela->isVisible());
        EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("1113030101"));
    }
}

// The automatic relation only makes proposals: they appear in the grid as pending changes, and
// discarding them on closing leaves the database as it was.
TEST(FRelacionar2021, AutomaticRelationProposesUnsavedCodesAndSaysSoOnlyWhenItRan)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    const auto antes = t.relacoes(kRelacoesReceita);
    ScriptedUi ui(t.ctx);
    {
        auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
        // Two boxes in this order: a note before the relation runs and the success message after
        // it.
        ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
        // Account 1112.50.0.1.00 gives the key 11125001 and takes 1112500100, and so does its
        // sub-account of ficha 11. 1113.03.0.1.00 gives 11130301 and takes 1113030101. Ficha 12
        // keeps the 1112500102 it had, and ficha 14 is on the account with TIPO 'S'.
        comoUsuario::pressiona(tela->BitRelacionar);
        ASSERT_EQ(ui.calls().size(), 2);
        EXPECT_TRUE(ui.calls().at(0).text.startsWith(QStringLiteral("Após o Relacionamento Automático ser feito,")));
        EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("Relacionamento Automático Executado com Sucesso!"));
        // Keys of 2023: the first eight digits; the synthetic account stays empty.
        EXPECT_EQ(relacoes(*tela->cdsRECEITA),
                  QStringList({u""_s, u"1112500100"_s, u"1112500100"_s, u"1112500102"_s, u"1113030101"_s}));
        EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);

        // Without its list the part says only that.
        QFile::remove(t.pastaListas + QStringLiteral("MERAX_RECEITA_2023.XML"));
        ui.answerMessage(Button::Ok);
        comoUsuario::pressiona(tela->BitRelacionar);
        // One more call only: without the list there is neither the opening note nor the success
        // message.
        ASSERT_EQ(ui.calls().size(), 3);
        EXPECT_TRUE(ui.calls().at(2).text.startsWith(QStringLiteral("Praxel está desatualizado!")));

        // The proposals of the first run are still pending, so closing asks; No throws them away.
        ui.answerMessage(Button::No);
        comoUsuario::fecha(tela.get());
        EXPECT_FALSE(tela->isVisible());
    }
    EXPECT_EQ(t.relacoes(kRelacoesReceita), antes);
}

// Expense uses other rules than revenue: an exact code is preferred and replaces the present
// relation, and otherwise the last code with the category's digits at its beginning is taken.
TEST(FRelacionar2021, ExpenseAutomaticRelationCountsItsRowsAndOrdersTheListByCode)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kDespesa));
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Despesa, 2023);
    // One answer is enough here: the expense relation runs without the note that revenue shows
    // first.
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(tela->BitRelacionar);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Relacionamento Automático Executado com Sucesso!"));
    // 339030: last code of the prefix; 33903001: exact, replacing; 339039: prefix.
    EXPECT_EQ(relacoes(*tela->cdsDESPESA), QStringList({u"33903002"_s, u"33903001"_s, u"33903900"_s}));
    // The counter ends at the total, so every listed row was visited, whether or not its relation
    // changed.
    EXPECT_EQ(tela->lblContadorDespesa->text(), QStringLiteral("Registros 3 de 3"));
    // Taking the last code of a prefix only has a meaning if the list is in code order, which this
    // single index gives.
    ASSERT_EQ(tela->cdsXML().index().size(), 1);
    EXPECT_EQ(tela->cdsXML().index().at(0).name, QStringLiteral("CODIGO"));
    // The stored relation is still NULL, since nothing has been saved.
    EXPECT_TRUE(
        t.inst.exercicio.scalar(QStringLiteral("select CONTA_MERAX from TABCATEC where CATEC = '3.3.90.30'")).isNull());
}

TEST(FRelacionar2021, TheScreenInTheSuitesLook)
{
    TEvXPStyle estilo;
    // Widgets with this tag are left out of the style. The check below leaves out the same ones,
    // so the two numbers must stay equal.
    estilo.setSkipTag(99);
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    int conferidos = 0;
    // The returned list names the buttons that lack the style, and an empty one is the pass. The
    // number of buttons examined comes back through the last argument.
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(
                  tela.get(), testsupport::pastaCapturas(), QStringLiteral("xp-relacionamento"),
                  [](const QWidget *w) { return xpPulado(w, 99); }, &conferidos),
              QStringList());
    // An empty list would also be the result if no button had been examined at all, so at least
    // one is required.
    EXPECT_GT(conferidos, 0);
}

// Every way of closing the screen asks about the cached relations: Não drops them and
// closes, Sim saves them and closes.
TEST(FRelacionar2021, EveryWayOfClosingAsksAboutTheCachedRelations)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    for (const ModoDeFechar modo : kModosDeFechar) {
        for (const Button resposta : {Button::No, Button::Yes}) {
            SCOPED_TRACE(std::string(nomeDoModo(modo)) + (resposta == Button::Yes ? ", Sim" : ", Não"));
            // The Yes pass of the round before left ficha 10 related. It is put back to NULL
            // before the screen opens, so that the screen reads an empty relation and the edit is
            // a real change each time.
            t.inst.exercicio.runSql(QStringLiteral("UPDATE RECDIS SET CONTA_MERAX = NULL WHERE FICHA = 10;"));
            auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
            TClientDataSet &ds = *tela->cdsRECEITA;
            ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), 10));
            ds.edit();
            ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1112500101"));
            ds.post();
            // The screen is new on each pass but the recorded calls are not, so they are dropped
            // here to let the count below be exactly 1.
            ui.clear();
            ui.answerMessage(resposta);
            // The close button is handed over for the way of closing that presses it; the same
            // call serves for the others.
            fechaTela(*tela, modo, tela->btncancelar);
            // One box also in the Yes passes: a save made on closing must not add a success
            // message, for which no answer is queued.
            ASSERT_EQ(ui.calls().size(), 1);
            EXPECT_EQ(ui.calls().at(0).text,
                      QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
            EXPECT_FALSE(tela->isVisible());
            // The database tells the two answers apart, since the window closes in both cases.
            EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")),
                      resposta == Button::Yes ? QStringLiteral("1112500101") : QStringLiteral("<null>"));
        }
    }
}

// Another session relates a ficha after this screen read it: the save writes nothing,
// names the ficha and offers to reload it; Sim takes the stored code and keeps the other
// edits, which the next Salvar writes.
TEST(FRelacionar2021, ARelationSavedMeanwhileByAnotherSessionIsNotOverwritten)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), QString::fromLatin1(kReceita));
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    ScriptedUi ui(t.ctx);
    auto tela = abre(t.ctx, TipoRelacao2021::Receita, 2023);
    TClientDataSet &ds = *tela->cdsRECEITA;
    // Ficha 10 will meet the other session's change and ficha 13 will not, so the test can see
    // what happens to each.
    for (const auto &[ficha, conta] : {std::pair{10, "1112500101"}, std::pair{13, "1113030101"}}) {
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), ficha));
        ds.edit();
        ds.setValue(QStringLiteral("CONTA_MERAX"), QString::fromLatin1(conta));
        ds.post();
    }
    // Written and committed outside the screen after it read ficha 10 as NULL. The stored code is
    // now different from the value read, and the save notices it by that.
    t.inst.exercicio.runSql(QStringLiteral("UPDATE RECDIS SET CONTA_MERAX = '1112500102' WHERE FICHA = 10;"));
    ui.answerMessage(Button::Yes);
    EXPECT_TRUE(comoUsuario::pressiona(tela->btnOK));
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral("Outro usuário alterou, depois que esta tela os leu: ficha 10, código 1112.50.0.1.00."
                             "\r\rNada foi gravado.\r\r"
                             "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                             "as demais continuam na tela para gravar."));
    // The other session's code stands; the screen's 1112500101 was not written over it.
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("1112500102"));
    // Ficha 13 had no conflict, yet it was not written either: a conflict in one row holds back
    // the whole save.
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("<null>"));
    ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), 10));
    // Yes replaces the user's value in the grid with the stored one, and the row is no longer a
    // change.
    EXPECT_EQ(ds.value(QStringLiteral("CONTA_MERAX")).toString(), QStringLiteral("1112500102"));
    // Two changes less the reloaded one leave that of ficha 13 for the next save.
    EXPECT_EQ(ds.changeCount(), 1);
    // This save must not ask again: after the reload, the screen's copy of ficha 10 matches the
    // database.
    salvaComSucesso(ui, *tela);
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("10")), QStringLiteral("1112500102"));
    EXPECT_EQ(t.relacoes(kRelacoesReceita).value(QStringLiteral("13")), QStringLiteral("1113030101"));
}

// In the suite's look, on every grid of both exercises: the exchange buttons read on two
// lines whole and the codes at the longest their columns hold read whole.
TEST(FRelacionar2021, ButtonCaptionsAndTheLongestCodesReadWholeOnEveryGrid)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    // The data has codes at the longest length, and the next exercise's database gets the same
    // ones, because the check goes through the grids of both exercises.
    RelacaoTeste t(2023, QStringLiteral("MG"), leitura::dados(), true);
    t.seguinte->runSql(leitura::dados());
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), listaReceita());
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), listaDespesa());
    ScriptedUi ui(t.ctx);
    for (const auto &[tipo, nome] : {std::pair{TipoRelacao::Receita, "FRelacionar2021-inteiro-receita"},
                                     std::pair{TipoRelacao::Despesa, "FRelacionar2021-inteiro-despesa"},
                                     std::pair{TipoRelacao::Deducao, "FRelacionar2021-inteiro-deducao"}}) {
        SCOPED_TRACE(nome);
        auto tela = abre(t.ctx, tipo, 2023);
        // The texts are measured on the drawn window, so the screen has to be shown and laid out
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        // The case's name goes along as the label of this type's round, so the three types do not
        // share one.
        leitura::cadaGrade(*tela, tipo, QString::fromLatin1(nome));
    }
}
