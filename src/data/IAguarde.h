#pragma once
// The wait window as the routines below the screens see it: a small interface, so no
// widget type crosses into the headless libraries. The screens own the window
// (forms/Aguarde.h, TAguarde) and hand it to the routines they run, which take a pointer
// (none: no window).
#include <QString>

class IAguarde
{
public:
    virtual ~IAguarde() = default;

    // Shows the window (or reuses the one shown). A `maximo` above 1 shows the progress
    // bar with that maximum, starting at 0.
    virtual void mostra(const QString &mensagem = QString(), int maximo = 0) = 0;
    // Second line of the window.
    virtual void mensagem(const QString &mensagem) = 0;
    // Advances the progress bar by `passos` and keeps the window painted.
    virtual void avanca(int passos = 1) = 0;
    // Hides the window.
    virtual void fecha() = 0;
};

// Shows the window of `aguarde` (when given) for the life of the object, and closes it
// however the work ends.
class [[nodiscard]] TAguardeAberto
{
public:
    explicit TAguardeAberto(IAguarde *aguarde, const QString &mensagem = QString(), int maximo = 0)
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
    IAguarde *m_aguarde;
};
