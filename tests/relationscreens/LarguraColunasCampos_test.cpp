// The field relation screen and its pickers with the longest values their columns hold: every
// cell reads whole, in the bold of the selected row too, and the picker's group names read
// whole without scrolling. Each grid's picture is saved for a person to look at.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "relationscreens/FCampos.h"
#include "relationscreens/FCampos2021.h"
#include "relationscreens/FCampos2025.h"
#include "relationscreens/FRelacionaMERAX.h"

#include "../relations/CamposFixture.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A ficha of function 12 whose every text is as long as its field holds (the functional
// classification of 21 characters, the names of 60 and more, the descriptions of the source).
void fichaLonga(CamposFixture &f)
{
    const QString nome60 = QStringLiteral("MATERIAL DE CONSUMO PARA MANUTENÇÃO DAS ESCOLAS MUNICIPAIS Ô");
    const QString desc250
        = QString(QStringLiteral("RECURSOS DESTINADOS À MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO ").repeated(5))
              .left(250);
    f.inst.exercicio.runSql(
        QStringLiteral(
            "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (30, 1, '3.3.90.39.99', '%1');\n"
            "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (30, 1, '999', '%2');\n"
            "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
            " VALUES (30, 1, '999', '9999', '%2');\n"
            "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
            " VALUES (30, 1, '999', '9999', 'X', 'EDUCAÇÃO: MANUTENÇÃO E DESENVOLVIMENTO W');\n"
            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN,"
            " COMPFR_STN, FONINDUSO, EXTRA, CATEC, CFPRO, CODLO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC,"
            " FK_TABACAO) VALUES (30, 1, 99999, 1, '12', '365', 'CR', '2.540.9999', 32767, 9, 'N', '3.3.90.39.99',"
            " '12.365.0003.2088.0000', '02010101', '999', '9999', '999', '9999', 9999999999999999.99, 1);\n")
            .arg(nome60, desc250));
}

int margens(const QTableView *g) { return 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1); }

// The cells of the grid that do not read whole in the bold of the selected row.
QStringList cortadas(QTableView *g)
{
    QFont negrito = g->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    QStringList falhas;
    QAbstractItemModel *m = g->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString texto = m->data(m->index(r, c)).toString();
            if (fm.elidedText(texto, Qt::ElideRight, g->columnWidth(c) - margens(g)) != texto)
                falhas << QStringLiteral("%1 [%2] em %3 px").arg(texto).arg(c).arg(g->columnWidth(c));
        }
    }
    return falhas;
}

void salva(QWidget *w, const QString &nome)
{
    w->grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// The screen of the exercise with the long ficha; the row of that ficha selected by a click.
void telaComFichaLonga(CamposFixture &f, TFRelacionaMERAX &tela, const QString &nome)
{
    fichaLonga(f);
    ASSERT_TRUE(comoUsuario::ativa(tela));
    int linha = -1;
    for (int i = 0; i < tela.cdsDespesa.recordCount(); ++i)
        if (tela.cdsDespesa.recordAt(i).value(QStringLiteral("FICHA")).toInt() == 99999)
            linha = i;
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(comoUsuario::clicaCelula(tela.DBGrid1, linha, 1));
    EXPECT_EQ(tela.cdsDespesa.value(QStringLiteral("FICHA")).toInt(), 99999);
    EXPECT_EQ(tela.cdsDespesa.value(QStringLiteral("CFPRO")).toString(), QStringLiteral("12.365.0003.2088.0000"));
    salva(&tela, nome);
    EXPECT_EQ(cortadas(tela.DBGrid1), QStringList());
}

// The group names read whole in the group grid as it stands, not scrolled.
void gruposInteiros(QTableView *g, const QString &nome)
{
    SCOPED_TRACE(nome.toStdString());
    ASSERT_GT(g->model()->rowCount(), 0);
    salva(g->window(), nome);
    EXPECT_EQ(cortadas(g), QStringList());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << "the names are read only by scrolling";
    const int direita = g->columnViewportPosition(0) + g->columnWidth(0);
    EXPECT_LE(direita, g->viewport()->width());
}

// The row of the grid whose first column holds the longest text.
int linhaMaisLonga(const QTableView *grade)
{
    int maior = 0;
    for (int i = 1; i < grade->model()->rowCount(); ++i)
        if (grade->model()->index(i, 0).data().toString().size()
            > grade->model()->index(maior, 0).data().toString().size())
            maior = i;
    return maior;
}

// The catalogue of the exercise (no row longer than the program's own): the picker within the
// screen, its subgroup and field grids showing their rows and columns whole, without scrolling.
void inteiraNaTela(TFCampos2021 &p)
{
    const QRect area = p.screen()->availableGeometry();
    EXPECT_LE(p.width(), area.width());
    EXPECT_LE(p.height(), area.height());
    for (QTableView *g : {p.DBGrid2, p.DBGrid1}) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << "the columns are read only by scrolling";
        const int ultima = g->model()->columnCount() - 1;
        EXPECT_LE(g->columnViewportPosition(ultima) + g->columnWidth(ultima), g->viewport()->width());
    }
    // Every subgroup of the group with the most (group 1: seven) without scrolling.
    ASSERT_TRUE(comoUsuario::clicaCelula(p.DBGrid3, 0, 0));
    EXPECT_GE(p.DBGrid2->model()->rowCount(), 7);
    EXPECT_FALSE(p.DBGrid2->verticalScrollBar()->isVisible()) << "the subgroups are read only by scrolling";
    p.grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + p.objectName() + QStringLiteral("-inteira.png"));
}

} // namespace

// The grid of the screen, from 2021: the long ficha's row reads whole, the functional
// classification of 21 characters too; then F2 on it opens the picker, whose groups read whole.
TEST(LarguraColunasCampos, EveryCellAndEveryGroupReadsWholeFrom2021)
{
    CamposFixture f(2023);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    telaComFichaLonga(f, tela, QStringLiteral("LarguraColunasCampos-2023"));

    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFCampos2021 &>(w);
        EXPECT_TRUE(comoUsuario::ativa(p));
        // The longest group name stood on: its row is in bold.
        EXPECT_TRUE(comoUsuario::clicaCelula(p.DBGrid3, linhaMaisLonga(p.DBGrid3), 0));
        gruposInteiros(p.DBGrid3, QStringLiteral("LarguraColunasCampos-picker-2021"));
        EXPECT_EQ(cortadas(p.DBGrid2), QStringList());
        EXPECT_EQ(cortadas(p.DBGrid1), QStringList());
        inteiraNaTela(p);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2));
}

TEST(LarguraColunasCampos, EveryCellAndEveryGroupReadsWholeFrom2025)
{
    CamposFixture f(2025);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    telaComFichaLonga(f, tela, QStringLiteral("LarguraColunasCampos-2025"));

    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFCampos2025 &>(w);
        EXPECT_TRUE(comoUsuario::ativa(p));
        // Every group listed: the automatic filtering off.
        EXPECT_TRUE(comoUsuario::marca(p.chAuto, false));
        EXPECT_TRUE(comoUsuario::clicaCelula(p.DBGrid3, linhaMaisLonga(p.DBGrid3), 0));
        gruposInteiros(p.DBGrid3, QStringLiteral("LarguraColunasCampos-picker-2025"));
        EXPECT_EQ(cortadas(p.DBGrid2), QStringList());
        EXPECT_EQ(cortadas(p.DBGrid1), QStringList());
        inteiraNaTela(p);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2));
}

// Up to 2020 the picker's fields grid after a group click.
TEST(LarguraColunasCampos, EveryCellReadsWholeUpTo2020)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, CRECHE_PREESCOLA, EXCETO_FUNDEB, DESCRICAO)"
                       " VALUES (1, 1, '365', 'C', 'N', '%1');\n")
            .arg(QString(QStringLiteral("Educação Infantil - Creche - Manutenção das Unidades "))
                     .repeated(4)
                     .left(200)));
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    telaComFichaLonga(f, tela, QStringLiteral("LarguraColunasCampos-2020"));

    ui.answerModal([](QWidget &w) {
        auto &p = dynamic_cast<TFCampos &>(w);
        EXPECT_TRUE(comoUsuario::ativa(p));
        // Subfunction 365 of a day-care ficha: the day-care fields of the group.
        EXPECT_TRUE(comoUsuario::clica(p.findChild<QLabel *>(QStringLiteral("Label4"))));
        EXPECT_GT(p.DBGrid1->model()->rowCount(), 0);
        salva(&p, QStringLiteral("LarguraColunasCampos-picker-2020"));
        EXPECT_EQ(cortadas(p.DBGrid1), QStringList());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2));
}
