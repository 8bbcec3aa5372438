/*
 * Converts decimal text to an integer and picks the text of a failure, preferring the stored
 * message to what().
 */
#include "data/Exception.h"

#include "platform/db/DbError.h"

namespace data {

int lerInteiro(const QString &texto)
{
    bool ok = false;
    // Empty text fails here too, as does a number beyond the range of int, such as 2147483648.
    const int valor = texto.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

QString textoErro(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::db::DbError *>(&e))
        return db->message();
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->message();
    return QString::fromUtf8(e.what());
}

} // namespace data
