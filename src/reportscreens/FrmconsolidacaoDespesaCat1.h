#pragma once
// The expense comparison report's parameter screen ("COMPARATIVO DA DESPESA AUT./REALIZ."):
// scope, period, up to twelve grouping levels and the optional filters of four tabs. Each
// print makes a fresh report module, copies the controls into its Parametros and calls
// Imprimir; the screen keeps one more module (Dados) for the category lists.
#include "forms/Aguarde.h"
#include "forms/Form.h"

#include "pcasp/ControleCategorias.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QTabWidget;
class QToolButton;
class QGroupBox;
class TContexto;
class TdmConsolidacaoCategoria;
class TdmRelatorios;
class TEvCheckBox;
class TEvDateEdit;
class TZOLVComboBoxCheck;

namespace telasrelatorio {
class ComboAoAbrir;
class MoveFoco;
} // namespace telasrelatorio

class TfrmconsolidacaoDespesaCat1 : public TForm
{
    Q_OBJECT
public:
    // What the screen opens that lives in other libraries, installed by the program: the
    // print-log viewer (for a form name), the day-care and pre-school marks and the layout
    // manager. An empty one does nothing.
    struct Servicos
    {
        std::function<void(QWidget *dono, const QString &origem)> abreLogImpressao;
        std::function<void(QWidget *dono)> abreClassificacao;
        std::function<void(QWidget *dono, TdmConsolidacaoCategoria &dados)> abreGerenciadorLayout;
        // The STN source look-up: the source chosen, empty when none was.
        std::function<QString(QWidget *dono)> abreFonteSTN;
    };

    TfrmconsolidacaoDespesaCat1(TContexto &ctx, TdmRelatorios *relatorios, Servicos servicos,
                                QWidget *parent = nullptr);
    ~TfrmconsolidacaoDespesaCat1() override;

    // Where each print goes: empty, the print routine's own choice; a path, that PDF file.
    QString ArquivoImpressao;

    TdmConsolidacaoCategoria &Dados() { return *m_dados; }

    // Routines of the screen.
    void CarregaComboBox(const QString &Combo);
    void LimpaCombo(int Combo);
    void BtnImprimirClick();
    // "&Layout ": the layout manager over the kept module's report, with its design data.
    void BtnLayoutClick();
    // The pop-up menu's items over the layout file CONSOLIDADO.RTM of the report-layout
    // folder: edit the kept module's layout in the designer (loaded from the file when it
    // exists, written back to it when changed), or delete the file and close the screen.
    void VisualizarLayoutdeImpresso1Click();
    void RestaurarLayoutInicial1Click();
    QString ArquivoLayoutConsolidado() const;
    // The application-code look-ups: one fills the group and code edits, the other ticks
    // the list line of the code picked.
    void btnconsultaPreClick();
    void SpeedButton1Click();
    // The STN source look-up: the edit is cleared, then holds the source picked (empty when
    // none was), and takes the focus.
    void BtnFonteSTNClick();
    // The STN source code as typed, with the mask's dots and a blank in each unfilled place.
    QString FonteSTNDigitada() const;

    // The wait window of the prints.
    TAguarde &aguarde() { return m_aguarde; }

    // Controls by their documented names.
    QLabel *PnTitulo = nullptr;
    QToolButton *btnLogImp = nullptr;
    std::array<telasrelatorio::ComboAoAbrir *, 12> CboAgrupa{};
    QPushButton *btngrupo = nullptr;
    TEvCheckBox *chFicha = nullptr;
    TEvCheckBox *chDestaque = nullptr;
    QTabWidget *RzPageControl1 = nullptr;
    QButtonGroup *REntidade = nullptr;
    QFrame *PAINELEMPRESA = nullptr;
    QLineEdit *editempresa = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLabel *LABELEMPRESA = nullptr;
    QFrame *PAINELGRUPO = nullptr;
    QLineEdit *edgrupo = nullptr;
    QToolButton *spGrupo = nullptr;
    QLabel *LBLGRUPO = nullptr;
    QComboBox *CbClassZOLV = nullptr;
    QComboBox *CbClassMSC = nullptr;
    QCheckBox *chprocessado = nullptr;
    QCheckBox *ckIntra = nullptr;
    QCheckBox *ckReserva = nullptr;
    QCheckBox *ckPessoal = nullptr;
    QLineEdit *Edit1 = nullptr;
    TEvDateEdit *datainicial = nullptr;
    TEvDateEdit *datafinal = nullptr;
    QFrame *pncrecheate2018 = nullptr;
    QGroupBox *PnTipoFicha = nullptr;
    QListWidget *ENS = nullptr;
    QCheckBox *ckCreche = nullptr;
    QCheckBox *ckPreEscola = nullptr;
    QPushButton *btnClassifica = nullptr;
    QLineEdit *edlocal = nullptr;
    TZOLVComboBoxCheck *cbFuncional = nullptr;
    TZOLVComboBoxCheck *cbCatecEcon = nullptr;
    TZOLVComboBoxCheck *cbCatecSTN = nullptr;
    QLabel *lblFuncional = nullptr;
    QLabel *lblCatecEcon = nullptr;
    QLabel *lblCatecSTN = nullptr;
    QTabWidget *RzPgCtrolFiltrosFonteVinc = nullptr;
    QListWidget *ckIduso = nullptr;
    QListWidget *ckGrupo = nullptr;
    QListWidget *ckFonCodigo = nullptr;
    QFrame *PnFonro = nullptr;
    QLineEdit *EdFonro = nullptr;
    QToolButton *BtnFonro = nullptr; // the detailed-source button: no action of its own
    QListWidget *ckVinculo = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *edVingrupo = nullptr;
    QLineEdit *edVinCodigo = nullptr;
    QToolButton *btnconsultaPre = nullptr;
    QListWidget *ckFonte_STN = nullptr;
    QLineEdit *EdFonteSTN = nullptr;
    QToolButton *BtnFonteSTN = nullptr;
    QCheckBox *chTodas = nullptr;
    QListWidget *ckComplementoSTN = nullptr;
    QCheckBox *ckComp = nullptr;
    QFrame *pnFiltroPadronizado = nullptr;
    QListWidget *clFiltroPadronizado = nullptr;
    QPushButton *BtnLayout = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;
    // The layout pop-up menu; no control shows it.
    QMenu *pop1 = nullptr;
    QAction *VisualizarLayoutdeImpresso1 = nullptr; // "Alterar Layout do Relatório"
    QAction *RestaurarLayoutInicial1 = nullptr; // "Restaurar Layout Inicial"

protected:
    void FormShow() override;
    // FormClose: the entity's reservation choice as read on show is written back.
    void done(int resultado) override;

private:
    void monta();
    void REntidadeClick();
    void editempresaExit();
    void edgrupoExit();
    void consultaEmpresa();
    void consultaGrupo();
    void escolheNivel(int n);
    void edVinExit();
    void edVingrupoExit();
    void edVinCodigoExit();
    void atencao(const QString &texto);
    void EdFonteSTNExit();
    void EdFonroExit();
    void carregaListas();

    TContexto &m_ctx;
    TdmRelatorios *m_relatorios;
    Servicos m_servicos;
    std::unique_ptr<TdmConsolidacaoCategoria> m_dados;
    telasrelatorio::MoveFoco *m_foco = nullptr;
    ListaCategorias m_categorias;
    QString PARAMRD;
    int ANO = 0;
    TAguarde m_aguarde;
};
