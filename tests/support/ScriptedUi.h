#pragma once
// A scripted answerer installed on the context a test drives, for the life of the object
// (one test, usually): an unexpected box fails the running test where it happens, and
// answers the test queued but the code never asked for fail it when the object goes away.
//
//   ScriptedUi ui(ctx);
//   ui.answerMessage(platform::ui::Button::Yes).answerSaveFile(path);
//   screen.exportar();
//   EXPECT_EQ(ui.calls().at(0).text, "Deseja exportar?");
//
// ScriptedUi ui; (no context) installs it nowhere: it is handed to a class below the
// data modules that takes the interaction it shows through (TdmPCASP(ui, ...)), or to a
// run of the program, which installs it on the run's context (TPrograma programa(&ui)).
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <functional>

class ScriptedUi : public platform::ui::ScriptedInteraction
{
public:
    ScriptedUi()
    {
        setUnexpectedHandler([](const QString &why) { ADD_FAILURE() << why.toStdString(); });
    }
    template <class Contexto> explicit ScriptedUi(Contexto &ctx)
    {
        setUnexpectedHandler([](const QString &why) { ADD_FAILURE() << why.toStdString(); });
        platform::ui::Interaction *anterior = ctx.defineInteracao(this);
        m_restore = [&ctx, anterior] { ctx.defineInteracao(anterior); };
    }
    ~ScriptedUi() override
    {
        if (m_restore)
            m_restore();
        if (pending() > 0)
            ADD_FAILURE() << "Scripted answers never asked for: " << pendingDescription().toStdString();
    }
    ScriptedUi(const ScriptedUi &) = delete;
    ScriptedUi &operator=(const ScriptedUi &) = delete;

private:
    std::function<void()> m_restore;
};
