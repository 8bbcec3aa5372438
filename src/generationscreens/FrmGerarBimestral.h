#pragma once
// The generation screen for the exercises up to 2020: the screen of 2021 on without the
// complementary-information box, its own checks (exercises after 2020 refused, any file
// name accepted, fichas of subfunctions 366 to 368 without a field) and the generator of
// the layout up to 2020. A plain dialog, not the project's form base: showing it reports
// no page view.
#include "generation/dmGeradorBimestral.h"
#include "generationscreens/TelaGeracao.h"
#include "generationscreens/TelaWidgets.h"

#include <QDialog>

#include <functional>

class TContexto;

class TfrmGerarBimestral : public QDialog, public ControlesGeracao
{
    Q_OBJECT
public:
    // The field relation screen that check 5 opens for the fichas of subfunctions 366 to
    // 368 still without a field.
    using AbreRelacaoCampos = std::function<void(QWidget *dono)>;
    struct Servicos
    {
        AbreRelacaoCampos abreRelacaoCampos; // empty opens nothing
        TdmGeradorBimestral::Impressao impressao; // empty shows reports in the print preview
    };

    // ctx: the main data module the screen and its generator work on; it must outlive the
    // screen. The entity-row dataset is opened when it is closed.
    explicit TfrmGerarBimestral(TContexto &ctx, QWidget *parent = nullptr);
    TfrmGerarBimestral(TContexto &ctx, Servicos servicos, QWidget *parent = nullptr);
    ~TfrmGerarBimestral() override;

    bool VERIFICA_TELA();

    TdmGeradorBimestral *_dmGerador = nullptr;
    int BIMESTRE_LIBERADO = 0;
    QString BIMESTRE;
    QObject *ilst = nullptr; // never assigned

public slots:
    void btnAbrirClick();
    void btnEntidadeClick();
    void edEmpresaExit();
    void chImprimirClick();
    void btnGeraArqClick();
    void btnVisualizarClick();
    // Esc and the close button wait for a run to end.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();

    TContexto &m_ctx;
    AbreRelacaoCampos m_abreRelacaoCampos;
    TTelaWidgets m_verbos;
    bool m_gerando = false;
};
