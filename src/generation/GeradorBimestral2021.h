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

#include <QObject>
#include <QString>
#include <memory>

class TClientDataSet;
class TFDQuery;
class IPCASP;

class TdmGeradorBimestral2021 : public QObject
{
    Q_OBJECT
public:
    // DataModuleCreate: copies ANO and est from the main data module and builds the
    // revenue and funding-source conditions.
    TdmGeradorBimestral2021(ITelaGerador &verbos, QObject *parent = nullptr);
    ~TdmGeradorBimestral2021() override;

    // The record of the screen's controls; set by the screen before GERA_ARQUIVO.
    TTela tela;
    ITelaGerador &verbos;

    // True when the file was written; false when the run was refused or failed.
    bool GERA_ARQUIVO();

    void AJUSTA_GAUGE(QObject *gauge, int posicao, int maximo, bool passo);
    void ATUALIZA_STATUS(const QString &caption, const QString &estado);
    std::shared_ptr<IPCASP> getPCASP_OBJ() const;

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

    // ---- frame: value reports ----
    void PREPARA_REL_RECEITA();
    void PREPARA_REL_DESPESA();

    // ---- expense writers (GeradorBimestral2021Despesa.cpp) ----
    // Builds FILTRO_PROPRIO, FILTRO_FUNDEB_FO, FILTRO_FUNDEB_FM, FILTRO_SALARIO_EDU.
    void MONTA_FILTROS_DESPESA();
    void GERA_CSV_DESPESA();
    void CRIA_CDS_DESPESA();
    QString FILTRO_PROPRIO;
    QString FILTRO_FUNDEB_FO;
    QString FILTRO_FUNDEB_FM;
    QString FILTRO_SALARIO_EDU;
    bool PARTE_FUNDEB = false;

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
    // count / total rounded to two places; 0 when the count is 0 or the total is not positive.
    static double PERCENTUAL_MATRICULA(qint64 quantidade, qint64 total);

private:
    Q_DISABLE_COPY(TdmGeradorBimestral2021)
};
