#pragma once
// The layout manager: lists every stored layout of one report's set, previews the one
// selected (selecting a line loads it into the live report), and creates, edits in the
// designer, deletes, renames, copies, marks as default, resets the defaults, saves to a
// file and loads from one. Every line keeps its row's key, so the actions reach the row
// the user selected even when names repeat. The suite's own rows (CHAVE_VELANORI filled)
// may be previewed, marked, copied and saved to a file, never changed, renamed or deleted.
#include "forms/Form.h"
#include "printing/Layout.h"

#include <QByteArray>

#include <functional>
#include <vector>

class QMenu;
class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmRelatorios;
class TFDesignerLayout;
namespace platform::ui {
class Interaction;
}
namespace printing {
class Relatorio;
}

class TFRelatorio : public TForm
{
    Q_OBJECT
public:
    explicit TFRelatorio(TdmRelatorios &dm, QWidget *parent = nullptr);
    ~TFRelatorio() override;

    // Set by the caller before the dialog shows.
    QString Formulario; // the report's form name, upper-cased
    QString Arquivo; // not used here
    // The live report (previewed, edited, stored) and the reference report, whose layout
    // at this call "Incluir" copies.
    void defineRelatorios(printing::Relatorio &relatorio, printing::Relatorio &original);
    printing::Relatorio *Relatorio() const { return m_rel; }

    QLabel *PnTitulo = nullptr;
    QToolButton *BtnNovo = nullptr, *BtnAlterar = nullptr, *BtnExcluir = nullptr, *btnFerramentas = nullptr,
                *BtnPadrao = nullptr, *btnOriginal = nullptr;
    QLabel *RzPanel3 = nullptr;
    QTreeWidget *lvRelatorios = nullptr;
    QPrintPreviewWidget *ppVisualizar = nullptr;
    QToolButton *BtnOK = nullptr, *btnSair = nullptr, *btnZM = nullptr, *btnZN = nullptr;
    QPushButton *btnCancelar = nullptr;
    QStatusBar *ppStatus = nullptr;
    QMenu *popFerramentas = nullptr;
    QAction *Renomear1 = nullptr, *Copiar1 = nullptr, *SalvaremArquivo1 = nullptr, *CarregardeArquivo1 = nullptr;

    // List-line data: the row's key, and whether the row is the suite's.
    static constexpr int kChave = Qt::UserRole;
    static constexpr int kDaSuite = Qt::UserRole + 1;
    // Whether the line's layout is the one in the preview (the list's image 3).
    static constexpr int kCarregado = Qt::UserRole + 2;

    void PreencheRelatorios();
    void BtnNovoClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnPadraoClick();
    void btnOriginalClick();
    void BtnOKClick();
    void btnCancelarClick();
    void Renomear1Click();
    void Copiar1Click();
    void SalvaremArquivo1Click();
    void CarregardeArquivo1Click();
    // The preview zoom, percent.
    int zoom() const { return m_zoom; }

    // The text without , . : / * - ´ " ( ) [ ] { } | (every other character kept, in order).
    static QString RetiraSimbolos(const QString &texto);

    // Switch the form's controls between editing and browsing (on this dialog only
    // btnCancelar changes: enabled while browsing).
    static void Abilita(QWidget &form);
    static void Desabilita(QWidget &form);

protected:
    void FormShow() override;

private:
    platform::ui::Interaction &ui() const;
    QTreeWidgetItem *linhaSelecionada() const;
    // Asks for a layout name until one is given; false when cancelled.
    bool pedeNome(QString *nome);
    void avisoCancelado();
    void selecionou();
    // Loads the row's stored layout into the live report; false (with the message shown)
    // when it is not a layout of ours.
    bool CarregarLayout(qint64 chave);
    void atualizaPrevia();
    void marcaCarregada(qint64 chave);
    void informa(const QString &titulo, const QString &texto, int tipo);
    // Keeps a write the database refused (the translator has shown why) for "Ok".
    void pendente(std::function<void()> escrita);

    TdmRelatorios &m_dm;
    printing::Relatorio *m_rel = nullptr;
    QByteArray m_original; // the reference layout when the manager opened
    qint64 m_carregada = 0; // key of the row in the preview; 0: none
    bool m_previaVazia = true;
    int m_zoom = 100;
    std::vector<std::function<void()>> m_pendentes; // refused writes, oldest first
};
