#include "generation/ArquivoRetorno.h"

#include "platform/Win1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

const QChar kSeparador = QLatin1Char(';');

QString causa(const QSaveFile &f)
{
    return f.errorString().isEmpty() ? QStringLiteral("erro desconhecido") : f.errorString();
}

// The random part of the temporary's name: six letters; a real one mixes case.
bool parteAleatoria(const QString &sufixo)
{
    if (sufixo.size() != 6)
        return false;
    bool maiuscula = false, minuscula = false;
    for (const QChar c : sufixo) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            maiuscula = true;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            minuscula = true;
        else
            return false;
    }
    return maiuscula && minuscula;
}

} // namespace

int TArquivoRetorno::removeTemporariosAntigos(const QString &caminho)
{
    const QFileInfo alvo(caminho);
    const QDir pasta = alvo.absoluteDir();
    const QString prefixo = alvo.fileName() + QLatin1Char('.');
    if (alvo.fileName().isEmpty() || !pasta.exists())
        return 0;
    timespec agora {};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    int removidos = 0;
    const QStringList nomes = pasta.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &nome : nomes) {
        if (!nome.startsWith(prefixo) || !parteAleatoria(nome.mid(prefixo.size())))
            continue;
        const QByteArray local = QFile::encodeName(pasta.filePath(nome));
        // O_NOFOLLOW: a link of that name is not ours, whatever it points at.
        const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool candidato = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                               && agora.tv_sec - st.st_mtim.tv_sec >= kIdadeTemporario
                               // a run still writing holds its lock until the rename
                               && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        struct stat atual {};
        // Still the same file under that name (not replaced while we looked).
        if (candidato && ::lstat(local.constData(), &atual) == 0 && atual.st_ino == st.st_ino
            && atual.st_dev == st.st_dev && ::unlink(local.constData()) == 0)
            ++removidos;
        ::close(fd);
    }
    return removidos;
}

TArquivoRetorno::TArquivoRetorno(const QString &caminho)
    : m_caminho(caminho), m_arquivo(std::make_unique<QSaveFile>(caminho))
{
    // Never write in place: a half-written return file must not reach the federal system.
    m_arquivo->setDirectWriteFallback(false);
    const QFileInfo info(caminho);
    if (!info.absoluteDir().exists())
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": "
                                                "a pasta não existe.")
                                     .arg(QDir::toNativeSeparators(caminho)));
    if (info.isDir())
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": "
                                                "o caminho é uma pasta.")
                                     .arg(QDir::toNativeSeparators(caminho)));
    removeTemporariosAntigos(caminho);
    if (!m_arquivo->open(QIODevice::WriteOnly))
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível criar o arquivo de importação \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(caminho), causa(*m_arquivo)));
    // Held until the file is in place (or the process ends), so another run's clean-up
    // never takes a temporary still being written.
    if (m_arquivo->handle() >= 0)
        ::flock(m_arquivo->handle(), LOCK_EX | LOCK_NB);
}

TArquivoRetorno::~TArquivoRetorno()
{
    if (!m_confirmado)
        descarta();
}

bool TArquivoRetorno::grava(const QByteArray &bytes)
{
    return m_arquivo->write(bytes) == bytes.size() && m_arquivo->flush();
}

void TArquivoRetorno::escreveLinha(const QString &prefixo, const QString &empresa,
                                   const QString &planilha, const QString &codigo,
                                   const QString &descricao, const QList<platform::Decimal> &valores)
{
    if (m_confirmado || !m_arquivo->isOpen())
        throw ErroArquivoRetorno(QStringLiteral("O arquivo de importação \"%1\" já foi fechado.")
                                     .arg(QDir::toNativeSeparators(m_caminho)));
    const QByteArray linha = montaLinha(prefixo, empresa, planilha, codigo, descricao, valores);
    if (!grava(linha)) {
        m_falhou = true;
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível gravar no arquivo de importação \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(m_caminho), causa(*m_arquivo)));
    }
    ++m_linhas;
}

void TArquivoRetorno::confirma()
{
    if (m_confirmado)
        return;
    if (m_falhou || !m_arquivo->isOpen()) {
        descarta();
        throw ErroArquivoRetorno(QStringLiteral("O arquivo de importação \"%1\" não foi gerado: houve "
                                                "falha na gravação.")
                                     .arg(QDir::toNativeSeparators(m_caminho)));
    }
    if (!m_arquivo->commit()) {
        const QString motivo = causa(*m_arquivo);
        throw ErroArquivoRetorno(QStringLiteral("Não foi possível gravar o arquivo de importação \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(m_caminho), motivo));
    }
    m_confirmado = true;
}

void TArquivoRetorno::descarta()
{
    if (m_arquivo && m_arquivo->isOpen())
        m_arquivo->cancelWriting();
    if (m_arquivo && m_arquivo->isOpen())
        m_arquivo->commit(); // after cancelWriting this only removes the temporary file
}

QString TArquivoRetorno::FORMATA_CODIGO(const QString &codigo)
{
    if (codigo.size() != 11)
        return codigo;
    return codigo.left(1) + QLatin1Char('.') + codigo.mid(1, 2) + QLatin1Char('.') + codigo.mid(3, 2)
           + QLatin1Char('.') + codigo.mid(5, 2) + QLatin1Char('.') + codigo.mid(7, 2)
           + QLatin1Char('.') + codigo.mid(9, 2);
}

QString TArquivoRetorno::formataValor(const platform::Decimal &valor)
{
    return valor.rescaled(2).toString(QLatin1Char(','));
}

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
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QByteArray TArquivoRetorno::montaLinha(const QString &prefixo, const QString &empresa,
                                       const QString &planilha, const QString &codigo,
                                       const QString &descricao,
                                       const QList<platform::Decimal> &valores)
{
    QStringList campos{prefixo, empresa, planilha, FORMATA_CODIGO(codigo), limpaDescricao(descricao)};
    // A character the code page cannot hold would reach MERAX as '?': the line is refused,
    // naming the field, and the run keeps the previous file.
    static const char *const kNomes[] = {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO"};
    for (int i = 0; i < campos.size(); ++i) {
        const QString fora = platform::primeiroForaWin1252(campos.at(i));
        if (!fora.isEmpty())
            throw ErroArquivoRetorno(platform::mensagemForaWin1252(QLatin1String(kNomes[i]), fora, campos.at(i)));
    }
    for (const platform::Decimal &v : valores)
        campos << formataValor(v);
    return platform::toWin1252(campos.join(kSeparador)) + QByteArrayLiteral("\r\n");
}

QString TArquivoRetorno::mensagemFalhaGravacao()
{
    return QStringLiteral("Não foi possivel inserir registro no arquivo de importação \"MERAX\".\r\n"
                          "Se o aplicativo do \"MERAX\" estiver em execução feche-o e tente novamente!");
}
