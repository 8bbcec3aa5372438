#pragma once
// The hand-off, headless: asks the suite's main application who is logged in and whether
// this module may run, and keeps the answer in the session values of the context it runs
// for (TContexto::sessao). Its boxes go through that context's interaction. The hand-off
// form of the screens (TfrmKWDModulo), which the main window runs, is this with a window.
#include "session/EvCriptografa.h"

#include <QByteArray>
#include <QStringList>

namespace platform::db {
class Connection;
}
class TContexto;

class TLiberacaoModulo
{
public:
    // Window class of the suite's main application; its socket is named after it.
    static inline const QString kClassePrincipal = QStringLiteral("TFrmPrincipalZOLV8");
    // The window class to hand off to for a command line (program first): the class of the
    // other main application the first parameter names, else kClassePrincipal.
    static QString ClassePrincipal(const QStringList &args);

    static QString MensagemPrincipal(); // "Este Módulo só poderá ser aberto ..."
    static QString MensagemLogin(); // "Entre com o Usuário e Senha ..."
    static QString MensagemPermissao(); // "Usuário não tem permissão ..."

    // Settings shared with the main application (section INSTALACAO of the installation
    // file, or the environment): the hand-off key (ChaveModulo / MERAX_HANDOFF_KEY), the
    // proof token (TokenModulo / MERAX_HANDOFF_TOKEN), and the wait for the reply in
    // milliseconds (EsperaModulo / MERAX_HANDOFF_TIMEOUT_MS, 5000 by default).
    // Each is read from the installation whose program folder is given (empty: the
    // process's own); the hand-off reads its context's.
    static QString ChaveModulo(const QString &pastaPrograma = QString());
    static QString TokenModulo(const QString &pastaPrograma = QString());
    static int EsperaModulo(const QString &pastaPrograma = QString());
    // The main application's program file (ProgramaPrincipal / MERAX_PROGRAMA_PRINCIPAL):
    // the hand-off answers only a peer that runs it. Empty refuses every peer.
    static QString ProgramaPrincipal(const QString &pastaPrograma = QString());

    // For the context whose session the answer fills; the settings above and ZOLV.INI are
    // read in the program folder of the installation it serves.
    explicit TLiberacaoModulo(TContexto &ctx);
    TLiberacaoModulo(const TLiberacaoModulo &) = delete;
    TLiberacaoModulo &operator=(const TLiberacaoModulo &) = delete;

    TContexto &contexto() const { return m_ctx; }

    // The connection BANCO_DEPURACAO reads TABDB through (developer mode only).
    void setConexao(platform::db::Connection *conexao) { m_conexao = conexao; }
    // The program's command line (program first); it chooses the main application asked.
    void setParametros(const QStringList &args) { m_parametros = args; }

    // Runs the hand-off; true when the module may run. Fills the context's session values
    // and flags; shows its failure messages through the context's interaction. An ending
    // signal (platform/SinalFim.h) during the wait answers false with no box.
    bool MODULO_LIBERADO();
    // Reads the reply block (the first complete one received; the rest are refused).
    void WMCopyData(const QByteArray &bloco);
    // The module number sent for an executable file name ("0" for this module).
    static QString NUMERO_MODULO(const QString &executavel);
    // The database number of developer mode: key DebugDB of section ZOLV of ZOLV.INI,
    // checked against TABDB.
    QString BANCO_DEPURACAO();
    static QString BANCO_DEPURACAO(platform::db::Connection *conexao, const QString &configurado);

    TEvCriptografa CripAutentica;

private:
    void aviso(const QString &msg) const;

    TContexto &m_ctx;
    QByteArray m_requisicao; // the block sent, whose proof the reply must echo
    platform::db::Connection *m_conexao = nullptr;
    QStringList m_parametros;
};
