// Expense sheets and lines of the return file from 2021: four groups of queries over the
// period's expense levels fill the work document IMPORTAR_DESPESA_MERAX.XML (one row per
// sheet and code), then one line per row goes to the return file, the codes the exercise's
// code list lacks are listed in DEP_NAO_CSV_MERAX.XML and offered as a report.
#include "generation/dmGeradorBimestral2021.h"
#include "generation/ConsultasDespesa.h"
#include "generation/QuadroGeracao.h"

#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Mensagem.h"
#include "pcasp/FiltrosFonte.h"
#include "pcasp/IPCASP.h"
#include "platform/Decimal.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/KeyIndex.h"
#include "platform/db/SqlText.h"
#include "relations/ListaMerax.h"

#include <algorithm>
#include <vector>

using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

namespace {

const QString kDocDespesa = QStringLiteral("IMPORTAR_DESPESA_MERAX.XML");
const QString kDocNao = QStringLiteral("DEP_NAO_CSV_MERAX.XML");

enum class Grupo { Proprio, Fundeb, Vinculado, Salario };

// One query of a group: the subfunction (or a list of them, as SQL text), the set of kinds
// of teaching (empty: neither day care nor pre-school), the default sheet and the sheet name.
struct Entrada
{
    QString subfuncao;
    bool lista = false;
    QString tipos;
    QString planilha;
    QString nomePlanilha;
};

const QString kCR = QStringLiteral("'CR'");
const QString kPE = QStringLiteral("'PE'");
const QString kCrPeEf = QStringLiteral("'CR','PE','EF'");
const QString kPeCrEf = QStringLiteral("'PE','CR','EF'");

void uma(std::vector<Entrada> &v, const char *sf, const QString &tipos, const char *planilha, const QString &nome)
{
    v.push_back({QString::fromLatin1(sf), false, tipos, QString::fromLatin1(planilha), nome});
}

void varias(std::vector<Entrada> &v, std::initializer_list<const char *> sfs, const QString &tipos, const QString &nome)
{
    for (const char *sf : sfs)
        uma(v, sf, tipos, "", nome);
}

void lista(std::vector<Entrada> &v, const char *codigos, const QString &nome)
{
    v.push_back({QString::fromLatin1(codigos), true, QString(), QString(), nome});
}

const std::vector<Entrada> &entradasProprias()
{
    static const std::vector<Entrada> v = [] {
        const QString n1 = QStringLiteral("Despesas Próprias Custeadas Com Impostos e Transferências");
        const QString n2 = n1 + QStringLiteral(" - Creche");
        const QString n3 = n1 + QStringLiteral(" - Pré-Escola");
        std::vector<Entrada> e;
        uma(e, "271", {}, "238", n1);
        uma(e, "272", {}, "239", n1);
        uma(e, "273", {}, "240", n1);
        uma(e, "274", {}, "173", n1);
        varias(e, {"122", "306", "361", "362", "363", "364", "366", "782"}, {}, n1);
        varias(e, {"122", "306", "365", "782"}, kCR, n2);
        varias(e, {"122", "306", "365", "782"}, kPE, n3);
        uma(e, "367", kCrPeEf, "", n2);
        uma(e, "368", kCrPeEf, "", n1);
        uma(e, "392", {}, "337", n1);
        uma(e, "722", {}, "338", n1);
        uma(e, "812", {}, "602", n1);
        uma(e, "813", {}, "609", n1);
        lista(e, "'121','123','125','126','128','131','331','841','842','843','844','846','573'", n1);
        return e;
    }();
    return v;
}

const std::vector<Entrada> &entradasFundeb()
{
    static const std::vector<Entrada> v = [] {
        const QString f1 = QStringLiteral("Despesas com o FUNDEB");
        const QString f2 = f1 + QStringLiteral(" - Creche");
        const QString f3 = f1 + QStringLiteral(" - Pré-Escola");
        std::vector<Entrada> e;
        varias(e, {"122", "272", "306", "361"}, {}, f1);
        varias(e, {"122", "365"}, kCR, f2);
        varias(e, {"122", "365"}, kPE, f3);
        uma(e, "366", {}, "", f1);
        uma(e, "367", kCrPeEf, "", f1);
        uma(e, "368", kCrPeEf, "", f1);
        uma(e, "782", {}, "", f1);
        lista(e, "'121','123','125','126','128','131', '243', '331','841','842','843','844', '845', '846', '573'", f1);
        return e;
    }();
    return v;
}

const std::vector<Entrada> &entradasVinculadas()
{
    static const std::vector<Entrada> v = [] {
        const QString l1 = QStringLiteral("Despesas Custeadas c/ Recurso Vinculado ");
        const QString l2 = QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Creche)");
        const QString l3 = QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Pré-Escola)");
        std::vector<Entrada> e;
        varias(e, {"122", "306", "361", "362", "363", "364", "366", "782"}, {}, l1);
        varias(e, {"122", "306", "365", "782"}, kCR, l2);
        varias(e, {"122", "306", "365", "782"}, kPE, l3);
        uma(e, "367", kPeCrEf, "", l1);
        uma(e, "368", kPeCrEf, "", l1);
        lista(e, "'121','123','125','126','128','131', '243', '331','841','842','843','844', '845', '846', '573'", l1);
        return e;
    }();
    return v;
}

const std::vector<Entrada> &entradasSalario()
{
    static const std::vector<Entrada> v = [] {
        const QString s0 = QStringLiteral("Salario Educação ");
        const QString s1 = QStringLiteral("Salario Educação");
        const QString s2 = QStringLiteral("Salario Educação - (Creche)");
        const QString s3 = QStringLiteral("Salario Educação - (Pré-Escola)");
        std::vector<Entrada> e;
        varias(e, {"122", "306"}, {}, s0);
        varias(e, {"361", "363", "366", "782"}, {}, s1);
        varias(e, {"122", "306", "365", "782"}, kCR, s2);
        varias(e, {"122", "306", "365", "782"}, kPE, s3);
        uma(e, "367", kPeCrEf, "", s1);
        uma(e, "368", kPeCrEf, "", s1);
        lista(e, "'121','123','125','126','128','131', '243', '331','841','842','843','844', '845', '846'", s1);
        return e;
    }();
    return v;
}

const std::vector<Entrada> &entradasDe(Grupo g)
{
    switch (g) {
    case Grupo::Proprio: return entradasProprias();
    case Grupo::Fundeb: return entradasFundeb();
    case Grupo::Vinculado: return entradasVinculadas();
    case Grupo::Salario: break;
    }
    return entradasSalario();
}

QString legenda(Grupo g)
{
    switch (g) {
    case Grupo::Proprio: return QStringLiteral("Despesas Próprias Custeadas C/ Impostos e Transferências - Exercício ");
    case Grupo::Fundeb: return QStringLiteral("FUNDEB - Exercício ");
    case Grupo::Vinculado: return QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício ");
    case Grupo::Salario: break;
    }
    return QStringLiteral("Salário Educação - Exercício ");
}

// The source condition of a group.
QString condicaoFonte(const EstadoGeracao &g, Grupo grupo)
{
    switch (grupo) {
    case Grupo::Proprio: return g.FILTRO_PROPRIO;
    case Grupo::Fundeb:
        return QStringLiteral("(") + g.FILTRO_FUNDEB_FO + QStringLiteral(" OR ") + g.FILTRO_FUNDEB_FM
               + QStringLiteral(")");
    case Grupo::Vinculado:
        return QStringLiteral("NOT ") + g.FILTRO_PROPRIO + QStringLiteral(" AND NOT ") + g.FILTRO_FUNDEB_FO
               + QStringLiteral(" AND NOT ") + g.FILTRO_FUNDEB_FM + QStringLiteral(" AND NOT ") + g.FILTRO_SALARIO_EDU;
    case Grupo::Salario: break;
    }
    return g.FILTRO_SALARIO_EDU;
}

// Kind of teaching and subfunction of an entry, as one condition.
QString condicaoEntrada(const Entrada &e)
{
    QString s = e.tipos.isEmpty() ? QStringLiteral("(COALESCE(D.TIPO_ZOLV,'') NOT IN ('CR', 'PE'))")
                                  : QStringLiteral("(D.TIPO_ZOLV IN (") + e.tipos + QStringLiteral("))");
    s += e.lista
             ? QStringLiteral(" AND (D.SUBFUNCAO IN (") + e.subfuncao + QStringLiteral("))")
             : QStringLiteral(" AND (D.SUBFUNCAO = ") + platform::db::quoteLiteral(e.subfuncao) + QStringLiteral(")");
    return s;
}

QString dataPonto(const QString &data) { return QString(data).replace(QLatin1Char('/'), QLatin1Char('.')); }

// A code that is not a whole number is refused rather than matching nothing in silence.
int numeroEntidade(const QString &empresa)
{
    bool ok = false;
    const int n = empresa.toInt(&ok);
    if (!ok)
        throw data::Exception(QStringLiteral("Código de entidade inválido: \"") + empresa
                              + QStringLiteral("\". Informe o número da entidade ou deixe o campo vazio."));
    return n;
}

// The fichas D with their levels A. Over the period table the join reads the fichas first
// and looks each one's levels up by its index: an outer join is never reordered, so the
// plan stays whatever the statistics say (driven from the period table, a query reads all
// of it and looks each row's ficha up, 10 to 60 times slower from twice today's data on).
// The condition on C.CATEC = A.CATEC that follows drops the fichas without levels, as an
// inner join would.
QString fichasComNivel(const EstadoGeracao &g, TFDConnection &conexao)
{
    if (g.DESPESA_NIVEL_UNICO && !g.nivelCarregado.isEmpty()
        && g.nivelCarregado == generation::chaveNivelPeriodo(conexao, g.DTI, g.DTF))
        return QStringLiteral("DESDIS AS D LEFT JOIN DESPESA_NIVEL_PERIODO as A on A.FICHA = D.FICHA");
    return QStringLiteral("DESPESA_NIVEL(") + platform::db::quoteLiteral(dataPonto(g.DTI)) + QLatin1Char(',')
           + platform::db::quoteLiteral(dataPonto(g.DTF))
           + QStringLiteral(") as A INNER JOIN DESDIS AS D on D.FICHA = A.FICHA");
}

// Reads the period's levels once into the connection's temporary table.
void carregaNivel(EstadoGeracao &g, TFDConnection &c, platform::ui::Interaction *ui = nullptr)
{
    g.nivelCarregado = generation::carregaNivelPeriodo(c, g.DTI, g.DTF, ui);
}

void descartaNivel(EstadoGeracao &g, TFDConnection &conexao)
{
    if (g.nivelCarregado.isEmpty())
        return;
    g.nivelCarregado.clear();
    generation::descartaNivelPeriodo(conexao);
}

// The subfunctions of an entry, and whether it shares a (subfunction, kind of teaching)
// with another: an entry without kinds takes every kind but day care and pre-school.
QStringList subfuncoesDe(const Entrada &e)
{
    if (!e.lista)
        return {e.subfuncao};
    QStringList codigos;
    for (const QString &c : e.subfuncao.split(QLatin1Char(',')))
        codigos << c.trimmed().remove(QLatin1Char('\''));
    return codigos;
}

bool sobrepoe(const Entrada &a, const Entrada &b)
{
    const QStringList sa = subfuncoesDe(a), sb = subfuncoesDe(b);
    if (std::none_of(sa.begin(), sa.end(), [&](const QString &s) { return sb.contains(s); }))
        return false;
    const auto tipos = [](const Entrada &e) {
        QStringList t;
        for (const QString &c : e.tipos.split(QLatin1Char(','), Qt::SkipEmptyParts))
            t << c.trimmed().remove(QLatin1Char('\''));
        return t;
    };
    const QStringList ta = tipos(a), tb = tipos(b);
    const auto foraDeCrPe = [](const QStringList &t) {
        return std::any_of(t.begin(), t.end(),
                           [](const QString &k) { return k != QLatin1String("CR") && k != QLatin1String("PE"); });
    };
    if (ta.isEmpty() || tb.isEmpty())
        return (ta.isEmpty() && tb.isEmpty()) || foraDeCrPe(ta.isEmpty() ? tb : ta);
    return std::any_of(ta.begin(), ta.end(), [&](const QString &k) { return tb.contains(k); });
}

// The entries of a group in runs that one statement answers: consecutive entries no two
// of which gather the same ficha (each ficha row then carries the one entry it belongs
// to); an entry that shares fichas with one before it in the run starts the next run.
std::vector<std::pair<int, int>> lotesDe(const std::vector<Entrada> &entradas)
{
    std::vector<std::pair<int, int>> lotes;
    int inicio = 0;
    for (int i = 1; i <= int(entradas.size()); ++i) {
        bool quebra = i == int(entradas.size());
        for (int j = inicio; !quebra && j < i; ++j)
            quebra = sobrepoe(entradas[std::size_t(j)], entradas[std::size_t(i)]);
        if (quebra) {
            lotes.push_back({inicio, i});
            inicio = i;
        }
    }
    return lotes;
}

// The statement of entries [de, ate) of a group: the rows of every entry, each with its
// entry's number (ENTRADA), in entry order and within an entry as one entry's query
// returns them (subfunction, code; then category, name and field).
QString montaSql(const EstadoGeracao &g, TFDConnection &conexao, const std::vector<Entrada> &entradas, int de, int ate,
                 const QString &fonte, bool comEntidade)
{
    QString caso = QStringLiteral("CASE");
    QStringList algumas;
    for (int i = de; i < ate; ++i) {
        const QString c = QStringLiteral("(") + condicaoEntrada(entradas[std::size_t(i)]) + QStringLiteral(")");
        caso += QStringLiteral(" WHEN ") + c + QStringLiteral(" THEN ") + QString::number(i);
        algumas << c;
    }
    caso += QStringLiteral(" END");
    QString sql = QStringLiteral(
        "SELECT  D.CATEC, D.SUBFUNCAO, C.NOME, D.MERAX_ID, M.CAMPO_PLANILHA, C.CONTA_MERAX as CODIGO, ");
    sql += caso;
    sql += QStringLiteral(
        " AS ENTRADA, "
        "(SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL,  SUM(A.EMPATUAL) AS EMPENHADO,  SUM(A.LIQATUAL) AS LIQUIDADO,  "
        "SUM(A.PAGOATUAL) AS PAGO, SUM(A.RP_PROCESSADOS) AS RP_PROCESSADOS, "
        "SUM(A.RP_NAO_PROCESSADOS) AS RP_NAO_PROCESSADOS FROM ");
    sql += fichasComNivel(g, conexao);
    sql += QStringLiteral(" INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC"
                          " LEFT JOIN MERAX_TIPO M ON M.MERAX_ID = D.MERAX_ID"
                          " WHERE (D.EXTRA = 'N') AND (D.FUNCAO = '12') AND (");
    sql += algumas.join(QStringLiteral(" OR "));
    sql += QLatin1Char(')');
    if (comEntidade)
        sql += QStringLiteral(" AND (D.EMPRESA = :EMPRESA)");
    sql += QStringLiteral(" AND (") + fonte + QStringLiteral(") ");
    sql += QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 7, D.SUBFUNCAO, C.CONTA_MERAX, D.CATEC, C.NOME, "
                          "D.MERAX_ID, M.CAMPO_PLANILHA ");
    return sql;
}

QVariant soma(const QVariant &guardado, const Decimal &valor)
{
    if (guardado.isNull())
        return QVariant::fromValue(valor);
    return QVariant::fromValue(guardado.value<Decimal>() + valor);
}

Decimal decimalDe(const QVariant &v) { return v.isNull() ? Decimal(0, 2) : v.value<Decimal>(); }

// Entries [de, ate) of a group in one statement: each row is summed into the work
// document doc by sheet and code (linhas holds doc's rows by the two) as its entry's own
// query would.
void executaEntradas(const EstadoGeracao &g, TFDConnection &conexao, TClientDataSet &doc, platform::KeyIndex &linhas,
                     Grupo grupo, int de, int ate, const QString &empresa)
{
    const std::vector<Entrada> &entradas = entradasDe(grupo);
    auto q = conexao.query(montaSql(g, conexao, entradas, de, ate, condicaoFonte(g, grupo), !empresa.isEmpty()));
    if (!empresa.isEmpty())
        q.setParam(QStringLiteral("EMPRESA"), numeroEntidade(empresa));
    q.exec();
    const int cSub = q.fieldIndex(QStringLiteral("SUBFUNCAO"));
    const int cNome = q.fieldIndex(QStringLiteral("NOME"));
    const int cId = q.fieldIndex(QStringLiteral("MERAX_ID"));
    const int cCampo = q.fieldIndex(QStringLiteral("CAMPO_PLANILHA"));
    const int cCodigo = q.fieldIndex(QStringLiteral("CODIGO"));
    const int cEntrada = q.fieldIndex(QStringLiteral("ENTRADA"));
    const int cValores[4] = {q.fieldIndex(QStringLiteral("DOT_ATUAL")), q.fieldIndex(QStringLiteral("EMPENHADO")),
                             q.fieldIndex(QStringLiteral("LIQUIDADO")), q.fieldIndex(QStringLiteral("PAGO"))};
    const QString camposValor[4]
        = {QStringLiteral("VALOR1"), QStringLiteral("VALOR2"), QStringLiteral("VALOR3"), QStringLiteral("VALOR4")};
    while (q.next()) {
        const Entrada &e = entradas.at(std::size_t(q.asInt(cEntrada)));
        QString planilha = e.planilha;
        if (!q.isNull(cId))
            planilha = q.asString(cCampo).trimmed();
        if (planilha.isEmpty())
            continue;
        const QString codigo = q.asString(cCodigo);
        Decimal valores[4];
        for (int i = 0; i < 4; ++i)
            valores[i] = q.asDecimal(cValores[i]);
        const QVariantList chave{planilha, codigo};
        const platform::RowId linha = linhas.first(chave);
        if (linha && doc.gotoBookmark(linha)) {
            doc.edit();
            for (int i = 0; i < 4; ++i)
                doc.setValue(camposValor[i], soma(doc.value(camposValor[i]), valores[i]));
            doc.post();
        } else {
            doc.appendRecord({g.PREFIXO, QStringLiteral("1"), planilha, q.asString(cSub), codigo, q.asString(cNome),
                              e.nomePlanilha, QVariant(), QVariant(), QVariant::fromValue(valores[0]),
                              QVariant::fromValue(valores[1]), QVariant::fromValue(valores[2]),
                              QVariant::fromValue(valores[3])});
            linhas.add(doc.bookmark(), chave);
        }
    }
}

void defineCampos(TClientDataSet &cds, const QList<FieldDef> &campos)
{
    cds.close();
    cds.clearIndex();
    cds.clearFields();
    for (const FieldDef &f : campos)
        cds.addField(f);
    cds.createDataSet();
}

FieldDef texto(const char *nome, int tamanho)
{
    return FieldDef(QString::fromLatin1(nome), FieldType::String, tamanho);
}

FieldDef valor(int n)
{
    FieldDef f(QStringLiteral("VALOR%1").arg(n), FieldType::Decimal);
    f.scale = 2;
    return f;
}

QList<FieldDef> camposDespesa()
{
    return {texto("PREFIXO", 2),
            texto("EMPRESA", 3),
            texto("PLANILHA", 6),
            texto("SUBFUNCAO", 3),
            texto("CODIGO", 20),
            texto("DESCRICAO", 80),
            texto("NOME_PLANILHA", 120),
            texto("TIPO", 2),
            texto("FUNDEB_COPIA", 1),
            valor(1),
            valor(2),
            valor(3),
            valor(4)};
}

QList<FieldDef> camposNao()
{
    return {texto("PREFIXO", 2),
            texto("EMPRESA", 3),
            texto("PLANILHA", 6),
            texto("SUBFUNCAO", 3),
            texto("CODIGO", 20),
            texto("DESCRICAO", 80),
            texto("GRUPO", 3),
            texto("TIPO", 2),
            texto("NOME_GRUPO", 80),
            valor(1),
            valor(2),
            valor(3),
            valor(4)};
}

// The code list's codes sorted as plain text: the codes that begin with a text follow
// one another from the first code not less than it.
QStringList codigosOrdenados(const platform::DataSet &lista)
{
    QStringList codigos;
    const int c = lista.checkedFieldIndex(QStringLiteral("CODIGO"));
    codigos.reserve(lista.recordCount());
    for (int i = 0; i < lista.recordCount(); ++i) {
        const QVariant v = lista.recordAt(i).value(c);
        if (!v.isNull())
            codigos << platform::fieldvalues::toText(v);
    }
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// Whether some listed code begins with the code (case-sensitive).
bool algumComeca(const QStringList &ordenados, const QString &codigo)
{
    const auto it = std::lower_bound(ordenados.begin(), ordenados.end(), codigo);
    return it != ordenados.end() && it->startsWith(codigo);
}

TClientDataSet *garante(QObject &dono, TClientDataSet *&cds, const char *nome)
{
    if (!cds) {
        cds = new TClientDataSet(nullptr, &dono);
        cds->setObjectName(QString::fromLatin1(nome));
    }
    return cds;
}

const QString kGrupoNaoImportadas = QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA");
const QString kGrupoSemFonte = QStringLiteral("FICHAS SEM FONTE DE RECURSO");
const QString kGrupoForaDosGrupos = QStringLiteral("FICHAS FORA DOS GRUPOS DE RECURSO");

struct FichaFora
{
    QString subfuncao, codigo, descricao, nomeGrupo;
    Decimal valores[4];
};

// Education fichas of the period that no entry of any group gathers (a source none of
// the conditions admits, a NULL source, a subfunction or kind of teaching outside every
// entry, a category missing from TABCATEC): they would vanish from the file unseen.
std::vector<FichaFora> fichasForaDosGrupos(const EstadoGeracao &g, TFDConnection &conexao, const QString &empresa)
{
    QStringList admitidas;
    for (Grupo grupo : {Grupo::Proprio, Grupo::Fundeb, Grupo::Vinculado, Grupo::Salario}) {
        QStringList entradas;
        for (const Entrada &e : entradasDe(grupo))
            entradas << QStringLiteral("(") + condicaoEntrada(e) + QStringLiteral(")");
        admitidas << QStringLiteral("((") + condicaoFonte(g, grupo) + QStringLiteral(") AND (")
                         + entradas.join(QStringLiteral(" OR ")) + QStringLiteral("))");
    }
    QString sql = QStringLiteral(
        "SELECT D.FICHA, D.SUBFUNCAO, D.FONTE_STN, C.NOME, C.CONTA_MERAX AS CODIGO, "
        "(SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) AS LIQUIDADO, "
        "SUM(A.PAGOATUAL) AS PAGO FROM ");
    sql += fichasComNivel(g, conexao);
    sql += QStringLiteral(" LEFT JOIN TABCATEC AS C on C.CATEC = A.CATEC"
                          " WHERE (A.FICHA IS NOT NULL) AND (D.EXTRA = 'N') AND (D.FUNCAO = '12')");
    if (!empresa.isEmpty())
        sql += QStringLiteral(" AND (D.EMPRESA = :EMPRESA)");
    sql += QStringLiteral(" AND ((C.CATEC IS NULL) OR ((") + admitidas.join(QStringLiteral(" OR "))
           + QStringLiteral(") IS NOT TRUE))");
    sql += QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY D.SUBFUNCAO, D.FICHA");
    auto q = conexao.query(sql);
    if (!empresa.isEmpty())
        q.setParam(QStringLiteral("EMPRESA"), numeroEntidade(empresa));
    q.exec();
    std::vector<FichaFora> fora;
    while (q.next()) {
        FichaFora f;
        f.subfuncao = q.asString(1);
        f.codigo = q.asString(4);
        QString nome = q.isNull(3) ? QStringLiteral("categoria não cadastrada") : q.asString(3);
        f.descricao = QString(QStringLiteral("Ficha %1 - ").arg(q.asInt(0)) + nome).left(80);
        f.nomeGrupo = q.isNull(2) || q.asString(2).trimmed().isEmpty() ? kGrupoSemFonte : kGrupoForaDosGrupos;
        for (int i = 0; i < 4; ++i)
            f.valores[i] = q.asDecimal(5 + i);
        fora.push_back(f);
    }
    return fora;
}

} // namespace

QString TdmGeradorBimestral2021::entidadeDaTela() const
{
    return LE_EDIT(m_verbos, QStringLiteral("PEGA_TEXTO"), tela.edEmpresa).toString().trimmed();
}

TFDConnection &TdmGeradorBimestral2021::conexaoDespesa() const
{
    Tdm *d = principal();
    if (!d)
        throw data::Exception(QStringLiteral("Módulo de dados principal não criado."));
    return d->Conexao;
}

void TdmGeradorBimestral2021::executaGrupoDespesa(int numero)
{
    const Grupo grupo = Grupo(numero);
    ATUALIZA_STATUS(legenda(grupo) + m_estado.ANO, QStringLiteral("2"));
    const auto &entradas = entradasDe(grupo);
    AJUSTA_GAUGE(tela.Gparte, 0, int(entradas.size()), false);
    for (const auto &[de, ate] : lotesDe(entradas)) {
        executaEntradas(m_estado, conexaoDespesa(), *cdsDespesa, *m_linhasDespesa, grupo, de, ate, entidadeDaTela());
        for (int i = de; i < ate; ++i)
            AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
    }
    m_estado.I = cdsDespesa->recordCount();
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    m_estado.STATUS_TXT = QStringLiteral("1");
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);
}

void TdmGeradorBimestral2021::MONTA_FILTROS_DESPESA()
{
    if (m_estado.ANO.toInt() <= 2021) {
        m_estado.FILTRO_PROPRIO
            = QStringLiteral("(((D.FONTE_STN LIKE '_.001.0000%') AND (COALESCE(D.TIPO_MSC, 'N') = 'ED')) "
                             "OR (D.FONTE_STN LIKE '_.111.0000%'))");
        m_estado.FILTRO_FUNDEB_FO
            = QStringLiteral(" (D.FONTE_STN LIKE '_.113%' OR D.FONTE_STN LIKE '_.115%' OR "
                             "D.FONTE_STN LIKE '_.116.0040%' OR D.FONTE_STN LIKE '_.117.0040%') ");
        m_estado.FILTRO_FUNDEB_FM
            = QStringLiteral(" (D.FONTE_STN LIKE '_.112%' OR D.FONTE_STN LIKE '_.114%' OR "
                             "D.FONTE_STN LIKE '_.116.0060%' OR D.FONTE_STN LIKE '_.117.0060%') ");
        m_estado.FILTRO_SALARIO_EDU = QStringLiteral(" (D.FONTE_STN LIKE '_.120.0000') ");
        return;
    }
    // The engine of the main data module; without one (a data module built without the
    // program's factory) the same rules for the state and exercise.
    const std::shared_ptr<IPCASP> pcasp = getPCASP_OBJ();
    auto c = [&](TGrupoRecurso k) {
        return pcasp ? pcasp->FiltroFonteCategoria(QStringLiteral("D"), QString(), k)
                     : FiltrosFonte::FiltroFonteCategoria(m_estado.est, m_estado.ANO, QStringLiteral("D"), QString(),
                                                          int(k), {});
    };
    auto tres = [&](TGrupoRecurso a, TGrupoRecurso b, TGrupoRecurso d) -> QString {
        return QStringLiteral("(") + c(a) + QStringLiteral(" OR ") + c(b) + QStringLiteral(" OR ") + c(d)
               + QStringLiteral(" ) ");
    };
    m_estado.FILTRO_PROPRIO = tres(grCrecheProprio, grPreEscolaProprio, grFundamentalProprio);
    m_estado.FILTRO_FUNDEB_FO = tres(grFundebOutrosCreche, grFundebOutrosPreEscola, grFundebOutrosFundamental);
    m_estado.FILTRO_FUNDEB_FM = tres(grFundebProfCreche, grFundebProfPreEscola, grFundebProfFundamental);
    m_estado.FILTRO_SALARIO_EDU = QStringLiteral(" (D.FONTE_STN LIKE '_.550%') ");
}

void TdmGeradorBimestral2021::CRIA_CDS_DESPESA()
{
    garante(*this, cdsDespesa, "cdsDespesa");
    garante(*this, cdsDespesaNao, "cdsDespesaNao");
    defineCampos(*cdsDespesa, camposDespesa());
    m_linhasDespesa = std::make_unique<platform::KeyIndex>(*cdsDespesa, QStringLiteral("PLANILHA;CODIGO"));
    defineCampos(*cdsDespesaNao, camposNao());
}

void TdmGeradorBimestral2021::GERA_PLANILHAS_PROPRIAS()
{
    m_estado.PARTE_FUNDEB = false;
    executaGrupoDespesa(int(Grupo::Proprio));
}

void TdmGeradorBimestral2021::GERA_PLANILHAS_FUNDEB()
{
    m_estado.PARTE_FUNDEB = true;
    executaGrupoDespesa(int(Grupo::Fundeb));
    m_estado.PARTE_FUNDEB = false;
}

void TdmGeradorBimestral2021::GERA_PLANILHAS_VINCULADAS()
{
    m_estado.PARTE_FUNDEB = false;
    executaGrupoDespesa(int(Grupo::Vinculado));
    executaGrupoDespesa(int(Grupo::Salario));
}

bool TdmGeradorBimestral2021::FICHAS_SEM_CAMPO_DESPESA()
{
    // Every subfunction the sheet lists gather, 573 included.
    auto q = conexaoDespesa().query(QStringLiteral(
        "SELECT DISTINCT D.FICHA, D.MERAX_ID, D.SUBFUNCAO, D.TIPO, D.DOTAC, T.CATEC, T.NOME FROM DESDIS D "
        "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC WHERE D.EXTRA = 'N' AND D.MERAX_ID IS NULL AND "
        "D.FUNCAO = '12' AND (D.SUBFUNCAO LIKE '36%' OR D.subfuncao like '1%' OR D.subfuncao like '27%' OR "
        "D.subfuncao = '306' OR D.subfuncao = '331' OR D.subfuncao = '243' OR D.subfuncao = '392' OR "
        "D.subfuncao like '8%' OR D.subfuncao like '7%' OR D.subfuncao = '573') ORDER BY T.CATEC "));
    q.exec();
    const bool algum = q.next();
    q.close();
    return algum;
}

void TdmGeradorBimestral2021::GERA_CSV_DESPESA()
{
    if (!MARCADO(m_verbos, tela.chDespesas))
        return;
    // The exercise may have changed since the module was created.
    MONTA_FILTROS_DESPESA();
    if (m_estado.ARQUIVO_MERAX_DESPESA.isEmpty())
        m_estado.ARQUIVO_MERAX_DESPESA = TListaMerax::arquivosDoExercicio(m_estado.ANO.toInt()).despesa;
    if (m_estado.PREFIXO.isEmpty())
        m_estado.PREFIXO = QStringLiteral("V");

    // 1. Both documents start empty.
    CRIA_CDS_DESPESA();

    // 2. The exercise's expense code list.
    const QString lista
        = TListaMerax::localiza(RetornaCaminho(m_ctx, QStringLiteral("TD")), m_estado.ARQUIVO_MERAX_DESPESA);
    if (lista.isEmpty()) {
        // The documents of an earlier run do not outlive a run that found no list.
        guardaDocumentos({{kDocDespesa, cdsDespesa}, {kDocNao, cdsDespesaNao}});
        Mensagem(m_ctx.interacao(), TListaMerax::mensagemAusenteGerador(), mtWarning);
        return;
    }
    TClientDataSet listaDespesa;
    // Read whole, so through the list reader and its cap like every other list.
    listaDespesa.loadFromBytes(TListaMerax::leArquivo(lista));

    // 3. The four groups, over the period's levels read once.
    const QString empresa = entidadeDaTela();
    if (!empresa.isEmpty())
        numeroEntidade(empresa);
    std::vector<FichaFora> fora;
    struct Limpeza
    {
        TdmGeradorBimestral2021 &g;
        ~Limpeza()
        {
            try {
                descartaNivel(g.m_estado, g.conexaoDespesa());
            } catch (...) { }
        }
    } limpeza{*this};
    if (m_estado.DESPESA_NIVEL_UNICO)
        carregaNivel(m_estado, conexaoDespesa(), &m_ctx.interacao());
    GERA_PLANILHAS_PROPRIAS();
    GERA_PLANILHAS_FUNDEB();
    GERA_PLANILHAS_VINCULADAS();
    fora = fichasForaDosGrupos(m_estado, conexaoDespesa(), empresa);
    descartaNivel(m_estado, conexaoDespesa());

    // 4-5. One line per row, sorted as text.
    ATUALIZA_STATUS(QStringLiteral("Gerando o Arquivo CVS da Despesa"), QStringLiteral("2"));
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
    TClientDataSet &doc = *cdsDespesa;
    TClientDataSet &nao = *cdsDespesaNao;
    doc.setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO;TIPO"));
    m_estado.I = 0;
    if (doc.isEmpty()) {
        m_estado.STATUS_TXT = QStringLiteral("3");
    } else {
        if (!m_estado.F)
            throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
        AJUSTA_GAUGE(tela.Gparte, -99, doc.recordCount(), false);
        const QStringList codigosLista = codigosOrdenados(listaDespesa);
        for (doc.first(); !doc.eof(); doc.next()) {
            const QString codigo = doc.value(QStringLiteral("CODIGO")).toString();
            QList<Decimal> valores;
            for (int i = 1; i <= 4; ++i)
                valores << decimalDe(doc.value(QStringLiteral("VALOR%1").arg(i)));
            // An empty code begins every listed code, yet names none of them: a miss.
            const bool achado = !codigo.isEmpty() && algumComeca(codigosLista, codigo);
            if (!achado) {
                nao.appendRecord({doc.value(QStringLiteral("PREFIXO")), doc.value(QStringLiteral("EMPRESA")),
                                  doc.value(QStringLiteral("PLANILHA")), doc.value(QStringLiteral("SUBFUNCAO")), codigo,
                                  doc.value(QStringLiteral("DESCRICAO")), doc.value(QStringLiteral("SUBFUNCAO")),
                                  QVariant(), kGrupoNaoImportadas, QVariant::fromValue(valores[0]),
                                  QVariant::fromValue(valores[1]), QVariant::fromValue(valores[2]),
                                  QVariant::fromValue(valores[3])});
            }
            m_estado.F->escreveLinha(doc.value(QStringLiteral("PREFIXO")).toString(),
                                     doc.value(QStringLiteral("EMPRESA")).toString(),
                                     doc.value(QStringLiteral("PLANILHA")).toString(), codigo,
                                     doc.value(QStringLiteral("DESCRICAO")).toString(), valores);
            ++m_estado.I;
            AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
        }
        m_estado.STATUS_TXT = QStringLiteral("1");
    }
    for (const FichaFora &f : fora)
        nao.appendRecord({m_estado.PREFIXO, QStringLiteral("1"), QString(), f.subfuncao, f.codigo, f.descricao,
                          f.subfuncao, QVariant(), f.nomeGrupo, QVariant::fromValue(f.valores[0]),
                          QVariant::fromValue(f.valores[1]), QVariant::fromValue(f.valores[2]),
                          QVariant::fromValue(f.valores[3])});

    // 6. Both documents are kept, once, now that every line is written (a failed query or
    // line left before this, the store as the run found it); the step is closed.
    guardaDocumentos({{kDocDespesa, cdsDespesa}, {kDocNao, cdsDespesaNao}});
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // 7. The misses, offered as a report.
    garante(*this, cdsDespLog, "cdsDespLog");
    cdsDespLog->close();
    cdsDespLog->clearIndex();
    cdsDespLog->copyFrom(nao);
    cdsDespLog->setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO"));
    if (cdsDespLog->isEmpty())
        return;
    const QString pergunta
        = QStringLiteral("Existem Despesas Que Não Serão Importadas Automáticamente!\rEssas Despesas Terão Que Ser "
                         "Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com Essas Despesas e Seus "
                         "Respectivos Valores?");
    if (MensagemPadrao(m_ctx.interacao(), pergunta, mtConfirmation, platform::ui::kYesNo, platform::ui::Button::Yes)
        == platform::ui::Button::Yes)
        IMPRIME(QStringLiteral("Lista das Despesas que Não Foram Importadas para o MERAX"), *cdsDespLog,
                {m_estado.ANO, m_estado.ANO, m_estado.ANO, m_estado.ANO});
}

QStringList consultasGruposDespesa(TdmGeradorBimestral2021 &g)
{
    g.MONTA_FILTROS_DESPESA();
    TFDConnection &conexao = g.conexaoDespesa();
    carregaNivel(g.m_estado, conexao);
    QStringList consultas;
    for (Grupo grupo : {Grupo::Proprio, Grupo::Fundeb, Grupo::Vinculado, Grupo::Salario})
        for (const auto &[de, ate] : lotesDe(entradasDe(grupo)))
            consultas << montaSql(g.m_estado, conexao, entradasDe(grupo), de, ate, condicaoFonte(g.m_estado, grupo),
                                  false);
    return consultas;
}
