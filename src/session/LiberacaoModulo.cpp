/*
 * Runs the module's permission check without a window, against the session and interaction of one
 * TContexto. MODULO_LIBERADO reads the settings, sends a scrambled request that carries a proof
 * and passes a complete reply to WMCopyData, which compares that proof with the sent block kept in
 * m_requisicao. The outcome lives in the session flags: the module runs only when both
 * vModuloLiberado and vPermissaoModulo end up true. The connection and the command line have to be
 * set beforehand, as they choose the developer database and the application asked.
 */
#include "session/LiberacaoModulo.h"

#include "data/ArquivoIni.h"
#include "session/CampoModulo.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/Instalacao.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"
#include "platform/db/Query.h"
#include "platform/handoff/Exchange.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/SinalFim.h"
#include "platform/ui/Interaction.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString ajusteModulo(const QString &pastaPrograma, const char *chave, const char *ambiente, const QString &padrao)
{
    // The environment is asked first, and being set is enough: an empty variable still replaces
    // the file's value and the default.
    if (qEnvironmentVariableIsSet(ambiente))
        return qEnvironmentVariable(ambiente);
    return data::lerChaveIni(data::arquivoInstalacao(pastaPrograma), QStringLiteral("INSTALACAO"),
                             QString::fromLatin1(chave), padrao);
}

// Executable names of the suite's other modules and their numbers; this module is not
// among them and sends "0".
struct NumeroModulo
{
    const char *executavel;
    const char *numero;
};
// Entries are compared with an upper-cased file name, so a name added here in lower case would not
// be found.
const NumeroModulo numerosModulos[] = {
    {"MERAX.EXE", "0"},
};

// The suite's other main applications: the first parameter that starts a module from one
// of them, and the window class that application's hand-off listens on.
struct OutroPrincipal
{
    const char *parametro;
    const char *classe;
};
// A further main application needs just a row here: ClassePrincipal searches the table, and the
// socket path is built from the class it returns.
const OutroPrincipal outrosPrincipais[] = {
    {"ZOLVWEB", "TFrmPrincipalZOLVWeb"},
};

} // namespace

QString TLiberacaoModulo::MensagemPrincipal()
{
    return QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
}

QString TLiberacaoModulo::MensagemLogin()
{
    return QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
}

QString TLiberacaoModulo::MensagemPermissao()
{
    return QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
}

QString TLiberacaoModulo::ClassePrincipal(const QStringList &args)
{
    // Without a first parameter value(1) is empty, no row matches and the suite's usual main
    // application is asked.
    const QString primeiro = args.value(1).trimmed();
    for (const OutroPrincipal &o : outrosPrincipais)
        if (primeiro.compare(QLatin1String(o.parametro), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(o.classe);
    return kClassePrincipal;
}

QString TLiberacaoModulo::ChaveModulo(const QString &pastaPrograma)
{
    // Empty when set nowhere; MODULO_LIBERADO reports that as a missing setting before any socket
    // is opened.
    return ajusteModulo(pastaPrograma, "ChaveModulo", "MERAX_HANDOFF_KEY", QString());
}

QString TLiberacaoModulo::TokenModulo(const QString &pastaPrograma)
{
    return ajusteModulo(pastaPrograma, "TokenModulo", "MERAX_HANDOFF_TOKEN", QString());
}

int TLiberacaoModulo::EsperaModulo(const QString &pastaPrograma)
{
    bool ok = false;
    const int ms = ajusteModulo(pastaPrograma, "EsperaModulo", "MERAX_HANDOFF_TIMEOUT_MS", QStringLiteral("5000"))
                       .trimmed()
                       .toInt(&ok);
    // The wait is a positive number of milliseconds whatever the setting holds: "800" gives 800,
    // while "0", "-1" or "2s" give 5000.
    return ok && ms > 0 ? ms : 5000;
}

QString TLiberacaoModulo::ProgramaPrincipal(const QString &pastaPrograma)
{
    // Trimmed so that a setting made of blanks counts as missing and not as a path.
    return ajusteModulo(pastaPrograma, "ProgramaPrincipal", "MERAX_PROGRAMA_PRINCIPAL", QString()).trimmed();
}

// The empty key is deliberate in effect: the default constructor would load the installation's own
// key, while the hand-off key is known only when MODULO_LIBERADO reads it.
TLiberacaoModulo::TLiberacaoModulo(TContexto &ctx)
    : CripAutentica(QString())
    , m_ctx(ctx)
{ }

// Sends a warning with one OK button to the context's interaction, so the context decides how it
// reaches the user.
void TLiberacaoModulo::aviso(const QString &msg) const
{
    m_ctx.interacao().message(platform::ui::MessageRequest{QStringLiteral("Atenção"), msg,
                                                           platform::ui::MessageKind::Warning, platform::ui::kOk});
}

bool TLiberacaoModulo::MODULO_LIBERADO()
{
    // A reference to the context's session: what is written here is what the rest of the context
    // sees.
    TSessao &s = m_ctx.sessao();
    // All three flags start false, so each early exit below, by exception or by cancellation,
    // leaves the module not released.
    s.vRespostaRecebida = false;
    s.vPermissaoModulo = false;
    s.vModuloLiberado = false;

    // No key, token or main application is needed in this mode. The user code is emptied, so
    // nothing of an earlier session remains beside the MASTER values.
    if (s.vModoDesenvolvedor) {
        s.vZOLV_Login = QStringLiteral("MASTER");
        s.vZOLV_Usuario = QStringLiteral("MASTER");
        s.vZOLV_CodUsuario.clear();
        s.vZOLV_Pk_Senha = QStringLiteral("-1");
        s.vZOLV_DB = BANCO_DEPURACAO();
        s.vRespostaRecebida = s.vPermissaoModulo = s.vModuloLiberado = true;
        return true;
    }

    const QString pasta = m_ctx.pastaPrograma();
    try {
        const QString chave = ChaveModulo(pasta);
        const QString token = TokenModulo(pasta);
        // Each missing setting is named, with where it is given.
        QStringList faltam;
        // Both settings are checked before throwing, so when key and token are missing a single
        // box names them both, separated by a line break.
        if (chave.isEmpty())
            faltam << QStringLiteral("Chave da comunicação com o Módulo Principal não configurada: informe %1.")
                          .arg(data::ondeAjuste("ChaveModulo", "MERAX_HANDOFF_KEY"));
        if (token.isEmpty())
            faltam << QStringLiteral("Token da comunicação com o Módulo Principal não configurado: informe %1.")
                          .arg(data::ondeAjuste("TokenModulo", "MERAX_HANDOFF_TOKEN"));
        if (!faltam.isEmpty())
            throw data::Exception(faltam.join(QLatin1Char('\r')));
        // The request is scrambled and the reply read with this object, so the key must be set
        // before req.bytes.
        CripAutentica.setKey(chave);

        const QString caminho = platform::handoff::socketPath(ClassePrincipal(m_parametros));
        // No window handle here: the process id names the caller the reply is for.
        const QString janela = QString::number(::getpid());
        TRequisicaoModulo req;
        req.janela = janela;
        req.modulo = NUMERO_MODULO(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The token shows knowledge of the shared setting, and the process id ties the reply to
        // this run: "abc" and 4321 give "abc4321".
        req.prova = token + janela;
        m_requisicao = req.bytes(CripAutentica);

        const QString programa = ProgramaPrincipal(pasta);
        // Without a program path there is nothing to compare the peer with, so the hand-off stops
        // here and does not contact anyone.
        if (programa.isEmpty())
            throw data::Exception(QStringLiteral("O programa do Módulo Principal não está configurado: informe %1.")
                                      .arg(data::ondeAjuste("ProgramaPrincipal", "MERAX_PROGRAMA_PRINCIPAL")));
        // The exchange gets the program the peer must run and the length of a full reply; shorter
        // blocks are counted in r.refused.
        platform::handoff::ExpectedPeer esperado;
        esperado.executable = programa;
        esperado.replySize = TRespostaModulo::kTamanho;
        // An ending signal gives the wait up at once (the program then ends without a box).
        const auto r = platform::handoff::exchange(caminho, m_requisicao, EsperaModulo(pasta), esperado,
                                                   platform::sinalfim::descritor());
        // Has to be tested before the verdict below, which would show the permission box. The
        // flags stay false, including vRespostaRecebida.
        if (r.status == platform::handoff::ExchangeStatus::Cancelled)
            return false;
        if (r.status == platform::handoff::ExchangeStatus::NoPeer) {
            s.vModuloLiberado = false;
            aviso(MensagemPrincipal());
            s.vRespostaRecebida = true;
        } else if (r.status == platform::handoff::ExchangeStatus::UntrustedPeer
                   || r.status == platform::handoff::ExchangeStatus::NotAccepted) {
            s.vModuloLiberado = false;
            // r.why carries the exchange's own reason, so the user sees why the peer was turned
            // down.
            aviso(MensagemPrincipal() + QStringLiteral("\r\rCausa: ") + r.why);
            s.vRespostaRecebida = true;
        } else if (r.status == platform::handoff::ExchangeStatus::Replied) {
            // Fills the session and sets vModuloLiberado and vPermissaoModulo; the verdict below
            // depends on both.
            WMCopyData(r.reply);
        } else if (r.refused > 0) {
            // Only blocks too short to be a reply came: no reply of the main application.
            // One box for the whole hand-off, however many there were.
            s.vRespostaRecebida = true;
            s.vModuloLiberado = false;
            aviso(MensagemPrincipal());
        }

        // An ended wait with no reply and no refused block matches no branch, so vRespostaRecebida
        // stays false and the permission box alone tells the user.
        const bool resultado = s.vModuloLiberado && s.vPermissaoModulo;
        // One of these two conditions holds whenever the result is false, never both, so a refusal
        // ends with exactly one permission box, after any more specific box shown above.
        if (s.vModuloLiberado && !s.vPermissaoModulo)
            aviso(MensagemPermissao());
        if (!s.vModuloLiberado)
            aviso(MensagemPermissao());
        return resultado;
    } catch (const std::exception &e) {
        // The cause (a runtime folder of another user, a missing setting) goes with the box.
        aviso(MensagemPrincipal() + QStringLiteral("\r\rCausa: ") + QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        aviso(MensagemPrincipal());
        return false;
    }
}

void TLiberacaoModulo::WMCopyData(const QByteArray &bloco)
{
    TSessao &s = m_ctx.sessao();
    // Set before the checks, so it means that a block arrived and not that it was accepted.
    s.vRespostaRecebida = true;
    const auto resposta = TRespostaModulo::le(bloco, CripAutentica);
    // Taken from the request as sent, so MODULO_LIBERADO must have filled m_requisicao before this
    // method is called.
    const auto provaHex = session::CampoModulo::le(m_requisicao, 101, 100);
    if (!resposta || !provaHex) {
        // A short block or a bad length byte is no reply of the main application.
        s.vModuloLiberado = false;
        aviso(MensagemPrincipal());
        return;
    }
    // Decoded under the hand-off key, this gives back the token and process id that the reply has
    // to repeat exactly.
    const QString prova = CripAutentica.CriptoHexToText(*provaHex);
    if (resposta->prova != prova) {
        s.vModuloLiberado = false;
        aviso(MensagemPrincipal());
    } else if (resposta->logado == QLatin1String("F")) {
        // "F" is the main application's "nobody logged in"; any other value is a user.
        s.vModuloLiberado = false;
        aviso(MensagemLogin());
    } else {
        s.vModuloLiberado = true;
    }

    // The values are stored after a refused proof or login too; callers must look at
    // vModuloLiberado before using them. Only the early return for a malformed block skips them.
    s.vZOLV_Login = resposta->login;
    s.vZOLV_Usuario = resposta->usuario;
    s.vZOLV_CodUsuario = resposta->codUsuario;
    s.vZOLV_DB = resposta->db;
    s.vZOLV_Pk_Senha = resposta->pkSenha;
    // Permission is kept apart from the release flag so that MODULO_LIBERADO can tell a user
    // without permission from a failed hand-off.
    s.vPermissaoModulo = resposta->permissao == QLatin1String("T");
}

QString TLiberacaoModulo::NUMERO_MODULO(const QString &executavel)
{
    // Accepts a full path or a bare name, in either case of letters; unknown names are sent as
    // "0".
    const QString nome = QFileInfo(executavel).fileName().toUpper();
    for (const NumeroModulo &m : numerosModulos)
        if (nome == QLatin1String(m.executavel))
            return QString::fromLatin1(m.numero);
    return QStringLiteral("0");
}

QString TLiberacaoModulo::BANCO_DEPURACAO()
{
    QString configurado;
    try {
        // The folder text is joined to the name as it is, so it must already end with a separator.
        configurado = data::lerChaveIni(RetornaDiretorioIni(m_ctx) + QStringLiteral("ZOLV.INI"), QStringLiteral("ZOLV"),
                                        QStringLiteral("DebugDB"))
                          .trimmed();
    } catch (...) {
        // An unreadable ZOLV.INI is treated like a missing DebugDB, and the first database of
        // TABDB is used.
        configurado.clear();
    }
    return BANCO_DEPURACAO(m_conexao, configurado);
}

// Turns the setting into a database that exists where possible. If TABDB holds 2 and 7, "7" gives
// "7", "4" gives "2", a blank setting gives "2" and "x" gives an empty text. Database errors end
// as an empty text and do not reach the caller.
QString TLiberacaoModulo::BANCO_DEPURACAO(platform::db::Connection *conexao, const QString &configurado)
{
    try {
        if (!conexao)
            return {};
        // The lowest number, or padrao when the table is empty: an empty text for a blank setting,
        // the configured number otherwise.
        auto primeiro = [&](const QString &padrao) {
            platform::db::Query q(*conexao, QStringLiteral("SELECT FIRST 1 DB FROM TABDB ORDER BY DB"));
            q.exec();
            const QString r = q.next() ? q.value(0).toString().trimmed() : padrao;
            q.close();
            return r;
        };
        const QString valor = configurado.trimmed();
        if (valor.isEmpty())
            return primeiro(QString());
        bool inteiro = false;
        const int numero = valor.toInt(&inteiro);
        // A setting that is not an integer does not fall back to the first database, unlike a
        // number that is missing from TABDB.
        if (!inteiro)
            return {};
        platform::db::Query q(*conexao, QStringLiteral("SELECT DB FROM TABDB WHERE DB = :DB"));
        q.setParam(QStringLiteral("DB"), numero);
        q.exec();
        const bool achou = q.next();
        q.close();
        // Gives back the trimmed setting, not the stored column, so "07" is searched as 7 and
        // returned as "07".
        return achou ? valor : primeiro(valor);
    } catch (...) {
        return {};
    }
}
