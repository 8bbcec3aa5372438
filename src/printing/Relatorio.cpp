#include "printing/Relatorio.h"

#include "printing/Documento.h"
#include "printing/Formata.h"
#include "printing/FormatoLayout.h"
#include "printing/Metrica.h"

#include "platform/SafeFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <limits>
#include <vector>

namespace printing {

void Relatorio::definePipeline(const QString &nome, platform::DataSet *dados)
{
    m_pipelines.insert(nome.toUpper(), dados);
    if (!m_nomesPipelines.contains(nome.toUpper()))
        m_nomesPipelines.insert(nome.toUpper(), nome);
}

QStringList Relatorio::nomesPipelines() const
{
    QStringList r;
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
    Layout lido = FormatoLayout::le(bytes);
    FormatoLayout::confere(lido, layout, m_dados ? m_dados->fieldNames() : QStringList());
    lido.nome = layout.nome;
    layout = std::move(lido);
}

QByteArray Relatorio::salvaLayout() const { return FormatoLayout::escreve(layout); }

namespace {

struct Acumulador
{
    platform::Decimal soma{0, 2};
    qint64 contagem = 0;
};

const QString kSemEspaco = QStringLiteral("O cabeçalho do relatório não deixa espaço na página para as linhas: "
                                          "encurte o título do relatório e imprima novamente.");

// Thrown inside the paginator: the heading leaves no room for a row; the first page's first
// band laid out (a trial run stops there).
struct SemEspaco
{ };
struct PrimeiraBanda
{ };

// Lays the bands out over the rows of the main pipeline.
class Paginador
{
public:
    // ensaio: lay out the first page's heading and first band only (confereEspaco).
    Paginador(const Relatorio &r, bool continuo, bool ensaio = false)
        : m_r(r)
        , m_l(r.layout)
        , m_continuo(continuo)
        , m_ensaio(ensaio)
    { }

    Documento executa()
    {
        Documento d;
        try {
            preenche(d);
        } catch (const SemEspaco &) {
            d.paginas.clear();
            d.erro = kSemEspaco;
        } catch (const PrimeiraBanda &) { }
        return d;
    }

private:
    void preenche(Documento &d)
    {
        d.papel = m_l.papel();
        d.margem = m_l.margem;
        d.paisagem = m_l.paisagem;
        if (!m_r.temDados()) {
            // A report without data prints one blank page, with no message.
            d.semDados = true;
            d.paginas.append(Pagina{});
            return;
        }
        m_doc = &d;
        m_dados = m_r.dados();
        m_n = m_dados->recordCount();
        m_alturaUtil = d.papel.height() - 2 * m_l.margem;
        m_rodape = visivel(m_l.banda(TipoBanda::Rodape));
        m_limite = m_continuo ? std::numeric_limits<double>::max() : m_alturaUtil - (m_rodape ? m_rodape->altura : 0);

        const int nGrupos = int(m_l.grupos.size());
        m_quebras.resize(nGrupos);
        m_cabecalhos.resize(nGrupos);
        m_rodapes.resize(nGrupos);
        for (int g = 0; g < nGrupos; ++g) {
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
                        m_calculos.insert(&c, {});
                        m_campoCalculo.insert(&c, c.campo.isEmpty() ? -1 : m_dados->fieldIndex(c.campo));
                    }

        const Banda *detalhe = visivel(m_l.banda(TipoBanda::Detalhe));
        m_linhaAtual = 0;
        novaPagina();
        for (int i = 0; i < m_n; ++i) {
            const int k = i == 0 ? 0 : nivelDeQuebra(i);
            if (i > 0)
                for (int g = nGrupos - 1; g >= k; --g)
                    coloca(m_rodapes[g], i - 1);
            mantemComAPrimeiraLinha(k, i, detalhe);
            for (int g = k; g < nGrupos; ++g) {
                for (auto it = m_calculos.begin(); it != m_calculos.end(); ++it)
                    if (m_l.indiceGrupo(it.key()->reinicia) == g)
                        it.value() = {};
                m_grupoAberto = g;
                m_inicioGrupo = i;
                m_fimGrupo = -1;
                coloca(m_cabecalhos[g], i);
                m_grupoAberto = -1;
            }
            acumula(i);
            coloca(detalhe, i);
        }
        for (int g = nGrupos - 1; g >= 0; --g)
            coloca(m_rodapes[g], m_n - 1);
        coloca(visivel(m_l.banda(TipoBanda::Resumo)), m_n - 1);
        fechaPagina();
    }

    static const Banda *visivel(const Banda *b) { return b && b->visivel ? b : nullptr; }

    QVariant chave(int linha, int g) const
    {
        return m_quebras[g] < 0 ? QVariant() : m_dados->recordAt(linha).value(m_quebras[g]);
    }

    // The outermost group whose break field changes between the row and the one before;
    // the number of groups when none does.
    int nivelDeQuebra(int i) const
    {
        for (int g = 0; g < int(m_quebras.size()); ++g)
            if (m_quebras[g] >= 0 && chave(i, g) != chave(i - 1, g))
                return g;
        return int(m_quebras.size());
    }

    QVariant valorMain(int linha, const QString &campo) const
    {
        auto it = m_indices.constFind(campo);
        if (it == m_indices.cend())
            it = m_indices.insert(campo, m_dados->fieldIndex(campo));
        return *it < 0 ? QVariant() : m_dados->recordAt(linha).value(*it);
    }

    QVariant valorCampo(const Componente &c, int linha) const
    {
        if (c.pipeline.isEmpty())
            return linha < 0 ? QVariant() : valorMain(linha, c.campo);
        platform::DataSet *p = m_r.pipeline(c.pipeline);
        if (!p || !p->isActive() || p->isEmpty() || !p->hasField(c.campo))
            return QVariant();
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
        if (m_fimGrupo < 0) {
            m_fimGrupo = m_inicioGrupo + 1;
            while (m_fimGrupo < m_n && nivelDeQuebra(m_fimGrupo) > m_grupoAberto)
                ++m_fimGrupo;
        }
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
        // Room for as many items as the fullest page so far: pages fill without regrowing.
        if (!m_doc->paginas.isEmpty())
            m_itensPorPagina = std::max(m_itensPorPagina, m_doc->paginas.last().itens.size());
        m_doc->paginas.append(Pagina{});
        m_doc->paginas.last().itens.reserve(m_itensPorPagina);
        m_y = 0;
        ++m_numeroPagina;
        if (m_numeroPagina == 1)
            desenha(visivel(m_l.banda(TipoBanda::Titulo)), -1);
        desenha(visivel(m_l.banda(TipoBanda::Cabecalho)), m_linhaAtual);
        m_topo = m_y;
    }

    // A group heading never stays alone at a page's foot: the headings that open at a row
    // go to the next page with the row's first band (the detail, or the innermost heading
    // when the detail is hidden and the headings are the report's lines) when they do not
    // all fit where the page is. At the top of a page they print as they come.
    void mantemComAPrimeiraLinha(int k, int linha, const Banda *detalhe)
    {
        QVarLengthArray<const Banda *, 16> bandas;
        for (int g = k; g < int(m_cabecalhos.size()); ++g)
            if (m_cabecalhos[g])
                bandas.append(m_cabecalhos[g]);
        if (detalhe)
            bandas.append(detalhe);
        if (bandas.size() < 2 || m_y <= m_topo + 1e-9)
            return;
        // Their heights as laid out, then (only while they fit) with their texts' growth.
        double altura = 0;
        for (const Banda *b : bandas)
            altura += b->altura;
        if (m_y + altura <= m_limite + 1e-9) {
            for (const Banda *b : bandas)
                altura += mede(b, linha).extra;
            if (m_y + altura <= m_limite + 1e-9)
                return;
        }
        m_linhaAtual = linha;
        fechaPagina();
        novaPagina();
    }

    void fechaPagina()
    {
        if (m_rodape) {
            const double y = m_continuo ? m_y : m_alturaUtil - m_rodape->altura;
            const double guarda = m_y;
            m_y = y;
            desenha(m_rodape, m_linhaAtual);
            m_y = guarda;
        }
    }

    // A band grows when one of its stretching texts needs more lines than its box holds:
    // how much, and the lines of each such text.
    struct Estiramento
    {
        double extra = 0;
        // A totals line too wide for its columns: how far its lower line lies, and the
        // components on it.
        double degrau = 0;
        QVarLengthArray<const Componente *, 8> descem;
        struct Texto
        {
            const Componente *componente;
            QString texto;
            QStringList linhas;
            double recuo; // from the box's top to the first line
            double cresce; // how much taller than its box it prints
        };
        QVarLengthArray<Texto, 4> textos;
        const Texto *de(const Componente *c) const
        {
            for (const Texto &t : textos)
                if (t.componente == c)
                    return &t;
            return nullptr;
        }
        bool desce(const Componente *c) const { return std::find(descem.begin(), descem.end(), c) != descem.end(); }
        // Whether `c` stands under the stretching text `t` (it starts lower than the middle
        // of t's box), so that t's growth pushes it down; what stands beside t stays.
        static bool sob(const Componente &t, const Componente &c)
        {
            return c.caixa.top() > t.caixa.top() + 1e-9 && c.caixa.top() >= t.caixa.center().y() - 1e-9;
        }
        // How far a component that moves with the texts above it goes down: each stretching
        // text above it pushes it by its own growth plus how far that text was pushed, so
        // two texts that wrap one under the other move what is under both by both growths.
        double deslocamento(const Componente &c) const
        {
            double d = 0;
            for (const Texto &t : textos)
                if (t.componente != &c && sob(*t.componente, c))
                    d = std::max(d, movido(*t.componente) + t.cresce);
            return d;
        }
        // How far a stretching text itself was pushed down.
        double movido(const Componente &c) const { return c.acompanha == Acompanha::Desloca ? deslocamento(c) : 0; }
    };

    static bool estica(const Componente &c)
    {
        return c.visivel
               && (c.tipo == TipoComponente::Memo
                   || (c.estica && (c.tipo == TipoComponente::Rotulo || c.tipo == TipoComponente::Campo)));
    }

    QString textoDe(const Componente &c, int linha) const
    {
        switch (c.tipo) {
        case TipoComponente::Rotulo: return c.texto;
        case TipoComponente::Campo: return formata(valorCampo(c, linha), c.formato);
        case TipoComponente::Memo: return c.campo.isEmpty() ? c.texto : formata(valorCampo(c, linha), Formato::Texto);
        default: return QString();
        }
    }

    // The sum or count a calculation prints: ahead of the rows in the header of the group
    // being opened, else what was added up so far.
    Acumulador acumulado(const Componente &c, const Banda *b)
    {
        return m_grupoAberto >= 0 && b->tipo == TipoBanda::CabecalhoGrupo ? antecipa(c) : m_calculos.value(&c);
    }

    static QString textoDoCalculo(const Componente &c, const Acumulador &a)
    {
        if (c.funcao == Funcao::Contagem)
            return QString::number(a.contagem);
        return c.formato == Formato::Inteiro ? QString::number(a.soma.toInt64()) : formataValor(a.soma);
    }

    // Whether a one-line text fits its box at the component's own size, clear of its edges.
    static bool cabeNaCaixa(const QString &texto, const Componente &c)
    {
        const double folga = std::min(1.0, c.caixa.width() * 0.05);
        return Metrica::de(c.tamanhoFonte, c.negrito, c.italico).largura(texto) <= c.caixa.width() - folga;
    }

    Estiramento mede(const Banda *b, int linha)
    {
        // What sits under a stretching text moves down by its growth, so the band grows by
        // the lowest any of them reaches.
        Estiramento e;
        for (const Componente &c : b->componentes) {
            if (!estica(c))
                continue;
            const Metrica &m = Metrica::de(c.tamanhoFonte, c.negrito, c.italico);
            QString texto = textoDe(c, linha);
            QStringList linhas = m.quebra(texto, c.caixa.width());
            // A memo reads from the top of its box; a stretching label or field puts its
            // first line where its one line would be (centred), the others below it.
            const double recuo
                = c.tipo == TipoComponente::Memo ? 0 : std::max(0.0, (c.caixa.height() - m.alturaLinha()) / 2);
            const double cresce = std::max(0.0, recuo + double(linhas.size()) * m.alturaLinha() - c.caixa.height());
            e.textos.append({&c, std::move(texto), std::move(linhas), recuo, cresce});
        }
        // The band grows by the most any text reaches past its box, pushed down by those
        // above it as well.
        for (const Estiramento::Texto &t : e.textos)
            e.extra = std::max(e.extra, e.movido(*t.componente) + t.cresce);
        // The texts that may run past their boxes (estende) stand on one line while each fits
        // its box; when one does not, every second of them, left to right, goes one line
        // lower, so that each may take the room its neighbour left on its line.
        QVarLengthArray<const Componente *, 16> extensos;
        bool cabem = true;
        for (const Componente &c : b->componentes) {
            if (!c.visivel || c.estende <= 0 || estica(c))
                continue;
            extensos.append(&c);
            if (cabem)
                cabem = cabeNaCaixa(
                    c.tipo == TipoComponente::Calculo ? textoDoCalculo(c, acumulado(c, b)) : textoDe(c, linha), c);
        }
        if (!cabem) {
            std::stable_sort(extensos.begin(), extensos.end(),
                             [](const Componente *x, const Componente *y) { return x->caixa.x() < y->caixa.x(); });
            for (qsizetype i = 1; i < extensos.size(); i += 2) {
                e.descem.append(extensos[i]);
                e.degrau = std::max(e.degrau, extensos[i]->caixa.height());
            }
            e.extra += e.degrau;
        }
        return e;
    }

    void coloca(const Banda *b, int linha)
    {
        if (!b)
            return;
        m_linhaAtual = linha;
        const Estiramento e = mede(b, linha);
        confereEspaco(b);
        if (m_y + b->altura + e.extra > m_limite + 1e-9 && m_y > 0) {
            fechaPagina();
            novaPagina();
            confereEspaco(b);
        }
        desenha(b, linha, e);
        if (m_ensaio)
            throw PrimeiraBanda{};
    }

    // A heading (the title band and the page header above the page's first band) so tall
    // that the band does not fit under it even at its layout's height would print pages of
    // heading alone, each band below a page's foot: the report is refused instead.
    void confereEspaco(const Banda *b) const
    {
        if (m_y <= m_topo + 1e-9 && m_y + b->altura > m_limite + 1e-9)
            throw SemEspaco{};
    }

    void desenha(const Banda *b, int linha)
    {
        if (b)
            desenha(b, linha, mede(b, linha));
    }

    // A one-line text (a figure, a code) wider than its box is never cut: it runs past the
    // box as far as the layout lets it (estende, away from its alignment), then prints at the
    // size that fits, a little short of the room so that it never touches what stands beside
    // it.
    static void cabe(Item &it, const Componente &c, bool estende = false)
    {
        if (it.texto.isEmpty())
            return;
        const double largura = it.caixa.width();
        const double folga = std::min(1.0, largura * 0.05);
        const double w = Metrica::de(c.tamanhoFonte, c.negrito, c.italico).largura(it.texto);
        if (w <= largura - folga)
            return;
        double sala = largura;
        if (estende && c.estende > 0) {
            sala += c.estende;
            it.area = it.caixa;
            switch (c.alinhamento) {
            case Alinhamento::Direita: it.area.setLeft(it.caixa.left() - c.estende); break;
            case Alinhamento::Esquerda: it.area.setRight(it.caixa.right() + c.estende); break;
            case Alinhamento::Centro: it.area.adjust(-c.estende / 2, 0, c.estende / 2, 0); break;
            }
        }
        const double s = Metrica::tamanhoQueCabe(it.texto, sala - folga, c.tamanhoFonte, c.negrito, c.italico);
        if (s < c.tamanhoFonte)
            it.tamanhoFonte = s;
    }

    void desenha(const Banda *b, int linha, const Estiramento &e)
    {
        ++m_instancia;
        Pagina &p = m_doc->paginas.last();
        const qsizetype primeiro = p.itens.size();
        for (const Componente &c : b->componentes) {
            if (!c.visivel)
                continue;
            Item it;
            it.componente = &c;
            it.caixa = c.caixa.translated(0, m_y);
            if (e.desce(&c))
                it.caixa.translate(0, e.degrau);
            else if (c.acompanha == Acompanha::Desloca)
                it.caixa.translate(0, e.deslocamento(c) + e.degrau);
            else if (c.acompanha == Acompanha::Estica)
                it.caixa.setHeight(it.caixa.height() + e.extra);
            it.instancia = m_instancia;
            if (const Estiramento::Texto *linhas = e.de(&c)) {
                it.tipo = Item::Tipo::Memo;
                it.texto = linhas->texto;
                it.linhas = linhas->linhas;
                const double altura
                    = double(it.linhas.size()) * Metrica::de(c.tamanhoFonte, c.negrito, c.italico).alturaLinha();
                it.caixa.setTop(it.caixa.top() + linhas->recuo);
                if (altura > it.caixa.height())
                    it.caixa.setHeight(altura);
                p.itens.append(std::move(it));
                continue;
            }
            switch (c.tipo) {
            case TipoComponente::Rotulo:
                it.texto = c.texto;
                cabe(it, c);
                break;
            case TipoComponente::Campo: {
                const QVariant v = valorCampo(c, linha);
                it.texto = formata(v, c.formato);
                if (c.formato == Formato::Valor)
                    it.valor = QVariant::fromValue(paraDecimal(v));
                else if (c.formato == Formato::Inteiro)
                    it.valor = v.toLongLong();
                cabe(it, c, e.degrau > 0);
                break;
            }
            case TipoComponente::Memo: break; // always stretches: above
            case TipoComponente::Imagem: {
                it.tipo = Item::Tipo::Imagem;
                const QByteArray bytes = c.campo.isEmpty() ? c.imagem : valorCampo(c, linha).toByteArray();
                it.imagem = QImage::fromData(bytes);
                if (it.imagem.isNull())
                    continue;
                break;
            }
            case TipoComponente::Linha: it.tipo = Item::Tipo::Linha; break;
            case TipoComponente::Calculo: {
                const Acumulador a = acumulado(c, b);
                it.texto = textoDoCalculo(c, a);
                if (c.funcao == Funcao::Contagem)
                    it.valor = a.contagem;
                else
                    it.valor = QVariant::fromValue(a.soma);
                cabe(it, c, e.degrau > 0);
                break;
            }
            case TipoComponente::Sistema:
                if (c.texto == QLatin1String("pagina"))
                    it.texto = QStringLiteral("Página %1").arg(m_numeroPagina);
                else if (c.texto == QLatin1String("paginaDeTotal")) {
                    it.texto = QStringLiteral("Página %1 de ").arg(m_numeroPagina);
                    it.paginaDeTotal = true;
                } else if (c.texto == QLatin1String("data"))
                    it.texto = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                else
                    it.texto = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
                // "Página N de M" is fitted when painted, with M known; the others here.
                if (!it.paginaDeTotal)
                    cabe(it, c);
                break;
            }
            p.itens.append(std::move(it));
        }
        umTamanhoPorLinha(p, primeiro);
        m_y += b->altura + e.extra;
    }

    static bool ehValor(const Componente &c)
    {
        return c.tipo == TipoComponente::Calculo || c.formato == Formato::Valor;
    }

    // The amounts of one printed band are one line of figures: when one of them prints
    // smaller to fit its column, those drawn at its size take the smaller size too, so that
    // a line never mixes sizes from cell to cell.
    static void umTamanhoPorLinha(Pagina &p, qsizetype primeiro)
    {
        QVarLengthArray<std::pair<double, double>, 4> menores; // the layout's size -> the smallest printed
        for (qsizetype i = primeiro; i < p.itens.size(); ++i) {
            const Item &it = p.itens.at(i);
            if (it.tipo != Item::Tipo::Texto || it.tamanhoFonte <= 0 || !ehValor(*it.componente))
                continue;
            const double desenho = it.componente->tamanhoFonte;
            auto m = std::find_if(menores.begin(), menores.end(),
                                  [&](const auto &t) { return std::abs(t.first - desenho) < 0.05; });
            if (m == menores.end())
                menores.append({desenho, it.tamanhoFonte});
            else
                m->second = std::min(m->second, it.tamanhoFonte);
        }
        if (menores.isEmpty())
            return;
        for (qsizetype i = primeiro; i < p.itens.size(); ++i) {
            Item &it = p.itens[i];
            if (it.tipo != Item::Tipo::Texto || !ehValor(*it.componente))
                continue;
            for (const auto &[desenho, menor] : menores)
                if (std::abs(desenho - it.componente->tamanhoFonte) < 0.05) {
                    it.tamanhoFonte = std::min(it.tamanhoFonte > 0 ? it.tamanhoFonte : desenho, menor);
                    break;
                }
        }
    }

    const Relatorio &m_r;
    const Layout &m_l;
    const bool m_continuo;
    const bool m_ensaio;
    Documento *m_doc = nullptr;
    platform::DataSet *m_dados = nullptr;
    int m_n = 0;
    double m_alturaUtil = 0, m_limite = 0, m_y = 0;
    double m_topo = 0; // where the page's bands start, under its header
    const Banda *m_rodape = nullptr;
    QList<int> m_quebras;
    QList<const Banda *> m_cabecalhos, m_rodapes;
    QHash<const Componente *, Acumulador> m_calculos;
    QHash<const Componente *, int> m_campoCalculo; // the field's index in the main pipeline
    mutable QHash<QString, int> m_indices; // field name -> index in the main pipeline
    int m_numeroPagina = 0, m_instancia = 0, m_linhaAtual = -1;
    qsizetype m_itensPorPagina = 64;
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

QString Relatorio::confereEspaco() const { return Paginador(*this, false, true).executa().erro; }

bool Relatorio::imprime(QPagedPaintDevice &dispositivo) const { return imprime(dispositivo, pagina()); }

namespace {

// The PDF writer compresses every page through buffers of a few hundred kilobytes that it
// takes and gives back each page; left to the defaults, each is mapped from the system and
// unmapped again (and the heap's top trimmed), which costs more than drawing the page.
// Kept in the heap, they are reused page after page.
void reservaMemoriaDoPdf()
{
#if defined(__GLIBC__)
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    Q_UNUSED(feito);
#endif
}

// The page size a document asks for: A4 and Letter by name (so the device and the PDF
// name them), any other size as it is.
QPageSize tamanhoDaPagina(const Documento &d)
{
    const double menor = std::min(d.papel.width(), d.papel.height());
    const double maior = std::max(d.papel.width(), d.papel.height());
    const auto igual = [&](double a, double b) { return std::abs(menor - a) < 0.1 && std::abs(maior - b) < 0.1; };
    if (igual(210, 297) || d.papel.isEmpty())
        return QPageSize(QPageSize::A4);
    if (igual(215.9, 279.4))
        return QPageSize(QPageSize::Letter);
    return QPageSize(QSizeF(menor, maior), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

bool Relatorio::imprime(QPagedPaintDevice &dispositivo, const Documento &d) const
{
    if (!d.erro.isEmpty())
        return false;
    reservaMemoriaDoPdf();
    const bool deitado = d.papel.isEmpty() ? d.paisagem : d.papel.width() > d.papel.height();
    dispositivo.setPageLayout(QPageLayout(tamanhoDaPagina(d), deitado ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(d.margem, d.margem, d.margem, d.margem), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    const double sx = dispositivo.logicalDpiX() / 25.4;
    const double sy = dispositivo.logicalDpiY() / 25.4;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    const QString total = QString::number(d.paginas.size());
    // One font per size and style for the whole document: the glyphs at the device's pixel
    // size, placed by the shared design-metric advances (those the layout measured with).
    struct Fonte
    {
        const Metrica *metrica = nullptr;
        QRawFont bruta;
        std::array<quint32, 256> glifo{};
        std::array<qreal, 256> avanco{};
        qreal ascendente = 0, alturaTexto = 0, alturaLinha = 0;
    };
    QHash<quint32, Fonte> fontes;
    quint32 ultimaChave = ~0u;
    const Fonte *ultimaFonte = nullptr;
    const auto fonteDe = [&](double pontos, bool negrito, bool italico) -> std::pair<quint32, const Fonte *> {
        const quint32 chave = quint32(std::lround(pontos * 10)) << 2 | (negrito ? 1 : 0) | (italico ? 2 : 0);
        if (chave == ultimaChave)
            return {chave, ultimaFonte};
        auto f = fontes.find(chave);
        if (f == fontes.end()) {
            Fonte nova;
            nova.metrica = &Metrica::de(pontos, negrito, italico);
            nova.bruta = QRawFont::fromFont(nova.metrica->fonte());
            if (nova.bruta.isValid()) {
                nova.bruta.setPixelSize(nova.metrica->pontos() * dispositivo.logicalDpiY() / 72.0);
                QString latim(256, QChar(u' '));
                for (int ch = 1; ch < 256; ++ch)
                    latim[ch] = QChar(ch);
                const QList<quint32> g = nova.bruta.glyphIndexesForString(latim);
                if (g.size() == 256)
                    for (std::size_t ch = 1; ch < 256; ++ch)
                        nova.glifo[ch] = g.at(qsizetype(ch));
                nova.ascendente = nova.bruta.ascent();
                nova.alturaTexto = nova.bruta.ascent() + nova.bruta.descent();
            }
            for (std::size_t ch = 0; ch < 256; ++ch)
                nova.avanco[ch] = nova.metrica->avanco(char16_t(ch)) * sx;
            nova.alturaLinha = nova.metrica->alturaLinha() * sy;
            f = fontes.insert(chave, nova);
        }
        ultimaChave = chave;
        ultimaFonte = &*f;
        return {chave, ultimaFonte};
    };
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
    // One line of text placed by hand from the font's glyphs, far cheaper than shaping each
    // text: false (nothing queued) for text the font has no glyph for, or text wider than
    // `largura`; those go through the painter's own text drawing.
    QList<quint32> glifos;
    QList<qreal> avancos;
    const auto poeLinha = [&](quint32 chave, const Fonte &f, const QString &texto, qreal esquerda, qreal largura,
                              Alinhamento alinha, qreal base) {
        glifos.clear();
        avancos.clear();
        qreal w = 0;
        bool latim = f.bruta.isValid();
        for (const QChar ch : texto) {
            const quint32 g = ch.unicode() < 256 ? f.glifo[ch.unicode()] : 0;
            if (g == 0) {
                latim = false;
                break;
            }
            glifos.append(g);
            avancos.append(f.avanco[ch.unicode()]);
            w += f.avanco[ch.unicode()];
        }
        if (!latim) {
            if (!f.bruta.isValid())
                return false;
            glifos = f.bruta.glyphIndexesForString(texto);
            if (glifos.isEmpty() || glifos.contains(0u))
                return false;
            avancos.clear();
            w = 0;
            for (const QPointF &a : f.bruta.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics)) {
                avancos.append(a.x());
                w += a.x();
            }
        }
        if (w > largura + 0.5)
            return false;
        qreal x = esquerda;
        if (alinha == Alinhamento::Direita)
            x = esquerda + largura - w;
        else if (alinha == Alinhamento::Centro)
            x = esquerda + (largura - w) / 2;
        Lote &lote = lotes[chave];
        if (!lote.fonte.isValid())
            lote.fonte = f.bruta;
        for (qsizetype g = 0; g < glifos.size(); ++g) {
            lote.glifos.append(glifos.at(g));
            lote.posicoes.append(QPointF(x, base));
            x += avancos.at(g);
        }
        return true;
    };
    for (int n = 0; n < d.paginas.size(); ++n) {
        if (n > 0) {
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
            switch (it.tipo) {
            case Item::Tipo::Texto: {
                const QString texto = it.paginaDeTotal ? it.texto + total : it.texto;
                if (texto.isEmpty())
                    break;
                double pontos = it.tamanhoFonte > 0 ? it.tamanhoFonte : c.tamanhoFonte;
                if (it.paginaDeTotal) // fitted here, with the page count known
                    pontos = Metrica::tamanhoQueCabe(texto, it.caixa.width() - std::min(1.0, it.caixa.width() * 0.05),
                                                     pontos, c.negrito, c.italico);
                const auto [chave, f] = fonteDe(pontos, c.negrito, c.italico);
                // Where the text goes: its box, or the room past it the layout gave it.
                const QRectF rt = it.area.isEmpty() ? r : px(it.area);
                const qreal base = rt.top() + (rt.height() - f->alturaTexto) / 2 + f->ascendente;
                if (poeLinha(chave, *f, texto, rt.left(), rt.width(), c.alinhamento, base))
                    break;
                // The layout made every text fit; what is left (text without glyphs, a page
                // count wider than its box) goes to the painter, cut at the room.
                p.save();
                p.setFont(f->metrica->fonte());
                p.setClipRect(rt);
                p.drawText(rt, alinhamento(c) | Qt::AlignVCenter | Qt::TextSingleLine, texto);
                p.restore();
                break;
            }
            case Item::Tipo::Memo: {
                const auto [chave, f] = fonteDe(c.tamanhoFonte, c.negrito, c.italico);
                if (it.linhas.isEmpty()) {
                    p.setFont(f->metrica->fonte());
                    p.drawText(r, alinhamento(c) | Qt::AlignTop | Qt::TextWordWrap, it.texto);
                    break;
                }
                // The lines the layout wrapped, one under the other from the top.
                qreal topo = r.top();
                for (const QString &linha : it.linhas) {
                    if (!linha.isEmpty()
                        && !poeLinha(chave, *f, linha, r.left(), r.width(), c.alinhamento, topo + f->ascendente)) {
                        p.setFont(f->metrica->fonte());
                        p.drawText(QRectF(r.left(), topo, r.width(), f->alturaLinha),
                                   alinhamento(c) | Qt::AlignTop | Qt::TextSingleLine, linha);
                    }
                    topo += f->alturaLinha;
                }
                break;
            }
            case Item::Tipo::Linha:
                if (r.height() > r.width())
                    p.drawLine(r.topLeft(), r.bottomLeft());
                else
                    p.drawLine(r.topLeft(), r.topRight());
                break;
            case Item::Tipo::Imagem: {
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
    // there; a failure keeps the old file, and says so when there was one.
    const auto falha = [&](const QString &causa, bool anteriorMantido) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(caminho, causa)
                    + platform::previousKeptNotice(anteriorMantido);
        return false;
    };
    // A report refused is not written at all: the old file stays as it was.
    const Documento documento = pagina();
    if (!documento.erro.isEmpty()) {
        if (erro)
            *erro = documento.erro;
        return false;
    }
    try {
        platform::SafeFile arquivo(caminho);
        bool pintado = false;
        {
            QPdfWriter pdf(arquivo.device());
            if (pdfA)
                pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            pdf.setTitle(tituloDocumento.isEmpty() ? layout.titulo : tituloDocumento);
            // This Qt writes no author entry of its own; the creator names who made the document.
            pdf.setCreator(autor);
            pdf.setResolution(600);
            pintado = imprime(pdf, documento);
        }
        if (arquivo.failed() || !pintado) {
            const QString causa
                = arquivo.failed() ? arquivo.cause() : QStringLiteral("o relatório não pôde ser desenhado");
            arquivo.discard();
            return falha(causa, arquivo.replacesExisting());
        }
        arquivo.commit();
        return true;
    } catch (const platform::FileError &e) {
        return falha(e.cause(), e.previousKept());
    }
}

} // namespace printing
