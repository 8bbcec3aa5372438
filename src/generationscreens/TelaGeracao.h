#pragma once
// What the two generation screens (up to 2020 and from 2021) share: their controls, the
// layout that builds them and the handlers that do the same on both.
#include "generation/TelaGerador.h"
#include "generation/VerificacaoGeracao.h"

#include <QString>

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
class QWidget;
class TContexto;
class TEvGauge;
namespace platform::ui {
class Interaction;
}

struct ControlesGeracao
{
    QFrame *pTitulo = nullptr;
    QComboBox *cboReferencia = nullptr;
    QLineEdit *edCaminho = nullptr;
    QPushButton *btnAbrir = nullptr;
    QLineEdit *edEmpresa = nullptr;
    QPushButton *btnEntidade = nullptr;
    QLabel *lblNome = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *chReceitas = nullptr;
    QCheckBox *chDespesas = nullptr;
    QCheckBox *chInformacoes = nullptr; // none on the screen up to 2020
    QCheckBox *chImprimir = nullptr;
    QLabel *lblStatus = nullptr;
    QTreeWidget *lstStatus = nullptr;
    TEvGauge *GParte = nullptr;
    TEvGauge *GTodos = nullptr;
    QPushButton *btnGeraArq = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QListWidget *lstContador = nullptr;

    // Builds the screen into `self` (client area 828 x 567): title panel with the period
    // combo, output file, entity, export boxes, status list with its legend, the two gauges
    // and the buttons. The entity edit's events go to `self`'s event filter.
    void montaTelaGeracao(QWidget *self, const QString &nome, const QString &titulo, bool comInformacoes);

    // btnAbrirClick: the save dialog into edCaminho.
    void escolheArquivo(platform::ui::Interaction &ui);
    // btnEntidadeClick: the entity look-up into edEmpresa and lblNome.
    void pesquisaEntidade(TContexto &ctx, QWidget *dono);
    // edEmpresaExit: an emptied entity resets the name.
    void saiEmpresa();
    // chImprimirClick: printing checks and locks both export boxes.
    void marcaImprimir();
    // The screen's own checks answered (VERIFICA_TELA): a refusal is shown with its box
    // (warning or information, OK only) and focuses the control it names; answers whether
    // the run may go on.
    bool aceitaVerificacao(platform::ui::Interaction &ui, const generation::RecusaGeracao &recusa);
    // btnGeraArqClick: clears the status list and, when verifica accepts, runs gera with the
    // button off and gerando set (Esc and closing wait on it) until the run ends. An exception
    // is reported by the exception handler for ctx with the screen `self` left open.
    void executaGeracao(QWidget *self, TContexto &ctx, bool &gerando, const std::function<bool()> &verifica,
                        const std::function<void()> &gera);
    // The generator's record of these controls before a run (lblNome and btnVisualizar stay
    // empty; chInformacoes only when the screen has it).
    TTela registro(QObject *ilst) const;
};
