#pragma once
// The data module that writes the return file of one two-month period for the exercises
// 2021 to 2026. Its screen creates one instance, hands it the record of its controls and
// the verbs over them, and calls GERA_ARQUIVO. The frame (checks, dates, code lists, the
// output file, the order of the writers, status list and gauges, value reports) lives in
// GeradorBimestral2021.cpp; each writer group has its own source file:
//   revenue                     GeradorBimestral2021Receita.cpp
//   expense                     GeradorBimestral2021Despesa.cpp
//   complementary information   GeradorBimestral2021Informacoes.cpp
//   enrolment and full-time     GeradorBimestral2021Matriculas.cpp
// A writer writes its lines through F; a line that cannot be written raises
// ErroArquivoRetorno, which the frame turns into a failed run (the target keeps its old bytes).
#include "generation/ArquivoRetorno.h"
#include "generation/TelaGerador.h"
#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TClientDataSet;
class TFDConnection;
class TFDQuery;
class TListaMerax;
class IPCASP;
namespace platform {
class DataSet;
}

class TdmGeradorBimestral2021 : public QObject
{
    Q_OBJECT
public:
    // DataModuleCreate: copies ANO and est from the main data module and builds the
    // revenue and funding-source conditions.
    TdmGeradorBimestral2021(ITelaGerador &verbos, QObject *parent = nullptr);
    ~TdmGeradorBimestral2021() override;

    // The date the run writes as today's (the system clock unless set; it must outlive
    // the generator).
    void setClock(const platform::Clock &clock) { m_clock = &clock; }

    // The record of the screen's controls; set by the screen before GERA_ARQUIVO.
    TTela tela;
    ITelaGerador &verbos;

    // True when the file was written; false when the run was refused or failed (the
    // failure message was shown and the target keeps its old bytes). A database error
    // leaves it as an exception, the target untouched as well.
    bool GERA_ARQUIVO();

    void AJUSTA_GAUGE(QObject *gauge, int posicao, int maximo, bool passo);
    // "2" opens a status line with the caption; "3" marks it "nothing found"; any other
    // state closes it with the count I and today's date.
    void ATUALIZA_STATUS(const QString &caption, const QString &estado);
    std::shared_ptr<IPCASP> getPCASP_OBJ() const;
    // Education expense fichas still without a spreadsheet field.
    bool VerificaIdVazio();

    // "dd" of the last day of the month.
    static QString ULTIMO_DIA_MES(int mes, int ano);
    // The period's last day ("dd/mm/yyyy") of period b (1..6).
    static QString dataFinalDoBimestre(int b, int ano);

    // The revenue code list of the run (also loaded into dm->QrAux1).
    TListaMerax &listaReceita() { return *m_listaReceita; }

    // Shared by the writers (text unless said).
    QString ANO;
    QString est;
    QString DTI;  // "01/01/" + exercise
    QString DTF;  // last day of the period's last month, dd/mm/yyyy
    int mes = 0;  // the period's last month
    QString D = QStringLiteral(";");
    QString PathCSV;
    TArquivoRetorno *F = nullptr;  // open only while the writers run
    QString PREFIXO;
    QString PLANILHA;
    QString CODIGO_VALIDO;
    QString STATUS_TXT;
    int I = 0;
    QString ARQUIVO_MERAX_RECEITA;
    QString ARQUIVO_MERAX_DESPESA;
    QString FILTRO_CONTAS;
    QString FILTRO_CONTAS_DED;

    // ---- revenue writer (GeradorBimestral2021Receita.cpp) ----
    void GERA_CSV_RECEITA();
    void CRIA_CDS_RECEITA();
    TClientDataSet *cdsRECEITAS;   // IMPORTAR_RECEITA_MERAX.XML
    TClientDataSet *cdsRecNaoCsv;  // REC_NAO_CSV_MERAX.XML (codes missing from the list)
    TClientDataSet *cdsLog;        // the misses report's rows
    QStringList titulosLog;        // its five value titles
    // The revenue query (the entity filter is the bound parameter EMPRESA).
    static QString sqlReceitas();

    // ---- frame: value reports ----
    void PREPARA_REL_RECEITA();
    void PREPARA_REL_DESPESA();
    // Shows a report in the print preview (TRelatorioValores); a hook set by setImpressao
    // takes its place (tests).
    void IMPRIME(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores);
    using Impressao = std::function<void(const QString &titulo, platform::DataSet &dados,
                                         const QStringList &titulosValores)>;
    static Impressao setImpressao(Impressao impressao); // answers the previous hook
    TClientDataSet *cdsRelRec;     // IMPORTAR_RECEITA_MERAX_RELATORIO.XML
    TClientDataSet *cdsRelDesp;    // IMPORTAR_DESPESA_MERAX.XML, as the expense report reads it

    // ---- expense writers (GeradorBimestral2021Despesa.cpp) ----
    // Builds FILTRO_PROPRIO, FILTRO_FUNDEB_FO, FILTRO_FUNDEB_FM, FILTRO_SALARIO_EDU: fixed
    // STN-source conditions up to 2021, the engine's fund categories from 2022.
    void MONTA_FILTROS_DESPESA();
    // Fills the expense work document from the four groups, writes one line per row,
    // lists the misses and offers their report. Write errors propagate.
    void GERA_CSV_DESPESA();
    // Recreates IMPORTAR_DESPESA_MERAX.XML and DEP_NAO_CSV_MERAX.XML empty.
    void CRIA_CDS_DESPESA();
    // The groups (status line, part gauge, overall gauge); the linked routine runs both
    // the linked-resources and the salário-educação groups.
    void GERA_PLANILHAS_PROPRIAS();
    void GERA_PLANILHAS_FUNDEB();
    void GERA_PLANILHAS_VINCULADAS();
    // True when an education ficha of a subfunction the sheets gather (573 included) has
    // no field yet: the check behind VerificaIdVazio.
    bool FICHAS_SEM_CAMPO_DESPESA();
    QString FILTRO_PROPRIO;
    QString FILTRO_FUNDEB_FO;
    QString FILTRO_FUNDEB_FM;
    QString FILTRO_SALARIO_EDU;
    bool PARTE_FUNDEB = false;
    // Read the period's expense levels once per run into DESPESA_NIVEL_PERIODO and run the
    // entries over it; false runs DESPESA_NIVEL in every entry (the same rows either way).
    bool DESPESA_NIVEL_UNICO = true;
    // The work documents and the misses report's rows (created on first use).
    TClientDataSet *cdsDespesa = nullptr;     // IMPORTAR_DESPESA_MERAX.XML
    TClientDataSet *cdsDespesaNao = nullptr;  // DEP_NAO_CSV_MERAX.XML
    TClientDataSet *cdsDespLog = nullptr;     // the misses report's rows (RelLogDesp)

    // ---- complementary information (GeradorBimestral2021Informacoes.cpp) ----
    void GERA_CSV_INFORMACOES();
    void CRIA_CDS_INFO();
    // The field of sheet 663 for an annex line code; variant "", "P" or "L". Empty when
    // the code has no field in that variant.
    static QString CODIGO_INFO(int codigo, const QString &variante);
    // Appends a work row for the field with the values the field takes from the annex row.
    void INSERE_INFO(const QString &campo, TFDQuery &anexo);
    TClientDataSet *cdsInfo = nullptr;  // IMPORTAR_INFO_MERAX.XML, made by CRIA_CDS_INFO

    // ---- enrolment and full-time splits (GeradorBimestral2021Matriculas.cpp) ----
    void GERA_CSV_MATRICULAS();
    void GERA_CSV_TEMPO_INTEGRAL();
    // Enrolment row of a catalogue row: 10 to 80, or 0 when the row has none.
    static int MODALIDADE_MATRICULA(const QString &subfuncao, const QString &subgrupo,
                                    const QString &crechePreescola);
    // count / total rounded exactly to two places (half away from zero); 0 when the count
    // is 0 or the total is not positive.
    static platform::Decimal PERCENTUAL_MATRICULA(qint64 quantidade, qint64 total);

protected:
    // The return file of a run (a test puts a failing device here).
    virtual std::unique_ptr<TArquivoRetorno> criaArquivo(const QString &caminho);

private:
    Q_DISABLE_COPY(TdmGeradorBimestral2021)
    // ---- frame ----
    int contaRegistros(TFDConnection &conexao, const QString &sql);
    bool verificaRelacionamentos(int b);
    void imprimeRelatorios();
    std::unique_ptr<TListaMerax> m_listaReceita;
    int m_linhaStatus = -1;
    const platform::Clock *m_clock = &platform::systemClock();
};
