/*
 * Administers a Firebird server through its service manager: information queries, validation,
 * sweep, backup, restore and user accounts. The attachment is made on first use and kept until the
 * object is destroyed. Each action packs its arguments into a parameter buffer, starts the service
 * and then reads its output until none is left, so the call lasts as long as the service has
 * something to report. Text is converted to Windows-1252 on the way out and back again on the way
 * in.
 */
#include "platform/db/Servico.h"

#include "platform/Win1252.h"
#include "platform/db/ConnectionState.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <vector>

namespace platform::db {

namespace {

// Parameter buffer of a service action, written by the client library's builder.
class Spb
{
public:
    // A nonzero tag is written before anything else, so a start buffer opens with its action code
    // and the arguments follow it. The attach buffer passes no tag and holds only the credentials.
    explicit Spb(unsigned kind, unsigned char tag = 0)
    {
        detail::Status st;
        m_b = detail::util()->getXpbBuilder(&st, kind, nullptr, 0);
        st.check();
        if (tag)
            m_b->insertTag(&st, tag);
    }
    ~Spb() { m_b->dispose(); }
    void texto(unsigned char tag, const QString &valor)
    {
        detail::Status st;
        const QByteArray b = toWin1252(valor);
        m_b->insertBytes(&st, tag, b.constData(), unsigned(b.size()));
        st.check();
    }
    void inteiro(unsigned char tag, int valor)
    {
        detail::Status st;
        m_b->insertInt(&st, tag, valor);
        st.check();
    }
    void marca(unsigned char tag)
    {
        detail::Status st;
        m_b->insertTag(&st, tag);
        st.check();
    }
    // Returns a copy because the builder owns the memory behind getBuffer(), and that memory goes
    // away with dispose() in the destructor.
    std::string bytes()
    {
        detail::Status st;
        const unsigned n = m_b->getBufferLength(&st);
        const unsigned char *p = m_b->getBuffer(&st);
        st.check();
        return std::string(reinterpret_cast<const char *>(p), n);
    }

private:
    Firebird::IXpbBuilder *m_b = nullptr;
};

// Lengths in service replies are two bytes, low byte first: 0x2C 0x01 gives 44 + 256 = 300.
int le16(const unsigned char *p) { return p[0] | (p[1] << 8); }

} // namespace

Servico::Servico(const QString &host, const QString &user, const QString &password)
    : m_host(host.trimmed())
    , m_user(user)
    , m_password(password)
{ }

Servico::~Servico()
{
    if (m_svc) {
        detail::Status st;
        m_svc->detach(&st);
        // A successful detach also gives up the interface's reference; after a failed one it is
        // still held and must be released here.
        if (st.failed())
            m_svc->release();
        m_svc = nullptr;
    }
}

// Every path that talks to the service comes through here first, so the public methods need no
// explicit connect step. Once attached, further calls return at once.
void Servico::conecta()
{
    if (m_svc)
        return;
    Spb spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.texto(isc_spb_user_name, m_user);
    spb.texto(isc_spb_password, m_password);
    const std::string b = spb.bytes();
    // An empty host gives "service_mgr"; host "srv" gives "srv:service_mgr".
    const QByteArray nome
        = toWin1252(m_host.isEmpty() ? QStringLiteral("service_mgr") : m_host + QStringLiteral(":service_mgr"));
    detail::Status st;
    Firebird::IProvider *prov = detail::master()->getDispatcher();
    m_svc = prov->attachServiceManager(&st, nome.constData(), unsigned(b.size()),
                                       reinterpret_cast<const unsigned char *>(b.data()));
    // Released before the status is examined, so a failed attach does not leak the provider.
    prov->release();
    if (st.failed()) {
        // Must be null before check() throws: the destructor would otherwise detach an attachment
        // that was never made, and a later call would not try again.
        m_svc = nullptr;
        st.check();
    }
}

// The reply is the item code, a two-byte length and then the text, which is why the text starts at
// offset 3. The buffer is zeroed beforehand, so a reply that does not begin with the requested
// item is reported with the caller's message.
QString Servico::informacao(unsigned char item, const QString &falta)
{
    conecta();
    const unsigned char pedido[] = {item};
    unsigned char buf[1024] = {};
    detail::Status st;
    m_svc->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof buf, buf);
    st.check();
    if (buf[0] != item)
        throw DbError(falta);
    const int n = le16(buf + 1);
    return fromWin1252(QByteArray(reinterpret_cast<const char *>(buf + 3), n));
}

QString Servico::versaoServidor()
{
    return informacao(isc_info_svc_server_version, QStringLiteral("O servidor não informou a sua versão."));
}

QString Servico::caminhoInstalacao()
{
    return informacao(isc_info_svc_get_env, QStringLiteral("O servidor não informou a sua pasta de instalação."));
}

void Servico::inicia(const std::string &spb)
{
    conecta();
    detail::Status st;
    m_svc->start(&st, unsigned(spb.size()), reinterpret_cast<const unsigned char *>(spb.data()));
    st.check();
}

// Reads the running service's output line by line until it ends; a failure of the service
// comes back in the status of the query.
QStringList Servico::aguarda()
{
    QStringList linhas;
    std::vector<unsigned char> buf(16384);
    for (;;) {
        const unsigned char pedido[] = {isc_info_svc_line};
        detail::Status st;
        // Clearing the buffer keeps the previous line's item code from being taken for a new
        // answer.
        std::fill(buf.begin(), buf.end(), 0);
        m_svc->query(&st, 0, nullptr, sizeof pedido, pedido, unsigned(buf.size()), buf.data());
        st.check();
        if (buf[0] != isc_info_svc_line)
            break;
        const int n = le16(buf.data() + 1);
        // A line of length zero marks the end of the output, just as a reply without the item
        // does.
        if (n == 0)
            break;
        const QString linha = fromWin1252(QByteArray(reinterpret_cast<const char *>(buf.data() + 3), n));
        linhas.append(linha);
        if (m_progresso)
            m_progresso(linha);
    }
    return linhas;
}

QStringList Servico::valida(const QString &database)
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_repair);
    spb.texto(isc_spb_dbname, database);
    spb.inteiro(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    inicia(spb.bytes());
    return aguarda();
}

void Servico::sweep(const QString &database)
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_repair);
    spb.texto(isc_spb_dbname, database);
    spb.inteiro(isc_spb_options, isc_spb_rpr_sweep_db);
    inicia(spb.bytes());
    aguarda();
}

void Servico::backup(const QString &database, const QString &arquivo)
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_backup);
    spb.texto(isc_spb_dbname, database);
    spb.texto(isc_spb_bkp_file, arquivo);
    // Verbose output is what gives aguarda() lines to pass to the progress callback.
    spb.marca(isc_spb_verbose);
    inicia(spb.bytes());
    aguarda();
}

void Servico::restore(const QString &arquivo, const QString &database, int pageSize, bool replace)
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_restore);
    spb.texto(isc_spb_bkp_file, arquivo);
    spb.texto(isc_spb_dbname, database);
    // Zero or a negative size leaves the argument out, and the page size is then not dictated by
    // this call.
    if (pageSize > 0)
        spb.inteiro(isc_spb_res_page_size, pageSize);
    // The options are bits of one integer: exactly one of replace and create, combined with the
    // flag that fills pages without keeping space in reserve.
    spb.inteiro(isc_spb_options, (replace ? isc_spb_res_replace : isc_spb_res_create) | isc_spb_res_use_all_space);
    spb.marca(isc_spb_verbose);
    inicia(spb.bytes());
    aguarda();
}

QStringList Servico::usuarios()
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_display_user);
    inicia(spb.bytes());
    QStringList nomes;
    // The replies are joined before any parsing, because a user's record may be split between two
    // of them.
    QByteArray dados;
    std::vector<unsigned char> buf(32768);
    for (;;) {
        const unsigned char pedido[] = {isc_info_svc_get_users};
        detail::Status st;
        std::fill(buf.begin(), buf.end(), 0);
        m_svc->query(&st, 0, nullptr, sizeof pedido, pedido, unsigned(buf.size()), buf.data());
        st.check();
        if (buf[0] != isc_info_svc_get_users)
            break;
        const int n = le16(buf.data() + 1);
        if (n == 0)
            break;
        dados.append(reinterpret_cast<const char *>(buf.data() + 3), n);
    }
    const auto *p = reinterpret_cast<const unsigned char *>(dados.constData());
    const auto *fim = p + dados.size();
    while (p < fim) {
        const unsigned char tag = *p++;
        switch (tag) {
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        // Numeric fields carry four bytes after the tag and no length.
        case isc_spb_sec_admin: p += 4; break;
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname:
        case isc_spb_sec_groupname: {
            // Text fields carry a two-byte length before their characters. Each one has to be
            // stepped over even when it is not a user name, or the next tag would be read from the
            // wrong place.
            if (fim - p < 2)
                return nomes;
            const int n = le16(p);
            p += 2;
            if (tag == isc_spb_sec_username)
                nomes.append(fromWin1252(QByteArray(reinterpret_cast<const char *>(p), n)));
            p += n;
            break;
        }
        // The size of an unknown field cannot be told, so parsing stops and the names found so far
        // are returned.
        default: return nomes;
        }
    }
    return nomes;
}

void Servico::adicionaUsuario(const QString &nome, const QString &senha)
{
    Spb spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_add_user);
    spb.texto(isc_spb_sec_username, nome);
    spb.texto(isc_spb_sec_password, senha);
    inicia(spb.bytes());
    aguarda();
}

} // namespace platform::db
