// The expense comparison report's parameter screen driven as a user does: the grouping
// combos, the scope panels, a print to PDF from the screen's controls, and its pictures.
#include "AmbienteTeste.h"
#include "../reports/ComparativoDespesaFixture.h"
#include "CadeiaTab.h"
#include "PassosDoDesigner.h"
#include "usuario/ComoUsuario.h"

#include "components/EvCheckBox.h"
#include "components/FonteSTN.h"
#include "components/FrmPesquisaVinculo.h"
#include "components/ZOLVComboBoxCheck.h"
#include "components/EvDateEdit.h"
#include "components/EvXPStyle.h"
#include "components/RotuloNome.h"
#include "data/Configuracao.h"
#include "pcasp/dmPCASP.h"
#include "reportscreens/FDesignerLayout.h"
#include "reportscreens/FRelatorio.h"
#include "printing/FormatoLayout.h"
#include "reportscreens/FrmconsolidacaoDespesaCat1.h"
#include "reportscreens/TelaParametros.h"
#include "reportscreens/TelasRelatorioWidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTest>
#include <QTreeWidget>

#include <csignal>

#include <sys/resource.h>

using platform::ui::Button;
using platform::ui::CallKind;
using platform::ui::MessageKind;

namespace {

// The fixture's installation with the reports' widget screens on its layout store.
struct Ambiente : comparativo::Ambiente
{
    explicit Ambiente(const QString &login = QStringLiteral("MASTER"))
        : comparativo::Ambiente(login)
    {
        relatorios->defineTelas(&widgets);
    }
    TTelasRelatorioWidgets widgets{ctx.interacao()};
};

void salva(QWidget &w, const char *nome)
{
    w.grab().save(testsupport::pastaCapturas() + QStringLiteral("/") + QString::fromLatin1(nome)
                  + QStringLiteral(".png"));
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
    explicit Tela(Ambiente &a)
        : ui(a.ctx)
        , tela(a.ctx, a.relatorios.get(), servicos(a, log))
    {
        tela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tela));
    }
    static TfrmconsolidacaoDespesaCat1::Servicos servicos(Ambiente &a, QString &log)
    {
        TfrmconsolidacaoDespesaCat1::Servicos s;
        s.abreLogImpressao = [&log](QWidget *, const QString &origem) { log = origem; };
        // The STN source look-up itself, on the exercise's connection.
        s.abreFonteSTN = [&a](QWidget *dono) {
            TFrmFonteSTN f(a.ctx, a.dm->Conexao.connection(), {}, dono);
            if (a.ctx.interacao().showModal(f) != QDialog::Accepted || f.CDSFonteSTN.isEmpty())
                return QString();
            return f.CDSFonteSTN.value(QStringLiteral("FONTE_STN")).toString();
        };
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
    // Both dates empty at first (the first, which has the focus, shows its mask).
    EXPECT_TRUE(s.datainicial->DateEmpty());
    EXPECT_TRUE(s.datafinal->DateEmpty());
    EXPECT_EQ(s.datainicial->DateText(), s.datafinal->DateText());
    salva(s, "comparativo-despesa-geral");
    comoUsuario::escolheAba(s.RzPageControl1, 1);
    salva(s, "comparativo-despesa-despesa");
    comoUsuario::escolheAba(s.RzPageControl1, 2);
    salva(s, "comparativo-despesa-fonte");
    comoUsuario::pressiona(s.btnLogImp);
    EXPECT_EQ(t.log, QStringLiteral("frmconsolidacaoDespesaCat1"));
}

// Every label of every grouping level whole: in its dropped-down list and, chosen, in the
// closed box ("Fonte STN Completa" the longest), on the screen as the program opens it, in a
// font as wide as a display's.
TEST(TelaComparativoDespesa, GroupingLabelsShowWhole)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    // A display's font is wider than the test's: the screen in a larger one.
    QFont fonte = s.font();
    fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
    s.setFont(fonte);
    QApplication::processEvents();
    const auto textoInteiro = [](QComboBox *c) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.currentText = c->currentText();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
        return campo.width() >= c->fontMetrics().horizontalAdvance(c->currentText());
    };
    const QStringList escolhas = {QStringLiteral("Fonte STN Completa"), QStringLiteral("Classificação ZOLV"),
                                  QStringLiteral("Classificação MSC")};
    for (int n = 0; n < escolhas.size(); ++n) {
        QComboBox *c = s.CboAgrupa[n];
        SCOPED_TRACE(n + 1);
        ASSERT_TRUE(comoUsuario::escolhe(c, escolhas.at(n)));
        EXPECT_EQ(c->currentText(), escolhas.at(n));
        EXPECT_TRUE(textoInteiro(c)) << c->width();
        QAbstractItemView *lista = c->view();
        for (int i = 0; i < c->count(); ++i) {
            const QModelIndex item = c->model()->index(i, 0);
            EXPECT_GE(lista->visualRect(item).width(), lista->sizeHintForIndex(item).width())
                << item.data().toString().toStdString();
        }
    }
    salva(s, "comparativo-despesa-agrupamento");
}

TEST(TelaComparativoDespesa, GroupingCombosOfferEachLabelOnce)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    // The list fills as it opens.
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    ASSERT_EQ(s.CboAgrupa[0]->count(), 31);
    EXPECT_EQ(s.CboAgrupa[0]->itemText(0), QString());
    EXPECT_EQ(s.CboAgrupa[0]->itemText(5), QStringLiteral("Função"));
    EXPECT_TRUE(s.CboAgrupa[1]->isVisible());
    comoUsuario::escolhe(s.CboAgrupa[1], QStringLiteral("SubFunção"));
    EXPECT_FALSE(itens(s.CboAgrupa[1]).contains(QStringLiteral("Função")));
    EXPECT_EQ(s.CboAgrupa[1]->count(), 30);
    EXPECT_TRUE(s.CboAgrupa[2]->isVisible());
    // The empty item clears a level and hides the later ones.
    comoUsuario::escolhe(s.CboAgrupa[0], QString());
    EXPECT_FALSE(s.CboAgrupa[1]->isVisible());
    EXPECT_FALSE(s.CboAgrupa[2]->isVisible());
    EXPECT_EQ(s.CboAgrupa[1]->count(), 0);
    // "Limpar Agrupamento" leaves level 1 only, with an empty list.
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Poder"));
    comoUsuario::pressiona(s.btngrupo);
    EXPECT_EQ(s.CboAgrupa[0]->count(), 0);
    EXPECT_FALSE(s.CboAgrupa[1]->isVisible());
}

TEST(TelaComparativoDespesa, PrintsFromTheControls)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.ArquivoImpressao = a.pdf();
    comoUsuario::pressiona(s.REntidade->button(1));
    EXPECT_TRUE(s.PAINELEMPRESA->isVisible());
    EXPECT_FALSE(s.PAINELGRUPO->isVisible());
    comoUsuario::digita(s.editempresa, QStringLiteral("1"));
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    comoUsuario::pressiona(s.chFicha);
    salva(s, "comparativo-despesa-preenchida");
    comoUsuario::pressiona(s.BtnImprimir);
    const QString texto = textoDoPdf(a.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("PREFEITURA DE LAVRAS"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("FICHA ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 450,00 700,00")));
}

// Codes typed in two code-filter edits reach the print as plain codes: a category with
// unfilled places keeps fichas 1 and 3, a complete programme code then ficha 1 alone.
TEST(TelaComparativoDespesa, CodeFilterEditsNarrowThePrint)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET CFPRO = '12.361.0001.2001.0000' WHERE FICHA = 1;\n"
                                           "UPDATE DESDIS SET CFPRO = '01.031.0002.2003.0000' WHERE FICHA = 3;\n"));
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.ArquivoImpressao = a.pdf();
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    comoUsuario::escolheAba(s.RzPageControl1, 1);
    // The code typed and Enter; the list the entry opens closed with Escape.
    const auto digita = [](TZOLVComboBoxCheck *f, const QString &digitos) {
        comoUsuario::digita(f->edtCodigo, digitos, {}, false);
        comoUsuario::tecla(f->edtCodigo, Qt::Key_Return);
        if (f->cbLista->view()->isVisible())
            comoUsuario::tecla(f->cbLista->view(), Qt::Key_Escape);
    };
    digita(s.cbCatecEcon, QStringLiteral("3390"));
    EXPECT_TRUE(s.lblCatecEcon->isVisible());
    salva(s, "comparativo-despesa-filtro-codigos");
    comoUsuario::pressiona(s.BtnImprimir);
    QString texto = textoDoPdf(a.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL 1.500,00 100,00 820,00 0,00 520,00 0,00 420,00 400,00 680,00")))
        << texto.toStdString();
    digita(s.cbFuncional, QStringLiteral("12361000120010000"));
    QFile::remove(a.pdf());
    comoUsuario::pressiona(s.BtnImprimir);
    texto = textoDoPdf(a.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL 1.200,00 100,00 700,00 0,00 400,00 0,00 300,00 400,00 500,00")))
        << texto.toStdString();
}

// The entity's reservation choice: read on show (null counts as "T"), the box hidden from
// 2020 and following it before; the close writes back what the show read.
TEST(TelaComparativoDespesa, ReservationChoiceReadOnShowAndWrittenBackOnClose)
{
    Ambiente a;
    const auto guardado
        = [&a] { return a.dm->Conexao.connection().selectValue(QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI")); };
    {
        Tela t(a);
        EXPECT_FALSE(t.tela.ckReserva->isVisible());
        EXPECT_TRUE(guardado().isNull());
        comoUsuario::pressiona(t.tela.btncancel);
        EXPECT_EQ(guardado().toString(), QStringLiteral("T"));
    }
    for (const char *valor : {"F", "T"}) {
        SCOPED_TRACE(valor);
        a.dm->Conexao.execSQL(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = :V, MEXER = '2019'"),
                              {{QStringLiteral("V"), QString::fromLatin1(valor)}});
        Tela t(a);
        EXPECT_TRUE(t.tela.ckReserva->isVisible());
        EXPECT_EQ(t.tela.ckReserva->isChecked(), QByteArray(valor) == "T");
        t.tela.close();
        EXPECT_EQ(guardado().toString(), QString::fromLatin1(valor));
    }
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
    comoUsuario::mostraPaginaDe(s.ckVinculo);
    comoUsuario::marca(s.ckVinculo->item(0));
    t.ui.answerMessage(platform::ui::Button::Ok).answerModal(0);
    comoUsuario::digitaESai(s.edVingrupo, QStringLiteral("9"));
    ASSERT_EQ(t.ui.calls().size(), 2u);
    EXPECT_EQ(t.ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(t.ui.calls().at(0).text, QStringLiteral("Não existem vinculos iniciando com 9"));
    EXPECT_EQ(t.ui.calls().at(1).kind, platform::ui::CallKind::Modal);
    comoUsuario::digita(s.edVingrupo, QStringLiteral("101"));
    EXPECT_TRUE(s.ckVinculo->isEnabled());
    comoUsuario::digita(s.edVinCodigo, QStringLiteral("00"));
    EXPECT_EQ(t.ui.calls().size(), 2u);
    EXPECT_FALSE(s.ckVinculo->isEnabled());
    EXPECT_EQ(s.ckVinculo->item(0)->checkState(), Qt::Unchecked);
    // The group emptied, and the code edit left again.
    comoUsuario::digita(s.edVingrupo, QString());
    comoUsuario::digita(s.edVinCodigo, QString());
    EXPECT_TRUE(s.ckVinculo->isEnabled());
}

// The look-up buttons of the "Fonte / Vínculo" tab: the application-code list one ticks
// the line of the code picked, the code-edit one fills both edits, the STN source one
// empties its edit and puts there the source picked (nothing when cancelled).
TEST(TelaComparativoDespesa, LookUpButtonsOfSourceAndApplicationCode)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '101', 'EDUCACAO');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME)"
        " VALUES (1, 1, '101', '001', 'FUNDEB');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME)"
        " VALUES (2, 1, '101', '002', 'SALARIO EDUCACAO DE UM NOME BEM MAIS LONGO QUE CINQUENTA LETRAS');\n"
        "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.540', 'Transferencias do FUNDEB');\n"
        "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.550', 'Salario-educacao');"));
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    comoUsuario::escolheAba(s.RzPageControl1, 2);
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 3);
    EXPECT_EQ(s.SpeedButton1->toolTip(), QStringLiteral("Consulta tabela de Vinculos"));
    EXPECT_EQ(s.btnconsultaPre->toolTip(), QStringLiteral("Consulta tabela de Vinculos"));
    EXPECT_TRUE(s.SpeedButton1->isVisible());
    EXPECT_TRUE(s.btnconsultaPre->isVisible());
    salva(s, "comparativo-despesa-vinculo");
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 4);
    EXPECT_TRUE(s.BtnFonteSTN->isVisible());
    salva(s, "comparativo-despesa-fonte-stn");
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 3);

    // The screen's own list, from the registry: each code with its name, cut at 50.
    QStringList linhas;
    for (int i = 0; i < s.ckVinculo->count(); ++i)
        linhas << s.ckVinculo->item(i)->text();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("101.001-FUNDEB"),
                                   QStringLiteral("101.002-SALARIO EDUCACAO DE UM NOME BEM MAIS LONGO QUE CIN")}));
    t.ui.answerModal(testsupport::escolheVinculo(QStringLiteral("101"), QStringLiteral("001")));
    comoUsuario::pressiona(s.SpeedButton1);
    EXPECT_EQ(s.ckVinculo->item(0)->checkState(), Qt::Checked);

    // The list line is matched whole, the name cut at 50 characters.
    telasrelatorio::preencheLista(s.ckVinculo,
                                  {QStringLiteral("101.001-FUNDEB"),
                                   QStringLiteral("101.002-SALARIO EDUCACAO DE UM NOME BEM MAIS LONGO QUE CIN"),
                                   QStringLiteral("101.002-SALARIO EDUCACAO DE UM NOME BEM MAIS LONGO QUE CINQ"),
                                   QStringLiteral("101.002-salario educacao de um nome bem mais longo que cin")});
    t.ui.answerModal(testsupport::escolheVinculo(QStringLiteral("101"), QStringLiteral("002")));
    comoUsuario::pressiona(s.SpeedButton1);
    QList<Qt::CheckState> marcas;
    for (int i = 0; i < s.ckVinculo->count(); ++i)
        marcas << s.ckVinculo->item(i)->checkState();
    EXPECT_EQ(marcas, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Unchecked}));
    // Cancelled: nothing more is ticked.
    t.ui.answerModal(int(QDialog::Rejected));
    comoUsuario::pressiona(s.SpeedButton1);
    EXPECT_EQ(s.ckVinculo->item(0)->checkState(), Qt::Unchecked);

    t.ui.answerModal(testsupport::escolheVinculo(QStringLiteral("101"), QStringLiteral("001")));
    comoUsuario::pressiona(s.btnconsultaPre);
    EXPECT_EQ(s.edVingrupo->text(), QStringLiteral("101"));
    EXPECT_EQ(s.edVinCodigo->text(), QStringLiteral("001"));
    EXPECT_EQ(s.focusWidget(), s.edVingrupo);

    // The STN source look-up: picked, then cancelled (the edit stays empty).
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 4);
    // A code typed, the focus left in the edit (the button takes no focus from a click).
    comoUsuario::digita(s.EdFonteSTN, QStringLiteral("9999"), {}, false);
    t.ui.answerModal([](QWidget &w) {
        // The source's line clicked, then "Confirmar".
        auto &f = dynamic_cast<TFrmFonteSTN &>(w);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        int linha = -1;
        for (int i = 0; i < f.CDSFonteSTN.recordCount(); ++i)
            if (f.CDSFonteSTN.recordAt(i).text(QStringLiteral("FONTE_STN")) == QLatin1String("1.550"))
                linha = i;
        EXPECT_GE(linha, 0);
        if (linha < 0 || !comoUsuario::clicaCelula(f.DBGrid1, linha, 0) || !comoUsuario::pressiona(f.BtnConfirmar)) {
            f.reject();
            return int(QDialog::Rejected);
        }
        return f.result();
    });
    comoUsuario::pressiona(s.BtnFonteSTN);
    EXPECT_EQ(s.EdFonteSTN->text(), QStringLiteral("1.550"));
    EXPECT_EQ(s.focusWidget(), s.EdFonteSTN);
    t.ui.answerModal(int(QDialog::Rejected));
    comoUsuario::pressiona(s.BtnFonteSTN);
    EXPECT_EQ(s.EdFonteSTN->displayText(), QStringLiteral("_.___")); // the mask, nothing typed
    EXPECT_EQ(s.focusWidget(), s.EdFonteSTN);
}

namespace {

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The largest file this process may write, for the time a write must be refused: a write
// past it fails with EFBIG (the signal the system would send ignored meanwhile).
struct LimiteDeArquivo
{
    static void poe(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &original());
        rlimit r = original();
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
        posto() = true;
    }
    static void tira()
    {
        if (!posto())
            return;
        ::setrlimit(RLIMIT_FSIZE, &original());
        ::signal(SIGXFSZ, SIG_DFL);
        posto() = false;
    }

private:
    static rlimit &original()
    {
        static rlimit r{};
        return r;
    }
    static bool &posto()
    {
        static bool p = false;
        return p;
    }
};

const QString kAvisoLayout = QStringLiteral(
    "Esse relatório só pode ser alterado as posições e fontes, não pode ser excluido nenhum componente nele existente!");

} // namespace

// "Alterar Layout do Relatório": the warning, then the designer maximised and modal over the
// kept module's report; what was changed goes to CONSOLIDADO.RTM of the report-layout
// folder, and the next opening starts from that file.
TEST(TelaComparativoDespesa, LayoutMenuEditsTheLayoutFile)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    const QString arquivo = RetornaCaminho(a.ctx, QStringLiteral("RTM")) + QStringLiteral("CONSOLIDADO.RTM");
    EXPECT_EQ(s.ArquivoLayoutConsolidado(), arquivo);
    QFile::remove(arquivo);
    ASSERT_NE(s.pop1, nullptr);
    ASSERT_EQ(s.pop1->actions().size(), 2);
    EXPECT_EQ(s.pop1->actions().at(0)->text(), QStringLiteral("Alterar Layout do Relatório"));
    EXPECT_EQ(s.pop1->actions().at(1)->text(), QStringLiteral("Restaurar Layout Inicial"));
    // No control shows the menu: the screen and its controls have no context menu.
    for (QWidget *w : s.findChildren<QWidget *>())
        EXPECT_NE(w->contextMenuPolicy(), Qt::CustomContextMenu) << w->objectName().toStdString();
    s.pop1->popup(s.mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.pop1));
    salva(*s.pop1, "comparativo-despesa-menu-layout");
    s.pop1->hide();

    bool maximizado = false;
    QString nomeDesigner;
    t.ui.answerMessage(Button::Ok).answerModal([&](QWidget &w) {
        auto *d = qobject_cast<TFDesignerLayout *>(&w);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        maximizado = d->windowState().testFlag(Qt::WindowMaximized);
        nomeDesigner = d->objectName();
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_TRUE(testsupport::clicaComponente(*d, QStringLiteral("TIT")));
        testsupport::digitaMedida(d->spFonte, QStringLiteral("14"));
        salva(*d, "comparativo-despesa-designer");
        d->hide();
        return 1;
    });
    s.VisualizarLayoutdeImpresso1->trigger(); // the menu no control shows: its item's own handler
    ASSERT_EQ(t.ui.calls().size(), 2u);
    EXPECT_EQ(t.ui.calls().at(0).kind, CallKind::Message);
    EXPECT_EQ(t.ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(t.ui.calls().at(0).text, kAvisoLayout);
    EXPECT_EQ(t.ui.calls().at(1).kind, CallKind::Modal);
    EXPECT_TRUE(maximizado);
    EXPECT_EQ(nomeDesigner, QStringLiteral("Layout"));
    const QByteArray gravado = leArquivo(arquivo);
    EXPECT_TRUE(gravado.startsWith("MERAX-LAYOUT 1")) << gravado.left(40).toStdString();
    EXPECT_EQ(s.Dados().Relatorio.layout.componente(QStringLiteral("TIT"))->tamanhoFonte, 14);

    // The file is the starting point of the next opening: a title written into it shows in
    // the designer; closing it unchanged leaves the file as it was.
    printing::Relatorio variante;
    variante.carregaLayout(gravado);
    variante.layout.componente(QStringLiteral("TIT"))->texto = QStringLiteral("DESPESA DO ARQUIVO");
    const QByteArray outro = variante.salvaLayout();
    ASSERT_NE(outro, gravado);
    gravaArquivo(arquivo, outro);
    QString titulo;
    t.ui.answerMessage(Button::Ok).answerModal([&](QWidget &) {
        titulo = s.Dados().Relatorio.layout.componente(QStringLiteral("TIT"))->texto;
        return 1;
    });
    s.VisualizarLayoutdeImpresso1->trigger();
    EXPECT_EQ(titulo, QStringLiteral("DESPESA DO ARQUIVO"));
    EXPECT_EQ(leArquivo(arquivo), outro);
    EXPECT_EQ(t.ui.calls().at(2).text, kAvisoLayout);
}

// A CONSOLIDADO.RTM that is no layout of ours is refused with a message before the
// designer opens, and stays as it was.
TEST(TelaComparativoDespesa, LayoutMenuRefusesAForeignFile)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    const QString arquivo = s.ArquivoLayoutConsolidado();
    gravaArquivo(arquivo, QByteArray("TPF0\x0bTppReport binário"));
    const QString antes = s.Dados().Relatorio.layout.componente(QStringLiteral("TIT"))->texto;
    t.ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    s.VisualizarLayoutdeImpresso1->trigger();
    ASSERT_EQ(t.ui.calls().size(), 2u);
    EXPECT_EQ(t.ui.calls().at(0).text, kAvisoLayout);
    EXPECT_EQ(t.ui.calls().at(1).title, QStringLiteral("Atenção"));
    EXPECT_TRUE(t.ui.calls().at(1).text.startsWith(
        QStringLiteral("O arquivo \"%1\" não é um layout de relatório deste sistema e não foi carregado.")
            .arg(arquivo)))
        << t.ui.calls().at(1).text.toStdString();
    EXPECT_EQ(leArquivo(arquivo), QByteArray("TPF0\x0bTppReport binário"));
    EXPECT_EQ(s.Dados().Relatorio.layout.componente(QStringLiteral("TIT"))->texto, antes);
    QFile::remove(arquivo);
}

// The layout changed in the designer and its write-back to CONSOLIDADO.RTM refused (the
// file may grow no larger than a few bytes for the time of the write): the box names the
// file and the cause, and says the earlier file was kept only where there was one, which
// then keeps its bytes.
TEST(TelaComparativoDespesa, LayoutMenuWriteBackRefusedSaysTheEarlierFileKeptOnlyWhenTrue)
{
    for (const bool anterior : {false, true}) {
        SCOPED_TRACE(anterior ? "with an earlier file" : "without an earlier file");
        Ambiente a;
        Tela t(a);
        TfrmconsolidacaoDespesaCat1 &s = t.tela;
        const QString arquivo = s.ArquivoLayoutConsolidado();
        QFile::remove(arquivo);
        QByteArray antes;
        if (anterior) {
            antes = s.Dados().Relatorio.salvaLayout();
            gravaArquivo(arquivo, antes);
        }
        const auto semLimite = qScopeGuard([] { LimiteDeArquivo::tira(); });
        t.ui.answerMessage(Button::Ok)
            .answerModal([&](QWidget &w) {
                auto *d = qobject_cast<TFDesignerLayout *>(&w);
                EXPECT_NE(d, nullptr);
                if (!d)
                    return 0;
                d->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
                EXPECT_TRUE(testsupport::clicaComponente(*d, QStringLiteral("TIT")));
                testsupport::digitaMedida(d->spFonte, QStringLiteral("14"));
                d->hide();
                LimiteDeArquivo::poe(16);
                return 1;
            })
            .answerMessage(Button::Ok);
        s.VisualizarLayoutdeImpresso1->trigger();
        LimiteDeArquivo::tira();
        ASSERT_EQ(t.ui.calls().size(), 3u);
        EXPECT_EQ(t.ui.calls().at(2).title, QStringLiteral("Atenção"));
        EXPECT_EQ(t.ui.calls().at(2).text,
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passa do tamanho que o disco "
                                 "permite (File too large).%2")
                      .arg(arquivo, anterior ? QStringLiteral(" O arquivo anterior foi mantido.") : QString()));
        EXPECT_EQ(QFile::exists(arquivo), anterior);
        if (anterior)
            EXPECT_EQ(leArquivo(arquivo), antes);
        EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden),
                  anterior ? QStringList{QStringLiteral("CONSOLIDADO.RTM")} : QStringList());
        QFile::remove(arquivo);
    }
}

// "Restaurar Layout Inicial": No keeps the file and the screen; Yes deletes the file (when
// there is one), says so and closes the screen.
TEST(TelaComparativoDespesa, RestoreLayoutDeletesTheFileAndCloses)
{
    const QString pergunta = QStringLiteral(
        "Todas alterações efetuadas no layout serão desfeitas! Deseja realmente restaurar o layout inicial?");
    for (const bool comArquivo : {true, false}) {
        SCOPED_TRACE(comArquivo ? "with the file" : "without the file");
        Ambiente a;
        Tela t(a);
        TfrmconsolidacaoDespesaCat1 &s = t.tela;
        const QString arquivo = s.ArquivoLayoutConsolidado();
        QFile::remove(arquivo);
        if (comArquivo)
            gravaArquivo(arquivo, "MERAX-LAYOUT 1\n");
        t.ui.answerMessage(Button::No);
        s.RestaurarLayoutInicial1->trigger(); // the menu no control shows: its item's own handler
        ASSERT_EQ(t.ui.calls().size(), 1u);
        EXPECT_EQ(t.ui.calls().at(0).title, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(t.ui.calls().at(0).text, pergunta);
        EXPECT_EQ(t.ui.calls().at(0).messageKind, MessageKind::Question);
        EXPECT_EQ(t.ui.calls().at(0).buttons, platform::ui::kYesNo);
        EXPECT_EQ(QFile::exists(arquivo), comArquivo);
        EXPECT_TRUE(s.isVisible());
        t.ui.answerMessage(Button::Yes).answerMessage(Button::Ok);
        s.RestaurarLayoutInicial1->trigger();
        ASSERT_EQ(t.ui.calls().size(), 3u);
        EXPECT_EQ(t.ui.calls().at(2).title, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(t.ui.calls().at(2).text, QStringLiteral("Layout inicial restaurado!"));
        EXPECT_EQ(t.ui.calls().at(2).messageKind, MessageKind::Information);
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_FALSE(s.isVisible());
    }
}

// Leaving the detailed-source edit with a code missing from FONRO clicks its button; a code
// that is there, or an empty one, does not.
TEST(TelaComparativoDespesa, DetailedSourceEditLooksTheCodeUp)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME) VALUES (1, 1, 1001, 'RECURSOS ORDINARIOS');"));
    // The second data module, as the program makes it: it answers that this entity (MG,
    // 2023) details its sources, so the edit shows.
    TdmPCASP pcasp(
        a.ctx.interacao(), a.dm->Conexao.connection(), a.dm->ConexaoPCASP.connection(), 1,
        [&a](const QString &modulo, const QString &parametro) { return a.dm->RETORNA_PARAMETRO(modulo, parametro); },
        [&a](platform::db::Connection &c) { a.dm->abreConexao(c); });
    pcasp.PCASP_OBJ = a.dm->PCASP_OBJ;
    a.ctx.dmPCASP = &pcasp;
    const auto semModulo = qScopeGuard([&a] { a.ctx.dmPCASP = nullptr; });
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    ASSERT_NE(s.BtnFonro, nullptr);
    ASSERT_FALSE(s.PnFonro->isHidden());
    EXPECT_EQ(s.EdFonro->maxLength(), 8);
    QSignalSpy cliques(s.BtnFonro, &QToolButton::clicked);
    const struct
    {
        const char *codigo;
        int cliques;
    } casos[] = {{"1001", 0}, {" 1001 ", 0}, {"", 0}, {"   ", 0}, {"9999", 1}, {"1001'--", 1}, {"12a", 1}};
    comoUsuario::mostraPaginaDe(s.EdFonro);
    for (const auto &c : casos) {
        cliques.clear();
        comoUsuario::digitaESai(s.EdFonro, QString::fromLatin1(c.codigo));
        EXPECT_EQ(cliques.size(), c.cliques) << c.codigo;
    }
    // The button has no action of its own: nothing was asked of the user.
    EXPECT_TRUE(t.ui.calls().isEmpty());
}

// The print shows the wait window while it reads and closes it before the report goes out.
TEST(TelaComparativoDespesa, PrintClosesTheWaitWindow)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.ArquivoImpressao = a.pdf();
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    comoUsuario::pressiona(s.BtnImprimir);
    EXPECT_FALSE(s.aguarde().visivel());
    EXPECT_EQ(s.aguarde().janela(), nullptr);
    EXPECT_TRUE(QFile::exists(a.pdf()));
}

// Budgets whose report total goes past the largest amount the report can add up: the
// print's paging fails. "Imprimir" pressed directly (no event loop around it) shows the
// exception handler's box, no file is written, and the screen goes on.
TEST(TelaComparativoDespesa, ErroDaPaginacaoMostraACaixaDoTratadorEATelaSegue)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral("UPDATE DESDIS SET DOTAC = 60000000000000000.00 WHERE FICHA IN (1, 2);"));
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    s.ArquivoImpressao = a.pdf();
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    t.ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(s.BtnImprimir);
    ASSERT_EQ(t.ui.calls().size(), 1);
    EXPECT_EQ(t.ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(t.ui.calls().at(0).text,
              QStringLiteral("O seguinte erro ocorreu...\rErro:Valor decimal fora da faixa suportada"));
    EXPECT_FALSE(QFile::exists(a.pdf()));
    EXPECT_FALSE(s.aguarde().visivel());
    EXPECT_TRUE(s.isVisible());
}

// The two date edits carry their calendar button, beside the text, as the report screens
// show them.
TEST(TelaComparativoDespesa, DateEditsShowTheirCalendarButton)
{
    Ambiente a;
    Tela t(a);
    for (TEvDateEdit *d : {t.tela.datainicial, t.tela.datafinal}) {
        SCOPED_TRACE(d->objectName().toStdString());
        EXPECT_TRUE(d->ShowButton());
        ASSERT_NE(d->botao(), nullptr);
        EXPECT_TRUE(d->botao()->isVisible());
        EXPECT_GT(d->botao()->width(), 8);
        EXPECT_GT(d->botao()->mapTo(d, QPoint(0, 0)).x(), d->width() / 2); // at the right edge
    }
    t.tela.datainicial->grab().save(testsupport::pastaCapturas() + QStringLiteral("/comparativo-despesa-data.png"));
}

// Typing in a grouping combo, without opening it first, fills its list and selects the
// label the letters begin; the list then drops down, and the next level appears.
TEST(TelaComparativoDespesa, TypingInAGroupingComboSelectsFromItsList)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    QComboBox *nivel1 = s.CboAgrupa[0];
    ASSERT_EQ(nivel1->count(), 0);
    comoUsuario::teclas(nivel1, QStringLiteral("F"));
    EXPECT_EQ(nivel1->currentText(), QStringLiteral("Função"));
    EXPECT_EQ(nivel1->count(), 31);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nivel1->view()->isVisible(); }));
    salva(*nivel1->view()->window(), "comparativo-despesa-agrupa-digitado");
    comoUsuario::tecla(nivel1->view(), Qt::Key_Escape);
    EXPECT_TRUE(s.CboAgrupa[1]->isVisible());
    // The next level offers what level 1 did not take.
    QComboBox *nivel2 = s.CboAgrupa[1];
    comoUsuario::teclas(nivel2, QStringLiteral("S"));
    EXPECT_EQ(nivel2->currentText(), QStringLiteral("SubFunção"));
    EXPECT_FALSE(itens(nivel2).contains(QStringLiteral("Função")));
    comoUsuario::tecla(nivel2->view(), Qt::Key_Escape);
    EXPECT_TRUE(s.CboAgrupa[2]->isVisible());
}

// The STN source edit carries the exercise's source mask (2023: "9.999"): "_" in the
// unfilled places, digits only; the code goes to the report with its dots and a blank in
// each place left unfilled.
TEST(TelaComparativoDespesa, SourceEditCarriesTheSourceMask)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.540', 'Transferencias do FUNDEB');"));
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    comoUsuario::escolheAba(s.RzPageControl1, 2);
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 4);
    EXPECT_EQ(s.EdFonteSTN->inputMask(), QStringLiteral("0.000;_"));
    EXPECT_EQ(s.EdFonteSTN->displayText(), QStringLiteral("_.___"));
    EXPECT_TRUE(s.FonteSTNDigitada().trimmed().startsWith(QLatin1Char('.')));
    comoUsuario::tecla(s.EdFonteSTN, Qt::Key_Home);
    comoUsuario::teclas(s.EdFonteSTN, QStringLiteral("1a5 4"));
    EXPECT_EQ(s.EdFonteSTN->displayText(), QStringLiteral("1.54_"));
    EXPECT_EQ(s.FonteSTNDigitada(), QStringLiteral("1.54 "));
    salva(s, "comparativo-despesa-fonte-mascara");
    comoUsuario::teclas(s.EdFonteSTN, QStringLiteral("0"));
    EXPECT_EQ(s.FonteSTNDigitada(), QStringLiteral("1.540"));
    // A code of the registry, left: the STN source list is emptied of checks and disabled.
    comoUsuario::tecla(s.EdFonteSTN, Qt::Key_Tab);
    EXPECT_FALSE(s.ckFonte_STN->isEnabled());
    EXPECT_TRUE(t.ui.calls().isEmpty());
}

namespace {

// The scripted answers, noting at each box whether the signature document was already in
// the document store.
class UiQueOlhaAssinatura : public ScriptedUi
{
public:
    UiQueOlhaAssinatura(TContexto &ctx, InstalacaoTeste &inst)
        : ScriptedUi(ctx)
        , m_inst(inst)
    { }
    platform::ui::Button message(const platform::ui::MessageRequest &pedido) override
    {
        assinaturaAntes << m_inst.exercicio
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES "
                                                      "WHERE NOMEARQUIVO = 'ASSINATURA_RELATORIO.XML'"))
                               .toInt();
        return ScriptedUi::message(pedido);
    }
    QList<int> assinaturaAntes;

private:
    InstalacaoTeste &m_inst;
};

} // namespace

// Scope "Grupo" with a group that holds no entity: the signatures are looked at (their
// document made) before the box "Nenhuma Empresa foi Encontrada..." shows, and every entity
// prints.
TEST(TelaComparativoDespesa, SignaturesBeforeTheEmptyGroupBox)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (2, 1, 8, 'VAZIO');\n"
                       "DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = 'ASSINATURA_RELATORIO.XML';"));
    QString log;
    UiQueOlhaAssinatura ui(a.ctx, a.inst);
    TfrmconsolidacaoDespesaCat1 s(a.ctx, a.relatorios.get(), Tela::servicos(a, log));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.ArquivoImpressao = a.pdf();
    comoUsuario::pressiona(s.REntidade->button(2));
    comoUsuario::digita(s.edgrupo, QStringLiteral("8"));
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    ui.answerMessage(Button::Ok);
    comoUsuario::pressiona(s.BtnImprimir);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
    EXPECT_EQ(ui.assinaturaAntes, QList<int>{1});
    EXPECT_TRUE(textoDoPdf(a.pdf()).contains(QStringLiteral("TOTAL 1.900,00")));
}

namespace {

int indiceBanda(const printing::Layout &l, printing::TipoBanda tipo, const QString &grupo = QString())
{
    for (int i = 0; i < l.bandas.size(); ++i)
        if (l.bandas.at(i).tipo == tipo && l.bandas.at(i).grupo == grupo)
            return i;
    return -1;
}

QStringList itensDe(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

// "&Layout " hands the layout manager the report's design data (every field, no row): the
// designer's break-field list and its new-field lists are filled. A layout made there with
// the ficha's committed percentage and the mayor's name, marked as default, is what the
// next print uses.
TEST(TelaComparativoDespesa, LayoutButtonDesignerAddsFieldsThatPrint)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral("UPDATE TABEMPRESA SET NOME_AUTORID = 'JOSE DA SILVA PREFEITO';"));
    QString log;
    auto servicos = Tela::servicos(a, log);
    servicos.abreGerenciadorLayout = [&a](QWidget *, TdmConsolidacaoCategoria &dados) {
        a.relatorios->AbrirGerenciadorLayout(QStringLiteral("frmconsolidacaoDespesaCat1"), QString(), dados.Relatorio,
                                             dados.Relatorio);
    };
    ScriptedUi ui(a.ctx);
    TfrmconsolidacaoDespesaCat1 s(a.ctx, a.relatorios.get(), servicos);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));

    const printing::Layout &l = s.Dados().Relatorio.layout;
    const int bandaFicha = indiceBanda(l, printing::TipoBanda::CabecalhoGrupo, QStringLiteral("grupo12"));
    const int bandaResumo = indiceBanda(l, printing::TipoBanda::Resumo);
    ASSERT_GE(bandaFicha, 0);
    ASSERT_GE(bandaResumo, 0);
    QStringList quebras, principais, cargos, pipelines;
    QString percentual, prefeito;
    ui.answerInput(true, QStringLiteral("Com percentual e prefeito"));
    ui.answerModal([&](QWidget &w) {
        auto &d = dynamic_cast<TFDesignerLayout &>(w);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        quebras = itensDe(d.cbQuebra);
        pipelines = itensDe(d.cbPipelineNovo);
        principais = itensDe(d.cbCampoNovo);
        testsupport::clicaBanda(d, bandaFicha);
        comoUsuario::escolhe(d.cbCampoNovo, QStringLiteral("PERC_EMPATUAL_DOTAC"));
        comoUsuario::pressiona(d.btnAdicionaCampo);
        percentual = d.lblComponente->text();
        testsupport::digitaMedida(d.spX, QStringLiteral("62"));
        testsupport::digitaMedida(d.spLargura, QStringLiteral("18"));
        testsupport::clicaBanda(d, bandaResumo);
        comoUsuario::escolhe(d.cbPipelineNovo, d.cbPipelineNovo->findData(QStringLiteral("ppDBPipeline6")));
        cargos = itensDe(d.cbCampoNovo);
        comoUsuario::escolhe(d.cbCampoNovo, QStringLiteral("NOME_AUTORIDADE"));
        comoUsuario::pressiona(d.btnAdicionaCampo);
        prefeito = d.lblComponente->text();
        testsupport::digitaMedida(d.spX, QStringLiteral("40"));
        testsupport::digitaMedida(d.spY, QStringLiteral("1"));
        testsupport::digitaMedida(d.spLargura, QStringLiteral("50"));
        EXPECT_TRUE(testsupport::clicaComponente(d, percentual));
        salva(d, "comparativo-despesa-designer-novo-campo");
        comoUsuario::pressiona(d.btnFechar);
        return d.result();
    });
    ui.answerMessage(Button::Yes); // "Deseja Salvar as Alterações..."

    bool dadosDeDesenho = false;
    int linhasDeDesenho = -1;
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *g = qobject_cast<TFRelatorio *>(w);
            if (!g || !g->isVisible())
                continue;
            relogio.stop();
            dadosDeDesenho = s.Dados().query2().isActive();
            linhasDeDesenho = s.Dados().query2().recordCount();
            comoUsuario::pressiona(g->BtnNovo);
            EXPECT_EQ(g->lvRelatorios->topLevelItemCount(), 1);
            comoUsuario::clicaCelula(g->lvRelatorios, g->lvRelatorios->indexFromItem(g->lvRelatorios->topLevelItem(0)));
            comoUsuario::pressiona(g->BtnAlterar);
            comoUsuario::pressiona(g->BtnPadrao);
            salva(*g, "comparativo-despesa-gerenciador");
            comoUsuario::pressiona(g->btnSair);
        }
    });
    relogio.start();
    comoUsuario::pressiona(s.BtnLayout);
    EXPECT_TRUE(dadosDeDesenho);
    EXPECT_EQ(linhasDeDesenho, 0);
    EXPECT_FALSE(s.Dados().query2().isActive()); // closed again after the manager
    for (const char *c : {"FUNCAO", "SUBFUNCAO", "FICHA", "EMPATUAL", "PERC_EMPATUAL_DOTAC", "ALTERACAOMAISMES"}) {
        EXPECT_TRUE(quebras.contains(QString::fromLatin1(c))) << c;
        EXPECT_TRUE(principais.contains(QString::fromLatin1(c))) << c;
    }
    EXPECT_TRUE(pipelines.contains(QStringLiteral("ppDBPipeline6")));
    EXPECT_TRUE(cargos.contains(QStringLiteral("NOME_AUTORIDADE")));
    EXPECT_TRUE(cargos.contains(QStringLiteral("CPF_ADMIN3")));
    EXPECT_EQ(percentual, QStringLiteral("dbPERC_EMPATUAL_DOTAC"));
    EXPECT_EQ(prefeito, QStringLiteral("dbNOME_AUTORIDADE"));
    const printing::Layout guardado = printing::FormatoLayout::le(
        a.inst.exercicio.scalar(QStringLiteral("SELECT LAYOUT FROM RB_RELATORIOS WHERE PADRAO = 'S'")).toByteArray());
    ASSERT_NE(guardado.componente(QStringLiteral("dbNOME_AUTORIDADE")), nullptr);
    EXPECT_EQ(guardado.componente(QStringLiteral("dbNOME_AUTORIDADE"))->pipeline, QStringLiteral("ppDBPipeline6"));

    // The next print takes the stored default: the percentage on each ficha's line
    // (700 of 1.200, 200 of 400, 120 of 300) and the mayor under the total.
    s.ArquivoImpressao = a.pdf();
    comoUsuario::digita(s.datainicial, QStringLiteral("01062023"));
    comoUsuario::digita(s.datafinal, QStringLiteral("30062023"));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    comoUsuario::pressiona(s.BtnImprimir);
    const QString texto = textoDoPdf(a.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("FICHA 1 3.3.90.30.00 58,33 1.200,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FICHA 2 3.1.90.11.00 50,00 400,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FICHA 3 3.3.90.39.00 40,00 300,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("JOSE DA SILVA PREFEITO"))) << texto.toStdString();
    // The printout's picture, for review.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-singlefile"), a.pdf(),
             testsupport::pastaCapturas() + QStringLiteral("/comparativo-despesa-campos-novos")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage pagina(testsupport::pastaCapturas() + QStringLiteral("/comparativo-despesa-campos-novos.png"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.width(), pagina.height()); // landscape
}

// The Tab key follows the screen from the period on: the general page from top to bottom,
// the grouping column, the buttons ("Layout" at the left, "Imprimir" and "Cancelar" at
// the right, as on the revenue screen), then the title bar's log button and the tabs; the
// screen opens with the focus on the first date. A scope's panel joins the walk where it
// shows.
TEST(TelaComparativoDespesa, TabSegueATelaDesdeAsDatas)
{
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    EXPECT_EQ(s.focusWidget(), s.datainicial);
    const QStringList nomes = testsupport::palavras(
        "datainicial datafinal Edit1 REntidade0 REntidade1 REntidade2 editempresa SpeedButton4 edgrupo spGrupo CbClassZOLV CbClassMSC chprocessado ckIntra ckReserva ckPessoal CboAgrupa1 CboAgrupa2 btngrupo chFicha chDestaque BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1");
    EXPECT_EQ(
        testsupport::cadeiaDeTab(s.datainicial, nomes),
        testsupport::palavras(
            "datainicial datafinal Edit1 REntidade0 REntidade1 REntidade2 CbClassZOLV CbClassMSC chprocessado ckIntra ckPessoal CboAgrupa1 btngrupo chFicha chDestaque BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1"));
    // The scope clicked: from then on Tab stops at the scope's buttons once, on the one
    // clicked (the others are reached with the arrow keys).
    comoUsuario::pressiona(s.REntidade->button(1));
    comoUsuario::escolhe(s.CboAgrupa[0], QStringLiteral("Função"));
    ASSERT_TRUE(s.CboAgrupa[1]->isVisible());
    EXPECT_EQ(
        testsupport::cadeiaDeTab(s.datainicial, nomes),
        testsupport::palavras(
            "datainicial datafinal Edit1 REntidade1 editempresa SpeedButton4 CbClassZOLV CbClassMSC chprocessado ckIntra ckPessoal CboAgrupa1 CboAgrupa2 btngrupo chFicha chDestaque BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1"));
    // The page "Despesa" from its top, and the inner page "Vínculo" of "Fonte / Vínculo".
    const QStringList outras = nomes
                               + testsupport::palavras("edlocal cbFuncional cbCatecEcon cbCatecSTN "
                                                       "RzPgCtrolFiltrosFonteVinc ckVinculo SpeedButton1 edVingrupo "
                                                       "edVinCodigo btnconsultaPre");
    comoUsuario::escolheAba(s.RzPageControl1, 1);
    EXPECT_EQ(testsupport::cadeiaDeTab(s.edlocal, outras),
              testsupport::palavras("edlocal cbFuncional cbCatecEcon cbCatecSTN CboAgrupa1 CboAgrupa2 btngrupo chFicha "
                                    "chDestaque BtnLayout BtnImprimir btncancel btnLogImp RzPageControl1"));
    comoUsuario::escolheAba(s.RzPageControl1, 2);
    comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, 3);
    EXPECT_EQ(testsupport::cadeiaDeTab(s.SpeedButton1, outras),
              testsupport::palavras("SpeedButton1 ckVinculo edVingrupo edVinCodigo btnconsultaPre CboAgrupa1 "
                                    "CboAgrupa2 btngrupo chFicha chDestaque BtnLayout BtnImprimir btncancel btnLogImp "
                                    "RzPageControl1 RzPgCtrolFiltrosFonteVinc"));
    comoUsuario::escolheAba(s.RzPageControl1, 0);
    // The period at the top of the page, the grouping column beside the pages.
    EXPECT_LT(s.datainicial->mapTo(&s, QPoint()).y(), s.Edit1->mapTo(&s, QPoint()).y());
    EXPECT_LT(s.Edit1->mapTo(&s, QPoint()).y(), s.REntidade->button(0)->mapTo(&s, QPoint()).y());
    EXPECT_GT(s.CboAgrupa[0]->mapTo(&s, QPoint()).x(), s.RzPageControl1->geometry().right());
    EXPECT_LT(s.BtnLayout->x(), s.BtnImprimir->x());
    EXPECT_LT(s.BtnImprimir->x(), s.btncancel->x());
    EXPECT_TRUE(s.BtnImprimir->isDefault());
    EXPECT_FALSE(s.BtnLayout->isDefault());
    salva(s, "comparativo-despesa-ordem");
}

namespace {

QString nomeDe(int tamanho)
{
    QString s;
    for (int i = 1; s.size() < tamanho; ++i)
        s += QStringLiteral("MUNICIPIO DE SAO JOAO BATISTA DO GLORIA %1 ").arg(i);
    return s.left(tamanho - 3) + QStringLiteral("FIM");
}

// Pending layouts and resizes done.
void assenta()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The screen's plain check boxes take the suite's restyled look (the restyler's box, as a
// plain box alone in a window draws it: a frame in the check border colour, a light face,
// a green tick), while "Mostrar Fichas" and "Destacar Agrupamento" are the owner-drawn box
// (filled green when checked): two looks on one screen.
TEST(TelaComparativoDespesa, CaixasSimplesNoEstiloDaSuiteESoAsDuasDesenhadas)
{
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    Ambiente a;
    Tela t(a);
    TfrmconsolidacaoDespesaCat1 &s = t.tela;
    QWidget sozinha;
    auto *referencia = new QCheckBox(QStringLiteral("Referência"), &sozinha);
    const auto doEstilo = [&](bool marcada) {
        referencia->setChecked(marcada);
        return testsupport::caixaDe(referencia);
    };
    const QImage marcada = doEstilo(true), desmarcada = doEstilo(false);
    ASSERT_EQ(marcada.pixelColor(0, 6), xpCor("clCheckBorder"));
    assenta();
    const QList<QCheckBox *> caixas = s.findChildren<QCheckBox *>();
    EXPECT_GE(caixas.size(), 8);
    // Each box clicked on its page; one this exercise does not show (no user reaches it) is
    // marked by the program, for its look.
    for (QCheckBox *c : caixas) {
        SCOPED_TRACE(c->objectName().toStdString());
        comoUsuario::mostraPaginaDe(c);
        const bool alcancavel = comoUsuario::inalcancavel(c).isEmpty();
        const auto poe = [&](bool marca) {
            if (alcancavel)
                comoUsuario::marca(c, marca);
            else
                c->setChecked(marca);
        };
        poe(true);
        EXPECT_EQ(testsupport::caixaDe(c), marcada);
        poe(false);
        EXPECT_EQ(testsupport::caixaDe(c), desmarcada);
    }
    comoUsuario::escolheAba(s.RzPageControl1, 0);
    comoUsuario::marca(s.ckIntra, true);
    for (TEvCheckBox *c : {s.chFicha, s.chDestaque}) {
        SCOPED_TRACE(c->objectName().toStdString());
        ASSERT_TRUE(c->Checked());
        const QImage caixa
            = c->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(c->origemCaixa(), QSize(13, 13)));
        EXPECT_EQ(caixa.pixelColor(2, 2), QColor(0x00, 0x80, 0x00));
        EXPECT_NE(caixa, marcada);
    }
    salva(s, "comparativo-despesa-caixas");
}

// A name shown beside its code is cut with "…" to its label's room and shown whole as the
// label's tip: with the longest names the registries hold (entity 250 characters, entity
// group 100, application codes 255, sources up to 300) the screen is as wide as with short
// ones, at each step.
TEST(TelaComparativoDespesa, NomesLongosNaoAlarganATela)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '101', 'EDUCACAO');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME)"
        " VALUES (1, 1, '101', '001', 'FUNDEB');\n"
        "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.540', 'Transferencias do FUNDEB');\n"
        "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
        " VALUES (1, 1, '001', '0001', 'RECURSOS PROPRIOS');\n"
        "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (1, 1, '001', 'DO EXERCICIO');\n"
        "COMMIT;\n"));
    const auto mede = [&](bool longos) {
        Tela t(a);
        TfrmconsolidacaoDespesaCat1 &s = t.tela;
        const char *sufixo = longos ? "longos" : "curtos";
        assenta();
        QList<int> larguras{s.width()};
        const auto passo = [&](const char *nome) {
            assenta();
            larguras << s.width();
            salva(s, (std::string("comparativo-despesa-nomes-") + sufixo + "-" + nome).c_str());
        };
        comoUsuario::pressiona(s.REntidade->button(1));
        comoUsuario::digita(s.editempresa, QStringLiteral("1"));
        passo("entidade");
        comoUsuario::pressiona(s.REntidade->button(2));
        comoUsuario::digita(s.edgrupo, QStringLiteral("7"));
        passo("grupo");
        comoUsuario::escolheAba(s.RzPageControl1, 2);
        for (int i = 0; i < s.RzPgCtrolFiltrosFonteVinc->count(); ++i) {
            comoUsuario::escolheAba(s.RzPgCtrolFiltrosFonteVinc, i);
            passo(("fonte" + std::to_string(i)).c_str());
        }
        if (longos) {
            for (QLabel *l : {s.LABELEMPRESA, s.LBLGRUPO}) {
                SCOPED_TRACE(l->objectName().toStdString());
                auto *rotulo = qobject_cast<TRotuloNome *>(l);
                if (!rotulo) {
                    ADD_FAILURE() << "not a name label";
                    continue;
                }
                EXPECT_TRUE(rotulo->text().endsWith(QStringLiteral("FIM")));
                EXPECT_TRUE(rotulo->cortado());
                EXPECT_TRUE(rotulo->textoMostrado().endsWith(QStringLiteral("…")));
                EXPECT_TRUE(rotulo->text().startsWith(rotulo->textoMostrado().chopped(1)));
                comoUsuario::escolheAba(s.RzPageControl1, 0);
                comoUsuario::pressiona(s.REntidade->button(l == s.LABELEMPRESA ? 1 : 2));
                assenta();
                EXPECT_TRUE(rotulo->isVisible());
                EXPECT_LE(rotulo->mapTo(&s, QPoint(rotulo->width(), 0)).x(), s.width());
                QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), rotulo->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(rotulo, &dica);
                EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }, 2000));
                EXPECT_EQ(QToolTip::text(), rotulo->text());
                QToolTip::hideText();
            }
            EXPECT_EQ(s.LABELEMPRESA->text().size(), 250);
            EXPECT_EQ(s.LBLGRUPO->text().size(), 100);
        } else {
            EXPECT_EQ(s.LABELEMPRESA->text(), QStringLiteral("PREFEITURA DE LAVRAS"));
            const auto *rotulo = qobject_cast<TRotuloNome *>(s.LABELEMPRESA);
            EXPECT_TRUE(rotulo && !rotulo->cortado());
        }
        return larguras;
    };
    const QList<int> curtos = mede(false);
    a.inst.exercicio.runSql(QStringLiteral("UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 1;\n"
                                           "UPDATE TABEMPGRUPO SET DESCRICAO = '%2';\n"
                                           "UPDATE VINGRUPO SET VINGRUPONOME = '%3';\n"
                                           "UPDATE VINCODIGO SET VINCODIGONOME = '%3';\n"
                                           "UPDATE FONTE_STN SET NOME = '%4';\n"
                                           "UPDATE FONCODIGO SET FONCODIGODESC = '%3';\n"
                                           "UPDATE FONGRUPO SET FONGRUPODESC = '%1';\n"
                                           "COMMIT;\n")
                                .arg(nomeDe(250), nomeDe(100), nomeDe(255), nomeDe(300)));
    const QList<int> longos = mede(true);
    EXPECT_EQ(longos, curtos);
    for (int l : longos)
        EXPECT_EQ(l, curtos.first());
    EXPECT_LE(curtos.first(), 1000);
}
