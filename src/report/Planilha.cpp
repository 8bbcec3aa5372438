// The spreadsheet export: the report laid out as one continuous page, every printed
// band a row (or several when its components stand one above another: a component starts
// a row of its own when it starts lower than the row's first component by half the height
// of the smaller of the two or more (a quarter of a millimetre at least), so a description set a little lower than its
// figures stays on their row), every distinct left edge of a component a column. Amounts and counts go in as numbers;
// labels, fields and memos as text; pictures as pictures; lines and frames are left out.
#include "report/Documento.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "platform/Decimal.h"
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

namespace report {

namespace {

int meioMilimetro(double v) { return int(std::lround(v * 2)); }

struct Celula
{
    QString texto;
    QVariant valor;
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

    std::set<int> bordas;
    for (const Pagina &p : d.paginas)
        for (const Item &it : p.itens)
            if (it.tipo != Item::Tipo::Linha)
                bordas.insert(meioMilimetro(it.caixa.x()));
    std::map<int, int> coluna;
    for (int x : bordas)
        coluna.emplace(x, int(coluna.size()));

    // The rows of each printed band: its items by their component's top, each starting a
    // new row unless it starts about as high as the row's first item.
    std::map<int, std::vector<const Item *>> porBanda;
    for (const Pagina &p : d.paginas)
        for (const Item &it : p.itens)
            if (it.tipo != Item::Tipo::Linha)
                porBanda[it.instancia].push_back(&it);
    QHash<const Item *, int> linhaDoItem;
    for (auto &[instancia, itens] : porBanda) {
        std::stable_sort(itens.begin(), itens.end(), [](const Item *a, const Item *b) {
            return a->componente->caixa.y() < b->componente->caixa.y();
        });
        int linha = -1;
        const Item *primeiro = nullptr;
        for (const Item *it : itens) {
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

    // (band printed, row inside it) -> column -> cell
    std::map<std::pair<int, int>, std::map<int, Celula>> linhas;
    for (const Pagina &p : d.paginas)
        for (const Item &it : p.itens) {
            if (it.tipo == Item::Tipo::Linha)
                continue;
            Celula &c = linhas[{it.instancia, linhaDoItem.value(&it)}][coluna.at(meioMilimetro(it.caixa.x()))];
            if (it.tipo == Item::Tipo::Imagem) {
                c.imagem = it.imagem;
                continue;
            }
            const QString texto = it.paginaDeTotal ? it.texto + QString::number(d.paginas.size()) : it.texto;
            c.texto = c.texto.isEmpty() ? texto : c.texto + QLatin1Char(' ') + texto;
            c.valor = it.valor;
            c.negrito = c.negrito || it.componente->negrito;
        }

    // The library writes the path it is given: a temporary beside the target, which takes
    // the target's place only when the workbook closed without error; the old file stays.
    std::optional<platform::SafeFile> saida;
    try {
        saida.emplace(caminho, QStringLiteral("a planilha"));
    } catch (const platform::FileError &e) {
        throw ErroLayout(e.message());
    }
    const QByteArray arquivo = QFile::encodeName(saida->temporaryPath());
    lxw_workbook *wb = workbook_new(arquivo.constData());
    if (!wb)
        throw ErroLayout(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(caminho));
    const QByteArray titulo = (tituloDocumento.isEmpty() ? layout.titulo : tituloDocumento).toUtf8();
    const QByteArray autorUtf8 = autor.toUtf8();
    lxw_doc_properties props{};
    props.title = const_cast<char *>(titulo.constData());
    props.author = const_cast<char *>(autorUtf8.constData());
    workbook_set_properties(wb, &props);

    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *numero = workbook_add_format(wb);
    format_set_num_format(numero, "#,##0.00");
    lxw_format *numeroNegrito = workbook_add_format(wb);
    format_set_num_format(numeroNegrito, "#,##0.00");
    format_set_bold(numeroNegrito);
    lxw_format *inteiro = workbook_add_format(wb);
    format_set_num_format(inteiro, "0");
    lxw_format *negrito = workbook_add_format(wb);
    format_set_bold(negrito);

    // Column widths from the gap to the next column (about 2 mm per character).
    std::vector<int> xs(bordas.begin(), bordas.end());
    for (size_t i = 0; i < xs.size(); ++i) {
        const double largura = i + 1 < xs.size() ? (xs[i + 1] - xs[i]) / 2.0 : 30.0;
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::max(4.0, largura / 2.0), nullptr);
    }

    std::vector<QByteArray> imagens; // kept alive until the workbook is closed
    lxw_row_t linha = 0;
    for (const auto &[chave, celulas] : linhas) {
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
            if (c.valor.userType() == qMetaTypeId<platform::Decimal>()) {
                worksheet_write_number(
                    ws, linha,
                    lxw_col_t(col), // Through the decimal text: the nearest double, written back as the same digits.
                    c.valor.value<platform::Decimal>().toString().toDouble(), c.negrito ? numeroNegrito : numero);
            } else if (c.valor.isValid()) {
                worksheet_write_number(ws, linha, lxw_col_t(col), double(c.valor.toLongLong()), inteiro);
            } else if (!c.texto.isEmpty()) {
                worksheet_write_string(ws, linha, lxw_col_t(col), c.texto.toUtf8().constData(),
                                       c.negrito ? negrito : nullptr);
            }
        }
        ++linha;
    }
    errno = 0;
    const lxw_error erro = workbook_close(wb);
    // The system's cause when there is one (a full disk), else the library's own text.
    const int sistema = errno;
    if (erro != LXW_NO_ERROR)
        throw ErroLayout(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                             .arg(caminho, sistema != 0 ? platform::systemErrorText(sistema)
                                                        : QString::fromUtf8(lxw_strerror(erro))));
    if (!aplicacao.isEmpty() && !defineAplicacao(saida->temporaryPath(), aplicacao))
        throw ErroLayout(
            QStringLiteral("Não foi possível gravar o nome do aplicativo na planilha \"%1\".").arg(caminho));
    try {
        saida->commitWrittenByPath();
    } catch (const platform::FileError &e) {
        throw ErroLayout(e.message());
    }
}

} // namespace report
