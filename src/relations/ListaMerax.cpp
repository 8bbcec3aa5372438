/*
 * Finds a code list file on disk, reads it into a dataset with the columns of its layout and
 * answers questions about its codes. The exercise decides both the file name and the layout; the
 * load then locates the file, reads its bytes, decodes the packet, converts the rows and orders
 * them by code. From the ordered rows it builds a hash of code to row position, for exact
 * look-ups, and a sorted list of codes, for prefix searches. Both describe the rows of the last
 * load, so they are cleared and rebuilt together with the dataset. Failures to find, read or
 * decode a list reach the caller as ErroListaMerax.
 */
#include "relations/ListaMerax.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Instalacao.h"
#include "data/LeituraLimitada.h"
#include "platform/cds/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

struct Coluna
{
    const char *nome;
    platform::FieldType tipo;
    int tamanho;
};

// The order here is the field order of the dataset, whatever order the file has. The names must
// match the file's, as they are what binds each column.
const Coluna kAte2020[] = {
    {"TIPO", platform::FieldType::String, 30},       {"CODIGO", platform::FieldType::String, 30},
    {"DESCRICAO", platform::FieldType::String, 255}, {"CHAVE", platform::FieldType::String, 30},
    {"TAG", platform::FieldType::String, 30},
};
const Coluna kDesde2021[] = {
    {"TIPO", platform::FieldType::String, 1},
    {"CODIGO_INSTITU", platform::FieldType::Integer, 0},
    {"CODIGO_PLANILHA", platform::FieldType::Integer, 0},
    {"CODIGO", platform::FieldType::String, 25},
    {"DESCRICAO", platform::FieldType::String, 255},
};

QString nomeVisivel(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

} // namespace

QString TListaMerax::nomeArquivo(TipoListaMerax tipo, int anoLayout)
{
    // The year is padded with zeros to four digits, and it is the year of the layout file, which
    // may differ from the exercise.
    return QStringLiteral("MERAX_%1_%2.XML")
        .arg(tipo == TipoListaMerax::Receita ? QStringLiteral("RECEITA") : QStringLiteral("DESPESA"))
        .arg(anoLayout, 4, 10, QLatin1Char('0'));
}

// Expense and revenue lists change in different years, so each is chosen on its own. Exercise 2022
// takes DESPESA_2021 with RECEITA_2022, and 2025 takes DESPESA_2024 with RECEITA_2025. The last
// branch of each choice has no upper limit: later exercises keep the newest file named here.
ArquivosMerax TListaMerax::arquivosDoExercicio(int exercicio)
{
    if (exercicio <= 2020)
        return {nomeArquivo(TipoListaMerax::Despesa, 2020), nomeArquivo(TipoListaMerax::Receita, 2016)};
    ArquivosMerax a;
    a.despesa = nomeArquivo(TipoListaMerax::Despesa, 2021);
    if (exercicio == 2023)
        a.despesa = nomeArquivo(TipoListaMerax::Despesa, 2023);
    else if (exercicio >= 2024)
        a.despesa = nomeArquivo(TipoListaMerax::Despesa, 2024);
    if (exercicio == 2022)
        a.receita = nomeArquivo(TipoListaMerax::Receita, 2022);
    else if (exercicio <= 2024)
        a.receita = nomeArquivo(TipoListaMerax::Receita, 2023);
    else if (exercicio <= 2025)
        a.receita = nomeArquivo(TipoListaMerax::Receita, 2025);
    else
        a.receita = nomeArquivo(TipoListaMerax::Receita, 2026);
    return a;
}

LayoutListaMerax TListaMerax::layoutDoExercicio(int exercicio)
{
    // The limit must agree with the first branch of arquivosDoExercicio, because carrega refuses a
    // file that lacks a column of the layout it is given, TAG aside.
    return exercicio <= 2020 ? LayoutListaMerax::Ate2020 : LayoutListaMerax::Desde2021;
}

QString TListaMerax::localiza(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta);
    // The exact name is tried first, which saves listing the folder and makes it win over a file
    // that differs only in case.
    if (QFileInfo(dir.filePath(nome)).isFile())
        return dir.filePath(nome);
    // The reference folder is filled from Windows shares, where names carry any case.
    const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &a : arquivos) {
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(a);
    }
    return {};
}

QString TListaMerax::mensagemAusenteGerador()
{
    return QStringLiteral("Arquivo de Parametro Não Encontrado!\r\n"
                          "Faça uma Atualização do Módulo \"Arquivos Auxiliares (Praxel)\"");
}

QString TListaMerax::mensagemAusenteRelacao()
{
    return QStringLiteral("Praxel está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r"
                          "O seguinte erro ocorreu: Arquivo XML não Encontrado");
}

qint64 TListaMerax::tamanhoMaximo() { return data::tamanhoMaximoArquivo(); }

// A read failure is turned into ErroListaMerax with ausente() false, so that callers can tell a
// file that is there but unreadable from one that localiza did not find.
QByteArray TListaMerax::leArquivo(const QString &caminho)
{
    try {
        return data::leArquivoLimitado(caminho, QStringLiteral("a lista de códigos MERAX"),
                                       QStringLiteral("uma lista de códigos"));
    } catch (const platform::FileError &e) {
        throw ErroListaMerax(e.message(), false);
    }
}

TListaMerax::TListaMerax()
    : m_dados(std::make_unique<platform::DataSet>())
{ }
TListaMerax::~TListaMerax() = default;

void TListaMerax::carregaDoExercicio(TipoListaMerax tipo, int exercicio)
{
    const ArquivosMerax a = arquivosDoExercicio(exercicio);
    carrega(RetornaCaminho(QStringLiteral("TD")), tipo == TipoListaMerax::Receita ? a.receita : a.despesa,
            layoutDoExercicio(exercicio));
}

void TListaMerax::carrega(const QString &pasta, const QString &nome, LayoutListaMerax layout)
{
    // A search left in force on the list by the screen showing it would keep rows out of
    // the codes read below (and out of every count of codes under a prefix).
    m_dados->clearFilter();
    // All that the previous list left is dropped before the new file is looked for. A load that
    // fails on the way therefore leaves no codes and no file name of the old list behind, although
    // m_layout is already the new one.
    m_dados->close();
    m_dados->clearFields();
    m_posicao.clear();
    m_codigos.clear();
    m_layout = layout;
    m_arquivo.clear();

    const QString caminho = localiza(pasta, nome);
    if (caminho.isEmpty())
        throw ErroListaMerax(
            QStringLiteral("Lista de códigos MERAX não encontrada: %1").arg(nomeVisivel(QDir(pasta).filePath(nome))),
            true);

    const QByteArray bytes = leArquivo(caminho);
    platform::cds::DataPacket pacote;
    try {
        pacote = platform::cds::DataPacket::read(bytes);
    } catch (const platform::cds::PacketError &e) {
        throw ErroListaMerax(QStringLiteral("A lista de códigos MERAX \"%1\" não é um arquivo válido: %2")
                                 .arg(nomeVisivel(caminho), e.message()),
                             false);
    }

    const auto colunas = layout == LayoutListaMerax::Ate2020
                             ? std::vector<Coluna>(std::begin(kAte2020), std::end(kAte2020))
                             : std::vector<Coluna>(std::begin(kDesde2021), std::end(kDesde2021));
    // For each declared column, its index in the packet, or -1 for a missing TAG. It runs parallel
    // to colunas, so both are read with the same subscript below.
    std::vector<int> origem;
    for (const Coluna &c : colunas) {
        const int i = pacote.indexOf(QLatin1String(c.nome));
        // TAG is carried but never read: a list without it is still usable.
        if (i < 0 && QLatin1String(c.nome) != QLatin1String("TAG"))
            throw ErroListaMerax(QStringLiteral("A lista de códigos MERAX \"%1\" não tem o campo \"%2\".")
                                     .arg(nomeVisivel(caminho), QLatin1String(c.nome)),
                                 false);
        origem.push_back(i);
        m_dados->addField(QLatin1String(c.nome), c.tipo, c.tamanho);
    }

    std::vector<QVector<QVariant>> linhas;
    linhas.reserve(static_cast<std::size_t>(pacote.rows.size()));
    for (qsizetype r = 0; r < pacote.rows.size(); ++r) {
        const QVector<QVariant> &fonte = pacote.rows.at(r);
        QVector<QVariant> linha(int(colunas.size()));
        for (size_t c = 0; c < colunas.size(); ++c) {
            // A missing TAG column or a row shorter than expected leaves the value null instead of
            // failing the load.
            if (origem[c] < 0 || origem[c] >= fonte.size())
                continue;
            const QVariant v = fonte.at(origem[c]);
            if (v.isNull())
                continue;
            if (colunas[c].tipo == platform::FieldType::Integer) {
                bool ok = false;
                // Surrounding blanks are accepted, so " 12 " gives 12, but a text that is blank or
                // not a number stops the whole load. Null was let through just above. The row
                // number in the message counts from 1.
                const int n = v.toString().trimmed().toInt(&ok);
                if (!ok)
                    throw ErroListaMerax(QStringLiteral("A lista de códigos MERAX \"%1\" tem o valor \"%2\" "
                                                        "no campo \"%3\", que deve ser um número inteiro "
                                                        "(linha %4).")
                                             .arg(nomeVisivel(caminho), v.toString(), QLatin1String(colunas[c].nome))
                                             .arg(r + 1),
                                         false);
                linha[int(c)] = n;
            } else {
                linha[int(c)] = v.toString();
            }
        }
        linhas.push_back(std::move(linha));
    }
    m_dados->setData(m_dados->fieldDefs(), std::move(linhas));
    // The order must be set before the loop below, which stores row positions: descricao and
    // selecionavel use them later to fetch the row again.
    m_dados->setIndexFieldNames(QStringLiteral("CODIGO"));
    m_dados->first();

    const int iCodigo = m_dados->fieldIndex(QStringLiteral("CODIGO"));
    for (int p = 0; p < m_dados->recordCount(); ++p) {
        const QString codigo = m_dados->recordAt(p).value(iCodigo).toString();
        m_codigos << codigo;
        // When a code is repeated, the first row in code order answers for it. The list of codes
        // still keeps each occurrence, so codigosComPrefixo can return the same code twice.
        if (!m_posicao.contains(codigo))
            m_posicao.insert(codigo, p);
    }
    // The binary search in codigosComPrefixo compares with QString's own operator, so the codes
    // are sorted by that operator here instead of relying on the dataset's ordering.
    std::sort(m_codigos.begin(), m_codigos.end());
    // Set last, so a file name is present only once the load has gone through.
    m_arquivo = caminho;
}

int TListaMerax::quantidade() const { return m_dados->isActive() ? m_dados->recordCount() : 0; }

bool TListaMerax::contem(const QString &codigo) const { return m_posicao.contains(codigo); }

// Gives an empty text both for an unlisted code and for a listed one without description; contem
// tells the two apart.
QString TListaMerax::descricao(const QString &codigo) const
{
    const auto it = m_posicao.constFind(codigo);
    if (it == m_posicao.cend())
        return {};
    return m_dados->recordAt(*it).value(m_dados->fieldIndex(QStringLiteral("DESCRICAO"))).toString();
}

bool TListaMerax::selecionavel(const QString &codigo) const
{
    const auto it = m_posicao.constFind(codigo);
    if (it == m_posicao.cend())
        return false;
    // The later layout has no CHAVE column, so this return must come before the field is read.
    if (m_layout == LayoutListaMerax::Desde2021)
        return true;
    const QString chave
        = m_dados->recordAt(*it).value(m_dados->fieldIndex(QStringLiteral("CHAVE"))).toString().trimmed();
    // The value was trimmed, so a CHAVE of blanks counts as empty and "N " counts as "N". The
    // comparison is case-sensitive.
    return !chave.isEmpty() && chave != QLatin1String("N");
}

QStringList TListaMerax::codigosComPrefixo(const QString &prefixo) const
{
    // Every code starts with an empty prefix, the row written without a code too (its code
    // is a null string, which QString::startsWith would not match with an empty one).
    if (prefixo.isEmpty())
        return m_codigos;
    QStringList r;
    // Codes sharing a prefix are adjacent once sorted, so the walk starts at the first candidate
    // and stops at the first code that does not match. With "31", "3190" and "32", the prefix "31"
    // yields the first two and ends at "32".
    auto it = std::lower_bound(m_codigos.cbegin(), m_codigos.cend(), prefixo);
    for (; it != m_codigos.cend() && it->startsWith(prefixo); ++it)
        r << *it;
    return r;
}

QString TListaMerax::maiorPrefixo(const QString &codigo) const
{
    // Tries the whole code and then drops one character at a time, so the first hit is the
    // longest. With "33" and "3390" listed, "339039" fails, "33903" fails and "3390" is returned.
    // The loop ends before the empty prefix, so a row without a code is never taken as a match.
    for (qsizetype n = codigo.size(); n > 0; --n) {
        const QString p = codigo.left(n);
        if (m_posicao.contains(p))
            return p;
    }
    return {};
}
