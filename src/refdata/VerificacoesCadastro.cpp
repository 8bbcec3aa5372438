#include "refdata/VerificacoesCadastro.h"

#include "data/CadCli.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "session/LogDB.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

TVerificacoesCadastro::TVerificacoesCadastro(QObject *AOwner, const QString &CodEmpresa, const QString &StrConn,
                                             const QString &StrConnPCASP, bool UtilizaPlanoPadrao, int _DB)
    : QObject(AOwner), m_empresa(CodEmpresa), m_strConnPCASP(StrConnPCASP), FDB(_DB),
      VUtilizaPlanoPadrao(UtilizaPlanoPadrao)
{
    m_conexao.open(core::parametrosConexao(StrConn));
    afterconection();
    m_conexaoPCASP.setParams(core::parametrosConexao(StrConnPCASP));
    m_conexaoAnt.setParams(core::parametrosConexao(QString()));

    if (FDB < 0) {
        const int cnpjs = m_conexao.selectValue(QStringLiteral("select count(CGC) from cadcli ")).toInt();
        if (cnpjs > 1)
            throw core::Exception(
                QStringLiteral("Necessário informar o DB no construtor da classe “TVerificacoesCadastro” do Projeto!"));
    }
    platform::db::Query q(m_conexao, QStringLiteral("select mexer, est, CGC, PCASP, CORR_EXTRA from cadcli ")
                                         + FiltroDB(QString(), QStringLiteral("WHERE")));
    q.exec();
    if (q.next()) {
        m_mexer = q.asString(0);
        m_uf = q.asString(1).toUpper();
        m_cgc = q.asString(2);
        m_pcasp = q.asString(3);
        m_corrExtra = q.asString(4);
    }
    q.close();
}

// Switches the session log back on before the connections go. Nothing may escape a
// destructor: a failure to reconnect for that (the database gone, the server down) is
// written to the program's log and the checker is freed all the same.
TVerificacoesCadastro::~TVerificacoesCadastro()
{
    try {
        conectada();
        TLogDB::GetInstance(&m_conexao)->logLigado();
    } catch (const std::exception &e) {
        qWarning("Verificações de cadastro: o log da sessão não foi religado: %s", e.what());
    } catch (...) {
        qWarning("Verificações de cadastro: o log da sessão não foi religado.");
    }
    try {
        FechaConexoes();
    } catch (...) {
        qWarning("Verificações de cadastro: falha ao fechar as conexões.");
    }
}

void TVerificacoesCadastro::FechaConexoes()
{
    for (platform::db::Connection *c : {&m_conexao, &m_conexaoPCASP, &m_conexaoAnt})
        if (c->isOpen())
            c->close();
}

// The entity connection, reconnected when an operation closed it; every new session
// gets the entity number and the log switch again.
platform::db::Connection &TVerificacoesCadastro::conectada()
{
    if (!m_conexao.isOpen()) {
        m_conexao.open();
        afterconection();
    }
    return m_conexao;
}

QString TVerificacoesCadastro::FiltroDB(const QString &alias, const QString &conector) const
{
    return TCadCli::filtroDB(FDB, alias, conector);
}

// Each attachment serves the checker's entity and keeps the audit session off.
void TVerificacoesCadastro::afterconection()
{
    m_conexao.executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ")
                               + platform::db::quoteLiteral(QString::number(FDB)) + QStringLiteral(");"));
    m_conexao.executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'N');"));
    TLogDB::GetInstance(&m_conexao)->logDesligado();
}
