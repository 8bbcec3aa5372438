#pragma once
// The data module that writes the return file of one two-month period in the layout up to
// 2020. Its screen creates one instance over its context and the verbs over its controls,
// hands it the record of those controls (chInformacoes stays empty: the layout has no
// complementary information) and calls GERA_ARQUIVO. It shares with the run from 2021 the
// return file (TArquivoRetorno), the code lists (TListaMerax), the screen verbs and gauges,
// the status list and the value and misses reports (TRelatorioValores):
//   frame                  dmGeradorBimestral.cpp
//   revenue lines          dmGeradorBimestralReceita.cpp
//   expense sheets, lines  dmGeradorBimestralDespesa.cpp
// Unlike the later layout, the work documents are client-dataset XML files in the data
// folder (path code "D"), recreated by each writer at its start and left there after the run.
#include "generation/Gerador.h"
#include "relations/TabelasEntidade.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TClientDataSet;
class TContexto;
class TFDConnection;
class TListaMerax;
class Tdm;
namespace platform {
class DataSet;
}
namespace relations {
class TabelasEntidade;
}

class TdmGeradorBimestral : public QObject, public generation::Gerador
{
    Q_OBJECT
public:
    // ctx: the main data module the run reads (its connections, entity row); it must
    // outlive the generator. verbos: the screen's controls. impressao: how reports are
    // shown; empty shows them in the print preview. Builds the state's account conditions
    // and the four fixed source conditions.
    TdmGeradorBimestral(TContexto &ctx, ITelaGerador &verbos, Impressao impressao = {}, QObject *parent = nullptr);
    ~TdmGeradorBimestral() override;

    // True when the file was written; false when the run was refused or the file could
    // not be written (the message was shown and the target keeps its old bytes). A
    // database error leaves as an exception, the target untouched as well.
    bool GERA_ARQUIVO();

    // Education fichas of subfunctions 366 to 368 still without a spreadsheet field.
    bool VERIFICA_366();

    // The revenue code being merged (the last one the revenue writer took).
    const QString &CODIGO_VALIDO() const { return m_codigoValido; }

    // The two writers, in run order; each does nothing when its box is not ticked.
    void GERA_CSV_RECEITA();
    void GERA_CSV_DESPESA();

    // The full path of a work document in the data folder.
    QString caminhoDocumento(const QString &nome) const;
    // The names of the work documents.
    static const QString kReceita; // IMPORTAR_RECEITA_MERAX.XML
    static const QString kReceitaNao; // REC_NAO_CSV_MERAX.XML
    static const QString kDespesa; // IMPORTAR_DESPESA_MERAX.XML
    static const QString kDespesaNao; // DEP_NAO_CSV_MERAX.XML
    static const QString kReceitaRelatorio; // IMPORTAR_RECEITA_MERAX_RELATORIO.XML

    // The four fixed source conditions over DESDIS D.
    static QString filtroProprio();
    static QString filtroFundebFO();
    static QString filtroFundebFM();
    static QString filtroSalarioEducacao();
    // "FO" for the FUNDEB sources of other expenses, "FM" for any other value.
    static QString tagFundeb(const QString &fonteStn);

    // One sheet call of an expense phase (dmGeradorBimestralDespesa.cpp).
    struct ChamadaPlanilha;

private:
    Q_DISABLE_COPY(TdmGeradorBimestral)

    // ---- frame (dmGeradorBimestral.cpp) ----
    bool verificaRelacionamentos(bool sexto);
    // Refuses, naming them, the expense fichas whose field gives no sheet (the next
    // exercise's too on the sixth period).
    bool verificaFichasSemPlanilha(const QString &empresa, bool sexto);
    void imprimeRelatorios();
    void PREPARA_REL_RECEITA();
    void PREPARA_REL_DESPESA();
    // The period combo's index (5: the sixth period).
    int indicePeriodo() const;

    // ---- revenue (dmGeradorBimestralReceita.cpp) ----
    void CRIA_CDS_RECEITA();
    // The revenue query of one exercise: current (UNION ALL) or next (UNION).
    // `entidade` says which of its tables carry the entity column.
    static QString sqlReceitas(bool seguinte, const QString &filtroContas, const relations::TabelasEntidade &entidade);
    // Merges one exercise's query rows into the work document; the rows that took part.
    int juntaReceitas(TFDConnection &conexao, bool seguinte);

    // ---- expense (dmGeradorBimestralDespesa.cpp) ----
    void CRIA_CDS_DESPESA();
    enum class Fase { Propria = 1, Fundeb = 2, Vinculada = 3, Salario = 4 };
    void executaFase(Fase fase);
    // One sheet call: phases 1 and 2 (own resources, FUNDEB) through MONTA_DESPESA, phase 3
    // through MONTA_DESPESA_VINCULADA and phase 4 through MONTA_DESPESA_SALARIO; they differ
    // only in the source condition and the seventh column.
    void MONTA_DESPESA(Fase fase, const ChamadaPlanilha &chamada);
    void MONTA_DESPESA_VINCULADA(const ChamadaPlanilha &chamada) { MONTA_DESPESA(Fase::Vinculada, chamada); }
    void MONTA_DESPESA_SALARIO(const ChamadaPlanilha &chamada) { MONTA_DESPESA(Fase::Salario, chamada); }
    // The work document's rows by sheet and code (and by tag in the FUNDEB phase), made
    // when MONTA_DESPESA loads it: a look-up per query row costs the same whatever its size.
    struct LinhasDespesa;
    void MONTA_DESPESA_SEGUINTE(Fase fase, const ChamadaPlanilha &chamada, const QString &codigo,
                                const QString &planilha, const QString &tag, LinhasDespesa &linhas);
    void COPIA_FUNDEB_FM(const ChamadaPlanilha &chamada);
    void escreveDespesas();
    // The text of a sheet call's query on the main database; periodo: over the levels read
    // once.
    QString sqlPlanilha(Fase fase, const ChamadaPlanilha &chamada, bool comEntidade, bool periodo) const;
    // Whether the connection still holds this run's period levels (the key it answered).
    bool nivelCarregado(TFDConnection &conexao, const QString &chave) const;
    friend QStringList consultasGruposDespesa(TdmGeradorBimestral &g);

    QString m_codigoValido;
    std::unique_ptr<TListaMerax> m_listaReceita;
    std::unique_ptr<TListaMerax> m_listaDespesa;
    // The keys of the period levels the main and the next exercise's connections hold
    // during the expense phases (empty: none, the queries call DESPESA_NIVEL).
    QString m_nivelPrincipal;
    QString m_nivelSeguinte;
    // The expense tables that carry the entity column in each of those databases, read when
    // the expense phases start: the queries join each ficha to its own entity's rows.
    relations::TabelasEntidade m_entidadesPrincipal;
    relations::TabelasEntidade m_entidadesSeguinte;

    TClientDataSet *cdsRECEITAS;
    TClientDataSet *cdsRecNaoCsv;
    TClientDataSet *cdsDespesa;
    TClientDataSet *cdsDespesaNao;
    TClientDataSet *cdsLog;
    TClientDataSet *cdsDespLog;
    TClientDataSet *cdsRelRec;
    TClientDataSet *cdsRelDesp;
};
