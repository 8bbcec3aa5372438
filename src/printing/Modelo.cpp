/*
 * Draws a report layout as a model, without reading any data: each band becomes a separator line,
 * a caption strip and its visible components, with placeholder text for bound values. One pass
 * over the bands stacks them down the page in millimetres and opens a new page when the next does
 * not fit. Items keep pointers to the layout's components and to two shared static ones, so the
 * layout must stay alive and unchanged while the document is in use.
 */
#include "printing/Documento.h"
#include "printing/Relatorio.h"

namespace printing {

namespace {

// The captions and separators of the model: not components of the layout, so they live
// here for the life of the program (items point at their component).
const Componente &legenda()
{
    static const Componente c = [] {
        Componente k;
        k.tipo = TipoComponente::Rotulo;
        k.nome = QStringLiteral("legendaBanda");
        k.tamanhoFonte = 6;
        k.italico = true;
        return k;
    }();
    return c;
}

const Componente &separador()
{
    static const Componente c = [] {
        Componente k;
        k.tipo = TipoComponente::Linha;
        k.nome = QStringLiteral("separadorBanda");
        return k;
    }();
    return c;
}

QString nomeBanda(const Banda &b, const Layout &l)
{
    QString t;
    switch (b.tipo) {
    case TipoBanda::Titulo: t = QStringLiteral("Título"); break;
    case TipoBanda::Cabecalho: t = QStringLiteral("Cabeçalho"); break;
    case TipoBanda::CabecalhoGrupo: t = QStringLiteral("Cabeçalho do grupo %1").arg(b.grupo); break;
    case TipoBanda::Detalhe: t = QStringLiteral("Detalhe"); break;
    case TipoBanda::RodapeGrupo: t = QStringLiteral("Rodapé do grupo %1").arg(b.grupo); break;
    case TipoBanda::Resumo: t = QStringLiteral("Resumo"); break;
    case TipoBanda::Rodape: t = QStringLiteral("Rodapé"); break;
    }
    if (b.tipo == TipoBanda::CabecalhoGrupo) {
        // A negative index means the layout has no such group; the caption then reads as for a
        // group with no break field.
        const int g = l.indiceGrupo(b.grupo);
        const QString quebra = g >= 0 ? l.grupos.at(g).quebra : QString();
        t += quebra.isEmpty() ? QStringLiteral(" (sem quebra)") : QStringLiteral(" (quebra %1)").arg(quebra);
    }
    if (!b.visivel)
        t += QStringLiteral(" - oculta");
    return t;
}

// Bound components show the field's name instead of a value: campo "NOME" gives "[NOME]". A memo
// without a field shows its own text.
QString textoModelo(const Componente &c)
{
    switch (c.tipo) {
    case TipoComponente::Rotulo: return c.texto;
    case TipoComponente::Campo: return QStringLiteral("[%1]").arg(c.campo);
    case TipoComponente::Memo: return c.campo.isEmpty() ? c.texto : QStringLiteral("[%1]").arg(c.campo);
    case TipoComponente::Calculo:
        return c.funcao == Funcao::Contagem ? QStringLiteral("Contagem") : QStringLiteral("Σ(%1)").arg(c.campo);
    case TipoComponente::Sistema:
        if (c.texto == QLatin1String("pagina"))
            return QStringLiteral("Página 1");
        if (c.texto == QLatin1String("paginaDeTotal"))
            return QStringLiteral("Página 1 de 1");
        return QStringLiteral("[%1]").arg(c.texto);
    case TipoComponente::Imagem:
    case TipoComponente::Linha: break;
    }
    return QString();
}

} // namespace

Documento Relatorio::modelo() const
{
    constexpr double kLegenda = 3;
    Documento d;
    d.papel = layout.papel();
    d.margem = layout.margem;
    d.paisagem = layout.paisagem;
    const double util = d.papel.height() - 2 * layout.margem;
    d.paginas.append(Pagina{});
    double y = 0;
    int instancia = 0;
    for (const Banda &b : layout.bandas) {
        const double altura = kLegenda + b.altura;
        // With 277 usable, a band 20 high at y = 260 needs 260 + 3 + 20 = 283 and moves to a new
        // page. The y > 0 test keeps a band taller than the page from leaving a blank page before
        // it.
        if (y + altura > util && y > 0) {
            d.paginas.append(Pagina{});
            y = 0;
        }
        // Taken only after the possible append above, which can move the pages in memory and leave
        // an earlier reference dangling.
        Pagina &p = d.paginas.last();
        ++instancia;
        Item sep;
        sep.tipo = Item::Tipo::Linha;
        sep.componente = &separador();
        sep.caixa = QRectF(0, y, layout.larguraUtil(), 0);
        sep.instancia = instancia;
        p.itens.append(sep);
        Item cap;
        cap.componente = &legenda();
        cap.caixa = QRectF(0, y + 0.2, layout.larguraUtil(), kLegenda - 0.4);
        cap.texto = nomeBanda(b, layout);
        cap.instancia = instancia;
        p.itens.append(cap);
        // From here y is the band's own top, which the component boxes are relative to.
        y += kLegenda;
        for (const Componente &c : b.componentes) {
            // Hidden components are left out, whereas a hidden band is still drawn, marked in its
            // caption.
            if (!c.visivel)
                continue;
            Item it;
            it.componente = &c;
            it.caixa = c.caixa.translated(0, y);
            it.instancia = instancia;
            if (c.tipo == TipoComponente::Linha)
                it.tipo = Item::Tipo::Linha;
            else if (c.tipo == TipoComponente::Imagem) {
                it.tipo = Item::Tipo::Imagem;
                it.imagem = QImage::fromData(c.imagem);
                if (it.imagem.isNull())
                    continue;
            } else {
                // A memo's linhas is not filled here, so imprime lets the painter wrap the text.
                it.tipo = c.tipo == TipoComponente::Memo ? Item::Tipo::Memo : Item::Tipo::Texto;
                it.texto = textoModelo(c);
            }
            p.itens.append(std::move(it));
        }
        y += b.altura;
    }
    return d;
}

} // namespace printing
