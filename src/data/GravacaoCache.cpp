/*
 * Saves the pending changes of several data sets in one transaction and turns what went wrong into
 * messages for the user. gravaAlteracoes returns a result whose row errors feed the other
 * functions. trataAlteradosPorOutro splits those errors: rows changed by another user lead to a
 * question and perhaps a reload, while the others go to avisaErrosGravacao, which shows the text
 * built by textoErrosGravacao. TransacaoConexao guards both the saving and the reloading, and
 * rolls back when its block is left without an explicit end.
 */
#include "data/GravacaoCache.h"

#include "data/Caixa.h"
#include "data/Contexto.h"
#include "data/ErroBanco.h"
#include "data/FDConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"

#include <QHash>

#include <algorithm>

namespace data {

TransacaoConexao::TransacaoConexao(TFDConnection &conexao)
    : m_conexao(conexao)
{
    // A transaction already open is joined, not nested, so commit and rollback here end the
    // caller's transaction too.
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
    // Marked as ended before the commit is tried, so if that throws, the destructor attempts no
    // rollback.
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
    // A set with refused rows does not stop the loop, so one attempt collects the errors of all
    // the sets. If applyUpdates throws instead, the guard's destructor rolls back.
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
        // The rollback also undid the rows that had gone through, so none counts as applied. The
        // change logs are not merged on this path, and the user can save again.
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

namespace {

// Past these, a save refused for many rows (a constraint all of them break) is counted, not
// listed: one box the user can read and close.
constexpr int kCausasNomeadas = 3;
// Also limits how many rows perguntaRecarregar names.
constexpr int kLinhasPorCausa = 5;

// Names a row by its key fields, for when no better name can be had: a field COD holding 7 gives
// "COD 7", a null one "COD nulo".
QString chaveDaLinha(const platform::RowError &e)
{
    QStringList partes;
    for (auto it = e.key.cbegin(); it != e.key.cend(); ++it)
        partes << QStringLiteral("%1 %2").arg(it.key(),
                                              it.value().isNull() ? QStringLiteral("nulo") : it.value().toString());
    return partes.join(QStringLiteral(", "));
}

} // namespace

// Reads the data set's current row, so the caller must place the cursor first. Fields that are
// absent, null or blank are left out, and the result can be empty.
QString nomeDaLinha(const platform::DataSet &dataSet, const QList<QPair<QString, QString>> &partes)
{
    QStringList nomes;
    for (const auto &[rotulo, campo] : partes) {
        if (!dataSet.hasField(campo))
            continue;
        const QVariant v = dataSet.value(campo);
        const QString texto = v.toString().trimmed();
        if (!v.isNull() && !texto.isEmpty())
            nomes << rotulo + QLatin1Char(' ') + texto;
    }
    return nomes.join(QStringLiteral(", "));
}

QString textoErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado, platform::DataSet *dataSet,
                           const std::function<QString()> &nome)
{
    namespace isc = platform::db::isc;
    struct Causa
    {
        QString texto;
        QStringList linhas;
        int total = 0;
    };
    QList<Causa> causas;
    QHash<QString, QString> traduzidas; // the translator's text of each server text, read once
    // Naming the rows moves the cursor, so its position is kept to be restored; 0 means there is
    // none to restore.
    const int posicao = dataSet && dataSet->isActive() ? dataSet->recNo() : 0;
    for (const platform::RowError &e : resultado.errors) {
        const bool bloqueio = e.iscCodes.contains(isc::deadlock) || e.iscCodes.contains(isc::update_conflict)
                              || e.iscCodes.contains(isc::lock_conflict) || e.iscCodes.contains(isc::lock_timeout);
        const bool conexao = platform::db::DbError(e.message, e.iscCodes, e.sqlCode, {}).isConnectionLost();
        QString texto;
        // Tested first, so an error that also carries a lock code is still reported as a lost
        // connection.
        if (conexao) {
            texto = mensagemConexaoPerdidaNaGravacao();
        } else if (e.changedWithinSave) {
            // Our own text, no server error to translate; the save rolled back whole.
            texto = e.message + QStringLiteral(" Nada foi gravado.");
        } else if (bloqueio) {
            texto = mensagemRegistroEmUso();
        } else {
            auto it = traduzidas.find(e.message);
            if (it == traduzidas.end()) {
                QStringList partes;
                for (const Caixa &c : traduzErroBanco(ctx.consultasErroBanco, e.message))
                    partes << c.texto;
                it = traduzidas.insert(e.message, partes.join(QStringLiteral("\r\r")));
            }
            texto = *it;
        }
        // Errors are grouped by the final text, so different server messages that translate alike
        // share one cause. Causes stay in the order they first appeared.
        auto causa = std::find_if(causas.begin(), causas.end(), [&texto](const Causa &c) { return c.texto == texto; });
        if (causa == causas.end()) {
            causas.append(Causa{texto, {}, 0});
            // The append may move the list's storage, so the iterator is taken again.
            causa = causas.end() - 1;
        }
        // Counts every row, while only the first five are named: 8 rows give five names and " e
        // mais 3".
        ++causa->total;
        if (causa->linhas.size() < kLinhasPorCausa) {
            QString linha;
            // nome() describes the current row, so the cursor must reach the failed one first. If
            // it cannot, or the name is empty, the key is used.
            if (dataSet && nome && dataSet->isActive() && dataSet->gotoBookmark(e.row))
                linha = nome();
            if (linha.isEmpty())
                linha = chaveDaLinha(e);
            causa->linhas << linha;
        }
    }
    if (posicao > 0 && dataSet->isActive() && posicao <= dataSet->recordCount())
        dataSet->setRecNo(posicao);

    QString texto = QStringLiteral("Erro ao gravar o(s) registro(s)");
    for (const Causa &c : causas.mid(0, kCausasNomeadas)) {
        texto += QStringLiteral("\r\r") + c.texto + QStringLiteral("\r") + QStringLiteral("Registro(s): ")
                 + c.linhas.join(QStringLiteral("; "));
        if (c.total > c.linhas.size())
            texto += QStringLiteral(" e mais %1").arg(c.total - c.linhas.size());
    }
    // With five causes, the last two of 4 and 6 rows, this adds "Mais 2 causa(s), em 10
    // registro(s)."
    if (causas.size() > kCausasNomeadas) {
        int linhas = 0;
        for (const Causa &c : causas.mid(kCausasNomeadas))
            linhas += c.total;
        texto += QStringLiteral("\r\rMais %1 causa(s), em %2 registro(s).")
                     .arg(causas.size() - kCausasNomeadas)
                     .arg(linhas);
    }
    return texto;
}

void avisaErrosGravacao(const TContexto &ctx, const platform::ApplyResult &resultado, platform::DataSet *dataSet,
                        const std::function<QString()> &nome)
{
    if (resultado.ok())
        return;
    mostraCaixas(ctx.interacao(),
                 {Caixa{QStringLiteral("Atenção"), textoErrosGravacao(ctx, resultado, dataSet, nome), Icone::Erro}});
}

QList<platform::RowId> alteradosPorOutro(const platform::ApplyResult &resultado)
{
    QList<platform::RowId> linhas;
    // A row with several such errors is listed once, so it is named and reloaded once.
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
            // Recounted from the errors kept, so that the count and the list agree in the reduced
            // result.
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
              .arg(nomes.mid(0, kLinhasPorCausa).join(QStringLiteral("; "))
                   + (nomes.size() > kLinhasPorCausa ? QStringLiteral(" e mais %1").arg(nomes.size() - kLinhasPorCausa)
                                                     : QString()));
    return ctx.interacao().messageBox(titulo, texto, platform::ui::MessageKind::Question, platform::ui::kYesNo,
                                      platform::ui::Button::Yes)
           == platform::ui::Button::Yes;
}

// Rereads the given rows in a transaction of its own, or in the one already open; if the refresh
// throws, the guard rolls back.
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
    // Cleared before the early return, so the caller's flag is valid on every normal return.
    if (recarregou)
        *recarregou = false;
    const QList<platform::RowId> deOutro = alteradosPorOutro(resultado);
    if (deOutro.isEmpty())
        return deOutro;
    // The names are taken before any reload, while the rows still hold what the user sees. Here
    // nome must hold a function, as it is called without a check.
    QStringList nomes;
    for (const platform::RowId linha : deOutro)
        if (dataSet.gotoBookmark(linha))
            nomes << nome();
    const platform::ApplyResult outros = semAlteradosPorOutro(resultado);
    // Shows nothing when every error came from another user's change, because the reduced result
    // is then empty.
    avisaErrosGravacao(ctx, outros, &dataSet, nome);
    if (antesDaPergunta)
        antesDaPergunta();
    if (perguntaRecarregar(ctx, titulo, nomes)) {
        recarrega(conexao, dataSet, deOutro);
        if (recarregou)
            *recarregou = true;
    }
    // The rows are returned whether or not the user accepted the reload; only recarregou tells the
    // two apart.
    return deOutro;
}

} // namespace data
