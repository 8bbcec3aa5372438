// The spreadsheet export: the report laid out as one continuous page, every printed
// band a row (or several when its components stand one above another: a component starts
// a row of its own when it starts lower than the row's first component by half the height
// of the smaller of the two or more (a quarter of a millimetre at least), so a description set a little lower than its
// figures stays on their row). The columns follow the data: every distinct left edge of what the detail, group and
// summary bands print is a column; what the title, page header and footer print goes into the columns its box
// covers (merged when it covers several). Each column is as wide as the widest value it holds as the page shows it
// (a wrapped text by its longest line, the text wrapping in its cell the same way). Amounts and counts go in as
// numbers; labels, fields and memos as text; pictures as pictures; lines and frames are left out.
#include "printing/Documento.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include "platform/Decimal.h"
#include "platform/ErrorCause.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <map>
#include <set>

namespace printing {

namespace {

int meioMilimetro(double v) { return int(std::lround(v * 2)); }

struct Celula
{
    QStringList linhas; // the text as shown, one entry per line
    QVariant valor;
    int ultima = 0; // the last column it covers (merged when past its own)
    bool negrito = false;
    QImage imagem;
};

// The application named in the workbook's docProps/app.xml: the library always writes its
// own there, so the part is rewritten in the finished file. Zip archives as the library
// writes them (no zip64, one disk): each entry copied as it is, the one part replaced,
// stored. False when the archive is not as expected (the file is then left as it was).
quint16 le16(const QByteArray &b, qsizetype o) { return quint16(uchar(b[o]) | uchar(b[o + 1]) << 8); }
quint32 le32(const QByteArray &b, qsizetype o) { return quint32(le16(b, o)) | quint32(le16(b, o + 2)) << 16; }
void poe16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void poe32(QByteArray &b, quint32 v)
{
    poe16(b, v & 0xffff);
    poe16(b, v >> 16);
}

std::optional<QByteArray> descomprime(const QByteArray &dados, quint32 tamanho)
{
    QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (r != Z_STREAM_END || z.total_out != tamanho)
        return std::nullopt;
    return saida;
}

bool defineAplicacao(const QString &caminho, const QString &aplicacao)
{
    QByteArray zip;
    try {
        zip = platform::readBounded(caminho, std::numeric_limits<qint64>::max(), {});
    } catch (const platform::FileError &) {
        return false;
    }
    qsizetype fim = zip.size() - 22;
    while (fim >= 0 && le32(zip, fim) != 0x06054b50)
        --fim;
    if (fim < 0)
        return false;
    const int entradas = le16(zip, fim + 10);
    qsizetype central = le32(zip, fim + 16);
    QByteArray novo, diretorio;
    bool trocou = false;
    for (int e = 0; e < entradas; ++e) {
        if (central + 46 > zip.size() || le32(zip, central) != 0x02014b50)
            return false;
        const quint16 nome = le16(zip, central + 28), extra = le16(zip, central + 30),
                      comentario = le16(zip, central + 32);
        const QByteArray nomeEntrada = zip.mid(central + 46, nome);
        quint16 metodo = le16(zip, central + 10);
        quint32 crc = le32(zip, central + 16), comprimido = le32(zip, central + 20), tamanho = le32(zip, central + 24);
        const qsizetype local = le32(zip, central + 42);
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50)
            return false;
        const qsizetype inicio = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        if (inicio + comprimido > zip.size())
            return false;
        QByteArray dados = zip.mid(inicio, comprimido);
        if (nomeEntrada == "docProps/app.xml") {
            std::optional<QByteArray> xml = metodo == 0   ? std::optional<QByteArray>(dados)
                                            : metodo == 8 ? descomprime(dados, tamanho)
                                                          : std::nullopt;
            if (!xml)
                return false;
            QString nomeXml = aplicacao.toHtmlEscaped();
            const QRegularExpression marca(QStringLiteral("<Application>[^<]*</Application>"));
            QString texto = QString::fromUtf8(*xml);
            if (!texto.contains(marca))
                return false;
            texto.replace(marca, QStringLiteral("<Application>") + nomeXml + QStringLiteral("</Application>"));
            dados = texto.toUtf8();
            metodo = 0;
            crc = quint32(crc32(0L, reinterpret_cast<const Bytef *>(dados.constData()), uInt(dados.size())));
            comprimido = tamanho = quint32(dados.size());
            trocou = true;
        }
        const quint32 deslocamento = quint32(novo.size());
        const quint16 flags = quint16(le16(zip, central + 8) & 0xFFF7u); // sizes in the header, no descriptor
        poe32(novo, 0x04034b50);
        poe16(novo, le16(zip, central + 6));
        poe16(novo, flags);
        poe16(novo, metodo);
        poe16(novo, le16(zip, central + 12));
        poe16(novo, le16(zip, central + 14));
        poe32(novo, crc);
        poe32(novo, comprimido);
        poe32(novo, tamanho);
        poe16(novo, nome);
        poe16(novo, 0);
        novo += nomeEntrada;
        novo += dados;
        poe32(diretorio, 0x02014b50);
        poe16(diretorio, le16(zip, central + 4));
        poe16(diretorio, le16(zip, central + 6));
        poe16(diretorio, flags);
        poe16(diretorio, metodo);
        poe16(diretorio, le16(zip, central + 12));
        poe16(diretorio, le16(zip, central + 14));
        poe32(diretorio, crc);
        poe32(diretorio, comprimido);
        poe32(diretorio, tamanho);
        poe16(diretorio, nome);
        poe16(diretorio, 0);
        poe16(diretorio, 0);
        poe16(diretorio, 0);
        poe16(diretorio, le16(zip, central + 36));
        poe32(diretorio, le32(zip, central + 38));
        poe32(diretorio, deslocamento);
        diretorio += nomeEntrada;
        central += 46 + nome + extra + comentario;
    }
    if (!trocou)
        return false;
    const quint32 inicioDiretorio = quint32(novo.size());
    novo += diretorio;
    poe32(novo, 0x06054b50);
    poe16(novo, 0);
    poe16(novo, 0);
    poe16(novo, quint16(entradas));
    poe16(novo, quint16(entradas));
    poe32(novo, quint32(diretorio.size()));
    poe32(novo, inicioDiretorio);
    poe16(novo, 0);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(novo) == novo.size() && f.flush();
}

} // namespace

void Relatorio::exportaPlanilha(const QString &caminho) const
{
    const Documento d = pagina(true);

    // The bands that print the report's rows.
    QSet<const Componente *> deDados;
    for (const Banda &b : layout.bandas)
        if (b.tipo == TipoBanda::Detalhe || b.tipo == TipoBanda::CabecalhoGrupo || b.tipo == TipoBanda::RodapeGrupo
            || b.tipo == TipoBanda::Resumo)
            for (const Componente &c : b.componentes)
                deDados.insert(&c);
    const auto mostra = [](const Item &it) {
        return it.tipo != Item::Tipo::Linha && (!it.imagem.isNull() || !it.texto.isEmpty() || it.valor.isValid());
    };
    std::vector<const Item *> itens;
    for (const Pagina &p : d.paginas)
        for (const Item &it : p.itens)
            if (mostra(it))
                itens.push_back(&it);

    // The columns: the left edges of the data (of everything shown when no data band prints).
    std::set<int> bordas;
    for (const Item *it : itens)
        if (deDados.contains(it->componente))
            bordas.insert(meioMilimetro(it->caixa.x()));
    const bool porDados = !bordas.empty();
    if (!porDados)
        for (const Item *it : itens)
            bordas.insert(meioMilimetro(it->caixa.x()));
    if (bordas.empty())
        bordas.insert(0);
    std::map<int, int> coluna;
    for (int x : bordas)
        coluna.emplace(x, int(coluna.size()));
    const std::vector<int> xs(bordas.begin(), bordas.end());
    const int nColunas = int(xs.size());
    // Each column's stretch of the page, in half millimetres: to the next column's edge, the
    // last one to the right of its widest data.
    std::vector<std::pair<int, int>> faixa(static_cast<size_t>(nColunas));
    for (int i = 0; i < nColunas; ++i)
        faixa[size_t(i)] = {xs[size_t(i)], i + 1 < nColunas ? xs[size_t(i) + 1] : xs[size_t(i)]};
    for (const Item *it : itens)
        if (meioMilimetro(it->caixa.x()) == xs.back() && (!porDados || deDados.contains(it->componente)))
            faixa.back().second = std::max(faixa.back().second, meioMilimetro(it->caixa.right()));
    // The columns an item covers (first, last): a data item its own; any other the columns
    // whose stretch it covers by half or more, else the one it overlaps most (the first, left of them all).
    const auto colunasDe = [&](const Item &it) -> std::pair<int, int> {
        const int x = meioMilimetro(it.caixa.x());
        if (const auto c = coluna.find(x); c != coluna.end() && (!porDados || deDados.contains(it.componente)))
            return {c->second, c->second};
        const int fim = meioMilimetro(it.caixa.right());
        int primeira = -1, ultima = -1, melhor = 0, maior = 0;
        for (int i = 0; i < nColunas; ++i) {
            const auto [a, b] = faixa[size_t(i)];
            const int sobre = std::min(b, fim) - std::max(a, x);
            if (sobre > maior) {
                maior = sobre;
                melhor = i;
            }
            if (b > a && 2 * sobre >= b - a) {
                if (primeira < 0)
                    primeira = i;
                ultima = i;
            }
        }
        if (primeira >= 0)
            return {primeira, ultima};
        return {melhor, melhor};
    };

    // The rows of each printed band: its items by their component's top, each starting a
    // new row unless it starts about as high as the row's first item.
    std::map<int, std::vector<const Item *>> porBanda;
    for (const Item *it : itens)
        porBanda[it->instancia].push_back(it);
    QHash<const Item *, int> linhaDoItem;
    for (auto &[instancia, doBando] : porBanda) {
        std::stable_sort(doBando.begin(), doBando.end(), [](const Item *a, const Item *b) {
            return a->componente->caixa.y() < b->componente->caixa.y();
        });
        int linha = -1;
        const Item *primeiro = nullptr;
        for (const Item *it : doBando) {
            const QRectF &caixa = it->componente->caixa;
            if (!primeiro
                || caixa.y() - primeiro->componente->caixa.y()
                       >= std::max(0.25, std::min(caixa.height(), primeiro->componente->caixa.height()) / 2)) {
                primeiro = it;
                ++linha;
            }
            linhaDoItem.insert(it, linha);
        }
    }

    // (band printed, row inside it) -> first column -> cell
    std::map<std::pair<int, int>, std::map<int, Celula>> linhas;
    for (const Item *it : itens) {
        const auto [primeira, ultima] = colunasDe(*it);
        Celula &c = linhas[{it->instancia, linhaDoItem.value(it)}][primeira];
        c.ultima = std::max(c.ultima, ultima);
        if (it->tipo == Item::Tipo::Imagem) {
            c.imagem = it->imagem;
            continue;
        }
        const QString texto = it->paginaDeTotal ? it->texto + QString::number(d.paginas.size()) : it->texto;
        const QStringList partes = it->linhas.size() > 1 ? it->linhas : QStringList{texto};
        if (c.linhas.isEmpty())
            c.linhas = partes;
        else {
            c.linhas.last() += QLatin1Char(' ') + partes.first();
            c.linhas += partes.mid(1);
        }
        c.valor = it->valor;
        c.negrito = c.negrito || it->componente->negrito;
    }
    // A cell covering several columns stops before the next cell of its row.
    for (auto &[chave, celulas] : linhas)
        for (auto c = celulas.begin(); c != celulas.end(); ++c) {
            c->second.ultima = std::max(c->second.ultima, c->first);
            if (auto prox = std::next(c); prox != celulas.end())
                c->second.ultima = std::min(c->second.ultima, prox->first - 1);
        }

    // The widths, in the spreadsheet's characters (the width of a digit): each column as
    // wide as its widest value as shown (a wrapped text by its longest line; letters run
    // wider than digits, bold wider still), a merged cell's width spread over its last column.
    const auto largura = [](const Celula &c) {
        if (!c.imagem.isNull())
            return 0.0;
        qsizetype maior = 0;
        for (const QString &l : c.linhas)
            maior = std::max(maior, l.size());
        const double porCaractere = c.valor.isValid() ? 1.0 : 1.2;
        return std::ceil(double(maior) * porCaractere * (c.negrito ? 1.1 : 1.0)) + 2;
    };
    constexpr double kMaximo = 255; // the widest column a spreadsheet program opens
    std::vector<double> larguras(size_t(nColunas), 2.0);
    for (const auto &[chave, celulas] : linhas)
        for (const auto &[col, c] : celulas)
            if (c.ultima == col)
                larguras[size_t(col)] = std::max(larguras[size_t(col)], std::min(kMaximo, largura(c)));
    for (const auto &[chave, celulas] : linhas)
        for (const auto &[col, c] : celulas)
            if (c.ultima > col) {
                double soma = 0;
                for (int i = col; i <= c.ultima; ++i)
                    soma += larguras[size_t(i)];
                const double falta = std::min(kMaximo * (c.ultima - col + 1), largura(c)) - soma;
                if (falta > 0)
                    larguras[size_t(c.ultima)] = std::min(kMaximo, larguras[size_t(c.ultima)] + falta);
            }

    // The library writes the path it is given: a temporary beside the target, which takes
    // the target's place only when the workbook closed without error; the old file stays.
    std::optional<platform::SafeFile> saida;
    try {
        saida.emplace(caminho, QStringLiteral("a planilha"));
    } catch (const platform::FileError &e) {
        throw ErroLayout(e.message() + platform::previousKeptNotice(e.previousKept()));
    }
    // Each refusal from here on leaves the old file as it was, and says so when there was one.
    const QString mantido = platform::previousKeptNotice(saida->replacesExisting());
    const QByteArray arquivo = QFile::encodeName(saida->temporaryPath());
    lxw_workbook *wb = workbook_new(arquivo.constData());
    if (!wb)
        throw ErroLayout(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(caminho) + mantido);
    const QByteArray titulo = (tituloDocumento.isEmpty() ? layout.titulo : tituloDocumento).toUtf8();
    const QByteArray autorUtf8 = autor.toUtf8();
    lxw_doc_properties props{};
    props.title = const_cast<char *>(titulo.constData());
    props.author = const_cast<char *>(autorUtf8.constData());
    workbook_set_properties(wb, &props);

    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    // Every cell reads from its top, as the page does beside a wrapped description.
    const auto formato = [wb](const char *numero, bool negrito, bool quebra) {
        lxw_format *f = workbook_add_format(wb);
        if (numero)
            format_set_num_format(f, numero);
        if (negrito)
            format_set_bold(f);
        if (quebra)
            format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        return f;
    };
    lxw_format *numero = formato("#,##0.00", false, false);
    lxw_format *numeroNegrito = formato("#,##0.00", true, false);
    lxw_format *inteiro = formato("0", false, false);
    lxw_format *texto = formato(nullptr, false, false);
    lxw_format *negrito = formato(nullptr, true, false);
    lxw_format *quebra = formato(nullptr, false, true);
    lxw_format *quebraNegrito = formato(nullptr, true, true);

    for (int i = 0; i < nColunas; ++i)
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), larguras[size_t(i)], nullptr);

    std::vector<QByteArray> imagens; // kept alive until the workbook is closed
    lxw_row_t linha = 0;
    for (const auto &[chave, celulas] : linhas) {
        qsizetype altura = 1;
        for (const auto &[col, c] : celulas) {
            if (!c.imagem.isNull()) {
                QByteArray png;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                c.imagem.save(&b, "PNG");
                imagens.push_back(png);
                worksheet_insert_image_buffer(ws, linha, lxw_col_t(col),
                                              reinterpret_cast<const unsigned char *>(imagens.back().constData()),
                                              size_t(imagens.back().size()));
                continue;
            }
            const bool numeroDecimal = c.valor.userType() == qMetaTypeId<platform::Decimal>();
            const QString t = c.linhas.join(QLatin1Char('\n'));
            lxw_format *f = numeroDecimal         ? (c.negrito ? numeroNegrito : numero)
                            : c.valor.isValid()   ? inteiro
                            : c.linhas.size() > 1 ? (c.negrito ? quebraNegrito : quebra)
                                                  : (c.negrito ? negrito : texto);
            if (c.ultima > col)
                worksheet_merge_range(ws, linha, lxw_col_t(col), linha, lxw_col_t(c.ultima), "", f);
            if (numeroDecimal) {
                // Through the decimal text: the nearest double, written back as the same digits.
                worksheet_write_number(ws, linha, lxw_col_t(col),
                                       c.valor.value<platform::Decimal>().toString().toDouble(), f);
            } else if (c.valor.isValid()) {
                worksheet_write_number(ws, linha, lxw_col_t(col), double(c.valor.toLongLong()), f);
            } else if (!t.isEmpty()) {
                worksheet_write_string(ws, linha, lxw_col_t(col), t.toUtf8().constData(), f);
                altura = std::max(altura, c.linhas.size());
            }
        }
        if (altura > 1)
            worksheet_set_row(ws, linha, LXW_DEF_ROW_HEIGHT * double(altura), nullptr);
        ++linha;
    }
    errno = 0;
    const lxw_error erro = workbook_close(wb);
    // The system's cause when there is one (a full disk), else the library's own text.
    const int sistema = errno;
    if (erro != LXW_NO_ERROR) {
        QString causa = sistema != 0 ? platform::errorCause(sistema, platform::FileAction::Write)
                                     : QString::fromUtf8(lxw_strerror(erro));
        if (causa.endsWith(QLatin1Char('.'))) // the library's sentences end with one: ours ends the message
            causa.chop(1);
        throw ErroLayout(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(caminho, causa)
                         + mantido);
    }
    if (!aplicacao.isEmpty() && !defineAplicacao(saida->temporaryPath(), aplicacao))
        throw ErroLayout(QStringLiteral("Não foi possível gravar o nome do aplicativo na planilha \"%1\".").arg(caminho)
                         + mantido);
    try {
        saida->commitWrittenByPath();
    } catch (const platform::FileError &e) {
        throw ErroLayout(e.message() + platform::previousKeptNotice(e.previousKept()));
    }
}

} // namespace printing
