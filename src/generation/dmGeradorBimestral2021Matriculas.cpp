#include "generation/dmGeradorBimestral2021.h"

#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDQuery.h"
#include "generation/DmMatriculas.h"
#include "generation/RelatorioValores.h"

#include <QHash>
#include <optional>

#include <memory>
#include <vector>

using platform::Decimal;

namespace {

const QString kDocumentoDespesa = QStringLiteral("IMPORTAR_DESPESA_MERAX.XML");

// What the splits need of one catalogue row.
struct CampoCatalogo
{
    int modalidade = 0;
    QString I, Q, C, P, T;
};

// One expense line of the work document.
struct LinhaDespesa
{
    QString prefixo;
    QString planilha;
    QString codigo;
    QString descricao;
    Decimal valores[4];
};

// Counts of one enrolment row.
struct Contagens
{
    QHash<QString, qint64> porCampo;
    qint64 valor(const QString &campo) const { return porCampo.value(campo, 0); }
};

// Without a main data module the run fails as a write failure: the target keeps its bytes.
Tdm &exigePrincipal(const TContexto &ctx)
{
    if (!ctx.dmOuNulo())
        throw ErroArquivoRetorno(QStringLiteral("Módulo de dados principal não criado."));
    return *ctx.dmOuNulo();
}

QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The expense lines ordered by PLANILHA, SUBFUNCAO, CODIGO and TIPO as text; empty when
// the document is missing or holds no line.
std::vector<LinhaDespesa> linhasDespesa(Tdm &d)
{
    std::vector<LinhaDespesa> linhas;
    TClientDataSet cds;
    if (!d.LOAD_XML_DB(cds, kDocumentoDespesa) || !cds.isActive())
        return linhas;
    QStringList indice;
    for (const char *campo : {"PLANILHA", "SUBFUNCAO", "CODIGO", "TIPO"})
        if (cds.hasField(QString::fromLatin1(campo)))
            indice << QString::fromLatin1(campo);
    cds.setIndexFieldNames(indice.join(QLatin1Char(';')));
    for (cds.first(); !cds.eof(); cds.next()) {
        LinhaDespesa l;
        l.prefixo = texto(cds.value(QStringLiteral("PREFIXO")));
        l.planilha = texto(cds.value(QStringLiteral("PLANILHA")));
        l.codigo = texto(cds.value(QStringLiteral("CODIGO")));
        l.descricao = cds.value(QStringLiteral("DESCRICAO")).toString();
        for (int i = 0; i < 4; ++i) {
            // The document's values are Decimal at two places: kept exact.
            l.valores[i] = TRelatorioValores::valor(cds.value(QStringLiteral("VALOR%1").arg(i + 1)));
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// The catalogue by CAMPO_PLANILHA as a whole number, read with a query of its own on the
// current exercise's connection.
QHash<int, CampoCatalogo> catalogo(Tdm &d)
{
    QHash<int, CampoCatalogo> campos;
    TFDQuery consulta(&d.Conexao);
    consulta.setSQL(QStringLiteral("select * from merax_tipo ORDER BY CAST(CAMPO_PLANILHA AS integer)"));
    consulta.open();
    consulta.setIndexFieldNames(QStringLiteral("CAMPO_PLANILHA"));
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        bool ok = false;
        const int chave = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA"))).toInt(&ok);
        if (!ok || campos.contains(chave))
            continue;
        CampoCatalogo c;
        c.modalidade = TdmGeradorBimestral2021::MODALIDADE_MATRICULA(
            texto(consulta.value(QStringLiteral("SUBFUNCAO"))), texto(consulta.value(QStringLiteral("SUBGRUPO"))),
            texto(consulta.value(QStringLiteral("CRECHE_PREESCOLA"))));
        c.I = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA_I")));
        c.Q = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA_Q")));
        c.C = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA_C")));
        c.P = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA_P")));
        c.T = texto(consulta.value(QStringLiteral("CAMPO_PLANILHA_T")));
        campos.insert(chave, c);
    }
    return campos;
}

// The enrolment rows by CODIGO, from a data module loaded for this writer.
QHash<int, Contagens> matriculas(TDmMatriculas &dados)
{
    QHash<int, Contagens> linhas;
    TClientDataSet *cds = dados.cdsMatricula;
    if (!cds->isActive())
        return linhas;
    for (cds->first(); !cds->eof(); cds->next()) {
        const QVariant codigo = cds->value(QStringLiteral("CODIGO"));
        if (codigo.isNull())
            continue;
        Contagens c;
        for (const QString &campo : TDmMatriculas::camposContagem()) {
            const QVariant v = cds->hasField(campo) ? cds->value(campo) : QVariant();
            c.porCampo.insert(campo, v.isNull() ? 0 : v.toLongLong());
        }
        linhas.insert(codigo.toInt(), c);
    }
    return linhas;
}

// A value times a share rounded to two places, computed exactly and rounded half away
// from zero.
Decimal parte(const Decimal &valor, const Decimal &percentual)
{
    const Decimal v = valor.rescaled(2) * percentual.units();
    return Decimal(v.units(), v.scale() + percentual.scale()).rescaled(2);
}

// A field that the catalogue leaves empty or as "0" gets no split line: the federal
// system refuses a line without a sheet.
bool campoValido(const QString &campo)
{
    bool ok = false;
    const int n = campo.toInt(&ok);
    return !campo.isEmpty() && !(ok && n == 0);
}

struct Categoria
{
    const char *contagem;
    QString CampoCatalogo::*campo;
};

// Writes the split lines of one category over every expense line.
void escreveCategoria(TArquivoRetorno &F, const std::vector<LinhaDespesa> &despesas,
                      const QHash<int, CampoCatalogo> &campos, const QHash<int, Contagens> &contagens,
                      const Categoria &categoria, const QString &empresa)
{
    const QString nomeContagem = QString::fromLatin1(categoria.contagem);
    for (const LinhaDespesa &l : despesas) {
        bool ok = false;
        const int planilha = l.planilha.toInt(&ok);
        if (!ok)
            continue;
        const auto itCampo = campos.constFind(planilha);
        if (itCampo == campos.constEnd())
            continue;
        const auto itMatricula = contagens.constFind(itCampo->modalidade);
        if (itCampo->modalidade == 0 || itMatricula == contagens.constEnd())
            continue;
        const Decimal p = TdmGeradorBimestral2021::PERCENTUAL_MATRICULA(itMatricula->valor(nomeContagem),
                                                                        itMatricula->valor(QStringLiteral("TOTAL")));
        if (p.isZero())
            continue;
        const QString &campo = (*itCampo).*(categoria.campo);
        if (!campoValido(campo))
            continue;
        F.escreveLinha(
            l.prefixo, empresa, campo, l.codigo, l.descricao,
            {parte(l.valores[0], p), parte(l.valores[1], p), parte(l.valores[2], p), parte(l.valores[3], p)});
    }
}

} // namespace

int TdmGeradorBimestral2021::MODALIDADE_MATRICULA(const QString &subfuncao, const QString &subgrupo,
                                                  const QString &crechePreescola)
{
    if (subfuncao == QLatin1String("366"))
        return 70;
    if (subfuncao == QLatin1String("367"))
        return 80;
    if (subgrupo == QLatin1String("EF"))
        return 10;
    if (subgrupo == QLatin1String("EM"))
        return 20;
    if (subgrupo == QLatin1String("EP"))
        return 30;
    if (subgrupo == QLatin1String("ES"))
        return 40;
    if (subgrupo == QLatin1String("EI") && crechePreescola == QLatin1String("C"))
        return 50;
    if (subgrupo == QLatin1String("EI") && crechePreescola == QLatin1String("P"))
        return 60;
    return 0;
}

Decimal TdmGeradorBimestral2021::PERCENTUAL_MATRICULA(qint64 quantidade, qint64 total)
{
    // No share without pupils in the modality: no division by zero, no negative share.
    if (quantidade == 0 || total <= 0)
        return Decimal(0, 2);
    // quantidade / total to hundredths, half away from zero, exactly.
    return Decimal::fromInt(quantidade).divided(Decimal::fromInt(total), 2, platform::Rounding::HalfUp);
}

namespace {

// What both split writers start from: the expense lines of the run and the counts of the
// enrolment document. Empty when there are no expense lines or no totals row.
struct BaseSplit
{
    std::vector<LinhaDespesa> despesas;
    QHash<int, Contagens> contagens;
    std::optional<Contagens> total;
};

BaseSplit baseSplit(Tdm &d, QObject *dono)
{
    BaseSplit b;
    b.despesas = linhasDespesa(d);
    if (b.despesas.empty())
        return b;
    auto dados = std::make_unique<TDmMatriculas>(d.documentos(), dono);
    dados->CarregarXML();
    b.contagens = matriculas(*dados);
    const auto total = b.contagens.constFind(TDmMatriculas::kCodigoTotal);
    if (total != b.contagens.constEnd())
        b.total = *total;
    return b;
}

} // namespace

void TdmGeradorBimestral2021::GERA_CSV_MATRICULAS()
{
    if (!MARCADO(m_verbos, tela.chDespesas) || m_estado.ANO.toInt() < 2025)
        return;
    Tdm &d = exigePrincipal(m_ctx);
    const BaseSplit base = baseSplit(d, this);
    const std::vector<LinhaDespesa> &despesas = base.despesas;
    const QHash<int, Contagens> &contagens = base.contagens;
    if (!base.total)
        return;
    const Contagens *total = &*base.total;
    if (total->valor(QStringLiteral("INDIGENA")) == 0 && total->valor(QStringLiteral("QUILOMBOLA")) == 0
        && total->valor(QStringLiteral("CAMPO")) == 0 && total->valor(QStringLiteral("PRIVADO")) == 0)
        return;

    const QHash<int, CampoCatalogo> campos = catalogo(d);
    if (!m_estado.F)
        throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
    const Categoria categorias[] = {
        {"INDIGENA", &CampoCatalogo::I},
        {"QUILOMBOLA", &CampoCatalogo::Q},
        {"CAMPO", &CampoCatalogo::C},
        {"PRIVADO", &CampoCatalogo::P},
    };
    for (const Categoria &c : categorias)
        escreveCategoria(*m_estado.F, despesas, campos, contagens, c, QStringLiteral("3"));
}

void TdmGeradorBimestral2021::GERA_CSV_TEMPO_INTEGRAL()
{
    if (!MARCADO(m_verbos, tela.chDespesas) || m_estado.ANO.toInt() < 2026)
        return;
    Tdm &d = exigePrincipal(m_ctx);
    const BaseSplit base = baseSplit(d, this);
    const std::vector<LinhaDespesa> &despesas = base.despesas;
    const QHash<int, Contagens> &contagens = base.contagens;
    if (!base.total || base.total->valor(QStringLiteral("TEMPOINT")) == 0)
        return;

    const QHash<int, CampoCatalogo> campos = catalogo(d);
    if (!m_estado.F)
        throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
    escreveCategoria(*m_estado.F, despesas, campos, contagens, {"TEMPOINT", &CampoCatalogo::T}, QStringLiteral("1"));
}
