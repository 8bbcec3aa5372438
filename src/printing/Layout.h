#pragma once
// A banded report layout: bands (title, page header, group headers and footers, detail,
// summary, page footer) holding components found by name. Measures are millimetres, font
// sizes points. A layout is data: it is read from and written to the text format of
// FormatoLayout, and the report's owner changes it at run time through the names.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace printing {

enum class TipoBanda { Titulo, Cabecalho, CabecalhoGrupo, Detalhe, RodapeGrupo, Resumo, Rodape };

enum class TipoComponente {
    Rotulo, // fixed text
    Campo, // a field of a pipeline
    Memo, // several lines of text, wrapped (fixed text or a field)
    Imagem, // a picture field of a pipeline, or one stored in the layout
    Linha, // a horizontal or vertical line (its rectangle's top or left edge)
    Calculo, // sum or count of a field, per group or for the report
    Sistema, // page number, page count, date
};

enum class Alinhamento { Esquerda, Centro, Direita };
// How a component follows a band that grows with a stretching text above it: stays put,
// moves down by the growth (a line under the row), or grows by it (the row's background).
enum class Acompanha { Nada, Desloca, Estica };
// The paper: A4, Letter, or a size of its own (width and height as the page lies).
enum class Papel { A4, Carta, Proprio };
enum class Funcao { Soma, Contagem };
// "#,0.00;-#,0.00" with Brazilian separators; plain text; whole numbers; dd/mm/yyyy.
enum class Formato { Texto, Valor, Inteiro, Data };

struct Componente
{
    TipoComponente tipo = TipoComponente::Rotulo;
    QString nome;
    QRectF caixa; // x, y (from the band's top), width, height in mm
    QString texto; // labels and memos; the system variable of Sistema
    QString pipeline; // empty: the report's main pipeline
    QString campo; // data fields, memos over a field, calculations, pictures
    Funcao funcao = Funcao::Soma;
    QString reinicia; // group whose start resets the calculation; empty: the report
    Formato formato = Formato::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double tamanhoFonte = 8;
    bool negrito = false;
    bool italico = false;
    bool borda = false; // a frame around the component
    QString fundo; // background fill "#RRGGBB" painted under it; empty: none
    bool visivel = true;
    QByteArray imagem; // a picture kept in the layout (PNG bytes)
    // A label or field whose text wraps over as many lines as it needs, the band growing
    // with it (memos always do).
    bool estica = false;
    Acompanha acompanha = Acompanha::Nada;
    // A line of totals that may stagger: the band's components with `estende` stand on
    // one line while each fits its box; when one does not, every second of them (left to
    // right) prints one line lower, and each may run this far (mm) past its box, on the side
    // away from its alignment, into the room its neighbour left, before it prints smaller.
    double estende = 0;
};

struct Banda
{
    TipoBanda tipo = TipoBanda::Detalhe;
    QString grupo; // group headers and footers: the group's name
    double altura = 5;
    bool visivel = true;
    QList<Componente> componentes;
};

struct Grupo
{
    QString nome;
    QString quebra; // the break field of the main pipeline
};

class Layout
{
public:
    QString nome; // the report component's name (e.g. "RelRec")
    QString titulo; // the document's title
    bool paisagem = false;
    Papel tipoPapel = Papel::A4;
    QSizeF papelProprio; // mm, width and height as the page lies (Papel::Proprio)
    double margem = 10; // every edge, mm
    int zoom = 100; // the report's own preview zoom, percent
    // The device the layout names: empty (the caller's choice, the screen by default),
    // "Tela" or "Impressora".
    QString dispositivo;
    // Groups, outermost first.
    QList<Grupo> grupos;
    QList<Banda> bandas;

    // Found by name, case-insensitively; nullptr when absent (a stored layout may lack it).
    Componente *componente(const QString &nome);
    const Componente *componente(const QString &nome) const;
    Grupo *grupo(const QString &nome);
    // The band of a kind (of a group for group bands); nullptr when absent.
    Banda *banda(TipoBanda tipo, const QString &grupo = QString());
    const Banda *banda(TipoBanda tipo, const QString &grupo = QString()) const;
    // Sets the text of a label or memo found by name; false when the layout lacks it.
    bool defineTexto(const QString &nome, const QString &texto);
    // Appends a group inside the innermost one, with empty header and footer bands.
    Grupo &adicionaGrupo(const QString &nome, const QString &quebra);
    // Removes a group with its bands.
    void removeGrupo(const QString &nome);
    int indiceGrupo(const QString &nome) const;

    // Page size in mm as the page lies (by orientation for A4 and Letter).
    QSizeF papel() const;
    // The width between the margins.
    double larguraUtil() const { return papel().width() - 2 * margem; }
};

} // namespace printing
