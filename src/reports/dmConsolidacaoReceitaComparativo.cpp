/*
 * Prints a comparison of forecast and collected revenue as a grouped, sorted report. Imprimir
 * drives it: it checks the user's rights, loads the stored layout, builds the filter text, runs
 * the query, and hands the sorted rows to the printing code. Parametros holds the choices of the
 * request, and relatorio2.layout is changed step by step along the way, so the layout must be
 * loaded before its texts, groups and bands are set. The rows end up in m_query2, the single data
 * set the report reads, which is refilled on each query and closed after each print.
 */
#include "reports/dmConsolidacaoReceitaComparativo.h"

#include "reports/ImprimeRelatorio.h"
#include "reports/dmRelatorios.h"

#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Funcoes.h"
#include "data/Mensagem.h"
#include "data/IAguarde.h"
#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "printing/FormatoLayout.h"
#include "relations/TabelasEntidade.h"
#include "session/PermissaoEntidades.h"

#include <QDate>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace {

const QString kTitulo = QStringLiteral("COMPARATIVO DA RECEITA PREVISTA/ARRECADADA");
const QString kFormulario = QStringLiteral("frmconsolidacaocomparaReceita");
const QString kSemPermissao = QStringLiteral("Sem permissão de entidade!");

// The detailed source a ficha meets: its entity's row of the code, else the row without an
// entity number, else the lowest number's (relations::TabelasEntidade::daEntidade).
QString juncaoFonro()
{
    // The entity rule is part of the ON clause, so a ficha without a matching FONRO row stays in
    // the result with a null FONRONOME. The same rule in the WHERE clause would drop that ficha.
    const QString fonro = QStringLiteral("FONRO");
    return QStringLiteral("LEFT JOIN FONRO FR ON (FR.FONRO = RECDIS.FONRO")
           + relations::TabelasEntidade({relations::kRecdis, fonro})
                 .daEntidade(relations::kRecdis, relations::kRecdis, fonro, QStringLiteral("FR"), {fonro})
           + QLatin1Char(')');
}

// Group of the built-in layout and band shown, per totaliser, in the list's order.
struct Totalizador
{
    const char *nome;
    const char *grupo;
    const char *banda;
};
// The position of a row is its index for GrupoDoTotalizador and BandaDoTotalizador, and
// Totalizadores gives the names in this same order, so a row moved or inserted here shifts all
// three. Apart from ENTIDADE, the names are also the query fields the groups break on.
const Totalizador kTotalizadores[] = {
    {"ENTIDADE", "ppGroup1", "PEMPRESA"},
    {"N1", "ppGroup9", "PN1"},
    {"N2", "ppGroup10", "PN2"},
    {"N3", "ppGroup11", "PN3"},
    {"N4", "ppGroup4", "PN4"},
    {"N5", "ppGroup5", "PN5"},
    {"N6", "ppGroup6", "PN6"},
    {"N7", "ppGroup7", "PN7"},
    {"N8", "ppGroup14", "PN8"},
    {"N9", "ppGroup15", "PN9"},
    {"N10", "ppGroup16", "PN10"},
    {"N11", "ppGroup17", "PN11"},
    {"VINGRUPO", "ppGroup2", "PVINGRUPO"},
    {"VINCODIGO", "ppGroup3", "PVINCODIGO"},
    {"FONINDUSO", "ppGroup8", "PFONINDUSO"},
    {"FONGRUPO", "ppGroup12", "PFONGRUPO"},
    {"FONCODIGO", "ppGroup13", "PFONCODIGO"},
    {"FONTE_STN", "ppGroup18", "PFONTE_STN"},
    {"FONRO", "ppGroup19", "PFONRO"},
    {"COMPFR_STN", "ppGroup20", "PCOMPLEMENTO_STN"},
};

bool algumMarcado(const QList<comparativoreceita::TParametros::Totalizador> &lista)
{
    return std::any_of(lista.begin(), lista.end(), [](const auto &t) { return t.marcado; });
}

// The code of a source-list entry: its text before the first "-".
QString codigoDaEntrada(const QString &entrada)
{
    // "12-Ensino" gives "12"; an entry without a dash is taken whole.
    const qsizetype traco = entrada.indexOf(QLatin1Char('-'));
    return traco < 0 ? entrada : entrada.left(traco);
}

// A date that does not exist, such as 31/02/2024, is thrown as an exception quoting the text as
// typed, so callers never receive an invalid QDate.
QDate leData(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw data::Exception(QStringLiteral("'%1' não é uma data válida.").arg(texto));
    return d;
}

// Null becomes an empty string and outer spaces go, so that codes read from the registries and
// codes read from the fichas compare equal as hash keys.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// This list has to stay in step with the columns of the query and with the SALDO and name fields
// that abreConsulta appends, because layouts are checked against it before any query has run.
QList<platform::FieldDef> camposPersistentes()
{
    using platform::FieldDef;
    using platform::FieldType;
    QList<FieldDef> defs;
    // Money fields all share 18 digits with 2 decimals, the same shape abreConsulta gives to
    // SALDO.
    const auto valor = [&defs](const QString &nome) {
        FieldDef d(nome, FieldType::Decimal, 18);
        d.scale = 2;
        defs << d;
    };
    defs << FieldDef(QStringLiteral("FICHA"), FieldType::Integer) << FieldDef(QStringLiteral("DB"), FieldType::Integer);
    // Adds the pairs N1/NOME1 to N11/NOME11; the code is 13 characters wide up to N7 and 25 from
    // N8 on.
    for (int n = 1; n <= 11; ++n)
        defs << FieldDef(QStringLiteral("N%1").arg(n), FieldType::String, n <= 7 ? 13 : 25)
             << FieldDef(QStringLiteral("NOME%1").arg(n), FieldType::String, 60);
    for (const char *n : {"ORCADA_INICIAL", "ORCADA_ATUAL", "ANTERIOR", "MES", "ATUAL", "DIF_MAIS", "DIF_MENOS"})
        valor(QString::fromLatin1(n));
    defs << FieldDef(QStringLiteral("EMPRESA"), FieldType::Integer)
         << FieldDef(QStringLiteral("VINGRUPO"), FieldType::String, 3)
         << FieldDef(QStringLiteral("VINCODIGO"), FieldType::String, 6)
         << FieldDef(QStringLiteral("FONINDUSO"), FieldType::Integer)
         << FieldDef(QStringLiteral("FONGRUPO"), FieldType::String, 3)
         << FieldDef(QStringLiteral("FONCODIGO"), FieldType::String, 4)
         << FieldDef(QStringLiteral("FONRO"), FieldType::Integer)
         << FieldDef(QStringLiteral("FONTE_STN"), FieldType::String, 10)
         << FieldDef(QStringLiteral("COMPFR_STN"), FieldType::SmallInt)
         << FieldDef(QStringLiteral("FONRONOME"), FieldType::String, 255);
    valor(QStringLiteral("SALDO"));
    for (auto [nome, tamanho] :
         {std::pair{"NOMEEMPRESA", 250}, std::pair{"NOMEINDUSO", 250}, std::pair{"NOMEFONGRUPO", 250},
          std::pair{"NOMEFONCODIGO", 255}, std::pair{"VINGRUPONOME", 255}, std::pair{"VINCODIGONOME", 255},
          std::pair{"NOMEFONTE_STN", 200}})
        defs << FieldDef(QString::fromLatin1(nome), FieldType::String, tamanho);
    return defs;
}

} // namespace

// Sets up the built-in layout and the field lists without touching the database. The signatory set
// only gets its fields here; AbreDataSet is what creates it.
TdmConsolidacaoReceitaComparativo::TdmConsolidacaoReceitaComparativo(TContexto &ctx, TdmRelatorios *relatorios,
                                                                     QObject *owner)
    : QObject(owner)
    , m_ctx(ctx)
    , m_relatorios(relatorios)
    , m_query2(std::make_unique<platform::DataSet>())
    , m_cargos(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("dmConsolidacaoReceitaComparativo"));
    relatorio2.layout = printing::layoutPadrao(QStringLiteral("ComparativoReceita.layout"));
    relatorio2.layout.nome = QStringLiteral("relatorio2");
    for (const char *n : {"NOME_AUTORIDADE", "CARGO_AUTORIDADE", "NOME_CONTADOR", "CARGO_CONTADOR", "NOME_TESOUREIRO",
                          "CARGO_TESOUREIRO", "NOME_FINANCA", "CARGO_FINANCA", "NOME_AUTORIZADOR", "CARGO_AUTORIZADOR",
                          "NOME_ADMIN1", "NOME_ADMIN2", "NOME_ADMIN3", "CARGO_ADMIN1", "CARGO_ADMIN2", "CARGO_ADMIN3"})
        m_cargos->addField(QString::fromLatin1(n), platform::FieldType::String, 100);
    for (const char *n : {"CPF_ADMIN1", "CPF_ADMIN2", "CPF_ADMIN3"})
        m_cargos->addField(QString::fromLatin1(n), platform::FieldType::String, 14);
    // query2's fields before it is first opened: a stored layout that prints one of them
    // (the previous year, the differences) is checked against this list when it loads.
    m_query2->setData(camposPersistentes(), {});
    m_query2->close();
    // The report keeps pointing at this same object: later queries replace the contents of
    // m_query2 and never the data set itself.
    relatorio2.defineDados(m_query2.get());
}

TdmConsolidacaoReceitaComparativo::~TdmConsolidacaoReceitaComparativo() = default;

const QStringList &TdmConsolidacaoReceitaComparativo::Totalizadores()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList r = [] {
        QStringList l;
        for (const Totalizador &t : kTotalizadores)
            l << QString::fromLatin1(t.nome);
        return l;
    }();
    return r;
}

// An index outside the table gives an empty name instead of reading past its end.
QString TdmConsolidacaoReceitaComparativo::GrupoDoTotalizador(int k)
{
    return k >= 0 && k < int(std::size(kTotalizadores)) ? QString::fromLatin1(kTotalizadores[k].grupo) : QString();
}

QString TdmConsolidacaoReceitaComparativo::BandaDoTotalizador(int k)
{
    return k >= 0 && k < int(std::size(kTotalizadores)) ? QString::fromLatin1(kTotalizadores[k].banda) : QString();
}

void TdmConsolidacaoReceitaComparativo::aviso(const QString &texto) { Mensagem(m_ctx.interacao(), texto, mtWarning); }

// Turns the ticked totalisers into group breaks on relatorio2.layout and returns the matching sort
// fields joined by ";". With ENTIDADE, N1 and FONGRUPO ticked the result is "EMPRESA;N1;FONGRUPO".
// Group and sort order have to agree, since a group whose rows are not adjacent would be broken
// into several pieces.
QString TdmConsolidacaoReceitaComparativo::configuraGrupos()
{
    printing::Layout &l = relatorio2.layout;
    // Every totaliser band starts hidden.
    for (int k = 0; k < int(std::size(kTotalizadores)); ++k)
        if (printing::Banda *b = l.banda(printing::TipoBanda::CabecalhoGrupo, GrupoDoTotalizador(k)))
            b->visivel = false;
    const auto &lista = Parametros.lista;
    QStringList ordem;
    // Entry k takes the group of row k of kTotalizadores but its break field from its own name, so
    // Parametros.lista has to be in the order given by Totalizadores.
    for (int k = 0; k < lista.size(); ++k) {
        const QString nome = lista.at(k).nome;
        const QString grupo = GrupoDoTotalizador(k);
        // A stored layout made before the three newest groups leaves them out.
        if ((nome == QLatin1String("FONTE_STN") || nome == QLatin1String("FONRO")
             || nome == QLatin1String("COMPFR_STN"))
            && !l.grupo(grupo))
            continue;
        if (k >= l.grupos.size())
            break;
        printing::Grupo *g = l.grupo(grupo);
        // A layout that does not know the group by name lends the one at the same position; the
        // size test above keeps that index valid.
        if (!g)
            g = &l.grupos[k];
        if (!lista.at(k).marcado) {
            // An empty break field stops the group from splitting the rows, and its band stays
            // hidden from the first loop. The entry also stays out of the sort order.
            g->quebra.clear();
            continue;
        }
        // ENTIDADE is the one totaliser whose name is not a field of the query; its rows break on
        // EMPRESA.
        const QString quebra = nome == QLatin1String("ENTIDADE") ? QStringLiteral("EMPRESA") : nome;
        g->quebra = quebra;
        printing::Banda *banda = l.banda(printing::TipoBanda::CabecalhoGrupo, g->nome);
        if (nome.size() >= 2 && nome.at(0) == QLatin1Char('N') && nome.at(1).isDigit()) {
            const int nivel = nome.mid(1).toInt();
            // Levels deeper than NivelReceita still break and sort, but show no band. With
            // NivelReceita 3 and N1 to N5 ticked, N1 to N3 are shown while N4 and N5 only order
            // the rows.
            if (nivel <= Parametros.NivelReceita) {
                if (banda)
                    banda->visivel = true;
                if (printing::Componente *head = l.componente(QStringLiteral("pcodigo"))) {
                    // The heading is rewritten for each level shown, so the last one decides. With
                    // NivelReceita 3, N1 and N2 leave it without FICHA and N3 puts it in; if N3 is
                    // not ticked, the heading stays without it.
                    if (nivel == Parametros.NivelReceita) {
                        if (printing::Componente *f = l.componente(QStringLiteral("pFICHA%1").arg(nivel)))
                            f->visivel = true;
                        head->texto = QStringLiteral("FICHA  CODIGO");
                    } else
                        head->texto = QStringLiteral("       CODIGO");
                }
            }
        } else if (banda)
            banda->visivel = true;
        ordem << quebra;
    }
    return ordem.join(QLatin1Char(';'));
}

// Builds the WHERE text from Parametros and puts the values in parametros, which must not be null.
// Passing ordem also runs configuraGrupos, which changes the layout, so that has to happen after
// the stored layout is loaded; with a null ordem only the text is built.
QString TdmConsolidacaoReceitaComparativo::TextoConsulta(QVariantMap *parametros, QString *ordem)
{
    const comparativoreceita::TParametros &p = Parametros;
    QStringList condicoes;
    QVariantMap &par = *parametros;
    int n = 0;
    // Each call stores one value and returns its placeholder, so text and values cannot drift
    // apart. The names P1, P2 and so on must stay distinct from EMPRESA, DATAINI, DATAFIM and
    // ZOLVDB, which Imprimir puts in the same map.
    auto novo = [&](const QVariant &valor) -> QString {
        const QString nome = QStringLiteral("P%1").arg(++n);
        par.insert(nome, valor);
        return QLatin1Char(':') + nome;
    };
    // This condition is unconditional, so the list is never empty and whatever is appended later
    // can simply start with AND.
    condicoes << QStringLiteral("RECDIS.FICHA>0");
    const int db = m_ctx.dm().CadCli ? m_ctx.dm().CadCli->DB() : -1;
    // A database without an entity column has no entity number to compare.
    if (db >= 0)
        condicoes << QStringLiteral("RECDIS.DB = ") + novo(db);
    const QStringList &contas = p.Chconta;
    if (!contas.isEmpty()) {
        QStringList ou;
        // The closing % makes each account match everything that starts with it. When the entity
        // number has taken P1, two accounts become (RECDIS.CODRE LIKE :P2 OR RECDIS.CODRE LIKE
        // :P3); the parentheses keep the OR from escaping the surrounding ANDs.
        for (const QString &c : contas)
            ou << QStringLiteral("RECDIS.CODRE LIKE ") + novo(QString(TrocaEspaco(c) + QLatin1Char('%')));
        condicoes << QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!p.EDFONGRUPO.trimmed().isEmpty())
        condicoes << QStringLiteral("RECDIS.FONGRUPO = ") + novo(p.EDFONGRUPO.trimmed());
    if (!p.EDVINGRUPO.trimmed().isEmpty())
        condicoes << QStringLiteral("RECDIS.VINGRUPO STARTING WITH ") + novo(p.EDVINGRUPO.trimmed());
    if (!p.EDVINCODIGO.trimmed().isEmpty())
        condicoes << QStringLiteral("RECDIS.VINCODIGO STARTING WITH ") + novo(p.EDVINCODIGO.trimmed());
    // Text without a single digit, such as an edit mask left with only its points, does not count
    // as a filter.
    if (std::any_of(p.EDCATEGORIA.begin(), p.EDCATEGORIA.end(), [](QChar c) { return c.isDigit(); }))
        condicoes << QStringLiteral("RECDIS.CODRE LIKE ")
                         + novo(QString(TrocaEspaco(p.EDCATEGORIA) + QLatin1Char('%')));
    const QStringList &tipos = p.ENS;
    if (!tipos.isEmpty()) {
        QStringList ou;
        for (const QString &t : tipos)
            ou << QStringLiteral("RECDIS.TIPO = ") + novo(t);
        condicoes << QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    QString sql = QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // Choices within one list are alternatives, while separate lists narrow each other. An empty
    // list adds nothing, so nothing ticked means no restriction.
    auto grupoOu = [&](const QStringList &m, const std::function<QString(const QString &)> &termo) {
        if (m.isEmpty())
            return;
        QStringList ou;
        for (const QString &e : m)
            ou << termo(e);
        sql += QStringLiteral(" AND (") + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    grupoOu(p.ckFonCodigo, [&](const QString &e) -> QString {
        return QStringLiteral("RECDIS.FONCODIGO = ") + novo(codigoDaEntrada(e));
    });
    grupoOu(p.ckIduso, [&](const QString &e) -> QString {
        return QStringLiteral("RECDIS.FONINDUSO = ") + novo(codigoDaEntrada(e));
    });
    grupoOu(p.CKGrupo, [&](const QString &e) -> QString {
        return QStringLiteral("RECDIS.FONGRUPO = ") + novo(codigoDaEntrada(e));
    });
    grupoOu(p.CKFonteRecurso, [&](const QString &e) -> QString {
        return QStringLiteral("RECDIS.FONTE_STN STARTING WITH ") + novo(codigoDaEntrada(e).trimmed());
    });
    // The code is the first four characters of the entry here, not the text before a dash.
    grupoOu(p.ckComplementoSTN,
            [&](const QString &e) -> QString { return QStringLiteral("RECDIS.COMPFR_STN = ") + novo(e.left(4)); });
    // The ticked pairs count only while both typed fields are blank; a typed group or code takes
    // their place.
    if (p.EDVINGRUPO.trimmed().isEmpty() && p.EDVINCODIGO.trimmed().isEmpty())
        grupoOu(p.ckVinculo, [&](const QString &e) -> QString {
            // "GRP.CODIGO-name": the group before the point, the code between it and the dash.
            const qsizetype ponto = e.indexOf(QLatin1Char('.'));
            const QString codigo = codigoDaEntrada(e);
            const QString pGrupo = novo(e.left(ponto < 0 ? 3 : ponto));
            // "001.0002-Nome" has its point at 3, which gives group "001" and code "0002". Without
            // a point the parts are taken by position: three characters from the start, and three
            // more from index 4.
            const QString pCodigo = novo(ponto < 0 ? e.mid(4, 3) : codigo.mid(ponto + 1));
            return QStringLiteral("(RECDIS.VINGRUPO = ") + pGrupo + QStringLiteral(" AND RECDIS.VINCODIGO = ") + pCodigo
                   + QLatin1Char(')');
        });
    if (ordem)
        *ordem = configuraGrupos();
    return sql;
}

// Runs the query into a temporary set, then copies each row into m_query2 with the balance and the
// names of its codes added. Names are looked up in memory instead of being joined, so registry
// rows that share a code cannot multiply the fichas.
void TdmConsolidacaoReceitaComparativo::abreConsulta(const QString &sql, const QVariantMap &parametros)
{
    Tdm &dm = m_ctx.dm();
    TClientDataSet bruto(&dm.Conexao);
    bruto.setCommandText(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        bruto.setParam(it.key(), it.value());
    bruto.open();

    // The names of the codes, read once per print from the registries: the rows are the
    // entity's fichas, and another entity of the same database may use the same codes. A code
    // is named by the entity's own row, else by the row without an entity number, else by
    // the lowest number's row (as the entity meets look-up rows everywhere): the rows come in
    // the reverse of that order, each replacing the ones before it.
    const int db = m_ctx.dm().CadCli ? m_ctx.dm().CadCli->DB() : -1;
    // For entity 5 and rows of one code with DB 9, 7, null and 5, the sort keys are 0, 0, 1 and 2,
    // so they arrive as 9, 7, null, 5 and the row of 5 is kept. Without it the null row wins, and
    // without both, 7 does. The text is added at the end of each name query, so those queries must
    // not bring an ORDER BY of their own.
    const QString daEntidade
        = m_ctx.filtroEmpresa(QString(), QStringLiteral("WHERE")).isEmpty()
              ? QString()
              : QStringLiteral(" ORDER BY IIF(DB = %1, 2, IIF(DB IS NULL, 1, 0)), DB DESC").arg(db);
    auto nomes = [&](const QString &sqlNomes) {
        QHash<QString, QString> r;
        auto q = dm.Conexao.query(sqlNomes + daEntidade);
        q.exec();
        // QHash::insert replaces the value of an existing key, which is what lets the last row
        // read win.
        while (q.next())
            r.insert(texto(q.value(0)), texto(q.value(1)));
        return r;
    };
    const auto empresas = nomes(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA"));
    const auto indusos = nomes(QStringLiteral("SELECT FONINDUSO, DESCRICAO FROM FONINDUSO"));
    const auto grupos = nomes(QStringLiteral("SELECT FONGRUPO, FONGRUPODESC FROM FONGRUPO"));
    const auto codigos = nomes(QStringLiteral("SELECT FONCODIGO, FONCODIGODESC FROM FONCODIGO"));
    const auto vingrupos = nomes(QStringLiteral("SELECT VINGRUPO, VINGRUPONOME FROM VINGRUPO"));
    // The code is keyed together with its group, as in "001.0002", because the same code may occur
    // under different groups. The row loop below builds its key in the same form.
    const auto vincodigos
        = nomes(QStringLiteral("SELECT TRIM(VINGRUPO) || '.' || TRIM(VINCODIGO), VINCODIGONOME FROM VINCODIGO"));
    const auto fontes = nomes(QStringLiteral("SELECT FONTE_STN, NOME FROM FONTE_STN"));

    QList<platform::FieldDef> defs = bruto.fieldDefs();
    // The left join can leave FONRONOME null, so no field copied from the query is kept as
    // required.
    for (platform::FieldDef &d : defs)
        d.required = false;
    platform::FieldDef saldo(QStringLiteral("SALDO"), platform::FieldType::Decimal, 18);
    saldo.scale = 2;
    defs << saldo;
    // These fields follow SALDO in the same order in which the row loop appends its values. Values
    // are matched to fields by position, so a change here needs the same change there.
    for (auto [nome, tamanho] :
         {std::pair{"NOMEEMPRESA", 250}, std::pair{"NOMEINDUSO", 250}, std::pair{"NOMEFONGRUPO", 250},
          std::pair{"NOMEFONCODIGO", 255}, std::pair{"VINGRUPONOME", 255}, std::pair{"VINCODIGONOME", 255},
          std::pair{"NOMEFONTE_STN", 200}})
        defs << platform::FieldDef(QString::fromLatin1(nome), platform::FieldType::String, tamanho);
    const int nBruto = bruto.fieldCount();
    std::vector<QVector<QVariant>> linhas;
    linhas.reserve(static_cast<std::size_t>(bruto.recordCount()));
    // A null amount counts as zero, so a ficha with 1000.00 forecast and nothing collected gets a
    // SALDO of 1000.00 instead of a null.
    auto decimal = [](const QVariant &v) {
        return v.canConvert<platform::Decimal>() && !v.isNull() ? v.value<platform::Decimal>()
                                                                : platform::Decimal(0, 2);
    };
    // FONINDUSO is a number on the fichas and text in its register ("01").
    QHash<int, QString> indusoPorNumero;
    // "01" in the register becomes key 1, which then matches the number 1 on the ficha.
    for (auto it = indusos.cbegin(); it != indusos.cend(); ++it)
        indusoPorNumero.insert(it.key().toInt(), it.value());
    for (bruto.first(); !bruto.eof(); bruto.next()) {
        QVector<QVariant> l(nBruto);
        for (int i = 0; i < nBruto; ++i)
            l[i] = bruto.value(i);
        l << QVariant::fromValue(decimal(bruto.value(QStringLiteral("ORCADA_ATUAL")))
                                 - decimal(bruto.value(QStringLiteral("ATUAL"))));
        const QString vg = texto(bruto.value(QStringLiteral("VINGRUPO")));
        // A code missing from its registry gives an empty name, and the row is still printed.
        l << empresas.value(texto(bruto.value(QStringLiteral("EMPRESA"))))
          << indusoPorNumero.value(bruto.value(QStringLiteral("FONINDUSO")).toInt())
          << grupos.value(texto(bruto.value(QStringLiteral("FONGRUPO"))))
          << codigos.value(texto(bruto.value(QStringLiteral("FONCODIGO")))) << vingrupos.value(vg)
          << vincodigos.value(vg + QLatin1Char('.') + texto(bruto.value(QStringLiteral("VINCODIGO"))))
          << fontes.value(texto(bruto.value(QStringLiteral("FONTE_STN"))));
        linhas.push_back(std::move(l));
    }
    m_query2->close();
    m_query2->setData(defs, std::move(linhas));
}

// Gives the report its data sets outside a print. The condition FICHA = 0 is the opposite of the
// FICHA>0 that TextoConsulta asks for, so this query serves for its fields and not for rows to
// print. m_cargos is created once, and later calls leave an active set as it is.
void TdmConsolidacaoReceitaComparativo::AbreDataSet()
{
    if (!m_cargos->isActive())
        m_cargos->createDataSet();
    const QString sql
        = QStringLiteral(
              "select A.*, RECDIS.EMPRESA, RECDIS.VINGRUPO, RECDIS.VINCODIGO, RECDIS.FONINDUSO, RECDIS.FONGRUPO, "
              "RECDIS.FONCODIGO, RECDIS.FONRO, RECDIS.FONTE_STN, RECDIS.COMPFR_STN, FR.DESCRICAO AS FONRONOME "
              "from RECEITA_NIVEL('01.01.2000','31.01.2000') A "
              "INNER JOIN RECDIS ON (RECDIS.FICHA = A.FICHA AND RECDIS.DB = A.DB) ")
          + juncaoFonro() + QStringLiteral(" WHERE A.FICHA = 0")
          + m_ctx.filtroEmpresa(QStringLiteral("A"), QStringLiteral("AND"));
    abreConsulta(sql, {});
    relatorio2.defineDados(m_query2.get());
    relatorio2.definePipeline(QStringLiteral("Cargos"), m_cargos.get());
}

void TdmConsolidacaoReceitaComparativo::preencheCabecalho()
{
    Tdm &dm = m_ctx.dm();
    // Entity 0 stands for every scope other than a single entity, so consolidated and group
    // reports ask for the header data with 0.
    const int entidade = Parametros.rentidade == 1 ? data::lerInteiro(Parametros.editempresa) : 0;
    relatorio2.layout.defineTexto(QStringLiteral("NOME_ENTIDADE"),
                                  dm.Retorna_Entidade(QStringLiteral("NOME"), entidade));
    relatorio2.layout.defineTexto(QStringLiteral("ENDERECO_ENTIDADE"),
                                  dm.Retorna_Entidade(QStringLiteral("ENDERECO"), entidade));
    relatorio2.layout.defineTexto(QStringLiteral("CNPJ_ENTIDADE"),
                                  dm.Retorna_Entidade(QStringLiteral("CNPJ"), entidade));
}

// Each check that fails warns the user and returns before the main query runs; a malformed date
// leaves by exception instead. In rentidade, 0 is the consolidated scope, 1 a single entity and 2
// a group of entities.
void TdmConsolidacaoReceitaComparativo::Imprimir()
{
    comparativoreceita::TParametros &p = Parametros;
    Tdm &dm = m_ctx.dm();
    dm.Conexao.ensureConnected();
    platform::db::Connection &conexao = dm.Conexao.connection();
    const QString duasLinhas = QStringLiteral("\r\r");
    // 1. Rights over the scope.
    const QString empresa = p.editempresa.trimmed();
    const QString grupo = p.edgrupo.trimmed();
    // A group scope without a group gets no entity condition further down, so it needs the same
    // right as the consolidated scope.
    if (p.rentidade == 0 || (p.rentidade == 2 && grupo.isEmpty())) {
        if (!TPermissaoEntidades::permissaoConsolidado(m_ctx, conexao)) {
            aviso(kSemPermissao + duasLinhas
                  + QStringLiteral("O Usuário não tem permissão de acesso a todas às entidades!"));
            return;
        }
    } else if (p.rentidade == 1) {
        // An empty entity passes this test only to be stopped by the next step, which asks for it
        // by name.
        if (!empresa.isEmpty() && !TPermissaoEntidades::entidadesPermitidas(m_ctx, conexao).contains(empresa)) {
            aviso(kSemPermissao + duasLinhas + QStringLiteral("O Usuário não tem permissão de acesso à entidade ")
                  + empresa);
            return;
        }
    } else if (p.rentidade == 2 && !TPermissaoEntidades::grupoEntPermitidas(m_ctx, conexao).contains(grupo)) {
        aviso(kSemPermissao + duasLinhas
              + QStringLiteral("O Usuário não tem permissão de acesso a uma ou mais entidades do grupo ") + grupo);
        return;
    }
    // 2. The entity condition.
    QString condicaoEntidade;
    QVariantMap parametros;
    if (p.rentidade == 1) {
        if (empresa.isEmpty()) {
            aviso(QStringLiteral("Empresa deve ser informada!"));
            return;
        }
        condicaoEntidade = QStringLiteral("RECDIS.EMPRESA = :EMPRESA");
        parametros.insert(QStringLiteral("EMPRESA"), empresa);
    }
    dm.VerificaAssinatura(p.rentidade == 1 ? empresa : QStringLiteral("0"));
    if (p.rentidade == 2 && !grupo.isEmpty()) {
        condicaoEntidade = FiltroEmpresasGrupo(m_ctx, QStringLiteral("RECDIS."), grupo);
        if (condicaoEntidade.isEmpty())
            Mensagem(m_ctx.interacao(), QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                     mtWarning);
    }
    // 3. "CONSOLIDADO" for the consolidated scope, on the layout the module was built with.
    if (printing::Componente *c = relatorio2.layout.componente(QStringLiteral("LBLCONC")))
        c->visivel = p.rentidade == 0;
    // 4. At least one totaliser.
    if (!algumMarcado(p.lista)) {
        aviso(QStringLiteral("Especifique pelo menos um totalizador!"));
        // The flag outlives the call, so the caller can tell this ending from the other early
        // returns.
        SemTotalizador = true;
        return;
    }
    const QDate inicio = leData(p.DATAINICIAL);
    const QDate fim = leData(p.DATAFINAL);
    // 5. The signatories.
    dm.Cargos_Entidades(empresa.isEmpty() ? QStringLiteral("0") : empresa, p.DATAFINAL, QString(),
                        platform::Decimal(0, 2), *m_cargos);
    // 6. The stored default layout (its own "CONSOLIDADO" label stands as it was stored).
    if (m_relatorios && !m_relatorios->CarregarLayoutPadraoParaImprimir(this, kFormulario, relatorio2))
        return;
    printing::Layout &l = relatorio2.layout;
    // 7. The header.
    l.defineTexto(QStringLiteral("TIT"), p.EDIT1.isEmpty() ? kTitulo : p.EDIT1);
    l.defineTexto(QStringLiteral("PERI"),
                  QStringLiteral("DE ") + p.DATAINICIAL + QStringLiteral(" ATÉ ") + p.DATAFINAL);
    if (!dm.cdscliente->isActive())
        dm.cdscliente->open();
    relatorio2.definePipeline(QStringLiteral("cliente"), dm.cdscliente);
    dm.qrLogo->close();
    dm.qrLogo->open();
    // The logo needs a row whose MOSTRA is "S". Otherwise the pipeline is unset and the image
    // hidden, so neither is left over from an earlier print.
    const bool logo = dm.qrLogo->isActive() && !dm.qrLogo->isEmpty()
                      && texto(dm.qrLogo->value(QStringLiteral("MOSTRA"))) == QLatin1String("S");
    relatorio2.definePipeline(QStringLiteral("logo"), logo ? dm.qrLogo : nullptr);
    if (printing::Componente *c = l.componente(QStringLiteral("ppDBImage1")))
        c->visivel = logo;
    relatorio2.definePipeline(QStringLiteral("Cargos"), m_cargos.get());
    preencheCabecalho();
    // 8-9. Groups, sort order and conditions.
    QString ordem;
    // The entity value is already in parametros at this point; the call adds its own entries to
    // the same map.
    QString sql = TextoConsulta(&parametros, &ordem);
    if (printing::Componente *rotulo = l.componente(QStringLiteral("ppLabel1"))) {
        rotulo->visivel = !condicaoEntidade.isEmpty() && p.rentidade == 2;
        rotulo->texto = rotulo->visivel ? p.LBLGRUPO : QString();
    }
    if (!condicaoEntidade.isEmpty())
        sql += QStringLiteral(" AND ") + condicaoEntidade;
    // 10-11. The query.
    std::optional<TAguardeAberto> espera(std::in_place, Aguarde);
    parametros.insert(QStringLiteral("DATAINI"), inicio);
    parametros.insert(QStringLiteral("DATAFIM"), fim);
    bool okDb = false;
    const int zolvDb = p.zolv_db.trimmed().toInt(&okDb);
    // Text that is not a whole number is sent as null, so the third argument of RECEITA_NIVEL is
    // always bound.
    parametros.insert(QStringLiteral("ZOLVDB"), okDb ? QVariant(zolvDb) : QVariant());
    const QString consulta
        = QStringLiteral(
              "select A.*, RECDIS.EMPRESA, RECDIS.VINGRUPO, RECDIS.VINCODIGO, RECDIS.FONINDUSO, RECDIS.FONGRUPO, "
              "RECDIS.FONCODIGO, RECDIS.FONRO, RECDIS.FONTE_STN, RECDIS.COMPFR_STN, FR.DESCRICAO AS FONRONOME "
              "from RECEITA_NIVEL(:DATAINI, :DATAFIM, :ZOLVDB")
          + (p.chAgrupar ? QStringLiteral(", 'S'") : QString())
          + QStringLiteral(") A INNER JOIN RECDIS ON (RECDIS.FICHA = A.FICHA AND RECDIS.DB = A.DB) ") + juncaoFonro()
          + QLatin1Char(' ') + sql + m_ctx.filtroEmpresa(QStringLiteral("A"), QStringLiteral("AND"));
    // Closes m_query2 on every way out, including an exception from the query or the print, so the
    // rows live only as long as this call.
    const auto fecha = qScopeGuard([&ds = *m_query2] { ds.close(); });
    // Stored before the query is opened, so the text and its values are kept even when opening
    // fails.
    m_sqlPrincipal = consulta;
    m_parametrosPrincipal = parametros;
    abreConsulta(consulta, parametros);
    // 12. Print, or say there was nothing.
    if (m_query2->isEmpty()) {
        espera.reset();
        aviso(QStringLiteral("Não foram retornados registros para geração do relatório!"));
        return;
    }
    // The break fields come first so that each group's rows are adjacent, and FICHA settles the
    // order inside the innermost group. The order can be empty even with a totaliser ticked: if
    // FONRO is the only one and the stored layout lacks its group, the rows sort by FICHA alone.
    m_query2->setIndexFieldNames(ordem.isEmpty() ? QStringLiteral("FICHA") : ordem + QStringLiteral(";FICHA"));
    relatorio2.defineDados(m_query2.get());
    printing::Banda *detalhe = l.banda(printing::TipoBanda::Detalhe);
    printing::Componente *linha = l.componente(QStringLiteral("ppLine7"));
    if (detalhe) {
        detalhe->visivel = p.MostrarDetalhe;
        // A hidden detail band also gets height 0, and ppLine7 is shown in its place. Both are set
        // on each print, so switching the option back restores the band.
        detalhe->altura = p.MostrarDetalhe ? 6.615 : 0;
    }
    if (linha)
        linha->visivel = !p.MostrarDetalhe;
    espera.reset();
    TTelasRelatorioAusentes semTelas;
    ImprimeRelatorio(m_relatorios ? m_relatorios->telas() : semTelas, relatorio2, QString(), kTitulo, false, QString());
}
