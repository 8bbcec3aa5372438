// The generation screen up to 2020 and the error list window, over the installation of
// the generator's tests: the screen's caption and boxes, its check 5 opening the field
// relation screen, and the error list's texts and printed report.
#include "../generation/AmbienteBimestral.h"
#include "AmbienteTeste.h"
#include "TextoPdf.h"

#include "generationscreens/FrmErros.h"
#include "generationscreens/FrmGerarBimestral.h"
#include "relationscreens/FRelacionaMERAX.h"
#include "usuario/ComoUsuario.h"
#include "LinhasDoStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Button;
using namespace bimestral;

// The screen: its caption, no complementary-information box, the boxes as they start, the
// entity row opened on creation; check 5 shows its warning and opens the field relation
// screen, which lists only the fichas of subfunctions 366 to 368.
TEST(FrmGerarBimestral, TelaAte2020EVerificacaoDas366a368)
{
    Ambiente a(2020, QStringLiteral("INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, "
                                    "FONTE_STN, DOTAC, MERAX_ID) VALUES (1, 701, 1, '12', '367', '3339030', 'N', "
                                    "'1.111.0000', 1, NULL);\n"
                                    "INSERT INTO TABSUBFUNCAO (DB, SUBFUNCAO, NOME) VALUES (1, '361', 'Fundamental');\n"
                                    "INSERT INTO TABSUBFUNCAO (DB, SUBFUNCAO, NOME) VALUES (1, '366', 'Jovens');\n"
                                    "INSERT INTO TABSUBFUNCAO (DB, SUBFUNCAO, NOME) VALUES (1, '367', 'Especial');\n"));
    a.dm->qrCliente->close();
    TfrmGerarBimestral tela(a.ctx);
    EXPECT_TRUE(a.dm->qrCliente->isActive());
    tela.show();
    QApplication::processEvents();
    EXPECT_EQ(tela.objectName(), QStringLiteral("frmGerarBimestral"));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("frmGerarBimestral"));
    EXPECT_EQ(tela.findChild<QCheckBox *>(QStringLiteral("chInformacoes")), nullptr);
    EXPECT_TRUE(tela.chReceitas->isChecked());
    EXPECT_TRUE(tela.chDespesas->isChecked());
    EXPECT_FALSE(tela.chImprimir->isChecked());
    EXPECT_EQ(tela.BIMESTRE_LIBERADO, 5);
    EXPECT_EQ(tela.cboReferencia->count(), 6);
    // A picture of the screen for a look (MERAX_TELAS_PNG names the folder).
    if (!qEnvironmentVariableIsEmpty("MERAX_TELAS_PNG"))
        tela.grab().save(qEnvironmentVariable("MERAX_TELAS_PNG") + QStringLiteral("/frmGerarBimestral.png"));

    comoUsuario::escolhe(tela.cboReferencia, 0);
    comoUsuario::digita(tela.edCaminho, a.saida.filePath(QStringLiteral("merax.txt")));
    QStringList subfuncoes;
    a.ui.answerMessage(Button::Ok).answerModal([&](QWidget &w) {
        auto &relacao = dynamic_cast<TFRelacionaMERAX &>(w);
        relacao.show();
        QApplication::processEvents();
        for (relacao.cdsDespesa.first(); !relacao.cdsDespesa.eof(); relacao.cdsDespesa.next())
            subfuncoes << relacao.cdsDespesa.value(QStringLiteral("SUBFUNCAO")).toString();
        relacao.hide();
        return 0;
    });
    EXPECT_FALSE(tela.VERIFICA_TELA());
    ASSERT_GE(a.ui.calls().size(), 2);
    EXPECT_EQ(a.ui.calls().at(0).text,
              QStringLiteral("Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor relacione !"));
    EXPECT_EQ(a.ui.calls().at(1).text, QStringLiteral("FRelacionaMERAX"));
    subfuncoes.removeDuplicates();
    subfuncoes.sort();
    EXPECT_EQ(subfuncoes, QStringList({QStringLiteral("366"), QStringLiteral("367")}));

    // Without "Exportar Despesas" the same ficha does not stop the run.
    comoUsuario::marca(tela.chDespesas, false);
    EXPECT_TRUE(tela.VERIFICA_TELA());
}

// The error list window: its texts and its printed report.
TEST(FrmErros, JanelaEDadosDoRelatorio)
{
    Ambiente a;
    TFrmErros erros(a.ctx);
    EXPECT_EQ(erros.windowTitle(), QStringLiteral("Relatório de Inconsistência"));
    EXPECT_EQ(erros.btnImprimir->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(erros.btnSair->text(), QStringLiteral("Sair"));
    bool cabecalho = false;
    for (auto *l : erros.findChildren<QLabel *>())
        cabecalho = cabecalho || l->text() == QStringLiteral("Relação de Erros da Exportação");
    EXPECT_TRUE(cabecalho);
    // A list longer than a page goes on over the pages, every line printed.
    QStringList linhas;
    for (int i = 1; i <= 120; ++i)
        linhas << QStringLiteral("Ficha %1 sem fonte").arg(i);
    erros.Memo->setPlainText(linhas.join(QLatin1Char('\n')));
    const QString texto = textoDoRelatorio(erros.relatorio());
    for (const char *trecho :
         {"RELATORIO DE ERROS EXPORTAÇÃO SAGRES", "PREFEITURA MUNICIPAL DE EXEMPLO", "11.111.111/0001-11",
          "Exercício: 2020", "Ficha 1 sem fonte", "Ficha 120 sem fonte", "Página 1 de 3", "Página 3 de 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("Ficha \\d+ sem fonte"))), 120);
}

// A ticked box shows a white tick in its green box (not a plain green square); an unticked
// one shows neither. Counted on the pixels inside the box's frame.
TEST(FrmGerarBimestral, CaixasMarcadasMostramOTique)
{
    Ambiente a(2020);
    TfrmGerarBimestral tela(a.ctx);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/frmGerarBimestral-caixas.png"));
    const auto conta = [](QCheckBox *c) {
        QStyleOptionButton opcao;
        opcao.initFrom(c);
        const QRect caixa = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, c).adjusted(1, 1, -1, -1);
        const QImage foto = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        struct
        {
            int verdes = 0, brancos = 0;
        } n;
        for (int y = caixa.top(); y <= caixa.bottom(); ++y)
            for (int x = caixa.left(); x <= caixa.right(); ++x) {
                const QColor cor = foto.pixelColor(x, y);
                if (cor == QColor(0x21, 0xA1, 0x21))
                    ++n.verdes;
                else if (cor.red() > 230 && cor.green() > 230 && cor.blue() > 230)
                    ++n.brancos;
            }
        return std::pair{n.verdes, n.brancos};
    };
    ASSERT_TRUE(tela.chReceitas->isChecked());
    const auto [verdes, brancos] = conta(tela.chReceitas);
    EXPECT_GT(verdes, 40) << "the box is green";
    EXPECT_GE(brancos, 10) << "a white tick in it";
    ASSERT_FALSE(tela.chImprimir->isChecked());
    EXPECT_EQ(conta(tela.chImprimir).first, 0);
    comoUsuario::marca(tela.chImprimir, true);
    EXPECT_GE(conta(tela.chImprimir).second, 10);
}

// After a real run the status list keeps the width of its first column: a caption longer than
// it shows its start, and a user hovering over the line reads the whole caption; the other
// columns' headings and values whole.
TEST(FrmGerarBimestral, LinhasDoStatusLongasTemALegendaInteiraNaDica)
{
    Ambiente a;
    TfrmGerarBimestral tela(a.ctx);
    tela.resize(828, 567);
    comoUsuario::ativa(tela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    comoUsuario::escolhe(tela.cboReferencia, 0);
    comoUsuario::digita(tela.edCaminho, a.saida.filePath(QStringLiteral("merax.txt")));
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
    comoUsuario::pressiona(tela.btnGeraArq);
    ASSERT_FALSE(a.ui.calls().isEmpty());
    EXPECT_EQ(a.ui.calls().last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    const QStringList legendas = {
        QStringLiteral("Balancete da Receita - Exercicio 2020"),
        QStringLiteral("Gerando o Arquivo CVS da Receita"),
        QStringLiteral("Despesas Próprias Custeadas C/ Impostos e Transferências - Exercício 2020"),
        QStringLiteral("FUNDEB - Exercício 2020 / 2021"),
        QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício 2020"),
        QStringLiteral("Salário Educação - Exercício 2020"),
        QStringLiteral("Gerando o Arquivo CVS da Despesa"),
    };
    EXPECT_EQ(linhasDoStatus::confere(tela.lstStatus, legendas), QStringList());
    tela.grab().save(testsupport::pastaCapturas() + QStringLiteral("/geracao-2020-status.png"));
}
