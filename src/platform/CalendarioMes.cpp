/*
 * Works out the month calendar's dates and its window position with functions that keep no state.
 * Cell numbers and dates are both counted from the Sunday that opens the grid. Stepping and
 * placing don't use the grid.
 */
#include "platform/CalendarioMes.h"

namespace platform::calendario {

QDate primeiraCelula(const QDate &ativa)
{
    const QDate primeiro(ativa.year(), ativa.month(), 1);
    // 1 May 2024 is a Wednesday (3), so its grid starts on 28 April; a Sunday gives 0 and stays.
    return primeiro.addDays(-(primeiro.dayOfWeek() % 7)); // dayOfWeek: Monday 1 .. Sunday 7
}

QDate dataDaCelula(const QDate &ativa, int i) { return primeiraCelula(ativa).addDays(i); }

int celulaDe(const QDate &ativa) { return int(primeiraCelula(ativa).daysTo(ativa)); }

bool deOutroMes(const QDate &celula, const QDate &ativa)
{
    return celula.month() != ativa.month() || celula.year() != ativa.year();
}

QDate passa(const QDate &ativa, int passo, Passo tipo)
{
    int ano = ativa.year();
    int mes = ativa.month();
    switch (tipo) {
    case Passo::Mes:
        mes += passo;
        // The wrap goes straight to month 1 or 12, so it holds for steps of one month only.
        if (mes > 12) {
            mes = 1;
            ++ano;
        } else if (mes < 1) {
            mes = 12;
            --ano;
        }
        break;
    case Passo::Ano: ano += passo; break;
    case Passo::Decada: ano += 10 * passo; break;
    }
    if (ano < 1 || ano > 9999)
        return ativa;
    // 31 January 2024 plus one month gives 29 February; day 31 would make an invalid date.
    const int dia = std::min(ativa.day(), QDate(ano, mes, 1).daysInMonth());
    return QDate(ano, mes, dia);
}

QPoint posicao(const QPoint &origem, const QSize &edit, const QSize &calendario, const QRect &desktop)
{
    const int x = origem.x() + calendario.width() > desktop.x() + desktop.width()
                      ? origem.x() + edit.width() - calendario.width() - 2
                      : origem.x() - 2;
    const int y = origem.y() + calendario.height() > desktop.y() + desktop.height()
                      ? origem.y() - calendario.height() - 2
                      : origem.y() + edit.height() - 3;
    return {x, y};
}

} // namespace platform::calendario
