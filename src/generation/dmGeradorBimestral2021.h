#pragma once
// The data module that writes the return file of one two-month period for the exercises
// 2021 to 2026. Its screen creates one instance over its context and the verbs over its
// controls, hands it the record of those controls and calls GERA_ARQUIVO. The frame
// (checks, dates, code lists, the output file, the order of the writers, status list and
// gauges, value reports) lives in dmGeradorBimestral2021.cpp; each writer group has its own
// source file:
//   revenue                     dmGeradorBimestral2021Receita.cpp
//   expense                     dmGeradorBimestral2021Despesa.cpp
//   complementary information   dmGeradorBimestral2021Informacoes.cpp
//   enrolment and full-time     dmGeradorBimestral2021Matriculas.cpp
// The run's shared state is one EstadoGeracao. A writer writes its lines through its F; a
// line that cannot be written raises ErroArquivoRetorno, which the frame turns into a
// failed run (the target keeps its old bytes).
#include "generation/Gerador.h"
#include "platform/Decimal.h"
#include "platform/dataset/KeyIndex.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TClientDataSet;
class TContexto;
class TDocumentStore;
class TFDConnection;
class TFDQuery;
class TListaMerax;
class Tdm;
class IPCASP;
namespace platform {
class DataSet;
}
namespace generation {
struct LeituraDespesa;
}
namespace relations {
class TabelasEntidade;
}

class TdmGeradorBimestral2021 : public QObject, public generation::Gerador
{
    Q_OBJECT
public:
    // ctx: the main data module the run reads and writes (its connections, document store,
    // entity row and engine); it must outlive the generator. verbos: the screen's controls.
    // impressao: how reports are shown; empty shows them in the print preview.
    // Copies the exercise and state of the main data module and builds the revenue and
    // funding-source conditions.
    TdmGeradorBimestral2021(TContexto &ctx, ITelaGerador &verbos, Impressao impressao = {}, QObject *parent = nullptr);
    ~TdmGeradorBimestral2021() override;

    // True when the file was written; false when the run was refused or failed (the
    // failure message was shown and the target keeps its old bytes). A database error
    // leaves it as an exception, the target untouched as well.
    bool GERA_ARQUIVO();

    // Education expense fichas still without a spreadsheet field.
    bool VerificaIdVazio();

    // The writers, in the order GERA_ARQUIVO runs them; each does nothing when its group
    // is not ticked (or not part of the exercise).
    void GERA_CSV_RECEITA();
    // Fills the expense work document from the four groups, writes one line per row,
    // lists the misses and offers their report. Write errors propagate.
    void GERA_CSV_DESPESA();
    void GERA_CSV_INFORMACOES();
    void GERA_CSV_MATRICULAS();
    void GERA_CSV_TEMPO_INTEGRAL();

    // "dd" of the last day of the month.
    static QString ULTIMO_DIA_MES(int mes, int ano);
    // The period's last day ("dd/mm/yyyy") of period b (1..6).
    static QString dataFinalDoBimestre(int b, int ano);
    // Enrolment row of a catalogue row: 10 to 80, or 0 when the row has none.
    static int MODALIDADE_MATRICULA(const QString &subfuncao, const QString &subgrupo, const QString &crechePreescola);
    // count / total rounded exactly to two places (half away from zero); 0 when the count
    // is 0 or the total is not positive.
    static platform::Decimal PERCENTUAL_MATRICULA(qint64 quantidade, qint64 total);

private:
    Q_DISABLE_COPY(TdmGeradorBimestral2021)
    // The plan check of the expense group queries builds them as a run does.
    friend QStringList consultasGruposDespesa(TdmGeradorBimestral2021 &g);

    // ---- frame (dmGeradorBimestral2021.cpp) ----
    bool verificaRelacionamentos(int b);
    void imprimeRelatorios();
    std::shared_ptr<IPCASP> getPCASP_OBJ() const;
    void PREPARA_REL_RECEITA();
    void PREPARA_REL_DESPESA();
    // Stores the writer's work documents as they are now, all in one transaction: a writer
    // that fails before it stores them leaves the store as it was.
    void guardaDocumentos(std::initializer_list<std::pair<QString, TClientDataSet *>> documentos);

    // ---- revenue writer (dmGeradorBimestral2021Receita.cpp) ----
    void CRIA_CDS_RECEITA();
    // The revenue query (the entity filter is the bound parameter EMPRESA); `entidade` says
    // which of its tables carry the entity column.
    static QString sqlReceitas(const relations::TabelasEntidade &entidade);

    // ---- expense writers (dmGeradorBimestral2021Despesa.cpp) ----
    // Builds the four source conditions of the expense groups.
    void MONTA_FILTROS_DESPESA();
    // Recreates IMPORTAR_DESPESA_MERAX.XML and DEP_NAO_CSV_MERAX.XML empty.
    void CRIA_CDS_DESPESA();
    // The groups (status line, part gauge, overall gauge) over the period's education
    // fichas read once; the linked routine runs both the linked-resources and the
    // salário-educação groups.
    void GERA_PLANILHAS_PROPRIAS(const generation::LeituraDespesa &leitura);
    void GERA_PLANILHAS_FUNDEB(const generation::LeituraDespesa &leitura);
    void GERA_PLANILHAS_VINCULADAS(const generation::LeituraDespesa &leitura);
    // One group of entries, by its number in dmGeradorBimestral2021Despesa.cpp.
    void executaGrupoDespesa(int grupo, const generation::LeituraDespesa &leitura);
    // True when an education ficha of a subfunction the sheets gather (573 included) has
    // no field yet: the check behind VerificaIdVazio.
    bool FICHAS_SEM_CAMPO_DESPESA();
    // The current exercise's connection of the main data module.
    TFDConnection &conexaoDespesa() const;

    // ---- complementary information (dmGeradorBimestral2021Informacoes.cpp) ----
    void CRIA_CDS_INFO();
    // The field of sheet 663 for an annex line code; variant "", "P" or "L". Empty when
    // the code has no field in that variant.
    static QString CODIGO_INFO(int codigo, const QString &variante);
    // Appends a work row for the field with the values the field takes from the annex row.
    void INSERE_INFO(const QString &campo, TFDQuery &anexo);

    std::unique_ptr<TListaMerax> m_listaReceita; // the revenue code list of the run

    // The work documents and report rows of the run (the document names they are kept
    // under are in the writers' files).
    TClientDataSet *cdsRECEITAS; // IMPORTAR_RECEITA_MERAX.XML
    TClientDataSet *cdsRecNaoCsv; // REC_NAO_CSV_MERAX.XML (codes missing from the list)
    TClientDataSet *cdsLog; // the revenue misses report's rows
    QStringList titulosLog; // its five value titles
    TClientDataSet *cdsRelRec; // IMPORTAR_RECEITA_MERAX_RELATORIO.XML
    TClientDataSet *cdsRelDesp; // IMPORTAR_DESPESA_MERAX.XML, as the expense report reads it
    TClientDataSet *cdsDespesa = nullptr; // IMPORTAR_DESPESA_MERAX.XML (made on first use)
    TClientDataSet *cdsDespesaNao = nullptr; // DEP_NAO_CSV_MERAX.XML (made on first use)
    TClientDataSet *cdsDespLog = nullptr; // the expense misses report's rows (RelLogDesp)
    TClientDataSet *cdsInfo = nullptr; // IMPORTAR_INFO_MERAX.XML, made by CRIA_CDS_INFO
    // The expense work document's rows by sheet and code, and whether an entry added to it
    // since CRIA_CDS_DESPESA.
    std::unique_ptr<platform::KeyIndex> m_linhasDespesa;
};
