/*
 * Holds the audit log's side of the database: the connection to the exercise file, the read-only
 * search over LOG_DB, the prepared insert of an audit row and the look-up of the CPF that goes
 * with the active user. The constructor wires queries and connection events and prepares the
 * insert, but the database path is worked out only when BDLog connects. User identity is kept in
 * vUsuarioAtivo and vUsuarioCPF, which two methods fill from SENHA. When the main database has its
 * own log triggers, the user name is handed to them and BDLog is closed. The main data module may
 * be absent, so the methods that need it test for that first.
 */
#include "session/DmLog.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Funcoes.h"
#include "data/Instalacao.h"
#include "data/Mensagem.h"
#include "session/LogDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Drops the mask characters and asks whether anything but blanks remains, so an empty mask such as
// "   .   .   -  " gives false and "123.456" gives true. The remaining characters are not checked
// to be digits.
bool cpfTemDigitos(const QString &cpf)
{
    QString t = cpf;
    t.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    return !t.trimmed().isEmpty();
}

namespace {

// The columns of an index's segments, with their types, for the constraints of one
// table chosen by the condition given.
QString colunasDeChave(const QString &condicao, const QString &ordem)
{
    // The condition and the order are joined in as SQL text, so they must be constants from the
    // code; the table name is the bound parameter TABELA. It is trimmed and upper-cased to match
    // how Firebird stores unquoted names. The left join keeps a column whose type has no entry in
    // RDB$TYPES, with TIPO_NOME null.
    return QStringLiteral(
               "SELECT TRIM(RC.RDB$RELATION_NAME) AS TABELA, TRIM(S.RDB$FIELD_NAME) AS CAMPO, "
               "S.RDB$FIELD_POSITION AS POSICAO, F.RDB$FIELD_TYPE AS TIPO, TRIM(T.RDB$TYPE_NAME) AS TIPO_NOME, "
               "F.RDB$FIELD_LENGTH AS TAMANHO "
               "FROM RDB$RELATION_CONSTRAINTS RC "
               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
               "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
               " AND RF.RDB$FIELD_NAME = S.RDB$FIELD_NAME "
               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
               "LEFT JOIN RDB$TYPES T ON T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND T.RDB$TYPE = F.RDB$FIELD_TYPE "
               "WHERE RC.RDB$RELATION_NAME = UPPER(TRIM(CAST(:TABELA AS VARCHAR(63)))) AND ")
           + condicao + QStringLiteral(" ORDER BY ") + ordem;
}

} // namespace

TdmLog::TdmLog(TContexto &ctx)
    : m_ctx(ctx)
{
    qrPK.setSQL(colunasDeChave(QStringLiteral("RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                               QStringLiteral("S.RDB$FIELD_POSITION")));
    // Ordering by index name first keeps the columns of one unique key together, since a table can
    // have several; a primary key needs the position alone.
    qrUnqIXU.setSQL(colunasDeChave(QStringLiteral("RC.RDB$CONSTRAINT_TYPE = 'UNIQUE' "
                                                  "AND RC.RDB$CONSTRAINT_NAME STARTING WITH 'IXU_'"),
                                   QStringLiteral("S.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")));
    // Without a main data module the two key queries start with no connection, and
    // setConexaoProjeto must supply one before they are opened.
    if (Tdm *dm = m_ctx.dmOuNulo()) {
        qrPK.setConnection(&dm->Conexao);
        qrUnqIXU.setConnection(&dm->Conexao);
    }
    BDLog.setInterceptFlags(&m_ctx.interceptFlags);
    cdsPesq.setConnection(&BDLog);
    // The handlers below capture this object, and the context is held by reference, so the context
    // must outlive this object.
    cdsPesq.setBeforeOpen([this](platform::DataSet &ds) { abrePesquisa(ds); });
    // Insert, update and delete are refused: the audit rows are the database's.
    const auto somenteLeitura = [](platform::DataSet &) {
        throw data::Exception(QStringLiteral("A consulta do log de auditoria é somente para leitura."));
    };
    cdsPesq.setOnNewRecord(somenteLeitura);
    cdsPesq.setBeforePost(somenteLeitura);
    cdsPesq.setBeforeDelete(somenteLeitura);

    // The database name is left empty here because antesDeConectar replaces the parameters at each
    // connect, following the exercise set in the INI at that moment.
    BDLog.setParams(data::parametrosConexao(QString(), m_ctx.pastaPrograma()));
    BDLog.setBeforeConnect([this](TFDConnection &c) { antesDeConectar(c); });
    // The module is looked up when the connection opens, not now, so one created after this object
    // still gets to set the entity context on the connection.
    BDLog.addAfterConnect([this](TFDConnection &c) {
        if (Tdm *dm = m_ctx.dmOuNulo(); dm && dm->CadCli)
            dm->CadCli->setContextoDB(c);
    });
    // Has to come last of the set-up steps that matter to gravaLog: it leaves a complete statement
    // and parameter set ready.
    logEstruturaDB();
}

void TdmLog::abrePesquisa(platform::DataSet &ds)
{
    // A statement set by the caller is kept; only an empty query gets the default, which is
    // limited to ID 0 plus the entity filter.
    if (!ds.commandText().trimmed().isEmpty())
        return;
    ds.setCommandText(
        QStringLiteral("SELECT ID, DATA, HORA, USUARIO, ACAO, TABELA, CAMINHOARQ, NOMEARQ, VERSAOARQ, WEB, "
                       "PK_LOG_DB, DB, CPF, LOG FROM LOG_DB WHERE ID = 0 ")
        + FiltraDB(QString(), QStringLiteral("AND")));
}

// Moves the key queries and the search to another connection, closing each first so that no open
// cursor stays tied to the old one. The pointer is kept and never deleted here, so the connection
// must live as long as the queries use it.
void TdmLog::setConexaoProjeto(TFDConnection *conexao)
{
    FCnxProjeto = conexao;
    for (TFDQuery *q : {&qrPK, &qrUnqIXU, &cdsPesq}) {
        q->close();
        q->setConnection(conexao);
    }
}

TdmLog::~TdmLog()
{
    // An exception leaving a destructor would end the program, so a failed close is swallowed.
    try {
        BDLog.close();
    } catch (...) { }
}

// Decides whether SQL must carry the entity columns and filter; with no main module or no CadCli
// the answer is false and the single-entity form is used.
bool TdmLog::multiEntidade() const
{
    Tdm *dm = m_ctx.dmOuNulo();
    return dm && dm->CadCli && dm->CadCli->EstruturaDB();
}

QString TdmLog::FiltraDB(const QString &ALIAS, const QString &TPFILTRO) const
{
    Tdm *dm = m_ctx.dmOuNulo();
    // An empty filter leaves the SQL it is appended to unrestricted and still valid.
    if (!dm || !dm->CadCli)
        return QString();
    return dm->CadCli->FiltraDB(ALIAS, TPFILTRO);
}

QString TdmLog::GetEnvVarValue(const QString &VarName)
{
    return qEnvironmentVariable(VarName.toLocal8Bit().constData());
}

// Builds the insert and resets its parameters. The form chosen and the DB value are those of the
// current entity at the time of the call, so it must run again after the entity changes; anything
// already filled in for a pending row is lost.
void TdmLog::logEstruturaDB()
{
    // The executable's own identity goes in as bound values, like every other column.
    const QString caminho = QCoreApplication::applicationFilePath().trimmed();
    const QString nome = QFileInfo(caminho).fileName().trimmed();
    const QString versao = VersaoExe();
    sqlLogParams.clear();
    if (multiEntidade()) {
        // The inner TRIM drops leading blanks before the cut to the column length, and the outer
        // one drops a blank the cut may leave at the end.
        sqlLogText = QStringLiteral(
            "INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
            "VALUES (:PK_LOG_DB, :DB, TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), "
            "TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), :ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");
        sqlLogParams.insert(QStringLiteral("PK_LOG_DB"), -1);
        sqlLogParams.insert(QStringLiteral("DB"), m_ctx.dm().CadCli->DB());
    } else {
        sqlLogText = QStringLiteral(
            "INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
            "VALUES (TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), "
            ":ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");
    }
    // Typed nulls give every placeholder of the statement a value, so a column the caller doesn't
    // fill is written as null instead of lacking a parameter.
    for (const char *p : {"USUARIO", "CPF", "ACAO", "TABELA", "LOG", "SQL"})
        sqlLogParams.insert(QString::fromLatin1(p), QVariant(QMetaType::fromType<QString>()));
    sqlLogParams.insert(QStringLiteral("CAMINHOARQ"), caminho);
    sqlLogParams.insert(QStringLiteral("NOMEARQ"), nome);
    sqlLogParams.insert(QStringLiteral("VERSAOARQ"), versao);
}

// Runs the insert with whatever sqlLogParams holds. The values are not cleared afterwards, so each
// new row must overwrite the ones left by the row before.
void TdmLog::gravaLog() { conexaoLog().execSQL(sqlLogText, sqlLogParams); }

// Returns the first row as trimmed text keyed by column name, or an empty map when there is none.
// The callers look keys up in upper case, which is how Firebird names unquoted columns.
QVariantMap TdmLog::primeiraLinha(const QString &sql, const QVariantMap &params)
{
    // Counted before the query runs, so a look-up that fails is included.
    ++consultasSenha;
    QVariantMap linha;
    auto q = conexaoLog().query(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            linha.insert(q.column(i).name, q.asString(i).trimmed());
    q.close();
    return linha;
}

// Tries the most complete data first: name with CPF needs no query, then login with CPF, login
// with name, login alone and name alone. The first case that yields an identity sets both fields
// and ends the search; if none does, the previous user and CPF stay as they were.
void TdmLog::setUsuarioCPF(const QString &_vZOLV_Login, const QString &_vZOLV_Usuario, const QString &_vZOLV_UsuarioCPF)
{
    const QString login = _vZOLV_Login.trimmed();
    const QString nome = _vZOLV_Usuario.trimmed();
    const QString cpf = _vZOLV_UsuarioCPF.trimmed();
    const bool temDigitos = cpfTemDigitos(cpf);
    // Logins and names go in bound, never as SQL text.
    const QString filtro
        = multiEntidade() ? FiltraDB(QString(), QStringLiteral("AND")) + QStringLiteral(" ") : QString();
    const QVariantMap pLogin{{QStringLiteral("LOGIN"), login}};
    const QVariantMap pNome{{QStringLiteral("NOME"), nome.toUpper()}};

    if (!nome.isEmpty() && temDigitos) {
        vUsuarioAtivo = nome;
        vUsuarioCPF = cpf;
        return;
    }
    if (!login.isEmpty() && temDigitos) {
        // Reached only with an empty name, as a name with a CPF has already returned. The row
        // supplies the name, while the CPF given by the caller is kept. Descending order puts rows
        // without a CPF last, so FIRST 1 prefers a filled one in the look-ups that read it.
        const QVariantMap r
            = primeiraLinha(QStringLiteral("SELECT FIRST 1 NOME FROM SENHA WHERE (TRIM(LOGIN) LIKE  :LOGIN) ") + filtro
                                + QStringLiteral("ORDER BY CPF DESC"),
                            pLogin);
        if (!r.isEmpty()) {
            vUsuarioAtivo = r.value(QStringLiteral("NOME")).toString();
            vUsuarioCPF = cpf;
            return;
        }
    }
    if (!login.isEmpty() && !nome.isEmpty()) {
        QVariantMap p = pLogin;
        p.insert(pNome);
        const QVariantMap r
            = primeiraLinha(QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE (TRIM(LOGIN) LIKE  :LOGIN) "
                                           "AND (TRIM(UPPER(NOME)) LIKE :NOME) ")
                                + filtro + QStringLiteral("ORDER BY CPF DESC"),
                            p);
        if (cpfTemDigitos(r.value(QStringLiteral("CPF")).toString())) {
            vUsuarioAtivo = nome;
            vUsuarioCPF = r.value(QStringLiteral("CPF")).toString();
            return;
        }
    }
    // Also serves as the fallback when login and name together matched nothing usable: for login
    // "ANA" and name "Ana Lima" with no such pair, the name stored for "ANA" replaces the one
    // given, provided that row has a CPF.
    if (!login.isEmpty() && cpf.isEmpty()) {
        const QVariantMap r
            = primeiraLinha(QStringLiteral("SELECT FIRST 1 NOME, CPF FROM SENHA WHERE (TRIM(LOGIN) LIKE  :LOGIN) ")
                                + filtro + QStringLiteral("ORDER BY CPF DESC"),
                            pLogin);
        if (cpfTemDigitos(r.value(QStringLiteral("CPF")).toString())) {
            vUsuarioAtivo = r.value(QStringLiteral("NOME")).toString();
            vUsuarioCPF = r.value(QStringLiteral("CPF")).toString();
            return;
        }
    }
    if (!nome.isEmpty() && cpf.isEmpty()) {
        const QVariantMap r
            = primeiraLinha(QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE (TRIM(UPPER(NOME)) LIKE :NOME) ")
                                + filtro + QStringLiteral("ORDER BY CPF DESC"),
                            pNome);
        if (cpfTemDigitos(r.value(QStringLiteral("CPF")).toString())) {
            vUsuarioAtivo = nome;
            vUsuarioCPF = r.value(QStringLiteral("CPF")).toString();
        }
    }
}

// Answers the CPF for a name and remembers the pair. A CPF given by the caller wins and is stored
// without a query; otherwise SENHA is read only when the name differs, ignoring case, from the
// remembered one. A null QVariant means no CPF is known.
QVariant TdmLog::getUsuarioCPF(const QString &_Usuario, const QString &_CPF)
{
    const QString nome = _Usuario.trimmed();
    if (cpfTemDigitos(_CPF)) {
        vUsuarioAtivo = nome;
        vUsuarioCPF = _CPF.trimmed();
        return vUsuarioCPF;
    }
    if (nome.toUpper() != vUsuarioAtivo.trimmed().toUpper()) {
        // Returning before the fields change lets a later call, once connected, do the look-up.
        if (!conexaoLog().connected())
            return QVariant();
        // The name is stored before the result is known, so a miss is remembered too: if "Ana" has
        // no CPF, a following call with "ANA" skips the query and answers null.
        vUsuarioAtivo = nome;
        vUsuarioCPF.clear();
        const QString filtro
            = multiEntidade() ? FiltraDB(QString(), QStringLiteral("AND")) + QStringLiteral(" ") : QString();
        const QVariantMap r
            = primeiraLinha(QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE (TRIM(UPPER(NOME)) LIKE :NOME) ")
                                + filtro + QStringLiteral("ORDER BY CPF DESC"),
                            {{QStringLiteral("NOME"), nome.toUpper()}});
        if (cpfTemDigitos(r.value(QStringLiteral("CPF")).toString())) {
            vUsuarioCPF = r.value(QStringLiteral("CPF")).toString();
            return vUsuarioCPF;
        }
        return QVariant();
    }
    if (!vUsuarioCPF.trimmed().isEmpty())
        return vUsuarioCPF;
    return QVariant();
}

// Tells whether the main database writes the audit itself, judged by the presence of the trigger
// TLOG_CADCLI. When it does, each call also starts the log on that connection and passes it the
// user name, so the call has effects beyond its answer.
bool TdmLog::logPorTriggers()
{
    Tdm *dm = m_ctx.dmOuNulo();
    if (!dm || !dm->Conexao.connected())
        return false;
    dmConexaoLogPorTriggers = &dm->Conexao;
    const QString caminho = dm->Conexao.params().database.trimmed();
    // The trigger is looked for once per database path; further calls reuse vLogPorTriggers until
    // the main connection points to another file.
    if (caminho != vCamCnxDataBase) {
        vCamCnxDataBase = caminho;
        auto q = dm->Conexao.query(QStringLiteral("SELECT FIRST 1 RDB$TRIGGER_NAME AS TRIGGER_NAME FROM RDB$TRIGGERS "
                                                  "WHERE RDB$TRIGGER_NAME = 'TLOG_CADCLI'"));
        q.exec();
        vLogPorTriggers = q.next();
        q.close();
    }
    if (vLogPorTriggers) {
        auto log = TLogDB::GetInstance(&dm->Conexao);
        log->iniciaLog();
        log->logNomeUsuarioZOLV(m_ctx.sessao().vZOLV_Usuario);
        // The triggers work on the main connection, so the separate one is not kept open.
        BDLog.close();
    }
    return vLogPorTriggers;
}

void TdmLog::antesDeConectar(TFDConnection &c)
{
    const QString pasta = RetornaDiretorioIni(m_ctx, QStringLiteral("ZOLV.INI"), false);
    QString arquivo = data::localizaArquivo(pasta, QStringLiteral("Zolv.ini"));
    if (arquivo.isEmpty())
        arquivo = pasta + QStringLiteral("Zolv.ini");
    const QString ano
        = data::lerChaveIni(arquivo, QStringLiteral("ZOLV"), QStringLiteral("ano"), QStringLiteral("2015"));
    const QString base = QStringLiteral("ZOLV") + ano + QStringLiteral(".FDB");
    if (TestaConexaoCaminho(m_ctx, base, QStringLiteral("D"))) {
        platform::db::ConnectionParams p
            = data::parametrosConexao(RetornaCaminho(m_ctx, QStringLiteral("B")) + base, m_ctx.pastaPrograma());
        c.setParams(p);
        return;
    }
    // The suite's backup program reports a missing database its own way.
    const QString backup = m_ctx.ajuste(data::Ajuste::ProgramaBackup).trimmed().toLower();
    // The application path can be asked for only while a QCoreApplication exists; without one the
    // name is empty, which never equals a configured backup program, so the message is shown.
    const QString executavel = QCoreApplication::instance()
                                   ? QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower()
                                   : QString();
    if (backup.isEmpty() || executavel != backup)
        m_ctx.interacao().message(
            {QStringLiteral("Erro na Base de Dados"),
             QStringLiteral("Base de Dados do sistema não encontrada ") + base + QStringLiteral("!!! Verifique..."),
             mtError, platform::ui::kOk, platform::ui::Button::None});
    // Raised for the backup program as well; only the dialog is spared there.
    throw data::Exception(QStringLiteral("Base de Dados do sistema não encontrada ") + base);
}

// Chooses the folder for the INI files: one per user under APPDATA when TERMINAL_SERVICES is "S",
// otherwise the program folder. Every obstacle, such as no APPDATA or a failed copy, also falls
// back to the program folder, so the caller gets a usable path without an exception from here.
QString TdmLog::camIniUsr()
{
    const QString programa = m_ctx.pastaPrograma();
    if (!programa.toUpper().contains(QStringLiteral("ZOLV")))
        return programa;
    QString usuario;
    const QString appData = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (!appData.trimmed().isEmpty()) {
        const QString sep = appData.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral("\\");
        usuario = appData + sep + QStringLiteral("Velanori") + sep;
        const QString dominio = m_ctx.ajuste(data::Ajuste::DominioFabricante).trimmed().toUpper();
        if (!dominio.isEmpty() && GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == dominio) {
            // With a trailing backslash the last part is empty, so the third from the end is the
            // parent of the program folder: "C:\Sis\ZOLV 8\Bin\" splits into "C:", "Sis",
            // "ZOLV_8", "Bin" and "", and "ZOLV_8" is added. The extra level keeps several
            // installations apart for one user.
            QString pasta = programa;
            pasta.replace(QLatin1Char(' '), QLatin1Char('_'));
            const QStringList partes = pasta.split(QLatin1Char('\\'));
            if (partes.size() > 2 && !partes.at(partes.size() - 3).trimmed().isEmpty())
                usuario += partes.at(partes.size() - 3) + sep;
        }
        usuario += QStringLiteral("ZOLV_8") + sep;
    }
    const QString ini = data::localizaArquivo(programa, QStringLiteral("ZOLV.INI"));
    const bool terminal
        = !ini.isEmpty()
          && data::lerChaveIni(ini, QStringLiteral("ZOLV"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))
                     .trimmed()
                 == QStringLiteral("S");
    // The comparison above is exact, so a lower-case "s" counts as off.
    if (!terminal || usuario.isEmpty())
        return programa;
    // The copy is made only when the user has none, so settings already changed in the user's
    // folder are not overwritten.
    if (!QFile::exists(usuario + QStringLiteral("system.ini"))) {
        if (!QDir().mkpath(usuario))
            return programa;
        // A plain file only: the copy would wait on a FIFO of that name for good.
        if (!QFileInfo(programa + QStringLiteral("system.ini")).isFile()
            || !QFile::copy(programa + QStringLiteral("system.ini"), usuario + QStringLiteral("system.ini")))
            return programa;
    }
    return QFile::exists(usuario + QStringLiteral("system.ini")) ? usuario : programa;
}
