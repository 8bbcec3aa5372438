/*
 * Runs the start-up checks and settings that need no window, with the work of each inside
 * protegido so that an ordinary error does not keep the next step from running. recusaScript
 * answers a message for the caller to show, the two leNivelReceita forms set the session's revenue
 * level, and atualizaCatalogo hands an ini marker to the routine it is given.
 */
#include "session/PassosInicio.h"

#include "data/AppException.h"
#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDQuery.h"
#include "data/FimPrograma.h"
#include "data/Funcoes.h"

namespace session {

namespace {

// An error of a step: reported by the exception handler for the context, the step ends there.
template <class F> bool protegido(const TContexto &ctx, QObject *origem, F &&passo)
{
    try {
        passo();
        return true;
    } catch (const EFimPrograma &) {
        // EFimPrograma has to pass through to the caller. Its handler must stay before catch
        // (...), or it would be reported as an error of the step and the start would go on.
        throw;
    } catch (...) {
        AtivaTratamentoExcecao();
        ctx.tratadorExcecao().AppException(origem, std::current_exception(), ctx);
        return false;
    }
}

} // namespace

std::optional<platform::ui::MessageRequest> recusaScript(TContexto &ctx, QObject *origem)
{
    Tdm *dm = ctx.dmOuNulo();
    if (ctx.sessao().vModoDesenvolvedor || !dm)
        return std::nullopt;
    int nro = 0;
    // A failed read leaves through the first test, so the initial 0 is not taken for a script
    // number. 22181 gives the box, 22182 does not.
    if (!protegido(ctx, origem, [&] { nro = dm->NroScript(); }) || nro >= kScriptMinimo)
        return std::nullopt;
    return platform::ui::MessageRequest{
        QStringLiteral("Atenção"),
        QStringLiteral("Para utilizar essa versão do MERAX é necessário ATUALIZAR O PRAXEL no "
                       "mínimo para o script 22182!\r\rO script atual do seu banco de dados é ")
            + QString::number(nro) + QLatin1Char('.'),
        platform::ui::MessageKind::Information, platform::ui::kOk};
}

namespace {
// The level of an entity whose books are not under the public-sector chart: the engine's
// revenue-code structure decides it.
int nivelForaDoPcasp(TContexto &ctx) { return UtilizaPCASP(ctx) ? 8 : 7; }
} // namespace

void leNivelReceita(TContexto &ctx, QObject *origem)
{
    Tdm *dm = ctx.dmOuNulo();
    if (!dm)
        return;
    protegido(ctx, origem, [&] {
        if (!dm->ClienteUsaPCASP()) {
            ctx.sessao().vNivelReceita = nivelForaDoPcasp(ctx);
            return;
        }
        TFDQuery nivel(&dm->Conexao);
        nivel.setCommandText(dm->sqlCliente(QStringLiteral("NIVEL_RECEITA")));
        nivel.open();
        if (!nivel.isEmpty()) {
            nivel.first();
            ctx.sessao().vNivelReceita = nivel.value(QStringLiteral("NIVEL_RECEITA")).toInt();
        }
    });
}

void leNivelReceita(TContexto &ctx, bool usaPcasp, const QVariant &nivelDaLinha, QObject *origem)
{
    // A null nivelDaLinha becomes level 0; UtilizaPCASP is asked only when usaPcasp is false.
    protegido(ctx, origem,
              [&] { ctx.sessao().vNivelReceita = usaPcasp ? nivelDaLinha.toInt() : nivelForaDoPcasp(ctx); });
}

void atualizaCatalogo(TContexto &ctx, const RotinaCatalogo &rotina, QObject *origem)
{
    if (!rotina)
        return;
    protegido(ctx, origem, [&] {
        // The path is built inside the guarded step, so an error in finding the folder is reported
        // and the routine does not run.
        const QString ini = RetornaCaminho(ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI");
        const QString planilha = data::lerChaveIni(ini, QStringLiteral("MERAX"), QStringLiteral("PLANILHA"));
        rotina(ctx, planilha);
    });
}

} // namespace session
