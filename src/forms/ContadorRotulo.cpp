/*
 * Each call sets the label's text and marks it pending; pinta repaints, notes the time and clears
 * the mark that termina checks.
 */
#include "forms/ContadorRotulo.h"

#include <QLabel>

TContadorRotulo::TContadorRotulo(QLabel *rotulo, int intervaloMs, Relogio relogio)
    : m_rotulo(rotulo)
    , m_intervalo(intervaloMs)
    , m_relogio(std::move(relogio))
{
    if (!m_relogio) {
        m_cronometro.start();
        m_relogio = [this] { return m_cronometro.elapsed(); };
    }
}

TContadorRotulo::~TContadorRotulo() { termina(); }

void TContadorRotulo::operator()(const QString &texto)
{
    if (!m_rotulo)
        return;
    m_rotulo->setText(texto);
    m_pendente = true;
    const qint64 agora = m_relogio();
    // The first call paints at once; after a paint at 100 with a 50 ms interval, 149 waits and 150
    // paints.
    if (!m_pintou || agora - m_ultimaPintura >= m_intervalo)
        pinta(agora);
}

void TContadorRotulo::termina()
{
    if (m_pendente && m_rotulo)
        pinta(m_relogio());
}

void TContadorRotulo::pinta(qint64 agora)
{
    m_rotulo->repaint();
    m_ultimaPintura = agora;
    m_pintou = true;
    m_pendente = false;
}
