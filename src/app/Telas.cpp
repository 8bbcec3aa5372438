#include "app/Programa.h"
#include "app/RegistroTelas.h"

#include "components/FonteSTN.h"
#include "components/LogImp.h"
#include "components/ServicosPesquisa.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "generationscreens/FrmGerarBimestral.h"
#include "generationscreens/FrmGerarBimestral2021.h"
#include "generationscreens/FrmMatriculas.h"
#include "refdata/VerificacoesCadastro.h"
#include "relationscreens/EDInfantil.h"
#include "relationscreens/FrmRecursos.h"
#include "relationscreens/FrmVinculo.h"
#include "relationscreens/FRelacionaMERAX.h"
#include "relationscreens/FrmConverteCSV.h"
#include "relationscreens/FRelacionar.h"
#include "relationscreens/FRelacionar2021.h"
#include "reports/dmConsolidacaoCategoria.h"
#include "reports/dmRelatorios.h"
#include "reportscreens/FrmconsolidacaoDespesaCat1.h"
#include "reportscreens/FrmconsolidacaocomparaReceita.h"

#include "platform/ui/Interaction.h"

namespace {

// What the look-up dialogs and the print-log viewer ask of the context's main data module
// and of its engine (asked when used: the module may be gone by then).
components::ServicosPesquisa servicosPesquisa(TContexto &ctx)
{
    components::ServicosPesquisa s;
    s.modulo = [] { return Tdm::GET_MODULO(); };
    // ANO stays empty when the start-up engine refused a multi-entity table: the entity
    // context then knows the exercise.
    s.exercicio = [&ctx](platform::db::Connection &) {
        const Tdm *principal = ctx.dmOuNulo();
        if (!principal)
            return 0;
        const QString ano
            = principal->ANO.trimmed().isEmpty() && principal->CadCli ? principal->CadCli->Exercicio() : principal->ANO;
        return ano.trimmed().toInt();
    };
    s.mascaraFonte = [&ctx] {
        const Tdm *principal = ctx.dmOuNulo();
        return principal && principal->PCASP_OBJ ? principal->PCASP_OBJ->MascaraFonte() : QString();
    };
    // The STN-source list of the exercise, from the reference-data checker.
    s.validaFonteSTN = [&ctx](const QString &fonte) {
        Tdm *principal = ctx.dmOuNulo();
        TVerificacoesCadastro *c = principal ? clVerificacoesCadastro(*principal) : nullptr;
        if (!c)
            return true;
        // A registered code whose digits do not fit the test's number (ten digits above the
        // int range) is shown as not valid: one such row must not keep the list from opening.
        try {
            return c->VALIDA_FONTESTN(fonte);
        } catch (const data::EConvertError &) {
            return false;
        }
    };
    s.parametro = [&ctx](platform::db::Connection &, const QString &modulo, const QString &parametro) {
        Tdm *principal = ctx.dmOuNulo();
        return principal ? principal->RETORNA_PARAMETRO(modulo, parametro) : QString();
    };
    s.reabreCliente = [&ctx] {
        Tdm *principal = ctx.dmOuNulo();
        if (!principal)
            return;
        principal->qrCliente->close();
        principal->qrCliente->open();
    };
    s.filtroEmpresa
        = [&ctx](const QString &alias, const QString &conector) { return ctx.filtroEmpresa(alias, conector); };
    return s;
}

} // namespace

// The screens of this build. A documented screen whose library is not here yet has no
// line: its menu entry then opens nothing. Screens opened by the main window:
//   TFrmVinculo, TfrmRecursos, TfrmEDInfantil, TFRelacionar, TFRelacionar2021,
//   TFRelacionaMERAX, TfrmconsolidacaoDespesaCat1, TfrmconsolidacaocomparaReceita,
//   TfrmGerarBimestral, TfrmGerarBimestral2021, TFrmConverteCSV, TfrmMatriculas.
void registraTelas(TRegistroTelas &registro, TContexto &ctx, std::function<TdmRelatorios *()> relatorios)
{
    registro.registra(QStringLiteral("TfrmGerarBimestral"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TfrmGerarBimestral(ctx, parent); });
    registro.registra(QStringLiteral("TfrmGerarBimestral2021"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TfrmGerarBimestral2021(ctx, parent); });
    registro.registra(QStringLiteral("TFRelacionar"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TFRelacionar(ctx, parent); });
    registro.registra(QStringLiteral("TFRelacionar2021"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TFRelacionar2021(ctx, parent); });
    registro.registra(QStringLiteral("TFRelacionaMERAX"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TFRelacionaMERAX(ctx, parent); });
    registro.registra(QStringLiteral("TFrmVinculo"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TFrmVinculo(ctx, parent); });
    registro.registra(QStringLiteral("TfrmRecursos"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TfrmRecursos(ctx, parent); });
    registro.registra(QStringLiteral("TfrmEDInfantil"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TfrmEDInfantil(ctx, parent); });
    registro.registra(QStringLiteral("TFrmConverteCSV"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TFrmConverteCSV(ctx, parent); });
    registro.registra(QStringLiteral("TfrmMatriculas"),
                      [&ctx](QWidget *parent) -> QWidget * { return new TfrmMatriculas(ctx, parent); });
    // The expense comparison report: its print-log button opens the viewer on the report's
    // own entries; the marks button the day-care screen when this build has one.
    registro.registra(
        QStringLiteral("TfrmconsolidacaoDespesaCat1"), [&ctx, &registro, relatorios](QWidget *parent) -> QWidget * {
            TfrmconsolidacaoDespesaCat1::Servicos s;
            s.abreLogImpressao = [&ctx, &registro](QWidget *dono, const QString &origem) {
                const FabricaTela fabrica = registro.fabrica(QStringLiteral("TfrmLogImp"));
                std::unique_ptr<QWidget> log(fabrica ? fabrica(dono) : nullptr);
                if (auto *viewer = qobject_cast<TfrmLogImp *>(log.get())) {
                    viewer->_Origem = origem;
                    viewer->setWindowFlag(Qt::Window, true);
                    ctx.interacao().showModal(*viewer);
                }
            };
            s.abreClassificacao = [&ctx, &registro](QWidget *dono) {
                const FabricaTela fabrica = registro.fabrica(QStringLiteral("TfrmEDInfantil"));
                std::unique_ptr<QWidget> tela(fabrica ? fabrica(dono) : nullptr);
                if (tela) {
                    tela->setWindowFlag(Qt::Window, true);
                    ctx.interacao().showModal(*tela);
                }
            };
            s.abreFonteSTN = [&ctx](QWidget *dono) {
                Tdm *principal = ctx.dmOuNulo();
                if (!principal)
                    return QString();
                TFrmFonteSTN f(ctx, principal->Conexao.connection(), servicosPesquisa(ctx), dono);
                if (ctx.interacao().showModal(f) != QDialog::Accepted || !f.CDSFonteSTN.isActive()
                    || f.CDSFonteSTN.isEmpty())
                    return QString();
                return f.CDSFonteSTN.value(QStringLiteral("FONTE_STN")).toString().trimmed();
            };
            // "&Layout ": the layout manager over the screen's own report module.
            s.abreGerenciadorLayout = [relatorios](QWidget *, TdmConsolidacaoCategoria &dados) {
                if (TdmRelatorios *r = relatorios ? relatorios() : nullptr)
                    r->AbrirGerenciadorLayout(QStringLiteral("frmconsolidacaoDespesaCat1"), QString(), dados.Relatorio,
                                              dados.Relatorio);
            };
            return new TfrmconsolidacaoDespesaCat1(ctx, relatorios ? relatorios() : nullptr, std::move(s), parent);
        });
    registro.registra(QStringLiteral("TfrmconsolidacaocomparaReceita"),
                      [&ctx, relatorios](QWidget *parent) -> QWidget * {
                          return new TfrmconsolidacaocomparaReceita(ctx, relatorios ? relatorios() : nullptr, parent);
                      });
    // The print-log viewer, for the report forms' "Log de impressão" button.
    registro.registra(QStringLiteral("TfrmLogImp"), [&ctx](QWidget *parent) -> QWidget * {
        Tdm *principal = ctx.dmOuNulo();
        if (!principal)
            return nullptr;
        principal->Conexao.ensureConnected();
        return new TfrmLogImp(ctx, principal->Conexao.connection(), servicosPesquisa(ctx), parent);
    });
}
