/*
 * Loads a test program's settings file once per process and answers folder lookups from it. The
 * parser sends entries of one section to the process environment and those of the other to a
 * shared table. A lookup triggers the load itself, so callers need no prior setup, but variables
 * meant for the application object need an explicit earlier load. Failures print to stderr and
 * exit with status 2.
 */
#include "AmbienteTeste.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace testsupport {

namespace {

// Built on first use; after the single load nothing writes to it, so lookups take no lock.
QHash<QByteArray, QString> &pastas()
{
    static QHash<QByteArray, QString> p;
    return p;
}

[[noreturn]] void falha(const QByteArray &mensagem)
{
    std::fprintf(stderr, "%s\n", mensagem.constData());
    std::fflush(stderr);
    std::exit(2);
}

void le()
{
    // The program's own path (before QCoreApplication exists: the environment must be set
    // before the application object reads it).
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro)
        falha(QByteArray("Não foi possível achar o caminho deste programa de teste (/proc/self/exe): ")
              + QByteArray::fromStdString(erro.message()));
    const QString nome = QString::fromStdString(exe.string()) + QStringLiteral(".ambiente");
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        falha(QByteArray("Arquivo de ambiente dos testes ausente ou ilegível: ") + nome.toLocal8Bit()
              + QByteArray(" (o build o gera ao lado do programa)"));
    QByteArray secao;
    int numero = 0;
    for (QByteArray linha : f.readAll().split('\n')) {
        ++numero;
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith('#'))
            continue;
        if (linha.startsWith('[') && linha.endsWith(']')) {
            secao = linha.mid(1, linha.size() - 2);
            continue;
        }
        const qsizetype igual = linha.indexOf('=');
        // Rejects a missing '=' (-1), an empty name (0) and entries outside the two known
        // sections.
        if (igual <= 0 || (secao != "ambiente" && secao != "pastas"))
            falha(nome.toLocal8Bit() + ':' + QByteArray::number(numero) + QByteArray(": linha inválida: ") + linha);
        const QByteArray chave = linha.left(igual);
        // Only the first '=' separates: A=b=c gives A and b=c.
        const QByteArray valor = linha.mid(igual + 1);
        if (secao == "ambiente") {
            // A variable set to empty also counts as set; for repeated names the first line wins,
            // whereas a repeated folder keeps the last.
            if (!qEnvironmentVariableIsSet(chave.constData()))
                qputenv(chave.constData(), valor);
        } else {
            pastas().insert(chave, QString::fromUtf8(valor));
        }
    }
}

} // namespace

void carregaAmbiente()
{
    static std::once_flag uma;
    // Concurrent first callers wait here until the table is filled.
    std::call_once(uma, le);
}

QString pasta(const char *nome)
{
    carregaAmbiente();
    const auto it = pastas().constFind(QByteArray(nome));
    if (it == pastas().constEnd())
        falha(QByteArray("O arquivo de ambiente dos testes não tem a pasta \"") + nome + QByteArray("\""));
    return *it;
}

} // namespace testsupport
