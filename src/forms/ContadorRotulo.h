#pragma once
// A running count shown in a label during a long loop: the text follows every call, but
// the label repaints at most once per interval (50 ms), since a repaint per row costs more
// than the row itself; termina() (or the destructor) paints the last text, so the final
// count always shows.
//
//   TContadorRotulo contador(lblContadorDespesa);
//   walk(..., [&](const QString &t) { contador(t); });
//   contador.termina();
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

class TContadorRotulo
{
public:
    // Milliseconds of a monotonic clock; the default is the process's own.
    using Relogio = std::function<qint64()>;

    explicit TContadorRotulo(QLabel *rotulo, int intervaloMs = 50, Relogio relogio = {});
    ~TContadorRotulo();
    TContadorRotulo(const TContadorRotulo &) = delete;
    TContadorRotulo &operator=(const TContadorRotulo &) = delete;

    void operator()(const QString &texto);
    // Paints the last text when the last call did not.
    void termina();

private:
    void pinta(qint64 agora);

    QPointer<QLabel> m_rotulo;
    int m_intervalo;
    Relogio m_relogio;
    QElapsedTimer m_cronometro;
    qint64 m_ultimaPintura = 0;
    bool m_pintou = false;
    bool m_pendente = false;
};
