// The field and code-list pickers run their handlers on the context their relation screen
// gives them, as the program runs them: an error of a handler reaches that context's
// exception handler, which shows its own box through the context's interaction and, for a
// lost connection, reconnects that context's connection.
#include "ComoUsuario.h"
#include "ScriptedUi.h"

#include "data/Contexto.h"
#include "data/FDConnection.h"
#include "platform/db/ConnectionParams.h"
#include "relationscreens/FCampos.h"
#include "relationscreens/FCampos2021.h"
#include "relationscreens/FCampos2025.h"
#include "relationscreens/FLista.h"
#include "relationscreens/FLista2021.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::ui::Button;

namespace {

struct Contexto
{
    Contexto()
    {
        ctx.conexaoPrincipal.reconectar = [this] { ++reconexoes; };
    }
    TContexto ctx;
    ScriptedUi ui{ctx};
    int reconexoes = 0;
};

// The catalogue's connection points at a server that is not there (nothing listens on
// port 1): the pickers' first read fails as a lost server does. The handler of the picker's
// context says so and reconnects that context's connection.
TEST(ErrosDosSeletores, ServidorAusenteNoSeletorDeCamposReconectaOSeuContexto)
{
    platform::db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/1:/nada/ZOLV2024.FDB");
    p.password = QStringLiteral("x");
    TFDConnection semServidor(p);
    const std::pair<const char *, std::function<void(Contexto &)>> seletores[] = {
        {"TFCampos",
         [&](Contexto &c) {
             TFCampos s(c.ctx, semServidor);
             s.subFuncao = QStringLiteral("361");
             s.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
             comoUsuario::clica(s.findChild<QLabel *>(QStringLiteral("Label4")));
         }},
        {"TFCampos2021",
         [&](Contexto &c) {
             TFCampos2021 s(c.ctx, semServidor);
             s.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
         }},
        {"TFCampos2025",
         [&](Contexto &c) {
             TFCampos2025 s(c.ctx, semServidor);
             s.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
         }},
    };
    for (const auto &[nome, abre] : seletores) {
        SCOPED_TRACE(nome);
        Contexto c;
        c.ui.answerMessage(Button::Ok);
        abre(c);
        ASSERT_EQ(c.ui.calls().size(), 1);
        EXPECT_EQ(c.ui.calls().at(0).title, QStringLiteral("Atenção"));
        EXPECT_TRUE(c.ui.calls().at(0).text.startsWith(
            QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host")))
            << c.ui.calls().at(0).text.toStdString();
        EXPECT_EQ(c.reconexoes, 1);
    }
}

// A code list that is not in its folder: the handler's box names it, through the picker's
// context; nothing is reconnected.
TEST(ErrosDosSeletores, ListaAusenteNoSeletorDeCodigosVaiAoTratadorDoSeuContexto)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("MERAX_DESPESA_2023.XML"));
    const std::pair<const char *, std::function<std::unique_ptr<TFListaCodigos>(Contexto &)>> seletores[] = {
        {"TFLista", [](Contexto &c) { return std::make_unique<TFLista>(c.ctx); }},
        {"TFLista2021", [](Contexto &c) { return std::make_unique<TFLista2021>(c.ctx, 2023); }},
    };
    for (const auto &[nome, cria] : seletores) {
        SCOPED_TRACE(nome);
        Contexto c;
        const std::unique_ptr<TFListaCodigos> s = cria(c);
        s->Arquivo = arquivo;
        c.ui.answerMessage(Button::Ok);
        s->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        ASSERT_EQ(c.ui.calls().size(), 1);
        EXPECT_EQ(c.ui.calls().at(0).title, QStringLiteral("Atenção"));
        EXPECT_EQ(c.ui.calls().at(0).text,
                  QStringLiteral("O seguinte erro ocorreu...\rErro:Lista de códigos MERAX não encontrada: ")
                      + QDir::toNativeSeparators(arquivo));
        EXPECT_EQ(c.reconexoes, 0);
    }
}

} // namespace
