/*
 * Turns rows of ANEXO_RREO_08 into the lines of one sheet of the return file, for exercises from
 * 2025 on. The run first gathers: a row's code is mapped to up to three target fields, and the
 * target field decides which annex column supplies the value. The rows wait in cdsInfo, are
 * re-sorted by target code and then written through m_estado.F. The dataset is stored only after
 * the last line went out, so gathering, writing and storing have to stay in this order. m_estado
 * carries the prefix, the sheet, the status and a counter that both phases reuse.
 */
#include "generation/dmGeradorBimestral2021.h"

#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDQuery.h"
#include "generation/RelatorioValores.h"
#include "platform/Decimal.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

using platform::FieldType;

namespace {

const QString kDocumentoInfo = QStringLiteral("IMPORTAR_INFO_MERAX.XML");

// Target fields of one annex code: without a variant, for variant P and for variant L. A null
// pointer means the code has no such field, and CODIGO_INFO turns it into an empty string.
struct CamposInfo
{
    const char *semVariante;
    const char *p;
    const char *l;
};

const QHash<int, CamposInfo> &tabelaInfo()
{
    // Built once, on the first call. The field codes have to agree with the lists in INSERE_INFO:
    // one that is in none of them, such as "21", takes its value from VALOR.
    static const QHash<int, CamposInfo> t{
        {22, {"192", nullptr, nullptr}},  {25, {"193", nullptr, nullptr}},  {28, {"194", nullptr, nullptr}},
        {56, {"611", "621", nullptr}},    {57, {"612", "622", nullptr}},    {66, {"21", nullptr, nullptr}},
        {71, {"423", "433", "443"}},      {72, {"421", "431", "441"}},      {73, {"422", "432", "442"}},
        {106, {"1711", "1721", nullptr}}, {107, {"1712", "1722", nullptr}}, {134, {"222", nullptr, nullptr}},
        {135, {"223", nullptr, nullptr}}, {136, {"224", nullptr, nullptr}}, {139, {"195", nullptr, nullptr}},
        {140, {"225", nullptr, nullptr}},
    };
    return t;
}

// The annex columns are NUMERIC: their Decimal is kept exact, at two places.
platform::Decimal valorAnexo(TFDQuery &anexo, const char *coluna)
{
    return TRelatorioValores::valor(anexo.value(QString::fromLatin1(coluna)));
}

platform::FieldDef campoValor(const char *nome)
{
    platform::FieldDef f(QString::fromLatin1(nome), FieldType::Decimal);
    f.scale = 2;
    return f;
}

// Without a main data module the run fails as a write failure: the target keeps its bytes.
Tdm &exigePrincipal(const TContexto &ctx)
{
    if (!ctx.dmOuNulo())
        throw ErroArquivoRetorno(QStringLiteral("Módulo de dados principal não criado."));
    return *ctx.dmOuNulo();
}

} // namespace

// Gives the target field of an annex code, or an empty string when the code is unknown or lacks
// the variant. Code 71 gives "423" without a variant, "433" for P and "443" for L; code 56 gives
// "621" for either letter; code 22 gives "192" without a variant and nothing for P.
QString TdmGeradorBimestral2021::CODIGO_INFO(int codigo, const QString &variante)
{
    const auto it = tabelaInfo().constFind(codigo);
    if (it == tabelaInfo().constEnd())
        return {};
    const char *campo = it->semVariante;
    if (!variante.isEmpty()) {
        // Codes of two fields give the second for any variant; those of three tell P from L.
        if (!it->l)
            campo = it->p;
        else
            campo = variante == QLatin1String("L") ? it->l : it->p;
    }
    return campo ? QString::fromLatin1(campo) : QString();
}

// Leaves cdsInfo open and empty. The object is created on the first run and reused later, so it is
// closed and its old fields are removed before they are added again; otherwise a second run would
// start from the first one's fields.
void TdmGeradorBimestral2021::CRIA_CDS_INFO()
{
    if (!cdsInfo)
        cdsInfo = new TClientDataSet(nullptr, this, &m_ctx);
    if (cdsInfo->isActive())
        cdsInfo->close();
    cdsInfo->clearFields();
    cdsInfo->addField(QStringLiteral("PREFIXO"), FieldType::String, 2);
    cdsInfo->addField(QStringLiteral("EMPRESA"), FieldType::String, 3);
    cdsInfo->addField(QStringLiteral("PLANILHA"), FieldType::String, 6);
    cdsInfo->addField(QStringLiteral("CODIGO"), FieldType::String, 20);
    cdsInfo->addField(QStringLiteral("DESCRICAO"), FieldType::String, 80);
    cdsInfo->addField(campoValor("VALOR1"));
    cdsInfo->addField(campoValor("VALOR2"));
    cdsInfo->createDataSet();
    // This order has no effect while gathering, since the rows all get the same prefix;
    // GERA_CSV_INFORMACOES switches to CODIGO before writing.
    cdsInfo->setIndexFieldNames(QStringLiteral("PREFIXO"));
}

// Appends one row to cdsInfo from the annex row the query stands on. The value column follows from
// the target field, not from the annex code, so one annex row can feed several lines: code 72
// yields 421 from CANCELADO_EXER, 431 from DOT_INICIAL and 441 from DLIQ_ACUMULADA.
void TdmGeradorBimestral2021::INSERE_INFO(const QString &campo, TFDQuery &anexo)
{
    static const QStringList cancelado{u"421"_s, u"422"_s, u"423"_s};
    static const QStringList dotInicial{u"431"_s, u"432"_s, u"433"_s, u"621"_s, u"622"_s};
    static const QStringList liquidado{u"441"_s, u"442"_s, u"443"_s};
    static const QStringList pago{u"611"_s, u"612"_s};
    static const QStringList fundeb{u"1711"_s, u"1712"_s};
    static const QStringList salario{u"1721"_s, u"1722"_s};
    static const QStringList acumulada{u"192"_s, u"193"_s, u"194"_s, u"195"_s, u"222"_s, u"223"_s, u"224"_s, u"225"_s};

    // Both start at zero with two places; valor2 stays there except for the fields in acumulada.
    platform::Decimal valor1(0, 2);
    platform::Decimal valor2(0, 2);
    if (cancelado.contains(campo))
        valor1 = valorAnexo(anexo, "CANCELADO_EXER");
    else if (dotInicial.contains(campo))
        valor1 = valorAnexo(anexo, "DOT_INICIAL");
    else if (liquidado.contains(campo))
        valor1 = valorAnexo(anexo, "DLIQ_ACUMULADA");
    else if (pago.contains(campo))
        valor1 = valorAnexo(anexo, "DPAG_ACUMULADA");
    else if (fundeb.contains(campo))
        valor1 = valorAnexo(anexo, "FUNDEB");
    else if (salario.contains(campo))
        valor1 = valorAnexo(anexo, "SALARIO_EDUCACAO");
    else if (acumulada.contains(campo)) {
        valor1 = valorAnexo(anexo, "ACUMULADA");
        valor2 = valorAnexo(anexo, "DOT_ATUAL");
    } else
        valor1 = valorAnexo(anexo, "VALOR");

    cdsInfo->append();
    cdsInfo->setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
    cdsInfo->setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    cdsInfo->setValue(QStringLiteral("PLANILHA"), m_estado.PLANILHA);
    cdsInfo->setValue(QStringLiteral("CODIGO"), campo);
    // Cut to the width the DESCRICAO field is declared with.
    cdsInfo->setValue(QStringLiteral("DESCRICAO"), anexo.value(QStringLiteral("DESCRICAO")).toString().left(80));
    cdsInfo->setValue(QStringLiteral("VALOR1"), QVariant::fromValue(valor1));
    cdsInfo->setValue(QStringLiteral("VALOR2"), QVariant::fromValue(valor2));
    cdsInfo->post();
}

void TdmGeradorBimestral2021::GERA_CSV_INFORMACOES()
{
    // The group exists from 2025; the screen hides and unchecks its box before that.
    if (!MARCADO(m_verbos, tela.chInformacoes) || m_estado.ANO.toInt() < 2025)
        return;
    // Checked before the dataset is emptied, so a run that fails here leaves cdsInfo as it was.
    Tdm &d = exigePrincipal(m_ctx);

    // Gathering.
    CRIA_CDS_INFO();
    m_estado.PREFIXO = QStringLiteral("V");
    m_estado.PLANILHA = QStringLiteral("663");
    ATUALIZA_STATUS(QStringLiteral("Informações Complementares - Exercicio ") + m_estado.ANO, QStringLiteral("2"));
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);

    const QString periodo = LE_COMBO(m_verbos, QStringLiteral("PEGA_TEXTO"), tela.cboReferencia).toString();
    // Only the first character counts: a text beginning with "3" gives 3. An empty text, or one
    // that does not begin with a digit, gives 0.
    const int bimestre = periodo.isEmpty() ? 0 : periodo.left(1).toInt();

    TFDQuery cdsAnexo8(&d.Conexao);
    cdsAnexo8.setSQL(QStringLiteral("SELECT * FROM ANEXO_RREO_08 WHERE BIMESTRE = :BIMESTRE AND LAYOUT_STN = 'S' "
                                    "ORDER BY NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4, CODIGO"));
    cdsAnexo8.setParam(QStringLiteral("BIMESTRE"), bimestre);
    cdsAnexo8.open();
    AJUSTA_GAUGE(tela.Gparte, -99, cdsAnexo8.recordCount(), false);
    m_estado.I = 0;
    for (cdsAnexo8.first(); !cdsAnexo8.eof(); cdsAnexo8.next()) {
        const int codigo = cdsAnexo8.value(QStringLiteral("CODIGO")).toInt();
        // A code outside the table adds no row but still counts in m_estado.I below, so the status
        // after gathering tells whether the annex had rows, not whether lines came of them.
        const QString campo = CODIGO_INFO(codigo, QString());
        if (!campo.isEmpty())
            INSERE_INFO(campo, cdsAnexo8);
        // These lists must match the table. The result of CODIGO_INFO is not tested here, so a
        // code listed without a P or L field would add a row with an empty CODIGO.
        static const QList<int> comP{56, 57, 71, 72, 73, 106, 107};
        static const QList<int> comL{71, 72, 73};
        if (comP.contains(codigo))
            INSERE_INFO(CODIGO_INFO(codigo, QStringLiteral("P")), cdsAnexo8);
        if (comL.contains(codigo))
            INSERE_INFO(CODIGO_INFO(codigo, QStringLiteral("L")), cdsAnexo8);
        ++m_estado.I;
        AJUSTA_GAUGE(tela.Gparte, 0, 0, true);
    }
    cdsAnexo8.close();
    AJUSTA_GAUGE(tela.Gtodos, 0, 0, true);
    m_estado.STATUS_TXT = m_estado.I > 0 ? QStringLiteral("1") : QStringLiteral("3");
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // Writing, ordered by the field code as text.
    ATUALIZA_STATUS(QStringLiteral("Gerando o Arquivo CVS das Informações Complementares"), QStringLiteral("2"));
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
    // As text, "1711" comes before "192", and "21" before "222". Rows that share a code are not
    // summed; each becomes a line of its own.
    cdsInfo->setIndexFieldNames(QStringLiteral("CODIGO"));
    AJUSTA_GAUGE(tela.Gparte, -99, cdsInfo->recordCount(), false);
    m_estado.I = 0;
    // The open file is required only when there are lines. Without them the empty dataset is still
    // stored and the status ends as "3".
    if (!cdsInfo->isEmpty()) {
        if (!m_estado.F)
            throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
        for (cdsInfo->first(); !cdsInfo->eof(); cdsInfo->next()) {
            m_estado.F->escreveLinha(cdsInfo->value(QStringLiteral("PREFIXO")).toString(),
                                     cdsInfo->value(QStringLiteral("EMPRESA")).toString(),
                                     cdsInfo->value(QStringLiteral("PLANILHA")).toString(),
                                     cdsInfo->value(QStringLiteral("CODIGO")).toString(),
                                     cdsInfo->value(QStringLiteral("DESCRICAO")).toString(),
                                     {TRelatorioValores::valor(cdsInfo->value(QStringLiteral("VALOR1"))),
                                      TRelatorioValores::valor(cdsInfo->value(QStringLiteral("VALOR2")))});
            ++m_estado.I;
            AJUSTA_GAUGE(tela.Gparte, 0, 0, true);
        }
    }
    // Stored once, filled, now that its lines are written (a line that could not be written
    // left before this, the store as the run found it).
    guardaDocumentos({{kDocumentoInfo, cdsInfo}});
    AJUSTA_GAUGE(tela.Gtodos, 0, 0, true);
    m_estado.STATUS_TXT = m_estado.I > 0 ? QStringLiteral("1") : QStringLiteral("3");
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);
}
