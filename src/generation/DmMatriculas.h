#pragma once
// Enrolment counts per teaching modality, kept in the document store as
// "MERAX_MATRICULAS_T.XML": one row per modality (CODIGO 10 to 80) and the totals row
// 100. The first load creates the document and takes the counts of the reference
// document "MERAX_MATRICULAS_R.XML" when the store holds one. Used by the enrolment
// dialog and by the generator's split writers.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TClientDataSet;
class TDocumentStore;

class TDmMatriculas : public QObject
{
    Q_OBJECT
public:
    static const QString kDocumento; // "MERAX_MATRICULAS_T.XML"
    static const QString kReferencia; // "MERAX_MATRICULAS_R.XML"
    static constexpr int kCodigoTotal = 100;

    // Works on a document store (the main data module's); it must outlive the module.
    explicit TDmMatriculas(TDocumentStore &documentos, QObject *owner = nullptr);
    ~TDmMatriculas() override;

    TClientDataSet *cdsMatricula; // the enrolment document, indexed by CODIGO
    TClientDataSet *CdsAux; // the reference document, indexed by CODIGO

    void Show() { CarregarXML(); }
    // Puts cdsMatricula into edit state unless it is already editing or inserting.
    void Editar();
    // Creates the document when missing (merging the reference counts into it) and
    // reloads cdsMatricula from the store.
    void CarregarXML();
    // Posts a pending edit, recomputes every row's TOTAL and the totals row from the
    // modality rows, saves and reloads.
    void Gravar();

    // Called around the totals pass, for a view that should not repaint meanwhile.
    void setCongela(std::function<void(bool)> congela) { m_congela = std::move(congela); }

    // The counts whose sum is a modality's TOTAL, in the order they are summed.
    static const QStringList &camposSoma();
    // The seven count columns of the totals row.
    static const QStringList &camposContagem();

private:
    void defineCampos(TClientDataSet &cds);
    void novoRegistro(TClientDataSet &cds);
    bool mesclaReferencia();
    // Every modality row's TOTAL and the totals row, recomputed in place.
    void somaTotais();

    TDocumentStore &m_documentos;
    std::function<void(bool)> m_congela;
};
