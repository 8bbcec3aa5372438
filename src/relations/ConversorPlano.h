#pragma once
// MERAX's revenue and expense plans, delivered as ';'-separated text, turned into code-list
// documents of the layout from 2021 (TIPO, CODIGO_INSTITU, CODIGO_PLANILHA, CODIGO,
// DESCRICAO, in that field order).
//
// Plan lines: only lines whose first field is exactly "V" are data lines, the others
// (headings, blanks) are skipped. A field may be enclosed in double quotes (a doubled quote
// inside stands for one). Revenue: V;institutional;spreadsheet;code;description. Expense:
// V;institutional;code;description (spreadsheet 1). Dots are removed from the code, a "ÿ"
// of the description becomes a blank, further fields are ignored. Fields are taken as
// written: the numbers must be digits alone (a blank around one refuses the line), the
// code and the description keep their blanks, and a code may hold letters.
#include "data/Exception.h"
#include "platform/cds/DataPacket.h"

#include <QList>
#include <QString>

#include <optional>

enum class TipoPlano { Receita, Despesa };

struct LinhaPlano
{
    QString tipo;
    int codigoInstitu = 0;
    int codigoPlanilha = 0;
    QString codigo;
    QString descricao;
    friend bool operator==(const LinhaPlano &, const LinhaPlano &) = default;
};

// A plan that cannot be converted; the message is the user's: "Erro ao importar arquivo."
// and, on a second line, the line refused and why.
class ErroPlano : public data::Exception
{
public:
    using data::Exception::Exception;
    // The data rows read before the refused line, in file order.
    QList<LinhaPlano> lidas;
};

struct PlanoImportado
{
    QList<LinhaPlano> linhas;
    int linhasLidas = 0; // every line of the file, data line or not
};

namespace conversorplano {

inline constexpr int kLarguraCodigo = 25;
inline constexpr int kLarguraDescricao = 255;

// Splits a line at ";", honouring double-quoted fields.
QStringList separaCampos(const QString &linha);

// One line of the plan (numero counts from 1, for the message). Not a data line: nullopt.
// Raises ErroPlano on a data line with too few fields, a non-numeric institutional or
// spreadsheet number, a code missing (after its dots are removed) or that does not fit, or
// a description that does not fit.
std::optional<LinhaPlano> leLinha(TipoPlano tipo, const QString &linha, int numero);

// The lines of a plan already in memory (Windows-1252 bytes, as the plans are delivered;
// UTF-8 when the bytes begin with its byte-order mark, which is not read as text). Lines
// end at CR LF, LF or a lone CR.
// Raises ErroPlano when the bytes are not text (a control byte such as NUL) or a data
// line is refused, with the rows read before that line.
PlanoImportado leTexto(TipoPlano tipo, const QByteArray &bytes);

// The plan file at `caminho`, through the bounded reader. Raises ErroPlano("Arquivo
// inexistente.") when the path is empty or names no file, ErroPlano naming the file and
// the cap when it is larger, and as leTexto.
PlanoImportado leArquivo(TipoPlano tipo, const QString &caminho);

// The code-list document of the rows.
platform::cds::DataPacket pacote(const QList<LinhaPlano> &linhas);

// Writes the document to `caminho` atomically: a temporary file beside it renamed over it,
// so a failed write leaves the file that was there untouched. Raises ErroPlano.
void grava(const QList<LinhaPlano> &linhas, const QString &caminho);

// "MERAX_RECEITA_2022.xml" / "MERAX_DESPESA_2022.xml": the name the save dialog proposes.
QString nomeProposto(TipoPlano tipo);

} // namespace conversorplano
