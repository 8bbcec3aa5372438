#pragma once
// The module's main window: an MDI frame with the menu, the group bar on the left, the
// status bar and the area where work screens open. Creating it runs the hand-off with
// the suite's main application; showing it runs the start-up checks and fills the
// status bar. Work screens are found by class name in the screen registry of the run.
#include "app/RegistroTelas.h"
#include "data/JanelaDm.h"
#include "forms/Form.h"

#include <QStringList>

#include <functional>

class QAction;
class TEvFocusColor;
class TEvXPStyle;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class TContexto;
class TRegistroTelas;
class Tdm;
class TGrupoBotoes;

class TfrmPrincipalMERAX : public TForm, public IJanelaPrincipalDm
{
    Q_OBJECT
public:
    // The field-catalogue rebuild the show steps call (tests put a recorder in its place;
    // empty: AtualizaMeraxTipo).
    using RotinaCatalogo = std::function<void(const QString &planilhaIni)>;

    // The window of ctx's main data module, opening the screens of telas (both must
    // outlive it). args: the whole command line, program first. Runs FormCreate: a failed
    // hand-off ends the program (ctx.finalizaPrograma) before the window exists.
    TfrmPrincipalMERAX(TContexto &ctx, const TRegistroTelas &telas, const QStringList &args, QWidget *parent = nullptr,
                       RotinaCatalogo rotinaCatalogo = {});
    ~TfrmPrincipalMERAX() override;

    // Non-zero when the show steps refused the start (outdated database script, first
    // parameter not "ok"): the program must end with that status.
    int recusa() const { return m_recusa; }

    // Opens a work screen of the class as the one maximised MDI child; answers it, or
    // nullptr when it did not open (a class with no screen in this build is shown as the
    // internal error it is).
    QWidget *ABRE(const QString &classe);
    // The box of a screen class the registry does not hold.
    static QString mensagemTelaAusente(const QString &classe);
    // The visible active work screen, or nullptr.
    QWidget *filhaAtiva() const;
    // Closes and frees the active work screen when T is it (Tdm.FECHA_FORM).
    bool fechaFilha(QWidget *T);
    bool fechaFilhaAtiva(QObject *form) override;

    QStatusBar *StatusBar1 = nullptr;
    TEvXPStyle *EvXPStyle1 = nullptr;
    TEvFocusColor *EvFocusColor1 = nullptr;
    QLabel *painel[4] = {};
    QFrame *Panel1 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel14 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *LBLENTIDADE = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QFrame *Panel2 = nullptr;
    TGrupoBotoes *RzGroupBar1 = nullptr;
    QFrame *RzGroup4 = nullptr;
    QFrame *GrImporta = nullptr;
    QFrame *RzGroup1 = nullptr;
    QToolButton *spGera = nullptr;
    QToolButton *sb = nullptr;
    QToolButton *spDigita = nullptr;
    QFrame *Panel4 = nullptr;
    QToolButton *BitHelp = nullptr;
    QFrame *pcenter = nullptr;
    QMdiArea *mdi = nullptr;
    QMenuBar *MainMenu1 = nullptr;

    // Menu items (objectName as the member name).
    QMenu *mnParametros = nullptr;
    QAction *mnVinculos = nullptr;
    QAction *mnRecursos = nullptr;
    QAction *mnEDInfantil = nullptr;
    QMenu *mnRelacionamento = nullptr;
    QAction *mnRelReceita = nullptr;
    QAction *mnRelDeducao = nullptr;
    QAction *mnRelDespesa = nullptr;
    QAction *mnRelCamposDespesa = nullptr;
    QMenu *mnRelatorios = nullptr;
    QAction *mnRelDespesaCat1 = nullptr;
    QAction *mnRelComparaReceita = nullptr;

    void SpeedButton1Click();
    void spGeraClick();
    void sbClick();
    void spDigitaClick();
    enum class Relacao { Receita, Deducao, Despesa };
    void Relacionamento(Relacao tipo);
    void RelacionamentoCamposDespesa();
    void AbreModal(const QString &classe);
    // Asks every open screen to close (modal ones first, then the work area's), each asking
    // about its cached edits; false when one stays open. The main window's close runs it.
    bool fechaTelas();

protected:
    void FormShow() override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void montaJanela();
    void montaMenu();
    void passosExibicao();
    // The registry's factory of a class; empty, after the internal-error box, when none.
    FabricaTela fabricaDe(const QString &classe);
    void recusaInicio(int status);
    // MEXER of Tdm.qrCliente as a number (the dataset opened when closed).
    int exercicioCliente();
    int exercicioContexto();

    // The context's main data module; nullptr when it could not be made.
    Tdm *dm() const;

    TContexto &m_ctx;
    const TRegistroTelas &m_telas;
    QStringList m_args;
    RotinaCatalogo m_rotinaCatalogo;
    bool m_exibida = false;
    int m_recusa = 0;
};
