// The demo installation as the README starts it (db/demo/build-demo's databases and
// settings, the stand-in of the suite's main application answering the hand-off for the
// demo's user, the real main window offscreen), and every item of the main window's menus
// worked on it as a user works it. Every box of the run goes to the scripted answerer: each
// step names the boxes it expects, so an error box, or any box no step expects, fails.
// A picture of each screen opened is saved under the test's build folder (telas-demo/).
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "ProcessoFilho.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "app/FrmPrincipalMERAX.h"
#include "app/Programa.h"
#include "components/VisualizadorRelatorio.h"
#include "data/ClientDataSet.h"
#include "generationscreens/FrmMatriculas.h"
#include "data/Contexto.h"
#include "platform/db/Connection.h"
#include "printing/Relatorio.h"
#include "relationscreens/FCampos.h"
#include "relationscreens/FListaCodigos.h"
#include "relationscreens/FRelacionaMERAX.h"
#include "relationscreens/FRelacionarContas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using platform::ui::Button;
using platform::ui::CallKind;

namespace {

// The demo's databases and settings, made once by db/demo/build-demo and made again only
// when the files of db/ differ from those of the last build (the tests of a run share it).
QString modeloDemo()
{
    const QString modelo = testsupport::pastaCapturas() + u"/modelo-demo"_s;
    QLockFile trava(modelo + u".lock"_s);
    trava.setStaleLockTime(0);
    if (!trava.lock()) {
        ADD_FAILURE() << "the demo's template is locked";
        return {};
    }
    const QString fonte = testsupport::pasta("db-fonte");
    QStringList arquivos;
    for (QDirIterator it(fonte, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        arquivos << it.next();
    arquivos.sort();
    QCryptographicHash soma(QCryptographicHash::Sha256);
    for (const QString &a : arquivos) {
        soma.addData(QFile::encodeName(a.mid(fonte.size())));
        QFile f(a);
        if (f.open(QIODevice::ReadOnly))
            soma.addData(f.readAll());
    }
    const QByteArray versao = soma.result().toHex();
    const QString pronto = modelo + u"/pronto"_s;
    QFile marca(pronto);
    if (!marca.open(QIODevice::ReadOnly) || marca.readAll() != versao) {
        marca.close();
        QDir(modelo).removeRecursively();
        QProcess build;
        build.start(u"bash"_s, {fonte + u"/demo/build-demo"_s, modelo});
        if (!build.waitForFinished(120000) || build.exitCode() != 0) {
            ADD_FAILURE() << "build-demo failed: " << build.readAllStandardError().toStdString()
                          << build.readAllStandardOutput().toStdString();
            return {};
        }
        QFile nova(pronto);
        if (!nova.open(QIODevice::WriteOnly) || nova.write(versao) != versao.size()) {
            ADD_FAILURE() << "could not write " << pronto.toStdString();
            return {};
        }
    }
    return modelo;
}

bool copiaPasta(const QString &origem, const QString &destino)
{
    QDir().mkpath(destino);
    for (QDirIterator it(origem, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo fi = it.nextFileInfo();
        const QString alvo = destino + fi.filePath().mid(origem.size());
        if (fi.isDir() ? !QDir().mkpath(alvo) : !QFile::copy(fi.filePath(), alvo))
            return false;
    }
    return true;
}

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreveArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(conteudo);
}

QString pastaFotos()
{
    const QString p = testsupport::pastaCapturas() + u"/telas-demo"_s;
    QDir().mkpath(p);
    return p;
}

// A picture of a screen, for a person to look at.
void foto(QWidget &w, const QString &nome)
{
    comoUsuario::processa();
    EXPECT_TRUE(w.grab().save(pastaFotos() + u'/' + nome + u".png"_s)) << nome.toStdString();
}

template <class T> T *filho(QObject &tela, const QString &nome)
{
    T *c = tela.findChild<T *>(nome);
    if (!c)
        ADD_FAILURE() << tela.objectName().toStdString() << " has no " << nome.toStdString();
    return c;
}

// A click on a row of a grid, as a user picks it (its second cell, the first when it has one).
void clicaLinha(QTableView *grade, int linha, comoUsuario::Falhas falhas = {})
{
    ASSERT_NE(grade, nullptr);
    ASSERT_GE(linha, 0);
    ASSERT_GT(grade->model()->rowCount(), linha) << grade->objectName().toStdString();
    comoUsuario::clicaCelula(grade, linha, 1 < grade->model()->columnCount() ? 1 : 0, falhas);
}

// The row of a code list's grid that shows `codigo` (its dots aside); -1 when none.
int linhaDoCodigo(QTableView *grade, const QString &codigo)
{
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->index(r, c).data().toString().remove(u'.').trimmed() == codigo)
                return r;
    ADD_FAILURE() << "no row shows " << codigo.toStdString();
    return -1;
}

// A window the module shows with an event loop of its own (the layout manager over its
// backdrop): once one of class `classe` is up, `trabalha` runs on it; none within ten seconds
// fails.
void quandoAbrir(const char *classe, std::function<void(QWidget &)> trabalha)
{
    auto *relogio = new QTimer(qApp);
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    relogio->setInterval(50);
    QObject::connect(relogio, &QTimer::timeout, relogio, [=] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(classe)) {
                relogio->stop();
                relogio->deleteLater();
                trabalha(*w);
                return;
            }
        if (inicio->elapsed() > 10000) {
            relogio->stop();
            relogio->deleteLater();
            ADD_FAILURE() << classe << " did not open";
        }
    });
    relogio->start();
}

class DemoComoUsuario : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The program goes before the installation whose databases it holds.
        programa.encerra();
        principal.encerra();
        for (const char *v : {"MERAX_PROGRAM_DIR", "MERAX_INSTALL_FILE", "XDG_RUNTIME_DIR"})
            qunsetenv(v);
        // Every box of the run was expected by a step, and none was an error box.
        for (const auto &c : ui.calls())
            EXPECT_NE(c.messageKind == platform::ui::MessageKind::Error && c.kind == CallKind::Message, true)
                << c.text.toStdString();
    }

    // The demo installed as scripts/demo installs it (the exercise `ano`), the stand-in
    // answering for the demo's user, and the program started in this process.
    void inicia(int ano, bool comFerramentas = false)
    {
        exercicioAberto = ano;
        const QString modelo = modeloDemo();
        ASSERT_FALSE(modelo.isEmpty());
        ASSERT_TRUE(dir.isValid());
        raiz = dir.path() + u"/demo"_s;
        ASSERT_TRUE(copiaPasta(modelo, raiz));
        // ZOLV.INI names the template's folders: the copy's instead; the exercise asked for.
        QByteArray zolv = leArquivo(raiz + u"/ZOLV.INI"_s);
        zolv.replace(QFile::encodeName(modelo), QFile::encodeName(raiz));
        zolv.replace("Ano=2024", QByteArray("Ano=").append(QByteArray::number(ano)));
        // From 2025 (the enrolment counts): the demo's 2024 as the next exercise, as a new
        // exercise's database starts from the last one's.
        if (ano > 2024) {
            const QString destino = raiz + u"/ZOLV_8/ARQ%1/ZOLV%1.FDB"_s.arg(ano);
            QDir().mkpath(QFileInfo(destino).absolutePath());
            ASSERT_TRUE(QFile::copy(raiz + u"/ZOLV_8/ARQ2024/ZOLV2024.FDB"_s, destino));
            auto conexao = TestDatabase::connectTo(destino, TestDatabase::Engine::Embedded, u"KWDZOLV8"_s);
            conexao->executeImmediate(u"UPDATE CADCLI SET MEXER = '%1'"_s.arg(ano));
        }
        const QString bin = dir.path() + u"/bin/"_s;
        QDir().mkpath(bin);
        escreveArquivo(bin + u"ZOLV.INI"_s, zolv);
        // The installation's settings beside the program, with the main application it
        // answers: the stand-in.
        const QString instalacao = bin + u"merax-instalacao.ini"_s;
        escreveArquivo(instalacao, leArquivo(raiz + u"/merax-instalacao.ini"_s) + "ProgramaPrincipal="
                                       + QFile::encodeName(testsupport::pasta("zolv-principal")) + "\n");
        ::chmod(QFile::encodeName(instalacao).constData(), 0600);
        // The developer switch file that offers the plan converter ("IMPORTA CSV").
        if (comFerramentas)
            escreveArquivo(bin + u"tce_debug.config"_s, "1\n");
        for (const char *v : {"MERAX_HANDOFF_KEY", "MERAX_HANDOFF_TOKEN", "MERAX_PROGRAMA_PRINCIPAL",
                              "MERAX_CRIPTO_KEY", "MERAX_DB_USER", "MERAX_DB_PASSWORD"})
            qunsetenv(v);
        qputenv("MERAX_PROGRAM_DIR", QFile::encodeName(bin));
        qputenv("MERAX_INSTALL_FILE", QFile::encodeName(instalacao));
        ASSERT_TRUE(runtime.isValid());
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

        const QString sock = runtime.path() + u"/TFrmPrincipalZOLV8"_s;
        principal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        principal.start(testsupport::pasta("zolv-principal"),
                        {u"--usuario"_s, raiz + u"/usuario-demo.txt"_s, u"--sem-modulo"_s});
        ASSERT_TRUE(principal.waitForStarted(5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFile::exists(sock) || principal.state() == QProcess::NotRunning; }, 5000));
        ASSERT_TRUE(QFile::exists(sock)) << "the stand-in ended early";

        // The first start rebuilds the field catalogue of an exercise from 2021 and says so.
        const QStringList inicio = ano > 2020 ? QStringList{u"Fim da atualização dos Tipos de MERAX"_s} : QStringList();
        for (qsizetype i = 0; i < inicio.size(); ++i)
            ui.answerMessage(Button::Ok);
        GanchosPrograma ganchos;
        ganchos.interacao = [this]() -> platform::ui::Interaction * { return &ui; };
        ASSERT_EQ(programa.inicia({u"merax"_s, u"ok"_s}, ganchos), -1) << caixas(0).join(u'\n').toStdString();
        ASSERT_NE(programa.janela(), nullptr);
        EXPECT_EQ(caixas(0), inicio);
        janela = programa.janela();
        QStringList falhas;
        comoUsuario::ativa(*janela, falhas);
        EXPECT_EQ(falhas, QStringList());
        foto(*janela, u"janela-principal-%1"_s.arg(ano));
    }

    // The texts of the boxes shown since call `desde`.
    QStringList caixas(qsizetype desde) const
    {
        QStringList r;
        for (qsizetype i = desde; i < ui.calls().size(); ++i)
            if (ui.calls().at(i).kind == CallKind::Message)
                r << ui.calls().at(i).text;
        return r;
    }
    qsizetype marca() const { return ui.calls().size(); }

    // A menu item as a user picks it: its menu opened from the menu bar, the item clicked.
    void escolhe(QAction *item)
    {
        ASSERT_NE(item, nullptr);
        comoUsuario::aciona(item);
    }

    // The relation the exercise's database holds for the row of the relation grid that shows
    // `chave` (its ficha and code, or the expense category's code).
    struct ChaveRelacao
    {
        TipoRelacao tipo;
        QString ficha, codigo;
    };
    static ChaveRelacao chaveDaLinha(TFRelacionarContas &tela)
    {
        const TClientDataSet &ds = *tela.dataSetAtivo();
        switch (tela.tipo()) {
        case TipoRelacao::Receita:
            return {TipoRelacao::Receita, ds.value(u"FICHA"_s).toString(), ds.value(u"CODRE"_s).toString()};
        case TipoRelacao::Deducao:
            return {TipoRelacao::Deducao, ds.value(u"FICHA"_s).toString(), ds.value(u"CODRE_REF"_s).toString()};
        case TipoRelacao::Despesa: break;
        }
        return {TipoRelacao::Despesa, QString(), ds.value(u"CATEC"_s).toString()};
    }
    QString relacaoGravada(const ChaveRelacao &chave) const
    {
        const QString banco = raiz + u"/ZOLV_8/ARQ%1/ZOLV%1.FDB"_s.arg(exercicioAberto);
        auto conexao = TestDatabase::connectTo(banco, TestDatabase::Engine::Embedded, u"KWDZOLV8"_s);
        const QString sql
            = chave.tipo == TipoRelacao::Receita
                  ? u"SELECT CONTA_MERAX FROM RECDIS WHERE FICHA = :FICHA AND CODRE = :CODIGO"_s
              : chave.tipo == TipoRelacao::Deducao
                  ? u"SELECT CONTA_MERAX FROM RECORC_DEDUCOES WHERE FICHA = :FICHA AND CODRE_REF = :CODIGO"_s
                  : u"SELECT CONTA_MERAX FROM TABCATEC WHERE CATEC = :CODIGO"_s;
        QVariantMap valores{{u"CODIGO"_s, chave.codigo}};
        if (chave.tipo != TipoRelacao::Despesa)
            valores.insert(u"FICHA"_s, chave.ficha.toInt());
        const QString gravada = conexao->selectValue(sql, valores).toString();
        conexao->close();
        return gravada;
    }

    // A relation screen's row related by hand: the grid seen, the row clicked, F2, and in the
    // picker each code of `codigos` typed into the code search, its row clicked in the list
    // and OK pressed (each refused one shows its box), then Salvar. The database then holds
    // the last code for that row.
    void relacionaAMao(TFRelacionarContas &tela, const QString &nome, int linha, const QStringList &codigos,
                       const QStringList &recusas, const QString &gravado)
    {
        QTableView *grade = tela.gradeAtiva();
        ASSERT_NE(grade, nullptr);
        // A user sees the grid: its page shown, inside the screen.
        ASSERT_EQ(comoUsuario::inalcancavel(grade), QString());
        QStringList falhas;
        clicaLinha(grade, linha, falhas);
        const ChaveRelacao chave = chaveDaLinha(tela);
        if (relacaoGravada(chave) == codigos.last()) {
            // Related so already: cleared first ("Limpar Campo [MERAX]" in the row's context
            // menu) and saved, so that the save below is seen to store the code.
            comoUsuario::menuDeContexto(grade, grade->model()->index(linha, 1), falhas);
            comoUsuario::aciona(tela.LimparaCampo1, falhas);
            salva(tela.btnOK, gravado);
            EXPECT_EQ(relacaoGravada(chave), QString());
            clicaLinha(grade, linha, falhas);
        }
        foto(tela, nome);
        const qsizetype m = marca();
        ui.answerModal([&](QWidget &w) {
            auto *lista = dynamic_cast<TFListaCodigos *>(&w);
            EXPECT_NE(lista, nullptr) << w.objectName().toStdString();
            if (!lista)
                return 0;
            QStringList f;
            comoUsuario::ativa(*lista, f);
            for (qsizetype i = 0; i < codigos.size(); ++i) {
                if (i < recusas.size())
                    ui.answerMessage(Button::Ok);
                // The search takes the first ten digits; the row is then clicked in the list.
                comoUsuario::digita(lista->edCodigo, codigos.at(i).left(10), f);
                clicaLinha(lista->DBGrid1, linhaDoCodigo(lista->DBGrid1, codigos.at(i)), f);
                if (i == 0)
                    foto(*lista, nome + u"-lista"_s);
                EXPECT_EQ(lista->codigoAtual(), codigos.at(i));
                comoUsuario::pressiona(lista->btnOK, f);
            }
            EXPECT_EQ(f, QStringList());
            return lista->result();
        });
        comoUsuario::tecla(grade, Qt::Key_F2, falhas);
        EXPECT_EQ(caixas(m), recusas);
        EXPECT_EQ(ui.pending(), 0);
        const QModelIndex i = grade->currentIndex();
        EXPECT_EQ(grade->model()->index(i.row(), 0).data().toString().remove(u'.'), codigos.last());
        foto(tela, nome + u"-relacionada"_s);
        salva(tela.btnOK, gravado);
        EXPECT_EQ(falhas, QStringList());
        EXPECT_EQ(relacaoGravada(chave), codigos.last());
    }

    // Salvar pressed: the one box says it saved.
    void salva(QPushButton *salvar, const QString &gravado)
    {
        const qsizetype m = marca();
        ui.answerMessage(Button::Ok);
        QStringList falhas;
        comoUsuario::pressiona(salvar, falhas);
        EXPECT_EQ(falhas, QStringList());
        EXPECT_EQ(caixas(m), QStringList{gravado});
    }

    // Opens the relation screen of `item` and, once it is active, runs `passos` on it as the
    // user would; then "Fechar". Fails when the item opens no such screen or a step fails.
    template <class Passos> void naTelaDeRelacao(QAction *item, Passos passos)
    {
        bool aberta = false;
        ui.answerModal([&](QWidget &w) {
            aberta = true;
            auto *tela = dynamic_cast<TFRelacionarContas *>(&w);
            EXPECT_NE(tela, nullptr) << w.objectName().toStdString();
            if (!tela)
                return 0;
            QStringList falhas;
            comoUsuario::ativa(*tela, falhas);
            passos(*tela, falhas);
            comoUsuario::pressiona(tela->btncancelar, falhas);
            EXPECT_EQ(falhas, QStringList());
            return tela->result();
        });
        escolhe(item);
        EXPECT_TRUE(aberta);
        EXPECT_EQ(ui.pending(), 0);
    }

    // The three relation screens of the exercise, each row related by hand and saved.
    struct Relacao
    {
        QAction *item;
        const char *nome;
        QStringList codigos, recusas;
    };
    void relacionaContas(int ano, const QList<Relacao> &relacoes, const QString &gravado)
    {
        for (const Relacao &r : relacoes) {
            SCOPED_TRACE(r.nome);
            naTelaDeRelacao(r.item, [&](TFRelacionarContas &tela, QStringList &) {
                relacionaAMao(tela, u"%1-%2"_s.arg(QLatin1String(r.nome)).arg(ano), 0, r.codigos, r.recusas, gravado);
            });
        }
    }

    // A relation screen's automatic relation ("Relacionar"), then Salvar; `avisos` are its boxes.
    void relacionaAutomatico(QAction *item, const char *nome, const QStringList &avisos, const QString &gravado)
    {
        naTelaDeRelacao(item, [&](TFRelacionarContas &tela, QStringList &falhas) {
            const qsizetype m = marca();
            for (qsizetype i = 0; i < avisos.size(); ++i)
                ui.answerMessage(Button::Ok);
            comoUsuario::pressiona(tela.BitRelacionar, falhas);
            EXPECT_EQ(caixas(m), avisos);
            foto(tela, u"%1-%2-automatico"_s.arg(QLatin1String(nome)).arg(exercicioAberto));
            salva(tela.btnOK, gravado);
        });
    }

    // A ficha of the exercise's database: its number, its field id (empty without one), the
    // sheet the field gives, and the code of its category as the return file writes it.
    struct FichaDoBanco
    {
        QString ficha, campo, planilha, codigo;
    };

    // "Relacionamento dos Campos da Despesa no MERAX": the first ficha related by hand to
    // the first field of the picker of `subfuncao` (under "Ensino Fundamental"), and saved;
    // `antes` gets the ficha as the database held it before.
    void relacionaCampos(int ano, const QStringList &pergunta, const QString &gravado,
                         const QString &subfuncao = u"361"_s, FichaDoBanco *antes = nullptr)
    {
        const qsizetype m = marca();
        if (!pergunta.isEmpty())
            ui.answerMessage(Button::Yes);
        escolhe(janela->mnRelCamposDespesa);
        EXPECT_EQ(caixas(m), pergunta);
        auto *tela = qobject_cast<TFRelacionaMERAX *>(janela->filhaAtiva());
        ASSERT_NE(tela, nullptr);
        foto(*janela, u"campos-%1"_s.arg(ano));
        QStringList falhas;
        clicaLinha(tela->DBGrid1, 0, falhas);
        if (antes)
            *antes = fichaDoBanco(tela->cdsDespesa.value(u"FICHA"_s).toString());
        const qsizetype m2 = marca();
        ui.answerModal([&](QWidget &w) {
            QStringList f;
            comoUsuario::ativa(w, f);
            foto(w, u"campos-%1-lista"_s.arg(ano));
            // In each of the picker's grids the row of the subfunction asked for (under
            // "Ensino Fundamental"), else the first, then OK.
            // Up to 2020 the fields show once a group's label is clicked: the first group.
            if (auto *campos = qobject_cast<TFCampos *>(&w); campos && !campos->grupos.isEmpty())
                comoUsuario::clica(campos->grupos.first(), f);
            // Top to bottom, left to right, as the choices narrow the grids below them.
            QList<QTableView *> grades = w.findChildren<QTableView *>();
            std::ranges::sort(grades, [](QTableView *a, QTableView *b) {
                const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
                return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
            });
            for (QTableView *g : grades) {
                if (!g->isVisible() || !g->model() || g->model()->rowCount() == 0)
                    continue;
                int linha = 0;
                for (int r = g->model()->rowCount() - 1; r >= 0; --r)
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        if (const QString t = g->model()->index(r, c).data().toString();
                            t.startsWith(subfuncao) || t == u"Ensino Fundamental"_s)
                            linha = r;
                clicaLinha(g, linha, f);
            }
            foto(w, u"campos-%1-lista-escolhida"_s.arg(ano));
            if (auto *ok = filho<QPushButton>(w, u"btnOK"_s))
                comoUsuario::pressiona(ok, f);
            EXPECT_EQ(f, QStringList());
            return qobject_cast<QDialog *>(&w) ? qobject_cast<QDialog *>(&w)->result() : 0;
        });
        comoUsuario::tecla(tela->DBGrid1, Qt::Key_F2, falhas);
        EXPECT_EQ(caixas(m2), QStringList());
        EXPECT_EQ(tela->DBTextSubfuncao->text(), subfuncao);
        foto(*janela, u"campos-%1-relacionada"_s.arg(ano));
        salva(tela->btnOK, gravado);
        comoUsuario::pressiona(tela->btncancelar, falhas);
        EXPECT_EQ(falhas, QStringList());
    }

    // "GERAR MERAX": every period the screen offers generated (or only the period `so`,
    // 1 to 6), consolidated, revenue and expense (and the complementary information where
    // the screen has it), each into a return file of its own, MERAX_<ano>_<period><sufixo>.csv
    // in the test's folder; `caixas` gives the boxes a period shows.
    void geraPeriodos(int ano, int periodos, const std::function<QStringList(int)> &caixasDoPeriodo,
                      const std::function<void(int)> &respostas, int so = 0, const QString &sufixo = {})
    {
        QStringList falhas;
        comoUsuario::pressiona(janela->spGera, falhas);
        QWidget *tela = janela->filhaAtiva();
        ASSERT_NE(tela, nullptr);
        auto *periodo = filho<QComboBox>(*tela, u"cboReferencia"_s);
        auto *empresa = filho<QLineEdit>(*tela, u"edEmpresa"_s);
        auto *caminho = filho<QLineEdit>(*tela, u"edCaminho"_s);
        auto *gera = filho<QPushButton>(*tela, u"btnGeraArq"_s);
        ASSERT_TRUE(periodo && empresa && caminho && gera);
        ASSERT_EQ(periodo->count(), periodos);
        for (int i = 0; i < periodo->count(); ++i) {
            if (so && i + 1 != so)
                continue;
            SCOPED_TRACE(periodo->itemText(i).toStdString());
            comoUsuario::escolhe(periodo, i, falhas);
            comoUsuario::digita(empresa, QString(), falhas);
            const QString arquivo = arquivoDoPeriodo(ano, i + 1, sufixo);
            comoUsuario::digita(caminho, arquivo, falhas);
            for (const char *nome : {"chReceitas", "chDespesas", "chInformacoes"})
                if (auto *c = tela->findChild<QCheckBox *>(QString::fromLatin1(nome)); c && c->isVisible())
                    comoUsuario::marca(c, true, falhas);
            if (auto *c = tela->findChild<QCheckBox *>(u"chImprimir"_s); c && c->isVisible())
                comoUsuario::marca(c, false, falhas);
            const qsizetype m = marca();
            respostas(i + 1);
            comoUsuario::pressiona(gera, falhas);
            EXPECT_EQ(caixas(m), caixasDoPeriodo(i + 1));
            EXPECT_EQ(ui.pending(), 0);
            EXPECT_GT(QFileInfo(arquivo).size(), 0) << arquivo.toStdString();
            foto(*janela, u"geracao-%1-periodo-%2%3"_s.arg(ano).arg(i + 1).arg(sufixo));
        }
        EXPECT_EQ(falhas, QStringList());
        comoUsuario::pressiona(janela->SpeedButton1, falhas);
        EXPECT_EQ(janela->filhaAtiva(), nullptr);
    }

    QString arquivoDoPeriodo(int ano, int periodo, const QString &sufixo = {}) const
    {
        return dir.path() + u"/MERAX_%1_%2%3.csv"_s.arg(ano).arg(periodo).arg(sufixo);
    }

    FichaDoBanco fichaDoBanco(const QString &ficha) const
    {
        const QString banco = raiz + u"/ZOLV_8/ARQ%1/ZOLV%1.FDB"_s.arg(exercicioAberto);
        auto conexao = TestDatabase::connectTo(banco, TestDatabase::Engine::Embedded, u"KWDZOLV8"_s);
        const QVariantMap f{{u"FICHA"_s, ficha.toInt()}};
        FichaDoBanco r;
        r.ficha = ficha;
        r.campo = conexao->selectValue(u"SELECT MERAX_ID FROM DESDIS WHERE FICHA = :FICHA"_s, f).toString();
        r.planilha = conexao
                         ->selectValue(u"SELECT TRIM(M.CAMPO_PLANILHA) FROM DESDIS D JOIN MERAX_TIPO M ON M.MERAX_ID = "
                                       "D.MERAX_ID WHERE D.FICHA = :FICHA"_s,
                                       f)
                         .toString();
        QString codigo
            = conexao
                  ->selectValue(u"SELECT FIRST 1 TRIM(C.CONTA_MERAX) FROM DESDIS D JOIN TABCATEC C ON C.CATEC = "
                                "D.CATEC WHERE D.FICHA = :FICHA"_s,
                                f)
                  .toString();
        // Codes of eleven characters are written dotted.
        if (codigo.size() == 11)
            codigo = codigo.left(1) + u'.' + codigo.mid(1, 2) + u'.' + codigo.mid(3, 2) + u'.' + codigo.mid(5, 2) + u'.'
                     + codigo.mid(7, 2) + u'.' + codigo.mid(9, 2);
        r.codigo = codigo;
        conexao->close();
        return r;
    }

    // The expense lines of a return file ("V;1;sheet;code;description;values..."), by sheet
    // and code, each value in cents.
    static std::map<std::pair<QString, QString>, QList<qint64>> linhasDeDespesa(const QString &arquivo)
    {
        std::map<std::pair<QString, QString>, QList<qint64>> linhas;
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        for (const QByteArray &linha : f.readAll().split('\n')) {
            const QList<QByteArray> campos = linha.trimmed().split(';');
            if (campos.size() < 9 || campos.at(0) != "V")
                continue;
            QList<qint64> valores;
            for (qsizetype i = 5; i < campos.size(); ++i)
                valores << QByteArray(campos.at(i)).replace(',', "").toLongLong();
            EXPECT_TRUE(
                linhas.emplace(std::pair(QString::fromLatin1(campos.at(2)), QString::fromLatin1(campos.at(3))), valores)
                    .second)
                << linha.toStdString();
        }
        return linhas;
    }

    // The two return files of one period, before and after a ficha of code `codigo` was
    // related to a field of sheet `para`: the ficha's figures left the line of sheet `de`
    // and are on the line of sheet `para`, and nothing else changed.
    static void fichaMudouDeLinha(const QString &antes, const QString &depois, const QString &codigo, const QString &de,
                                  const QString &para)
    {
        ASSERT_NE(de, para);
        const auto a = linhasDeDespesa(antes), b = linhasDeDespesa(depois);
        const std::pair origem(de, codigo), destino(para, codigo);
        ASSERT_TRUE(a.contains(origem)) << de.toStdString() << " " << codigo.toStdString();
        const QList<qint64> &antesOrigem = a.at(origem);
        const QList<qint64> depoisOrigem = b.contains(origem) ? b.at(origem) : QList<qint64>(antesOrigem.size(), 0);
        const QList<qint64> antesDestino = a.contains(destino) ? a.at(destino) : QList<qint64>(antesOrigem.size(), 0);
        ASSERT_TRUE(b.contains(destino)) << para.toStdString() << " " << codigo.toStdString();
        const QList<qint64> &depoisDestino = b.at(destino);
        ASSERT_EQ(depoisDestino.size(), antesOrigem.size());
        bool moveu = false;
        for (qsizetype i = 0; i < antesOrigem.size(); ++i) {
            const qint64 saiu = antesOrigem.at(i) - depoisOrigem.at(i);
            EXPECT_EQ(depoisDestino.at(i) - antesDestino.at(i), saiu) << "value " << i + 1;
            moveu = moveu || saiu != 0;
        }
        EXPECT_TRUE(moveu) << "the ficha's figures did not leave sheet " << de.toStdString();
        // Every other line as it was.
        for (const auto &[chave, valores] : a)
            if (chave != origem && chave != destino)
                EXPECT_TRUE(b.contains(chave) && b.at(chave) == valores)
                    << chave.first.toStdString() << " " << chave.second.toStdString();
        for (const auto &[chave, valores] : b)
            if (chave != origem && chave != destino)
                EXPECT_TRUE(a.contains(chave)) << chave.first.toStdString() << " " << chave.second.toStdString();
    }

    // The print's preview: pictured, exported to PDF with its tool bar's button, closed.
    // The PDF's first page is pictured too.
    void previaEmPdf(QWidget &w, const QString &nome)
    {
        auto *previa = dynamic_cast<TVisualizadorRelatorio *>(&w);
        EXPECT_NE(previa, nullptr) << w.objectName().toStdString();
        if (!previa)
            return;
        QStringList falhas;
        comoUsuario::ativa(*previa, falhas);
        foto(*previa, nome + u"-previa"_s);
        const QString pdf = pastaFotos() + u'/' + nome + u".pdf"_s;
        QFile::remove(pdf);
        ui.answerSaveFile(pdf);
        auto *exporta = previa->findChild<QAction *>(u"acExportaPdf"_s);
        EXPECT_NE(exporta, nullptr);
        if (exporta)
            comoUsuario::aciona(exporta, falhas);
        EXPECT_GT(QFileInfo(pdf).size(), 0) << pdf.toStdString();
        QProcess ppm;
        ppm.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, pdf,
                                  pastaFotos() + u'/' + nome + u"-pagina1"_s});
        EXPECT_TRUE(ppm.waitForFinished(30000) && ppm.exitCode() == 0) << nome.toStdString();
        // Esc closes the preview.
        comoUsuario::tecla(previa, Qt::Key_Escape, falhas);
        EXPECT_FALSE(previa->isVisible());
        EXPECT_EQ(falhas, QStringList());
    }

    // A comparison report from its menu item: the whole exercise consolidated, printed to the
    // preview (and from there to PDF), then its layout manager; `preenche` sets the levels.
    void imprimeRelatorio(QAction *item, const QString &nome, const char *inicio, const char *fim,
                          const std::function<void(QWidget &, QStringList &)> &preenche)
    {
        bool aberta = false;
        ui.answerModal([&](QWidget &tela) {
            aberta = true;
            QStringList falhas;
            comoUsuario::ativa(tela, falhas);
            if (auto *r = filho<QRadioButton>(tela, u"REntidade0"_s))
                comoUsuario::marca(r, true, falhas);
            for (QLineEdit *e : tela.findChildren<QLineEdit *>())
                if (e->objectName().compare(QLatin1String(inicio), Qt::CaseInsensitive) == 0)
                    comoUsuario::digita(e, u"01/01/%1"_s.arg(exercicioAberto), falhas);
            for (QLineEdit *e : tela.findChildren<QLineEdit *>())
                if (e->objectName().compare(QLatin1String(fim), Qt::CaseInsensitive) == 0)
                    comoUsuario::digita(e, u"31/12/%1"_s.arg(exercicioAberto), falhas);
            preenche(tela, falhas);
            foto(tela, nome);
            const qsizetype m = marca();
            ui.answerModal([&](QWidget &w) {
                previaEmPdf(w, nome);
                return 0;
            });
            if (auto *b = filho<QPushButton>(tela, u"BtnImprimir"_s))
                comoUsuario::pressiona(b, falhas);
            EXPECT_EQ(caixas(m), QStringList());
            EXPECT_EQ(ui.pending(), 0);
            // The layout manager.
            const qsizetype m2 = marca();
            quandoAbrir("TFRelatorio", [&](QWidget &w) {
                QStringList f;
                comoUsuario::ativa(w, f);
                foto(w, nome + u"-layouts"_s);
                if (auto *sair = filho<QToolButton>(w, u"btnSair"_s))
                    comoUsuario::pressiona(sair, f);
                EXPECT_EQ(f, QStringList());
            });
            if (auto *b = filho<QPushButton>(tela, u"BtnLayout"_s))
                comoUsuario::pressiona(b, falhas);
            EXPECT_EQ(caixas(m2), QStringList());
            EXPECT_EQ(ui.pending(), 0);
            EXPECT_EQ(falhas, QStringList());
            tela.hide();
            return 0;
        });
        escolhe(item);
        EXPECT_TRUE(aberta);
        EXPECT_EQ(ui.pending(), 0);
    }

    // Declared before the run: it outlives every box of the run's end.
    ScriptedUi ui;
    TPrograma programa;
    ProcessoFilho principal;
    QTemporaryDir dir;
    QTemporaryDir runtime;
    QString raiz;
    int exercicioAberto = 0;
    TfrmPrincipalMERAX *janela = nullptr;
};

TEST_F(DemoComoUsuario, RelacoesDe2024AMaoESalvas)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2024));
    relacionaContas(2024,
                    {{janela->mnRelReceita,
                      "receita",
                      {u"11125001000"_s, u"11125001002"_s},
                      {u"Atenção!\r\rCódigo Sintético no MERAX!"_s}},
                     {janela->mnRelDeducao,
                      "deducao",
                      {u"95171151010"_s, u"95171151011"_s},
                      {u"Atenção!\r\rCódigo Sintético no MERAX!"_s}},
                     {janela->mnRelDespesa,
                      "despesa",
                      {u"31900000000"_s, u"31901300000"_s},
                      {u"Selecione uma Categoria da Despesa Analítica!"_s}}},
                    u"Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"_s);
    relacionaCampos(2024, {}, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
}

TEST_F(DemoComoUsuario, RelacoesDe2020AMaoESalvas)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2020));
    relacionaContas(2020,
                    {{janela->mnRelReceita, "receita", {u"411120200"_s}, {}},
                     {janela->mnRelDeducao, "deducao", {u"4917210102"_s}, {}},
                     {janela->mnRelDespesa, "despesa", {u"333190110"_s}, {}}},
                    u"Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"_s);
    relacionaCampos(2020,
                    {u"O Relacionamento das Fichas nas áreas dentro do programa MERAX é de sua resposanbilidade!!"
                     "\r\rCaso não queira prosseguir, as Fichas serão unificadas no campo principal de cada área"
                     "\r\rDeseja Continuar?"_s},
                    u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s);
}

// Every period generated; then the first ficha of the field relation screen related by hand
// to the field of another sheet, and the sixth period generated again: the ficha's figures
// moved from its field's sheet to the new one.
TEST_F(DemoComoUsuario, GeracaoDeCadaPeriodoDe2024)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2024));
    const auto sucesso = [](int) { return QStringList{u"Arquivos Gerados Com Sucesso!"_s}; };
    const auto respostas = [this](int) { ui.answerMessage(Button::Ok); };
    geraPeriodos(2024, 6, sucesso, respostas);
    FichaDoBanco antes;
    relacionaCampos(2024, {}, u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s, u"306"_s, &antes);
    ASSERT_FALSE(antes.ficha.isEmpty());
    // The demo relates its elementary-school fichas to a field with a sheet.
    ASSERT_FALSE(antes.planilha.isEmpty());
    const FichaDoBanco depois = fichaDoBanco(antes.ficha);
    // "306 - Alimentação e Nutrição - Merenda Escolar" of the elementary school, own resources.
    EXPECT_EQ(depois.planilha, u"5"_s);
    geraPeriodos(2024, 6, sucesso, respostas, 6, u"-campo"_s);
    fichaMudouDeLinha(arquivoDoPeriodo(2024, 6), arquivoDoPeriodo(2024, 6, u"-campo"_s), depois.codigo, antes.planilha,
                      depois.planilha);
}

// The exercise 2020 comes with nothing related: the user relates it first, automatically
// where the screens offer it and by hand the deduction and the fields, then generates.
TEST_F(DemoComoUsuario, GeracaoDeCadaPeriodoDe2020)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2020));
    const QString gravado = u"Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"_s;
    // Revenue: every account by hand (the automatic relation is offered on expense only).
    naTelaDeRelacao(janela->mnRelReceita, [&](TFRelacionarContas &tela, QStringList &) {
        const QStringList codigos
            = {u"411120200"_s, u"411120200"_s, u"411130500"_s, u"417210102"_s, u"417240100"_s, u"424710000"_s};
        for (int linha = 0; linha < codigos.size(); ++linha)
            relacionaAMao(tela, u"receita-2020-linha%1"_s.arg(linha + 1), linha, {codigos.at(linha)}, {}, gravado);
    });
    relacionaAutomatico(janela->mnRelDespesa, "despesa", {u"Relacionamento Automático Executado com Sucesso!"_s},
                        gravado);
    relacionaContas(2020, {{janela->mnRelDeducao, "deducao", {u"4917210102"_s}, {}}}, gravado);
    const auto sucesso = [](int) { return QStringList{u"Arquivos Gerados Com Sucesso!"_s}; };
    const auto respostas = [this](int) { ui.answerMessage(Button::Ok); };
    geraPeriodos(2020, 6, sucesso, respostas);
    // Then the first ficha of the field relation screen related by hand to "Ensino
    // Fundamental" of the own resources (sheet 7), and the sixth period generated again: its
    // figures leave the sheet of its phase's elementary school (1176, linked resources) for 7.
    FichaDoBanco antes;
    relacionaCampos(2020,
                    {u"O Relacionamento das Fichas nas áreas dentro do programa MERAX é de sua resposanbilidade!!"
                     "\r\rCaso não queira prosseguir, as Fichas serão unificadas no campo principal de cada área"
                     "\r\rDeseja Continuar?"_s},
                    u"Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"_s, u"361"_s, &antes);
    ASSERT_FALSE(antes.ficha.isEmpty());
    // Nothing related yet: the ficha was on its phase's default sheet.
    EXPECT_EQ(antes.campo, QString());
    const FichaDoBanco depois = fichaDoBanco(antes.ficha);
    EXPECT_EQ(depois.planilha, u"7"_s);
    geraPeriodos(2020, 6, sucesso, respostas, 6, u"-campo"_s);
    fichaMudouDeLinha(arquivoDoPeriodo(2020, 6), arquivoDoPeriodo(2020, 6, u"-campo"_s), depois.codigo, u"1176"_s,
                      depois.planilha);
}

// Both comparison reports of the exercise, consolidated: preview, PDF and layout manager.
void niveisDespesa(QWidget &tela, QStringList &falhas)
{
    auto *c = tela.findChild<QComboBox *>(u"CboAgrupa1"_s);
    if (!c || !c->isVisible()) {
        falhas << u"no first level to choose"_s;
        return;
    }
    comoUsuario::escolhe(c, u"Função"_s, falhas);
}

void niveisReceita(QWidget &tela, QStringList &falhas)
{
    if (auto *lista = tela.findChild<QListWidget *>(u"lista"_s))
        for (QListWidgetItem *i : lista->findItems(u"ENTIDADE"_s, Qt::MatchExactly))
            comoUsuario::marca(i, falhas);
}

TEST_F(DemoComoUsuario, RelatoriosDe2024)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2024));
    imprimeRelatorio(janela->mnRelDespesaCat1, u"despesa-relatorio-2024"_s, "datainicial", "datafinal", niveisDespesa);
    imprimeRelatorio(janela->mnRelComparaReceita, u"receita-relatorio-2024"_s, "DATAINICIAL", "DATAFINAL",
                     niveisReceita);
}

TEST_F(DemoComoUsuario, RelatoriosDe2020)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2020));
    imprimeRelatorio(janela->mnRelDespesaCat1, u"despesa-relatorio-2020"_s, "datainicial", "datafinal", niveisDespesa);
    imprimeRelatorio(janela->mnRelComparaReceita, u"receita-relatorio-2020"_s, "DATAINICIAL", "DATAFINAL",
                     niveisReceita);
}

// The "Parâmetros" menu and the plan converter ("IMPORTA CSV", offered by the developer
// switch file) on a small plan of each kind. The main window keeps "Parâmetros" hidden and
// nothing shows it: no user reaches its items, and none is picked as a user here. Its
// screens are opened by the items' own actions, as the program would were the menu shown,
// to see them work on the demo's databases; inside them, every step is a user's.
TEST_F(DemoComoUsuario, ParametrosEConversorDePlanos2024)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2024, true));
    struct Tela
    {
        QAction *item;
        const char *nome;
        std::function<void(QWidget &, QStringList &)> trabalha;
        QStringList caixas;
    };
    const auto marcaPrimeiro = [](const char *lista) {
        return [lista](QWidget &w, QStringList &falhas) {
            auto *l = filho<QListWidget>(w, QString::fromLatin1(lista));
            ASSERT_TRUE(l && l->count() > 0);
            comoUsuario::marca(l->item(0), falhas);
            if (auto *ok = filho<QPushButton>(w, u"btnOk"_s))
                comoUsuario::pressiona(ok, falhas);
        };
    };
    const Tela telas[] = {
        {janela->mnEDInfantil,
         "creche-preescola",
         [](QWidget &w, QStringList &falhas) {
             auto *g = filho<QTableView>(w, u"DBGrid1"_s);
             ASSERT_TRUE(g && g->model()->rowCount() > 0);
             // The day-care ficha comes marked creche: a click on its pre-school mark moves it.
             int coluna = -1;
             for (int c = 0; c < g->model()->columnCount(); ++c)
                 if (g->model()->headerData(c, Qt::Horizontal).toString() == u"Pré-Escola"_s)
                     coluna = c;
             ASSERT_GE(coluna, 0);
             const QModelIndex i = g->model()->index(0, coluna);
             g->scrollTo(i);
             const QPixmap antes = g->viewport()->grab(g->visualRect(i));
             comoUsuario::clicaCelula(g, i, falhas);
             EXPECT_NE(g->viewport()->grab(g->visualRect(i)).toImage(), antes.toImage()) << "the mark did not move";
             if (auto *ok = filho<QPushButton>(w, u"BtnOk"_s))
                 comoUsuario::pressiona(ok, falhas);
         },
         {}},
        {janela->mnVinculos, "vinculos", marcaPrimeiro("CheckVINCULO"), {u"Parâmetros Salvos Com Sucesso!"_s}},
        {janela->mnRecursos, "recursos", marcaPrimeiro("CheckRecurso"), {u"Salvo Com Sucesso!"_s}},
    };
    for (const Tela &t : telas) {
        SCOPED_TRACE(t.nome);
        bool aberta = false;
        const qsizetype m = marca();
        ui.answerModal([&](QWidget &w) {
            aberta = true;
            QStringList falhas;
            comoUsuario::ativa(w, falhas);
            foto(w, QString::fromLatin1(t.nome));
            for (qsizetype i = 0; i < t.caixas.size(); ++i)
                ui.answerMessage(Button::Ok);
            t.trabalha(w, falhas);
            foto(w, QString::fromLatin1(t.nome) + u"-marcada"_s);
            if (w.isVisible())
                comoUsuario::fecha(&w, falhas);
            EXPECT_EQ(falhas, QStringList());
            return 0;
        });
        // A user finds no way to the item: its menu is not on the menu bar.
        QStringList recusa;
        EXPECT_FALSE(comoUsuario::aciona(t.item, recusa));
        EXPECT_EQ(recusa, QStringList{u"the menu item %1 (\"%2\") is in no menu a user can open: the menu "
                                      u"\"Parâmetros   \" is hidden"_s.arg(t.item->objectName(), t.item->text())});
        EXPECT_FALSE(aberta);
        // Not a user's step: the item's action, as the program runs it.
        t.item->trigger();
        EXPECT_TRUE(aberta);
        EXPECT_EQ(caixas(m).mid(0), t.caixas);
        EXPECT_EQ(ui.pending(), 0);
    }

    // The plan converter: a revenue and an expense plan of a few lines, imported and
    // exported as code lists.
    const QString receita = dir.path() + u"/plano-receita.csv"_s;
    escreveArquivo(receita, "TIPO;INSTITUICAO;PLANILHA;CODIGO;DESCRICAO\r\n"
                            "V;1;1;1.1.1.2.50.0.1.00.1;IPTU - Principal\r\n"
                            "V;1;1;1.7.1.1.51.0.1.00.1;Cota-Parte do FPM - Cota Mensal\r\n");
    const QString despesa = dir.path() + u"/plano-despesa.csv"_s;
    escreveArquivo(despesa, "TIPO;INSTITUICAO;CODIGO;DESCRICAO\r\n"
                            "V;1;3.1.90.11.00.00;Vencimentos e Vantagens Fixas\r\n"
                            "V;1;3.3.90.30.00.00;Material de Consumo\r\n");
    // The group "IMPORTA CSV" sits in is shown by the switch file, closed: its title opens it.
    ASSERT_TRUE(janela->GrImporta->isVisible());
    {
        QStringList falhas;
        for (QToolButton *b : janela->GrImporta->findChildren<QToolButton *>())
            if (b->property("papel").toString() == QLatin1String("titulo"))
                comoUsuario::pressiona(b, falhas);
        EXPECT_EQ(falhas, QStringList());
    }
    ASSERT_TRUE(janela->sb->isVisible());
    foto(*janela, u"janela-principal-importa-csv"_s);
    bool aberta = false;
    ui.answerModal([&](QWidget &w) {
        aberta = true;
        QStringList falhas;
        comoUsuario::ativa(w, falhas);
        auto *paginas = filho<QTabWidget>(w, u"RzPageControl1"_s);
        if (!paginas)
            return 0;
        const struct
        {
            const char *edit, *importa, *exporta, *grade;
            QString plano;
        } abas[] = {{"Edit1", "BtnImportar", "Exportar", "DbGXML", receita},
                    {"Edit2", "BtnImportarDesp", "BtnExportarDesp", "RzDBGrid1", despesa}};
        for (int a = 0; a < 2; ++a) {
            const auto &aba = abas[a];
            comoUsuario::escolheAba(paginas, a, falhas);
            comoUsuario::digita(filho<QLineEdit>(w, QString::fromLatin1(aba.edit)), aba.plano, falhas);
            qsizetype m = marca();
            ui.answerMessage(Button::Ok);
            comoUsuario::pressiona(filho<QPushButton>(w, QString::fromLatin1(aba.importa)), falhas);
            EXPECT_EQ(caixas(m), QStringList{u"Foram importadas 3 linhas para gerar arquivo XML"_s});
            EXPECT_EQ(filho<QTableView>(w, QString::fromLatin1(aba.grade))->model()->rowCount(), 2);
            foto(w, u"conversor-%1"_s.arg(a + 1));
            const QString xml = dir.path() + u"/lista-%1.xml"_s.arg(a + 1);
            m = marca();
            ui.answerSaveFile(xml).answerMessage(Button::Ok);
            comoUsuario::pressiona(filho<QPushButton>(w, QString::fromLatin1(aba.exporta)), falhas);
            EXPECT_EQ(caixas(m), QStringList{u"Arquivo Gerado Com Sucesso"_s});
            EXPECT_GT(QFileInfo(xml).size(), 0);
        }
        comoUsuario::fecha(&w, falhas);
        EXPECT_EQ(falhas, QStringList());
        return 0;
    });
    QStringList falhas;
    comoUsuario::pressiona(janela->sb, falhas);
    EXPECT_EQ(falhas, QStringList());
    EXPECT_TRUE(aberta);
    EXPECT_EQ(ui.pending(), 0);
}

// "MATRÍCULAS" - "DIGITAR", offered from 2025: the demo's municipality in its next exercise,
// a count typed into the grid and confirmed.
TEST_F(DemoComoUsuario, MatriculasDe2025)
{
    ASSERT_NO_FATAL_FAILURE(inicia(2025));
    ASSERT_TRUE(janela->RzGroup1->isVisible());
    QStringList falhas;
    for (QToolButton *b : janela->RzGroup1->findChildren<QToolButton *>())
        if (b->property("papel").toString() == QLatin1String("titulo"))
            comoUsuario::pressiona(b, falhas);
    bool aberta = false;
    const qsizetype m = marca();
    ui.answerModal([&](QWidget &w) {
        aberta = true;
        auto *tela = dynamic_cast<TfrmMatriculas *>(&w);
        EXPECT_NE(tela, nullptr) << w.objectName().toStdString();
        if (!tela)
            return 0;
        QStringList f;
        comoUsuario::ativa(*tela, f);
        QAbstractItemModel *modelo = tela->Grid->model();
        EXPECT_EQ(modelo->rowCount(), 9);
        // The first modality's indigenous count typed into its cell, as a user types it.
        const QModelIndex celula = modelo->index(0, TfrmMatriculas::colIndigena);
        comoUsuario::clicaCelula(tela->Grid, celula, f);
        comoUsuario::clicaDuploCelula(tela->Grid, celula, f);
        QWidget *editor = QApplication::focusWidget();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            comoUsuario::tecla(editor, Qt::Key_A, f, Qt::ControlModifier);
            comoUsuario::teclas(editor, u"12"_s, f);
            comoUsuario::tecla(editor, Qt::Key_Return, f);
        }
        comoUsuario::pressiona(tela->BtnOk, f);
        EXPECT_EQ(modelo->index(0, TfrmMatriculas::colTotal).data().toInt(), 12);
        EXPECT_EQ(modelo->index(8, TfrmMatriculas::colTotal).data().toInt(), 12);
        foto(*tela, u"matriculas-2025"_s);
        if (w.isVisible())
            comoUsuario::fecha(&w, f);
        EXPECT_EQ(f, QStringList());
        return 0;
    });
    comoUsuario::pressiona(janela->spDigita, falhas);
    EXPECT_EQ(falhas, QStringList());
    EXPECT_TRUE(aberta);
    EXPECT_EQ(caixas(m), QStringList());
    EXPECT_EQ(ui.pending(), 0);
}

} // namespace
