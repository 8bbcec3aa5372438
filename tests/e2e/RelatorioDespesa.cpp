/*
 * Fills the expense report's parameter screen from the [report] section, prints it to a file and
 * turns that file into text. imprime installs preenche on the answerer's aoMostrar hook and
 * triggers the menu action, so the filling runs while the screen is being shown. escreveTexto
 * works on the finished PDF and belongs after imprime; both build the path from the same work
 * folder and file= value. Problems are gathered in `falhas`, and any entry there keeps the print
 * button from being pressed.
 */
#include "RelatorioDespesa.h"

#include "Cenario.h"
#include "ComoUsuario.h"
#include "InteracaoCenario.h"

#include "components/EvCheckBox.h"
#include "reportscreens/FrmconsolidacaoDespesaCat1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

namespace relatorioDespesa {

namespace {

const QString kSecao = QStringLiteral("report");

using comoUsuario::processa;

// Accepts S, T or 1 in either case; other text, an empty value included, means unchecked.
bool sim(const QString &v)
{
    const QString u = v.trimmed().toUpper();
    return u == QLatin1String("S") || u == QLatin1String("T") || u == QLatin1String("1");
}

// A combo box's list dropped down with a click and closed again with Esc, as a user looks
// at what it offers.
bool abreEFecha(QComboBox *combo, QStringList &falhas)
{
    // Both visibility tests matter: the first proves that the click opened the list, the second
    // that Esc closed it, so that an open popup does not cover the next control.
    if (!comoUsuario::clica(combo, falhas))
        return false;
    QAbstractItemView *lista = combo->view();
    if (!lista->isVisible()) {
        falhas << QStringLiteral("the click on %1 did not drop its list down").arg(combo->objectName());
        return false;
    }
    if (!comoUsuario::tecla(lista, Qt::Key_Escape, falhas))
        return false;
    if (lista->isVisible()) {
        falhas << QStringLiteral("Esc did not close the list of %1").arg(combo->objectName());
        return false;
    }
    return true;
}

// Finds a control by type and object name together, so a control of another type under that name
// counts as missing. Null comes with a failure already noted, and callers just skip the step.
template <class T> T *controle(QWidget &tela, const QString &nome, QStringList &falhas)
{
    auto *c = tela.findChild<T *>(nome);
    if (!c)
        falhas << QStringLiteral("the report screen has no %1").arg(nome);
    return c;
}

// Keys that are absent leave their controls untouched. A failed edit or check box does not stop
// the rest, so one run can report several; a failed level returns at once.
void preenche(QWidget &tela, const Cenario &c, const QString &trabalho, QStringList &falhas)
{
    auto *s = qobject_cast<TfrmconsolidacaoDespesaCat1 *>(&tela);
    if (!s) {
        falhas << QStringLiteral("the menu item opened %1, not the report screen").arg(tela.objectName());
        return;
    }
    if (!comoUsuario::ativa(tela, falhas))
        return;
    const auto valor = [&](const char *k) { return c.valor(kSecao, QString::fromLatin1(k)); };
    const auto tem = [&](const char *k) { return c.tem(kSecao, QString::fromLatin1(k)); };
    if (tem("scope")) {
        const QStringList escopos
            = {QStringLiteral("Consolidado"), QStringLiteral("Entidade"), QStringLiteral("Grupo")};
        // The position in the list is the number in the button's name: "Entidade" is at 1 and
        // marks REntidade1. The match is case-sensitive.
        const int i = int(escopos.indexOf(valor("scope").trimmed()));
        if (i < 0)
            falhas << QStringLiteral("[report] scope= must be Consolidado, Entidade or Grupo");
        else if (auto *r = controle<QRadioButton>(tela, QStringLiteral("REntidade%1").arg(i), falhas))
            comoUsuario::marca(r, true, falhas);
    }
    // Each edit typed as a user types it, its exit handler running as the focus leaves it.
    const auto digita = [&](const char *chave, const char *nome) {
        if (tem(chave))
            if (auto *e = controle<QLineEdit>(tela, QString::fromLatin1(nome), falhas))
                comoUsuario::digita(e, valor(chave), falhas);
    };
    digita("entity", "editempresa");
    digita("group", "edgrupo");
    digita("start", "datainicial");
    digita("end", "datafinal");
    // The report's title, key by key: the edit keeps what it takes and drops the rest.
    digita("title", "Edit1");
    // Empty parts are dropped before numbering, so "A,,B" puts A in CboAgrupa1 and B in
    // CboAgrupa2. Without levels= the loop does not run.
    const QStringList niveis = valor("levels").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < niveis.size(); ++i) {
        auto *combo = controle<QComboBox>(tela, QStringLiteral("CboAgrupa%1").arg(i + 1), falhas);
        if (!combo)
            return;
        // Tested on each turn, after the earlier levels have been chosen, because the screen
        // decides which levels it shows.
        if (!combo->isVisible()) {
            falhas << QStringLiteral("[report] levels=: level %1 is not shown").arg(i + 1);
            return;
        }
        // The level's list is filled as it drops down: clicked open, looked at, closed with
        // Esc; the label is then chosen with the keyboard.
        if (!abreEFecha(combo, falhas))
            return;
        // Must follow the drop-down above, as the list is filled only then. findText wants the
        // whole label in its exact case.
        const int indice = combo->findText(niveis.at(i).trimmed());
        if (indice < 0) {
            falhas << QStringLiteral("[report] levels=: \"%1\" is not offered at level %2")
                          .arg(niveis.at(i).trimmed())
                          .arg(i + 1);
            return;
        }
        if (!comoUsuario::escolhe(combo, indice, falhas))
            return;
    }
    // These two boxes are TEvCheckBox, looked up by that type, unlike the QCheckBox used for the
    // reserve.
    const auto marcaEv = [&](const char *chave, const char *nome) {
        if (!tem(chave))
            return;
        if (auto *caixa = controle<TEvCheckBox>(tela, QString::fromLatin1(nome), falhas))
            comoUsuario::marca(caixa, sim(valor(chave)), falhas);
    };
    marcaEv("fichas", "chFicha");
    marcaEv("highlight", "chDestaque");
    if (tem("reserve"))
        if (auto *caixa = controle<QCheckBox>(tela, QStringLiteral("ckReserva"), falhas))
            // A hidden box (exercises from 2020) is left as it is, as a user cannot reach it.
            if (caixa->isVisible() && caixa->isEnabled())
                comoUsuario::marca(caixa, sim(valor("reserve")), falhas);
    // Set straight on the screen object rather than typed, and before the button is pressed, so
    // that the report has its target file.
    if (tem("file"))
        s->ArquivoImpressao = trabalho + QLatin1Char('/') + valor("file");
    // Lets events left by the last steps run, so their effects are in place before the failures
    // are weighed.
    processa();
    if (!falhas.isEmpty())
        return;
    if (auto *imprimir = controle<QAbstractButton>(tela, QStringLiteral("BtnImprimir"), falhas))
        comoUsuario::pressiona(imprimir, falhas);
    tela.hide();
}

} // namespace

// Each key here is read by preenche, and file= by escreveTexto as well; a key handled there has to
// be added here too.
const QStringList &chaves()
{
    static const QStringList c
        = {QStringLiteral("start"),   QStringLiteral("end"),    QStringLiteral("scope"),  QStringLiteral("entity"),
           QStringLiteral("group"),   QStringLiteral("levels"), QStringLiteral("fichas"), QStringLiteral("highlight"),
           QStringLiteral("reserve"), QStringLiteral("title"),  QStringLiteral("file")};
    return c;
}

// The result says only that a screen opened: it is false too when the item was found but nothing
// appeared, and true even if filling or printing failed. Those cases are told by `falhas`.
bool imprime(const Cenario &c, InteracaoCenario &ui, const QString &trabalho, QStringList &falhas)
{
    QAction *item = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!item)
            item = w->findChild<QAction *>(QStringLiteral("mnRelDespesaCat1"));
    if (!item) {
        falhas << QStringLiteral("the main window has no \"01 - Comparativo da Despesa Autorizada/Realizada\"");
        return false;
    }
    bool aberta = false;
    ui.aoMostrar = [&](QWidget &tela) {
        aberta = true;
        preenche(tela, c, trabalho, falhas);
    };
    comoUsuario::aciona(item, falhas);
    // Runs before the hook is cleared, so a screen shown by a pending event is still handled. The
    // hook holds references to locals and must not outlive this call.
    processa();
    ui.aoMostrar = nullptr;
    if (!aberta)
        falhas << QStringLiteral("\"01 - Comparativo da Despesa Autorizada/Realizada\" opened no screen");
    return aberta;
}

void escreveTexto(const Cenario &c, const QString &trabalho, QStringList &falhas)
{
    if (!c.tem(kSecao, QStringLiteral("file")))
        return;
    const QString pdf = trabalho + QLatin1Char('/') + c.valor(kSecao, QStringLiteral("file"));
    // No PDF means no text and no failure from here.
    if (!QFile::exists(pdf))
        return;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds. A program that could not be started ends here too, since
    // waitForFinished then returns false.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        falhas << QStringLiteral("pdftotext could not read %1").arg(pdf);
        return;
    }
    QStringList linhas;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Evens out the column padding that -layout produces, so small shifts in position do not
        // change the text: "  A   1,00 " becomes "A 1,00". Blank lines are dropped.
        l.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
        l = l.trimmed();
        if (!l.isEmpty() && l != QLatin1String("\f"))
            linhas << l.remove(QLatin1Char('\f'));
    }
    // The suffix is added to the full name, so file=r.pdf gives r.pdf.txt. An earlier text is
    // overwritten.
    QFile f(pdf + QStringLiteral(".txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falhas << QStringLiteral("could not write %1.txt").arg(pdf);
    else
        f.write(linhas.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace relatorioDespesa
