/*
 * Builds the hand-off form without showing it and checks whether the module is released and what
 * the given context's session holds afterwards. One test takes the developer-mode route and is
 * released; the other sets up the hand-off environment with no main application behind it and
 * expects a refusal told in two message boxes.
 */
#include "components/KWDModulo.h"
#include "data/Contexto.h"

#include "ScriptedUi.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The hand-off form is never shown; what it runs fills the session of its own context,
// and its boxes go to that context's interaction.
TEST(TfrmKWDModulo, NuncaMostradaPreencheASessaoDoSeuContexto)
{
    TContexto ctx;
    TContexto outro;
    // Set before the form is built, since the form works from the session it finds.
    ctx.sessao().vModoDesenvolvedor = true;
    ScriptedUi ui(ctx);
    TfrmKWDModulo frm(ctx);
    EXPECT_EQ(frm.objectName(), QStringLiteral("frmKWDModulo"));
    EXPECT_EQ(frm.FormClassName(), QStringLiteral("TfrmKWDModulo"));
    EXPECT_EQ(frm.Label1->text(), QStringLiteral("Verificando Usuário"));
    EXPECT_EQ(&frm.contexto(), &ctx);
    EXPECT_TRUE(frm.MODULO_LIBERADO());
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(ctx.sessao().vZOLV_Login, QStringLiteral("MASTER"));
    EXPECT_TRUE(ctx.sessao().vModuloLiberado);
    // The second context was never given to the form, so a value here would mean the state is
    // shared between contexts.
    EXPECT_TRUE(outro.sessao().vZOLV_Login.isEmpty());
    EXPECT_FALSE(outro.sessao().vModuloLiberado);
}

TEST(TfrmKWDModulo, SemAplicacaoPrincipalAsCaixasVaoParaOSeuContexto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    // A fresh directory keeps the test apart from whatever the real user session has in its
    // runtime directory.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    qputenv("MERAX_HANDOFF_KEY", "a#7Q");
    qputenv("MERAX_HANDOFF_TOKEN", "ABCDEFGHIJ12345678");
    qputenv("MERAX_PROGRAMA_PRINCIPAL", QFile::encodeName(QCoreApplication::applicationFilePath()));
    TContexto ctx;
    ScriptedUi ui(ctx);
    // Both answers are queued before the form exists, one for each box expected below.
    ui.answerMessage(platform::ui::Button::Ok).answerMessage(platform::ui::Button::Ok);
    {
        TfrmKWDModulo frm(ctx);
        EXPECT_FALSE(frm.MODULO_LIBERADO());
        EXPECT_FALSE(frm.isVisible());
    }
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls()[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls()[0].text,
              QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"));
    EXPECT_EQ(ui.calls()[1].text, QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"));
    EXPECT_FALSE(ctx.sessao().vModuloLiberado);
    // The environment belongs to the whole process, so these values would otherwise reach later
    // tests.
    for (const char *v : {"XDG_RUNTIME_DIR", "MERAX_HANDOFF_KEY", "MERAX_HANDOFF_TOKEN", "MERAX_PROGRAMA_PRINCIPAL"})
        qunsetenv(v);
}

} // namespace
