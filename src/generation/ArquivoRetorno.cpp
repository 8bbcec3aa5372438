/*
 * Produces the semicolon-separated return file through a temporary that replaces the target only
 * on confirmation. The constructor checks the path and opens the writer, escreveLinha formats and
 * writes one line at a time, and confirma commits. A failed write is remembered and makes confirma
 * refuse, while destruction without confirmation discards the temporary. Errors raised once the
 * writer is open also carry whether an earlier file stood at the target.
 */
#include "generation/ArquivoRetorno.h"

#include "platform/ErrorCause.h"
#include "platform/SafeFile.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kSeparador = QLatin1Char(';');

} // namespace

int TArquivoRetorno::removeTemporariosAntigos(const QString &caminho)
{
    return platform::SafeFile::removeStaleTemporaries(caminho, kIdadeTemporario);
}

TArquivoRetorno::TArquivoRetorno(const QString &caminho)
    : m_caminho(caminho)
{
    // Never written in place: a half-written return file must not reach the federal system.
    const QFileInfo info(caminho);
    const QString alvo = QDir::toNativeSeparators(caminho);
    // The folder and the path itself are checked before the writer is created, so the user reads a
    // specific cause.
    if (const QString problema = platform::folderProblem(info.absolutePath()); !problema.isEmpty())
        throw ErroArquivoRetorno(
            QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": %2.").arg(alvo, problema));
    if (info.isDir())
        throw ErroArquivoRetorno(
            QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": o caminho é uma pasta.").arg(alvo));
    // What killed runs left beside it the writer takes at its first write into that folder.
    try {
        m_arquivo = std::make_unique<platform::SafeFile>(caminho);
    } catch (const platform::FileError &e) {
        // The writer does not exist yet, so haviaAnterior() cannot tell whether an old file was
        // kept; the exception's own answer is passed on instead.
        throw ErroArquivoRetorno(
            QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": %2.").arg(alvo, e.cause()),
            e.previousKept());
    }
}

TArquivoRetorno::~TArquivoRetorno()
{
    if (!m_confirmado)
        descarta();
}

bool TArquivoRetorno::grava(const QByteArray &bytes)
{
    // Each line reaches the file at once, so a full disk stops the run at the line it refused.
    return m_arquivo->write(bytes) && m_arquivo->flush();
}

void TArquivoRetorno::escreveLinha(const QString &prefixo, const QString &empresa, const QString &planilha,
                                   const QString &codigo, const QString &descricao,
                                   const QList<platform::Decimal> &valores)
{
    if (m_confirmado || !m_arquivo)
        throw ErroArquivoRetorno(
            QStringLiteral("O arquivo de importação \"%1\" já foi fechado.").arg(QDir::toNativeSeparators(m_caminho)));
    QByteArray linha;
    // montaLinha is static and knows nothing of the target, so its error is raised again through
    // erro(), which adds whether an earlier file exists. No byte of the refused line has been
    // written, so m_falhou stays as it was.
    try {
        linha = montaLinha(prefixo, empresa, planilha, codigo, descricao, valores);
    } catch (const ErroArquivoRetorno &e) {
        throw erro(e.mensagem());
    }
    if (!grava(linha)) {
        // The refused write may have left part of a line in the temporary. The flag is never
        // reset, so confirma cannot put that file in place.
        m_falhou = true;
        throw erro(QStringLiteral("Não foi possível gravar no arquivo de importação \"%1\": %2.")
                       .arg(QDir::toNativeSeparators(m_caminho), causa()));
    }
    ++m_linhas;
}

void TArquivoRetorno::confirma()
{
    // A second call does nothing, so the commit is not repeated.
    if (m_confirmado)
        return;
    if (m_falhou || !m_arquivo) {
        descarta();
        throw erro(QStringLiteral("O arquivo de importação \"%1\" não foi gerado: houve falha na gravação.")
                       .arg(QDir::toNativeSeparators(m_caminho)));
    }
    try {
        m_arquivo->commit();
    } catch (const platform::FileError &e) {
        // m_confirmado is still false here, so the destructor discards the temporary.
        throw erro(QStringLiteral("Não foi possível gravar o arquivo de importação \"%1\": %2.")
                       .arg(QDir::toNativeSeparators(m_caminho), e.cause()));
    }
    // Set only after the commit has succeeded; from here on escreveLinha refuses more lines and
    // the destructor leaves the file alone.
    m_confirmado = true;
}

void TArquivoRetorno::descarta()
{
    if (m_arquivo)
        m_arquivo->discard();
}

bool TArquivoRetorno::haviaAnterior() const { return m_arquivo && m_arquivo->replacesExisting(); }

ErroArquivoRetorno TArquivoRetorno::erro(const QString &mensagem) const
{
    return ErroArquivoRetorno(mensagem, haviaAnterior());
}

QString TArquivoRetorno::causa() const
{
    // Falls back to a fixed text, so the message never ends in an empty cause.
    const QString c = m_arquivo ? m_arquivo->cause() : QString();
    return c.isEmpty() ? QStringLiteral("erro desconhecido") : c;
}

// "12345678901" becomes "1.23.45.67.89.01". The length is the only test; the characters are not
// checked.
QString TArquivoRetorno::FORMATA_CODIGO(const QString &codigo)
{
    if (codigo.size() != 11)
        return codigo;
    return codigo.left(1) + QLatin1Char('.') + codigo.mid(1, 2) + QLatin1Char('.') + codigo.mid(3, 2) + QLatin1Char('.')
           + codigo.mid(5, 2) + QLatin1Char('.') + codigo.mid(7, 2) + QLatin1Char('.') + codigo.mid(9, 2);
}

// Two decimals are written even when the value has fewer: 3.5 becomes "3,50".
QString TArquivoRetorno::formataValor(const platform::Decimal &valor)
{
    return valor.rescaled(2).toString(QLatin1Char(','));
}

// Separators become blanks before the trim, so those at the ends vanish: ";Obras;Água\r\n" gives
// "Obras Água".
QString TArquivoRetorno::limpaDescricao(const QString &descricao)
{
    QString texto = descricao;
    for (QChar &c : texto) {
        if (c == kSeparador || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    // Trim as the class library does: every character up to the blank, at both ends.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // The bound on fim stops the scan in a text made only of blanks, which ends up empty.
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QByteArray TArquivoRetorno::montaLinha(const QString &prefixo, const QString &empresa, const QString &planilha,
                                       const QString &codigo, const QString &descricao,
                                       const QList<platform::Decimal> &valores)
{
    // The order must match kNomes below, whose entries name the field in the error message.
    QStringList campos{prefixo, empresa, planilha, FORMATA_CODIGO(codigo), limpaDescricao(descricao)};
    // A character the code page cannot hold would reach MERAX as '?': the line is refused,
    // naming the field, and the run keeps the previous file.
    static const char *const kNomes[] = {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO"};
    // Runs before the values are added, so the index stays within the five names. The description
    // is tested as it will be written, after cleaning.
    for (int i = 0; i < campos.size(); ++i) {
        const QString fora = platform::primeiroForaWin1252(campos.at(i));
        if (!fora.isEmpty())
            throw ErroArquivoRetorno(platform::mensagemForaWin1252(QLatin1String(kNomes[i]), fora, campos.at(i)));
    }
    for (const platform::Decimal &v : valores)
        campos << formataValor(v);
    // Separators go only between fields: code "12345678901", description "Obras" and the values
    // 3.5 and 0 end the line with "1.23.45.67.89.01;Obras;3,50;0,00". Without values the line ends
    // at the description.
    return platform::toWin1252(campos.join(kSeparador)) + QByteArrayLiteral("\r\n");
}

QString TArquivoRetorno::mensagemFalhaGravacao()
{
    return QStringLiteral("Não foi possivel inserir registro no arquivo de importação \"MERAX\".\r\n"
                          "Se o aplicativo do \"MERAX\" estiver em execução feche-o e tente novamente!");
}
