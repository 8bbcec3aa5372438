// F2 as the relation screens open, with no row clicked: the grid of the page shown has the
// focus on its first row, so the key the status bar names opens the picker for that row, on
// the account relation screens of both layouts (each kind, each exercise tab) and on the
// field relation screen of each exercise band.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "LeituraInteira.h"
#include "RelacaoTeste.h"
#include "relationscreens/FCamposMeraxBase.h"
#include "relationscreens/FListaCodigos.h"
#include "relationscreens/FRelacionaMERAX.h"
#include "relationscreens/FRelacionar.h"
#include "relationscreens/FRelacionar2021.h"

#include "../relations/CamposFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// F2 where the focus is: the grid must hold it, on its first row; the picker that opens
// names the first row's account.
void f2SemClicar(ScriptedUi &ui, QTableView *grade, const QString &contaEsperada)
{
    // The window's focus: where its keys go once it is the active window.
    QWidget *janela = grade->window();
    ASSERT_TRUE(QTest::qWaitFor([grade, janela] { return janela->focusWidget() == grade; }))
        << "the focus is on "
        << (janela->focusWidget() ? janela->focusWidget()->objectName().toStdString() : std::string("nothing"));
    EXPECT_EQ(grade->currentIndex().row(), 0);
    QString status;
    ui.answerModal([&status](QWidget &w) {
        if (auto *lista = dynamic_cast<TFListaCodigos *>(&w))
            status = lista->lblStatus->text();
        else
            status = QStringLiteral("picker of fields");
        return 0;
    });
    ASSERT_TRUE(comoUsuario::tecla(janela->focusWidget(), Qt::Key_F2));
    EXPECT_TRUE(status.startsWith(contaEsperada)) << status.toStdString();
}

QTabWidget *abasDoTipo(TFRelacionarContas &tela, TipoRelacao tipo)
{
    return tipo == TipoRelacao::Receita   ? tela.RzPageControlR
           : tipo == TipoRelacao::Despesa ? tela.RzPageControlD
                                          : tela.RzPageControlA;
}

QTableView *gradeDoTipo(TFRelacionarContas &tela, TipoRelacao tipo, int aba)
{
    QTableView *grades[3][2] = {{tela.DBGridR_BIM, tela.DBGridR_ANU},
                                {tela.DBGridD_BIM, tela.DBGridD_ANU},
                                {tela.DBGridDEDUZ, tela.DBGridDEDUZ_ANU}};
    return grades[int(tipo)][aba];
}

// The first row's account as the picker's status names it.
QString primeiraConta(TipoRelacao tipo)
{
    return tipo == TipoRelacao::Receita   ? QStringLiteral("1112.50.01.01 - ")
           : tipo == TipoRelacao::Despesa ? QStringLiteral("3.3.90.30.01 - ")
                                          : QStringLiteral("9511.50.01.01 - ");
}

template <class Tela> void cadaTipoECadaAba(RelacaoTeste &t, int ano)
{
    ScriptedUi ui(t.ctx);
    for (const TipoRelacao tipo : {TipoRelacao::Receita, TipoRelacao::Despesa, TipoRelacao::Deducao}) {
        SCOPED_TRACE(int(tipo));
        auto tela = std::make_unique<Tela>(t.ctx);
        tela->preparaTipo(tipo, ano);
        ASSERT_TRUE(comoUsuario::ativa(*tela));
        f2SemClicar(ui, gradeDoTipo(*tela, tipo, 0), primeiraConta(tipo));
        ASSERT_TRUE(comoUsuario::escolheAba(abasDoTipo(*tela, tipo), 1));
        f2SemClicar(ui, gradeDoTipo(*tela, tipo, 1), primeiraConta(tipo));
    }
}

} // namespace

TEST(F2AoAbrir, AccountRelationScreenUpTo2020)
{
    RelacaoTeste t(2020, QStringLiteral("MG"), leitura::dados(), true);
    t.seguinte->runSql(leitura::dados());
    t.escreveLista2020(QStringLiteral("MERAX_RECEITA_2016.XML"), {{u"4111"_s, u"IPTU"_s, u"#"_s}});
    t.escreveLista2020(QStringLiteral("MERAX_DESPESA_2020.XML"), {{u"3339030"_s, u"MATERIAL"_s, u"#"_s}});
    cadaTipoECadaAba<TFRelacionar>(t, 2020);
}

TEST(F2AoAbrir, AccountRelationScreenFrom2021)
{
    RelacaoTeste t(2023, QStringLiteral("MG"), leitura::dados(), true);
    t.seguinte->runSql(leitura::dados());
    t.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), {{1, u"1112500101"_s, u"IPTU"_s}});
    t.escreveLista(QStringLiteral("MERAX_DESPESA_2023.XML"), {{1, u"33903001"_s, u"MATERIAL"_s}});
    cadaTipoECadaAba<TFRelacionar2021>(t, 2023);
}

TEST(F2AoAbrir, FieldRelationScreen)
{
    for (const int ano : {2020, 2023, 2025}) {
        SCOPED_TRACE(ano);
        CamposFixture f(ano);
        ScriptedUi ui(f.ctx);
        TFRelacionaMERAX tela(f.ctx);
        ASSERT_TRUE(comoUsuario::ativa(tela));
        ASSERT_TRUE(QTest::qWaitFor([&tela] { return QApplication::focusWidget() == tela.DBGrid1; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("nothing"));
        EXPECT_EQ(tela.DBGrid1->currentIndex().row(), 0);
        QString subfuncao;
        ui.answerModal([&subfuncao](QWidget &w) {
            subfuncao = dynamic_cast<TFCamposMeraxBase &>(w).subFuncao;
            return 0;
        });
        ASSERT_TRUE(comoUsuario::tecla(QApplication::focusWidget(), Qt::Key_F2));
        EXPECT_EQ(subfuncao, tela.cdsDespesa.recordAt(0).text(QStringLiteral("SUBFUNCAO")));
        EXPECT_FALSE(subfuncao.isEmpty());
    }
}
