#pragma once
// The generation screen for the exercises from 2021: the user picks the two-month period,
// the entity (none for the consolidated return), the record groups and the output file;
// the screen refuses what cannot be generated and hands its controls to its generator,
// which does the work and reports into the status list and the two gauges.
#include "forms/Form.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generationscreens/TelaGeracao.h"
#include "generationscreens/TelaWidgets.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TContexto;
class TEvGauge;

class TfrmGerarBimestral2021 : public TForm, public ControlesGeracao
{
    Q_OBJECT
public:
    // The field relation screen that check 6 opens for the fichas still without a field.
    using AbreRelacaoCampos = std::function<void(QWidget *dono)>;
    // What the screen opens beyond itself.
    struct Servicos
    {
        // Check 6's screen; empty opens nothing.
        AbreRelacaoCampos abreRelacaoCampos;
        // How the run shows its reports; empty shows them in the print preview.
        TdmGeradorBimestral2021::Impressao impressao;
    };

    // ctx: the main data module the screen and its generator work on (its exercise, the
    // entity search's connection); it must outlive the screen. Check 6 opens the field
    // relation screen, the reports show in the print preview.
    explicit TfrmGerarBimestral2021(TContexto &ctx, QWidget *parent = nullptr);
    TfrmGerarBimestral2021(TContexto &ctx, Servicos servicos, QWidget *parent = nullptr);
    ~TfrmGerarBimestral2021() override;

    // The screen's checks before a run; the first that fails tells the user, focuses its
    // control and answers false.
    bool VERIFICA_TELA();

    TdmGeradorBimestral2021 *_dmGerador = nullptr;
    int BIMESTRE_LIBERADO = 0; // highest period index (0-based) that may be generated
    QString BIMESTRE; // its ordinal name, for the refusal message
    QObject *ilst = nullptr; // never assigned: the generator keeps its own current line

public slots:
    void btnAbrirClick();
    void btnEntidadeClick();
    void edEmpresaExit();
    void chImprimirClick();
    void btnGeraArqClick();
    void btnVisualizarClick();

    // Esc and the close button wait for a run to end: the run lets the window process
    // its events and must not lose the screen it reports to.
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The exercise of the context's main data module (0 before one exists).
    int exercicio() const;

    TContexto &m_ctx;
    AbreRelacaoCampos m_abreRelacaoCampos;
    TTelaWidgets m_verbos;
    bool m_gerando = false;
};
