/*
 * Runs one return-file generation from start to end for the 2021 layout. GERA_ARQUIVO refreshes
 * the exercise and state, opens the period, then passes a chain of checks that can each refuse the
 * run before the output file is created. After that it loads the revenue code list, sizes the
 * overall gauge and hands the writers to concluiGeracao. The writers and the reports are linked by
 * the document store rather than by datasets in memory: writers save their work documents through
 * guardaDocumentos, and imprimeRelatorios loads them back by name. The parts share m_estado, which
 * therefore has to be filled before a writer runs.
 */
#include "generation/dmGeradorBimestral2021.h"
#include "generation/QuadroGeracao.h"
#include "generation/RelatorioValores.h"

#include "data/Abort.h"
#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/DocumentStore.h"
#include "data/Mensagem.h"
#include "platform/IniFile.h"
#include "platform/cds/DataPacket.h"
#include "relations/ListaMerax.h"

#include <QDate>

#include <utility>

TdmGeradorBimestral2021::TdmGeradorBimestral2021(TContexto &ctx, ITelaGerador &verbos, Impressao impressao,
                                                 QObject *parent)
    : QObject(parent)
    , generation::Gerador(ctx, verbos, std::move(impressao))
    , m_listaReceita(std::make_unique<TListaMerax>())
{
    cdsRECEITAS = new TClientDataSet(nullptr, this, &m_ctx);
    cdsRecNaoCsv = new TClientDataSet(nullptr, this, &m_ctx);
    cdsLog = new TClientDataSet(nullptr, this, &m_ctx);
    cdsRelRec = new TClientDataSet(nullptr, this, &m_ctx);
    cdsRelDesp = new TClientDataSet(nullptr, this, &m_ctx);
    // Without a main data module the exercise, the state and both revenue conditions keep their
    // initial values.
    if (const Tdm *d = principal()) {
        m_estado.ANO = d->ANO;
        m_estado.est = d->est;
        m_estado.FILTRO_CONTAS = Tdm::RETORNA_FILTROCONTAS_RE(m_estado.est);
        m_estado.FILTRO_CONTAS_DED = Tdm::RETORNA_FILTROCONTAS_REF(m_estado.est);
    }
    // Has to follow the copy above, since the source conditions depend on ANO and est.
    // GERA_CSV_DESPESA builds them again because the exercise may change later.
    MONTA_FILTROS_DESPESA();
}

TdmGeradorBimestral2021::~TdmGeradorBimestral2021() = default;

QString TdmGeradorBimestral2021::ULTIMO_DIA_MES(int mes, int ano)
{
    // Steps back one day from the first of the next month, so leap years need no case of their
    // own: month 2 of 2024 gives 1 March less a day, "29". December has no month 13 and goes to 1
    // January of the following year.
    const QDate primeiro = mes >= 12 ? QDate(ano + 1, 1, 1) : QDate(ano, mes + 1, 1);
    return QStringLiteral("%1").arg(primeiro.addDays(-1).day(), 2, 10, QLatin1Char('0'));
}

QString TdmGeradorBimestral2021::dataFinalDoBimestre(int b, int ano)
{
    // Period b ends in month 2 * b: b = 1 in 2023 gives "28/02/2023" and b = 6 gives "31/12/2023".
    const int m = 2 * b;
    return ULTIMO_DIA_MES(m, ano) + QLatin1Char('/') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))
           + QLatin1Char('/') + QString::number(ano);
}

// Stops at the first count above zero, so the user sees one message per attempt even when several
// groups have unrelated records. Groups whose box is not ticked are not counted.
bool TdmGeradorBimestral2021::verificaRelacionamentos(int b)
{
    const bool receita = MARCADO(m_verbos, tela.chReceitas);
    const bool despesa = MARCADO(m_verbos, tela.chDespesas);
    // The next exercise takes part for the sixth period of 2021 alone. Every use of proximo below
    // stands after this flag in its && chain, so other runs never query that database; keep the
    // flag ahead of the call.
    const bool seguinte = m_estado.ANO == QLatin1String("2021") && b == 6;
    Tdm &d = m_ctx.dm();
    generation::ContagensSemRelacao atual(d.Conexao), proximo(d.ConexaoSeg);

    if (receita) {
        if (atual.receitas(m_estado.FILTRO_CONTAS) > 0) {
            Mensagem(m_ctx.interacao(),
                     QStringLiteral("Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual."),
                     mtWarning);
            return false;
        }
        if (atual.deducoes(m_estado.FILTRO_CONTAS_DED) > 0) {
            Mensagem(m_ctx.interacao(),
                     QStringLiteral("Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do "
                                    "Exercicio Atual."),
                     mtWarning);
            return false;
        }
    }
    // The next exercise's database: its before-connect rule tells the user when it is
    // missing and aborts; the run then stops here.
    try {
        if (receita && seguinte && proximo.deducoes(m_estado.FILTRO_CONTAS_DED) > 0) {
            Mensagem(m_ctx.interacao(),
                     QStringLiteral("Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do "
                                    "Exercicio Seguinte."),
                     mtWarning);
            return false;
        }
        if (despesa && atual.despesas() > 0) {
            Mensagem(m_ctx.interacao(),
                     QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual."),
                     mtWarning);
            return false;
        }
        if (despesa && seguinte && proximo.despesas() > 0) {
            Mensagem(m_ctx.interacao(),
                     QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio "
                                    "Seguinte."),
                     mtWarning);
            return false;
        }
    } catch (const EAbort &) {
        // Only an abort becomes a quiet refusal here. Other exceptions, such as database errors,
        // pass on to the caller of GERA_ARQUIVO.
        return false;
    }
    return true;
}

bool TdmGeradorBimestral2021::GERA_ARQUIVO()
{
    m_estado.linhaStatus = -1;
    // 1. Exercise and state of the entity row as they are now.
    if (const Tdm *d = principal()) {
        m_estado.ANO = d->ANO;
        m_estado.est = d->est;
    }

    // 2-3. The screen's entity and file remembered, the period and its dates.
    QString empresa, caminho;
    // Returns the period, 1 to 6, or 0 when the run must stop. It also fills empresa and caminho,
    // which the checks and the output file need below.
    const int b = generation::abreGeracao(m_ctx, m_verbos, tela, m_estado, empresa, caminho);
    if (b == 0)
        return false;
    const int ano = m_estado.ANO.toInt();

    // 4. The code lists of the exercise.
    const ArquivosMerax arquivos = TListaMerax::arquivosDoExercicio(ano);
    // Both names are replaced on every run, so a list name from another exercise is not carried
    // over. GERA_CSV_DESPESA works out the expense name itself only when it finds it empty.
    m_estado.ARQUIVO_MERAX_RECEITA = arquivos.receita;
    m_estado.ARQUIVO_MERAX_DESPESA = arquivos.despesa;

    // 5.
    if (ano > 2026) {
        // 2026 still passes; 2027 is the first exercise refused.
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("MERAX ainda não está Disponível para o Exercicio de ") + m_estado.ANO, mtWarning);
        return false;
    }
    // The entity code reaches the queries as a number naming an entity.
    if (!generation::entidadeValida(m_ctx, empresa))
        return false;

    // 6.
    if (!verificaRelacionamentos(b))
        return false;
    // A ficha whose field gives no sheet would leave its money out of the return: the run
    // is refused before anything is written. The run reads the current exercise's expense
    // only.
    if (MARCADO(m_verbos, tela.chDespesas)) {
        // Relies on the period dates DTI and DTF, so it cannot move above abreGeracao. An empty
        // message means that no ficha stands in the way.
        const QString recusa = generation::mensagemFichasSemPlanilha(
            generation::fichasSemPlanilha(conexaoDespesa(), m_estado.DTI, m_estado.DTF, empresa), {});
        if (!recusa.isEmpty()) {
            Mensagem(m_ctx.interacao(), recusa, mtWarning);
            return false;
        }
    }

    // 8.
    const QString pastaListas = RetornaCaminho(m_ctx, QStringLiteral("TD"));
    // Required whichever boxes are ticked. The expense list is looked up later, by
    // GERA_CSV_DESPESA.
    if (TListaMerax::localiza(pastaListas, m_estado.ARQUIVO_MERAX_RECEITA).isEmpty()) {
        Mensagem(m_ctx.interacao(), TListaMerax::mensagemAusenteGerador(), mtWarning);
        return false;
    }
    m_listaReceita->carrega(pastaListas, m_estado.ARQUIVO_MERAX_RECEITA, LayoutListaMerax::Desde2021);

    // 9.
    int passos = 0;
    if (MARCADO(m_verbos, tela.chReceitas))
        passos += 2;
    // The five steps match the advances of Gtodos in the expense writer: one for each of its four
    // groups in executaGrupoDespesa and one after its documents are stored. Revenue and expense
    // together give 2 + 5 = 7. A change in the number of groups must change this figure too.
    if (MARCADO(m_verbos, tela.chDespesas))
        passos += 5;
    if (MARCADO(m_verbos, tela.chInformacoes))
        passos += 2;
    // The floor of 1 keeps the gauge from getting an empty range when no box is ticked.
    AJUSTA_GAUGE(tela.Gtodos, -99, std::max(passos, 1), false);

    // 10-14. The lines go to a temporary file that takes the target's place only when
    // every writer succeeded; then the reports and the success box. The writers that follow
    // read what the ones before stored (the enrolment lines read the expense document), so
    // each writer stores its documents when it is done.
    return generation::concluiGeracao(
        m_ctx, m_verbos, tela, m_estado, [&] { return criaArquivo(caminho); },
        [this] {
            GERA_CSV_RECEITA();
            GERA_CSV_DESPESA();
            GERA_CSV_INFORMACOES();
            GERA_CSV_MATRICULAS();
            GERA_CSV_TEMPO_INTEGRAL();
        },
        [this] { imprimeRelatorios(); });
}

void TdmGeradorBimestral2021::guardaDocumentos(std::initializer_list<std::pair<QString, TClientDataSet *>> documentos)
{
    // Every document is serialized before saveAll is called, so an exception while building one
    // packet leaves before the store is touched.
    std::vector<std::pair<QString, QByteArray>> pacotes;
    for (const auto &[nome, cds] : documentos)
        pacotes.emplace_back(nome, cds->mergedPacket().write());
    m_ctx.dm().documentos().saveAll(pacotes);
}

void TdmGeradorBimestral2021::imprimeRelatorios()
{
    // Both datasets are prepared before either is printed, so the "no data" message appears only
    // when neither has rows.
    PREPARA_REL_RECEITA();
    PREPARA_REL_DESPESA();
    // isActive comes first because a dataset whose document was not loaded may be closed.
    const bool temReceita = cdsRelRec->isActive() && !cdsRelRec->isEmpty();
    const bool temDespesa = cdsRelDesp->isActive() && !cdsRelDesp->isEmpty();
    if (!temReceita && !temDespesa) {
        Mensagem(m_ctx.interacao(), QStringLiteral("Não existem dados a serem impressos!"), mtWarning);
        return;
    }
    if (temReceita)
        IMPRIME(QStringLiteral("RECEITA"), *cdsRelRec,
                {QStringLiteral("Previsão Atualizada"), QStringLiteral("Receita Realizada"),
                 QStringLiteral("Deduções do FUNDEB"), QStringLiteral("Outras Deduções"),
                 QStringLiteral("IntraOrçamentaria")});
    // The four value columns of the expense report are all headed with the exercise.
    if (temDespesa)
        IMPRIME(QStringLiteral("DESPESA"), *cdsRelDesp, {m_estado.ANO, m_estado.ANO, m_estado.ANO, m_estado.ANO});
}

// Null when there is no main data module or it holds no engine. MONTA_FILTROS_DESPESA then takes
// its conditions from FiltrosFonte instead.
std::shared_ptr<IPCASP> TdmGeradorBimestral2021::getPCASP_OBJ() const
{
    const Tdm *d = principal();
    return d ? d->PCASP_OBJ : nullptr;
}

bool TdmGeradorBimestral2021::VerificaIdVazio() { return FICHAS_SEM_CAMPO_DESPESA(); }

void TdmGeradorBimestral2021::PREPARA_REL_RECEITA()
{
    using platform::FieldType;
    TClientDataSet origem;
    TDocumentStore &documentos = m_ctx.dm().documentos();
    // A failed load is not an error: the dataset is still created, stays empty and is saved,
    // replacing the report document of an earlier run.
    const bool carregou = documentos.LOAD_XML_DB(origem, QStringLiteral("IMPORTAR_RECEITA_MERAX.XML"));

    cdsRelRec->close();
    cdsRelRec->clearFields();
    for (const char *campo : {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO", "GRUPO", "NOME_GRUPO"})
        cdsRelRec->addField(QLatin1String(campo), FieldType::String, 255);
    for (int i = 1; i <= 5; ++i)
        cdsRelRec->addField(QStringLiteral("VALOR%1").arg(i), FieldType::Decimal).scale = 2;
    cdsRelRec->createDataSet();
    if (carregou && origem.isActive()) {
        origem.setIndexFieldNames(QStringLiteral("CODIGO"));
        for (origem.first(); !origem.eof(); origem.next()) {
            cdsRelRec->append();
            // Fields are matched by name, and one that the stored document lacks is left unset
            // instead of failing the report.
            for (const char *campo : {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO", "VALOR1", "VALOR2",
                                      "VALOR3", "VALOR4", "VALOR5"})
                if (origem.hasField(QLatin1String(campo)))
                    cdsRelRec->setValue(QLatin1String(campo), origem.value(QLatin1String(campo)));
            cdsRelRec->post();
        }
    }
    documentos.SAVE_XML_DB(*cdsRelRec, QStringLiteral("IMPORTAR_RECEITA_MERAX_RELATORIO.XML"));
    // The index is set after the rows are in, and first() then puts the cursor on the lowest code
    // for the report.
    cdsRelRec->setIndexFieldNames(QStringLiteral("CODIGO"));
    cdsRelRec->first();
}

void TdmGeradorBimestral2021::PREPARA_REL_DESPESA()
{
    // The stored document is loaded straight into the report dataset, with no copy as for revenue.
    // Closing it first drops the rows of an earlier report, and a load that returns false skips
    // the sorting.
    cdsRelDesp->close();
    if (m_ctx.dm().documentos().LOAD_XML_DB(*cdsRelDesp, QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"))
        && cdsRelDesp->isActive()) {
        cdsRelDesp->setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO"));
        cdsRelDesp->first();
    }
}
