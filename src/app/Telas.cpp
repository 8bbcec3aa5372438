#include "app/Programa.h"
#include "app/RegistroTelas.h"

#include "components/LogImp.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "generationscreens/FrmGerarBimestral2021.h"
#include "generationscreens/FrmMatriculas.h"
#include "relationscreens/FRelacionaMERAX.h"
#include "relationscreens/FRelacionar2021.h"

// The screens of this build. A documented screen whose library is not here yet has no
// line: its menu entry then opens nothing. Screens opened by the main window:
//   TFrmVinculo, TfrmRecursos, TfrmEDInfantil, TFRelacionar, TFRelacionar2021,
//   TFRelacionaMERAX, TfrmconsolidacaoDespesaCat1, TfrmconsolidacaocomparaReceita,
//   TfrmGerarBimestral, TfrmGerarBimestral2021, TFrmConverteCSV, TfrmMatriculas.
void registraTelas()
{
    registraTela(QStringLiteral("TfrmGerarBimestral2021"),
                 [](QWidget *parent) -> QWidget * { return new TfrmGerarBimestral2021(parent); });
    registraTela(QStringLiteral("TFRelacionar2021"),
                 [](QWidget *parent) -> QWidget * { return new TFRelacionar2021(parent); });
    registraTela(QStringLiteral("TFRelacionaMERAX"),
                 [](QWidget *parent) -> QWidget * { return new TFRelacionaMERAX(parent); });
    registraTela(QStringLiteral("TfrmMatriculas"),
                 [](QWidget *parent) -> QWidget * { return new TfrmMatriculas(parent); });
    // The print-log viewer, for the report forms' "Log de impressão" button.
    registraTela(QStringLiteral("TfrmLogImp"), [](QWidget *parent) -> QWidget * {
        TContexto *ctx = contextoPrograma();
        Tdm *dm = ctx ? ctx->dmOuNulo() : nullptr;
        if (!dm)
            return nullptr;
        dm->Conexao.ensureConnected();
        return new TfrmLogImp(dm->Conexao.connection(), parent);
    });
}
