#include "app/RegistroTelas.h"

#include "components/LogImp.h"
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
void registraTelas(TContexto &ctx)
{
    registraTela(QStringLiteral("TfrmGerarBimestral2021"),
                 [&ctx](QWidget *parent) -> QWidget * { return new TfrmGerarBimestral2021(ctx, parent); });
    registraTela(QStringLiteral("TFRelacionar2021"),
                 [](QWidget *parent) -> QWidget * { return new TFRelacionar2021(parent); });
    registraTela(QStringLiteral("TFRelacionaMERAX"),
                 [](QWidget *parent) -> QWidget * { return new TFRelacionaMERAX(parent); });
    registraTela(QStringLiteral("TfrmMatriculas"),
                 [&ctx](QWidget *parent) -> QWidget * { return new TfrmMatriculas(ctx, parent); });
    // The print-log viewer, for the report forms' "Log de impressão" button.
    registraTela(QStringLiteral("TfrmLogImp"), [](QWidget *parent) -> QWidget * {
        if (!dm)
            return nullptr;
        dm->Conexao.ensureConnected();
        return new TfrmLogImp(dm->Conexao.connection(), parent);
    });
}
