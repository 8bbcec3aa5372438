// Expense sheets and lines of the return file from 2021: the period's education fichas,
// read once with their levels, are gathered by the entries of four groups into the work
// document IMPORTAR_DESPESA_MERAX.XML (one row per sheet and code), then one line per row
// goes to the return file, the codes the exercise's code list lacks and the fichas no group
// gathers are listed in DEP_NAO_CSV_MERAX.XML and offered as a report.
#include "generation/dmGeradorBimestral2021.h"
#include "generation/ConsultasDespesa.h"
#include "generation/EntidadesDespesa.h"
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
#include "platform/Win1252.h"
#include "relations/ListaMerax.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <map>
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
// The condition on A.FICHA that follows drops the fichas without levels, as an inner join
// would. Each ficha meets the levels of its own entity only.
QString fichasComNivel(const EstadoGeracao &g, TFDConnection &conexao, const relations::TabelasEntidade &entidades)
{
    const QString entidade = generation::nivelDaEntidade(entidades, QStringLiteral("A"), QStringLiteral("D"));
    if (g.DESPESA_NIVEL_UNICO && !g.nivelCarregado.isEmpty()
        && g.nivelCarregado == generation::chaveNivelPeriodo(conexao, g.DTI, g.DTF))
        return QStringLiteral("DESDIS AS D LEFT JOIN DESPESA_NIVEL_PERIODO as A on A.FICHA = D.FICHA") + entidade;
    return QStringLiteral("DESPESA_NIVEL(") + platform::db::quoteLiteral(dataPonto(g.DTI)) + QLatin1Char(',')
           + platform::db::quoteLiteral(dataPonto(g.DTF))
           + QStringLiteral(") as A INNER JOIN DESDIS AS D on D.FICHA = A.FICHA") + entidade;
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

// The CASE that gives a row of entries [de, ate) of a group the number of the one it
// belongs to (the entries of a run share no ficha), NULL for none.
QString casoDasEntradas(const std::vector<Entrada> &entradas, int de, int ate)
{
    QString caso = QStringLiteral("CASE");
    for (int i = de; i < ate; ++i)
        caso += QStringLiteral(" WHEN (") + condicaoEntrada(entradas[std::size_t(i)]) + QStringLiteral(") THEN ")
                + QString::number(i);
    return caso + QStringLiteral(" END");
}

// The runs of entries of the four groups, in run order.
struct Lote
{
    Grupo grupo;
    int de, ate;
};

std::vector<Lote> lotesDosGrupos()
{
    std::vector<Lote> lotes;
    for (Grupo grupo : {Grupo::Proprio, Grupo::Fundeb, Grupo::Vinculado, Grupo::Salario})
        for (const auto &[de, ate] : lotesDe(entradasDe(grupo)))
            lotes.push_back({grupo, de, ate});
    return lotes;
}

bool inicioDeNome(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool parteDeNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The columns of the fichas (alias D) a condition reads, upper case, in order of first
// appearance; literals, quoted names and comments are skipped.
void colunasDasFichas(const QString &s, QStringList &colunas)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n && s.at(i) != c; ++i) { }
            continue; // a doubled quote reads as two literals, neither holding a name
        }
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            for (; i < n && s.at(i) != QLatin1Char('\n'); ++i) { }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 1;
            continue;
        }
        if ((c == QLatin1Char('D') || c == QLatin1Char('d')) && (i == 0 || !parteDeNome(s.at(i - 1))) && i + 2 < n
            && s.at(i + 1) == QLatin1Char('.') && inicioDeNome(s.at(i + 2))) {
            qsizetype j = i + 2;
            while (j < n && parteDeNome(s.at(j)))
                ++j;
            const QString nome = s.mid(i + 2, j - i - 2).toUpper();
            if (!colunas.contains(nome))
                colunas << nome;
            i = j - 1;
        } else if (parteDeNome(c)) {
            while (i + 1 < n && parteDeNome(s.at(i + 1)))
                ++i;
        }
    }
}

// Every condition of the four groups, and the columns of the fichas they read.
QStringList colunasDasCondicoes(const EstadoGeracao &g)
{
    QStringList colunas;
    for (Grupo grupo : {Grupo::Proprio, Grupo::Fundeb, Grupo::Vinculado, Grupo::Salario}) {
        colunasDasFichas(condicaoFonte(g, grupo), colunas);
        for (const Entrada &e : entradasDe(grupo))
            colunasDasFichas(condicaoEntrada(e), colunas);
    }
    if (colunas.isEmpty())
        colunas << QStringLiteral("EXTRA"); // conditions of constants alone: one class for all
    return colunas;
}

// One column per run of entries: the entry the run gives a ficha of that source and
// entry, NULL when its group's source or none of its entries admits it.
QString colunasDosLotes(const EstadoGeracao &g, const std::vector<Lote> &lotes)
{
    QString sql;
    for (std::size_t k = 0; k < lotes.size(); ++k)
        sql += QStringLiteral(", CASE WHEN (") + condicaoFonte(g, lotes[k].grupo) + QStringLiteral(") THEN ")
               + casoDasEntradas(entradasDe(lotes[k].grupo), lotes[k].de, lotes[k].ate) + QStringLiteral(" END AS L")
               + QString::number(k);
    return sql;
}

// The conditions weigh on a run by how many rows they are tried on, and their columns
// repeat over the fichas: they are tried once per distinct set of those columns (the
// length of each column kept apart, so that texts the database groups as equal but
// that differ in their trailing blanks are tried on their own).
QString sqlClassificacao(const EstadoGeracao &g, const QStringList &colunas, const std::vector<Lote> &lotes)
{
    QString sql = QStringLiteral("SELECT ");
    QString distintas;
    for (int i = 0; i < colunas.size(); ++i) {
        sql += (i ? QStringLiteral(", D.") : QStringLiteral("D.")) + colunas.at(i) + QStringLiteral(" AS T")
               + QString::number(i);
        distintas += (i ? QStringLiteral(", ") : QString()) + colunas.at(i);
    }
    for (int i = 0; i < colunas.size(); ++i)
        distintas += QStringLiteral(", CHAR_LENGTH(") + colunas.at(i) + QStringLiteral(") AS MERAX_COMPRIMENTO_")
                     + QString::number(i);
    return sql + colunasDosLotes(g, lotes) + QStringLiteral(" FROM (SELECT DISTINCT ") + distintas
           + QStringLiteral(" FROM DESDIS WHERE (EXTRA = 'N') AND (FUNCAO = '12')) D");
}

// The statement that reads the period's education fichas for the four groups and for
// the fichas outside them: each ficha with its levels A, its category C (none when
// TABCATEC lacks it) and its field M, row by row, the levels and category of the ficha's
// own entity; colunas are the columns of the fichas the conditions read (T0, T1 ...).
QString sqlNivel(const EstadoGeracao &g, TFDConnection &conexao, const relations::TabelasEntidade &entidades,
                 const QStringList &colunas, bool comEntidade)
{
    QString sql = QStringLiteral(
        "SELECT D.PK_DESDIS, D.FICHA, D.CATEC, D.SUBFUNCAO, D.FONTE_STN, C.CATEC AS CATEGORIA, C.NOME, D.MERAX_ID, "
        "M.CAMPO_PLANILHA, C.CONTA_MERAX AS CODIGO, A.DOTAC, A.ALTDO, A.EMPATUAL, A.LIQATUAL, A.PAGOATUAL");
    for (int i = 0; i < colunas.size(); ++i)
        sql += QStringLiteral(", D.") + colunas.at(i) + QStringLiteral(" AS T") + QString::number(i);
    sql += QStringLiteral(" FROM ") + fichasComNivel(g, conexao, entidades);
    sql += QStringLiteral(" LEFT JOIN TABCATEC AS C on C.CATEC = A.CATEC")
           + generation::categoriaDaEntidade(entidades, QStringLiteral("C"), QStringLiteral("D"))
           + QStringLiteral(" LEFT JOIN MERAX_TIPO M ON M.MERAX_ID = D.MERAX_ID"
                            " WHERE (A.FICHA IS NOT NULL) AND (D.EXTRA = 'N') AND (D.FUNCAO = '12')");
    if (comEntidade)
        sql += QStringLiteral(" AND (D.EMPRESA = :EMPRESA)");
    return sql;
}

// A text as the exercise database orders and groups it (its code page, no collation): its
// bytes without the trailing blanks, compared as unsigned bytes; NULL before any text.
struct Texto
{
    bool nulo = true;
    QString valor; // as the query answers it
    QByteArray chave;
};

Texto texto(const platform::db::Query &q, int i)
{
    Texto t;
    t.nulo = q.isNull(i);
    t.valor = q.asString(i);
    if (!t.nulo) {
        t.chave = platform::toWin1252(t.valor);
        qsizetype n = t.chave.size();
        while (n > 0 && t.chave.at(n - 1) == ' ')
            --n;
        t.chave.truncate(n);
    }
    return t;
}

int compara(const Texto &a, const Texto &b)
{
    if (a.nulo || b.nulo)
        return int(b.nulo) - int(a.nulo);
    const qsizetype n = std::min(a.chave.size(), b.chave.size());
    if (const int c = n > 0 ? std::memcmp(a.chave.constData(), b.chave.constData(), std::size_t(n)) : 0)
        return c;
    return a.chave.size() < b.chave.size() ? -1 : (a.chave.size() > b.chave.size() ? 1 : 0);
}

struct Inteiro
{
    bool nulo = true;
    qint64 valor = 0;
};

Inteiro inteiro(const platform::db::Query &q, int i) { return {q.isNull(i), q.asInt64(i)}; }

int compara(const Inteiro &a, const Inteiro &b)
{
    if (a.nulo || b.nulo)
        return int(b.nulo) - int(a.nulo);
    return a.valor < b.valor ? -1 : (a.valor > b.valor ? 1 : 0);
}

// A SUM as the database makes it: NULL until a value that is not NULL.
struct Soma
{
    bool nulo = true;
    Decimal valor;
    void soma(const Soma &s)
    {
        if (s.nulo)
            return;
        valor = nulo ? s.valor : valor + s.valor;
        nulo = false;
    }
};

Soma soma(const platform::db::Query &q, int i)
{
    Soma s;
    s.nulo = q.isNull(i);
    s.valor = q.asDecimal(i);
    return s;
}

// A NUMERIC(18,2) sum as a query row answers it: NULL reads as 0.00.
Decimal lido(const Soma &s) { return s.nulo ? Decimal(0, 2) : s.valor; }
// SUM(A.DOTAC) + SUM(A.ALTDO): NULL when either is.
Decimal dotacaoAtual(const Soma &dotacao, const Soma &alteracoes)
{
    return dotacao.nulo || alteracoes.nulo ? Decimal(0, 2) : dotacao.valor + alteracoes.valor;
}

// One row of the reading: a ficha with one of its level rows and the category of it.
struct LinhaNivel
{
    qint64 chave = 0; // PK_DESDIS
    Inteiro ficha, meraxId;
    Texto catec, subfuncao, fonte, categoria, nome, campo, codigo;
    Soma dotacao, alteracoes, empenhado, liquidado, pago;
    // What the runs of entries give it (a class of generation::LeituraDespesa).
    std::size_t classe = 0;
};

// The sums of a group of rows.
struct Somas
{
    Soma dotacao, alteracoes, empenhado, liquidado, pago;
    void soma(const LinhaNivel &l)
    {
        dotacao.soma(l.dotacao);
        alteracoes.soma(l.alteracoes);
        empenhado.soma(l.empenhado);
        liquidado.soma(l.liquidado);
        pago.soma(l.pago);
    }
    void valores(Decimal v[4]) const
    {
        v[0] = dotacaoAtual(dotacao, alteracoes);
        v[1] = lido(empenhado);
        v[2] = lido(liquidado);
        v[3] = lido(pago);
    }
};

// The key of a classification: the columns the conditions read, exactly as read.
QString chaveDaTupla(const platform::db::Query &q, int primeira, int quantas)
{
    QString chave;
    for (int i = 0; i < quantas; ++i) {
        if (q.isNull(primeira + i)) {
            chave += QLatin1Char('-');
            continue;
        }
        const QString v = q.asString(primeira + i);
        chave += QString::number(v.size()) + QLatin1Char(':') + v;
    }
    return chave;
}

} // namespace

// The period's education fichas as one statement read them for every group and for the
// fichas outside the groups.
struct generation::LeituraDespesa
{
    std::vector<Lote> lotes;
    std::vector<LinhaNivel> linhas;
    // Per class of rows, the entry each run of lotes gives them (-1: none).
    std::vector<std::vector<int>> classes;
};

namespace {

// Reads the fichas, then gives each the entries the conditions give its columns.
void leDespesa(const EstadoGeracao &g, TFDConnection &conexao, const QString &empresa,
               generation::LeituraDespesa &leitura)
{
    leitura.lotes = lotesDosGrupos();
    const QStringList colunas = colunasDasCondicoes(g);
    const int nColunas = int(colunas.size());

    auto q = conexao.query(sqlNivel(g, conexao, generation::entidadesDespesa(conexao), colunas, !empresa.isEmpty()));
    if (!empresa.isEmpty())
        q.setParam(QStringLiteral("EMPRESA"), numeroEntidade(empresa));
    q.exec();
    QHash<QString, std::size_t> classePorTupla;
    while (q.next()) {
        LinhaNivel l;
        l.chave = q.asInt64(0);
        l.ficha = inteiro(q, 1);
        l.catec = texto(q, 2);
        l.subfuncao = texto(q, 3);
        l.fonte = texto(q, 4);
        l.categoria = texto(q, 5);
        l.nome = texto(q, 6);
        l.meraxId = inteiro(q, 7);
        l.campo = texto(q, 8);
        l.codigo = texto(q, 9);
        l.dotacao = soma(q, 10);
        l.alteracoes = soma(q, 11);
        l.empenhado = soma(q, 12);
        l.liquidado = soma(q, 13);
        l.pago = soma(q, 14);
        const QString tupla = chaveDaTupla(q, 15, nColunas);
        auto it = classePorTupla.constFind(tupla);
        if (it == classePorTupla.constEnd())
            it = classePorTupla.insert(tupla, std::size_t(classePorTupla.size()));
        l.classe = *it;
        leitura.linhas.push_back(std::move(l));
    }
    q.close();

    const std::size_t nLotes = leitura.lotes.size();
    const auto entradasDaLinha = [nLotes](const platform::db::Query &c, int primeira) {
        std::vector<int> entradas(nLotes, -1);
        for (std::size_t k = 0; k < nLotes; ++k)
            if (!c.isNull(primeira + int(k)))
                entradas[k] = c.asInt(primeira + int(k));
        return entradas;
    };
    leitura.classes.assign(std::size_t(classePorTupla.size()), {});
    std::vector<bool> classificada(leitura.classes.size(), false);
    auto c = conexao.query(sqlClassificacao(g, colunas, leitura.lotes));
    c.exec();
    while (c.next()) {
        const auto it = classePorTupla.constFind(chaveDaTupla(c, 0, nColunas));
        if (it == classePorTupla.constEnd())
            continue;
        leitura.classes[*it] = entradasDaLinha(c, nColunas);
        classificada[*it] = true;
    }
    c.close();
    if (std::find(classificada.begin(), classificada.end(), false) == classificada.end())
        return;
    // A ficha someone changed between the two readings: its entries from the row as it is
    // now, or left out when it no longer is an education ficha of the run.
    auto r = conexao.query(QStringLiteral("SELECT FIRST 1 D.PK_DESDIS") + colunasDosLotes(g, leitura.lotes)
                           + QStringLiteral(" FROM DESDIS D WHERE (D.PK_DESDIS = :PK) AND (D.EXTRA = 'N') AND "
                                            "(D.FUNCAO = '12')"));
    std::vector<LinhaNivel> mantidas;
    mantidas.reserve(leitura.linhas.size());
    for (LinhaNivel &l : leitura.linhas) {
        if (classificada[l.classe]) {
            mantidas.push_back(std::move(l));
            continue;
        }
        r.setParam(QStringLiteral("PK"), l.chave);
        r.exec();
        if (r.next()) {
            l.classe = leitura.classes.size();
            leitura.classes.push_back(entradasDaLinha(r, 1));
            mantidas.push_back(std::move(l));
        }
        r.close();
    }
    leitura.linhas = std::move(mantidas);
}

// Run k of the reading (entries [de, ate) of a group): its fichas grouped and ordered as
// that run's own statement would return them (by entry, subfunction, code, category, name,
// field id and field), each group summed into the work document doc by sheet and code
// (linhas holds doc's rows by the two).
void somaLote(const EstadoGeracao &g, const generation::LeituraDespesa &leitura, std::size_t k, TClientDataSet &doc,
              platform::KeyIndex &linhas)
{
    const std::vector<Entrada> &entradas = entradasDe(leitura.lotes[k].grupo);
    struct Chave
    {
        int entrada;
        const LinhaNivel *l;
    };
    const auto menor = [](const Chave &a, const Chave &b) {
        if (a.entrada != b.entrada)
            return a.entrada < b.entrada;
        int c = compara(a.l->subfuncao, b.l->subfuncao);
        if (!c)
            c = compara(a.l->codigo, b.l->codigo);
        if (!c)
            c = compara(a.l->catec, b.l->catec);
        if (!c)
            c = compara(a.l->nome, b.l->nome);
        if (!c)
            c = compara(a.l->meraxId, b.l->meraxId);
        if (!c)
            c = compara(a.l->campo, b.l->campo);
        return c < 0;
    };
    std::map<Chave, Somas, decltype(menor)> grupos(menor);
    for (const LinhaNivel &l : leitura.linhas) {
        const int e = leitura.classes[l.classe][k];
        if (e >= 0 && !l.categoria.nulo) // the groups read only the fichas whose category TABCATEC has
            grupos[Chave{e, &l}].soma(l);
    }
    const QString camposValor[4]
        = {QStringLiteral("VALOR1"), QStringLiteral("VALOR2"), QStringLiteral("VALOR3"), QStringLiteral("VALOR4")};
    for (const auto &[chave, somas] : grupos) {
        const Entrada &e = entradas.at(std::size_t(chave.entrada));
        const LinhaNivel &l = *chave.l;
        QString planilha = e.planilha;
        if (!l.meraxId.nulo)
            planilha = l.campo.valor.trimmed();
        if (planilha.isEmpty())
            continue;
        const QString &codigo = l.codigo.valor;
        Decimal valores[4];
        somas.valores(valores);
        const QVariantList chaveDoc{planilha, codigo};
        const platform::RowId linha = linhas.first(chaveDoc);
        if (linha && doc.gotoBookmark(linha)) {
            doc.edit();
            for (int i = 0; i < 4; ++i)
                doc.setValue(camposValor[i], generation::somaValor(doc.value(camposValor[i]), valores[i]));
            doc.post();
        } else {
            doc.appendRecord({g.PREFIXO, QStringLiteral("1"), planilha, l.subfuncao.valor, codigo, l.nome.valor,
                              e.nomePlanilha, QVariant(), QVariant(), QVariant::fromValue(valores[0]),
                              QVariant::fromValue(valores[1]), QVariant::fromValue(valores[2]),
                              QVariant::fromValue(valores[3])});
            linhas.add(doc.bookmark(), chaveDoc);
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
// entry, a category missing from TABCATEC): they would vanish from the file unseen. One
// per ficha, subfunction, source, category name and code, by subfunction and ficha.
std::vector<FichaFora> fichasForaDosGrupos(const generation::LeituraDespesa &leitura)
{
    const auto menor = [](const LinhaNivel *a, const LinhaNivel *b) {
        int c = compara(a->subfuncao, b->subfuncao);
        if (!c)
            c = compara(a->ficha, b->ficha);
        if (!c)
            c = compara(a->fonte, b->fonte);
        if (!c)
            c = compara(a->nome, b->nome);
        if (!c)
            c = compara(a->codigo, b->codigo);
        return c < 0;
    };
    std::map<const LinhaNivel *, Somas, decltype(menor)> grupos(menor);
    for (const LinhaNivel &l : leitura.linhas) {
        const std::vector<int> &entradas = leitura.classes[l.classe];
        if (l.categoria.nulo || std::all_of(entradas.begin(), entradas.end(), [](int e) { return e < 0; }))
            grupos[&l].soma(l);
    }
    std::vector<FichaFora> fora;
    for (const auto &[l, somas] : grupos) {
        FichaFora f;
        f.subfuncao = l->subfuncao.valor;
        f.codigo = l->codigo.valor;
        const QString nome = l->nome.nulo ? QStringLiteral("categoria não cadastrada") : l->nome.valor;
        f.descricao = QString(QStringLiteral("Ficha %1 - ").arg(int(l->ficha.valor)) + nome).left(80);
        f.nomeGrupo = l->fonte.nulo || l->fonte.valor.trimmed().isEmpty() ? kGrupoSemFonte : kGrupoForaDosGrupos;
        somas.valores(f.valores);
        fora.push_back(f);
    }
    return fora;
}

} // namespace

TFDConnection &TdmGeradorBimestral2021::conexaoDespesa() const
{
    Tdm *d = principal();
    if (!d)
        throw data::Exception(QStringLiteral("Módulo de dados principal não criado."));
    return d->Conexao;
}

void TdmGeradorBimestral2021::executaGrupoDespesa(int numero, const generation::LeituraDespesa &leitura)
{
    const Grupo grupo = Grupo(numero);
    ATUALIZA_STATUS(legenda(grupo) + m_estado.ANO, QStringLiteral("2"));
    const auto &entradas = entradasDe(grupo);
    AJUSTA_GAUGE(tela.Gparte, 0, int(entradas.size()), false);
    for (std::size_t k = 0; k < leitura.lotes.size(); ++k) {
        const Lote &lote = leitura.lotes[k];
        if (lote.grupo != grupo)
            continue;
        somaLote(m_estado, leitura, k, *cdsDespesa, *m_linhasDespesa);
        for (int i = lote.de; i < lote.ate; ++i)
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

void TdmGeradorBimestral2021::GERA_PLANILHAS_PROPRIAS(const generation::LeituraDespesa &leitura)
{
    m_estado.PARTE_FUNDEB = false;
    executaGrupoDespesa(int(Grupo::Proprio), leitura);
}

void TdmGeradorBimestral2021::GERA_PLANILHAS_FUNDEB(const generation::LeituraDespesa &leitura)
{
    m_estado.PARTE_FUNDEB = true;
    executaGrupoDespesa(int(Grupo::Fundeb), leitura);
    m_estado.PARTE_FUNDEB = false;
}

void TdmGeradorBimestral2021::GERA_PLANILHAS_VINCULADAS(const generation::LeituraDespesa &leitura)
{
    m_estado.PARTE_FUNDEB = false;
    executaGrupoDespesa(int(Grupo::Vinculado), leitura);
    executaGrupoDespesa(int(Grupo::Salario), leitura);
}

bool TdmGeradorBimestral2021::FICHAS_SEM_CAMPO_DESPESA()
{
    // Every subfunction the sheet lists gather, 573 included; a ficha counts with a category
    // of its own entity, as the groups read it.
    TFDConnection &conexao = conexaoDespesa();
    auto q = conexao.query(
        QStringLiteral(
            "SELECT DISTINCT D.FICHA, D.MERAX_ID, D.SUBFUNCAO, D.TIPO, D.DOTAC, T.CATEC, T.NOME FROM DESDIS D "
            "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC")
        + generation::categoriaDaEntidade(generation::entidadesDespesa(conexao), QStringLiteral("T"),
                                          QStringLiteral("D"))
        + QStringLiteral(
            " WHERE D.EXTRA = 'N' AND D.MERAX_ID IS NULL AND "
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
    const auto limpeza = qScopeGuard([this] {
        try {
            descartaNivel(m_estado, conexaoDespesa());
        } catch (...) { }
    });
    if (m_estado.DESPESA_NIVEL_UNICO)
        carregaNivel(m_estado, conexaoDespesa(), &m_ctx.interacao());
    // One reading of the period's education fichas serves the four groups and the fichas
    // outside them.
    generation::LeituraDespesa leitura;
    leDespesa(m_estado, conexaoDespesa(), empresa, leitura);
    descartaNivel(m_estado, conexaoDespesa());
    GERA_PLANILHAS_PROPRIAS(leitura);
    GERA_PLANILHAS_FUNDEB(leitura);
    GERA_PLANILHAS_VINCULADAS(leitura);
    fora = fichasForaDosGrupos(leitura);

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
                valores << generation::valorDecimal(doc.value(QStringLiteral("VALOR%1").arg(i)));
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
    return {
        sqlNivel(g.m_estado, conexao, generation::entidadesDespesa(conexao), colunasDasCondicoes(g.m_estado), false)};
}
