/*
 * Picks the lowest backdrop level not in use, registers its form there while the dialog runs, then
 * hands on the result or the exception. A dialog opened from within another finds the outer level
 * taken and moves up one.
 */
#include "forms/FundoModal.h"

#include "forms/FrmFundo.h"
#include "forms/FrmFundo2.h"
#include "forms/FrmFundo3.h"
#include "forms/FrmFundo4.h"
#include "forms/FrmFundo5.h"

#include <memory>

namespace {
TFrmFundo *criaFundo(int level)
{
    switch (level) {
    case 1: return new TFrmFundo;
    case 2: return new TFrmFundo2;
    case 3: return new TFrmFundo3;
    case 4: return new TFrmFundo4;
    default: return new TFrmFundo5;
    }
}
} // namespace

int MostraFundoModal(TForm *dialog)
{
    int level = 0;
    for (int i = 1; i <= TFrmFundo::Niveis; ++i) {
        if (!TFrmFundo::Ativo(i)) {
            level = i;
            break;
        }
    }
    if (level == 0)
        return 0;

    std::unique_ptr<TFrmFundo> fundo(criaFundo(level));
    TFrmFundo::SetAtivo(level, fundo.get());
    fundo->X = dialog;
    const int result = fundo->exec();
    // Cleared before the rethrow, which would otherwise leave the slot pointing at a backdrop that
    // unique_ptr deletes.
    TFrmFundo::SetAtivo(level, nullptr);
    // A dialog that raised was not cancelled: its failure reaches the error handler.
    if (const std::exception_ptr erro = fundo->Erro())
        std::rethrow_exception(erro);
    return result;
}
