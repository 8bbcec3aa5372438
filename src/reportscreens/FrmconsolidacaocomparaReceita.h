#pragma once
// The screen of the report "COMPARATIVO DA RECEITA PREVISTA/ARRECADADA": the period, the
// entity scope, the title, the totalisers (the report's groups) and the filters. It hands
// them in one record to a fresh report data module for every print; one more module of
// its own serves the "Layout" button (the layout manager).
#include "forms/Aguarde.h"
#include "forms/Form.h"

#include <memory>

class QCheckBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QTabWidget;
class QToolButton;
class QWidget;
class TContexto;
class TEvDateEdit;
class TdmConsolidacaoReceitaComparativo;
class TdmRelatorios;
namespace comparativoreceita {
struct TParametros;
}

class TfrmconsolidacaocomparaReceita : public TForm
{
    Q_OBJECT
public:
    // relatorios: the report-layout data module (stored layouts, the layout manager); may be null.
    TfrmconsolidacaocomparaReceita(TContexto &ctx, TdmRelatorios *relatorios, QWidget *parent = nullptr);
    ~TfrmconsolidacaocomparaReceita() override;

    QLabel *PnTitulo = nullptr;
    QToolButton *btnLogImp = nullptr;
    QListWidget *lista = nullptr;
    QTabWidget *RzPageControl1 = nullptr;
    TEvDateEdit *DATAINICIAL = nullptr;
    TEvDateEdit *DATAFINAL = nullptr;
    QCheckBox *MostrarDetalhe = nullptr;
    QLineEdit *Edit1 = nullptr;
    QWidget *REntidade = nullptr;
    QButtonGroup *grupoEntidade = nullptr;
    QWidget *PAINELEMPRESA = nullptr;
    QLineEdit *editempresa = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QLabel *LABELEMPRESA = nullptr;
    QWidget *PAINELGRUPO = nullptr;
    QLineEdit *edgrupo = nullptr;
    QToolButton *spGrupo = nullptr;
    QLabel *LBLGRUPO = nullptr;
    QCheckBox *chAgrupar = nullptr;
    QLineEdit *EdCategoria = nullptr;
    QListWidget *Chconta = nullptr;
    QWidget *PnTipoFicha = nullptr;
    QListWidget *ENS = nullptr;
    QTabWidget *RzPageControl2 = nullptr;
    QListWidget *ckIduso = nullptr;
    QListWidget *ckGrupo = nullptr;
    QListWidget *ckFonCodigo = nullptr;
    QLineEdit *edVingrupo = nullptr;
    QLineEdit *edVinCodigo = nullptr;
    QLabel *LGRUPO = nullptr;
    QLabel *LCODIGO = nullptr;
    QToolButton *btnconsultaPre = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QListWidget *ckVinculo = nullptr;
    QListWidget *ckFonte_STN = nullptr;
    QListWidget *ckComplementoSTN = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *BtnLayout = nullptr;

    int ANO = 0;
    // The module that serves the "Layout" button.
    TdmConsolidacaoReceitaComparativo &Dados() const { return *m_dados; }

    // Scope by index: 0 "Consolidado", 1 "Entidade", 2 "Grupo".
    void defineEscopo(int indice);
    int escopo() const;
    // The record a print hands its module.
    void preencheParametros(comparativoreceita::TParametros &p) const;

    void BtnImprimirClick();
    void BtnLayoutClick();
    // Enter (or Down) on the code edit: the code goes into the code list.
    void adicionaCodigo();
    // The code in the code edit with the mask's dots and a blank in each unfilled place.
    QString CodigoDigitado() const;
    void editempresaExit2();
    void edgrupoExit();
    void edVingrupoExit();
    void edVinCodigoExit();

    void done(int resultado) override;

protected:
    void FormShow() override;
    void hideEvent(QHideEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void SpeedButton4Click2();
    void spGrupoClick();
    void btnconsultaPreClick();
    void SpeedButton1Click();
    void REntidadeClick();

    TContexto &m_ctx;
    TdmRelatorios *m_relatorios = nullptr;
    std::unique_ptr<TdmConsolidacaoReceitaComparativo> m_dados;
    // The wait window of the prints.
    TAguarde m_aguarde;
    bool m_saindo = false; // closing: the edits' exit checks stay quiet
    bool m_verificando = false;
};
