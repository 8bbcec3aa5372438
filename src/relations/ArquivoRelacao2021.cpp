/*
 * Turns the relation exchange file into a list of row writes, and a grid's relations into such a
 * file. The import path runs from leArquivoRelacao through leRelacoes and linhasDe to plain lines,
 * which linhasInvalidas checks against the table and casaRelacoes matches to accounts. The
 * accounts dataset is only read here: casaRelacoes returns its writes by bookmark, and they take
 * effect when the caller applies them. The mensagem functions build the texts for each outcome,
 * with a carriage return as line break.
 */
#include "relations/ArquivoRelacao2021.h"

#include "data/Exception.h"
#include "data/LeituraLimitada.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <vector>

#include <sys/stat.h>

namespace relations {

namespace {

// kConta names a column both in the exchange file and in the accounts dataset, while kCodigo is a
// column of the file alone; the accounts' code column comes in as a parameter.
const QString kConta = QStringLiteral("CONTA_MERAX");
const QString kCodigo = QStringLiteral("CODIGO");

// Null and the empty string both mean no relation; blanks are not trimmed here, so a value of
// spaces counts as a relation.
bool vazio(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

// Rows of the accounts by code, upper-cased and sorted, for prefix look-ups.
struct PorCodigo
{
    // posicao is the row's index when the list was built: it reads the row back and stands for the
    // grid's order, so the dataset must not change while the list is in use.
    struct Item
    {
        QString codigo;
        int posicao;
        platform::RowId linha;
    };
    std::vector<Item> itens;

    PorCodigo(const platform::DataSet &ds, const QString &campo)
    {
        const int f = ds.checkedFieldIndex(campo);
        itens.reserve(std::size_t(ds.recordCount()));
        for (int i = 0; i < ds.recordCount(); ++i)
            itens.push_back({ds.recordAt(i).value(f).toString().toUpper(), i, ds.bookmarkAt(i)});
        // The order is by plain character value, the same comparison bloco searches with; a
        // locale-aware sort could scatter codes that share a prefix. Equal codes keep the grid's
        // order.
        std::sort(itens.begin(), itens.end(), [](const Item &a, const Item &b) {
            const int c = QString::compare(a.codigo, b.codigo);
            return c != 0 ? c < 0 : a.posicao < b.posicao;
        });
    }
    // The rows whose code begins with the prefix, in sorted order.
    std::pair<std::vector<Item>::const_iterator, std::vector<Item>::const_iterator> bloco(const QString &prefixo) const
    {
        // Codes sharing a prefix lie together, starting at the first code not less than it: among
        // 11, 112, 113 and 12, the prefix 11 yields the first three. An empty prefix yields every
        // row.
        const QString p = prefixo.toUpper();
        const auto inicio = std::lower_bound(itens.cbegin(), itens.cend(), p, [](const Item &a, const QString &v) {
            return QString::compare(a.codigo, v) < 0;
        });
        const auto fim
            = std::partition_point(inicio, itens.cend(), [&p](const Item &a) { return a.codigo.startsWith(p); });
        return {inicio, fim};
    }
};

std::optional<QList<LinhaRelacao>> linhasDe(const platform::DataSet &troca)
{
    // Tested before the checked look-ups, so that a packet with other fields comes back as
    // nullopt, like a file of another kind.
    if (!troca.hasField(kConta) || !troca.hasField(kCodigo))
        return std::nullopt;
    const int fConta = troca.checkedFieldIndex(kConta);
    const int fCodigo = troca.checkedFieldIndex(kCodigo);
    QList<LinhaRelacao> linhas;
    linhas.reserve(troca.recordCount());
    for (int i = 0; i < troca.recordCount(); ++i) {
        const platform::Record r = troca.recordAt(i);
        linhas.append({r.value(fConta).toString(), r.value(fCodigo).toString()});
    }
    return linhas;
}

} // namespace

std::optional<QList<LinhaRelacao>> leArquivoRelacao(const QString &arquivo)
{
    QByteArray bytes;
    try {
        bytes = data::leArquivoLimitado(arquivo, QStringLiteral("o arquivo de relacionamento"),
                                        QStringLiteral("um arquivo de relacionamento"));
    } catch (const platform::FileError &e) {
        // Not there, not readable, not a plain file, too large: said as such, never taken
        // for a file of another kind.
        throw data::Exception(e.message());
    }
    return leRelacoes(bytes);
}

bool arquivoRelacaoAusente(const QString &arquivo)
{
    // stat, not QFileInfo::exists: a file in a folder this user cannot search is there,
    // and the reader says why it cannot be read.
    struct stat st
    { };
    // errno means something only once stat has failed, hence the order of the tests. ENOTDIR
    // covers a path that runs through a plain file; any other error, such as a refused folder,
    // counts as present.
    return arquivo.isEmpty()
           || (::stat(QFile::encodeName(arquivo).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR));
}

std::optional<QList<LinhaRelacao>> leRelacoes(const QByteArray &conteudo)
{
    platform::DataSet troca;
    try {
        troca.loadFromBytes(conteudo);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return linhasDe(troca);
}

QString mensagemArquivoRelacaoInvalido(const QString &arquivo)
{
    return QStringLiteral("O arquivo \"%1\" não é um arquivo de relacionamento do MERAX.\r"
                          "Escolha um arquivo exportado por esta tela (campos CONTA_MERAX e CODIGO).")
        .arg(QFileInfo(arquivo).fileName());
}

void gravaArquivoRelacao(const QString &arquivo, const platform::DataSet &contas, const QString &campoCodigo)
{
    platform::DataSet troca;
    troca.addField(kConta, platform::FieldType::String, 30);
    troca.addField(kCodigo, platform::FieldType::String, 30);
    troca.createDataSet();
    if (contas.isActive()) {
        const int fConta = contas.checkedFieldIndex(kConta);
        const int fCodigo = contas.checkedFieldIndex(campoCodigo);
        for (int i = 0; i < contas.recordCount(); ++i) {
            const platform::Record r = contas.recordAt(i);
            // A related account with a null code is still written, with an empty CODIGO, and
            // casaRelacoes refuses such a line on import.
            if (!vazio(r.value(fConta)))
                troca.appendRecord({r.value(fConta).toString(), r.value(fCodigo).toString()});
        }
    }
    // Folds the appended rows into the base data before saving, so that the file does not carry
    // them as pending inserts.
    troca.mergeChangeLog();
    troca.saveToFile(arquivo);
}

ImportacaoRelacao casaRelacoes(const QList<LinhaRelacao> &linhas, const platform::DataSet &contas,
                               const QString &campoCodigo, const std::function<bool(const QString &)> &naLista,
                               ModoImportacao modo)
{
    ImportacaoRelacao r;
    const PorCodigo porCodigo(contas, campoCodigo);
    const int fConta = contas.checkedFieldIndex(kConta);
    // The dataset does not change during the matching, so this set is what tells later lines which
    // rows are already taken.
    QSet<platform::RowId> relacionadas; // by an earlier line of this file
    for (const LinhaRelacao &l : linhas) {
        const QString conta = l.conta.trimmed();
        const QString codigo = l.codigo.trimmed();
        if (conta.isEmpty())
            continue;
        // Tested before the account look-up: a line that fails both is reported with this reason
        // alone.
        if (!naLista(conta)) {
            r.recusadas
                << QStringLiteral("%1 -> %2: código que não consta da lista do MERAX do exercício").arg(codigo, conta);
            continue;
        }
        const auto [inicio, fim] = porCodigo.bloco(codigo);
        // An empty code would match every account, so it is refused along with a code that finds
        // none.
        if (codigo.isEmpty() || inicio == fim) {
            r.recusadas << QStringLiteral("%1 -> %2: conta não encontrada no exercício").arg(codigo, conta);
            continue;
        }
        if (modo == ModoImportacao::PrimeiraConta) {
            // Fichas of one code each have their line (an export writes one a ficha): a line
            // takes the first account of the grid's order that no earlier line of this file
            // took, of its very code when there is one, else of a code it begins.
            const QString exato = codigo.toUpper();
            // With the code 1.1 and rows 0 (1.11), 3 (1.1) and 5 (1.1), successive lines take row
            // 3, then 5, then 0, and a fourth is refused.
            const auto antes = [&exato](const auto &a, const auto &b) {
                const bool aExato = a.codigo == exato;
                return aExato != (b.codigo == exato) ? aExato : a.posicao < b.posicao;
            };
            auto escolhida = fim;
            // The block is sorted by code and not by grid position, so all of it is scanned for
            // the best free row.
            for (auto it = inicio; it != fim; ++it)
                if (!relacionadas.contains(it->linha) && (escolhida == fim || antes(*it, *escolhida)))
                    escolhida = it;
            if (escolhida == fim) {
                r.recusadas << QStringLiteral("%1 -> %2: as contas do código já receberam outras linhas do arquivo")
                                   .arg(codigo, conta);
                continue;
            }
            r.escritas.append({escolhida->linha, conta});
            relacionadas.insert(escolhida->linha);
            continue;
        }
        // File order matters: a line for 1 takes the free accounts 11 and 12, and a later line for
        // 11 then finds nothing left and adds neither a write nor a refusal.
        for (auto it = inicio; it != fim; ++it) {
            if (relacionadas.contains(it->linha) || !vazio(contas.recordAt(it->posicao).value(fConta)))
                continue;
            r.escritas.append({it->linha, conta});
            relacionadas.insert(it->linha);
        }
    }
    return r;
}

QStringList linhasInvalidas(const QList<LinhaRelacao> &linhas, const platform::DataSet &contas)
{
    const int fConta = contas.fieldIndex(kConta);
    // A width of 0 switches the length test off, which is also how a missing field is treated.
    const int largura = fConta >= 0 ? contas.fieldDef(fConta).size : 0;
    QStringList invalidas;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString conta = linhas.at(i).conta.trimmed();
        const QString codigo = linhas.at(i).codigo.trimmed();
        if (conta.isEmpty())
            continue;
        // The number counts skipped lines too. Both texts go in with one call, so a percent sign
        // in the code is not taken for the next placeholder.
        const QString linha = QStringLiteral("Linha %1 (%2 -> %3): ").arg(i + 1).arg(codigo, conta);
        bool recusada = false;
        // One reason per line: CONTA_MERAX is tested before CODIGO, and the length only when both
        // passed.
        for (const auto &[campo, valor] : {std::pair{kConta, conta}, std::pair{kCodigo, codigo}}) {
            const QString fora = platform::primeiroForaWin1252(valor);
            if (!fora.isEmpty() && !recusada) {
                invalidas << linha + platform::mensagemForaWin1252(campo, fora, valor);
                recusada = true;
            }
        }
        // Past the character test each character takes one byte in Windows-1252, so size() is also
        // the length in bytes.
        if (!recusada && largura > 0 && conta.size() > largura)
            invalidas << linha
                             + QStringLiteral("o código MERAX tem %1 caracteres, mais que os %2 do campo %3.")
                                   .arg(conta.size())
                                   .arg(largura)
                                   .arg(kConta);
    }
    return invalidas;
}

QString mensagemArquivoRecusado(const QStringList &invalidas)
{
    constexpr int kMaximo = 30;
    QString texto = QStringLiteral("O arquivo não foi importado: as linhas abaixo não cabem na base de dados "
                                   "como estão escritas.\r");
    texto += QStringList(invalidas.mid(0, kMaximo)).join(QLatin1Char('\r'));
    // With 34 lines, 30 are listed and the last entry says 4 more.
    if (invalidas.size() > kMaximo)
        texto += QStringLiteral("\r... e mais %1 linha(s).").arg(invalidas.size() - kMaximo);
    texto += QStringLiteral("\rNenhum relacionamento foi importado.");
    return texto;
}

QString mensagemImportacao(const QStringList &recusadas)
{
    if (recusadas.isEmpty())
        return QStringLiteral("Arquivo Importado Com Sucesso!");
    constexpr int kMaximo = 30;
    QString texto = QStringLiteral("Arquivo importado em parte. As linhas abaixo não foram aplicadas:\r");
    texto += QStringList(recusadas.mid(0, kMaximo)).join(QLatin1Char('\r'));
    if (recusadas.size() > kMaximo)
        texto += QStringLiteral("\r... e mais %1 linha(s).").arg(recusadas.size() - kMaximo);
    return texto;
}

} // namespace relations
