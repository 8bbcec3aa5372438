/*
 * Checks a [relate] section and then plays it through the program's own windows as clicks and key
 * presses. confere reads only the scenario and has to accept it before relaciona runs, since the
 * later functions take the kind and the pair numbers as valid. relaciona finds the menu action and
 * hands the opened screen to trabalha through the answerer's aoMostrar hook; trabalha puts its own
 * handler in that same hook around each F2, which leads to escolhe in the picker. One `falhas`
 * list runs through the whole chain.
 */
#include "Relacionamento.h"

#include "Cenario.h"
#include "ComoUsuario.h"
#include "InteracaoCenario.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

namespace relacionamento {

namespace {

const QString kSecao = QStringLiteral("relate");

// What a kind's screen is made of, as the user finds it.
struct Tipo
{
    const char *menu; // the main menu's item
    QString texto; // its text
    const char *abas; // the kind's page: its current and next tabs
    const char *gradeAtual;
    const char *gradeSeguinte;
    QString coluna; // the column whose text row= names
    QString oQue; // what row= is, for a failure
};

const QMap<QString, Tipo> &tipos()
{
    // Built on the first call and then shared. The menu, tab and grid entries are object names for
    // findChild, while `coluna` is a title as shown. A new kind also needs the message in confere
    // that names the kinds.
    static const QMap<QString, Tipo> t{
        {QStringLiteral("revenue"),
         {"mnRelReceita", QStringLiteral("Relacionamento da Receita Adm Direta"), "RzPageControlR", "DBGridR_BIM",
          "DBGridR_ANU", QStringLiteral("FICHA"), QStringLiteral("ficha")}},
        {QStringLiteral("expense"),
         {"mnRelDespesa", QStringLiteral("Relacionamento da Despesa Adm Direta"), "RzPageControlD", "DBGridD_BIM",
          "DBGridD_ANU", QStringLiteral("CÓDIGO"), QStringLiteral("code")}},
        {QStringLiteral("deduction"),
         {"mnRelDeducao", QStringLiteral("Relacionamento da Receita de Dedução Adm Direta"), "RzPageControlA",
          "DBGridDEDUZ", "DBGridDEDUZ_ANU", QStringLiteral("FICHA"), QStringLiteral("ficha")}},
    };
    return t;
}

// One row to relate: the keys as written and their values.
struct Par
{
    // The keys keep their equals sign so that a failure can quote the scenario: "row2=" and "15"
    // are reported as "row2=15".
    QString chaveLinha, linha, chaveCodigo, codigo;
};

// row= and code=, row2= and code2=, ...: the number of a key (1 for none), 0 when it is no
// such key.
int numeroDoPar(const QString &chave, QString *nome)
{
    // A written 1 or a leading zero is refused, so each number has one spelling: "row", "row2" and
    // "row10" match, "row1" and "row02" do not.
    static const QRegularExpression padrao(QStringLiteral("^(row|code)([2-9]|[1-9][0-9]+)?$"));
    const auto m = padrao.match(chave.toLower());
    if (!m.hasMatch())
        return 0;
    *nome = m.captured(1);
    // toInt gives 0 for a number too large for an int, which the caller then takes as an unknown
    // key.
    return m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
}

// The inverse of numeroDoPar: 1 gives nothing and 2 gives "2", so the first pair is looked up as
// row= and code=.
QString sufixo(int n) { return n == 1 ? QString() : QString::number(n); }

QList<Par> pares(const Cenario &c)
{
    QList<Par> lista;
    for (int n = 1;; ++n) {
        const QString linha = QStringLiteral("row") + sufixo(n);
        const QString codigo = QStringLiteral("code") + sufixo(n);
        // The first number with neither key ends the list, so a pair after a gap would be left out
        // silently; confere refuses gaps beforehand.
        if (!c.tem(kSecao, linha) && !c.tem(kSecao, codigo))
            return lista;
        lista << Par{linha + QLatin1Char('='), c.valor(kSecao, linha).trimmed(), codigo + QLatin1Char('='),
                     c.valor(kSecao, codigo).trimmed()};
    }
}

// With MERAX_SCENARIO_KEEP, a picture of each step's screen in the kept folder, to look at.
class Fotos
{
public:
    explicit Fotos(QString pasta)
        : m_pasta(std::move(pasta))
    {
        if (!m_pasta.isEmpty())
            QDir().mkpath(m_pasta);
    }
    void tira(QWidget &w, const QString &nome, QStringList &falhas)
    {
        if (m_pasta.isEmpty())
            return;
        // Pending events run first, so that the picture shows the screen after the step just
        // taken.
        comoUsuario::processa();
        const QString arquivo
            = m_pasta + QStringLiteral("/%1-%2.png").arg(++m_numero, 2, 10, QLatin1Char('0')).arg(nome);
        if (!w.grab().save(arquivo))
            falhas << QStringLiteral("could not save the picture %1").arg(arquivo);
    }

private:
    QString m_pasta;
    // Raised before use and shared by both screens, so names sort in step order. One pair 12/345
    // gives 01-tela, 02-lista-345, 03-linha-12 and 04-salva.
    int m_numero = 0;
};

// The column of the grid under the title a user reads; -1 when none.
int coluna(QTableView *grade, const QString &titulo)
{
    // The model is tested in the loop condition, so a grid without one gives -1 like a missing
    // title. Callers rely on this: a column of 0 or more proves that linhasQueMostram has a model
    // to read.
    for (int i = 0; grade->model() && i < grade->model()->columnCount(); ++i)
        if (grade->model()->headerData(i, Qt::Horizontal).toString().trimmed().compare(titulo, Qt::CaseInsensitive)
            == 0)
            return i;
    return -1;
}

// The rows of the grid whose cell in `col` shows `texto`.
QList<int> linhasQueMostram(QTableView *grade, int col, const QString &texto)
{
    QList<int> linhas;
    // Compares the displayed text exactly, apart from outer blanks, so "012" does not find "12".
    // Every match is kept because the callers must tell one row from several.
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        if (grade->model()->index(r, col).data().toString().trimmed() == texto)
            linhas << r;
    return linhas;
}

// In the picker: the code typed over what it holds, its row clicked in the list, OK.
void escolhe(QWidget &lista, const Par &par, Fotos &fotos, QStringList &falhas)
{
    // The handler is given whatever window F2 brought up, so its name is checked before anything
    // is typed into it.
    if (lista.objectName() != QLatin1String("FLista") && lista.objectName() != QLatin1String("FLista2021")) {
        falhas << QStringLiteral("F2 opened %1, not the code-list picker").arg(lista.objectName());
        return;
    }
    if (!comoUsuario::ativa(lista, falhas))
        return;
    if (!comoUsuario::digita(lista.findChild<QLineEdit *>(QStringLiteral("edCodigo")), par.codigo, falhas))
        return;
    auto *grade = lista.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const int col = grade ? coluna(grade, QStringLiteral("Código")) : -1;
    if (col < 0) {
        falhas << QStringLiteral("the code-list picker has no grid with a column \"Código\"");
        return;
    }
    // Read after the code was typed, because row numbers taken earlier need not hold once the edit
    // has acted on the list. None or several matches stop the work rather than guess a row.
    const QList<int> linhas = linhasQueMostram(grade, col, par.codigo);
    if (linhas.size() != 1) {
        falhas << QStringLiteral("[relate] %1%2: the picker's list shows %3 rows of that code")
                      .arg(par.chaveCodigo, par.codigo)
                      .arg(linhas.size());
        return;
    }
    if (!comoUsuario::clicaCelula(grade, linhas.first(), col, falhas))
        return;
    // Taken before OK, while the picker is still up with its row chosen.
    fotos.tira(lista, QStringLiteral("lista-") + par.codigo, falhas);
    comoUsuario::pressiona(lista.findChild<QAbstractButton *>(QStringLiteral("btnOK")), falhas);
}

// Runs inside the hook that relaciona installed. Each step returns at its first failure, so an
// early stop leaves the screen's OK unpressed and the pairs done so far unsaved.
void trabalha(QWidget &tela, const Cenario &c, const Tipo &t, InteracaoCenario &ui, Fotos &fotos, QStringList &falhas)
{
    if (tela.objectName() != QLatin1String("FRelacionar") && tela.objectName() != QLatin1String("FRelacionar2021")) {
        falhas << QStringLiteral("\"%1\" opened %2, not the relation screen").arg(t.texto, tela.objectName());
        return;
    }
    if (!comoUsuario::ativa(tela, falhas))
        return;
    const bool seguinte = c.valor(kSecao, QStringLiteral("tab"), QStringLiteral("current")).trimmed().toLower()
                          == QLatin1String("next");
    auto *abas = tela.findChild<QTabWidget *>(QString::fromLatin1(t.abas));
    if (!abas) {
        falhas << QStringLiteral("the relation screen has no %1").arg(QString::fromLatin1(t.abas));
        return;
    }
    // The tab is chosen before its grid is used, since a user can click only cells that are shown.
    // Index 0 is the current tab and 1 the next, matching the two grid names below.
    if (!comoUsuario::escolheAba(abas, seguinte ? 1 : 0, falhas))
        return;
    fotos.tira(tela, QStringLiteral("tela"), falhas);
    const QString nomeGrade = QString::fromLatin1(seguinte ? t.gradeSeguinte : t.gradeAtual);
    auto *grade = tela.findChild<QTableView *>(nomeGrade);
    const int col = grade ? coluna(grade, t.coluna) : -1;
    if (col < 0) {
        falhas << QStringLiteral("the relation screen has no %1 with a column \"%2\"").arg(nomeGrade, t.coluna);
        return;
    }
    for (const Par &par : pares(c)) {
        // Searched afresh for each pair, as the previous pick may have changed the grid's rows.
        const QList<int> linhas = linhasQueMostram(grade, col, par.linha);
        if (linhas.size() != 1) {
            falhas << QStringLiteral("[relate] %1%2: %3 shows %4 rows of that %5")
                          .arg(par.chaveLinha, par.linha, nomeGrade)
                          .arg(linhas.size())
                          .arg(t.oQue);
            return;
        }
        if (!comoUsuario::clicaCelula(grade, linhas.first(), col, falhas))
            return;
        // F2 opens the picker on the row clicked; a missing list says so in a box instead.
        bool escolheu = false;
        // The number of boxes before F2; a higher number afterwards means that the program
        // answered with a box instead of the picker.
        const qsizetype caixas = ui.caixas().size();
        // Captures this turn's locals by reference, so the hook must be cleared before the turn
        // ends.
        ui.aoMostrar = [&](QWidget &lista) {
            escolheu = true;
            escolhe(lista, par, fotos, falhas);
        };
        const bool teclou = comoUsuario::tecla(grade, Qt::Key_F2, falhas);
        ui.aoMostrar = nullptr;
        // Failures noted inside the picker are seen only here, since the handler returns nothing.
        // The whole list is tested, so an unsaved picture or an earlier entry stops the work too.
        if (!teclou || !falhas.isEmpty())
            return;
        // A box without a picker is no failure here: the pair stays as it was and the next one is
        // tried.
        if (!escolheu && ui.caixas().size() == caixas) {
            falhas << QStringLiteral("F2 on the %1 %2 of %3 opened no picker and showed no box")
                          .arg(t.oQue, par.linha, nomeGrade);
            return;
        }
        fotos.tira(tela, QStringLiteral("linha-") + par.linha, falhas);
    }
    // Pressed once, after the last pair, so one save covers them all.
    if (comoUsuario::pressiona(tela.findChild<QAbstractButton *>(QStringLiteral("btnOK")), falhas))
        fotos.tira(tela, QStringLiteral("salva"), falhas);
}

} // namespace

QString confere(const Cenario &c)
{
    // Groups the key names by pair number. The map iterates in ascending order, which the gap
    // check below depends on, whatever the order in the scenario.
    QMap<int, QStringList> numeros;
    for (const auto &[chave, valor] : c.secao(kSecao)) {
        const QString k = chave.toLower();
        QString nome;
        if (k == QLatin1String("kind") || k == QLatin1String("tab"))
            continue;
        const int n = numeroDoPar(k, &nome);
        if (n == 0)
            return QStringLiteral("[relate] has no key %1").arg(chave);
        if (valor.trimmed().isEmpty())
            return QStringLiteral("[relate] %1= is empty").arg(chave);
        numeros[n] << nome;
    }
    const QString tipo = c.valor(kSecao, QStringLiteral("kind")).trimmed().toLower();
    if (!tipos().contains(tipo))
        return QStringLiteral("[relate] kind= must be revenue, expense or deduction");
    const QString aba = c.valor(kSecao, QStringLiteral("tab"), QStringLiteral("current")).trimmed().toLower();
    if (aba != QLatin1String("current") && aba != QLatin1String("next"))
        return QStringLiteral("[relate] tab= must be current or next");
    if (numeros.isEmpty())
        return QStringLiteral("[relate] needs row= and code=");
    int esperado = 1;
    // Walks the numbers beside a counter from 1. With pairs 1 and 3, the second turn finds 3 where
    // 2 is expected and reports the gap.
    for (auto it = numeros.cbegin(); it != numeros.cend(); ++it, ++esperado) {
        if (it.key() != esperado)
            return QStringLiteral("[relate] must number its pairs row=/code=, row2=/code2=, ... without a gap");
        if (!it.value().contains(QLatin1String("row")))
            return QStringLiteral("[relate] code%1= has no row%1=").arg(sufixo(it.key()));
        if (!it.value().contains(QLatin1String("code")))
            return QStringLiteral("[relate] row%1= has no code%1=").arg(sufixo(it.key()));
    }
    return {};
}

void relaciona(const Cenario &c, InteracaoCenario &ui, const QString &pastaFotos, QStringList &falhas)
{
    Fotos fotos(pastaFotos);
    // value() returns a copy that the reference keeps alive to the end of the function. An unknown
    // kind would give an entry with null names, hence the need for confere first.
    const Tipo &t = tipos().value(c.valor(kSecao, QStringLiteral("kind")).trimmed().toLower());
    QAction *item = nullptr;
    // The first window that has the action wins; the test keeps later windows from replacing it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!item)
            item = w->findChild<QAction *>(QString::fromLatin1(t.menu));
    if (!item) {
        falhas << QStringLiteral("the main window has no \"%1\"").arg(t.texto);
        return;
    }
    bool aberta = false;
    ui.aoMostrar = [&](QWidget &tela) {
        aberta = true;
        trabalha(tela, c, t, ui, fotos, falhas);
    };
    const bool acionou = comoUsuario::aciona(item, falhas);
    ui.aoMostrar = nullptr;
    // Reported only if the click itself worked, so an unreachable item is not also blamed for
    // opening nothing.
    if (acionou && !aberta)
        falhas << QStringLiteral("\"%1\" opened no screen").arg(t.texto);
}

} // namespace relacionamento
