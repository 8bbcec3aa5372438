/*
 * Runs scripts, version queries and server services for one database from a shared set of
 * settings. Values placed in _paramsConfig reach the connection through setParamsConfig(), which
 * also splits the database string into server, port and path. SQL goes through m_conn, while
 * services log in separately with host() and a user from _paramsConfig. Failures either become
 * masked text in a pError field with false as the answer, or are thrown again as a masked DbError.
 * The version methods leave their findings in _getParams.
 */
#include "data/FDScripts.h"

#include "data/Contexto.h"
#include "data/Instalacao.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Servico.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Query;
using platform::db::Servico;
using platform::db::Transaction;

TFDScripts::TFDScripts(const QString &pastaPrograma, InicioSessao inicioSessao)
    : m_conn(std::make_unique<Connection>())
    , m_inicioSessao(std::move(inicioSessao))
{
    _paramsConfig.Default_User_Name = data::ajuste(data::Ajuste::AdministradorBanco, pastaPrograma);
    _paramsConfig.Default_Password = data::ajuste(data::Ajuste::SenhaAdministrador, pastaPrograma);
    pExecutorScripts = data::ajuste(data::Ajuste::ExecutorScripts, pastaPrograma);
    // The database string is still empty here, so this call skips the parsing and gives the
    // connection a blank database and user, with pages of 8192. Callers fill _paramsConfig and
    // call setParamsConfig() again.
    setParamsConfig();
}

TFDScripts::TFDScripts(const TContexto &ctx)
    : TFDScripts(ctx.pastaPrograma(), ctx.iniciaSessaoAuditoria)
{ }

TFDScripts::~TFDScripts() = default;

// Must be called after a change to the database string, user, password or page size, or m_conn
// keeps the old values. The services read user and password straight from _paramsConfig, but
// server and path from the members set here.
void TFDScripts::setParamsConfig()
{
    const QString s = _paramsConfig.Server_Port_Database.trimmed();
    if (!s.isEmpty()) {
        const bool barra = s.contains(u'\\');
        const qsizetype dois = s.count(u':');
        const qsizetype primeiro = s.indexOf(u':');
        // A backslash signals a Windows path, whose drive has a colon of its own, so a server
        // prefix then takes two colons. In srv:C:\d\x.fdb the part before the first colon has no
        // slash, giving server srv and database C:\d\x.fdb.
        if (((!barra && dois == 1) || (barra && dois >= 2)) && !s.left(primeiro).contains(u'/')) {
            // server:database, without a port: the port stays as it was.
            m_server = s.left(primeiro).trimmed();
            m_database = s.mid(primeiro + 1).trimmed();
        } else if ((!barra && dois == 1) || (barra && dois >= 2)) {
            // The part before the first colon holds a slash, so it is server/port:
            // srv/3051:C:\d\x.fdb gives server srv, port 3051 and database C:\d\x.fdb.
            const qsizetype b = s.indexOf(u'/');
            m_server = s.left(b < 0 ? 0 : b).trimmed();
            const QString resto = b < 0 ? s : s.mid(b + 1);
            const qsizetype c = resto.indexOf(u':');
            m_port = resto.left(c).trimmed();
            m_database = resto.mid(c + 1).trimmed();
        } else {
            // A plain path such as C:\d\x.fdb has one colon, which belongs to the drive. Server
            // and port keep their current values.
            m_database = s;
        }
    }
    platform::db::ConnectionParams p;
    // The connection gets the whole string, server part included; the split parts serve host() and
    // the service calls.
    p.database = s;
    p.user = _paramsConfig.User_Name;
    p.password = _paramsConfig.Password;
    bool ok = false;
    // The leading zero turns a blank size into 0 instead of a failed conversion, and 4096 into
    // 04096, still read as 4096. Zero and text that is not a number both end as 8192.
    const int page = QString(QStringLiteral("0") + _paramsConfig.PageSize.trimmed()).toInt(&ok);
    p.pageSize = ok && page > 0 ? page : 8192;
    // Closed before the parameters change, so that the next open attaches with the new ones.
    m_conn->close();
    m_conn->setParams(p);
}

QString TFDScripts::host() const
{
    // The initial values give localhost/3050; a blank port leaves the server alone, and a blank
    // server gives an empty text whatever the port.
    if (m_server.trimmed().isEmpty())
        return {};
    return m_port.trimmed().isEmpty() ? m_server : m_server + u'/' + m_port;
}

QString TFDScripts::mascara(const QString &texto) const
{
    QString t = texto;
    // An empty password is skipped because replacing an empty string would put asterisks around
    // every character of the text.
    for (const QString &senha : {_paramsConfig.Password, _paramsConfig.Default_Password})
        if (!senha.isEmpty())
            t.replace(senha, QStringLiteral("*****"));
    return t;
}

void TFDScripts::acrescenta(QString &alvo, const QString &msg)
{
    // Blank messages add no separator, so two errors become "a\rb" with no empty entry between
    // them.
    if (msg.trimmed().isEmpty())
        return;
    if (!alvo.isEmpty())
        alvo += u'\r';
    alvo += msg;
}

void TFDScripts::progresso(QStringList *linhas, bool mostraUsuario, const QString &msg) const
{
    if (!linhas)
        return;
    // Passwords are masked whatever mostraUsuario says; that flag decides only whether the user
    // names stay readable.
    QString t = mascara(msg.trimmed());
    if (t.isEmpty())
        return;
    if (!mostraUsuario)
        for (const QString &u : {_paramsConfig.User_Name, _paramsConfig.Default_User_Name})
            if (!u.isEmpty())
                t.replace(u, QStringLiteral("*****"));
    linhas->append(t);
}

bool TFDScripts::testCnx(bool vMsgError)
{
    // Closing first forces a new attach with the current parameters, instead of reporting on one
    // that was already open. On success the connection stays open, and getVrsDB() and
    // getListaProcessosConectados() go on to use it.
    m_conn->close();
    try {
        m_conn->open();
        return true;
    } catch (const DbError &e) {
        m_conn->close();
        // A new DbError is built so that its message passes through mascara(), while the error
        // codes still reach the caller.
        if (vMsgError)
            throw DbError(mascara(e.message()), e.codes(), e.sqlCode(), e.serverLines());
        return false;
    }
}

void TFDScripts::closeCnx() { m_conn->close(); }

bool TFDScripts::execScripts(const QString &sqls, int nroScript, bool usaTransaction, bool logLigado,
                             const QString &logUsuarioSistema)
{
    // A blank script counts as done: no connection is opened, and pErrorScriptExec keeps its
    // earlier text.
    if (sqls.trimmed().isEmpty())
        return true;
    m_nroScript = nroScript;
    m_script = sqls;
    pErrorScriptExec.clear();
    const QStringList comandos = platform::db::scriptStatements(sqls);
    try {
        if (!m_conn->isOpen())
            m_conn->open();
    } catch (const DbError &e) {
        acrescenta(pErrorScriptExec, mascara(e.message()));
        return false;
    }
    // With no user name and logging on, which are the defaults, there is nothing to set up and the
    // callback is not called.
    if (m_inicioSessao && (!logUsuarioSistema.trimmed().isEmpty() || !logLigado)) {
        try {
            m_inicioSessao(*m_conn, logUsuarioSistema.trimmed(), logLigado);
        } catch (...) {
            // The audit session only labels the work; the script still runs.
        }
    }
    if (usaTransaction) {
        try {
            // The outer try also covers starting the transaction and committing it; such a failure
            // is reported with the script number but no statement number.
            Transaction tra(*m_conn);
            int n = 0;
            for (const QString &c : comandos) {
                ++n;
                try {
                    m_conn->executeImmediate(c, &tra);
                } catch (const DbError &e) {
                    // The first failure undoes the statements before it and ends the run. Counting
                    // starts at 1, so a failure in the third statement reads "comando 3".
                    tra.rollback();
                    // The last two texts go into a single arg() call, so a "%4" inside the SQL
                    // itself is not taken for a placeholder. The statement is cut to 200
                    // characters to keep the message short.
                    acrescenta(pErrorScriptExec, QStringLiteral("Erro script %1: comando %2 (%3): %4")
                                                     .arg(nroScript)
                                                     .arg(n)
                                                     .arg(mascara(c.left(200)), mascara(e.message())));
                    return false;
                }
            }
            tra.commit();
            return true;
        } catch (const DbError &e) {
            acrescenta(pErrorScriptExec, QStringLiteral("Erro script %1: %2").arg(nroScript).arg(mascara(e.message())));
            return false;
        }
    }
    // No rollback here: if the second of three statements fails, the first and third still take
    // effect, one error is listed and the answer is false.
    bool ok = true;
    int n = 0;
    for (const QString &c : comandos) {
        ++n;
        try {
            m_conn->executeImmediate(c);
        } catch (const DbError &e) {
            ok = false;
            acrescenta(pErrorScriptExec, QStringLiteral("Erro script %1: comando %2 (%3): %4")
                                             .arg(nroScript)
                                             .arg(n)
                                             .arg(mascara(c.left(200)), mascara(e.message())));
        }
    }
    return ok;
}

// Opens the connection if needed and leaves it open. It shares pErrorScriptExec with
// execScripts(), so each of the two clears what the other reported.
bool TFDScripts::ExecDireto(const QString &sql)
{
    pErrorScriptExec.clear();
    try {
        if (!m_conn->isOpen())
            m_conn->open();
        m_conn->executeImmediate(sql);
        return true;
    } catch (const DbError &e) {
        acrescenta(pErrorScriptExec, mascara(e.message()));
        return false;
    }
}

namespace {
// Runs a service call, keeping its failure (masked) in the error text; answers success.
template <class F> bool servico(const TFDScripts &s, QString &erros, F &&f)
{
    // Joins messages with '\r' as acrescenta() does, which is private and cannot be called from
    // this free function. Exceptions other than DbError pass through to the caller.
    try {
        f();
        return true;
    } catch (const DbError &e) {
        QString m = s.mascara(e.message());
        if (!erros.isEmpty() && !m.trimmed().isEmpty())
            erros += u'\r';
        erros += m;
        return false;
    }
}
} // namespace

bool TFDScripts::execAnalyze(bool mostra, QStringList *linhas)
{
    pErrorValidateExec.clear();
    // servico() calls the lambda before it returns, so capturing the locals and parameters by
    // reference is sound. The service works on m_database, so setParamsConfig() must have run with
    // the database string filled.
    return servico(*this, pErrorValidateExec, [&] {
        Servico svc(host(), _paramsConfig.User_Name, _paramsConfig.Password);
        svc.setProgresso([&](const QString &l) { progresso(linhas, mostra, l); });
        svc.valida(m_database);
    });
}

bool TFDScripts::execSweep(bool mostra, QStringList *linhas)
{
    // The same error field serves execAnalyze(), so a caller who needs the validation errors must
    // read them before starting a sweep.
    pErrorValidateExec.clear();
    return servico(*this, pErrorValidateExec, [&] {
        Servico svc(host(), _paramsConfig.User_Name, _paramsConfig.Password);
        svc.setProgresso([&](const QString &l) { progresso(linhas, mostra, l); });
        svc.sweep(m_database);
    });
}

bool TFDScripts::execBackup(const QString &pathBackupFile, bool mostra, QStringList *linhas)
{
    pErrorBackupExec.clear();
    const QString destino = pathBackupFile.trimmed();
    // A blank path answers false with the error text left empty, so callers cannot count on a
    // message for every false.
    if (destino.isEmpty())
        return false;
    const QString temp = destino + QStringLiteral(".tmp");
    // Clears a leftover from an earlier run, so the file renamed at the end comes from this one.
    QFile::remove(temp);
    const bool ok = servico(*this, pErrorBackupExec, [&] {
        Servico svc(host(), _paramsConfig.User_Name, _paramsConfig.Password);
        svc.setProgresso([&](const QString &l) { progresso(linhas, mostra, l); });
        svc.backup(m_database, temp);
    });
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    // The previous copy is removed only after the new one succeeded, and it has to go because
    // QFile::rename does not overwrite. From here on a failure keeps the temporary file, since it
    // holds the finished backup.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        acrescenta(pErrorBackupExec, QStringLiteral("Não foi possível substituir a cópia anterior \"%1\"; "
                                                    "a nova está em \"%2\".")
                                         .arg(destino, temp));
        return false;
    }
    if (!QFile::rename(temp, destino)) {
        acrescenta(pErrorBackupExec,
                   QStringLiteral("Não foi possível renomear a cópia \"%1\" para \"%2\".").arg(temp, destino));
        return false;
    }
    return true;
}

bool TFDScripts::execRestore(const QString &pathBackupFile, bool mostra, QStringList *linhas, bool replace)
{
    pErrorRestoreExec.clear();
    const QString origem = pathBackupFile.trimmed();
    if (origem.isEmpty())
        return false;
    // Noted before the restore starts, because afterwards a database that was there all along
    // could not be told from one the failed restore left. Only the latter may be deleted.
    const bool existia = QFileInfo::exists(m_database);
    // Unlike in setParamsConfig(), there is no fallback to 8192: a blank or unreadable size goes
    // to the service as 0.
    const int page = QString(QStringLiteral("0") + _paramsConfig.PageSize.trimmed()).toInt();
    // This object's own attachment must be gone before the service can replace the database.
    m_conn->close();
    const bool ok = servico(*this, pErrorRestoreExec, [&] {
        Servico svc(host(), _paramsConfig.User_Name, _paramsConfig.Password);
        svc.setProgresso([&](const QString &l) { progresso(linhas, mostra, l); });
        svc.restore(origem, m_database, page, replace);
    });
    // A half-restored new database is not left behind.
    if (!ok && !existia && QFileInfo::exists(m_database))
        QFile::remove(m_database);
    return ok;
}

QString TFDScripts::getCaminhoFD()
{
    try {
        // Logs in as the administrator, not as the configured user. Failures are thrown, so no
        // pError field changes.
        Servico svc(host(), _paramsConfig.Default_User_Name, _paramsConfig.Default_Password);
        return svc.caminhoInstalacao();
    } catch (const DbError &e) {
        throw DbError(mascara(e.message()), e.codes(), e.sqlCode(), e.serverLines());
    }
}

QString TFDScripts::getVrsFD()
{
    // Cleared before anything can fail, so a blank user or a thrown error leaves no version from
    // an earlier call.
    _getParams.GetFD.clear();
    _getParams.GetDescFD.clear();
    _getParams.GetSiglaFD.clear();
    _getParams.GetVrsFBClientRequired.clear();
    if (_paramsConfig.User_Name.trimmed().isEmpty())
        return {};
    QString v;
    try {
        Servico svc(host(), _paramsConfig.User_Name, _paramsConfig.Password);
        v = svc.versaoServidor();
    } catch (const DbError &e) {
        throw DbError(mascara(e.message()), e.codes(), e.sqlCode(), e.serverLines());
    }
    _getParams.GetFD = v;
    const QString up = v.toUpper();
    struct V
    {
        const char *desc, *sigla, *cliente;
    };
    static const V tab[] = {{"FireBird 1.0", "FB10", ""},
                            {"FireBird 1.5", "FB15", ""},
                            {"FireBird 2.0", "FB20", ""},
                            {"FireBird 2.1", "FB21", ""},
                            {"FireBird 2.5", "FB25", "2.5.9.27139"},
                            {"FireBird 3.0", "FB30", ""},
                            {"FireBird 4.0", "FB40", ""},
                            {"FireBird 5.0", "FB50", "5.0.0.0"}};
    bool achou = false;
    for (const V &t : tab) {
        // Both sides are upper-cased, so the server's own spelling of the name does not matter. A
        // text containing "Firebird 3.0" gives FB30 and an empty required client version.
        if (up.contains(QString::fromLatin1(t.desc).toUpper())) {
            _getParams.GetDescFD = QString::fromLatin1(t.desc);
            _getParams.GetSiglaFD = QString::fromLatin1(t.sigla);
            _getParams.GetVrsFBClientRequired = QString::fromLatin1(t.cliente);
            if (QLatin1String(t.sigla) == QLatin1String("FB50")) {
                const qsizetype i = v.indexOf(QStringLiteral("5."));
                if (i >= 0) {
                    const qsizetype f = v.indexOf(u' ', i);
                    _getParams.GetVrsFBClientRequired = v.mid(i, f < 0 ? -1 : f - i);
                }
            }
            achou = true;
            break;
        }
    }
    // An unlisted server borrows the structure version, which getVrsDB() fills. If that has not
    // run, both fields are empty.
    if (!achou) {
        _getParams.GetDescFD = _getParams.GetODS;
        _getParams.GetSiglaFD = _getParams.GetODS;
    }
    return v;
}

void TFDScripts::preencheODS(TGetParams &g, const QString &ods, const QString &pageSize)
{
    g.GetODS = ods;
    g.GetPageSize = pageSize;
    g.GetDescPageSize = pageSize.isEmpty() ? QString() : QStringLiteral("Pag. ") + pageSize;
    static const char *tab[][3]
        = {{"10.0", "FireBird 1.0", "FB10"}, {"10.1", "FireBird 1.5", "FB15"}, {"11.0", "FireBird 2.0", "FB20"},
           {"11.1", "FireBird 2.1", "FB21"}, {"11.2", "FireBird 2.5", "FB25"}, {"12.0", "FireBird 3.0", "FB30"},
           {"13.0", "FireBird 4.0", "FB40"}, {"13.1", "FireBird 5.0", "FB50"}};
    // The match is exact: "12.0" gives FireBird 3.0 and FB30. An unlisted "99.0" gives "FireBird
    // OSD 99.0", with the bare number as its short form.
    for (const auto &t : tab)
        if (ods == QLatin1String(t[0])) {
            g.GetDescODS = QString::fromLatin1(t[1]);
            g.GetSiglaODS = QString::fromLatin1(t[2]);
            return;
        }
    g.GetDescODS = QStringLiteral("FireBird OSD ") + ods;
    g.GetSiglaODS = ods;
}

QString TFDScripts::getVrsDB()
{
    TGetParams &g = _getParams;
    g.GetODS.clear();
    g.GetDescODS.clear();
    g.GetSiglaODS.clear();
    g.GetPageSize.clear();
    g.GetDescPageSize.clear();
    // Reconnects, and throws when that fails. The fields were cleared above, so they are then
    // empty rather than left from another database.
    testCnx(true);
    QString major, minor, pagina;
    try {
        Query q(*m_conn, QStringLiteral("SELECT I.MON$ODS_MAJOR AS ODS_MAJOR, I.MON$ODS_MINOR AS ODS_MINOR, "
                                        "I.MON$PAGE_SIZE AS PAGE_SIZE FROM MON$DATABASE I"));
        q.exec();
        if (q.next()) {
            major = q.asString(0).trimmed();
            minor = q.asString(1).trimmed();
            pagina = q.asString(2).trimmed();
        }
        q.close();
    } catch (const DbError &) {
        // A server whose monitoring table lacks those columns: every column, read by name.
        bool leu = false;
        // Declared outside the try because its rows are read further down, and optional because
        // the constructor itself may throw.
        std::optional<Query> todos;
        try {
            todos.emplace(*m_conn, QStringLiteral("SELECT * FROM MON$DATABASE"));
            todos->exec();
            leu = true;
        } catch (const DbError &) { }
        if (!leu) {
            // Older than the monitoring tables.
            preencheODS(g, QStringLiteral("10.1"), QStringLiteral("4096"));
            return g.GetDescODS;
        }
        int iMaior = -1, iMenor = -1, iPagina = -1;
        for (int i = 0; i < todos->columnCount(); ++i) {
            const QString nome = todos->column(i).name.trimmed().toUpper();
            if (nome == QLatin1String("MON$ODS_MAJOR"))
                iMaior = i;
            else if (nome == QLatin1String("MON$ODS_MINOR"))
                iMenor = i;
            else if (nome == QLatin1String("MON$PAGE_SIZE"))
                iPagina = i;
        }
        // The table was readable but lacks a needed column, so the version cannot be assumed as it
        // is for servers without the table.
        if (iMaior < 0 || iMenor < 0 || iPagina < 0)
            throw DbError(QStringLiteral("A tabela MON$DATABASE não informa a versão da estrutura do banco de dados."));
        if (todos->next()) {
            major = todos->asString(iMaior).trimmed();
            minor = todos->asString(iMenor).trimmed();
            pagina = todos->asString(iPagina).trimmed();
        }
        todos->close();
    }
    preencheODS(g, major + u'.' + minor, pagina);
    return g.GetDescODS;
}

QString TFDScripts::getListaProcessosConectados()
{
    testCnx(true);
    // The address is cut at '/', so host/1234 and host/5678 count as one machine. COALESCE turns
    // nulls into empty text; otherwise the comparisons under NOT would be unknown and drop the
    // row. This connection is left out, as are the named programs when they run on the same
    // machine.
    Query q(*m_conn, QStringLiteral(
                         "WITH L AS (SELECT A.MON$ATTACHMENT_ID AS ID, COALESCE(A.MON$REMOTE_PROCESS, '') AS PROCESSO, "
                         "  CASE WHEN POSITION('/' IN COALESCE(A.MON$REMOTE_ADDRESS, '')) > 0 "
                         "  THEN SUBSTRING(A.MON$REMOTE_ADDRESS FROM 1 FOR POSITION('/' IN A.MON$REMOTE_ADDRESS) - 1) "
                         "  ELSE COALESCE(A.MON$REMOTE_ADDRESS, '') END AS IP "
                         "  FROM MON$ATTACHMENTS A WHERE A.MON$SYSTEM_FLAG = 0) "
                         "SELECT FIRST 20 DISTINCT L.IP, L.PROCESSO FROM L "
                         "WHERE L.ID <> CURRENT_CONNECTION "
                         "AND NOT (L.IP = (SELECT M.IP FROM L M WHERE M.ID = CURRENT_CONNECTION) "
                         "  AND (UPPER(L.PROCESSO) CONTAINING :EXE OR UPPER(L.PROCESSO) CONTAINING :PROPRIO)) "
                         "ORDER BY 2, 1"));
    // From this machine, the suite's script executor and this program itself are not
    // "other programs". A blank name would match every process: it stands for none.
    const auto nome = [](const QString &n) {
        const QString t = n.trimmed().toUpper();
        return t.isEmpty() ? QStringLiteral("\x01") : t;
    };
    q.setParam(QStringLiteral("EXE"), nome(pExecutorScripts));
    // The program's file name without its last suffix; with no application object there is no path
    // to ask for, and the blank is handled by the lambda above.
    q.setParam(QStringLiteral("PROPRIO"),
               nome(QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                                 : QString()));
    QString out;
    int linhas = 0;
    try {
        q.exec();
        while (q.next()) {
            // The outer trim removes the leading space when the address is empty, so such a line
            // holds just the process name.
            out += QString(q.asString(0).trimmed() + u' ' + q.asString(1).trimmed()).trimmed() + u'\r';
            ++linhas;
        }
    } catch (...) {
        q.close();
        throw;
    }
    // Twenty is the limit in the query, so reaching it means there may be more programs than
    // listed.
    if (linhas == 20)
        out += QStringLiteral("...");
    return out;
}

bool TFDScripts::verifFD_addUsrDB()
{
    try {
        Servico svc(host(), _paramsConfig.Default_User_Name, _paramsConfig.Default_Password);
        const QStringList lista = svc.usuarios();
        // An empty user list answers false at once, without trying to add the user.
        if (lista.isEmpty())
            return false;
        // Names are compared without regard to case. A user already present answers true and keeps
        // the password the server has, which is neither checked nor changed.
        for (const QString &u : lista)
            if (u.compare(_paramsConfig.User_Name.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        Servico adm(host(), _paramsConfig.Default_User_Name, _paramsConfig.Default_Password);
        adm.adicionaUsuario(_paramsConfig.User_Name.trimmed(), _paramsConfig.Password);
        return true;
    } catch (const DbError &e) {
        throw DbError(mascara(e.message()), e.codes(), e.sqlCode(), e.serverLines());
    }
}
