#pragma once
// The wait window of the screens, behind the interface the routines below them see
// (data/IAguarde.h): no widget type crosses that seam, so the work runs the same with or
// without a screen (without a QApplication the calls do nothing). Each screen that shows
// a wait window owns one TAguarde and hands it to the routines it runs (they take a
// pointer: none, no window); two screens, or two contexts, never share one.
#include "data/IAguarde.h"

#include <QPointer>
#include <QString>

class TfrmAguardeVista;

class TAguarde : public IAguarde
{
public:
    TAguarde();
    // Hides and frees the window still shown.
    ~TAguarde() override;
    TAguarde(const TAguarde &) = delete;
    TAguarde &operator=(const TAguarde &) = delete;

    // Creates and shows the window (or reuses the one shown). A `maximo` above 1 shows the
    // progress bar with that maximum, starting at 0.
    void mostra(const QString &mensagem = QString(), int maximo = 0) override;
    // Second line of the window.
    void mensagem(const QString &mensagem) override;
    // Advances the progress bar by `passos` and keeps the window painted.
    // Both raise EAbort (silent) once an ending signal came (platform/SinalFim.h): the
    // work stops at its next step.
    void avanca(int passos = 1) override;
    // Hides and frees the window.
    void fecha() override;
    // Whether the window is shown.
    bool visivel() const;
    // The window while it exists, else nullptr.
    TfrmAguardeVista *janela() const;

private:
    QPointer<TfrmAguardeVista> m_janela;
};
