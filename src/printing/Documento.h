#pragma once
// The laid-out pages of a report: what each page shows and where, in millimetres from the
// top-left corner of the area inside the margins. Painting and the spreadsheet export
// both read it.
#include "printing/Layout.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace printing {

struct Item
{
    enum class Tipo { Texto, Memo, Linha, Imagem };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;
    QString texto;
    QVariant valor; // the number behind a formatted amount (Decimal, qint64), else invalid
    const Componente *componente = nullptr; // font, alignment, frame
    QImage imagem;
    double tamanhoFonte = 0; // points; 0: the component's (a text too wide for its box shrinks)
    QRectF area; // where a one-line text is drawn when it runs past its box (estende); empty: the box
    QStringList linhas; // a wrapped text's lines as laid out; empty: not laid out
    int instancia = 0; // which printed band it belongs to, in printing order
    bool paginaDeTotal = false; // "Página N de M": M filled in when painting
};

} // namespace printing

// Every member moves as its bytes: pages grow by moving their items in bulk.
Q_DECLARE_TYPEINFO(printing::Item, Q_RELOCATABLE_TYPE);

namespace printing {

struct Pagina
{
    QList<Item> itens;
};

struct Documento
{
    QSizeF papel; // mm
    double margem = 10;
    bool paisagem = false;
    bool semDados = false; // blank report: one empty page
    // Why the report cannot be printed (its heading leaves no room on the page for a row);
    // empty: it can. A report refused so has no pages.
    QString erro;
    QList<Pagina> paginas;
};

} // namespace printing
