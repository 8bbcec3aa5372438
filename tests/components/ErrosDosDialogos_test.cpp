// The look-up dialogs and the print-log viewer run their handlers on the context their
// caller gives them, as the program runs them: an error of a handler reaches that context's
// exception handler, which shows its own box through the context's interaction and, for a
// lost connection, reconnects that context's connection.
#include "LookupFixture.h"

#include "components/FonteSTN.h"
#include "components/FrmPesquisaEmpresa.h"
#include "components/FrmPesquisaVinculo.h"
#include "components/LogImp.h"
#include "platform/db/DbError.h"

#include <functional>
#include <memory>

using platform::ui::Button;
using platform::ui::MessageKind;

namespace {

class ErrosDosDialogos : public LookupFixture
{
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        ctx.conexaoPrincipal.reconectar = [this] { ++reconexoes; };
        // The log viewer's switch and the source look-up's exercise are asked of the
        // services before the dialog's handlers run.
        servicos.parametro
            = [](platform::db::Connection &, const QString &, const QString &) { return QStringLiteral("S"); };
        servicos.exercicio = [](platform::db::Connection &) { return 2024; };
    }

    components::ServicosPesquisa servicos;
    int reconexoes = 0;
};

// Each dialog shown over a connection that is no longer open: its show handler fails, and
// the box is the exception handler's (the database's words in an "Atenção" box), through
// the context's interaction. Nothing is reconnected for such an error.
TEST_F(ErrosDosDialogos, OErroDeCadaDialogoVaiAoTratadorDoSeuContexto)
{
    const std::pair<const char *, std::function<std::unique_ptr<QDialog>()>> dialogos[] = {
        {"TfrmLogImp", [&] { return std::make_unique<TfrmLogImp>(ctx, *conn, servicos); }},
        {"TFrmPesquisaVinculo", [&] { return std::make_unique<TFrmPesquisaVinculo>(ctx, *conn); }},
        {"TFrmFonteSTN", [&] { return std::make_unique<TFrmFonteSTN>(ctx, *conn, servicos); }},
        {"TFrmPesquisaEmpresa", [&] { return std::make_unique<TFrmPesquisaEmpresa>(ctx, *conn); }},
    };
    for (const auto &[nome, cria] : dialogos) {
        SCOPED_TRACE(nome);
        conn = db.connect();
        const std::unique_ptr<QDialog> dlg = cria();
        conn->close();
        ui.clear();
        ui.answerMessage(Button::Ok);
        mostra(*dlg);
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
        EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("A conexão com o banco de dados não está aberta"));
        EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Information);
        EXPECT_EQ(reconexoes, 0);
        dlg->reject();
    }
}

// The server lost while the source look-up opens (its entity row read afresh): the
// handler says so and reconnects the connection of the dialog's own context.
TEST_F(ErrosDosDialogos, ConexaoPerdidaNoDialogoReconectaOSeuContexto)
{
    const QString perdida = QStringLiteral("Unable to complete network request to host \"servidor\".");
    servicos.reabreCliente = [&perdida] { throw platform::db::DbError(perdida); };
    TFrmFonteSTN dlg(ctx, *conn, servicos);
    ui.answerMessage(Button::Ok);
    mostra(dlg);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + perdida);
    EXPECT_EQ(reconexoes, 1);
}

} // namespace
