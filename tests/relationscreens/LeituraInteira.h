#pragma once
// What a user reads on the account relation screen, on every grid of both exercises: the
// two-line captions of the exchange buttons whole, and the relation and account codes whole
// at the longest their fields hold. Each grid's picture is saved for a person to look at.
#include "AmbienteTeste.h"
#include "PassosUsuario.h"

#include "relationscreens/FRelacionarContas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace leitura {

// The longest values the columns hold: codes of 25 characters (relation, revenue and
// deduction codes), a nature of 12, names of 60. The 13-character code is the one users met
// cut.
inline QString dados()
{
    const QString nome60 = QStringLiteral("RECEITA DE IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL");
    return QStringLiteral(
               "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.01.01', 'IPTU', 'A');\n"
               "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1112.50.01.01.00.00.00.01', '%1',"
               " 'A');\n"
               "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (1, 10, '1112.50.01.01',"
               " 'N', '1112500101');\n"
               "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (2, 99999,"
               " '1112.50.01.01.00.00.00.01', 'N', '8888888888888888888888888');\n"
               "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
               " VALUES (1, 10, '1112.50.01.01', '9511.50.01.01', '4951150101');\n"
               "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
               " VALUES (2, 99999, '1112.50.01.01.00.00.00.01', '9511.50.01.01.00.00.00.01',"
               " '8888888888888888888888888');\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
               " DESDOBRO, CONTA_MERAX) VALUES (1, '3.3.90.30.01', '%1', 'A', '3', '3', '90', '30', '01',"
               " '8888888888888888888888888');\n"
               "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
               " VALUES (1, 1, '12', '3', '3', '90', '30', '01', 'N');\n")
        .arg(nome60);
}

// The bands of rows of the button's picture that hold text (dark pixels off the border),
// each as the width its ink spans.
inline QList<int> linhasDeTexto(QPushButton *b)
{
    const QImage img = b->grab().toImage();
    QList<int> larguras;
    bool dentro = false;
    for (int y = 4; y < img.height() - 4; ++y) {
        int esquerda = img.width(), direita = -1;
        for (int x = 4; x < img.width() - 4; ++x)
            if (QColor(img.pixel(x, y)).lightness() < 110) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
        if (direita < 0) {
            dentro = false;
            continue;
        }
        if (!dentro)
            larguras.append(0);
        dentro = true;
        larguras.last() = std::max(larguras.last(), direita - esquerda + 1);
    }
    return larguras;
}

inline void botoesInteiros(TFRelacionarContas &tela, const QString &nome)
{
    for (QPushButton *b : {tela.BntImportar, tela.BntExportar, tela.BntImprimir}) {
        if (!b->isVisible())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        const QStringList linhas = b->text().split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.at(1), QStringLiteral("Relacionamento"));
        // Each line fits the room the button gives its caption.
        QStyleOptionButton opcao;
        opcao.initFrom(b);
        const QRect conteudo = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b);
        const QFontMetrics fm(b->font());
        for (const QString &l : linhas)
            EXPECT_LE(fm.horizontalAdvance(l), conteudo.width()) << l.toStdString();
        // The picture shows two lines, the second as wide as "Relacionamento" written out.
        const QList<int> tinta = linhasDeTexto(b);
        b->grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QLatin1Char('-') + b->objectName()
                       + QStringLiteral(".png"));
        ASSERT_EQ(tinta.size(), 2);
        EXPECT_GE(tinta.at(1), fm.horizontalAdvance(linhas.at(1)) - 4);
    }
}

// Every cell of the relation and the code columns reads whole in the bold the selected row
// is drawn in, on the current tab of the grid.
inline void codigosInteiros(QTableView *g, const QStringList &colunas, int linhasEsperadas)
{
    SCOPED_TRACE(g->objectName().toStdString());
    QAbstractItemModel *m = g->model();
    ASSERT_EQ(m->rowCount(), linhasEsperadas);
    QFont negrito = g->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    const int margens = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    EXPECT_FALSE(g->wordWrap()) << "a long value would wrap onto two lines";
    for (int c = 0; c < m->columnCount(); ++c) {
        if (!colunas.contains(m->headerData(c, Qt::Horizontal).toString()))
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString texto = m->data(m->index(r, c)).toString();
            EXPECT_EQ(fm.elidedText(texto, Qt::ElideRight, g->columnWidth(c) - margens), texto)
                << texto.toStdString() << " in a column of " << g->columnWidth(c);
        }
    }
}

// Each kind, each exercise tab: the picture with the longest row selected, then the checks.
inline void cadaGrade(TFRelacionarContas &tela, TipoRelacao tipo, const QString &nome)
{
    QTabWidget *abas = tipo == TipoRelacao::Receita   ? tela.RzPageControlR
                       : tipo == TipoRelacao::Despesa ? tela.RzPageControlD
                                                      : tela.RzPageControlA;
    QTableView *grades[3][2] = {{tela.DBGridR_BIM, tela.DBGridR_ANU},
                                {tela.DBGridD_BIM, tela.DBGridD_ANU},
                                {tela.DBGridDEDUZ, tela.DBGridDEDUZ_ANU}};
    // The description too: on one line, in the bold of the selected row.
    const QStringList colunas = {QStringLiteral("Código MERAX [F2]"), QStringLiteral("CÓDIGO"), QStringLiteral("FICHA"),
                                 QStringLiteral("DESCRIÇÃO")};
    for (int aba = 0; aba < 2; ++aba) {
        SCOPED_TRACE(aba == 0 ? "current exercise" : "next exercise");
        ASSERT_TRUE(abas->isTabVisible(aba));
        comoUsuario::escolheAba(abas, aba);
        QTableView *g = grades[int(tipo)][aba];
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->isVisible() && g->model()->rowCount() > 0; }));
        passos::clicaLinha(g, g->model()->rowCount() - 1);
        const QString arquivo = nome + (aba == 0 ? QStringLiteral("-atual") : QStringLiteral("-seguinte"));
        tela.grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + arquivo + QStringLiteral(".png"));
        codigosInteiros(g, colunas, tipo == TipoRelacao::Despesa ? 1 : 2);
        botoesInteiros(tela, arquivo);
    }
}

} // namespace leitura
