#include "Support.h"

#include "forms/Form.h"
#include "forms/FrmAguardeVista.h"
#include "forms/FrmFundo.h"
#include "forms/FrmFundo3.h"

#include <QApplication>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
void showAndHide(TForm &form)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Deliver what the window system queued for the show too, before hiding.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    form.hide();
}
} // namespace

TEST(FormBase, ReportsOnePageViewPerShowWithItsClassName)
{
    PageViewRecorder rec(QStringLiteral("joao"));
    TForm form(QStringLiteral("TFRelatorio"));
    form.defineAnalytics(&rec.acesso());
    showAndHide(form);
    auto hits = rec.hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].page, QStringLiteral("TFRelatorio"));
    EXPECT_EQ(hits[0].title, QStringLiteral("TFRelatorio"));
    EXPECT_EQ(hits[0].userId, QStringLiteral("joao"));

    showAndHide(form);
    EXPECT_EQ(rec.hits().size(), 2u);

    // The window system's own show (mapping, restore from minimised) is no new view.
    form.show();
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QApplication::instance()->notify(&form, &restored);
    form.hide();
    EXPECT_EQ(rec.hits().size(), 3u);
}

// Two contexts side by side: a form reports through the telemetry of the nearest form
// above it that has one (its context's main window), a form of neither reports nothing.
TEST(FormBase, EachFormReportsThroughItsOwnContextsTelemetry)
{
    PageViewRecorder ana(QStringLiteral("ana")), bia(QStringLiteral("bia"));
    TForm janelaAna(QStringLiteral("TfrmPrincipalMERAX")), janelaBia(QStringLiteral("TfrmPrincipalMERAX"));
    janelaAna.defineAnalytics(&ana.acesso());
    janelaBia.defineAnalytics(&bia.acesso());
    auto *telaAna = new TForm(QStringLiteral("TFRelatorio"), &janelaAna);
    auto *painel = new QWidget(&janelaBia);
    auto *telaBia = new TForm(QStringLiteral("TFrmVinculo"), painel);
    TForm solta(QStringLiteral("TfrmRecursos"));
    showAndHide(*telaAna);
    showAndHide(*telaBia);
    showAndHide(solta);
    auto hitsAna = ana.hits(), hitsBia = bia.hits();
    ASSERT_EQ(hitsAna.size(), 1u);
    EXPECT_EQ(hitsAna[0].page, QStringLiteral("TFRelatorio"));
    EXPECT_EQ(hitsAna[0].userId, QStringLiteral("ana"));
    ASSERT_EQ(hitsBia.size(), 1u);
    EXPECT_EQ(hitsBia[0].page, QStringLiteral("TFrmVinculo"));
    EXPECT_EQ(hitsBia[0].userId, QStringLiteral("bia"));
    EXPECT_EQ(solta.analyticsEmVigor(), nullptr);
}

TEST(FormBase, ClassNameComesFromTheClassUnlessGiven)
{
    TFrmFundo3 fundo;
    TfrmAguardeVista aguarde;
    EXPECT_EQ(fundo.FormClassName(), QStringLiteral("TFrmFundo3"));
    EXPECT_EQ(aguarde.FormClassName(), QStringLiteral("TfrmAguardeVista"));
    EXPECT_EQ(TForm(QStringLiteral("TfrmPrincipalMERAX")).FormClassName(), QStringLiteral("TfrmPrincipalMERAX"));
}

TEST(FormBase, ExcludedClassesDoNotEvenAskForTheClient)
{
    PageViewRecorder rec(QStringLiteral("joao"));
    {
        TfrmAguardeVista aguarde;
        aguarde.defineAnalytics(&rec.acesso());
        showAndHide(aguarde);
        TFrmFundo fundo;
        fundo.defineAnalytics(&rec.acesso());
        fundo.show();
        fundo.hide();
        TForm pesquisa(QStringLiteral("TFrmPesquisaEmpresa"));
        pesquisa.defineAnalytics(&rec.acesso());
        showAndHide(pesquisa);
        // Compared exactly: another case is another class.
        TForm other(QStringLiteral("tfrmpesquisaempresa"));
        other.defineAnalytics(&rec.acesso());
        showAndHide(other);
    }
    auto hits = rec.hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].page, QStringLiteral("tfrmpesquisaempresa"));
    EXPECT_EQ(rec.clientRequests(), 1);
    EXPECT_EQ(TForm::PageViewExclusions().size(), 7);
}

TEST(FormBase, DeveloperOrUnknownUserSendsNothing)
{
    for (const QString &login : {QStringLiteral("MASTER"), QString()}) {
        PageViewRecorder rec(login);
        TForm form(QStringLiteral("TFRelatorio"));
        form.defineAnalytics(&rec.acesso());
        showAndHide(form);
        EXPECT_TRUE(rec.hits().empty()) << qPrintable(login);
        EXPECT_EQ(rec.clientRequests(), 1) << "the form still asks";
    }
}

// A blank property id makes the client refuse every hit: the form is shown all the same.
TEST(FormBase, ATelemetryFailureNeverReachesTheShow)
{
    PageViewRecorder rec(QStringLiteral("joao"), QStringLiteral("  "));
    TForm form(QStringLiteral("TFRelatorio"));
    form.defineAnalytics(&rec.acesso());
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("EDTVC"));
    showAndHide(form);
    EXPECT_EQ(edit->maxLength(), 4); // the show steps after the page view still ran
    EXPECT_TRUE(rec.hits().empty());
    EXPECT_EQ(rec.clientRequests(), 1);
}

TEST(FormBase, LimitsOnlyTheFirstApplicationCodeEditToFourCharacters)
{
    struct Case
    {
        QStringList lineEdits; // object names of line edits on the form
        QString spinBox; // object name of an edit without maxLength, or empty
        QString limited; // the one expected at 4, or empty
    };
    const Case cases[] = {
        {{u"EDVINCOD"_s, u"EDTVC"_s}, {}, u"EDTVC"_s},
        {{u"EDTVINCODIGO"_s, u"EDVINCODIGO"_s, u"EDITVINCCOD"_s}, {}, u"EDITVINCCOD"_s},
        {{u"edtvincodigo"_s}, {}, u"edtvincodigo"_s},
        {{u"EDTVC"_s}, u"EDITVINCCOD"_s, {}}, // the first found cannot be limited: nothing is
        {{u"edtCodigo"_s}, {}, {}},
    };
    for (const Case &c : cases) {
        TForm form(QStringLiteral("TFrmPesquisaEmpresa")); // excluded: no telemetry needed
        auto *panel = new QWidget(&form); // owned through a panel, as on real screens
        auto *layout = new QVBoxLayout(panel);
        for (const QString &name : c.lineEdits) {
            auto *e = new QLineEdit(panel);
            e->setObjectName(name);
            layout->addWidget(e);
        }
        if (!c.spinBox.isEmpty()) {
            auto *s = new QSpinBox(panel);
            s->setObjectName(c.spinBox);
            layout->addWidget(s);
        }
        form.show();
        for (const QString &name : c.lineEdits) {
            auto *e = form.findChild<QLineEdit *>(name);
            EXPECT_EQ(e->maxLength(), name == c.limited ? 4 : 32767)
                << qPrintable(name) << " in " << qPrintable(c.lineEdits.join(QLatin1Char(',')));
        }
        form.hide();
    }
}
