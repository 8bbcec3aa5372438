#pragma once
// The layout designer behind the layout manager's "Alterar": it edits the live report's
// layout in place, in our layout format only. What users change in practice: each
// component's position, size, font size, bold and italic, visibility and text; each band's
// height; the break field of each group; and new data fields, from the report's main
// pipeline or any other it has (the signatories, the entity), placed in the band selected.
// The last change can be undone, and the preview beside the editor shows the layout as it
// stands (every band once).
#include "forms/Form.h"
#include "printing/Layout.h"

#include <QTimer>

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

namespace printing {
class Relatorio;
}
namespace platform {
class DataSet;
}

class TFDesignerLayout : public TForm
{
    Q_OBJECT
public:
    // campos: the main pipeline's field names offered as break fields (the report's design
    // data); a typed name is accepted too.
    TFDesignerLayout(printing::Relatorio &relatorio, const QStringList &campos, QWidget *parent = nullptr);

    QTreeWidget *arvore = nullptr; // bands, their components under them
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
    QComboBox *cbQuebra = nullptr; // group bands only
    // A new data field: the pipeline ("Principal" for the main one), its field, and the
    // button that adds it to the selected band.
    QGroupBox *gbNovoCampo = nullptr;
    QComboBox *cbPipelineNovo = nullptr;
    QComboBox *cbCampoNovo = nullptr;
    QPushButton *btnAdicionaCampo = nullptr;
    QPushButton *btnDesfazer = nullptr;
    QPushButton *btnFechar = nullptr;
    QPrintPreviewWidget *previa = nullptr;

    // Selects a component, or a band by its index in the layout (for the tests and the
    // tree alike).
    bool selecionaComponente(const QString &nome);
    void selecionaBanda(int indice);
    // Undoes the last change; false when there is none.
    bool desfazer();
    // Adds a data field of a pipeline (empty: the main one) to the selected band, at its
    // top-left corner, and selects it; answers its name, empty when no band is selected or
    // the pipeline lacks the field.
    QString adicionaCampo(const QString &pipeline, const QString &campo);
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
    // The preview is drawn again once the changes pause: the whole report is printed for
    // it, and drawing it at each key of a long text kept the keys and clicks that followed
    // waiting behind it.
    void atualizaPrevia();
    void hideEvent(QHideEvent *event) override;
    void listaCamposNovos();
    const platform::DataSet *dadosDoPipeline(const QString &pipeline) const;
    printing::Componente *componenteAtual();
    printing::Banda *bandaAtual();

    printing::Relatorio &m_rel;
    std::optional<printing::Layout> m_anterior;
    QString m_ultimaMudanca;
    int m_banda = -1; // selected band, index in the layout
    int m_componente = -1; // selected component within it, -1 for the band itself
    bool m_carregando = false;
    bool m_alterado = false;
    QTimer m_previa;
};
