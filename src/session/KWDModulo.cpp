/*
 * Decides whether this module may run by asking the main application over a local socket, from a
 * form that shows a label. MODULO_LIBERADO reads the settings, keys CripAutentica, builds the
 * request and exchanges it; WMCopyData then checks the reply's proof against the request kept in
 * m_requisicao and fills the session values. The verdict needs both vModuloLiberado and
 * vPermissaoModulo, so the flags are cleared before each run. Developer mode skips the exchange
 * and takes its database number from ZOLV.INI and TABDB.
 */
#include "session/KWDModulo.h"

#include "data/ArquivoIni.h"
#include "session/CampoModulo.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "data/Instalacao.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"
#include "session/Sessao.h"
#include "platform/db/Query.h"
#include "platform/handoff/Exchange.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/ui/Interaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

// Shows one warning with a single OK button; the hand-off's refusals in this form go through here.
void aviso(platform::ui::Interaction &ui, const QString &msg)
{
    ui.messageBox(QStringLiteral("Atenção"), msg, platform::ui::MessageKind::Warning, platform::ui::kOk);
}

QString ajusteModulo(const QString &pastaPrograma, const char *chave, const char *ambiente, const QString &padrao)
{
    // A variable that is set wins over the installation file even when it is empty, so an empty
    // MERAX_HANDOFF_KEY hides a ChaveModulo written in the file.
    if (qEnvironmentVariableIsSet(ambiente))
        return qEnvironmentVariable(ambiente);
    return core::lerChaveIni(core::arquivoInstalacao(pastaPrograma), QStringLiteral("INSTALACAO"),
                             QString::fromLatin1(chave), padrao);
}

// Executable names of the suite's other modules and their numbers; this module is not
// among them and sends "0".
struct NumeroModulo
{
    const char *executavel;
    const char *numero;
};
// Names must be in upper case, since NUMERO_MODULO converts the file name to upper case and then
// compares exactly.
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
const OutroPrincipal outrosPrincipais[] = {
    {"ZOLVWEB", "TFrmPrincipalZOLVWeb"},
};

} // namespace

QString TfrmKWDModulo::MensagemPrincipal()
{
    return QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
}

QString TfrmKWDModulo::MensagemLogin()
{
    return QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
}

QString TfrmKWDModulo::MensagemPermissao()
{
    return QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
}

QString TfrmKWDModulo::ClassePrincipal(const QStringList &args)
{
    // value(1) gives an empty string when the program was started without parameters, which
    // matches no entry and falls to the default class. " zolvweb " matches, as blanks and case are
    // ignored.
    const QString primeiro = args.value(1).trimmed();
    for (const OutroPrincipal &o : outrosPrincipais)
        if (primeiro.compare(QLatin1String(o.parametro), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(o.classe);
    return kClassePrincipal;
}

QString TfrmKWDModulo::ChaveModulo(const QString &pastaPrograma)
{
    // No default is given, so an unset key comes back empty and MODULO_LIBERADO refuses to start
    // the exchange.
    return ajusteModulo(pastaPrograma, "ChaveModulo", "MERAX_HANDOFF_KEY", QString());
}

QString TfrmKWDModulo::TokenModulo(const QString &pastaPrograma)
{
    // Not trimmed here, unlike the program path: blanks in the token count as part of the proof.
    return ajusteModulo(pastaPrograma, "TokenModulo", "MERAX_HANDOFF_TOKEN", QString());
}

int TfrmKWDModulo::EsperaModulo(const QString &pastaPrograma)
{
    bool ok = false;
    const int ms = ajusteModulo(pastaPrograma, "EsperaModulo", "MERAX_HANDOFF_TIMEOUT_MS", QStringLiteral("5000"))
                       .trimmed()
                       .toInt(&ok);
    // Text that is no integer, zero and negative values fall back to 5000 ms: " 250 " gives 250,
    // "abc" and "-5" give 5000.
    return ok && ms > 0 ? ms : 5000;
}

QString TfrmKWDModulo::ProgramaPrincipal(const QString &pastaPrograma)
{
    return ajusteModulo(pastaPrograma, "ProgramaPrincipal", "MERAX_PROGRAMA_PRINCIPAL", QString()).trimmed();
}

// CripAutentica starts with an explicit empty key instead of the installation's default one, so
// converting a non-empty text to or from the binary or hexadecimal form raises an exception until
// MODULO_LIBERADO sets the hand-off key.
TfrmKWDModulo::TfrmKWDModulo(platform::ui::Interaction &ui, QWidget *parent)
    : TForm(QStringLiteral("TfrmKWDModulo"), parent)
    , CripAutentica(QString())
    , m_ui(ui)
{
    setObjectName(QStringLiteral("frmKWDModulo"));
    Label1 = new QLabel(QStringLiteral("Verificando Usuário"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The layout and the label have this form as parent, so Qt deletes them with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}

bool TfrmKWDModulo::MODULO_LIBERADO()
{
    // Cleared first so that an exception or an unanswered wait cannot leave the result of an
    // earlier run in the flags.
    vRespostaRecebida = false;
    vPermissaoModulo = false;
    vModuloLiberado = false;

    // Developer mode fills a fixed MASTER session and returns before the key, the token or the
    // socket is needed; only the database number is looked up.
    if (vModoDesenvolvedor) {
        vZOLV_Login = QStringLiteral("MASTER");
        vZOLV_Usuario = QStringLiteral("MASTER");
        vZOLV_CodUsuario.clear();
        vZOLV_Pk_Senha = QStringLiteral("-1");
        vZOLV_DB = BANCO_DEPURACAO();
        vRespostaRecebida = vPermissaoModulo = vModuloLiberado = true;
        return true;
    }

    try {
        const QString chave = ChaveModulo(m_pastaPrograma);
        const QString token = TokenModulo(m_pastaPrograma);
        if (chave.isEmpty() || token.isEmpty())
            throw core::Exception(QStringLiteral("Chave ou token da comunicação com o Módulo Principal não configurados."));
        // Must come before req.bytes below, which scrambles with this object; WMCopyData later
        // reads the reply under the same key.
        CripAutentica.setKey(chave);

        const QString caminho = platform::handoff::socketPath(ClassePrincipal(m_parametros));
        // No window handle here: the process id names the caller the reply is for.
        const QString janela = QString::number(::getpid());
        TRequisicaoModulo req;
        req.janela = janela;
        req.modulo = NUMERO_MODULO(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The proof joins the shared token and the process id: token "abc" in process 4321 gives
        // "abc4321". A reply made for another process therefore does not match.
        req.prova = token + janela;
        // Kept in the member because WMCopyData takes the expected proof from these bytes.
        m_requisicao = req.bytes(CripAutentica);

        const QString programa = ProgramaPrincipal(m_pastaPrograma);
        if (programa.isEmpty())
            throw core::Exception(QStringLiteral("O programa do Módulo Principal não está configurado "
                                                 "(ProgramaPrincipal)."));
        // Tells the exchange which program file the peer must be running and how long a complete
        // reply is.
        platform::handoff::ExpectedPeer esperado;
        esperado.executable = programa;
        esperado.replySize = TRespostaModulo::kTamanho;
        const auto r = platform::handoff::exchange(caminho, m_requisicao, EsperaModulo(m_pastaPrograma), esperado);
        if (r.status == platform::handoff::ExchangeStatus::NoPeer) {
            vModuloLiberado = false;
            aviso(m_ui, MensagemPrincipal());
            vRespostaRecebida = true;
        } else if (r.status == platform::handoff::ExchangeStatus::UntrustedPeer) {
            vModuloLiberado = false;
            aviso(m_ui, MensagemPrincipal() + QStringLiteral("\r\rCausa: ") + r.why);
            vRespostaRecebida = true;
        } else if (r.status == platform::handoff::ExchangeStatus::Replied) {
            // Sets the flags and session values that the verdict below reads, so it has to finish
            // before that point.
            WMCopyData(r.reply);
        } else if (r.refused > 0) {
            // Only blocks too short to be a reply came: no reply of the main application.
            // One box for the whole hand-off, however many there were.
            vRespostaRecebida = true;
            vModuloLiberado = false;
            aviso(m_ui, MensagemPrincipal());
        }

        // A status that matches no branch above, with nothing refused, leaves vRespostaRecebida
        // false and reaches this point with the module not released; the permission box is then
        // the only one shown.
        const bool resultado = vModuloLiberado && vPermissaoModulo;
        // The two conditions exclude each other, so the permission box appears once per run; after
        // a refusal that had its own box, it comes second.
        if (vModuloLiberado && !vPermissaoModulo)
            aviso(m_ui, MensagemPermissao());
        if (!vModuloLiberado)
            aviso(m_ui, MensagemPermissao());
        return resultado;
    } catch (const std::exception &e) {
        // The cause (a runtime folder of another user, a missing setting) goes with the box.
        aviso(m_ui, MensagemPrincipal() + QStringLiteral("\r\rCausa: ") + QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        aviso(m_ui, MensagemPrincipal());
        return false;
    }
}

void TfrmKWDModulo::WMCopyData(const QByteArray &bloco)
{
    // Marks that a block arrived, whatever the checks below decide about it.
    vRespostaRecebida = true;
    const auto resposta = TRespostaModulo::le(bloco, CripAutentica);
    // The proof is read back from the block that was sent, so both sides are compared as they
    // travelled, not rebuilt from the settings.
    const auto provaHex = core::CampoModulo::le(m_requisicao, 101, 100);
    if (!resposta || !provaHex) {
        // A short block or a bad length byte is no reply of the main application.
        vModuloLiberado = false;
        aviso(m_ui, MensagemPrincipal());
        return;
    }
    const QString prova = CripAutentica.CriptoHexToText(*provaHex);
    if (resposta->prova != prova) {
        vModuloLiberado = false;
        aviso(m_ui, MensagemPrincipal());
    } else if (resposta->logado != QLatin1String("T")) {
        // Only an explicit "T" is a logged-in user.
        vModuloLiberado = false;
        aviso(m_ui, MensagemLogin());
    } else {
        vModuloLiberado = true;
    }

    // Also reached after a wrong proof or a missing login, so these values and vPermissaoModulo
    // mean something only when vModuloLiberado is true. A malformed block returned earlier and
    // leaves them as they were.
    vZOLV_Login = resposta->login;
    vZOLV_Usuario = resposta->usuario;
    vZOLV_CodUsuario = resposta->codUsuario;
    vZOLV_DB = resposta->db;
    vZOLV_Pk_Senha = resposta->pkSenha;
    // Anything other than an exact "T" counts as no permission.
    vPermissaoModulo = resposta->permissao == QLatin1String("T");
}

QString TfrmKWDModulo::NUMERO_MODULO(const QString &executavel)
{
    // Drops the folder and ignores case: "/opt/x/merax.exe" is looked up as "MERAX.EXE". A name
    // not in the table gives "0".
    const QString nome = QFileInfo(executavel).fileName().toUpper();
    for (const NumeroModulo &m : numerosModulos)
        if (nome == QLatin1String(m.executavel))
            return QString::fromLatin1(m.numero);
    return QStringLiteral("0");
}

QString TfrmKWDModulo::BANCO_DEPURACAO()
{
    QString configurado;
    try {
        // The file name is appended directly, so the folder has to end with a separator in both
        // cases.
        const QString pasta = m_pastaPrograma.isEmpty()
                                  ? RetornaDiretorioIni()
                                  : core::diretorioIniNaPasta(m_pastaPrograma, QStringLiteral("ZOLV.INI"), false);
        configurado = core::lerChaveIni(pasta + QStringLiteral("ZOLV.INI"),
                                        QStringLiteral("ZOLV"), QStringLiteral("DebugDB"))
                          .trimmed();
    } catch (...) {
        // A failed read counts as no configured number, and the look-up below then picks the first
        // database.
        configurado.clear();
    }
    return BANCO_DEPURACAO(m_conexao, configurado);
}

// Checks the configured number against TABDB. With databases 3 and 8, "8" gives "8", "5" gives
// "3", an empty setting gives "3" and "abc" gives an empty result. No connection or a failed query
// also gives an empty result.
QString TfrmKWDModulo::BANCO_DEPURACAO(platform::db::Connection *conexao, const QString &configurado)
{
    try {
        if (!conexao)
            return {};
        // Returns the lowest DB, or the given fallback when TABDB has no rows.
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
        if (!inteiro)
            return {};
        platform::db::Query q(*conexao, QStringLiteral("SELECT DB FROM TABDB WHERE DB = :DB"));
        q.setParam(QStringLiteral("DB"), numero);
        q.exec();
        const bool achou = q.next();
        q.close();
        // Returns the configured text itself, not the column: "08" stays "08" though 8 was
        // searched. If the number is missing and TABDB is empty, the configured text is kept as
        // well.
        return achou ? valor : primeiro(valor);
    } catch (...) {
        return {};
    }
}
