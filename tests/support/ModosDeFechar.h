#pragma once
// The ways a user closes a screen, for the tests that check that each way asks about the
// edits the screen still caches: its own close button, Esc, the title bar (the window
// manager's close request) and Alt+F4. The main window's close is the app tests' part.
//
//   for (const ModoDeFechar modo : kModosDeFechar) {
//       SCOPED_TRACE(nomeDoModo(modo));
//       fechaTela(tela, modo, tela.btncancelar);
//   }
#include "ComoUsuario.h"

#include <QAbstractButton>
#include <QWidget>

enum class ModoDeFechar { Botao, Esc, BarraDeTitulo, AltF4 };

inline constexpr ModoDeFechar kModosDeFechar[]
    = {ModoDeFechar::Botao, ModoDeFechar::Esc, ModoDeFechar::BarraDeTitulo, ModoDeFechar::AltF4};

inline const char *nomeDoModo(ModoDeFechar modo)
{
    switch (modo) {
    case ModoDeFechar::Botao: return "o botão da tela";
    case ModoDeFechar::Esc: return "Esc";
    case ModoDeFechar::BarraDeTitulo: return "a barra de título";
    case ModoDeFechar::AltF4: return "Alt+F4";
    }
    return "";
}

// Closes `tela` that way, each as a user's step (ComoUsuario.h: a screen no user can reach
// fails the running test); `botao` is the screen's own close button.
inline void fechaTela(QWidget &tela, ModoDeFechar modo, QAbstractButton *botao)
{
    switch (modo) {
    case ModoDeFechar::Botao: comoUsuario::pressiona(botao); break;
    case ModoDeFechar::Esc: comoUsuario::tecla(&tela, Qt::Key_Escape); break;
    case ModoDeFechar::BarraDeTitulo: comoUsuario::fecha(&tela); break;
    case ModoDeFechar::AltF4: comoUsuario::tecla(&tela, Qt::Key_F4, {}, Qt::AltModifier); break;
    }
}
