/*
 * Checks a generation request for exercises up to 2020, has the return file written and prints its
 * reports. GERA_ARQUIVO is the entry: it loads m_estado, refuses in a fixed order, loads the
 * revenue list, sizes the gauge and passes the writers and imprimeRelatorios to concluiGeracao.
 * m_estado carries the exercise, dates and SQL filters between these steps, so a check that uses
 * the dates must follow abreGeracao. The reports take their rows from XML files in the document
 * folder, not from the writers directly.
 */
#include "generation/dmGeradorBimestral.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/EntidadesDespesa.h"
#include "generation/QuadroGeracao.h"
#include "generation/RelatorioValores.h"

#include "data/Abort.h"
#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "relations/ListaMerax.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace {

const QString kListaReceita = QStringLiteral("MERAX_RECEITA_2016.XML");
const QString kListaDespesa = QStringLiteral("MERAX_DESPESA_2020.XML");

} // namespace

const QString TdmGeradorBimestral::kReceita = QStringLiteral("IMPORTAR_RECEITA_MERAX.XML");
const QString TdmGeradorBimestral::kReceitaNao = QStringLiteral("REC_NAO_CSV_MERAX.XML");
const QString TdmGeradorBimestral::kDespesa = QStringLiteral("IMPORTAR_DESPESA_MERAX.XML");
const QString TdmGeradorBimestral::kDespesaNao = QStringLiteral("DEP_NAO_CSV_MERAX.XML");
const QString TdmGeradorBimestral::kReceitaRelatorio = QStringLiteral("IMPORTAR_RECEITA_MERAX_RELATORIO.XML");

TdmGeradorBimestral::TdmGeradorBimestral(TContexto &ctx, ITelaGerador &verbos, Impressao impressao, QObject *parent)
    : QObject(parent)
    , generation::Gerador(ctx, verbos, std::move(impressao))
    , m_listaReceita(std::make_unique<TListaMerax>())
    , m_listaDespesa(std::make_unique<TListaMerax>())
{
    for (TClientDataSet **c :
         {&cdsRECEITAS, &cdsRecNaoCsv, &cdsDespesa, &cdsDespesaNao, &cdsLog, &cdsDespLog, &cdsRelRec, &cdsRelDesp})
        *c = new TClientDataSet(nullptr, this, &m_ctx);
    // DataModuleCreate
    if (const Tdm *d = principal()) {
        m_estado.ANO = d->ANO;
        m_estado.est = d->est;
    }
    m_estado.FILTRO_CONTAS = Tdm::RETORNA_FILTROCONTAS_RE(m_estado.est);
    m_estado.FILTRO_CONTAS_DED = Tdm::RETORNA_FILTROCONTAS_REF(m_estado.est);
    // These four texts depend on neither ANO nor est, so GERA_ARQUIVO does not build them again as
    // it does the two above.
    m_estado.FILTRO_PROPRIO = filtroProprio();
    m_estado.FILTRO_FUNDEB_FO = filtroFundebFO();
    m_estado.FILTRO_FUNDEB_FM = filtroFundebFM();
    m_estado.FILTRO_SALARIO_EDU = filtroSalarioEducacao();
    m_estado.ARQUIVO_MERAX_RECEITA = kListaReceita;
    m_estado.ARQUIVO_MERAX_DESPESA = kListaDespesa;
}

TdmGeradorBimestral::~TdmGeradorBimestral() = default;

// In LIKE the underscore stands for exactly one character, so '_.001.0000%' takes 1.001.0000 and
// 2.001.0000 alike. A null TIPO_MSC counts as 'N' and fails the 'ED' test, which applies to 001
// but not to 111. The outer parentheses keep the OR whole when the text is joined to others with
// AND.
QString TdmGeradorBimestral::filtroProprio()
{
    return QStringLiteral("(((D.FONTE_STN LIKE '_.001.0000%') AND (COALESCE(D.TIPO_MSC, 'N') = 'ED')) OR "
                          "(D.FONTE_STN LIKE '_.111.0000%'))");
}

// Sources 113 and 115 count whatever follows them, but 116 and 117 are shared with filtroFundebFM
// and are told apart by their ending: 1.116.0040 matches here, 1.116.0060 there.
QString TdmGeradorBimestral::filtroFundebFO()
{
    return QStringLiteral(" (D.FONTE_STN LIKE '_.113%' OR D.FONTE_STN LIKE '_.115%' OR D.FONTE_STN LIKE "
                          "'_.116.0040%' OR D.FONTE_STN LIKE '_.117.0040%') ");
}

QString TdmGeradorBimestral::filtroFundebFM()
{
    return QStringLiteral(" (D.FONTE_STN LIKE '_.112%' OR D.FONTE_STN LIKE '_.114%' OR D.FONTE_STN LIKE "
                          "'_.116.0060%' OR D.FONTE_STN LIKE '_.117.0060%') ");
}

// No trailing %, unlike the filters above: 1.120.0000 matches, while a longer code starting the
// same way does not.
QString TdmGeradorBimestral::filtroSalarioEducacao() { return QStringLiteral(" (D.FONTE_STN LIKE '_.120.0000') "); }

QString TdmGeradorBimestral::tagFundeb(const QString &fonteStn)
{
    static const QStringList fo{QStringLiteral("1.113.0000"), QStringLiteral("1.115.0000"),
                                QStringLiteral("2.113.0000"), QStringLiteral("2.115.0000"),
                                QStringLiteral("1.116.0040"), QStringLiteral("1.117.0040"),
                                QStringLiteral("2.116.0040"), QStringLiteral("2.117.0040")};
    return fo.contains(fonteStn) ? QStringLiteral("FO") : QStringLiteral("FM");
}

QString TdmGeradorBimestral::caminhoDocumento(const QString &nome) const
{
    // No separator is added, so the folder text has to end in one.
    return RetornaCaminho(m_ctx, QStringLiteral("D")) + nome;
}

// The period as a 0-based index, 5 being the sixth. A missing combo gives a null QVariant, which
// toInt() turns into 0.
int TdmGeradorBimestral::indicePeriodo() const
{
    return LE_COMBO(m_verbos, QStringLiteral("PEGA_INDEX"), tela.cboReferencia).toInt();
}

// True as soon as one row has a null or blank MERAX_ID; the loop does not read further. No
// matching row, or no data module, gives false.
bool TdmGeradorBimestral::VERIFICA_366()
{
    Tdm *d = principal();
    if (!d)
        return false;
    // A ficha counts with a category of its own entity, as the sheet calls read it.
    auto q = d->Conexao.query(
        QStringLiteral(
            "SELECT DISTINCT D.FICHA, D.MERAX_ID, D.SUBFUNCAO, D.TIPO, D.DOTAC, T.CATEC, T.NOME FROM DESDIS D "
            "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC")
        + generation::categoriaDaEntidade(generation::entidadesDespesa(d->Conexao), QStringLiteral("T"),
                                          QStringLiteral("D"))
        + QStringLiteral(" WHERE D.EXTRA = 'N' AND D.SUBFUNCAO in ('366', '367', '368') AND "
                         "D.FUNCAO = '12' ORDER BY T.CATEC "));
    q.exec();
    const int id = q.fieldIndex(QStringLiteral("MERAX_ID"));
    bool vazio = false;
    while (!vazio && q.next())
        vazio = q.isNull(id) || q.asString(id).trimmed().isEmpty();
    q.close();
    return vazio;
}

// Stops the run when the ticked sides still have unrelated records. The first count above zero
// warns and ends the check, so the user meets one problem at a time. The next exercise's counts
// run just for the sixth period, with the same filters as the current one.
bool TdmGeradorBimestral::verificaRelacionamentos(bool sexto)
{
    const bool receita = MARCADO(m_verbos, tela.chReceitas);
    const bool despesa = MARCADO(m_verbos, tela.chDespesas);
    Tdm &d = m_ctx.dm();
    generation::ContagensSemRelacao atual(d.Conexao), proximo(d.ConexaoSeg);
    const auto recusa = [this](const char *texto) {
        Mensagem(m_ctx.interacao(), QString::fromUtf8(texto), mtWarning);
        return false;
    };
    // The next exercise's database: its before-connect rule tells the user when it is
    // missing and aborts; the run then stops here.
    try {
        if (receita) {
            if (atual.receitas(m_estado.FILTRO_CONTAS) > 0)
                return recusa("Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.");
            if (atual.deducoes(m_estado.FILTRO_CONTAS_DED) > 0)
                return recusa(
                    "Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do Exercicio Atual.");
            if (sexto) {
                if (proximo.receitas(m_estado.FILTRO_CONTAS) > 0)
                    return recusa("Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Seguinte.");
                if (proximo.deducoes(m_estado.FILTRO_CONTAS_DED) > 0)
                    return recusa("Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do "
                                  "Exercicio Seguinte.");
            }
        }
        if (despesa) {
            if (atual.despesas() > 0)
                return recusa("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual.");
            if (sexto && proximo.despesas() > 0)
                return recusa("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Seguinte.");
        }
    } catch (const EAbort &) {
        return false;
    }
    return true;
}

// Collects the fichas without a sheet from both exercises before speaking, so one message covers
// them all. It reads DTI and DTF from m_estado, so it must run after abreGeracao has set the
// period.
bool TdmGeradorBimestral::verificaFichasSemPlanilha(const QString &empresa, bool sexto)
{
    if (!MARCADO(m_verbos, tela.chDespesas))
        return true;
    // A ficha whose field gives no sheet would leave its money out of the return; the sixth
    // period reads the next exercise's expense too, against that exercise's own catalogue.
    Tdm &d = m_ctx.dm();
    std::vector<generation::FichaSemPlanilha> atual, seguinte;
    try {
        atual = generation::fichasSemPlanilha(d.Conexao, m_estado.DTI, m_estado.DTF, empresa);
        if (sexto)
            seguinte = generation::fichasSemPlanilha(d.ConexaoSeg, m_estado.DTI, m_estado.DTF, empresa);
    } catch (const EAbort &) {
        return false;
    }
    const QString recusa = generation::mensagemFichasSemPlanilha(atual, seguinte);
    if (recusa.isEmpty())
        return true;
    Mensagem(m_ctx.interacao(), recusa, mtWarning);
    return false;
}

// Every early return is false and comes before criaArquivo can run; past the checks the result is
// that of concluiGeracao. The numbered steps depend on their order: abreGeracao fills empresa and
// caminho, which the later checks and criaArquivo take.
bool TdmGeradorBimestral::GERA_ARQUIVO()
{
    // Forgets the status line of an earlier run; -1 is also what adicionaStatus answers for no
    // line.
    m_estado.linhaStatus = -1;
    // 1.
    if (const Tdm *d = principal()) {
        // Read again on each run, so a change of ANO or est since construction reaches the two
        // filters.
        m_estado.ANO = d->ANO;
        m_estado.est = d->est;
        m_estado.FILTRO_CONTAS = Tdm::RETORNA_FILTROCONTAS_RE(m_estado.est);
        m_estado.FILTRO_CONTAS_DED = Tdm::RETORNA_FILTROCONTAS_REF(m_estado.est);
    }

    // 2-3. The screen's entity and file remembered, the period and its dates.
    QString empresa, caminho;
    if (generation::abreGeracao(m_ctx, m_verbos, tela, m_estado, empresa, caminho) == 0)
        return false;
    const int ano = m_estado.ANO.toInt();
    m_estado.ARQUIVO_MERAX_DESPESA = kListaDespesa;

    // 4.
    if (ano > 2020) {
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("MERAX ainda não está Disponível para o Exercicio de ") + m_estado.ANO, mtWarning);
        return false;
    }
    if (!generation::entidadeValida(m_ctx, empresa))
        return false;

    // 5-6.
    if (!verificaRelacionamentos(indicePeriodo() == 5))
        return false;
    if (!verificaFichasSemPlanilha(empresa, indicePeriodo() == 5))
        return false;

    // 7. The field separator is the return file's own (TArquivoRetorno).

    // 8. The revenue list, also for an expense-only run.
    const QString pastaListas = RetornaCaminho(m_ctx, QStringLiteral("TD"));
    if (TListaMerax::localiza(pastaListas, kListaReceita).isEmpty()) {
        Mensagem(m_ctx.interacao(), TListaMerax::mensagemAusenteGerador(), mtWarning);
        return false;
    }
    m_listaReceita->carrega(pastaListas, kListaReceita, LayoutListaMerax::Ate2020);

    // 10.
    int passos = 0;
    if (MARCADO(m_verbos, tela.chReceitas))
        passos += 2;
    if (MARCADO(m_verbos, tela.chDespesas))
        passos += 5;
    // Both boxes ticked make 2 + 5 = 7 steps, the gauge's new maximum; -99 leaves its position
    // alone. With neither ticked the maximum is not touched.
    if (passos > 0)
        AJUSTA_GAUGE(tela.Gtodos, -99, passos, false);

    // 9, 11-15. The lines go to a temporary file that takes the target's place only when
    // every writer succeeded; then the reports and the success box.
    return generation::concluiGeracao(
        m_ctx, m_verbos, tela, m_estado, [&] { return criaArquivo(caminho); },
        [this] {
            GERA_CSV_RECEITA();
            GERA_CSV_DESPESA();
        },
        [this] { imprimeRelatorios(); });
}

// Copies the revenue rows from the kReceita file into cdsRelRec, adding the group that
// grupoReceita derives from each code, and saves the result as kReceitaRelatorio. Without the
// source file the dataset is still created, empty and active, which imprimeRelatorios reads as no
// revenue.
void TdmGeradorBimestral::PREPARA_REL_RECEITA()
{
    using platform::FieldType;
    TClientDataSet origem;
    const QString arquivo = caminhoDocumento(kReceita);
    if (QFile::exists(arquivo))
        origem.loadFromFile(arquivo);
    // The dataset is reused between reports, so its old index and fields go before the structure
    // is built again.
    cdsRelRec->close();
    cdsRelRec->clearIndex();
    cdsRelRec->clearFields();
    cdsRelRec->addField(QStringLiteral("PREFIXO"), FieldType::String, 2);
    cdsRelRec->addField(QStringLiteral("EMPRESA"), FieldType::String, 3);
    cdsRelRec->addField(QStringLiteral("PLANILHA"), FieldType::String, 6);
    cdsRelRec->addField(QStringLiteral("CODIGO"), FieldType::String, 20);
    cdsRelRec->addField(QStringLiteral("DESCRICAO"), FieldType::String, 80);
    cdsRelRec->addField(QStringLiteral("GRUPO"), FieldType::String, 20);
    cdsRelRec->addField(QStringLiteral("NOME_GRUPO"), FieldType::String, 80);
    for (int i = 1; i <= 3; ++i)
        cdsRelRec->addField(QStringLiteral("VALOR%1").arg(i), FieldType::Decimal).scale = 2;
    cdsRelRec->createDataSet();
    if (origem.isActive()) {
        origem.setIndexFieldNames(QStringLiteral("CODIGO"));
        for (origem.first(); !origem.eof(); origem.next()) {
            const QString codigo = origem.value(QStringLiteral("CODIGO")).toString();
            const generation::GrupoReceita g = generation::grupoReceita(codigo);
            cdsRelRec->append();
            // These names must exist both in the source file and among the fields added above;
            // GRUPO and NOME_GRUPO are filled separately from the derived group.
            for (const char *campo :
                 {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO", "VALOR1", "VALOR2", "VALOR3"})
                cdsRelRec->setValue(QLatin1String(campo), origem.value(QLatin1String(campo)));
            cdsRelRec->setValue(QStringLiteral("GRUPO"), g.grupo);
            cdsRelRec->setValue(QStringLiteral("NOME_GRUPO"), g.nome);
            cdsRelRec->post();
        }
    }
    cdsRelRec->saveToFile(caminhoDocumento(kReceitaRelatorio));
    cdsRelRec->setIndexFieldNames(QStringLiteral("CODIGO"));
    cdsRelRec->first();
}

// Unlike the revenue side, the file is loaded as it stands, and without it the dataset stays
// closed. Rows are ordered by sheet, then subfunction, then code.
void TdmGeradorBimestral::PREPARA_REL_DESPESA()
{
    cdsRelDesp->close();
    cdsRelDesp->clearIndex();
    const QString arquivo = caminhoDocumento(kDespesa);
    if (!QFile::exists(arquivo))
        return;
    cdsRelDesp->loadFromFile(arquivo);
    cdsRelDesp->setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO"));
    cdsRelDesp->first();
}

// Rebuilds both datasets, then prints each one that has rows, so a run can give one report or two.
void TdmGeradorBimestral::imprimeRelatorios()
{
    PREPARA_REL_RECEITA();
    PREPARA_REL_DESPESA();
    // isActive comes first because a dataset may be closed, as cdsRelDesp is when its file was
    // absent.
    const bool temReceita = cdsRelRec->isActive() && !cdsRelRec->isEmpty();
    const bool temDespesa = cdsRelDesp->isActive() && !cdsRelDesp->isEmpty();
    if (!temReceita && !temDespesa) {
        Mensagem(m_ctx.interacao(), QStringLiteral("Não existe dados a ser impressos!"), mtWarning);
        return;
    }
    // For 2020 this is "2021", the year in the last title of each report.
    const QString seguinte = QString::number(m_estado.ANO.toInt() + 1);
    if (temReceita)
        IMPRIME(QStringLiteral("RECEITA"), *cdsRelRec,
                {QStringLiteral("Previsão Realizada ") + m_estado.ANO,
                 QStringLiteral("Receitas Realizadas ") + m_estado.ANO,
                 QStringLiteral("Receitas Orçadas ") + seguinte});
    if (temDespesa)
        IMPRIME(QStringLiteral("DESPESA"), *cdsRelDesp,
                {m_estado.ANO, m_estado.ANO, m_estado.ANO, m_estado.ANO, seguinte});
}
