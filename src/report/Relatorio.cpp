/*
 * Turns a report layout and the rows of its data sets into positioned pages, then paints those
 * pages on a paged device or into a PDF file. The layout is read first, and a variant is checked
 * against the one already loaded. Pagination then walks the main data set, opens and closes
 * groups, keeps totals and records items in millimetres. Painting works from those finished items
 * and scales them to the device. The items point at components inside the layout, so a document
 * has to be used before the layout is changed or destroyed.
 */
#include "report/Relatorio.h"

#include "report/Documento.h"
#include "report/Formata.h"
#include "report/FormatoLayout.h"

#include "platform/SafeFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <limits>
#include <vector>

namespace report {

void Relatorio::definePipeline(const QString &nome, platform::DataSet *dados)
{
    // The upper-cased name is the key, so lookups ignore case. Defining the same name again
    // replaces the data set.
    m_pipelines.insert(nome.toUpper(), dados);
    // The first spelling given is the one kept for display: defining "Itens" and later "ITENS"
    // still lists "Itens".
    if (!m_nomesPipelines.contains(nome.toUpper()))
        m_nomesPipelines.insert(nome.toUpper(), nome);
}

QStringList Relatorio::nomesPipelines() const
{
    QStringList r;
    // A name defined with a null data set stays in the map but is left out of the list.
    for (auto it = m_pipelines.cbegin(); it != m_pipelines.cend(); ++it)
        if (it.value())
            r << m_nomesPipelines.value(it.key(), it.key());
    r.sort(Qt::CaseInsensitive);
    return r;
}

platform::DataSet *Relatorio::pipeline(const QString &nome) const { return m_pipelines.value(nome.toUpper()); }

bool Relatorio::temDados() const { return m_dados && m_dados->isActive() && !m_dados->isEmpty(); }

void Relatorio::carregaLayout(const QByteArray &bytes) { layout = FormatoLayout::le(bytes); }

void Relatorio::carregaVariante(const QByteArray &bytes)
{
    // The variant is read and checked in a local object and moved into place last, so an exception
    // from either step leaves the current layout as it was. The check runs before the name is
    // overwritten, and the variant then takes the current layout's name.
    Layout lido = FormatoLayout::le(bytes);
    FormatoLayout::confere(lido, layout, m_dados ? m_dados->fieldNames() : QStringList());
    lido.nome = layout.nome;
    layout = std::move(lido);
}

QByteArray Relatorio::salvaLayout() const { return FormatoLayout::escreve(layout); }

namespace {

struct Acumulador
{
    // Both totals live side by side and the component's function picks one: a count uses contagem,
    // anything else uses soma. Assigning a default-constructed value is how a total is reset.
    platform::Decimal soma{0, 2};
    qint64 contagem = 0;
};

// Lays the bands out over the rows of the main pipeline.
class Paginador
{
public:
    // Holds references to the report and its layout, so both must outlive the paginator. An object
    // is good for one executa, since the page number and the instance counter are set by the
    // member initialisers and not reset there.
    Paginador(const Relatorio &r, bool continuo) : m_r(r), m_l(r.layout), m_continuo(continuo) {}

    Documento executa()
    {
        Documento d;
        d.papel = m_l.papel();
        d.margem = m_l.margem;
        d.paisagem = m_l.paisagem;
        if (!m_r.temDados()) {
            // A report without data prints one blank page, with no message.
            d.semDados = true;
            d.paginas.append(Pagina{});
            return d;
        }
        m_doc = &d;
        m_dados = m_r.dados();
        m_n = m_dados->recordCount();
        m_alturaUtil = d.papel.height() - 2 * m_l.margem;
        m_rodape = visivel(m_l.banda(TipoBanda::Rodape));
        // The page footer's height is reserved up front. With paper 297 high, a margin of 20 and a
        // footer of 10, the useful height is 257 and bands may fill up to 247. In continuous mode
        // the limit can't be reached, so everything stays on one page.
        m_limite = m_continuo ? std::numeric_limits<double>::max()
                              : m_alturaUtil - (m_rodape ? m_rodape->altura : 0);

        const int nGrupos = int(m_l.grupos.size());
        m_quebras.resize(nGrupos);
        m_cabecalhos.resize(nGrupos);
        m_rodapes.resize(nGrupos);
        for (int g = 0; g < nGrupos; ++g) {
            // A group without a break field gets -1 and never breaks by itself: it opens at the
            // first row and again whenever a group outside it breaks.
            m_quebras[g] = m_l.grupos.at(g).quebra.isEmpty() ? -1 : m_dados->fieldIndex(m_l.grupos.at(g).quebra);
            m_cabecalhos[g] = visivel(m_l.banda(TipoBanda::CabecalhoGrupo, m_l.grupos.at(g).nome));
            m_rodapes[g] = visivel(m_l.banda(TipoBanda::RodapeGrupo, m_l.grupos.at(g).nome));
        }
        // Only what can print is totalled: a hidden band's (or component's) calculations
        // never show.
        for (const Banda &b : m_l.bandas)
            if (b.visivel)
                for (const Componente &c : b.componentes)
                    if (c.tipo == TipoComponente::Calculo && c.visivel) {
                        // The component's address is the key for both its total and its field
                        // index, which holds because the layout is not modified while the
                        // paginator runs.
                        m_calculos.insert(&c, {});
                        m_campoCalculo.insert(&c, c.campo.isEmpty() ? -1 : m_dados->fieldIndex(c.campo));
                    }

        const Banda *detalhe = visivel(m_l.banda(TipoBanda::Detalhe));
        // novaPagina draws the page header from m_linhaAtual, which is still -1 here, so the row
        // must be set first or the header's main pipeline fields would come out empty.
        m_linhaAtual = 0;
        novaPagina();
        for (int i = 0; i < m_n; ++i) {
            // Groups from k inwards close and reopen at this row. With three groups and a change
            // in group 1, k is 1: footers 2 and 1 print, then headers 1 and 2, while group 0 stays
            // open. When nothing changes, k equals the number of groups and neither loop runs.
            const int k = i == 0 ? 0 : nivelDeQuebra(i);
            // Footers go from the innermost group outwards and use the previous row, the last one
            // of the closing groups. They must print before the totals are reset and before row i
            // is accumulated.
            if (i > 0)
                for (int g = nGrupos - 1; g >= k; --g)
                    coloca(m_rodapes[g], i - 1);
            for (int g = k; g < nGrupos; ++g) {
                // Totals tied to this group start over before its header is placed. A total whose
                // group index matches no opened group simply keeps running.
                for (auto it = m_calculos.begin(); it != m_calculos.end(); ++it)
                    if (m_l.indiceGrupo(it.key()->reinicia) == g)
                        it.value() = {};
                // These three fields tell antecipa which group is being opened and where it
                // starts; -1 in m_fimGrupo makes it look for the end again. m_grupoAberto goes
                // back to -1 afterwards so that other bands read the running totals.
                m_grupoAberto = g;
                m_inicioGrupo = i;
                m_fimGrupo = -1;
                coloca(m_cabecalhos[g], i);
                m_grupoAberto = -1;
            }
            // The row is added before its detail band prints, so a calculation in the detail
            // already includes the current row.
            acumula(i);
            coloca(detalhe, i);
        }
        // The last row has no successor to trigger a break, so the groups still open are closed
        // here, innermost first, and the summary follows them.
        for (int g = nGrupos - 1; g >= 0; --g)
            coloca(m_rodapes[g], m_n - 1);
        coloca(visivel(m_l.banda(TipoBanda::Resumo)), m_n - 1);
        fechaPagina();
        return d;
    }

private:
    static const Banda *visivel(const Banda *b) { return b && b->visivel ? b : nullptr; }

    QVariant chave(int linha, int g) const
    {
        return m_quebras[g] < 0 ? QVariant() : m_dados->recordAt(linha).value(m_quebras[g]);
    }

    // The outermost group whose break field changes between the row and the one before;
    // the number of groups when none does.
    int nivelDeQuebra(int i) const
    {
        // Testing from the outermost group inwards means an outer change wins even if inner keys
        // happen to stay equal, which is what forces the inner groups to restart too. It compares
        // with row i - 1, so i must be at least 1.
        for (int g = 0; g < int(m_quebras.size()); ++g)
            if (m_quebras[g] >= 0 && chave(i, g) != chave(i - 1, g))
                return g;
        return int(m_quebras.size());
    }

    QVariant valorMain(int linha, const QString &campo) const
    {
        // The index is looked up once per field name and cached. A field that doesn't exist is
        // cached as a negative index and reads as a null value.
        auto it = m_indices.constFind(campo);
        if (it == m_indices.cend())
            it = m_indices.insert(campo, m_dados->fieldIndex(campo));
        return *it < 0 ? QVariant() : m_dados->recordAt(linha).value(*it);
    }

    QVariant valorCampo(const Componente &c, int linha) const
    {
        // A component without a pipeline name reads the main data set at the row being printed.
        // The title band is drawn with row -1 and therefore gets null here.
        if (c.pipeline.isEmpty())
            return linha < 0 ? QVariant() : valorMain(linha, c.campo);
        platform::DataSet *p = m_r.pipeline(c.pipeline);
        if (!p || !p->isActive() || p->isEmpty() || !p->hasField(c.campo))
            return QVariant();
        // Other pipelines do not follow the main row: they give the value at their own current
        // position, or their first row when they stand past the end.
        return p->eof() ? p->recordAt(0).value(c.campo) : p->value(c.campo);
    }

    QVariant valorCalculo(const Componente &c, int linha) const
    {
        const int indice = m_campoCalculo.value(&c, -1);
        return indice < 0 ? QVariant() : m_dados->recordAt(linha).value(indice);
    }

    void acumula(int linha)
    {
        for (auto it = m_calculos.begin(); it != m_calculos.end(); ++it) {
            const Componente &c = *it.key();
            if (c.funcao == Funcao::Contagem)
                ++it.value().contagem;
            else
                it.value().soma += paraDecimal(valorCalculo(c, linha));
        }
    }

    // A calculation in the header of the group being opened totals the group's rows
    // ahead of printing them (the group's end found once for all its calculations).
    Acumulador antecipa(const Componente &c)
    {
        // The end is the first later row that breaks this group or one outside it; breaks of inner
        // groups are passed over. If group 0 opens at row 3 and next breaks at row 7, m_fimGrupo
        // becomes 7 and rows 3 to 6 are totalled.
        if (m_fimGrupo < 0) {
            m_fimGrupo = m_inicioGrupo + 1;
            while (m_fimGrupo < m_n && nivelDeQuebra(m_fimGrupo) > m_grupoAberto)
                ++m_fimGrupo;
        }
        // A separate total is used so that the running one in m_calculos is not counted twice when
        // acumula later reaches the same rows.
        Acumulador a;
        for (int j = m_inicioGrupo; j < m_fimGrupo; ++j) {
            if (c.funcao == Funcao::Contagem)
                ++a.contagem;
            else
                a.soma += paraDecimal(valorCalculo(c, j));
        }
        return a;
    }

    void novaPagina()
    {
        m_doc->paginas.append(Pagina{});
        m_y = 0;
        ++m_numeroPagina;
        // Title and page header go straight to desenha, not through coloca, so opening a page
        // can't itself ask for another page.
        if (m_numeroPagina == 1)
            desenha(visivel(m_l.banda(TipoBanda::Titulo)), -1);
        desenha(visivel(m_l.banda(TipoBanda::Cabecalho)), m_linhaAtual);
    }

    void fechaPagina()
    {
        if (m_rodape) {
            // On a normal page the footer sits at the bottom whatever the content's height; in
            // continuous mode it follows the last band. desenha advances m_y, so the old position
            // is put back afterwards.
            const double y = m_continuo ? m_y : m_alturaUtil - m_rodape->altura;
            const double guarda = m_y;
            m_y = y;
            desenha(m_rodape, m_linhaAtual);
            m_y = guarda;
        }
    }

    void coloca(const Banda *b, int linha)
    {
        if (!b)
            return;
        // Set before the page break test, because novaPagina draws the new page's header from this
        // row.
        m_linhaAtual = linha;
        // The small tolerance lets a band that ends exactly on the limit fit despite rounding.
        // With a limit of 247, a band of height 6 fits at 240 but at 246 it moves to a new page.
        // If nothing has used the page yet, the band is drawn even when too tall, which avoids
        // leaving a blank page.
        if (m_y + b->altura > m_limite + 1e-9 && m_y > 0) {
            fechaPagina();
            novaPagina();
        }
        desenha(b, linha);
    }

    void desenha(const Banda *b, int linha)
    {
        if (!b)
            return;
        // Items drawn by the same printing of a band share this number; the next band drawn gets a
        // new one.
        ++m_instancia;
        Pagina &p = m_doc->paginas.last();
        for (const Componente &c : b->componentes) {
            if (!c.visivel)
                continue;
            Item it;
            it.componente = &c;
            // Component boxes are relative to their band, so adding m_y gives the place within the
            // page's margins.
            it.caixa = c.caixa.translated(0, m_y);
            it.instancia = m_instancia;
            switch (c.tipo) {
            case TipoComponente::Rotulo: it.texto = c.texto; break;
            case TipoComponente::Campo: {
                const QVariant v = valorCampo(c, linha);
                it.texto = formata(v, c.formato);
                // Besides the text, the numeric formats keep the typed value in the item; with
                // other formats valor stays unset.
                if (c.formato == Formato::Valor)
                    it.valor = QVariant::fromValue(paraDecimal(v));
                else if (c.formato == Formato::Inteiro)
                    it.valor = v.toLongLong();
                break;
            }
            case TipoComponente::Memo:
                it.tipo = Item::Tipo::Memo;
                it.texto = c.campo.isEmpty() ? c.texto : formata(valorCampo(c, linha), Formato::Texto);
                break;
            case TipoComponente::Imagem: {
                it.tipo = Item::Tipo::Imagem;
                const QByteArray bytes = c.campo.isEmpty() ? c.imagem : valorCampo(c, linha).toByteArray();
                it.imagem = QImage::fromData(bytes);
                // Bytes that don't decode to an image drop the component: continue acts on the
                // component loop, so no item is appended.
                if (it.imagem.isNull())
                    continue;
                break;
            }
            case TipoComponente::Linha: it.tipo = Item::Tipo::Linha; break;
            case TipoComponente::Calculo: {
                // A group header prints before its rows are accumulated, so its calculations are
                // totalled ahead. A page header drawn while a group is opening fails the band type
                // test and uses the running totals.
                const Acumulador a = m_grupoAberto >= 0 && b->tipo == TipoBanda::CabecalhoGrupo
                                         ? antecipa(c)
                                         : m_calculos.value(&c);
                if (c.funcao == Funcao::Contagem) {
                    it.texto = QString::number(a.contagem);
                    it.valor = a.contagem;
                } else {
                    it.texto = c.formato == Formato::Inteiro ? QString::number(a.soma.toInt64()) : formataValor(a.soma);
                    it.valor = QVariant::fromValue(a.soma);
                }
                break;
            }
            case TipoComponente::Sistema:
                if (c.texto == QLatin1String("pagina"))
                    it.texto = QStringLiteral("Página %1").arg(m_numeroPagina);
                else if (c.texto == QLatin1String("paginaDeTotal")) {
                    // The number of pages isn't known yet, so the text ends after "de" and the
                    // flag makes imprime append the total: page 3 of 7 is stored as "Página 3 de "
                    // and painted as "Página 3 de 7".
                    it.texto = QStringLiteral("Página %1 de ").arg(m_numeroPagina);
                    it.paginaDeTotal = true;
                } else if (c.texto == QLatin1String("data"))
                    it.texto = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                else
                    it.texto = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
                break;
            }
            p.itens.append(std::move(it));
        }
        m_y += b->altura;
    }

    const Relatorio &m_r;
    const Layout &m_l;
    const bool m_continuo;
    Documento *m_doc = nullptr;
    platform::DataSet *m_dados = nullptr;
    int m_n = 0;
    double m_alturaUtil = 0, m_limite = 0, m_y = 0;
    const Banda *m_rodape = nullptr;
    // Runs parallel to the layout's groups, as do the header and footer vectors below: the same
    // index means the same group, with 0 the outermost.
    std::vector<int> m_quebras;
    std::vector<const Banda *> m_cabecalhos, m_rodapes;
    QHash<const Componente *, Acumulador> m_calculos;
    QHash<const Componente *, int> m_campoCalculo; // the field's index in the main pipeline
    mutable QHash<QString, int> m_indices; // field name -> index in the main pipeline
    int m_numeroPagina = 0, m_instancia = 0, m_linhaAtual = -1;
    // State for totals printed in group headers: the group being opened (-1 outside a header), its
    // first row, and the row after its last (-1 until antecipa finds it).
    int m_grupoAberto = -1, m_inicioGrupo = 0, m_fimGrupo = -1;
};

int alinhamento(const Componente &c)
{
    switch (c.alinhamento) {
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

} // namespace

Documento Relatorio::pagina(bool continuo) const { return Paginador(*this, continuo).executa(); }

bool Relatorio::imprime(QPagedPaintDevice &dispositivo) const { return imprime(dispositivo, pagina()); }

bool Relatorio::imprime(QPagedPaintDevice &dispositivo, const Documento &d) const
{
    // The page layout is set before the painter begins, so that the first page already has the
    // right orientation and margins.
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          d.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(d.margem, d.margem, d.margem, d.margem), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    // Device units per millimetre, separately for each axis. At 600 dpi that is about 23.62, so a
    // box 10 mm wide becomes about 236 units.
    const double sx = dispositivo.logicalDpiX() / 25.4;
    const double sy = dispositivo.logicalDpiY() / 25.4;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    const QString total = QString::number(d.paginas.size());
    struct Fonte
    {
        QFont fonte;
        QFontMetricsF metricas{QFont()};
        QRawFont bruta; // the same font at the device's pixel size
        // Glyph and advance of the first 256 code points, looked up once.
        std::array<quint32, 256> glifo{};
        std::array<qreal, 256> avanco{};
    };
    QHash<quint32, Fonte> fontes;
    quint32 ultima = ~0u;
    const Fonte *atual = nullptr;
    QPen caneta(Qt::black);
    caneta.setWidthF(0.2 * sx);
    p.setPen(caneta);
    // The plain texts of a page in one glyph run per font: the device then sets each font
    // once per page instead of once per text.
    struct Lote
    {
        QRawFont fonte;
        QList<quint32> glifos;
        QList<QPointF> posicoes;
    };
    QHash<quint32, Lote> lotes;
    // Glyph positions are already absolute, hence the origin (0, 0). Only the lists are emptied;
    // the font stays in the batch for the next page.
    auto descarrega = [&] {
        for (auto it = lotes.begin(); it != lotes.end(); ++it) {
            if (it->glifos.isEmpty())
                continue;
            QGlyphRun corrida;
            corrida.setRawFont(it->fonte);
            corrida.setGlyphIndexes(it->glifos);
            corrida.setPositions(it->posicoes);
            p.drawGlyphRun(QPointF(0, 0), corrida);
            it->glifos.clear();
            it->posicoes.clear();
        }
    };
    for (int n = 0; n < d.paginas.size(); ++n) {
        if (n > 0) {
            // Batched texts belong to the page being left, so they must be painted before the
            // device moves on; the last page is flushed after the loop.
            descarrega();
            dispositivo.newPage();
        }
        for (const Item &it : d.paginas.at(n).itens) {
            const Componente &c = *it.componente;
            const QRectF r = px(it.caixa);
            // A filled background goes under what the component shows (texts are drawn
            // in batches after the page's items).
            if (!c.fundo.isEmpty())
                p.fillRect(r, QColor(c.fundo));
            // Packs size in tenths of a point and the two style bits into one key: 9.5 points in
            // bold gives 95 << 2 | 1, which is 381. Sizes that agree to the tenth share a cached
            // font.
            const quint32 chave = quint32(c.tamanhoFonte * 10) << 2 | (c.negrito ? 1 : 0) | (c.italico ? 2 : 0);
            if (chave != ultima) {
                auto f = fontes.find(chave);
                if (f == fontes.end()) {
                    QFont fonte(QStringLiteral("DejaVu Sans"));
                    fonte.setPointSizeF(c.tamanhoFonte);
                    fonte.setBold(c.negrito);
                    fonte.setItalic(c.italico);
                    QRawFont bruta = QRawFont::fromFont(fonte);
                    // Points become device pixels, 72 points to the inch: 10 points at 600 dpi is
                    // about 83.3 pixels.
                    bruta.setPixelSize(c.tamanhoFonte * dispositivo.logicalDpiY() / 72.0);
                    Fonte nova{fonte, QFontMetricsF(fonte, &dispositivo), bruta, {}, {}};
                    if (bruta.isValid()) {
                        QString latim(256, QChar(u' '));
                        for (int ch = 1; ch < 256; ++ch)
                            latim[ch] = QChar(ch);
                        const QList<quint32> g = bruta.glyphIndexesForString(latim);
                        // If the font doesn't give one glyph per character the tables stay at
                        // zero, and texts then take the slower path below.
                        if (g.size() == 256) {
                            const QList<QPointF> a = bruta.advancesForGlyphIndexes(g);
                            for (int ch = 0; ch < 256; ++ch) {
                                nova.glifo[ch] = g.at(ch);
                                nova.avanco[ch] = a.value(ch).x();
                            }
                        }
                        // Position 0 was looked up as a space; zeroing it marks it as missing, so
                        // a null character is not drawn from the table.
                        nova.glifo[0] = 0;
                    }
                    f = fontes.insert(chave, nova);
                }
                p.setFont(f->fonte);
                // Taken again after a possible insert, since inserting into the hash can move its
                // entries and leave an older pointer dangling.
                atual = &*f;
                ultima = chave;
            }
            switch (it.tipo) {
            case Item::Tipo::Texto: {
                const QString texto = it.paginaDeTotal ? it.texto + total : it.texto;
                if (texto.isEmpty())
                    break;
                // One line placed by hand from the font's own glyphs: far cheaper than
                // shaping each text, which only text the font lacks a glyph for, or text
                // wider than its box (clipped there), still goes through.
                const QRawFont &bruta = atual->bruta;
                QList<quint32> glifos;
                QList<QPointF> avancos;
                qreal largura = 0;
                bool temTodos = bruta.isValid();
                if (temTodos) {
                    glifos.reserve(texto.size());
                    avancos.reserve(texto.size());
                    for (const QChar ch : texto) {
                        const quint32 g = ch.unicode() < 256 ? atual->glifo[ch.unicode()] : 0;
                        if (g == 0) {
                            temTodos = false;
                            break;
                        }
                        glifos.append(g);
                        avancos.append(QPointF(atual->avanco[ch.unicode()], 0));
                        largura += atual->avanco[ch.unicode()];
                    }
                }
                if (!temTodos) {
                    // Beyond the first 256 code points (or a glyph the font lacks): ask the font.
                    glifos = bruta.isValid() ? bruta.glyphIndexesForString(texto) : QList<quint32>();
                    // Glyph index 0 means the font has no glyph for the character. In that case
                    // drawText takes over, and the width is measured with the font metrics just to
                    // decide on clipping.
                    temTodos = !glifos.isEmpty() && !glifos.contains(0u);
                    largura = 0;
                    if (temTodos) {
                        avancos = bruta.advancesForGlyphIndexes(glifos);
                        for (const QPointF &a : avancos)
                            largura += a.x();
                    } else {
                        largura = atual->metricas.horizontalAdvance(texto);
                    }
                }
                // Half a device unit of excess is tolerated as rounding. Beyond that the text is
                // clipped to its box, and save and restore keep the clip from affecting later
                // items.
                if (largura > r.width() + 0.5 || !temTodos) {
                    p.save();
                    if (largura > r.width() + 0.5)
                        p.setClipRect(r);
                    p.drawText(r, alinhamento(c) | Qt::AlignVCenter | Qt::TextSingleLine, texto);
                    p.restore();
                    break;
                }
                qreal x = r.left();
                if (c.alinhamento == Alinhamento::Direita)
                    x = r.right() - largura;
                else if (c.alinhamento == Alinhamento::Centro)
                    x = r.left() + (r.width() - largura) / 2;
                // Baseline that centres the line vertically: with a box 100 high, ascent 60 and
                // descent 20, it lies (100 - 80) / 2 + 60 = 70 below the top.
                const qreal y = r.top() + (r.height() - (bruta.ascent() + bruta.descent())) / 2 + bruta.ascent();
                Lote &lote = lotes[chave];
                if (!lote.fonte.isValid())
                    lote.fonte = bruta;
                for (qsizetype g = 0; g < glifos.size(); ++g) {
                    lote.glifos.append(glifos.at(g));
                    lote.posicoes.append(QPointF(x, y));
                    x += avancos.at(g).x();
                }
                break;
            }
            case Item::Tipo::Memo: p.drawText(r, alinhamento(c) | Qt::AlignTop | Qt::TextWordWrap, it.texto); break;
            case Item::Tipo::Linha:
                // The longer side of the box decides the direction; a square box gives a
                // horizontal line.
                if (r.height() > r.width())
                    p.drawLine(r.topLeft(), r.bottomLeft());
                else
                    p.drawLine(r.topLeft(), r.topRight());
                break;
            case Item::Tipo::Imagem: {
                // The image keeps its proportions and is anchored at the top left: 400 by 200 in a
                // box of 100 by 100 is drawn as 100 by 50.
                const QSizeF s = QSizeF(it.imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), s), it.imagem);
                break;
            }
            }
            if (c.borda && it.tipo != Item::Tipo::Linha)
                p.drawRect(r);
        }
    }
    descarrega();
    return p.end();
}

bool Relatorio::gravaPdf(const QString &caminho, QString *erro) const
{
    // The painter's end reports success even when the disk refused the bytes, so the
    // bytes go through a checked temporary that replaces the file only when all of it is
    // there; a failure keeps the old file.
    const auto falha = [&](const QString &causa) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, causa);
        return false;
    };
    try {
        platform::SafeFile arquivo(caminho);
        bool pintado = false;
        {
            // The inner block destroys the PDF writer before the file's state is examined, while
            // the file it writes to still exists.
            QPdfWriter pdf(arquivo.device());
            if (pdfA)
                pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            pdf.setTitle(tituloDocumento.isEmpty() ? layout.titulo : tituloDocumento);
            // This Qt writes no author entry of its own; the creator names who made the document.
            pdf.setCreator(autor);
            // The resolution has to be set before imprime, which derives its millimetre scale from
            // it.
            pdf.setResolution(600);
            pintado = imprime(pdf);
        }
        // A write failure takes precedence over a drawing failure as the reported cause, as it
        // says more about what went wrong.
        if (arquivo.failed() || !pintado) {
            const QString causa = arquivo.failed() ? arquivo.cause() : QStringLiteral("o relatório não pôde ser desenhado");
            arquivo.discard();
            return falha(causa);
        }
        arquivo.commit();
        return true;
    } catch (const platform::FileError &e) {
        return falha(e.cause());
    }
}

} // namespace report
