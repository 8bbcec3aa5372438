/*
 * Holds the module's three database connections and the queries that run on the first of them, and
 * saves, copies and looks up data through them. Where a connection points is settled at connect
 * time by its before-connect handler, which takes the path from the main data module if there is
 * one and otherwise from the INI file. The saving methods share one pattern: apply the pending
 * changes, and on failure drop them from the queries and report an error with the credentials
 * masked. FCliente is a cached copy of the client row that AtualizaCliente refreshes.
 */
#include "session/DmFD.h"

#include "data/ArquivoIni.h"
#include "data/CadCli.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/DmExer.h"
#include "data/Exception.h"
#include "data/FimPrograma.h"
#include "data/GravacaoCache.h"
#include "data/Mensagem.h"
#include "data/ZOLVCommit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "session/LogDB.h"

#include <QScopeGuard>
#include <QSet>

#include <optional>
#include <vector>

namespace {

const QString kSecao = QStringLiteral("ZOLV");
const QString kBasePCASP = QStringLiteral("TCE_PCASP.FDB");

QString nomeDe(const TFDQuery *q) { return q ? q->objectName() : QString(); }

// Forgets the pending changes of every open query that still has them.
void cancelaTodas(const QList<TFDQuery *> &queries)
{
    // Null and closed queries are passed over, so a caller can hand in its list as it is.
    for (TFDQuery *q : queries)
        if (q && q->isActive() && q->updatesPending())
            q->cancelUpdates();
}

// A failure counted by the apply: the first refused row's own text.
QString primeiroErro(const platform::ApplyResult &r)
{
    return r.errors.isEmpty() ? QString() : r.errors.first().message;
}

// The server part of a reference-database string "server/port:path" or "server:path":
// server, port (empty when none) and path. A bare path has neither server nor port.
struct PartesBanco
{
    QString servidor, porta, banco;
};

// "srv/3050:/dados/X.FDB" gives server "srv", port "3050" and path "/dados/X.FDB". With no ':' or
// with one in first place, the whole text is the path.
PartesBanco partesBanco(const QString &texto)
{
    PartesBanco p;
    const qsizetype dois = texto.indexOf(QLatin1Char(':'));
    if (dois <= 0) {
        p.banco = texto;
        return p;
    }
    // The port ends at the ':' (slashes of the path after it are not the port's).
    const QString antes = texto.left(dois);
    p.banco = texto.mid(dois + 1);
    const qsizetype barra = antes.indexOf(QLatin1Char('/'));
    p.servidor = barra < 0 ? antes : antes.left(barra);
    p.porta = barra < 0 ? QString() : antes.mid(barra + 1);
    return p;
}

// The queries of this module, as its connection's options make them: no client-side
// check of required or read-only fields (the database decides), and columns of the same
// name kept apart, the later ones called NAME_1, NAME_2, ... (the entity header reads the
// register's CLNT1 before the entity row's own).
class TFDQueryFD final : public TFDQuery
{
public:
    using TFDQuery::TFDQuery;

protected:
    void doInitFieldDefs(QList<platform::FieldDef> &defs) override
    {
        // The base class fills the list first; the loop then only adjusts what it found.
        TFDQuery::doInitFieldDefs(defs);
        QSet<QString> vistos;
        for (platform::FieldDef &d : defs) {
            d.required = false;
            d.readOnly = false;
            QString nome = d.name;
            // The number is tried on the column's own name until one is free, without regard to
            // case: NOME, Nome, NOME become NOME, Nome_1, NOME_2.
            for (int n = 1; vistos.contains(nome.toUpper()); ++n)
                nome = d.name + QLatin1Char('_') + QString::number(n);
            d.name = nome;
            vistos.insert(nome.toUpper());
        }
    }
};

} // namespace

TDmFD::TDmFD(TContexto &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("DmFD"));
    FBDriverLinkVendorLib = m_ctx.pastaPrograma() + m_ctx.bibliotecaCliente();
    // The connections get a pointer to the context's flags, so the context has to outlive this
    // module.
    for (TFDConnection *c : {&FDCnx, &FDCnxAnt, &FDCnxTcePcasp})
        c->setInterceptFlags(&m_ctx.interceptFlags);

    // The handlers run at each connect, not here. The first two connections share the
    // after-connect step; the third has none, so no log session is started on it.
    FDCnx.setBeforeConnect([this](TFDConnection &c) { FDCnxBeforeConnect(c); });
    FDCnx.addAfterConnect([this](TFDConnection &c) { FDCnxAfterConnect(c); });
    FDCnxAnt.setBeforeConnect([this](TFDConnection &c) { FDCnxAntBeforeConnect(c); });
    FDCnxAnt.addAfterConnect([this](TFDConnection &c) { FDCnxAfterConnect(c); });
    FDCnxTcePcasp.setBeforeConnect([this](TFDConnection &c) { FDCnxTcePcaspBeforeConnect(c); });

    // The object name is more than a label: salvaUma puts it at the start of its error messages.
    auto cria = [this](const char *nome, const QString &sql) {
        TFDQuery *q = new TFDQueryFD(&FDCnx, this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setCommandText(sql);
        return q;
    };
    QRATUALIZA = cria("QRATUALIZA", QString());
    qryAux = cria("qryAux", QString());
    // The left join keeps the CADCLI row when no entity matches; the T columns are then null.
    // END_CGC is also null when either the address or the CGC is, since joining text with null
    // gives null.
    cdsCliente = cria("cdsCliente",
                      QStringLiteral("SELECT T.NOME AS CLNT1, T.ENDERECO AS ENDERE, T.CGC, CADCLI.*, "
                                     "T.NOME AS ENTIDADENOME, T.ENDERECO, T.BAIRRO, "
                                     "T.ENDERECO || '     -     CNPJ:' || T.CGC AS END_CGC, "
                                     "'Orçamento Programa     -     Exercício de  ' || CADCLI.MEXER AS ANO, "
                                     "T.TIPO "
                                     "FROM CADCLI LEFT JOIN TABEMPRESA T ON T.EMPRESA = CAST(:EMPRESA AS INTEGER)"));
    cdsEmpresa
        = cria("cdsEmpresa", QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = CAST(:EMPRESA AS INTEGER)"));
    cdsLogo = cria("cdsLogo", QStringLiteral("SELECT FIRST 1 * FROM LOGO WHERE EMPRESA = CAST(:EMPRESA AS INTEGER)"));
    // CADCLI_EMPRESA comes back null when no CADCLI row has the entity's DB, which tells that case
    // from an entity that does not exist, where there is no row at all.
    FDQryTabEmpresaCadCli_consulta
        = cria("FDQryTabEmpresaCadCli_consulta",
               QStringLiteral("SELECT T.DB, T.EMPRESA, T.NOME, T.TIPO, C.EMPRESA AS CADCLI_EMPRESA "
                              "FROM TABEMPRESA T LEFT JOIN CADCLI C ON C.DB = T.DB "
                              "WHERE T.EMPRESA = CAST(:PRM_EMPRESA AS INTEGER) AND T.DB = CAST(:PRM_DB AS INTEGER)"));
}

// Left to QObject, the child queries would be deleted only after the member connections were gone,
// hence the explicit deletes. An exception must not leave a destructor, so a failing close is
// swallowed and the next connection still gets closed.
TDmFD::~TDmFD()
{
    // The queries go before the connections they run on.
    for (TFDQuery *q : {QRATUALIZA, qryAux, cdsCliente, cdsEmpresa, cdsLogo, FDQryTabEmpresaCadCli_consulta})
        delete q;
    for (TFDConnection *c : {&FDCnx, &FDCnxAnt, &FDCnxTcePcasp}) {
        try {
            c->close();
        } catch (...) { }
    }
}

// The queries stay owned by this module; the list only lends their pointers under the names the
// reports use.
QList<TPipelineFD> TDmFD::pipelines() const
{
    return {{QStringLiteral("ppCliente"), cdsCliente},
            {QStringLiteral("ppEmpresa"), cdsEmpresa},
            {QStringLiteral("ppLogo"), cdsLogo}};
}

// The file is looked up again at each call, so a changed INI takes effect at the next read. When
// the search finds none, the plain file name in the same folder is used.
QString TDmFD::chave(const QString &nome, const QString &padrao) const
{
    const QString pasta = RetornaDiretorioIni(m_ctx, QStringLiteral("ZOLV.INI"), false);
    QString arquivo = data::localizaArquivo(pasta, QStringLiteral("Zolv.ini"));
    if (arquivo.isEmpty())
        arquivo = pasta + QStringLiteral("Zolv.ini");
    return data::lerChaveIni(arquivo, kSecao, nome, padrao);
}

// For 2024, server "srv" and folder "D:\Dados\" this gives "srv:D:\Dados\ARQ2024\ZOLV2024.FDB";
// with no server and folder "/dados/" it gives "/dados/ARQ2024/ZOLV2024.FDB". The configured
// folder has to end in its own separator, because "ARQ" is joined straight to it.
QString TDmFD::caminhoComposto(int ano) const
{
    const QString servidor = chave(QStringLiteral("Servidor")).trimmed();
    const QString pasta = chave(QStringLiteral("Caminho_Base_Dados"));
    const QString exercicio = QString::number(ano);
    // On a server the separator is the server's; the workstation's own files use "/".
    const QString separador
        = servidor.isEmpty()
                  || chave(QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS")).trimmed().toUpper()
                         == QLatin1String("LINUX")
              ? QStringLiteral("/")
              : QStringLiteral("\\");
    const QString arquivo = pasta + QStringLiteral("ARQ") + exercicio + separador + QStringLiteral("ZOLV") + exercicio
                            + QStringLiteral(".FDB");
    return servidor.isEmpty() ? arquivo : servidor + QLatin1Char(':') + arquivo;
}

void TDmFD::FDCnxBeforeConnect(TFDConnection &sender)
{
    QString caminho;
    if (Tdm *dm = m_ctx.dmOuNulo()) {
        try {
            // The main connection is brought up first and its path read after that, so both
            // connections end up on the same database.
            dm->Conexao.ensureConnected();
        } catch (const EFimPrograma &) {
            // This one must get past the catch-all below, which would otherwise swallow the
            // request to end the program.
            throw;
        } catch (...) {
            // The path below still says where the exercise is.
        }
        caminho = dm->Conexao.params().database;
    }
    if (caminho.isEmpty())
        caminho = caminhoComposto(data::lerInteiro(chave(QStringLiteral("Ano"))));
    platform::db::ConnectionParams p = data::parametrosConexao(caminho, m_ctx.pastaPrograma());
    // The parameters are built anew from the path; the lock timeout is carried over by hand
    // because it would be lost with the old ones.
    p.lockTimeoutSeconds = sender.params().lockTimeoutSeconds;
    sender.setParams(p);
}

void TDmFD::FDCnxAntBeforeConnect(TFDConnection &sender)
{
    QString caminho;
    // With the tag at 1 the path already set on the connection is kept, as AbreConexaoAnoAnterior
    // needs. Otherwise the main module's previous-year path is read as it stands, without
    // connecting it.
    if (FDCnxAntTag == 1)
        caminho = sender.params().database;
    else if (Tdm *dm = m_ctx.dmOuNulo())
        caminho = dm->ConexaoAnt.params().database;
    if (caminho.isEmpty())
        caminho = caminhoComposto(data::lerInteiro(chave(QStringLiteral("Ano"))) - 1);
    platform::db::ConnectionParams p = data::parametrosConexao(caminho, m_ctx.pastaPrograma());
    p.lockTimeoutSeconds = sender.params().lockTimeoutSeconds;
    sender.setParams(p);
}

void TDmFD::FDCnxTcePcaspBeforeConnect(TFDConnection &sender)
{
    Tdm *dm = m_ctx.dmOuNulo();
    QString origem = dm ? dm->ConexaoPCASP.params().database : QString();
    // Before the main module's reference connection first connected: where it connects.
    if (origem.isEmpty())
        origem = RetornaCaminho(m_ctx, QStringLiteral("TB")) + kBasePCASP;
    // The text is taken apart and put together again, with the port's slash written only when
    // there is a port: "srv/3050:path" or "srv:path".
    const PartesBanco partes = partesBanco(origem);
    // Starts from the connection's own parameters, so whatever is not replaced below stays as it
    // was.
    platform::db::ConnectionParams p = sender.params();
    p.database = partes.servidor.isEmpty()
                     ? partes.banco
                     : partes.servidor + (partes.porta.isEmpty() ? QString() : QLatin1Char('/') + partes.porta)
                           + QLatin1Char(':') + partes.banco;
    // The account is the main connection's once that has a user, else the one parametrosConexao
    // supplies.
    const platform::db::ConnectionParams conta = dm && !dm->Conexao.params().user.isEmpty()
                                                     ? dm->Conexao.params()
                                                     : data::parametrosConexao(QString(), m_ctx.pastaPrograma());
    p.user = conta.user;
    p.password = conta.password;
    sender.setParams(p);
}

void TDmFD::FDCnxAfterConnect(TFDConnection &sender)
{
    // This stands outside the try: a failure here reaches whoever is connecting, unlike one in the
    // logging below.
    if (Tdm *dm = m_ctx.dmOuNulo(); dm && dm->CadCli)
        dm->CadCli->setContextoDB(sender);
    try {
        std::shared_ptr<ILogDB> log = TLogDB::GetInstance(&sender);
        log->iniciaLog();
        log->logNomeUsuarioZOLV(m_ctx.sessao().vZOLV_Usuario);
    } catch (...) {
        // The audit session is a courtesy to the database's logging: the connection serves without it.
    }
}

QString TDmFD::textoLugar()
{
    return QStringLiteral("<b>Lugar</b>: Classe %1 \r<b>Método:</b> %2\r<b>Descrição do Erro:</b> \r")
        .arg(QStringLiteral("TDmFD"), QStringLiteral("SalvarQuery"));
}

// Saves the queries as a group. False means that rows were refused, an exception that the save
// itself broke down; in both cases the pending changes of the whole list are dropped, so the
// caller cannot simply try again with the same edits. Null entries are skipped and ApplyUpdates
// has no effect.
bool TDmFD::SalvarQuery(TFDConnection &Conexao, const QList<TFDQuery *> &Querys, int ApplyUpdates)
{
    Q_UNUSED(ApplyUpdates);
    std::vector<platform::DataSet *> dados;
    for (TFDQuery *q : Querys)
        if (q)
            dados.push_back(q);
    try {
        const platform::ApplyResult r = data::gravaAlteracoes(Conexao, dados);
        if (r.ok())
            return true;
        cancelaTodas(Querys);
        return false;
    } catch (const std::exception &e) {
        // The save's transaction is rolled back by now.
        cancelaTodas(Querys);
        throw data::EDatabaseError(textoLugar() + mascaraCredenciais(data::textoErro(e), Conexao.params()));
    }
}

// Saves one query and throws on failure. A transaction already open on the connection is used as
// it is, and the commit or rollback after the apply ends it, together with whatever the caller did
// in it before. With nothing pending such a transaction is left open.
void TDmFD::salvaUma(TFDQuery *pQuery, int pApplyUpdates)
{
    Q_UNUSED(pApplyUpdates);
    if (!pQuery)
        throw data::EDatabaseError(QStringLiteral("Consulta não informada para gravação."));
    const QString nome = nomeDe(pQuery);
    TFDConnection *conexao = pQuery->fdConnection();
    if (!conexao)
        throw data::EDatabaseError(QStringLiteral("%1: Conexão não foi definida").arg(nome));
    // Remembers who started the transaction, so that the early exit ends only one begun here.
    bool iniciada = false;
    try {
        if (!conexao->inTransaction()) {
            conexao->startTransaction();
            iniciada = true;
        }
    } catch (const std::exception &e) {
        throw data::EDatabaseError(
            QStringLiteral("%1 - Connection: %2").arg(nome, mascaraCredenciais(data::textoErro(e), conexao->params())));
    }
    if (!pQuery->updatesPending()) {
        // Nothing to write: the transaction started for it ends without committing anything.
        if (iniciada) {
            try {
                conexao->rollback();
            } catch (...) { }
        }
        return;
    }
    try {
        const platform::ApplyResult r = pQuery->applyUpdates(*conexao->activeTransaction());
        // Refused rows do not throw by themselves. Raising them here sends them through the catch
        // below, which puts the name in front once more: "qryAux: qryAux(2) - ApplyUpdates: Erro:
        // ..." for two refused rows.
        if (!r.ok())
            throw data::EDatabaseError(QStringLiteral("%1(%2) - ApplyUpdates: Erro: ").arg(nome).arg(r.failed)
                                       + primeiroErro(r));
        conexao->commit();
        // The change log is merged only after the commit; until then the changes still count as
        // pending and can be cancelled.
        pQuery->mergeChangeLog();
    } catch (const std::exception &e) {
        pQuery->cancelUpdates();
        // A failing rollback is ignored so that the first error is the one reported.
        try {
            if (conexao->inTransaction())
                conexao->rollback();
        } catch (...) { }
        throw data::EDatabaseError(
            QStringLiteral("%1: %2").arg(nome, mascaraCredenciais(data::textoErro(e), conexao->params())));
    }
}

// With pSilent a failure is told only by the false result; the message is lost and the query's
// changes are already cancelled.
bool TDmFD::SalvarQuery(TFDQuery *pQuery, int pApplyUpdates, bool pSilent)
{
    try {
        salvaUma(pQuery, pApplyUpdates);
        return true;
    } catch (...) {
        if (!pSilent)
            throw;
        return false;
    }
}

// Each query is saved and committed on its own, so a failure in the third leaves the first two in
// the database. Silent, the loop goes on to the remaining queries and returns false at the end;
// otherwise the first error stops it. A null entry counts as a failure here, unlike in the
// overload that takes a connection.
bool TDmFD::SalvarQuery(const QList<TFDQuery *> &pQuerys, int pApplyUpdates, bool pSilent)
{
    bool todas = true;
    try {
        for (TFDQuery *q : pQuerys)
            if (!SalvarQuery(q, pApplyUpdates, pSilent))
                todas = false;
    } catch (...) {
        if (!pSilent)
            throw;
        return false;
    }
    return todas;
}

// Hands the queries as plain data sets to a new TZOLVCommit, which does the saving; neither
// salvaUma nor the group save above takes part.
bool TDmFD::SalvarFDQuery(const QList<TFDQuery *> &pQuerys, bool pSilent)
{
    QList<platform::DataSet *> dados;
    for (TFDQuery *q : pQuerys)
        dados << q;
    return TZOLVCommit::New()->SalvarQuery(dados, pSilent);
}

// Runs one command on a connection of its own and commits it at once. It stands apart from a
// transaction open on FDCnx: it does not see that one's uncommitted changes, and a later rollback
// there does not undo it.
void TDmFD::ExecDireto(const QString &Comando, bool gLog)
{
    Q_UNUSED(gLog);
    platform::db::ConnectionParams p = FDCnx.params();
    if (p.database.isEmpty()) {
        // FDCnx never connected yet: the parameters its connect would take.
        TFDConnection molde;
        // This connection is never opened; it only collects the parameters the handler sets.
        FDCnxBeforeConnect(molde);
        p = molde.params();
    }
    platform::db::Connection conexao(p);
    // Declared outside the try so that the catch can roll it back, and after the connection so
    // that it is destroyed before it. It stays empty if the open fails.
    std::optional<platform::db::Transaction> transacao;
    try {
        conexao.open();
        transacao.emplace(conexao);
        conexao.executeImmediate(Comando, &*transacao);
        transacao->commit();
    } catch (const std::exception &e) {
        try {
            if (transacao && transacao->isActive())
                transacao->rollback();
        } catch (...) { }
        throw data::EDatabaseError(mascaraCredenciais(data::textoErro(e), p));
    }
}

// Points FDCnxAnt at another year's file, "ZOLV2023.FDB" for "2023", and opens it. The path is
// tested first, so when the test fails the connection keeps its state and false is returned. An
// error in the open itself is thrown.
bool TDmFD::AbreConexaoAnoAnterior(const QString &AnoANT, const QString &PathAnoANT, bool MostraMSG)
{
    Q_UNUSED(MostraMSG);
    const QString arquivo = QStringLiteral("ZOLV") + AnoANT + QStringLiteral(".FDB");
    if (!TestaConexaoCaminho(m_ctx, arquivo, QStringLiteral("DA") + PathAnoANT))
        return false;
    // Closed first, so that the open below really connects again and passes through the
    // before-connect handler with the new path.
    FDCnxAnt.close();
    platform::db::ConnectionParams p = FDCnxAnt.params();
    p.database = RetornaCaminho(m_ctx, QStringLiteral("BA") + PathAnoANT) + arquivo;
    FDCnxAnt.setParams(p);
    // Only this connect takes the database given here; a later one takes the main module's again.
    FDCnxAntTag = 1;
    // The guard resets the tag even when the open throws; a tag left at 1 would tie later connects
    // to this path.
    const auto volta = qScopeGuard([this] { FDCnxAntTag = 0; });
    FDCnxAnt.open();
    return true;
}

// Refreshes FCliente from the CADCLI row. Columns that are absent or null, and a query without
// rows, leave the former values in place. An error in opening the query goes to the caller before
// anything is changed.
void TDmFD::AtualizaCliente()
{
    std::unique_ptr<TFDQuery> q = CriaFDQuery();
    Tdm *dm = m_ctx.dmOuNulo();
    // The session's entity row in a database of several entities.
    const QString filtro
        = dm && dm->CadCli ? dm->CadCli->FiltraDB(QStringLiteral("C"), QStringLiteral("WHERE")) : QString();
    q->setCommandText(
        QStringLiteral("SELECT C.*, (SELECT FIRST 1 V.NROSCRIPT FROM VERSAO V) AS NROSCRIPT FROM CADCLI C") + filtro);
    q->open();
    // The work is done on a copy, and FCliente is replaced in one step at the end.
    TCliente c = FCliente;
    struct Campo
    {
        const char *nome;
        QString *texto;
        int *inteiro;
    };
    // Each entry has just one of its two pointers set, and that choice decides between text and
    // integer handling below.
    const Campo campos[] = {
        {"CGC", &c.CGC, nullptr},     {"CLNT1", &c.CLNT1, nullptr},     {"CLNT2", &c.CLNT2, nullptr},
        {"CLNT3", &c.CLNT3, nullptr}, {"CID", &c.CID, nullptr},         {"ENDERE", &c.ENDERE, nullptr},
        {"MEXER", &c.MEXER, nullptr}, {"EMPRESA", nullptr, &c.EMPRESA}, {"NROSCRIPT", nullptr, &c.NROSCRIPT},
    };
    for (const Campo &campo : campos) {
        const QString nome = QString::fromLatin1(campo.nome);
        // The try is inside the loop so that one bad column costs one message and the others are
        // still read.
        try {
            if (!q->hasField(nome) || q->isEmpty())
                continue;
            const QVariant v = q->value(nome);
            if (v.isNull())
                continue;
            if (campo.texto) {
                *campo.texto = v.toString();
            } else {
                bool ok = false;
                // Going through text accepts " 12 " as 12, while "12a" is refused and the old
                // number stays.
                const int n = v.toString().trimmed().toInt(&ok);
                if (!ok)
                    throw data::EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(v.toString()));
                *campo.inteiro = n;
            }
        } catch (const std::exception &) {
            Mensagem(m_ctx.interacao(), QStringLiteral("Erro ao Preencher Cliente (FireDAC)"), mtInformation);
        }
    }
    FCliente = c;
}

// Module and parameter are compared without regard to case. The default is returned for no match
// and also for several; a single row whose VALOR is null gives an empty text, not the default.
QString TDmFD::BuscaParametro(const QString &pModulo, const QString &pParametro, const QString &pPadrao)
{
    std::unique_ptr<TFDQuery> q = CriaFDQuery();
    q->setCommandText(
        QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE UPPER(MODULO) = UPPER(CAST(:MODULO AS VARCHAR(60))) "
                       "AND UPPER(PARAMETRO) = UPPER(CAST(:PARAMETRO AS VARCHAR(100)))"));
    q->setParam(QStringLiteral("MODULO"), pModulo);
    q->setParam(QStringLiteral("PARAMETRO"), pParametro);
    q->open();
    if (q->recordCount() != 1)
        return pPadrao;
    q->first();
    return q->value(QStringLiteral("VALOR")).toString();
}

// Rebuilds pTo with the columns and rows of pFrom. A closed source is opened and stays open. False
// covers every failure, and pTo may by then be closed or hold only part of the structure.
bool TDmFD::CopyData(platform::DataSet &pFrom, platform::DataSet &pTo)
{
    // Copying onto itself would close the source and clear its fields before they were read.
    if (&pFrom == &pTo)
        return false;
    try {
        if (!pFrom.isActive())
            pFrom.open();
        if (pTo.isActive())
            pTo.close();
        pFrom.checkBrowseMode();
        // The order matters: the old fields go, the source's are added, the data set is created
        // from them, and only then are there columns for the rows.
        pTo.clearFields();
        for (platform::FieldDef def : pFrom.fieldDefs()) {
            // The copy holds every value the source shows, computed columns included.
            def.readOnly = false;
            pTo.addField(def);
        }
        pTo.createDataSet();
        pTo.appendFrom(pFrom);
        if (!pTo.isActive())
            pTo.open();
        return true;
    } catch (...) {
        return false;
    }
}

// The caller owns the query and must let go of it before this module ends, since it runs on the
// module's FDCnx. It has no object name until the caller sets one.
std::unique_ptr<TFDQuery> TDmFD::CriaFDQuery() { return std::make_unique<TFDQueryFD>(&FDCnx); }
