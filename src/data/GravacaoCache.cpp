#include "data/GravacaoCache.h"

#include "data/Caixa.h"
#include "data/Contexto.h"
#include "data/ErroBanco.h"
#include "data/FDConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"

namespace data {

TransacaoConexao::TransacaoConexao(TFDConnection &conexao)
    : m_conexao(conexao)
{
    if (!m_conexao.inTransaction())
        m_conexao.startTransaction();
}

TransacaoConexao::~TransacaoConexao()
{
    if (m_fim)
        return;
    try {
        if (m_conexao.inTransaction())
            m_conexao.rollback();
    } catch (...) {
        // A lost attachment rolls the work back on the server side anyway; a destructor
        // must not throw over the exception that may be unwinding.
    }
}

void TransacaoConexao::commit()
{
    m_fim = true;
    m_conexao.commit();
}

void TransacaoConexao::rollback()
{
    m_fim = true;
    if (m_conexao.inTransaction())
        m_conexao.rollback();
}

platform::ApplyResult gravaAlteracoes(TFDConnection &conexao, const std::vector<platform::DataSet *> &dataSets)
{
    platform::ApplyResult total;
    TransacaoConexao transacao(conexao);
    for (platform::DataSet *ds : dataSets) {
        if (!ds->updatesPending())
            continue;
        const platform::ApplyResult r = ds->applyUpdates(*conexao.activeTransaction());
        total.applied += r.applied;
        total.failed += r.failed;
        total.errors += r.errors;
    }
    if (!total.ok()) {
        transacao.rollback();
        total.applied = 0;
        return total;
    }
    transacao.commit();
    // Only once the rows are in the database do the logs forget them.
    for (platform::DataSet *ds : dataSets)
        ds->mergeChangeLog();
    return total;
}

QString mensagemRegistroEmUso()
{
    return QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                          "Verifique, ou tente mais tarde.");
}

QString mensagemConexaoPerdidaNaGravacao()
{
    return QStringLiteral("A conexão com o servidor da Base de Dados foi perdida durante a gravação: nada foi "
                          "gravado.\r\rAs alterações continuam na tela. Verifique o servidor e a rede e grave "
                          "novamente.");
}

void avisaErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado)
{
    namespace isc = platform::db::isc;
    bool emUso = false;
    bool semConexao = false;
    for (const platform::RowError &e : resultado.errors) {
        const bool bloqueio = e.iscCodes.contains(isc::deadlock) || e.iscCodes.contains(isc::update_conflict)
                              || e.iscCodes.contains(isc::lock_conflict) || e.iscCodes.contains(isc::lock_timeout);
        const bool conexao = platform::db::DbError(e.message, e.iscCodes, e.sqlCode, {}).isConnectionLost();
        if (conexao) {
            // Every later row fails the same way: one box for the save.
            if (!semConexao)
                mostraCaixas(ctx.interacao(),
                             {Caixa{QStringLiteral("Atenção"), mensagemConexaoPerdidaNaGravacao(), Icone::Erro}});
            semConexao = true;
        } else if (!bloqueio) {
            TrataErroBanco(ctx, e.message);
        } else if (!emUso) {
            emUso = true;
            mostraCaixas(ctx.interacao(),
                         {Caixa{QStringLiteral("Atenção"), mensagemRegistroEmUso(), Icone::Informacao}});
        }
    }
}

QList<platform::RowId> alteradosPorOutro(const platform::ApplyResult &resultado)
{
    QList<platform::RowId> linhas;
    for (const platform::RowError &e : resultado.errors)
        if (e.changedByOther && !linhas.contains(e.row))
            linhas << e.row;
    return linhas;
}

platform::ApplyResult semAlteradosPorOutro(const platform::ApplyResult &resultado)
{
    platform::ApplyResult r;
    r.applied = resultado.applied;
    for (const platform::RowError &e : resultado.errors)
        if (!e.changedByOther) {
            r.errors << e;
            ++r.failed;
        }
    return r;
}

bool perguntaRecarregar(const TContexto &ctx, const QString &titulo, const QStringList &nomes)
{
    const QString texto
        = QStringLiteral("Outro usuário alterou, depois que esta tela os leu: %1.\r\rNada foi gravado.\r\r"
                         "Deseja recarregá-los com o que está gravado? As suas alterações neles serão descartadas; "
                         "as demais continuam na tela para gravar.")
              .arg(nomes.join(QStringLiteral(", ")));
    return ctx.interacao().messageBox(titulo, texto, platform::ui::MessageKind::Question, platform::ui::kYesNo,
                                      platform::ui::Button::Yes)
           == platform::ui::Button::Yes;
}

void recarrega(TFDConnection &conexao, platform::DataSet &dataSet, const QList<platform::RowId> &linhas)
{
    TransacaoConexao transacao(conexao);
    dataSet.refreshRows(*conexao.activeTransaction(), linhas);
    transacao.commit();
}

QList<platform::RowId> trataAlteradosPorOutro(const TContexto &ctx, TFDConnection &conexao, platform::DataSet &dataSet,
                                              const platform::ApplyResult &resultado, const QString &titulo,
                                              const std::function<QString()> &nome,
                                              const std::function<void()> &antesDaPergunta, bool *recarregou)
{
    if (recarregou)
        *recarregou = false;
    const QList<platform::RowId> deOutro = alteradosPorOutro(resultado);
    if (deOutro.isEmpty())
        return deOutro;
    QStringList nomes;
    for (const platform::RowId linha : deOutro)
        if (dataSet.gotoBookmark(linha))
            nomes << nome();
    const platform::ApplyResult outros = semAlteradosPorOutro(resultado);
    if (!outros.ok())
        avisaErrosGravacao(ctx, outros);
    if (antesDaPergunta)
        antesDaPergunta();
    if (perguntaRecarregar(ctx, titulo, nomes)) {
        recarrega(conexao, dataSet, deOutro);
        if (recarregou)
            *recarregou = true;
    }
    return deOutro;
}

} // namespace data
