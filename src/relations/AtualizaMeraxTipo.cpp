/*
 * Refills the table MERAX_TIPO from the built-in catalogue when its marker row or the recorded
 * version does not match. The check comes first, then the delete and all inserts in one
 * transaction, and the version goes to the settings only after the commit. A failure during the
 * rebuild is rolled back and shown in a box instead of being passed to the caller.
 */
#include "relations/AtualizaMeraxTipo.h"

#include "relations/CatalogoMeraxTipo.h"

#include "data/Configuracao.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/FDQuery.h"
#include "data/GravacaoCache.h"
#include "data/Mensagem.h"
#include "platform/IniFile.h"
#include "platform/db/DbError.h"

#include <QVariantMap>

namespace {

// One query object serves the delete and all the inserts, so it is closed before each new text.
// Errors pass up to the caller's transaction block.
void ExecutaAtualiza(TFDQuery &comando, const QString &sql, const QVariantMap &params = {})
{
    comando.close();
    comando.setCommandText(sql);
    comando.ExecSQL(sql, params);
}

void InsereMeraxTipo(TFDQuery &comando, int id, const relations::CampoMeraxTipo &c)
{
    // Same order as the partes array the catalogue fills; changing one without the other would put
    // shares in the wrong columns.
    static const char *const kPartes[] = {"I", "Q", "C", "P", "T"};
    QVariantMap p{
        {QStringLiteral("MERAX_ID"), id},
        {QStringLiteral("GRUPO"), c.grupo},
        {QStringLiteral("SUBGRUPO"), c.subgrupo},
        {QStringLiteral("CRECHE_PREESCOLA"), c.crechePreescola},
        {QStringLiteral("EXCETO_FUNDEB"), c.excetoFundeb},
        {QStringLiteral("SUBFUNCAO"), c.subfuncao},
        {QStringLiteral("DESCRICAO"), c.descricao},
        {QStringLiteral("CAMPO_PLANILHA"), c.campoPlanilha},
    };
    for (int i = 0; i < 5; ++i)
        p.insert(QStringLiteral("CAMPO_PLANILHA_") + QLatin1String(kPartes[i]), c.partes[i]);
    ExecutaAtualiza(
        comando,
        QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO,"
                       " DESCRICAO, CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C,"
                       " CAMPO_PLANILHA_P, CAMPO_PLANILHA_T) VALUES (:MERAX_ID, :GRUPO, :SUBGRUPO, :CRECHE_PREESCOLA,"
                       " :EXCETO_FUNDEB, :SUBFUNCAO, :DESCRICAO, :CAMPO_PLANILHA, :CAMPO_PLANILHA_I, :CAMPO_PLANILHA_Q,"
                       " :CAMPO_PLANILHA_C, :CAMPO_PLANILHA_P, :CAMPO_PLANILHA_T)"),
        p);
}

// The pointer must hold an exception, since rethrowing a null one is undefined. The last handler
// covers thrown objects that do not derive from std::exception.
QString textoErro(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        return data::textoErro(x);
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

void CarregaMeraxTipo(Tdm &principal, const QString &planilhaIni)
{
    if (!principal.qrCliente->isActive())
        principal.qrCliente->open();
    const int mexer = principal.qrCliente->value(QStringLiteral("MEXER")).toInt();
    // The catalogue has no rows before 2021, so going on would only empty the table.
    if (mexer < 2021)
        return;
    const QString marcador = relations::marcadorMeraxTipo(mexer);

    // Queries of its own on the current exercise's connection: a caller's datasets stay
    // as they are.
    bool completo = false;
    {
        TFDQuery marca(&principal.Conexao);
        marca.setCommandText(QStringLiteral("select * from merax_tipo where campo_planilha = :MARCADOR"));
        marca.setParam(QStringLiteral("MARCADOR"), marcador);
        marca.open();
        completo = !marca.isEmpty();
    }
    // Both tests are needed. A table filled from the 2025 rows lacks field 5521, so under 2026 it
    // is rebuilt even with a matching version; a new version forces a rebuild even when the marker
    // is there.
    if (completo && planilhaIni == QLatin1String(relations::kVersaoPlanilha))
        return;

    // All or nothing: a failed rebuild keeps the old catalogue and leaves the version
    // unwritten, so the next start tries again.
    TFDConnection &con = principal.Conexao;
    TFDQuery comando(&con);
    try {
        if (!con.inTransaction())
            con.startTransaction();
        ExecutaAtualiza(comando, QStringLiteral("DELETE FROM MERAX_TIPO"));
        const int exercicio = principal.CadCli->Exercicio().toInt();
        const QList<relations::CampoMeraxTipo> campos = relations::camposMeraxTipo(exercicio);
        // MERAX_ID is the row's place in the catalogue, counted from 1, so the order of
        // camposMeraxTipo decides the ids.
        for (int i = 0; i < campos.size(); ++i)
            InsereMeraxTipo(comando, i + 1, campos.at(i));
        con.commit();
    } catch (...) {
        // Kept before anything else, because the nested handlers below deal with exceptions of
        // their own.
        const std::exception_ptr falha = std::current_exception();
        const QString erro = textoErro(falha);
        bool emUso = false;
        try {
            std::rethrow_exception(falha);
        } catch (const platform::db::DbError &x) {
            emUso = x.isLockConflict();
        } catch (...) { }
        // The rollback comes before the message, so no row stays locked while the box waits for
        // the user.
        if (con.inTransaction()) {
            try {
                con.rollback();
            } catch (...) {
                // The attachment is gone: the server drops the transaction with it.
            }
        }
        // A catalogue row another user holds: the words of every other save of the module.
        if (emUso)
            Mensagem(principal.contexto().interacao(), data::mensagemRegistroEmUso(), mtInformation, platform::ui::kOk);
        else
            Mensagem(principal.contexto().interacao(), QStringLiteral("O seguinte erro ocorreu:") + erro, mtWarning,
                     platform::ui::kOk);
        return;
    }
    // Reached only after a commit; this is the value that the test on planilhaIni compares at a
    // later call.
    platform::IniFile(RetornaCaminho(principal.contexto(), QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"))
        .writeString(QStringLiteral("MERAX"), QStringLiteral("PLANILHA"), QLatin1String(relations::kVersaoPlanilha));
    Mensagem(principal.contexto().interacao(), QStringLiteral("Fim da atualização dos Tipos de MERAX"), mtWarning,
             platform::ui::kOk);
}

} // namespace

void AtualizaMeraxTipo(TContexto &ctx, const QString &planilhaIni) { CarregaMeraxTipo(ctx.dm(), planilhaIni); }
