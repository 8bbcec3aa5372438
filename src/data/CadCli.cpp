/*
 * Keeps the CADCLI row of one entity, its lock fields and the CONFIG_ZOLV parameters, read through
 * a connection it does not own. refreshConnection sets the entity, opens the connection, sends the
 * entity to the session and loads the row once. The statements built with FiltraDB are limited to
 * the entity only when EstruturaDB finds a database new enough to have the DB column; on an older
 * one the filter vanishes. Parameters load on the first RETORNA_PARAMETRO and are dropped by
 * FECHA_CDS_PARAMETRO.
 */
#include "data/CadCli.h"

#include "data/Exception.h"
#include "data/FDConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <stdexcept>

namespace {

// Databases from this script number on carry the entity column DB.
constexpr int kScriptEstruturaDB = 15343;

// Table, column and the command that creates the column when it is missing. atualizaEstrutura
// compares names with the database's own catalogue, which holds unquoted names in capitals, so
// they are written in capitals here.
const TCadCli::ColunaObrigatoria kColunas[] = {
    {"CADCLI", "EST", "ALTER TABLE CADCLI ADD EST VARCHAR(2)"},
    {"CADCLI", "MEXER", "ALTER TABLE CADCLI ADD MEXER VARCHAR(4)"},
    {"CADCLI", "CGC", "ALTER TABLE CADCLI ADD CGC VARCHAR(18)"},
    {"CADCLI", "CLNT1", "ALTER TABLE CADCLI ADD CLNT1 VARCHAR(80)"},
    {"CADCLI", "CONTROLE_RESERVA", "ALTER TABLE CADCLI ADD CONTROLE_RESERVA VARCHAR(1)"},
    {"CADCLI", "CID", "ALTER TABLE CADCLI ADD CID VARCHAR(30)"},
    {"CADCLI", "SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)"},
    {"CADCLI", "CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER"},
    {"CADCLI", "PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"},
    {"CADCLI", "CARREGA_XML", "ALTER TABLE CADCLI ADD CARREGA_XML VARCHAR(1)"},
    {"CADCLI", "EMPRESA", "ALTER TABLE CADCLI ADD EMPRESA INTEGER"},
    {"TABEMPRESA", "TIPO", "ALTER TABLE TABEMPRESA ADD TIPO INTEGER"},
};

// A null column and a missing row both become an empty string, so callers need not tell them
// apart.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Only a capital S counts as yes; null, empty and a small s are no.
bool sim(const QVariant &v) { return texto(v) == QLatin1String("S"); }

} // namespace

const TCadCli::ColunaObrigatoria *TCadCli::colunasObrigatorias(int *count)
{
    *count = int(std::size(kColunas));
    return kColunas;
}

TCadCli::TCadCli(TFDConnection &_Conexao, int _db)
    : FConexao(&_Conexao)
    , FDB(_db)
{
    // The callback is registered before refreshConnection opens the connection, so that this first
    // connect already sends the entity to the session.
    watchConnection(_Conexao);
    refreshConnection(_db);
}

TCadCli::~TCadCli()
{
    // The callbacks hold this object's address, so they must go before it does. The entity context
    // is cleared only where it is still this object; another one may have taken its place.
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        it.key()->removeAfterConnect(it.value());
        if (it.key()->entityContext() == this)
            it.key()->setEntityContext(nullptr);
    }
}

void TCadCli::watchConnection(TFDConnection &_Conexao)
{
    if (m_watched.contains(&_Conexao))
        return;
    // The value returned is kept as the handle for removing the callback later. Watching a
    // connection twice would lose the first handle, hence the check above.
    m_watched.insert(&_Conexao, _Conexao.addAfterConnect([this](TFDConnection &c) { setContextoDB(c); }));
    _Conexao.setEntityContext(this);
}

// Has to be called before a watched connection is destroyed: m_watched holds its bare address, and
// the destructor goes through it. A connection that is not watched is ignored.
void TCadCli::unwatchConnection(TFDConnection &_Conexao)
{
    const auto it = m_watched.find(&_Conexao);
    if (it == m_watched.end())
        return;
    _Conexao.removeAfterConnect(it.value());
    if (_Conexao.entityContext() == this)
        _Conexao.setEntityContext(nullptr);
    m_watched.erase(it);
}

void TCadCli::refreshConnection(int _db)
{
    // Another entity makes the loaded row stale. With the same number CarregaCadCli returns early
    // and the values stay.
    if (_db != FDB)
        FAtualizado = false;
    // Set before the connection opens, because the connect callback sends FDB.
    FDB = _db;
    // A negative number means no entity: the connection is not opened for it, though one already
    // open is still used below.
    if (_db < 0)
        vNROSCRIPT = -1; // the structure is asked again on its next use
    else
        FConexao->ensureConnected();
    if (FConexao->connected()) {
        // Sent here as well, since a connection that was already open fires no connect callback.
        setContextoDB(*FConexao);
        CarregaCadCli();
    }
}

void TCadCli::setContextoDB(TFDConnection &_Conexao)
{
    if (!_Conexao.connected())
        return;
    try {
        _Conexao.execSQL(
            QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:NOME, :VALOR)"),
            {{QStringLiteral("NOME"), QStringLiteral("_DB")}, {QStringLiteral("VALOR"), QString::number(FDB)}});
    } catch (const std::exception &) {
        // A database without the procedure simply has no session entity.
    }
}

// Builds the condition on the DB column. Entity 3 with alias CC and connector WHERE gives "WHERE
// CC.DB = 3" between blanks, so it can be glued to a statement. A negative entity gives nothing,
// not even the connector, which leaves the statement valid without a filter.
QString TCadCli::filtroDB(int db, const QString &alias, const QString &connector)
{
    if (db < 0)
        return {};
    QString s = QStringLiteral(" ");
    const QString tp = connector.trimmed();
    if (!tp.isEmpty())
        s += QLatin1Char(' ') + tp + QLatin1Char(' ');
    const QString a = alias.trimmed();
    if (!a.isEmpty())
        s += a + QLatin1Char('.');
    s += QStringLiteral("DB = ") + QString::number(db) + QLatin1Char(' ');
    return s;
}

// The first use on a connection may run a query, because DB() asks the database for its script
// number.
QString TCadCli::FiltraDB(const QString &ALIAS, const QString &TPFILTRO) { return filtroDB(DB(), ALIAS, TPFILTRO); }

QString TCadCli::sqlCadCli(const QString &columns)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM CADCLI")
           + FiltraDB(QString(), QStringLiteral("WHERE"));
}

bool TCadCli::EstruturaDB()
{
    // A script number already read is not asked for again. While disconnected the last answer is
    // repeated.
    if (!FConexao->connected() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    auto q = FConexao->query(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    q.exec();
    // With no row in VERSAO the number stays negative, so the next call asks again; a null number
    // counts as 0 and is kept.
    if (q.next()) {
        vNROSCRIPT = q.value(0).toInt();
        // The comparison is strict: 15343 gives false and 15344 gives true.
        FEstruturaDB = vNROSCRIPT > kScriptEstruturaDB;
    }
    q.close();
    return FEstruturaDB;
}

// The entity usable in a filter: -1 on a database without the column, which makes filtroDB return
// an empty text.
int TCadCli::DB() { return EstruturaDB() ? FDB : -1; }

void TCadCli::atualizaEstrutura()
{
    // One guarded block: the first failure ends it, the load goes on.
    try {
        // The columns the tables have, read at once: one statement in place of one per pair.
        QStringList tabelas;
        for (const auto &c : kColunas)
            if (!tabelas.contains(QString::fromLatin1(c.tabela)))
                tabelas << QString::fromLatin1(c.tabela);
        // One marker per distinct table. The two tables listed give ":T0, :T1", filled by the same
        // index further down.
        QStringList marcadores;
        for (int i = 0; i < tabelas.size(); ++i)
            marcadores << QStringLiteral(":T%1").arg(i);
        // Firebird's catalogue pads names with blanks to a fixed width; without TRIM the keys
        // compared below would not match.
        auto probe = FConexao->query(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM "
                                                    "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN (")
                                     + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (int i = 0; i < tabelas.size(); ++i)
            probe.setParam(QStringLiteral("T%1").arg(i), tabelas.at(i));
        probe.exec();
        QSet<QString> existentes;
        // The key is table and column joined by a dot, such as CADCLI.EST, built the same way in
        // the loop over kColunas.
        while (probe.next())
            existentes.insert(probe.asString(0) + QLatin1Char('.') + probe.asString(1));
        probe.close();
        bool alterou = false;
        for (const auto &c : kColunas) {
            if (existentes.contains(QString::fromLatin1(c.tabela) + QLatin1Char('.') + QString::fromLatin1(c.coluna)))
                continue;
            // DDL in a transaction of its own, so the caller's work is not committed.
            FConexao->connection().executeImmediate(QString::fromLatin1(c.comando));
            alterou = true;
        }
        // Statements prepared before the change still describe the old tables, so they are dropped
        // and prepared again on their next use.
        if (alterou)
            FConexao->connection().clearStatementCache();
    } catch (const std::exception &) { }
}

// Loads the row once; FAtualizado holds until refreshConnection gets another entity. Without a
// connection nothing changes, and a later call can still load.
void TCadCli::CarregaCadCli()
{
    if (!FConexao->connected() || FAtualizado)
        return;
    // The parameters in memory may belong to the previous entity, so they are closed with its row.
    FECHA_CDS_PARAMETRO();
    // Must come before the query, which names columns an older database may not have until they
    // are added here.
    atualizaEstrutura();

    auto q = FConexao->query(
        QStringLiteral("SELECT CC.EST, CC.MEXER, CC.CGC, CC.SEMXML, CC.CLNT1, CC.CICLO_PPA, CC.CONTROLE_RESERVA, "
                       "CC.CID, CC.ENDERE, CC.PCASP, CC.CIDADE_IBGE, CC.CARREGA_XML, CC.EMPRESA, CC.ORDCRE "
                       "FROM CADCLI CC")
        + FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    q.exec();
    const bool row = q.next();
    // Set only after the query has run: if it raises, the next call tries again. A table with no
    // row for the entity counts as loaded.
    FAtualizado = true;
    // Without a row it gives a null value, so texts become empty, flags false and the PPA cycle 0,
    // and nothing of the previous entity remains.
    auto v = [&](const char *name) { return row ? q.value(QString::fromLatin1(name)) : QVariant(); };
    FEstado = texto(v("EST"));
    FExercicio = texto(v("MEXER"));
    FCNPJ = texto(v("CGC"));
    FSEMXML = sim(v("SEMXML"));
    FCLNT1 = texto(v("CLNT1"));
    FCicloPPA = v("CICLO_PPA").toInt();
    FCONTROLE_RESERVA = sim(v("CONTROLE_RESERVA"));
    FCidade = texto(v("CID"));
    FENDERECO = texto(v("ENDERE"));
    FPCASP = sim(v("PCASP"));
    FCidade_IBGE = texto(v("CIDADE_IBGE"));
    FCarregaXML = sim(v("CARREGA_XML"));
    FOrdcre = sim(v("ORDCRE"));
    q.close();
}

// Runs a query and returns one column of its first row. With no row the result is an invalid
// QVariant, which texto turns into an empty string.
QVariant TCadCli::leValor(const QString &sql, const QString &coluna)
{
    auto q = FConexao->query(sql);
    q.exec();
    QVariant v;
    if (q.next())
        v = q.value(coluna);
    q.close();
    return v;
}

QString TCadCli::Empresa()
{
    if (!FConexao->connected())
        return {};
    return texto(leValor(QStringLiteral("select empresa from cadcli ")
                             + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                         QStringLiteral("empresa")));
}

QString TCadCli::EmpresaTipo()
{
    if (!FConexao->connected())
        return {};
    // The connector is AND because the filter continues the join's ON condition. On a database
    // without the DB column it vanishes and the join stands alone.
    return texto(leValor(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ")
                             + FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
                         QStringLiteral("Tipo")));
}

QString TCadCli::CHAVE()
{
    if (!FConexao->connected())
        return {};
    return texto(leValor(QStringLiteral("select CHAVE FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                         QStringLiteral("CHAVE")));
}

bool TCadCli::Implantado()
{
    if (!FConexao->connected())
        return false;
    // NULLIF turns an empty orcamento into null and COALESCE turns null into IMPLANTADO, so an
    // empty or null column gives true, and so does one holding that very word. A missing row gives
    // an empty text and therefore false.
    return texto(leValor(QStringLiteral("select coalesce(NULLIF(orcamento,''), 'IMPLANTADO') as orcamento from cadcli ")
                             + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                         QStringLiteral("orcamento")))
           == QLatin1String("IMPLANTADO");
}

// Reads one column of the first law of the given type. The column name goes into the SQL text as
// it is, so it must be a constant of the program; the type is bound.
QString TCadCli::leiInicial(const QString &coluna, const QString &tipoLei)
{
    if (!FConexao->connected())
        return {};
    // The filter brings its own WHERE, so the type condition joins with "and" when there is a
    // filter and opens the WHERE itself when there is none.
    const QString filtro = FiltraDB(QStringLiteral("AUTORCAM"), QStringLiteral("WHERE"));
    const QString sql = QStringLiteral("select ") + coluna + QStringLiteral(" from AUTORCAM")
                        + (filtro.isEmpty() ? QStringLiteral(" WHERE ") : filtro + QStringLiteral(" and "))
                        + QStringLiteral("tipolei = :TIPOLEI");
    auto q = FConexao->query(sql);
    q.setParam(QStringLiteral("TIPOLEI"), tipoLei);
    q.exec();
    QString r;
    if (q.next())
        r = texto(q.value(0));
    q.close();
    return r;
}

QString TCadCli::PKLeiPPAInicial() { return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("PPA")); }
QString TCadCli::PKLeiLDOInicial() { return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("LDO")); }
QString TCadCli::LeiPPAInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("PPA")); }
QString TCadCli::LeiLDOInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("LDO")); }
// No law type of its own is known for the annual budget law: it reads the LDO rows.
QString TCadCli::LeiLOAInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("LDO")); }

// Reads the column once and keeps it. A blank value does not count as kept, so the database is
// asked at each call until it holds something; after that the kept value answers until the setter
// changes it.
QString TCadCli::leCampoCache(QString &cache, const QString &coluna)
{
    if (cache.trimmed().isEmpty() && FConexao->connected())
        cache = texto(leValor(QStringLiteral("select ") + coluna + QStringLiteral(" FROM CADCLI ")
                                  + FiltraDB(QString(), QStringLiteral("WHERE")),
                              coluna));
    return cache;
}

QString TCadCli::TRAVA() { return leCampoCache(FTRAVA, QStringLiteral("TRAVA")); }
QString TCadCli::TRAVADIARIO() { return leCampoCache(FTRAVADIARIO, QStringLiteral("TRAVADIARIO")); }

void TCadCli::setTRAVA(const QString &valor)
{
    if (!FConexao->connected())
        return;
    // The database is written first; if that raises, the kept value still matches what is stored.
    // The order in setTRAVADIARIO is the same.
    SetCampo(QStringLiteral("TRAVA"), valor);
    FTRAVA = valor;
}

void TCadCli::setTRAVADIARIO(const QString &valor)
{
    if (!FConexao->connected())
        return;
    SetCampo(QStringLiteral("TRAVADIARIO"), valor);
    FTRAVADIARIO = valor;
}

QString TCadCli::GetCampo(const QString &campo)
{
    if (!FConexao->connected())
        return {};
    // Selects all columns and looks for the field in the result, so an unknown name is met by the
    // message below and not by a raw SQL error. It raises even when the table has no row.
    auto q = FConexao->query(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    q.exec();
    const int idx = q.indexOf(campo);
    if (idx < 0) {
        q.close();
        throw data::Exception(
            QStringLiteral("Campo: ") + campo
            + QStringLiteral(" não encontrado na tabela cadcli.\r\n"
                             "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
    QString r;
    if (q.next())
        r = texto(q.value(idx));
    q.close();
    return r;
}

// Writes one column of the entity's row; without a connection it does nothing. On a database
// without the DB column there is no WHERE, and the update reaches each row of CADCLI.
void TCadCli::SetCampo(const QString &campo, const QString &valor)
{
    if (!FConexao->connected())
        return;
    // The column is named by the program; the value goes in bound.
    auto q = FConexao->query(QStringLiteral("UPDATE CADCLI SET ")
                             + platform::db::quoteIdentifier(campo.trimmed().toUpper()) + QStringLiteral(" = :VALOR")
                             + FiltraDB(QString(), QStringLiteral("WHERE")));
    // An empty text is stored as null, which texto reads back as empty.
    q.setParam(QStringLiteral("VALOR"), valor.isEmpty() ? QVariant() : QVariant(valor));
    q.exec();
    q.close();
}

// Forgets the parameters without reading any; the next RETORNA_PARAMETRO loads them again.
void TCadCli::FECHA_CDS_PARAMETRO()
{
    m_parametrosAbertos = false;
    m_porEmpresa = false;
    m_parametros.clear();
    m_parametrosEmpresa.clear();
}

// Fills two maps: the general values by module and parameter, and the company values by the
// general row's key and the company. Falling back to the older layout leaves only the first.
void TCadCli::carregaParametros()
{
    m_parametros.clear();
    m_parametrosEmpresa.clear();
    m_porEmpresa = true;
    const QString filtro = FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
    auto carrega = [&](const QString &sql, bool comPk) {
        auto q = FConexao->query(sql);
        q.exec();
        QHash<QPair<QString, QString>, Parametro> linhas;
        while (q.next()) {
            const QPair<QString, QString> chave(texto(q.value(QStringLiteral("MODULO"))),
                                                texto(q.value(QStringLiteral("PARAMETRO"))));
            if (linhas.contains(chave))
                continue; // the first row of a key answers, as a locate would
            Parametro p;
            p.pk = comPk ? q.value(QStringLiteral("PK_CONFIG_ZOLV")).toLongLong() : 0;
            p.valor = texto(q.value(QStringLiteral("VALOR"))).trimmed();
            linhas.insert(chave, p);
        }
        // Handed over only after the last row, so a query that fails halfway leaves no partial map
        // behind.
        m_parametros = linhas;
    };
    try {
        carrega(QStringLiteral("SELECT A.PK_CONFIG_ZOLV, A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_ZOLV A ") + filtro,
                true);
    } catch (const platform::db::DbError &) {
        // An older table without its key: general values only.
        carrega(QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_ZOLV A ") + filtro, false);
        m_porEmpresa = false;
    }
    // Set before the company query, whose failure costs only the company values; the general ones
    // stay in use.
    m_parametrosAbertos = true;
    if (!m_porEmpresa)
        return;
    try {
        auto q = FConexao->query(
            QStringLiteral(
                "SELECT A.PK_CONFIG_ZOLV_EMPRESA, A.FK_CONFIG_ZOLV, A.EMPRESA, A.VALOR FROM CONFIG_ZOLV_EMPRESA A "
                "INNER JOIN CONFIG_ZOLV B ON B.PK_CONFIG_ZOLV = A.FK_CONFIG_ZOLV WHERE (COALESCE(B.PARAMETROPOR, '') = 'E') ")
            + FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
        q.exec();
        while (q.next()) {
            const QPair<qint64, qint64> chave(q.value(QStringLiteral("FK_CONFIG_ZOLV")).toLongLong(),
                                              q.value(QStringLiteral("EMPRESA")).toLongLong());
            if (!m_parametrosEmpresa.contains(chave))
                m_parametrosEmpresa.insert(chave, texto(q.value(QStringLiteral("VALOR"))).trimmed());
        }
    } catch (const platform::db::DbError &) {
        // Values read before the failure are discarded, so some parameters do not answer by
        // company while others fall back.
        m_parametrosEmpresa.clear();
        m_porEmpresa = false;
    }
}

// Returns the company's value when there is one, otherwise the general one. An unknown parameter
// gives an empty text, as does a missing connection; module and parameter must match in case.
QString TCadCli::RETORNA_PARAMETRO(const QString &MODULO, const QString &PARAMETRO)
{
    if (!FConexao->connected())
        return {};
    if (!m_parametrosAbertos)
        carregaParametros();
    const auto it = m_parametros.constFind(QPair<QString, QString>(MODULO, PARAMETRO));
    if (it == m_parametros.constEnd())
        return {};
    QString resultado = it->valor;
    // The company code is text. With general key 7 and code " 12 " the pair (7, 12) is looked up;
    // a code that is blank or no number leaves the general value.
    if (m_porEmpresa && !m_codEmpresa.trimmed().isEmpty()) {
        bool ok = false;
        const qint64 empresa = m_codEmpresa.trimmed().toLongLong(&ok);
        if (ok) {
            // A company row wins even when its value is empty, since it is the row's presence that
            // counts.
            const auto e = m_parametrosEmpresa.constFind(QPair<qint64, qint64>(it->pk, empresa));
            if (e != m_parametrosEmpresa.constEnd())
                resultado = e.value();
        }
    }
    return resultado;
}
