/*
 * Works out the size cap anew for each read and hands it to the platform's bounded reader.
 */
#include "data/LeituraLimitada.h"

#include "data/ArquivoIni.h"
#include "data/Instalacao.h"

namespace data {

qint64 tamanhoMaximoArquivo()
{
    constexpr int kPadraoMB = 32;
    const QString valor = qEnvironmentVariableIsSet("MERAX_LISTA_MAX_MB")
                              ? qEnvironmentVariable("MERAX_LISTA_MAX_MB")
                              : lerChaveIni(arquivoInstalacao(), QStringLiteral("INSTALACAO"),
                                            QStringLiteral("TamanhoMaximoListaMB"), QString::number(kPadraoMB));
    bool ok = false;
    const int mb = valor.trimmed().toInt(&ok);
    // "64" gives 67108864 bytes; "0", "-5" or "abc" falls back to 32 MB. The widening to qint64
    // comes before the multiplication, because 2048 MB would already overflow an int.
    return qint64(ok && mb > 0 ? mb : kPadraoMB) * 1024 * 1024;
}

QByteArray leArquivoLimitado(const QString &caminho, const QString &oque, const QString &tipo)
{
    return platform::readBounded(caminho, tamanhoMaximoArquivo(), {oque, tipo, QStringLiteral("TamanhoMaximoListaMB")});
}

} // namespace data
