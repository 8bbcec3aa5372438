// The main window started in-process by the entry routine, the stand-in of the suite's
// main application answering the hand-off, driven offscreen.
#include "AmbienteTeste.h"
#include "CapturaXP.h"
#include "ColetorHttp.h"
#include "HookGuard.h"
#include "ModuloTeste.h"
#include "ScriptedUi.h"
#include "usuario/ComoUsuario.h"

#include "app/FrmPrincipalMERAX.h"
#include "forms/Form.h"
#include "components/EvXPStyle.h"
#include "components/RotuloNome.h"
#include "relationscreens/EDInfantil.h"
#include "relationscreens/FrmRecursos.h"
#include "relationscreens/FrmVinculo.h"
#include "app/GrupoBotoes.h"
#include "app/Programa.h"
#include "app/RegistroTelas.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Funcoes.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "pcasp/dmPCASP.h"
#include "platform/Win1252.h"
#include "telemetry/AcessoAnalytics.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QLabel>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QScopeGuard>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A button of the group bar pressed as a user presses it: its group opened first, by a
// click on the group's caption, when it is closed.
bool pressionaNoGrupo(QToolButton *botao, comoUsuario::Falhas falhas = {})
{
    QWidget *corpo = botao ? botao->parentWidget() : nullptr;
    QWidget *grupo = corpo ? corpo->parentWidget() : nullptr;
    if (grupo && corpo->isHidden()) {
        auto *titulo = grupo->findChild<QToolButton *>(grupo->objectName() + u"Titulo"_s, Qt::FindDirectChildrenOnly);
        if (!comoUsuario::pressiona(titulo, falhas))
            return false;
    }
    return comoUsuario::pressiona(botao, falhas);
}

class Janela : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The program goes before the installation whose databases it holds.
        EncerraPrograma();
        inst.reset();
    }

    InstalacaoTeste &instala(int ano = 2024, const QString &sql = QString::fromLatin1(kEntidade2024))
    {
        inst = std::make_unique<InstalacaoTeste>(ano);
        inst->exercicio.runSql(sql);
        return *inst;
    }
    static QString entidade(int ano, int script = 22250)
    {
        return QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%2);\n"
                              "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA, PCASP)"
                              " VALUES (1, 1, 'SP', '%1', '11.111.111/0001-11', 'PREFEITURA', 1, 'N');\n")
            .arg(ano)
            .arg(script);
    }

    // Starts the module in this process for the user the stand-in answers.
    int inicia(const QStringList &usuario)
    {
        modulo.inicia(usuario);
        GanchosPrograma ganchos;
        ganchos.rotinaCatalogo = [this](const QString &p) { catalogo << p; };
        // The run's boxes go to the test's scripted answerer (one that takes none when the
        // test made none).
        ganchos.interacao = [this]() -> platform::ui::Interaction * { return m_caixas ? &*m_caixas : &caixas(); };
        return programa.inicia({QStringLiteral("merax"), QStringLiteral("ok")}, ganchos);
    }

    // The run of the program the test drives, its context, main data module and window.
    TContexto *contextoPrograma() const { return programa.contexto(); }
    Tdm *dmPrograma() const
    {
        TContexto *ctx = contextoPrograma();
        return ctx ? ctx->dmOuNulo() : nullptr;
    }
    TfrmPrincipalMERAX *janelaPrincipal() const { return programa.janela(); }
    void EncerraPrograma() { programa.encerra(); }
    // The run's screen registry (stand-ins go in it before or after the start-up).
    void registraTela(const QString &classe, FabricaTela fabrica)
    {
        programa.telas().registra(classe, std::move(fabrica));
    }
    QStringList telasRegistradas() { return programa.telas().classes(); }

    // A fresh scripted answerer for the runs the test starts next (the one before goes).
    ScriptedUi &caixas()
    {
        m_caixas.emplace();
        return *m_caixas;
    }

    static QStringList textos(const ScriptedUi &ui)
    {
        QStringList r;
        for (const auto &c : ui.calls())
            r << c.title + QStringLiteral(" | ") + c.text;
        return r;
    }

    // Declared before the run: it outlives every box of the run's end.
    std::optional<ScriptedUi> m_caixas;
    TPrograma programa;
    ModuloTeste modulo;
    std::unique_ptr<InstalacaoTeste> inst;
    QStringList catalogo;
};

// A control of a screen the test reads, by its object name: a screen without it fails the
// test (not the whole program).
template <class T> T *filho(const QObject &tela, const QString &nome)
{
    T *c = tela.findChild<T *>(nome);
    if (!c)
        ADD_FAILURE() << tela.objectName().toStdString() << " has no " << T::staticMetaObject.className() << " "
                      << nome.toStdString();
    return c;
}

// Counts the show steps of the screens it watches: the shows a form acts on (the window
// system's own, spontaneous ones are not).
class ContaExibicoes : public QObject
{
public:
    int exibicoes = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous())
            ++exibicoes;
        return QObject::eventFilter(o, e);
    }
};

TEST_F(Janela, InicioNormalPreencheBarraDeStatusSessaoEEntidadeDaIdentificacao)
{
    // Two entities in one database: the hand-off's number picks the second.
    instala(2024,
            QString::fromLatin1(kEntidade2024)
                + QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA, PCASP)"
                                 " VALUES (2, 2, 'SP', '2024', '22.222.222/0001-22', 'CÂMARA MUNICIPAL', 2, 'S');\n"
                                 "UPDATE CADCLI SET NIVEL_RECEITA = 6 WHERE DB = 2;\n"));
    // The installation points telemetry at a local collector.
    ColetorHttp coletor;
    struct Ajustes
    {
        Ajustes(const QString &base)
        {
            qputenv("MERAX_ANALYTICS_BASE", base.toUtf8());
            qputenv("MERAX_ANALYTICS_TID", "G-JANELA");
        }
        ~Ajustes()
        {
            qunsetenv("MERAX_ANALYTICS_BASE");
            qunsetenv("MERAX_ANALYTICS_TID");
        }
    } ajustes(coletor.base());
    ScriptedUi &ui = caixas();
    // The start-up engine refuses an entity table with several CNPJs (shown once).
    ui.answerMessage(platform::ui::Button::Ok);
    ASSERT_EQ(inicia({QStringLiteral("--login"), QStringLiteral("jose"), QStringLiteral("--nome"),
                      QStringLiteral("José da Silva"), QStringLiteral("--codigo"), QStringLiteral("0042"),
                      QStringLiteral("--db"), QStringLiteral("2"), QStringLiteral("--pk-senha"), QStringLiteral("17")}),
              -1);
    ASSERT_NE(janelaPrincipal(), nullptr);
    EXPECT_TRUE(janelaPrincipal()->isVisible());
    EXPECT_EQ(ui.calls().size(), 1);
    const TSessao &sessao = contextoPrograma()->sessao();
    EXPECT_EQ(sessao.vZOLV_Login, QStringLiteral("jose"));
    EXPECT_EQ(sessao.vZOLV_CodUsuario, QStringLiteral("0042"));
    EXPECT_EQ(sessao.vZOLV_Pk_Senha, QStringLiteral("17"));
    // The main window's page view reached the collector; the telemetry user is the
    // login, not the display name.
    ASSERT_TRUE(coletor.aguarda(1));
    const QByteArray vista = coletor.pedidos().front();
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("uid")), QStringLiteral("jose"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("dl")), QStringLiteral("TfrmPrincipalMERAX"));
    EXPECT_EQ(ColetorHttp::parametro(vista, QStringLiteral("tid")), QStringLiteral("G-JANELA"));
    ASSERT_NE(janelaPrincipal()->analyticsEmVigor(), nullptr);
    EXPECT_EQ(janelaPrincipal()->analyticsEmVigor()->GetAnalytics()->UserID(), QStringLiteral("jose"));
    EXPECT_EQ(dmPrograma()->CadCli->DB(), 2);
    const QString esperados[4] = {QStringLiteral("2024"), QStringLiteral("CÂMARA MUNICIPAL"),
                                  QStringLiteral("Versão : ") + VersaoExe(), QStringLiteral("Usuário: José da Silva")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(janelaPrincipal()->painel[i]->text(), esperados[i]) << i;
    // The status-bar panels at their widths, the last one taking the rest.
    const int larguras[3] = {139, 260, 110};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(janelaPrincipal()->painel[i]->width(), larguras[i]) << i;
    EXPECT_GE(janelaPrincipal()->painel[3]->width(), 20);
    EXPECT_EQ(sessao.vNivelReceita, 6); // the PCASP entity's own level
    // Both engines were built for the hand-off's entity; the engine's queries run on it.
    ASSERT_TRUE(dmPrograma()->PCASP_OBJ);
    ASSERT_TRUE(contextoPrograma()->dmPCASP && contextoPrograma()->dmPCASP->PCASP_OBJ);
    dmPrograma()->Conexao.close();
    auto *motor = dynamic_cast<TPCASP *>(dmPrograma()->PCASP_OBJ.get());
    ASSERT_TRUE(motor && motor->DataAccess());
    const TDadosPCASP d = motor->DataAccess()->ConsultaBase(
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    ASSERT_EQ(d.linhas.size(), 1);
    EXPECT_EQ(d.linhas.at(0).at(0).toString(), QStringLiteral("2"));
    // The catalogue rebuild got [MERAX] PLANILHA of the data folder's MERAXZOLV.INI: none yet.
    EXPECT_EQ(catalogo, QStringList{QString()});
    // The layout a user recognises.
    EXPECT_TRUE(janelaPrincipal()->MainMenu1->isVisible());
    EXPECT_FALSE(janelaPrincipal()->mnParametros->menuAction()->isVisible());
    EXPECT_TRUE(janelaPrincipal()->mnRelacionamento->menuAction()->isVisible());
    EXPECT_TRUE(janelaPrincipal()->StatusBar1->isVisible());
    EXPECT_EQ(janelaPrincipal()->RzGroupBar1->width(), 129);
}

TEST_F(Janela, GruposPorExercicioEPeloArquivoDeDepuracao)
{
    struct Caso
    {
        int ano;
        bool arquivo;
        bool importa;
        bool matriculas;
    };
    for (const Caso &c : {Caso{2024, false, false, false}, Caso{2025, true, true, true}}) {
        SCOPED_TRACE(c.ano);
        instala(c.ano, entidade(c.ano));
        if (c.arquivo) {
            QFile f(inst->pastaPrograma + QStringLiteral("TCE_DEBUG.CONFIG"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The catalogue version kept in the data folder reaches the rebuild.
        QFile ini(RetornaCaminho(QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MERAX]\r\nPLANILHA=4879\r\n");
        ini.close();
        caixas();
        ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
        EXPECT_FALSE(janelaPrincipal()->RzGroup4->isHidden());
        EXPECT_EQ(!janelaPrincipal()->GrImporta->isHidden(), c.importa);
        EXPECT_EQ(!janelaPrincipal()->RzGroup1->isHidden(), c.matriculas);
        EXPECT_EQ(catalogo, QStringList{QStringLiteral("4879")});
        EncerraPrograma();
        inst.reset();
        modulo.para();
        catalogo.clear();
    }
}

// A screen stand-in that caches edits: its close asks, and Sim stands for a save the
// database refused (the screen stays open); Não closes it.
class TelaComEdicoes : public TForm
{
public:
    TelaComEdicoes(TContexto &ctx, const QString &nome, QWidget *parent)
        : TForm(parent)
        , m_ctx(ctx)
    {
        setObjectName(nome);
    }
    void reject() override
    {
        if (m_ctx.interacao().messageBox(objectName(),
                                         QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"),
                                         platform::ui::MessageKind::Question, platform::ui::kYesNo)
            == platform::ui::Button::Yes)
            return;
        TForm::reject();
    }

private:
    TContexto &m_ctx;
};

TEST_F(Janela, SairFechaATelaAbertaEDepoisAJanela)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    comoUsuario::pressiona(j->spGera);
    QWidget *tela = j->filhaAtiva();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->objectName(), QStringLiteral("frmGerarBimestral2021"));
    EXPECT_TRUE(j->pcenter->isHidden());
    ASSERT_NE(j->mdi->activeSubWindow(), nullptr);
    EXPECT_TRUE(j->mdi->activeSubWindow()->isMaximized());
    // Opening it again replaces the first: one work screen at a time.
    comoUsuario::pressiona(j->spGera);
    EXPECT_EQ(j->mdi->subWindowList().size(), 1);

    comoUsuario::pressiona(j->SpeedButton1);
    EXPECT_EQ(j->filhaAtiva(), nullptr);
    EXPECT_TRUE(j->isVisible());
    comoUsuario::pressiona(j->SpeedButton1);
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(ui.calls().isEmpty()) << textos(ui).join(QLatin1Char('\n')).toStdString();
}

// A screen name the menus use that the registry does not hold is a fault of the build: it
// opens nothing and says so as the internal error it is (not a menu that does nothing).
TEST_F(Janela, UmaTelaSemRegistroEUmErroInternoDito)
{
    instala(2025, entidade(2025)); // the enrolment button shows from 2025
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    const struct
    {
        const char *classe;
        std::function<void()> abre;
    } casos[] = {
        {"TfrmGerarBimestral2021", [j] { comoUsuario::pressiona(j->spGera); }},
        {"TfrmMatriculas", [j] { pressionaNoGrupo(j->spDigita); }},
        {"TfrmconsolidacaoDespesaCat1", [j] { comoUsuario::aciona(j->mnRelDespesaCat1); }},
        {"TFRelacionar2021", [j] { comoUsuario::aciona(j->mnRelReceita); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        registraTela(QString::fromLatin1(c.classe), nullptr);
        ui.clear();
        ui.answerMessage(platform::ui::Button::Ok);
        c.abre();
        ASSERT_EQ(ui.calls().size(), 1u);
        EXPECT_EQ(ui.calls().at(0).title, u"Atenção"_s);
        EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
        EXPECT_EQ(ui.calls().at(0).text,
                  u"Erro interno da aplicação: a tela "_s + QString::fromLatin1(c.classe)
                      + u" não está registrada neste módulo.\rAnote o módulo que você está operando\r e contate seu "
                        "representante..."_s);
        EXPECT_EQ(j->filhaAtiva(), nullptr);
        EXPECT_FALSE(j->pcenter->isHidden());
    }
}

// Every screen name the menus and buttons use has its screen in the registry the run
// fills: each item of every menu and each button of the group bar, in an exercise up to
// 2020 and in one from 2025 (the names change with the exercise), opens with no
// internal-error box.
TEST_F(Janela, CadaTelaQueOsMenusAbremEstaNoRegistro)
{
    for (const int ano : {2020, 2025}) {
        SCOPED_TRACE(ano);
        instala(ano, entidade(ano));
        QFile depura(inst->pastaPrograma + QStringLiteral("TCE_DEBUG.CONFIG")); // shows "IMPORTA CSV"
        ASSERT_TRUE(depura.open(QIODevice::WriteOnly));
        depura.close();
        ScriptedUi &ui = caixas();
        ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
        TfrmPrincipalMERAX *j = janelaPrincipal();
        // Each factory the registry holds, wrapped to note the names asked for; what it
        // makes is set aside, so no screen runs.
        QStringList pedidas;
        for (const QString &classe : telasRegistradas())
            registraTela(classe, [&pedidas, classe](QWidget *) -> QWidget * {
                pedidas << classe;
                return nullptr;
            });
        QStringList itens;
        std::function<void(QMenu *)> percorre = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->menu())
                    percorre(a->menu());
                else if (!a->isSeparator())
                    itens << a->text();
            }
        };
        for (QAction *a : j->MainMenu1->actions())
            if (a->menu())
                percorre(a->menu());
        // Each entry clicked as a user clicks it; one no user can reach (in a menu never
        // shown, a group of the bar hidden in this exercise) is set off all the same, for
        // the screen it names, and noted.
        QStringList inalcancaveis;
        std::function<void(QMenu *)> dispara = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->menu()) {
                    dispara(a->menu());
                } else if (!a->isSeparator()) {
                    if (a == j->mnRelCamposDespesa && ano <= 2020) // the warning first, answered Sim
                        ui.answerMessage(platform::ui::Button::Yes);
                    QStringList porque;
                    if (!comoUsuario::aciona(a, porque)) {
                        inalcancaveis << a->objectName();
                        a->trigger();
                    }
                }
            }
        };
        for (QAction *a : j->MainMenu1->actions())
            if (a->menu())
                dispara(a->menu());
        for (QToolButton *b : {j->spGera, j->sb, j->spDigita}) {
            QStringList porque;
            if (!pressionaNoGrupo(b, porque)) {
                inalcancaveis << b->objectName();
                b->click();
            }
        }
        // The "Parâmetros" menu is never shown; the enrolment group only from 2025.
        EXPECT_EQ(inalcancaveis, ano <= 2020
                                     ? (QStringList{u"mnVinculos"_s, u"mnRecursos"_s, u"mnEDInfantil"_s, u"spDigita"_s})
                                     : (QStringList{u"mnVinculos"_s, u"mnRecursos"_s, u"mnEDInfantil"_s}));
        for (const auto &c : ui.calls())
            EXPECT_FALSE(c.text.startsWith(u"Erro interno"_s)) << c.text.toStdString();
        EXPECT_EQ(itens.size(), 9) << itens.join(u", "_s).toStdString();
        // Every entry that names a screen asked the registry for it.
        const QStringList esperadas = ano <= 2020 ? QStringList{u"TFrmVinculo"_s,
                                                                u"TfrmRecursos"_s,
                                                                u"TfrmEDInfantil"_s,
                                                                u"TFRelacionar"_s,
                                                                u"TFRelacionar"_s,
                                                                u"TFRelacionar"_s,
                                                                u"TFRelacionaMERAX"_s,
                                                                u"TfrmconsolidacaoDespesaCat1"_s,
                                                                u"TfrmconsolidacaocomparaReceita"_s,
                                                                u"TfrmGerarBimestral"_s,
                                                                u"TFrmConverteCSV"_s,
                                                                u"TfrmMatriculas"_s}
                                                  : QStringList{u"TFrmVinculo"_s,
                                                                u"TfrmRecursos"_s,
                                                                u"TfrmEDInfantil"_s,
                                                                u"TFRelacionar2021"_s,
                                                                u"TFRelacionar2021"_s,
                                                                u"TFRelacionar2021"_s,
                                                                u"TFRelacionaMERAX"_s,
                                                                u"TfrmconsolidacaoDespesaCat1"_s,
                                                                u"TfrmconsolidacaocomparaReceita"_s,
                                                                u"TfrmGerarBimestral2021"_s,
                                                                u"TFrmConverteCSV"_s,
                                                                u"TfrmMatriculas"_s};
        EXPECT_EQ(pedidas, esperadas);
        EncerraPrograma();
        inst.reset();
        modulo.para();
        m_caixas.reset();
    }
}

// Each opening of a work screen from the menus shows it once: its show steps run once and
// one page view reaches the collector, whether the screen then goes on or refuses the run.
TEST_F(Janela, CadaAberturaDeUmaTelaDaAreaDeTrabalhoMostraUmaVez)
{
    const struct
    {
        int ano;
        const char *classe;
        const char *nome;
        int vistasPorAbertura; // the screen up to 2020 is a plain dialog: it reports none
    } casos[] = {
        {2020, "TfrmGerarBimestral", "spGera", 0},
        {2024, "TfrmGerarBimestral2021", "spGera", 1},
        {2020, "TFRelacionaMERAX", "mnRelCamposDespesa", 1},
        {2024, "TFRelacionaMERAX", "mnRelCamposDespesa", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.ano) + " " + c.classe);
        ColetorHttp coletor;
        qputenv("MERAX_ANALYTICS_BASE", coletor.base().toUtf8());
        qputenv("MERAX_ANALYTICS_TID", "G-TELAS");
        const auto limpa = qScopeGuard([] {
            qunsetenv("MERAX_ANALYTICS_BASE");
            qunsetenv("MERAX_ANALYTICS_TID");
        });
        instala(c.ano, entidade(c.ano));
        ScriptedUi &ui = caixas();
        ui.setUnexpectedHandler({}); // what the screen says at its show is not this test's
        ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
        TfrmPrincipalMERAX *j = janelaPrincipal();
        // The screen the registry makes, with a counter of its show steps.
        const FabricaTela real = programa.telas().fabrica(QString::fromLatin1(c.classe));
        ASSERT_TRUE(real);
        ContaExibicoes conta;
        registraTela(QString::fromLatin1(c.classe), [&](QWidget *parent) {
            QWidget *w = real(parent);
            if (w)
                w->installEventFilter(&conta);
            return w;
        });
        for (int vez = 1; vez <= 2; ++vez) {
            if (QLatin1String(c.nome) == QLatin1String("spGera")) {
                comoUsuario::pressiona(j->spGera);
            } else {
                if (c.ano <= 2020)
                    ui.answerMessage(platform::ui::Button::Yes); // the warning before the field relation
                comoUsuario::aciona(j->mnRelCamposDespesa);
            }
            ASSERT_NE(j->filhaAtiva(), nullptr);
            EXPECT_EQ(conta.exibicoes, vez) << "show steps after opening " << vez << " time(s)";
        }
        // The run's end waits for the hits under way.
        EncerraPrograma();
        int vistas = 0;
        for (const QByteArray &p : coletor.pedidos())
            if (ColetorHttp::parametro(p, QStringLiteral("dl")) == QLatin1String(c.classe))
                ++vistas;
        EXPECT_EQ(vistas, 2 * c.vistasPorAbertura) << "page views of two openings";
        inst.reset();
        modulo.para();
        m_caixas.reset();
    }
}

// The report menu's first item opens the expense comparison report's screen, modally.
TEST_F(Janela, MenuDoComparativoDaDespesaAbreATelaDoRelatorio)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    EXPECT_EQ(j->mnRelDespesaCat1->text(), QStringLiteral("01 - Comparativo da Despesa Autorizada/Realizada"));
    ui.answerModal(0);
    comoUsuario::aciona(j->mnRelDespesaCat1);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Modal);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("frmconsolidacaoDespesaCat1"));
}

// "IMPORTA CSV" (its group shown by the debug file) opens the plan converter, modally.
TEST_F(Janela, ImportaCsvAbreOConversorDePlanos)
{
    instala();
    QFile depura(inst->pastaPrograma + QStringLiteral("TCE_DEBUG.CONFIG")); // its group shows only with it
    ASSERT_TRUE(depura.open(QIODevice::WriteOnly));
    depura.close();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    EXPECT_EQ(j->sb->text(), QStringLiteral("IMPORTA CSV"));
    ui.answerModal(0);
    pressionaNoGrupo(j->sb);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Modal);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("FrmConverteCSV"));
}

TEST_F(Janela, TelasDeRelacionamentoRecebemTituloPaginaEBotoesDoTipo)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    struct Caso
    {
        QAction *item;
        QString titulo;
        QString pagina;
        bool botoes;
    };
    const Caso casos[] = {
        {janelaPrincipal()->mnRelReceita, QStringLiteral("Relacionamento dos Códigos MERAX 2024 [RECEITA]"),
         QStringLiteral("TabSheetReceita"), true},
        {janelaPrincipal()->mnRelDeducao, QStringLiteral("Relacionamento dos Códigos MERAX 2024 [RECEITA DEDUÇÃO]"),
         QStringLiteral("TabSheetDeduz"), false},
        {janelaPrincipal()->mnRelDespesa, QStringLiteral("Relacionamento dos Códigos MERAX 2024 [DESPESA]"),
         QStringLiteral("TabSheetDespesa"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        ui.answerModal([&](QWidget &w) {
            EXPECT_EQ(w.objectName(), QStringLiteral("FRelacionar2021"));
            if (auto *titulo = filho<QLabel>(w, QStringLiteral("lblTitulo"))) {
                EXPECT_EQ(titulo->text(), c.titulo);
            }
            if (auto *paginas = filho<QTabWidget>(w, QStringLiteral("RzPageControlTipo"))) {
                EXPECT_EQ(paginas->currentWidget() ? paginas->currentWidget()->objectName() : QString(), c.pagina);
                for (int i = 0; i < paginas->count(); ++i)
                    EXPECT_FALSE(paginas->isTabVisible(i));
            }
            for (const char *b : {"BitRelacionar", "BntExportar", "BntImportar"}) {
                if (auto *botao = filho<QWidget>(w, QString::fromLatin1(b))) {
                    EXPECT_EQ(!botao->isHidden(), c.botoes) << b;
                }
            }
            return 1;
        });
        comoUsuario::aciona(c.item);
    }
    // The expense-field relation asks nothing after 2020 and opens its child.
    registraTela(QStringLiteral("TFRelacionaMERAX"), [](QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setObjectName(QStringLiteral("FRelacionaMERAX"));
        return w;
    });
    comoUsuario::aciona(janelaPrincipal()->mnRelCamposDespesa);
    ASSERT_NE(janelaPrincipal()->filhaAtiva(), nullptr);
    // Its cancel button closes it through the data module.
    dmPrograma()->FECHA_FORM(janelaPrincipal()->filhaAtiva());
    EXPECT_EQ(janelaPrincipal()->filhaAtiva(), nullptr);
    EXPECT_TRUE(janelaPrincipal()->isVisible());
    // A form outside the work area takes the caption the data module gives it and closes
    // itself when asked; the main window stays.
    TForm avulsa(QStringLiteral("TfrmAvulsa"), janelaPrincipal(), Qt::Window);
    avulsa.show();
    dmPrograma()->CaptionForm(&avulsa);
    EXPECT_EQ(avulsa.windowTitle(), VersaoExe());
    dmPrograma()->FECHA_FORM(&avulsa);
    EXPECT_FALSE(avulsa.isVisible());
    EXPECT_TRUE(janelaPrincipal()->isVisible());
}

TEST_F(Janela, Exercicio2020PerguntaAntesDoRelacionamentoDosCamposEAbreATelaAntiga)
{
    instala(2020, entidade(2020));
    QStringList abertas;
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    // Stand-ins in place of the screens the start-up registered.
    for (const char *classe : {"TfrmGerarBimestral", "TFRelacionaMERAX"})
        registraTela(QString::fromLatin1(classe), [&abertas, classe](QWidget *parent) {
            abertas << QString::fromLatin1(classe);
            return new QWidget(parent);
        });
    ui.answerMessage(platform::ui::Button::No).answerMessage(platform::ui::Button::Yes);
    comoUsuario::aciona(janelaPrincipal()->mnRelCamposDespesa); // No: nothing opens
    comoUsuario::aciona(janelaPrincipal()->mnRelCamposDespesa); // Yes
    comoUsuario::pressiona(janelaPrincipal()->spGera);
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("TFRelacionaMERAX"), QStringLiteral("TfrmGerarBimestral")}));
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().at(0).defaultButton, platform::ui::Button::No);
    EXPECT_TRUE(ui.calls().at(0).text.endsWith(QStringLiteral("\r\rDeseja Continuar?")));
}

// Up to 2020 each relation menu entry opens the screen of that layout, ready on its kind.
TEST_F(Janela, Exercicio2020AbreATelaDeRelacionamentoAntigaEmCadaEntrada)
{
    instala(2020, entidade(2020));
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    struct Caso
    {
        QAction *item;
        QString titulo;
        QString pagina;
        bool automatico;
        bool arquivos;
    };
    const Caso casos[] = {
        {janelaPrincipal()->mnRelReceita, QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA]"),
         QStringLiteral("TabSheetReceita"), false, true},
        {janelaPrincipal()->mnRelDeducao, QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA DEDUÇÃO]"),
         QStringLiteral("TabSheetDeduz"), false, false},
        {janelaPrincipal()->mnRelDespesa, QStringLiteral("Relacionamento dos Códigos MERAX [DESPESA]"),
         QStringLiteral("TabSheetDespesa"), true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        bool aberta = false;
        ui.answerModal([&](QWidget &w) {
            aberta = true;
            EXPECT_EQ(w.objectName(), QStringLiteral("FRelacionar"));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("(ZOLV - MERAX)"));
            // No code list in this installation: the screen says so and stays usable.
            ui.answerMessage(platform::ui::Button::Ok);
            w.show();
            EXPECT_TRUE(ui.calls().last().text.startsWith(QStringLiteral("Praxel está desatualizado!")));
            if (auto *titulo = filho<QLabel>(w, QStringLiteral("lblTitulo"))) {
                EXPECT_EQ(titulo->text(), c.titulo);
            }
            if (auto *paginas = filho<QTabWidget>(w, QStringLiteral("RzPageControlTipo"))) {
                EXPECT_EQ(paginas->currentWidget() ? paginas->currentWidget()->objectName() : QString(), c.pagina);
            }
            if (auto *automatico = filho<QWidget>(w, QStringLiteral("BitRelacionar"))) {
                EXPECT_EQ(automatico->isVisible(), c.automatico);
            }
            for (const char *b : {"BntExportar", "BntImportar"}) {
                if (auto *botao = filho<QWidget>(w, QString::fromLatin1(b))) {
                    EXPECT_EQ(botao->isVisible(), c.arquivos) << b;
                }
            }
            if (auto *status = filho<QLabel>(w, QStringLiteral("StatusPainel"))) {
                EXPECT_EQ(status->text(), QStringLiteral("0 Registros Encontrados..."));
            }
            w.hide();
            return 0;
        });
        comoUsuario::aciona(c.item);
        EXPECT_TRUE(aberta);
    }
}

TEST_F(Janela, ScriptAntigoRecusaAntesDoCatalogoEEncerraComFalha)
{
    instala(2024, entidade(2024, 22000));
    ScriptedUi &ui = caixas();
    ui.answerMessage(platform::ui::Button::Ok);
    EXPECT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), 1);
    EXPECT_EQ(janelaPrincipal(), nullptr);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Information);
    EXPECT_TRUE(ui.calls().at(0).text.endsWith(QStringLiteral("O script atual do seu banco de dados é 22000.")));
    EXPECT_TRUE(catalogo.isEmpty());
    EXPECT_EQ(contextoPrograma(), nullptr); // the session values went with the run's context
}

} // namespace

// The screens registered at start-up work on that run's context: the end of the run takes
// them away with it, so none is left holding a freed context.
TEST_F(Janela, AsTelasDoProgramaValemSoEnquantoEleRoda)
{
    instala();
    caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    EXPECT_TRUE(telasRegistradas().contains(QStringLiteral("TfrmGerarBimestral2021")));
    EXPECT_TRUE(telasRegistradas().contains(QStringLiteral("TfrmLogImp")));
    EncerraPrograma();
    EXPECT_EQ(telasRegistradas(), QStringList());
}

TEST_F(Janela, ConfiguracaoDaFuncao365AbreAsMarcasDaEducacaoInfantilEReusaATelaAberta)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    EXPECT_EQ(j->mnEDInfantil->text(), QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"));
    // Its menu, "Parâmetros", is never shown: no user reaches the entry, which is set off
    // here for what it opens.
    EXPECT_FALSE(j->mnParametros->menuAction()->isVisible());
    QStringList porque;
    EXPECT_FALSE(comoUsuario::aciona(j->mnEDInfantil, porque));
    QWidget *aberta = nullptr;
    ui.answerModal([&](QWidget &w) {
        aberta = &w;
        EXPECT_NE(qobject_cast<TfrmEDInfantil *>(&w), nullptr);
        w.show();
        return int(QDialog::Accepted);
    });
    j->mnEDInfantil->trigger();
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).kind, platform::ui::CallKind::Modal);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("frmEDInfantil"));
    EXPECT_NE(aberta, nullptr);

    // An instance the application already holds is shown instead of a new one.
    auto existente = std::make_unique<QWidget>();
    existente->setObjectName(QStringLiteral("frmEDInfantil"));
    QWidget *mostrada = nullptr;
    ui.answerModal([&](QWidget &w) {
        mostrada = &w;
        return int(QDialog::Accepted);
    });
    j->mnEDInfantil->trigger();
    EXPECT_EQ(mostrada, existente.get());
}

// The button "Classificação" of the expense comparison's page "Despesa" shows up to 2018
// only (its panel is hidden later).
TEST_F(Janela, ClassificacaoDoComparativoDaDespesaAbreAsMarcasDaEducacaoInfantil)
{
    instala(2018, entidade(2018));
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    bool marcas = false;
    ui.answerModal([&](QWidget &w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The button is on the page "Despesa".
        if (auto *paginas = filho<QTabWidget>(w, QStringLiteral("RzPageControl1")))
            for (int i = 0; i < paginas->count(); ++i)
                if (paginas->tabText(i) == u"Despesa"_s)
                    comoUsuario::escolheAba(paginas, i);
        if (auto *b = filho<QPushButton>(w, QStringLiteral("btnClassifica")))
            comoUsuario::pressiona(b);
        w.hide();
        return 0;
    });
    ui.answerModal([&](QWidget &w) {
        marcas = qobject_cast<TfrmEDInfantil *>(&w) != nullptr;
        return 0;
    });
    comoUsuario::aciona(j->mnRelDespesaCat1);
    EXPECT_TRUE(marcas);
    ASSERT_EQ(ui.calls().size(), 2u);
    EXPECT_EQ(ui.calls().at(1).text, QStringLiteral("frmEDInfantil"));
}

TEST_F(Janela, ParametrosAbremOsVinculosEOsRecursosProprios)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    EXPECT_EQ(j->mnVinculos->text(), QStringLiteral("Selecione os Vinculos que Deseja Utilizar"));
    EXPECT_EQ(j->mnRecursos->text(), QStringLiteral("Selecione os Recursos Próprios que Deseja utilizar"));
    // Their menu, "Parâmetros", is never shown: no user reaches these entries, which are
    // set off here for what they open.
    EXPECT_FALSE(j->mnParametros->menuAction()->isVisible());
    const struct
    {
        QAction *entrada;
        const char *nome;
    } casos[] = {{j->mnVinculos, "FrmVinculo"}, {j->mnRecursos, "frmRecursos"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        bool certa = false;
        ui.answerModal([&](QWidget &w) {
            certa = c.entrada == j->mnVinculos ? qobject_cast<TFrmVinculo *>(&w) != nullptr
                                               : qobject_cast<TfrmRecursos *>(&w) != nullptr;
            w.show();
            return int(QDialog::Rejected);
        });
        const auto antes = ui.calls().size();
        c.entrada->trigger();
        ASSERT_EQ(ui.calls().size(), antes + 1);
        EXPECT_EQ(ui.calls().last().kind, platform::ui::CallKind::Modal);
        EXPECT_EQ(ui.calls().last().text, QString::fromLatin1(c.nome));
        EXPECT_TRUE(certa);
    }
}

// The whole run is under the suite's look: the main window (its menu bar and tagged panels
// keep their own look) and the work screen it opens; the program's end gives the
// application its own look back.
TEST_F(Janela, OProgramaInteiroFicaNoEstiloDaSuite)
{
    instala();
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    ASSERT_NE(qobject_cast<TEvXPProxyStyle *>(QApplication::style()), nullptr);
    EXPECT_EQ(j->EvXPStyle1->SkipTag(), 99);
    EXPECT_TRUE(j->EvXPStyle1->Active());
    EXPECT_TRUE(xpPulado(j->MainMenu1, 99));
    EXPECT_TRUE(xpPulado(j->SpeedButton1, 99));
    EXPECT_FALSE(xpPulado(j->StatusBar1, 99));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j));
    const auto pulado = [](const QWidget *w) { return xpPulado(w, 99); };
    capturaxp::botoesForaDoEstilo(j, testsupport::pastaCapturas(), QStringLiteral("xp-principal"), pulado);

    comoUsuario::pressiona(j->spGera);
    QWidget *tela = j->filhaAtiva();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->objectName(), QStringLiteral("frmGerarBimestral2021"));
    QApplication::processEvents();
    int conferidos = 0;
    EXPECT_EQ(capturaxp::botoesForaDoEstilo(j, testsupport::pastaCapturas(), QStringLiteral("xp-principal-geracao"),
                                            pulado, &conferidos),
              QStringList());
    EXPECT_GT(conferidos, 0);
    EXPECT_TRUE(ui.calls().isEmpty()) << textos(ui).join(QLatin1Char('\n')).toStdString();
    EncerraPrograma();
    EXPECT_EQ(qobject_cast<TEvXPProxyStyle *>(QApplication::style()), nullptr);
}

// Closing the main window asks every open screen, the modal one over it first and then the
// work area's, and stops at one that stays open; the window closes once every one let go.
TEST_F(Janela, FecharAJanelaPerguntaACadaTelaAbertaEParaNaQueFica)
{
    instala(2025, entidade(2025)); // the enrolment button shows from 2025
    ScriptedUi &ui = caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    TContexto &ctx = *contextoPrograma();
    registraTela(QStringLiteral("TFRelacionaMERAX"),
                 [&ctx](QWidget *parent) { return new TelaComEdicoes(ctx, QStringLiteral("campos"), parent); });
    registraTela(QStringLiteral("TfrmMatriculas"),
                 [&ctx](QWidget *parent) { return new TelaComEdicoes(ctx, QStringLiteral("matriculas"), parent); });
    comoUsuario::aciona(j->mnRelCamposDespesa);
    ASSERT_NE(j->filhaAtiva(), nullptr);
    ASSERT_EQ(j->filhaAtiva()->objectName(), QStringLiteral("campos"));

    QStringList perguntas;
    ui.answerModal([&](QWidget &w) {
        w.show();
        // The modal screen keeps its edits: nothing else is asked and the window stays.
        ui.answerMessage(platform::ui::Button::Yes);
        j->close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(j->isVisible());
        // It lets go; the work area's screen keeps its edits.
        ui.answerMessage(platform::ui::Button::No).answerMessage(platform::ui::Button::Yes);
        j->close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(j->isVisible());
        EXPECT_NE(j->filhaAtiva(), nullptr);
        // Then it lets go too, and the window closes.
        ui.answerMessage(platform::ui::Button::No);
        j->close();
        EXPECT_FALSE(j->isVisible());
        return int(QDialog::Rejected);
    });
    pressionaNoGrupo(j->spDigita);
    for (const auto &c : ui.calls())
        if (c.kind == platform::ui::CallKind::Message)
            perguntas << c.title;
    EXPECT_EQ(perguntas, QStringList({u"matriculas"_s, u"matriculas"_s, u"campos"_s, u"campos"_s}));
}

// What the window shows with the longest entity name on the flat look: the caption's date as
// the suite writes it, the name cut at its end with the whole of it in the tip, and an exit
// picture that stands out from its black panel.
TEST_F(Janela, LegendaBarraDeStatusESairNoVisualPlano)
{
    const QString nome = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DA ESPERANÇA 1 PREFEITURA MUNICIPAL DE SÃO "
                                        "JOÃO DA ESPERANÇA 1 PREFEITURA")
                             .left(80);
    ASSERT_EQ(nome.size(), 80);
    InstalacaoTeste &i = instala(2024, QString::fromLatin1(kEntidade2024)
                                           + QStringLiteral("UPDATE CADCLI SET CLNT1 = '%1';\n").arg(nome));
    {
        QFile exe(i.pastaPrograma + QStringLiteral("MERAX.EXE"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("MZ");
        exe.flush();
        exe.setFileTime(QDateTime(QDate(2026, 12, 7), QTime(9, 5, 3)), QFileDevice::FileModificationTime);
    }
    caixas();
    ASSERT_EQ(inicia({QStringLiteral("--db"), QStringLiteral("1")}), -1);
    TfrmPrincipalMERAX *j = janelaPrincipal();
    ASSERT_NE(j, nullptr);
    j->resize(1024, 768);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j));
    EXPECT_EQ(j->windowTitle(),
              QStringLiteral("Gerador de Arquivos - MERAX - Matriz de Saldos Contábeis - Atualizado dia "
                             "07/12/2026 09:05:03   Versão : ")
                  + VersaoExe());

    // The exit picture above its caption: light strokes on the black panel.
    QToolButton *sair = j->SpeedButton1;
    const QImage img = j->Panel3->grab(sair->geometry()).toImage();
    img.save(testsupport::pastaCapturas() + QStringLiteral("/janela-principal-sair.png"));
    // Light pixels per row: the caption is the last band of them, the picture comes above it.
    QList<int> porLinha;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).lightness() >= 160)
                ++n;
        porLinha << n;
    }
    int fimDaLegenda = int(porLinha.size()) - 1;
    while (fimDaLegenda > 0 && porLinha.at(fimDaLegenda) == 0)
        --fimDaLegenda;
    int inicioDaLegenda = fimDaLegenda;
    while (inicioDaLegenda > 0 && porLinha.at(inicioDaLegenda - 1) > 0)
        --inicioDaLegenda;
    int claros = 0;
    for (int y = 0; y < inicioDaLegenda; ++y)
        claros += porLinha.at(y);
    EXPECT_GE(claros, 40);

    QLabel *entidade = j->painel[1];
    EXPECT_EQ(entidade->text(), nome);
    j->grab().save(testsupport::pastaCapturas() + QStringLiteral("/janela-principal-entidade-longa.png"));
    j->StatusBar1->grab().save(testsupport::pastaCapturas() + QStringLiteral("/janela-principal-barra-de-status.png"));
    auto *rotulo = qobject_cast<TRotuloNome *>(entidade);
    ASSERT_NE(rotulo, nullptr) << "the entity panel does not cut its name at one end";
    const QString mostrado = rotulo->textoMostrado();
    EXPECT_TRUE(mostrado.endsWith(QStringLiteral("…"))) << mostrado.toStdString();
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("PREFEITURA MUNICIPAL DE SÃO"))) << mostrado.toStdString();
    EXPECT_LE(entidade->fontMetrics().horizontalAdvance(mostrado), entidade->contentsRect().width());
    QHelpEvent dica(QEvent::ToolTip, entidade->rect().center(), entidade->mapToGlobal(entidade->rect().center()));
    QApplication::sendEvent(entidade, &dica);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), nome);
    QToolTip::hideText();
}
