#pragma once
// The layout designer behind the layout manager's "Alterar": it edits the live report's
// layout in place, in our layout format only. What users change in practice: each
// component's position, size, font size, bold and italic, visibility and text; each band's
// height; the break field of each group. The last change can be undone, and the preview
// beside the editor shows the layout as it stands (every band once).
#include "forms/Form.h"
#include "report/Layout.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {
class Relatorio;
}

class TFDesignerLayout : public TForm
{
    Q_OBJECT
public:
    // campos: the main pipeline's field names offered as break fields (the report's design
    // data); a typed name is accepted too.
    TFDesignerLayout(report::Relatorio &relatorio, const QStringList &campos, QWidget *parent = nullptr);

    QTreeWidget *arvore = nullptr;        // bands, their components under them
    // Component properties.
    QGroupBox *gbComponente = nullptr;
    QLabel *lblComponente = nullptr;
    QLineEdit *edTexto = nullptr;
    QDoubleSpinBox *spX = nullptr, *spY = nullptr, *spLargura = nullptr, *spAltura = nullptr;
    QDoubleSpinBox *spFonte = nullptr;
    QCheckBox *ckNegrito = nullptr, *ckItalico = nullptr, *ckVisivel = nullptr;
    // Band properties.
    QGroupBox *gbBanda = nullptr;
    QLabel *lblBanda = nullptr;
    QDoubleSpinBox *spAlturaBanda = nullptr;
    QComboBox *cbQuebra = nullptr;        // group bands only
    QPushButton *btnDesfazer = nullptr;
    QPushButton *btnFechar = nullptr;
    QPrintPreviewWidget *previa = nullptr;

    // Selects a component, or a band by its index in the layout (for the tests and the
    // tree alike).
    bool selecionaComponente(const QString &nome);
    void selecionaBanda(int indice);
    // Undoes the last change; false when there is none.
    bool desfazer();
    bool podeDesfazer() const { return m_anterior.has_value(); }
    // Whether anything was changed since the designer opened.
    bool alterado() const { return m_alterado; }

private:
    void montaArvore();
    void mostraSelecao();
    // Takes the snapshot for undo unless the change continues the last one (the same
    // property of the same element: typing a number is one change).
    void antesDeMudar(const QString &chave);
    void mudouComponente(const QString &propriedade);
    void mudouBanda(const QString &propriedade);
    void atualizaPrevia();
    report::Componente *componenteAtual();
    report::Banda *bandaAtual();

    report::Relatorio &m_rel;
    std::optional<report::Layout> m_anterior;
    QString m_ultimaMudanca;
    int m_banda = -1;     // selected band, index in the layout
    int m_componente = -1; // selected component within it, -1 for the band itself
    bool m_carregando = false;
    bool m_alterado = false;
};
