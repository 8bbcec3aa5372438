/*
 * Publishes who is working, with which program and from which machine, to the database session,
 * and writes log entries through stored procedures. GetInstance wraps either kind of connection in
 * a set of callbacks, so the rest of the class treats both alike; cria opens a closed connection
 * and runs iniciaLog on it. Session values go through contexto and executaGuardado, which skip a
 * closed connection silently, while the addTextoLog forms go through executaComParametros, which
 * opens it. iniciaLog gathers the machine, program and server facts, then ends with the CH1 and
 * CH2 values derived from the connection id and a CADCLI row.
 */
#include "session/LogDB.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "session/EvCriptografa.h"
#include "data/Exception.h"
#include "data/FDConnection.h"
#include "data/FDScripts.h"
#include "data/Funcoes.h"
#include "data/Instalacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QString q(const QString &texto) { return platform::db::quoteLiteral(texto); }

// The key of the session stamp, shared with the database side that checks it: a
// setting, never a constant of the program.
QString chaveCarimbo()
{
    // A variable that is set but empty still wins over the ini file, and iniciaLog then builds no
    // scrambled stamp.
    if (qEnvironmentVariableIsSet("MERAX_LOG_KEY"))
        return qEnvironmentVariable("MERAX_LOG_KEY");
    return data::lerChaveIni(data::arquivoInstalacao(), QStringLiteral("INSTALACAO"), QStringLiteral("ChaveSessaoLog"));
}

QString nomeComputador() { return QSysInfo::machineHostName().left(15); }

// The last IPv4 address the host's own name resolves to.
QString enderecoIP()
{
    char nome[256] = {};
    if (gethostname(nome, sizeof nome - 1) != 0)
        return {};
    addrinfo dica{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in in the loop valid.
    dica.ai_family = AF_INET;
    addrinfo *lista = nullptr;
    if (getaddrinfo(nome, nullptr, &dica, &lista) != 0)
        return {};
    QString ultimo;
    for (addrinfo *a = lista; a; a = a->ai_next) {
        char texto[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, texto, sizeof texto))
            ultimo = QString::fromLatin1(texto);
    }
    freeaddrinfo(lista);
    return ultimo;
}

QString usuarioSistema()
{
    // The effective user counts, not the real one. A name of 20 bytes or more is replaced by
    // Unknown, not cut.
    if (const passwd *p = getpwuid(geteuid()); p && p->pw_name && std::strlen(p->pw_name) < 20)
        return QString::fromLocal8Bit(p->pw_name);
    return QStringLiteral("Unknown");
}

} // namespace

// The enum value is the index, so the array must keep the exact order of TAcaoLogDB: MSG is 8 and
// finds the ninth name. There is no range check, so a new action needs its name at the same
// position.
QString nomeAcaoLogDB(TAcaoLogDB acao)
{
    static const char *const nomes[] = {"INCLUIU",  "ALTEROU", "EXCLUIU",  "EXECUTOU", "ENTROU",   "SAIU",   "SQL",
                                        "ERRO",     "MSG",     "BACKUP",   "IMPLANTA", "REIMPL",   "ACESSO", "TERMO",
                                        "AUTORIZA", "LAYOUT",  "INCORPDE", "DESINCDE", "DESINCLE", "PRAXEL"};
    return QString::fromLatin1(nomes[int(acao)]);
}

TLogDB::TLogDB()
{
    throw data::Exception(
        QStringLiteral("Não use o constructor da classe diretamente, recupere a instância ativa com %1.GetInstance")
            .arg(QStringLiteral("TLogDB")));
}

TLogDB::TLogDB(Conexao conexao)
    : FConexaoFD(std::move(conexao))
{ }

std::shared_ptr<ILogDB> TLogDB::cria(Conexao conexao)
{
    std::shared_ptr<TLogDB> log(new TLogDB(std::move(conexao)));
    // An already open connection is returned as it is, without iniciaLog, and a closed one with a
    // blank database path stays closed. abre has to come before iniciaLog, whose contexto calls
    // would otherwise be skipped.
    if (!log->FConexaoFD.conectada() && !log->FConexaoFD.banco().trimmed().isEmpty()) {
        log->FConexaoFD.abre();
        log->iniciaLog();
    }
    return log;
}

std::shared_ptr<ILogDB> TLogDB::GetInstance(TFDConnection *conexao)
{
    if (!conexao)
        throw data::Exception(QStringLiteral("Obrigado informar a conexão!!!"));
    // The callbacks hold the raw pointer, so the connection must outlive the returned object. They
    // ask it afresh at every call, so a later open or close is noticed.
    return cria({[conexao] { return conexao->connected(); }, [conexao] { conexao->open(); },
                 [conexao] { return conexao->params().database; },
                 [conexao]() -> platform::db::Connection & { return conexao->connection(); }});
}

std::shared_ptr<ILogDB> TLogDB::GetInstance(platform::db::Connection *conexao)
{
    if (!conexao)
        throw data::Exception(QStringLiteral("Obrigado informar a conexão!!!"));
    return cria({[conexao] { return conexao->isOpen(); }, [conexao] { conexao->open(); },
                 [conexao] { return conexao->params().database; },
                 [conexao]() -> platform::db::Connection & { return *conexao; }});
}

void TLogDB::executaGuardado(const QString &sql)
{
    // A closed connection drops the statement without an error. The text carries no parameters, so
    // callers quote their values with q first.
    if (FConexaoFD.conectada && FConexaoFD.conectada())
        FConexaoFD.conexao().executeImmediate(sql);
}

void TLogDB::contexto(const QString &variavel, const QString &valor)
{
    executaGuardado(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(") + q(variavel) + QStringLiteral(", ")
                    + q(valor.trimmed()) + QStringLiteral(");"));
}

void TLogDB::executaComParametros(const QString &sql, const QStringList &nomes, const QVariantList &valores)
{
    if (nomes.size() != valores.size())
        throw data::Exception(QStringLiteral("Quantidade de parametros e valores diferente."));
    if (!FConexaoFD.conexao)
        return;
    platform::db::Connection &c = FConexaoFD.conexao();
    if (!c.isOpen())
        FConexaoFD.abre();
    platform::db::Query query(c, sql);
    for (int i = 0; i < nomes.size(); ++i)
        query.setParam(nomes.at(i), valores.at(i));
    query.exec();
    query.close();
}

// The id goes first and again after each column, which makes it the separator: id 42 with columns
// 7 and AB gives 42742AB42. Columns are trimmed at the ends only; iniciaLog removes inner spaces
// later.
QString TLogDB::carimbo(const QString &idConexao, const QStringList &colunas)
{
    QString s = idConexao;
    for (const QString &c : colunas)
        s += c.trimmed() + idConexao;
    return s;
}

QString TLogDB::ch1(const QString &embaralhado) { return embaralhado.left(200); }

// With a stamp of 200 characters or more and the id 42, the first parts take 25, 200 and 2
// characters, so the cut at 255 leaves 28 of the last 200. An empty stamp leaves just the id.
QString TLogDB::ch2(const QString &embaralhado, const QString &idConexao)
{
    return QString(embaralhado.left(25) + embaralhado.left(200) + idConexao + embaralhado.left(200)).left(255);
}

// Tries the services first and the SQL context second. A standard exception in either is
// swallowed, so a failed request for the version does not stop iniciaLog; the answer is then
// empty.
QString TLogDB::versaoServidor()
{
    // The server's own version text, asked of its services as the connection's user.
    try {
        const platform::db::ConnectionParams &p = FConexaoFD.conexao().params();
        TFDScripts scripts;
        scripts._paramsConfig.Server_Port_Database = p.database.trimmed();
        scripts._paramsConfig.User_Name = p.user;
        scripts._paramsConfig.Password = p.password;
        scripts.setParamsConfig();
        const QString versao = scripts.getVrsFD();
        if (!versao.trimmed().isEmpty())
            return versao;
    } catch (const std::exception &) { }
    // Without an answer of the services (the embedded engine has none), the engine the
    // session runs on says it.
    try {
        if (FConexaoFD.conectada()) {
            const QString v = FConexaoFD.conexao()
                                  .selectValue(QStringLiteral(
                                      "SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
                                  .toString()
                                  .trimmed();
            if (!v.isEmpty())
                return QStringLiteral("Firebird ") + v;
        }
    } catch (const std::exception &) { }
    return QString();
}

ILogDB &TLogDB::iniciaLog()
{
    const QString caminho = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath().trimmed();
    const QString nome = QFileInfo(caminho).fileName().trimmed();
    // Either a .DLL in the file name or two backslashes in a row in the path marks the session as
    // web; upper-casing makes erp.dll match too.
    const bool web
        = nome.toUpper().contains(QStringLiteral(".DLL")) || caminho.toUpper().contains(QStringLiteral("\\\\"));
    QString versao = VersaoExe();
    if (versao.trimmed().isEmpty())
        versao = QStringLiteral("0.0.0.0");
    const QString computador = nomeComputador(), ip = enderecoIP();
    QString maquina = computador.isEmpty()
                          ? ip
                          : (ip.isEmpty() ? computador : computador + QStringLiteral(" (") + ip + QLatin1Char(')'));
    const QString ini
        = data::localizaArquivo(RetornaDiretorioIni(QStringLiteral("ZOLV.INI"), false), QStringLiteral("zolv.ini"));
    const QString tipo
        = data::lerChaveIni(ini, QStringLiteral("ZOLV"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL"));
    const QString servidor = versaoServidor();
    const QString so = QSysInfo::prettyProductName().trimmed();

    contexto(QStringLiteral("SESSION_WEB"), web ? QStringLiteral("S") : QStringLiteral("N"));
    contexto(QStringLiteral("SESSION_PROCESSO_CAM"), caminho);
    contexto(QStringLiteral("SESSION_PROCESSO_NOME"), nome);
    contexto(QStringLiteral("SESSION_PROCESSO_VRS"), versao);
    contexto(QStringLiteral("SESSION_COMPUTADOR"), maquina);
    contexto(QStringLiteral("SESSION_TIPOCNX"), tipo);
    contexto(QStringLiteral("SESSION_USER_SO"), usuarioSistema());
    contexto(QStringLiteral("SESSION_CONECTADO_FB"), servidor);
    // The 255 limit includes the "Versão SO: " prefix. logAddHeaderLog writes this same variable.
    if (!so.isEmpty())
        contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), QString(QStringLiteral("Versão SO: ") + so).left(255));

    // The session stamp: the entity row and the attachment, scrambled for the database side.
    QString id = QStringLiteral("-1");
    QString texto;
    if (FConexaoFD.conectada()) {
        // Columns are read by position below: 6 is the attachment id, used as the separator, and 0
        // to 5 and 7 are the stamped pieces. Reordering the SELECT would change the stamp.
        platform::db::Query x(
            FConexaoFD.conexao(),
            QStringLiteral("SELECT FIRST 1 X.PK_CADCLI, X.CGC, X.CLNT1, X.CID, X.EST, X.MEXER, "
                           "CURRENT_CONNECTION AS IDSESSION, CURRENT_TIMESTAMP AS DTHR FROM CADCLI X"));
        x.exec();
        if (x.next()) {
            id = x.asString(6).trimmed();
            texto = carimbo(id, {x.asString(0), x.asString(1), x.asString(2), x.asString(3), x.asString(4),
                                 x.asString(5), x.asString(7)});
        }
        x.close();
    }
    texto.remove(QLatin1Char(' '));
    QString embaralhado;
    const QString chave = chaveCarimbo();
    // Without a row or a key the scrambled text stays empty: CH1 is sent empty and CH2 carries
    // only the id, which is -1 when no row was read.
    if (!texto.isEmpty() && !chave.isEmpty()) {
        embaralhado = TEvCriptografa(chave).TextToCriptoHex(texto);
        embaralhado.remove(QLatin1Char(' '));
        embaralhado.remove(QLatin1Char('\''));
        embaralhado = embaralhado.trimmed();
    }
    contexto(QStringLiteral("CH1"), ch1(embaralhado));
    contexto(QStringLiteral("CH2"), ch2(embaralhado, id));
    return *this;
}

ILogDB &TLogDB::logLigado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("S"));
    return *this;
}

ILogDB &TLogDB::logDesligado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("N"));
    return *this;
}

ILogDB &TLogDB::logNomeUsuarioZOLV(const QString &ANomeUsuarioZOLV)
{
    contexto(QStringLiteral("SESSION_USER"), ANomeUsuarioZOLV);
    return *this;
}

ILogDB &TLogDB::logCpfUsuarioZOLV(const QString &ACpfUsuarioZOLV)
{
    contexto(QStringLiteral("SESSION_CPF"), ACpfUsuarioZOLV);
    return *this;
}

ILogDB &TLogDB::logAddHeaderLog(const QString &ATexto)
{
    contexto(QStringLiteral("SESSION_ADD_HEADER_LOG"), ATexto);
    return *this;
}

// A failure here is swallowed, unlike in the setters that call contexto, whose errors reach the
// caller.
ILogDB &TLogDB::addTabelaIgnoraLog(const QString &ATabela)
{
    try {
        executaGuardado(QStringLiteral("EXECUTE PROCEDURE EXEC_SESSION_EXCEPT_TABLES(") + q(ATabela.trimmed())
                        + QStringLiteral(");"));
    } catch (...) {
        // Leaving a table in the log is no reason to stop the caller's work.
    }
    return *this;
}

ILogDB &TLogDB::removeTabelaIgnoraLog(const QString &ATabela)
{
    // The removal goes through the same procedure with a minus before the name: CADCLI is sent as
    // -CADCLI. A name that already starts with a minus is ignored, so it does not get a second
    // one.
    const QString t = ATabela.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return *this;
    return addTabelaIgnoraLog(t.isEmpty() ? t : QStringLiteral("-") + t);
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, int ADB)
{
    if (ATexto.trimmed().isEmpty())
        return *this;
    // The text travels as a parameter, so quotes in it do not affect the statement; ADB is an
    // integer and can be joined in directly.
    executaComParametros(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, 'MSG', NULL, ") + QString::number(ADB)
                             + QStringLiteral(");"),
                         {QStringLiteral("TEXTOLOG")}, {ATexto.trimmed()});
    return *this;
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB)
{
    if (ATexto.trimmed().isEmpty())
        return *this;
    executaComParametros(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, ") + q(nomeAcaoLogDB(AAcao))
                             + QStringLiteral(", NULL, ") + QString::number(ADB) + QStringLiteral(");"),
                         {QStringLiteral("TEXTOLOG")}, {ATexto.trimmed()});
    return *this;
}

ILogDB &TLogDB::addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB)
{
    if (ATexto.trimmed().isEmpty())
        return *this;
    // A blank table becomes the bare keyword NULL, not a quoted text; cadcli becomes 'CADCLI'.
    const QString tabela = ATabela.trimmed().isEmpty() ? QStringLiteral("NULL") : q(ATabela.trimmed().toUpper());
    executaComParametros(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, ") + q(nomeAcaoLogDB(AAcao))
                             + QStringLiteral(", ") + tabela + QStringLiteral(", ") + QString::number(ADB)
                             + QStringLiteral(");"),
                         {QStringLiteral("TEXTOLOG")}, {ATexto.trimmed()});
    return *this;
}

void iniciaSessaoAuditoria(platform::db::Connection &conexao, const QString &usuario, bool logLigado)
{
    // GetInstance has already run iniciaLog if it had to open the connection; an open one with a
    // blank user gets no session start here.
    auto log = TLogDB::GetInstance(&conexao);
    if (!usuario.trimmed().isEmpty())
        log->iniciaLog().logNomeUsuarioZOLV(usuario);
    // iniciaLog does not write SESSION_LOG, so with logLigado true the setting is left as the
    // database session has it.
    if (!logLigado)
        log->logDesligado();
}
