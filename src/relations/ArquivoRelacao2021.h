#pragma once
// The relation exchange file of the account relation screen (2021 on): a data packet with
// one row per related account, CONTA_MERAX (the MERAX code) and CODIGO (the account code).
// Export writes the related rows of a grid's accounts; import matches each line of a file
// to the accounts whose code begins with the line's code, taking only MERAX codes of the
// exercise's list. Nothing here shows anything: the screen asks for the file, applies the
// writes as cached edits of its grid and shows the messages.
//
//   const auto linhas = relations::leArquivoRelacao(arquivo);   // nullopt: not a relation file
//   const auto r = relations::casaRelacoes(*linhas, contas, "CODRE", naLista,
//                                          relations::ModoImportacao::PrimeiraConta);
//   for (const auto &e : r.escritas) { contas.gotoBookmark(e.linha); /* write e.conta */ }
#include "platform/dataset/ApplyResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class DataSet;
}

namespace relations {

// One line of a relation file, as written in it.
struct LinhaRelacao
{
    QString conta; // CONTA_MERAX
    QString codigo; // CODIGO
};

// The lines of a relation file, in the file's order; nullopt when the file is not a data
// packet or lacks the fields CONTA_MERAX and CODIGO. Read through the bounded reader:
// raises data::Exception with the reader's message when the file cannot be read (missing,
// no right to read it, not a plain file, beyond the cap).
std::optional<QList<LinhaRelacao>> leArquivoRelacao(const QString &arquivo);
// Whether nothing is there by that name (a link to nothing included): the import then does
// nothing. Anything there, readable or not, goes to leArquivoRelacao, which names its cause.
bool arquivoRelacaoAusente(const QString &arquivo);
std::optional<QList<LinhaRelacao>> leRelacoes(const QByteArray &conteudo);
QString mensagemArquivoRelacaoInvalido(const QString &arquivo);

// Writes the accounts of `contas` that have a relation (CONTA_MERAX not empty), in the
// dataset's order, with their code read from `campoCodigo`. An inactive dataset writes a
// file with no rows.
void gravaArquivoRelacao(const QString &arquivo, const platform::DataSet &contas, const QString &campoCodigo);

// How a line reaches the accounts whose code begins with its code: revenue relates one of
// them (replacing its relation), the first in the grid's order that no earlier line of the
// file took, one of the line's very code before one its code only begins, so that fichas
// sharing a code each get their own line back; the other kinds relate every one of them
// still without a relation.
enum class ModoImportacao { PrimeiraConta, ContasSemRelacao };

struct EscritaRelacao
{
    platform::RowId linha = 0; // bookmark of the account in `contas`
    QString conta; // the MERAX code it takes
};

struct ImportacaoRelacao
{
    // In the order they are to be applied (a later write to a row replaces an earlier one).
    QList<EscritaRelacao> escritas;
    // The lines not applied, each "codigo -> conta: reason".
    QStringList recusadas;
};

// Matches the lines to the accounts of `contas` (their code in `campoCodigo`, their
// relation in CONTA_MERAX). Both values of a line are trimmed; a line without a MERAX code
// is skipped, one whose code `naLista` refuses or that begins no account's code (compared
// without letter case) is refused. Rows related by an earlier line count as related.
ImportacaoRelacao casaRelacoes(const QList<LinhaRelacao> &linhas, const platform::DataSet &contas,
                               const QString &campoCodigo, const std::function<bool(const QString &)> &naLista,
                               ModoImportacao modo);

// The lines of a file the accounts' table cannot take as written, each "Linha n (code ->
// MERAX code): reason", n counting the file's rows from 1: a character Windows-1252 cannot
// hold in CONTA_MERAX or CODIGO, or a MERAX code longer than the CONTA_MERAX column of
// `contas` (its size there; none known takes any length). Values are trimmed as the
// import trims them; lines without a MERAX code are skipped as the import skips them.
// Any such line refuses the whole file: nothing of it is applied.
QStringList linhasInvalidas(const QList<LinhaRelacao> &linhas, const platform::DataSet &contas);
// The box of a refused file: the lines (at most 30 listed) and that nothing was imported.
QString mensagemArquivoRecusado(const QStringList &invalidas);

// The end of an import: "Arquivo Importado Com Sucesso!" when nothing was refused, else the
// refused lines (at most 30 of them listed).
QString mensagemImportacao(const QStringList &recusadas);

} // namespace relations
