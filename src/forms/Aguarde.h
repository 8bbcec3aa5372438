#pragma once
// The wait window as data modules see it: no widget type crosses this seam, so the work
// runs the same with or without a screen (without a QApplication the calls do nothing).
// Each screen that shows a wait window owns one TAguarde and hands it to the routines it
// runs (they take a pointer: none, no window); two screens, or two contexts, never share
// one.
#include <QPointer>
#include <QString>

class TfrmAguardeVista;

class TAguarde
{
public:
    TAguarde();
    // Hides and frees the window still shown.
    ~TAguarde();
    TAguarde(const TAguarde &) = delete;
    TAguarde &operator=(const TAguarde &) = delete;

    // Creates and shows the window (or reuses the one shown). A `maximo` above 1 shows the
    // progress bar with that maximum, starting at 0.
    void mostra(const QString &mensagem = QString(), int maximo = 0);
    // Second line of the window.
    void mensagem(const QString &mensagem);
    // Advances the progress bar by `passos` and keeps the window painted.
    void avanca(int passos = 1);
    // Hides and frees the window.
    void fecha();
    // Whether the window is shown.
    bool visivel() const;
    // The window while it exists, else nullptr.
    TfrmAguardeVista *janela() const;

private:
    QPointer<TfrmAguardeVista> m_janela;
};

// Shows the window of `aguarde` (when given) for the life of the object, and closes it
// however the work ends.
class [[nodiscard]] TAguardeAberto
{
public:
    explicit TAguardeAberto(TAguarde *aguarde, const QString &mensagem = QString(), int maximo = 0)
        : m_aguarde(aguarde)
    {
        if (m_aguarde)
            m_aguarde->mostra(mensagem, maximo);
    }
    ~TAguardeAberto()
    {
        if (m_aguarde)
            m_aguarde->fecha();
    }
    TAguardeAberto(const TAguardeAberto &) = delete;
    TAguardeAberto &operator=(const TAguardeAberto &) = delete;

private:
    TAguarde *m_aguarde;
};
