// The correction pass of the consistency report: the current exercise's commitments
// carried over from an extra-budget ficha of the previous exercise move to the
// extra-budget ficha that continues it. Values go into the queries bound; the entity
// filter is appended to every query on entity-owned tables and to every write.
#include "refdata/CorrecaoEmpenhosExtras.h"

#include "refdata/SessaoVerificacao.h"

#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "refdata/DataSetProvider.h"
#include "refdata/FormatoRelatorio.h"

#include <memory>

QString TCorrecaoEmpenhosExtras::CaminhoBancoAnterior() const
{
    if (!m_sessao.contexto())
        return {};
    const int ano = data::lerInteiro(m_sessao.mexer());
    return RetornaCaminho(*m_sessao.contexto(), QStringLiteral("BA")) + QStringLiteral("ZOLV")
           + QString::number(ano - 1) + QStringLiteral(".FDB");
}

bool TCorrecaoEmpenhosExtras::ConectaBancoAnterior(const QString &caminho)
{
    try {
        m_sessao.conexaoAnt().close();
        platform::db::ConnectionParams p = m_sessao.conexaoAnt().params();
        p.database = caminho;
        m_sessao.conexaoAnt().setParams(p);
        m_sessao.conexaoAnt().open();
        m_sessao.conexaoAnt().executeImmediate(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ")
                                               + platform::db::quoteLiteral(QString::number(m_sessao.db()))
                                               + QStringLiteral(");"));
        return true;
    } catch (...) {
        try {
            m_sessao.conexaoAnt().close();
        } catch (...) { }
        return false;
    }
}

// Moves the current exercise's commitments carried over from an extra-budget ficha of the
// previous exercise to the extra-budget ficha that continues it, once per entity
// (CADCLI.CORR_EXTRA: "V" started, "C" corrected). All moves are written in one
// transaction: a failed one undoes them, resets the marker so the pass runs again, and
// reports the error line.
void TCorrecaoEmpenhosExtras::CorrigeEmpenhosExtras(QStringList &relatorio)
{
    const int ano = data::lerInteiro(m_sessao.mexer());
    if (ano < 2012 || m_sessao.corrExtra() == QLatin1String("C") || m_sessao.corrExtra() == QLatin1String("V"))
        return;

    const QString filtroCadcli = m_sessao.filtroDB(QString(), QStringLiteral("AND"));
    std::unique_ptr<platform::db::Transaction> transacao;
    // A step that raises undoes every move, resets the marker so the pass runs again, and
    // reports the error line; nothing of it raises.
    auto falha = [&] {
        try {
            if (m_sessao.cdsVerifica())
                m_sessao.cdsVerifica()->cancel();
            if (transacao && transacao->isActive())
                transacao->rollback();
            transacao.reset();
            m_sessao.conectada().executeImmediate(QStringLiteral("update cadcli set corr_extra = NULL "
                                                                 "where corr_extra IS NOT NULL ")
                                                  + filtroCadcli);
        } catch (...) { }
        try {
            m_sessao.conexaoAnt().close();
        } catch (...) { }
        relatorio << QStringLiteral("*** ERRO ao efetuar a conferência dos empenhos extras ***");
    };

    QString caminho;
    try {
        caminho = CaminhoBancoAnterior();
    } catch (...) {
        falha();
        return;
    }
    // A previous exercise's database that cannot be opened leaves the pass with nothing to do.
    if (caminho.isEmpty() || !ConectaBancoAnterior(caminho))
        return;

    // The database found must hold the previous exercise before anything is rewritten.
    try {
        platform::db::Query q(m_sessao.conexaoAnt(), QStringLiteral("select first 1 mexer from cadcli ")
                                                         + m_sessao.filtroDB(QString(), QStringLiteral("WHERE")));
        q.exec();
        const QString anterior = q.next() ? q.asString(0).trimmed() : QString();
        q.close();
        if (anterior != QString::number(ano - 1)) {
            m_sessao.conexaoAnt().close();
            relatorio << QStringLiteral("*** A base de dados do exercício anterior não é do exercício %1: "
                                        "a conferência dos empenhos extras não foi efetuada ***")
                             .arg(ano - 1);
            return;
        }
    } catch (...) {
        falha();
        return;
    }

    try {
        m_sessao.conectada().executeImmediate(QStringLiteral("update cadcli set corr_extra = 'V' "
                                                             "where coalesce(corr_extra,'')<>'V' ")
                                              + filtroCadcli);
        transacao = std::make_unique<platform::db::Transaction>(m_sessao.conectada());
        bool alterou = false;

        TClientDataSet &empenhos = *m_sessao.cdsVerifica();
        empenhos.close();
        empenhos.setCommandText(QStringLiteral("SELECT PKEMP, PKEMPE, FICHA FROM DESPES WHERE PKEMPE IS NOT NULL ")
                                + m_sessao.filtroDB(QString(), QStringLiteral("AND")));
        m_sessao.dspVerifica()->Abre(empenhos);

        TClientDataSet &anteriores = *m_sessao.cdsAnt();
        anteriores.close();
        anteriores.setCommandText(
            QStringLiteral("select a.pkemp, a.nempg, a.tpem, c.extra as ficha from despes a "
                           "inner join desdis b on b.ficha = a.ficha and b.db=a.db "
                           "inner join extra c on c.extra = b.ficha_extra and c.empresa=b.empresa and c.db=b.db "
                           "where b.extra = 'S' and substring(b.balco from 1 for 4) not in ('3237', '3211') "
                           "and a.vadem > 0 and cast(a.vadem as numeric(14,2)) - (cast(a.vapag as numeric(14,2)) "
                           "+ cast(a.anula as numeric(14,2))) <> 0 ")
            + m_sessao.filtroDB(QStringLiteral("b"), QStringLiteral("AND")) + QStringLiteral("order by a.pkemp "));
        m_sessao.dspAnt()->Abre(anteriores);
        anteriores.setIndexFieldNames(QStringLiteral("PKEMP"));

        TClientDataSet &continuacoes = *m_sessao.cdsAux();
        continuacoes.close();
        continuacoes.setCommandText(
            QStringLiteral("select a.ficha, b.extra_ant from desdis a "
                           "inner join extra b on b.extra = a.ficha_extra and b.empresa=a.empresa and a.db=b.db ")
            + m_sessao.filtroDB(QStringLiteral("a"), QStringLiteral("where")));
        m_sessao.dspAux()->Abre(continuacoes);
        continuacoes.setIndexFieldNames(QStringLiteral("EXTRA_ANT"));

        platform::db::Query atualiza(*transacao,
                                     QStringLiteral("UPDATE DESPES SET FICHA = :FICHA WHERE PKEMP = :PKEMP ")
                                         + m_sessao.filtroDB(QString(), QStringLiteral("AND")));
        for (empenhos.first(); !empenhos.eof(); empenhos.next()) {
            const QVariant pkempe = empenhos.value(QStringLiteral("PKEMPE"));
            if (!anteriores.locate(QStringLiteral("PKEMP"), pkempe))
                continue;
            if (!continuacoes.locate(QStringLiteral("EXTRA_ANT"), anteriores.value(QStringLiteral("FICHA"))))
                continue;
            const int nova = continuacoes.value(QStringLiteral("FICHA")).toInt();
            if (nova == empenhos.value(QStringLiteral("FICHA")).toInt())
                continue;
            atualiza.setParam(QStringLiteral("FICHA"), nova);
            atualiza.setParam(QStringLiteral("PKEMP"), empenhos.value(QStringLiteral("PKEMP")));
            atualiza.exec();
            if (atualiza.rowsAffected() < 1)
                throw data::EDatabaseError(QStringLiteral("O empenho %1 não foi alterado.")
                                               .arg(empenhos.value(QStringLiteral("PKEMP")).toString()));
            alterou = true;
        }
        atualiza.close();

        if (alterou) {
            platform::db::Query marca(*transacao, QStringLiteral("update cadcli set corr_extra = 'C' "
                                                                 "where coalesce(corr_extra,'')<>'C' ")
                                                      + filtroCadcli);
            marca.exec();
            marca.close();
            transacao->commit();
        } else {
            // Nothing to move: the marker goes back to empty, so the pass runs again once
            // there is something to correct.
            transacao->rollback();
            m_sessao.conectada().executeImmediate(QStringLiteral("update cadcli set corr_extra = NULL "
                                                                 "where corr_extra IS NOT NULL ")
                                                  + filtroCadcli);
        }
        empenhos.close();
        anteriores.close();
        continuacoes.close();
        m_sessao.conexaoAnt().close();
    } catch (const std::exception &e) {
        // The report carries the error line; the cause goes to the program's log.
        qWarning("Verificações de cadastro: conferência dos empenhos extras: %s", qPrintable(refdata::textoErro(e)));
        falha();
    } catch (...) {
        falha();
    }
}
