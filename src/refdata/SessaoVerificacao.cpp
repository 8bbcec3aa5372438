#include "refdata/SessaoVerificacao.h"

#include "data/Contexto.h"
#include "data/Mensagem.h"

#include "data/CadCli.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "session/LogDB.h"
#include "platform/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"

namespace {

// Clears the field before its object goes.
template <typename T> void libera(QPointer<T> &campo)
{
    T *objeto = campo.data();
    campo = nullptr;
    delete objeto;
}

// A column's value as text: a null one empty, a decimal in its own notation.
QString texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString();
    return v.toString();
}

} // namespace

TSessaoVerificacao::TSessaoVerificacao(QObject *dono, const QString &CodEmpresa, const QString &StrConn,
                                       const QString &StrConnPCASP, bool UtilizaPlanoPadrao, int _DB)
    : m_empresa(CodEmpresa)
    , m_strConnPCASP(StrConnPCASP)
    , FDB(_DB)
    , VUtilizaPlanoPadrao(UtilizaPlanoPadrao)
    , m_dono(dono)
{
    m_conexao.open(data::parametrosConexao(StrConn));
    afterconection();
    m_conexaoPCASP.setParams(data::parametrosConexao(StrConnPCASP));
    m_conexaoAnt.setParams(data::parametrosConexao(QString()));

    // What was made is undone when the checker cannot be built: nothing is left with
    // the owner pointing at connections that go with the checker.
    try {
        m_qra = consulta(QString(), true);
        m_qrx = consulta(QString(), false);

        if (FDB < 0) {
            m_qrx->setCommandText(QStringLiteral("select count(CGC) from cadcli "));
            m_qrx->open();
            const int cnpjs = m_qrx->value(0).toInt();
            m_qrx->close();
            if (cnpjs > 1)
                throw data::Exception(QStringLiteral(
                    "Necessário informar o DB no construtor da classe “TVerificacoesCadastro” do Projeto!"));
        }
        m_qrx->setCommandText(QStringLiteral("select mexer, est, CGC, PCASP, CORR_EXTRA from cadcli ")
                              + filtroDB(QString(), QStringLiteral("WHERE")));
        m_qrx->open();
        if (!m_qrx->isEmpty()) {
            m_mexer = texto(m_qrx->value(0));
            m_uf = texto(m_qrx->value(1)).toUpper();
            m_cgc = texto(m_qrx->value(2));
            m_pcasp = texto(m_qrx->value(3));
            m_corrExtra = texto(m_qrx->value(4));
        }
        m_qrx->close();

        // Cached updates: the change log is written by applyUpdates; every row is
        // fetched at open.
        m_qrxGrava = consulta(QStringLiteral("QRXGRAVA_TEMP"), false);
        m_qrxGrava->setLogChanges(true);

        const Triplo aux = triplo(QStringLiteral("AUX"), false);
        m_qAux = aux.q;
        m_dspAux = aux.dsp;
        m_cdsAux = aux.cds;
        const Triplo verifica = triplo(QStringLiteral("VERIFICA"), false);
        m_qVerifica = verifica.q;
        m_dspVerifica = verifica.dsp;
        m_cdsVerifica = verifica.cds;
        const Triplo ant = triplo(QStringLiteral("ANT"), true);
        m_qAnt = ant.q;
        m_dspAnt = ant.dsp;
        m_cdsAnt = ant.cds;
    } catch (...) {
        for (QObject *o :
             std::initializer_list<QObject *>{m_cdsAnt, m_dspAnt, m_qAnt, m_cdsVerifica, m_dspVerifica, m_qVerifica,
                                              m_cdsAux, m_dspAux, m_qAux, m_qrxGrava, m_qrx, m_qra})
            delete o;
        throw;
    }
}

platform::DataSet *TSessaoVerificacao::consulta(const QString &nome, bool anterior)
{
    auto *q = new platform::DataSet(m_dono);
    q->setObjectName(nome);
    if (anterior) {
        q->setConnection(&m_conexaoAnt);
        q->setBeforeOpen([this](platform::DataSet &) { conectadaAnt(); });
    } else {
        q->setConnection(&m_conexao);
        q->setBeforeOpen([this](platform::DataSet &) { conectada(); });
    }
    return q;
}

TSessaoVerificacao::Triplo TSessaoVerificacao::triplo(const QString &sufixo, bool anterior)
{
    Triplo t;
    t.q = consulta(QStringLiteral("Q_%1_TEMP").arg(sufixo), anterior);
    try {
        t.dsp = new TDataSetProvider(
            t.q, [this, anterior] { anterior ? conectadaAnt() : conectada(); }, m_dono);
        t.dsp->setObjectName(QStringLiteral("DSP_%1_TEMP").arg(sufixo));
        t.dsp->setOptions(TDataSetProvider::poIncFieldProps | TDataSetProvider::poAutoRefresh
                          | TDataSetProvider::poPropogateChanges | TDataSetProvider::poAllowCommandText);
        t.cds = new TClientDataSet(nullptr, m_dono);
        t.cds->setObjectName(QStringLiteral("CDS_%1_TEMP").arg(sufixo));
        t.cds->setProperty("ProviderName", t.dsp->objectName());
    } catch (...) {
        delete t.dsp;
        delete t.q;
        throw;
    }
    return t;
}

// Switches the session log back on and frees the work datasets before the connections
// go. Nothing may escape a destructor: a failure to reconnect for that (the database
// gone, the server down) is written to the program's log and the checker is freed all
// the same.
TSessaoVerificacao::~TSessaoVerificacao()
{
    try {
        conectada();
        TLogDB::GetInstance(&m_conexao)->logLigado();
    } catch (const std::exception &e) {
        qWarning("Verificações de cadastro: o log da sessão não foi religado: %s", e.what());
    } catch (...) {
        qWarning("Verificações de cadastro: o log da sessão não foi religado.");
    }
    libera(m_qrx);
    libera(m_qra);
    libera(m_cdsAux);
    libera(m_dspAux);
    libera(m_qAux);
    libera(m_qVerifica);
    libera(m_dspVerifica);
    libera(m_cdsVerifica);
    try {
        fechaConexoes();
    } catch (...) {
        qWarning("Verificações de cadastro: falha ao fechar as conexões.");
    }
    // QrxGrava and the previous-exercise triple stay with the owner; the connections go
    // with the checker, so they are left without one (opening them then says so).
    if (m_qrxGrava) {
        m_qrxGrava->setBeforeOpen(nullptr);
        m_qrxGrava->setConnection(nullptr);
    }
    if (m_qAnt) {
        m_qAnt->setBeforeOpen(nullptr);
        m_qAnt->setConnection(nullptr);
    }
    if (m_dspAnt)
        m_dspAnt->Desliga();
    if (m_cdsAnt)
        m_cdsAnt->platform::DataSet::setConnection(nullptr);
}

platform::db::Connection &TSessaoVerificacao::conectadaAnt()
{
    if (!m_conexaoAnt.isOpen())
        m_conexaoAnt.open();
    return m_conexaoAnt;
}

void TSessaoVerificacao::fechaConexoes()
{
    // A working set read in this session (the STN look-up's) is read again on its next
    // use: what an operation of this one wrote (a fill) is then seen.
    ++m_geracao;
    for (platform::db::Connection *c : {&m_conexao, &m_conexaoPCASP, &m_conexaoAnt})
        if (c->isOpen())
            c->close();
}

// The entity connection, reconnected when an operation closed it; every new session
// gets the entity number and the log switch again.
platform::db::Connection &TSessaoVerificacao::conectada()
{
    if (!m_conexao.isOpen()) {
        m_conexao.open();
        afterconection();
    }
    return m_conexao;
}

QString TSessaoVerificacao::filtroDB(const QString &alias, const QString &conector) const
{
    return TCadCli::filtroDB(FDB, alias, conector);
}

// Each attachment serves the checker's entity and keeps the audit session off.
void TSessaoVerificacao::afterconection()
{
    m_conexao.executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ")
                               + platform::db::quoteLiteral(QString::number(FDB)) + QStringLiteral(");"));
    m_conexao.executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'N');"));
    TLogDB::GetInstance(&m_conexao)->logDesligado();
}

void TSessaoVerificacao::mensagemErro(const QString &texto) const
{
    if (m_ctx)
        Mensagem(m_ctx->interacao(), texto, mtError, platform::ui::kOk);
    else
        qWarning("Verificações de cadastro: %s", qPrintable(texto));
}
