// The expense comparison report's parameter screen driven as a user does: the grouping
// combos, the scope panels, a print to PDF from the screen's controls, and its pictures.
#include "../reports/ComparativoDespesaFixture.h"

#include "components/EvCheckBox.h"
#include "components/EvDateEdit.h"
#include "reportscreens/ConsolidacaoCategoria.h"
#include "reportscreens/TelaParametros.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

using comparativo::Ambiente;

namespace {

void salva(QWidget &w, const char *nome)
{
    w.grab().save(QStringLiteral(MERAX_TEST_CAPTURAS "/") + QString::fromLatin1(nome) + QStringLiteral(".png"));
}

QStringList itens(QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

struct Tela
{
    explicit Tela(Ambiente &a) : ui(a.ctx), tela(a.ctx, a.relatorios.get(), servicos(log))
    {
        tela.show();
        QTest::qWaitForWindowExposed(&tela);
    }
    static TfrmconsolidacaoDespesaCat1::Servicos servicos(QString &log)
    {
        TfrmconsolidacaoDespesaCat1::Servicos s;
        s.abreLogImpressao = [&log](QWidget *, const QString &origem) { log = origem; };
        return s;
    }
    QString log;
    ScriptedUi ui;
    TfrmconsolidacaoDespesaCat1 tela;
};

} // namespace

TEST(TelaComparativoDespesa, DesignStateAndPictures)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    EXPECT_EQ(s.PnTitulo->text(), QStringLiteral("COMPARATIVO DA DESPESA AUT./REALIZ."));
    EXPECT_TRUE(s.windowTitle().startsWith(QStringLiteral("MERAX - Comparativo da Despesa (")));
    EXPECT_TRUE(s.CboAgrupa[0]->isVisible());
    EXPECT_FALSE(s.CboAgrupa[1]->isVisible());
    EXPECT_TRUE(s.chFicha->Checked());
    EXPECT_TRUE(s.chDestaque->Checked());
    EXPECT_FALSE(s.PAINELEMPRESA->isVisible());
    EXPECT_FALSE(s.PAINELGRUPO->isVisible());
    // 2023: no reservation choice, the standard-filter panel instead of the day-care one.
    EXPECT_FALSE(s.ckReserva->isVisible());
    EXPECT_FALSE(s.ckReserva->isChecked());
    EXPECT_EQ(s.ckComplementoSTN->count(), 15);
    EXPECT_EQ(s.ckComplementoSTN->item(0)->text(), QStringLiteral("0000-Não se Aplica"));
    EXPECT_EQ(s.datainicial->text(), s.datafinal->text());
    salva(s, "comparativo-despesa-geral");
    s.RzPageControl1->setCurrentIndex(1);
    salva(s, "comparativo-despesa-despesa");
    s.RzPageControl1->setCurrentIndex(2);
    salva(s, "comparativo-despesa-fonte");
    s.btnLogImp->click();
    EXPECT_EQ(t.log, QStringLiteral("frmconsolidacaoDespesaCat1"));
}

TEST(TelaComparativoDespesa, GroupingCombosOfferEachLabelOnce)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.CarregaComboBox(QStringLiteral("1"));
    ASSERT_EQ(s.CboAgrupa[0]->count(), 31);
    EXPECT_EQ(s.CboAgrupa[0]->itemText(0), QString());
    EXPECT_EQ(s.CboAgrupa[0]->itemText(5), QStringLiteral("Função"));
    s.CboAgrupa[0]->setCurrentText(QStringLiteral("Função"));
    EXPECT_TRUE(s.CboAgrupa[1]->isVisible());
    s.CarregaComboBox(QStringLiteral("2"));
    EXPECT_FALSE(itens(s.CboAgrupa[1]).contains(QStringLiteral("Função")));
    EXPECT_EQ(s.CboAgrupa[1]->count(), 30);
    s.CboAgrupa[1]->setCurrentText(QStringLiteral("SubFunção"));
    EXPECT_TRUE(s.CboAgrupa[2]->isVisible());
    // The empty item clears a level and hides the later ones.
    s.CboAgrupa[0]->setCurrentIndex(0);
    EXPECT_FALSE(s.CboAgrupa[1]->isVisible());
    EXPECT_FALSE(s.CboAgrupa[2]->isVisible());
    EXPECT_EQ(s.CboAgrupa[1]->count(), 0);
    // "Limpar Agrupamento" leaves level 1 only, with an empty list.
    s.CarregaComboBox(QStringLiteral("1"));
    s.CboAgrupa[0]->setCurrentText(QStringLiteral("Poder"));
    s.btngrupo->click();
    EXPECT_EQ(s.CboAgrupa[0]->count(), 0);
    EXPECT_FALSE(s.CboAgrupa[1]->isVisible());
}

TEST(TelaComparativoDespesa, PrintsFromTheControls)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.ArquivoImpressao = a.pdf();
    s.REntidade->button(1)->click();
    EXPECT_TRUE(s.PAINELEMPRESA->isVisible());
    EXPECT_FALSE(s.PAINELGRUPO->isVisible());
    s.editempresa->setFocus();
    QTest::keyClicks(s.editempresa, QStringLiteral("1"));
    s.edgrupo->setFocus();
    s.editempresa->clearFocus();
    QTest::keyClick(s.editempresa, Qt::Key_Tab);
    s.datainicial->setDateText(QStringLiteral("01/06/2023"));
    s.datafinal->setDateText(QStringLiteral("30/06/2023"));
    s.CarregaComboBox(QStringLiteral("1"));
    s.CboAgrupa[0]->setCurrentText(QStringLiteral("Função"));
    s.chFicha->click();
    salva(s, "comparativo-despesa-preenchida");
    QTest::mouseClick(s.BtnImprimir, Qt::LeftButton);
    const QString texto = textoDoPdf(a.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("PREFEITURA DE LAVRAS"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("FICHA ")));
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "TOTAL 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 450,00 700,00")));
}

// A typed application-code group that matches nothing says so and opens the look-up; a
// group and a code typed empty and disable the application-code list.
TEST(TelaComparativoDespesa, ApplicationCodeEdits)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '101', 'EDUCACAO');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (1, 1, '101', '001', 'FUNDEB');"));
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    telasrelatorio::preencheLista(s.ckVinculo, {QStringLiteral("101.001-FUNDEB")});
    s.ckVinculo->item(0)->setCheckState(Qt::Checked);
    t.ui.answerMessage(platform::ui::Button::Ok).answerModal(0);
    s.edVingrupo->setText(QStringLiteral("9"));
    emit s.edVingrupo->editingFinished();
    ASSERT_EQ(t.ui.calls().size(), 2u);
    EXPECT_EQ(t.ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(t.ui.calls().at(0).text, QStringLiteral("Não existem vinculos iniciando com 9"));
    EXPECT_EQ(t.ui.calls().at(1).kind, platform::ui::CallKind::Modal);
    s.edVingrupo->setText(QStringLiteral("101"));
    emit s.edVingrupo->editingFinished();
    EXPECT_TRUE(s.ckVinculo->isEnabled());
    s.edVinCodigo->setText(QStringLiteral("00"));
    emit s.edVinCodigo->editingFinished();
    EXPECT_EQ(t.ui.calls().size(), 2u);
    EXPECT_FALSE(s.ckVinculo->isEnabled());
    EXPECT_EQ(s.ckVinculo->item(0)->checkState(), Qt::Unchecked);
    s.edVingrupo->clear();
    emit s.edVinCodigo->editingFinished();
    EXPECT_TRUE(s.ckVinculo->isEnabled());
}
