#pragma once
// The wait window as data modules see it: no widget type crosses this seam, so
// the work runs the same with or without a screen (without a QApplication the
// calls do nothing).
#include <QString>

// Creates and shows frmAguardeVista (or reuses the one shown). A `maximo` above
// 1 shows the progress bar with that maximum, starting at 0.
void MostraAguarde(const QString &mensagem = QString(), int maximo = 0);
// Second line of the window.
void MensagemAguarde(const QString &mensagem);
// Advances the progress bar by `passos` and keeps the window painted.
void AvancaAguarde(int passos = 1);
// Hides and frees the window.
void FechaAguarde();
// Whether the window is shown.
bool AguardeVisivel();
