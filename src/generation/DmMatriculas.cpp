/*
 * Keeps a table of enrolment counts, one row per modality plus a totals row, in a stored document.
 * On first load it creates the document with zero counts and merges a reference document if there
 * is one; every load then ends by reading the stored document back. Saving recomputes each row's
 * TOTAL and the totals row, stores the table and loads it again. CODIGO is the key that ties the
 * merge, the totals and the sort order together.
 */
#include "generation/DmMatriculas.h"

#include "data/ClientDataSet.h"
#include "data/DocumentStore.h"

#include <utility>

using platform::FieldType;

const QString TDmMatriculas::kDocumento = QStringLiteral("MERAX_MATRICULAS_T.XML");
const QString TDmMatriculas::kReferencia = QStringLiteral("MERAX_MATRICULAS_R.XML");

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kModalidade = QStringLiteral("MODALIDADE");

struct Modalidade
{
    int codigo;
    const char *nome;
};

// The rows of a new document. The merge and the totals find rows by code, not by name, and the row
// with kCodigoTotal is left out of the sums.
const Modalidade kModalidades[] = {
    {10, "Ensino Fundamental"},
    {20, "Ensino Médio"},
    {30, "Ensino Profissional"},
    {40, "Ensino Superior"},
    {50, "Educação Infantil (Creche)"},
    {60, "Educação Infantil (Pré-Escola)"},
    {70, "Educação de Jovens e Adultos"},
    {80, "Educação Especial"},
    {TDmMatriculas::kCodigoTotal, "TOTAL GERAL DE MATRÍCULAS"},
};

// A count as stored; an empty value counts as 0.
qint64 contagem(const TClientDataSet &cds, const QString &campo)
{
    if (!cds.hasField(campo))
        return 0;
    const QVariant v = cds.value(campo);
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

// The parts that make up a row's TOTAL. TOTAL itself is left out, since it would otherwise be
// counted into its own sum.
const QStringList &TDmMatriculas::camposSoma()
{
    static const QStringList campos{QStringLiteral("INDIGENA"), QStringLiteral("QUILOMBOLA"),
                                    QStringLiteral("CAMPO"),    QStringLiteral("PRIVADO"),
                                    QStringLiteral("REGULAR"),  QStringLiteral("TEMPOINT")};
    return campos;
}

// The same parts plus TOTAL: every count that a new record sets to zero and that the totals row
// adds up. A new count column must also be added to defineCampos, which has its own list.
const QStringList &TDmMatriculas::camposContagem()
{
    static const QStringList campos{QStringLiteral("INDIGENA"), QStringLiteral("QUILOMBOLA"), QStringLiteral("CAMPO"),
                                    QStringLiteral("PRIVADO"),  QStringLiteral("TOTAL"),      QStringLiteral("REGULAR"),
                                    QStringLiteral("TEMPOINT")};
    return campos;
}

TDmMatriculas::TDmMatriculas(TDocumentStore &documentos, QObject *owner)
    : QObject(owner)
    , cdsMatricula(new TClientDataSet(nullptr, this))
    , CdsAux(new TClientDataSet(nullptr, this))
    , m_documentos(documentos)
{
    setObjectName(QStringLiteral("DmMatriculas"));
    cdsMatricula->setObjectName(QStringLiteral("cdsMatricula"));
    CdsAux->setObjectName(QStringLiteral("CdsAux"));
    // Both tables get the handler. The captured pointers stay valid because the tables are
    // children of this object.
    for (TClientDataSet *cds : {cdsMatricula, CdsAux})
        cds->setOnNewRecord([this, cds](platform::DataSet &) { novoRegistro(*cds); });
}

TDmMatriculas::~TDmMatriculas() = default;

// Zeroes the counts of a new record, so CarregarXML fills in only the code and the name. Columns a
// table lacks are skipped.
void TDmMatriculas::novoRegistro(TClientDataSet &cds)
{
    for (const QString &campo : camposContagem())
        if (cds.hasField(campo))
            cds.setValue(campo, 0);
}

void TDmMatriculas::defineCampos(TClientDataSet &cds)
{
    // The table is closed before its field list is replaced.
    if (cds.isActive())
        cds.close();
    cds.clearFields();
    cds.addField(kCodigo, FieldType::Integer);
    cds.addField(kModalidade, FieldType::String, 100);
    for (const QString &campo :
         {QStringLiteral("INDIGENA"), QStringLiteral("QUILOMBOLA"), QStringLiteral("CAMPO"), QStringLiteral("PRIVADO"),
          QStringLiteral("TOTAL"), QStringLiteral("REGULAR"), QStringLiteral("TEMPOINT")})
        cds.addField(campo, FieldType::Integer);
}

void TDmMatriculas::Editar()
{
    if (!cdsMatricula->isActive())
        return;
    const auto estado = cdsMatricula->state();
    // A table already being edited or inserted into is left as it is, and an empty one has no row
    // to edit.
    if (estado != platform::DataSetState::Edit && estado != platform::DataSetState::Insert && !cdsMatricula->isEmpty())
        cdsMatricula->edit();
}

// Copies the reference counts into the rows with the same code. False means there was no usable
// reference; true is returned even when no code matched.
bool TDmMatriculas::mesclaReferencia()
{
    TDocumentStore &d = m_documentos;
    if (!d.LOAD_XML_DB(*CdsAux, kReferencia) || !CdsAux->isActive())
        return false;
    CdsAux->setIndexFieldNames(kCodigo);
    CdsAux->first();
    while (!CdsAux->eof()) {
        const QVariant codigo = CdsAux->value(kCodigo);
        // Reference rows without a code, or with one the table does not have, are passed over; the
        // merge never adds rows.
        if (!codigo.isNull() && cdsMatricula->locate(kCodigo, codigo.toInt())) {
            const qint64 indigena = contagem(*CdsAux, QStringLiteral("INDIGENA"));
            const qint64 quilombola = contagem(*CdsAux, QStringLiteral("QUILOMBOLA"));
            const qint64 campo = contagem(*CdsAux, QStringLiteral("CAMPO"));
            const qint64 privado = contagem(*CdsAux, QStringLiteral("PRIVADO"));
            // Regular enrolment is what remains of the reference's TOTAL: with TOTAL 100 and parts
            // 5, 3, 20 and 12, it is 60.
            const qint64 regular = contagem(*CdsAux, QStringLiteral("TOTAL")) - indigena - quilombola - campo - privado;
            cdsMatricula->edit();
            cdsMatricula->setValue(QStringLiteral("INDIGENA"), int(indigena));
            cdsMatricula->setValue(QStringLiteral("QUILOMBOLA"), int(quilombola));
            cdsMatricula->setValue(QStringLiteral("CAMPO"), int(campo));
            cdsMatricula->setValue(QStringLiteral("PRIVADO"), int(privado));
            // The reference's own TEMPOINT is not used. As this column counts towards TOTAL in
            // somaTotais, zero keeps the parts equal to the total written below.
            cdsMatricula->setValue(QStringLiteral("TEMPOINT"), 0);
            cdsMatricula->setValue(QStringLiteral("REGULAR"), int(regular));
            // Adds back up to the reference's TOTAL: 60 + 5 + 3 + 20 + 12 = 100.
            cdsMatricula->setValue(QStringLiteral("TOTAL"), int(regular + indigena + quilombola + campo + privado));
            cdsMatricula->post();
        }
        CdsAux->next();
    }
    CdsAux->close();
    return true;
}

void TDmMatriculas::CarregarXML()
{
    TDocumentStore &d = m_documentos;
    bool criado = false;
    // The table is built and the reference merged only when the document does not exist, so counts
    // already stored are not overwritten by the reference.
    if (!d.XML_DB_EXISTE(kDocumento)) {
        defineCampos(*cdsMatricula);
        cdsMatricula->createDataSet();
        for (const Modalidade &m : kModalidades) {
            cdsMatricula->append();
            cdsMatricula->setValue(kCodigo, m.codigo);
            cdsMatricula->setValue(kModalidade, QString::fromUtf8(m.nome));
            cdsMatricula->post();
        }
        // Stored before the merge, so a document exists even when there is no reference.
        d.SAVE_XML_DB(*cdsMatricula, kDocumento);
        criado = true;
    }
    if (criado) {
        d.LOAD_XML_DB(*cdsMatricula, kDocumento);
        cdsMatricula->setIndexFieldNames(kCodigo);
        // Without a reference document the new document keeps its zero counts; with one,
        // the totals row takes the merged counts at once.
        if (mesclaReferencia()) {
            // A totals row copied from the reference is replaced here by the sum of the merged
            // rows.
            somaTotais();
            d.SAVE_XML_DB(*cdsMatricula, kDocumento);
        }
    }
    // Whichever path was taken, the table is read again from the document, so what is shown is
    // what was stored.
    if (cdsMatricula->isActive())
        cdsMatricula->close();
    d.LOAD_XML_DB(*cdsMatricula, kDocumento);
    cdsMatricula->setIndexFieldNames(kCodigo);
    cdsMatricula->first();
}

void TDmMatriculas::somaTotais()
{
    // The totals row takes the sum of every modality row, whatever their order or
    // whether their own TOTAL needed mending.
    QList<qint64> somas(camposContagem().size(), 0);
    bool temTotal = false;
    cdsMatricula->first();
    while (!cdsMatricula->eof()) {
        if (cdsMatricula->value(kCodigo).toInt() == kCodigoTotal) {
            temTotal = true;
        } else {
            qint64 total = 0;
            for (const QString &campo : camposSoma())
                total += contagem(*cdsMatricula, campo);
            // Only a missing or wrong TOTAL is rewritten. Parts 4, 2, 10, 8, 70 and 6 with a
            // stored TOTAL of 90 make it 100.
            if (cdsMatricula->value(QStringLiteral("TOTAL")).isNull()
                || contagem(*cdsMatricula, QStringLiteral("TOTAL")) != total) {
                cdsMatricula->edit();
                cdsMatricula->setValue(QStringLiteral("TOTAL"), int(total));
                cdsMatricula->post();
            }
            // Comes after the correction, so the mended TOTAL enters the sum: rows with 100 and 50
            // give 150 in the totals row.
            for (int i = 0; i < camposContagem().size(); ++i)
                somas[i] += contagem(*cdsMatricula, camposContagem().at(i));
        }
        cdsMatricula->next();
    }
    // Written after the scan, once all the sums are complete. A table without a totals row does
    // not get one.
    if (temTotal && cdsMatricula->locate(kCodigo, kCodigoTotal)) {
        cdsMatricula->edit();
        for (int i = 0; i < camposContagem().size(); ++i)
            cdsMatricula->setValue(camposContagem().at(i), int(somas.at(i)));
        cdsMatricula->post();
    }
}

void TDmMatriculas::Gravar()
{
    TDocumentStore &d = m_documentos;
    // Settles a pending edit first, since somaTotais moves through the rows and starts edits of
    // its own.
    cdsMatricula->checkBrowseMode();
    // The hook is optional. It receives true before the recalculation and false after it, on
    // failure as well, so whatever it holds is released before the exception goes on.
    if (m_congela)
        m_congela(true);
    try {
        somaTotais();
    } catch (...) {
        if (m_congela)
            m_congela(false);
        throw;
    }
    if (m_congela)
        m_congela(false);
    // Reached only when the totals were computed; after an exception the stored document keeps its
    // previous contents.
    d.SAVE_XML_DB(*cdsMatricula, kDocumento);
    // The reload also returns the table to its first row, so the caller's position is not kept.
    CarregarXML();
}
