// The spreadsheet export: the report laid out as one continuous page, every printed
// band a row (or several when its components stand at different heights), every distinct
// left edge of a component a column. Amounts and counts go in as numbers; labels, fields
// and memos as text; pictures as pictures; lines and frames are left out.
#include "report/Documento.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "platform/Decimal.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QSet>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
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

    // (band printed, height inside it) -> column -> cell
    std::map<std::pair<int, int>, std::map<int, Celula>> linhas;
    for (const Pagina &p : d.paginas)
        for (const Item &it : p.itens) {
            if (it.tipo == Item::Tipo::Linha)
                continue;
            Celula &c = linhas[{it.instancia, meioMilimetro(it.componente->caixa.y())}]
                              [coluna.at(meioMilimetro(it.caixa.x()))];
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
    if (!aplicacao.isEmpty())
        workbook_set_custom_property_string(wb, "Application", aplicacao.toUtf8().constData());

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
                worksheet_write_number(ws, linha, lxw_col_t(col), // Through the decimal text: the nearest double, written back as the same digits.
                                       c.valor.value<platform::Decimal>().toString().toDouble(),
                                       c.negrito ? numeroNegrito : numero);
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
    try {
        saida->commitWrittenByPath();
    } catch (const platform::FileError &e) {
        throw ErroLayout(e.message());
    }
}

} // namespace report
