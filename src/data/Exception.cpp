#include "data/Exception.h"

namespace core {

int lerInteiro(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

} // namespace core
