// The steps of usuario/ComoUsuario.h that hold a button or a key, click with keys held, leave an edit
// where the screen may take the focus back, bring a control's page to the front and take a
// combo box's entry: each taken where a user's hand gets, refused, naming why, where it does
// not, and failing where its effect does not show.
#include "AmbienteTeste.h"
#include "usuario/ComoUsuario.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A control that notes the keys held with each press of the mouse.
class Sensor : public QWidget
{
public:
    using QWidget::QWidget;
    QList<Qt::KeyboardModifiers> toques;

protected:
    void mousePressEvent(QMouseEvent *e) override { toques << e->modifiers(); }
};

// A window with a button, a sensor and an edit, shown and active.
struct Janela
{
    Janela()
    {
        auto *l = new QVBoxLayout(&w);
        botao = new QPushButton(u"Gravar"_s, &w);
        botao->setObjectName(u"btnGravar"_s);
        sensor = new Sensor(&w);
        sensor->setObjectName(u"sensor"_s);
        sensor->setMinimumSize(40, 20);
        edit = new QLineEdit(&w);
        edit->setObjectName(u"edCodigo"_s);
        proximo = new QLineEdit(&w);
        for (QWidget *c : {static_cast<QWidget *>(botao), static_cast<QWidget *>(sensor), static_cast<QWidget *>(edit),
                           static_cast<QWidget *>(proximo)})
            l->addWidget(c);
        EXPECT_TRUE(comoUsuario::ativa(w));
    }
    QWidget w;
    QPushButton *botao;
    Sensor *sensor;
    QLineEdit *edit;
    QLineEdit *proximo;
};

} // namespace

TEST(ComoUsuario, BotaoSeguradoESoltoOndeAMaoAlcanca)
{
    Janela j;
    QSignalSpy cliques(j.botao, &QPushButton::clicked);
    const QPoint meio = j.botao->rect().center();
    ASSERT_TRUE(comoUsuario::segura(j.botao, meio));
    EXPECT_TRUE(j.botao->isDown());
    EXPECT_EQ(cliques.size(), 0);
    ASSERT_TRUE(comoUsuario::solta(j.botao, meio));
    EXPECT_FALSE(j.botao->isDown());
    EXPECT_EQ(cliques.size(), 1);
    // Nothing held: nothing to let go.
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::solta(j.botao, meio, falhas));
    EXPECT_EQ(falhas, QStringList{u"no mouse button is held down to let go on btnGravar"_s});
    EXPECT_EQ(cliques.size(), 1);
}

TEST(ComoUsuario, TeclaSeguradaESoltaOndeEstaOFoco)
{
    Janela j;
    QSignalSpy cliques(j.botao, &QPushButton::clicked);
    ASSERT_TRUE(comoUsuario::seguraTecla(j.botao, Qt::Key_Space));
    EXPECT_TRUE(j.botao->hasFocus());
    EXPECT_TRUE(j.botao->isDown());
    // The key goes where the focus is.
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::soltaTecla(j.edit, Qt::Key_Space, falhas));
    EXPECT_EQ(falhas, QStringList{u"the key is let go where the focus is, not on edCodigo"_s});
    EXPECT_TRUE(comoUsuario::soltaTecla(j.botao, Qt::Key_Space));
    EXPECT_FALSE(j.botao->isDown());
    EXPECT_EQ(cliques.size(), 1);
}

TEST(ComoUsuario, CliqueComTeclasSeguradas)
{
    Janela j;
    ASSERT_TRUE(comoUsuario::clicaCom(j.sensor, Qt::ControlModifier));
    ASSERT_TRUE(comoUsuario::clicaCom(j.sensor, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(j.sensor->toques,
              (QList<Qt::KeyboardModifiers>{Qt::ControlModifier, Qt::ShiftModifier | Qt::ControlModifier}));
}

// Each step on a control no user can reach: refused with the reason, and the control gets
// nothing.
TEST(ComoUsuario, PassosRecusadosOndeAMaoNaoChega)
{
    const struct
    {
        const char *passo;
        std::function<bool(Janela &, QStringList &)> da;
    } passos[] = {
        {"segura", [](Janela &j, QStringList &f) { return comoUsuario::segura(j.botao, QPoint(5, 5), f); }},
        {"clicaCom", [](Janela &j, QStringList &f) { return comoUsuario::clicaCom(j.botao, Qt::ControlModifier, f); }},
    };
    const struct
    {
        const char *como;
        std::function<void(Janela &)> poe;
        QString motivo;
    } casos[] = {
        {"hidden", [](Janela &j) { j.botao->hide(); }, u"btnGravar is not shown"_s},
        {"disabled", [](Janela &j) { j.botao->setEnabled(false); }, u"btnGravar is disabled"_s},
    };
    for (const auto &p : passos)
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(p.passo) + ", " + c.como);
            Janela j;
            QSignalSpy apertos(j.botao, &QPushButton::pressed);
            c.poe(j);
            QStringList falhas;
            EXPECT_FALSE(p.da(j, falhas));
            EXPECT_EQ(falhas, QStringList{c.motivo});
            EXPECT_EQ(apertos.size(), 0);
        }
    // A held button is let go only where the hand can get.
    Janela j;
    ASSERT_TRUE(comoUsuario::segura(j.botao, QPoint(5, 5)));
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::solta(j.botao, QPoint(5, j.botao->height() + 400), falhas));
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas.at(0).startsWith(u"the point (5, "_s)) << falhas.at(0).toStdString();
    EXPECT_TRUE(comoUsuario::solta(j.botao, QPoint(5, 5)));
}

// A check on leaving the edit that fails puts the focus back: digita counts that a step not
// taken, digitaESai leaves that to the screen; both type over what the edit held.
TEST(ComoUsuario, EditDeixadoComTabOndeATelaPodeVoltarOFoco)
{
    Janela j;
    QObject::connect(j.edit, &QLineEdit::editingFinished, j.edit, [&j] {
        if (j.edit->text() == u"9"_s)
            j.edit->setFocus();
    });
    j.edit->setText(u"antigo"_s);
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::digita(j.edit, u"9"_s, falhas));
    EXPECT_EQ(falhas, QStringList{u"the focus did not leave edCodigo"_s});
    EXPECT_EQ(j.edit->text(), u"9"_s);
    j.edit->setText(u"antigo"_s);
    EXPECT_TRUE(comoUsuario::digitaESai(j.edit, u"9"_s));
    EXPECT_EQ(j.edit->text(), u"9"_s);
    EXPECT_TRUE(j.edit->hasFocus());
    EXPECT_TRUE(comoUsuario::digitaESai(j.edit, u"ação"_s));
    EXPECT_EQ(j.edit->text(), u"ação"_s);
    EXPECT_TRUE(j.proximo->hasFocus());
    j.edit->setReadOnly(true);
    falhas.clear();
    EXPECT_FALSE(comoUsuario::digitaESai(j.edit, u"1"_s, falhas));
    EXPECT_EQ(falhas, QStringList{u"edCodigo takes no typing"_s});
}

// A control on a page of a page: both tabs clicked, the outer first; a disabled tab on the
// way refuses the step.
TEST(ComoUsuario, PaginaDoControleTrazidaPelasAbas)
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *fora = new QTabWidget(&w);
    fora->setObjectName(u"abasFora"_s);
    l->addWidget(fora);
    fora->addTab(new QWidget, u"Geral"_s);
    auto *dentro = new QTabWidget;
    dentro->setObjectName(u"abasDentro"_s);
    fora->addTab(dentro, u"Filtros"_s);
    dentro->addTab(new QWidget, u"Receita"_s);
    auto *pagina = new QWidget;
    auto *controle = new QLineEdit(pagina);
    dentro->addTab(pagina, u"Despesa"_s);
    ASSERT_TRUE(comoUsuario::ativa(w));
    ASSERT_EQ(fora->currentIndex(), 0);
    ASSERT_FALSE(comoUsuario::inalcancavel(controle).isEmpty());
    EXPECT_TRUE(comoUsuario::mostraPaginaDe(controle));
    EXPECT_EQ(fora->currentIndex(), 1);
    EXPECT_EQ(dentro->currentIndex(), 1);
    EXPECT_EQ(comoUsuario::inalcancavel(controle), QString());
    // Already in front: nothing to click.
    EXPECT_TRUE(comoUsuario::mostraPaginaDe(controle));

    comoUsuario::escolheAba(fora, 0);
    fora->setTabEnabled(1, false);
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::mostraPaginaDe(controle, falhas));
    EXPECT_EQ(falhas, QStringList{u"the tab \"Filtros\" of abasFora is disabled"_s});
    EXPECT_EQ(fora->currentIndex(), 0);
}

// A combo box whose screen empties it when a choice is made (a level of grouping cleared):
// the entry taken counts as chosen, as the box reported it; an entry it does not hold is
// refused with its list closed again.
TEST(ComoUsuario, EntradaDaCaixaEscolhidaMesmoQueATelaAEsvazie)
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *combo = new QComboBox(&w);
    combo->setObjectName(u"cbNivel"_s);
    combo->addItems({u"Poder"_s, QString(), u"Função"_s});
    l->addWidget(combo);
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo](const QString &texto) {
        if (texto.isEmpty()) {
            const QSignalBlocker bloqueio(combo);
            combo->clear();
        }
    });
    ASSERT_TRUE(comoUsuario::ativa(w));
    EXPECT_TRUE(comoUsuario::escolhe(combo, u"Função"_s));
    EXPECT_EQ(combo->currentText(), u"Função"_s);
    EXPECT_TRUE(comoUsuario::escolhe(combo, QString()));
    EXPECT_EQ(combo->count(), 0);
    combo->addItems({u"Poder"_s, u"Função"_s});
    QStringList falhas;
    EXPECT_FALSE(comoUsuario::escolhe(combo, u"Fonte"_s, falhas));
    EXPECT_EQ(falhas, QStringList{u"cbNivel has no entry \"Fonte\""_s});
    EXPECT_FALSE(combo->view()->isVisible());
}

// A refused step fails the running test at the line that took it, not inside the library,
// and names the control and why.
TEST(ComoUsuario, ARefusedStepFailsAtTheTestsOwnLine)
{
    Janela j;
    j.botao->hide();
    testing::TestPartResultArray falhas;
    int linha = 0;
    {
        testing::ScopedFakeTestPartResultReporter relator(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        linha = __LINE__ + 1;
        EXPECT_FALSE(comoUsuario::pressiona(j.botao));
    }
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas.GetTestPartResult(0).line_number(), linha);
    EXPECT_STREQ(falhas.GetTestPartResult(0).message(), "Failed\nbtnGravar is not shown");
}
