// zolv-principal: stand-in of the suite's main application.
//
//   zolv-principal [--usuario ARQ] [--login L] [--nome N] [--codigo C] [--logado T|F]
//                  [--permissao T|F] [--db N] [--pk-senha ID] [--falha MODO]
//                  [--modulo CAMINHO] [--parametro P] [--sem-modulo] [-- ARGS...]
//
// Listens on the hand-off socket of "TFrmPrincipalZOLV8", answers every request for the
// user given, starts the module ("merax ok ARGS...") and exits with its status. The user
// file holds lines "chave=valor" with the keys login, nome, codigo, logado, permissao,
// db, pk_senha; options given on the command line win. The hand-off key and proof token
// are the module's own settings (MERAX_HANDOFF_KEY / MERAX_HANDOFF_TOKEN or the
// installation file).
//
// --falha makes the answer wrong on purpose, for tests: sem-resposta (no reply),
// curta (1002 bytes), tamanho (a length byte past its field), eco (wrong proof echo),
// nao-logado (flag "F"), sem-permissao (flag "F"), demora (replies after the wait).
// --sem-modulo only answers, until interrupted. --parametro replaces the first
// parameter "ok" (to try the module's refusal of any other).
#include "data/Instalacao.h"
#include "session/EvCriptografa.h"
#include "session/LiberacaoModulo.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"
#include "platform/handoff/HandoffError.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/handoff/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <thread>

namespace {

// Messages go to stderr so that stdout carries only the socket path printed under --sem-modulo.
// The temporary byte array lives until fprintf returns, so the pointer taken from it stays valid
// for the call.
void erro(const QString &msg) { std::fprintf(stderr, "zolv-principal: %s\n", msg.toLocal8Bit().constData()); }

// Overlays the file's values on the record the caller has already filled with defaults, so a key
// absent from the file keeps its default. Returns false only when the file can't be opened; an
// unknown key is reported and reading goes on.
bool leUsuario(const QString &arquivo, TRespostaModulo &r)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        erro(QStringLiteral("não foi possível ler %1").arg(arquivo));
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        // Trimming comes first, so an indented "#" line still counts as a comment and a line of
        // blanks as empty.
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // The split is at the first "=", so a value may contain more of them: "Nome = A=B" gives
        // the key "nome" and the value "A=B". A line without "=" is skipped without a message.
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        // An empty value is stored too: "logado=" replaces the default "T" with an empty string.
        // When a key is repeated, its last line wins.
        const QString valor = linha.mid(igual + 1).trimmed();
        if (chave == QLatin1String("login"))
            r.login = valor;
        else if (chave == QLatin1String("nome"))
            r.usuario = valor;
        else if (chave == QLatin1String("codigo"))
            r.codUsuario = valor;
        else if (chave == QLatin1String("logado"))
            r.logado = valor;
        else if (chave == QLatin1String("permissao"))
            r.permissao = valor;
        else if (chave == QLatin1String("db"))
            r.db = valor;
        else if (chave == QLatin1String("pk_senha"))
            r.pkSenha = valor;
        else
            erro(QStringLiteral("chave desconhecida em %1: %2").arg(arquivo, chave));
    }
    return true;
}

// Returns the first candidate that is an executable file, or an empty string, which main turns
// into exit status 127.
QString achaModulo()
{
    // Candidates are resolved against this program's own folder, not the current directory, so the
    // search gives the same result wherever the tool is started. From /b/tools/x,
    // "../../src/app/merax" leads to /b/src/app/merax.
    const QDir aqui(QCoreApplication::applicationDirPath());
    for (const QString &rel :
         {QStringLiteral("merax"), QStringLiteral("../../src/app/merax"), QStringLiteral("../src/app/merax")}) {
        const QFileInfo fi(aqui.filePath(rel));
        if (fi.isFile() && fi.isExecutable())
            return fi.canonicalFilePath();
    }
    return {};
}

} // namespace

// Runs in a fixed order: build the user record, check the fault mode and the settings, start
// answering, then start the module. Status 2 means a setup error, 127 that the module wasn't found
// or didn't start, and 128 that it ended abnormally; otherwise the module's own status is
// returned.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Módulo Principal de teste: responde à identificação e abre o módulo."));
    p.addHelpOption();
    const QCommandLineOption oArquivo(QStringLiteral("usuario"), QStringLiteral("Arquivo do usuário."),
                                      QStringLiteral("arquivo"));
    const QCommandLineOption oLogin(QStringLiteral("login"), QStringLiteral("Login."), QStringLiteral("login"));
    const QCommandLineOption oNome(QStringLiteral("nome"), QStringLiteral("Nome do usuário."), QStringLiteral("nome"));
    const QCommandLineOption oCodigo(QStringLiteral("codigo"), QStringLiteral("Código do usuário."),
                                     QStringLiteral("codigo"));
    const QCommandLineOption oLogado(QStringLiteral("logado"), QStringLiteral("Usuário logado (T/F)."),
                                     QStringLiteral("flag"));
    const QCommandLineOption oPermissao(QStringLiteral("permissao"), QStringLiteral("Permissão ao módulo (T/F)."),
                                        QStringLiteral("flag"));
    const QCommandLineOption oDb(QStringLiteral("db"), QStringLiteral("Número do banco (entidade)."),
                                 QStringLiteral("db"));
    const QCommandLineOption oPk(QStringLiteral("pk-senha"), QStringLiteral("Id do usuário em SENHA."),
                                 QStringLiteral("id"));
    const QCommandLineOption oFalha(QStringLiteral("falha"), QStringLiteral("Resposta errada de propósito."),
                                    QStringLiteral("modo"));
    const QCommandLineOption oModulo(QStringLiteral("modulo"), QStringLiteral("Executável do módulo."),
                                     QStringLiteral("caminho"));
    const QCommandLineOption oSemModulo(QStringLiteral("sem-modulo"),
                                        QStringLiteral("Só responde, até ser interrompido."));
    const QCommandLineOption oParametro(QStringLiteral("parametro"),
                                        QStringLiteral("Primeiro parâmetro do módulo (\"ok\" quando omitido)."),
                                        QStringLiteral("texto"), QStringLiteral("ok"));
    p.addOptions(
        {oArquivo, oLogin, oNome, oCodigo, oLogado, oPermissao, oDb, oPk, oFalha, oModulo, oSemModulo, oParametro});
    p.addPositionalArgument(QStringLiteral("args"), QStringLiteral("Argumentos do módulo depois de \"ok\"."),
                            QStringLiteral("[-- args...]"));
    // Ends the process itself on --help or an unknown option, so the code below sees only
    // well-formed options.
    p.process(app);

    TRespostaModulo usuario;
    // Defaults for a run without options. They must be set before the file is read and the file
    // before the options, because each step overwrites the one before.
    usuario.login = usuario.usuario = QStringLiteral("usuario");
    usuario.logado = QStringLiteral("T");
    usuario.permissao = QStringLiteral("T");
    if (p.isSet(oArquivo) && !leUsuario(p.value(oArquivo), usuario))
        return 2;
    if (p.isSet(oLogin))
        usuario.login = p.value(oLogin);
    if (p.isSet(oNome))
        usuario.usuario = p.value(oNome);
    if (p.isSet(oCodigo))
        usuario.codUsuario = p.value(oCodigo);
    if (p.isSet(oLogado))
        usuario.logado = p.value(oLogado);
    if (p.isSet(oPermissao))
        usuario.permissao = p.value(oPermissao);
    if (p.isSet(oDb))
        usuario.db = p.value(oDb);
    if (p.isSet(oPk))
        usuario.pkSenha = p.value(oPk);

    // Empty when --falha is omitted, which stands for correct answers. Any other text must be in
    // the list, so a mistyped mode stops the tool instead of passing for a normal run.
    const QString falha = p.value(oFalha);
    static const QStringList falhas
        = {QStringLiteral("sem-resposta"), QStringLiteral("curta"),      QStringLiteral("tamanho"),
           QStringLiteral("eco"),          QStringLiteral("nao-logado"), QStringLiteral("sem-permissao"),
           QStringLiteral("demora")};
    if (!falha.isEmpty() && !falhas.contains(falha)) {
        erro(QStringLiteral("modo de falha desconhecido: %1 (%2)").arg(falha, falhas.join(QStringLiteral(", "))));
        return 2;
    }
    // Applied after the file and the options, so the fault mode wins even over "--logado T".
    if (falha == QLatin1String("nao-logado"))
        usuario.logado = QStringLiteral("F");
    if (falha == QLatin1String("sem-permissao"))
        usuario.permissao = QStringLiteral("F");

    const QString chave = TLiberacaoModulo::ChaveModulo();
    const QString token = TLiberacaoModulo::TokenModulo();
    // An empty token can't be accepted: startsWith("") is true for any string, so the token test
    // in the handler would let every request through.
    if (chave.isEmpty() || token.isEmpty()) {
        erro(QStringLiteral("configure a chave e o token: %1; %2")
                 .arg(data::ondeAjuste("ChaveModulo", "MERAX_HANDOFF_KEY"),
                      data::ondeAjuste("TokenModulo", "MERAX_HANDOFF_TOKEN")));
        return 2;
    }
    const int espera = TLiberacaoModulo::EsperaModulo();

    // Captures by value, so the handler owns copies of the key, token, user and fault mode. An
    // empty list means no reply; otherwise the list holds a single block.
    auto responde = [=](const QByteArray &pedido) -> QList<QByteArray> {
        const TEvCriptografa crip(chave);
        const auto req = TRequisicaoModulo::le(pedido, crip);
        if (!req || pedido.size() != TRequisicaoModulo::kTamanho || falha == QLatin1String("sem-resposta"))
            return {};
        // Only a caller that knows the token is answered.
        if (!req->prova.startsWith(token))
            return {};
        // Works on a fresh copy, so one request's proof never carries over into the next answer.
        TRespostaModulo r = usuario;
        // The wrong echo still begins with the token but has "0" in place of whatever followed it
        // in the request.
        r.prova = falha == QLatin1String("eco") ? token + QStringLiteral("0") : req->prova;
        QByteArray bloco = r.bytes(crip);
        if (falha == QLatin1String("curta"))
            bloco.truncate(TRespostaModulo::kTamanho - 1);
        // Patched after bytes() has built the block, so the size stays right and only this byte is
        // wrong.
        if (falha == QLatin1String("tamanho"))
            bloco[902] = char(200);
        // Sleeps one second beyond the module's configured wait: with a wait of 5000 ms, the reply
        // is held for 6000 ms.
        if (falha == QLatin1String("demora"))
            std::this_thread::sleep_for(std::chrono::milliseconds(espera + 1000));
        return {bloco};
    };

    // Answering until interrupted: the ending signals are taken by sigwait below, so they are
    // blocked before the server's threads start (they inherit the mask).
    sigset_t fim;
    sigemptyset(&fim);
    sigaddset(&fim, SIGINT);
    sigaddset(&fim, SIGTERM);
    // Without --sem-modulo the mask is left alone, so Ctrl+C keeps its default effect on this
    // process.
    if (p.isSet(oSemModulo))
        pthread_sigmask(SIG_BLOCK, &fim, nullptr);

    // Declared outside the try block so that the server lives until main returns and can answer
    // for as long as the module runs. It is created before the module starts, so the socket exists
    // when the module asks.
    std::unique_ptr<platform::handoff::Server> servidor;
    try {
        servidor = std::make_unique<platform::handoff::Server>(
            platform::handoff::socketPath(TLiberacaoModulo::kClassePrincipal), responde);
    } catch (const platform::handoff::HandoffError &e) {
        erro(QString::fromLocal8Bit(e.what()));
        return 2;
    }

    if (p.isSet(oSemModulo)) {
        std::printf("%s\n", servidor->path().toLocal8Bit().constData());
        // stdout is buffered when it goes to a pipe; without the flush, a script waiting for the
        // path would get nothing while sigwait blocks.
        std::fflush(stdout);
        int sinal = 0;
        // A signal that arrived before this call is still pending, because it was blocked, and is
        // taken at once. Returning normally lets the server's destructor run.
        sigwait(&fim, &sinal);
        return 0;
    }

    // A path given with --modulo isn't checked here; a bad one shows up as a failed start below,
    // also with status 127.
    const QString modulo = p.isSet(oModulo) ? p.value(oModulo) : achaModulo();
    if (modulo.isEmpty()) {
        erro(QStringLiteral("módulo não encontrado; informe --modulo"));
        return 127;
    }
    QProcess proc;
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Module arguments that begin with a dash must come after "--", or the parser takes them for
    // this tool's options. "-- a -b" starts the module with "ok a -b".
    proc.start(modulo, QStringList{p.value(oParametro)} + p.positionalArguments());
    if (!proc.waitForStarted(-1)) {
        erro(QStringLiteral("não foi possível iniciar %1: %2").arg(modulo, proc.errorString()));
        return 127;
    }
    // No Qt event loop runs here, so this blocking call is what follows the process to its end; -1
    // removes the time limit.
    proc.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash gets the fixed status
    // 128.
    if (proc.exitStatus() != QProcess::NormalExit) {
        erro(QStringLiteral("%1 terminou de forma anormal").arg(modulo));
        return 128;
    }
    return proc.exitCode();
}
