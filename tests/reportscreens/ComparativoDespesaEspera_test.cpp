// The expense comparison report with the real wait window of the screens: it shows the
// reading's three steps on its progress bar and closes before the report is written.
#include "../reports/ComparativoDespesaFixture.h"

#include "forms/Aguarde.h"
#include "forms/FrmAguardeVista.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

using comparativo::Ambiente;
using platform::ui::Button;

namespace {

const QStringList kFuncaoSub = {QStringLiteral("Função"), QStringLiteral("SubFunção")};

} // namespace

namespace {

// The real wait window, with a record of what it showed at each call.
class AguardeRegistrado : public TAguarde
{
public:
    explicit AguardeRegistrado(QString pdf)
        : m_pdf(std::move(pdf))
    { }
    void mostra(const QString &mensagem, int maximo) override
    {
        TAguarde::mostra(mensagem, maximo);
        passos << QStringLiteral("mostra %1 %2").arg(maximo).arg(mensagem);
        barraVisivel = janela() && janela()->Progress->isVisible();
    }
    void mensagem(const QString &mensagem) override
    {
        TAguarde::mensagem(mensagem);
        passos << QStringLiteral("mensagem ") + janela()->Lmens1->text();
    }
    void avanca(int n) override
    {
        TAguarde::avanca(n);
        passos << QStringLiteral("avanca %1/%2").arg(janela()->Progress->value()).arg(janela()->Progress->maximum());
    }
    void fecha() override
    {
        if (visivel()) {
            pdfAoFechar = QFile::exists(m_pdf);
            passos << QStringLiteral("fecha");
        }
        TAguarde::fecha();
    }
    QStringList passos;
    bool barraVisivel = false;
    bool pdfAoFechar = true;

private:
    QString m_pdf;
};

} // namespace

// While the data are read the wait window shows its three steps on the progress bar; it
// closes before the report is written. A refused print never shows it.
TEST(ComparativoDespesa, WaitWindowFollowsTheReading)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo(kFuncaoSub);
    AguardeRegistrado aguarde(a.pdf());
    m->Aguarde = &aguarde;
    QFile::remove(a.pdf());
    ASSERT_TRUE(m->Imprimir());
    EXPECT_EQ(
        aguarde.passos,
        (QStringList{QStringLiteral("mostra 3 Lendo as alterações orçamentárias do período..."),
                     QStringLiteral("avanca 1/3"), QStringLiteral("mensagem Lendo a despesa do período..."),
                     QStringLiteral("avanca 2/3"), QStringLiteral("mensagem Calculando os saldos e percentuais..."),
                     QStringLiteral("avanca 3/3"), QStringLiteral("fecha")}));
    EXPECT_TRUE(aguarde.barraVisivel);
    EXPECT_FALSE(aguarde.pdfAoFechar);
    EXPECT_TRUE(QFile::exists(a.pdf()));
    EXPECT_FALSE(aguarde.visivel());

    auto recusado = a.modulo(kFuncaoSub);
    recusado->Parametros.datainicial = QStringLiteral("  /  /    ");
    AguardeRegistrado outro(a.pdf());
    recusado->Aguarde = &outro;
    ui.answerMessage(Button::Ok);
    EXPECT_FALSE(recusado->Imprimir());
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Entre com a data inicial"));
    EXPECT_TRUE(outro.passos.isEmpty());
}
