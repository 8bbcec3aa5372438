// The latitude and longitude range of the entity's municipality (TABMUNICIPIO). MG keeps
// its ranges with the opposite sign: shown negated and swapped, tested with the
// coordinate negated.
#include "refdata/CoordenadasMunicipio.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/Mensagem.h"
#include "platform/db/Query.h"
#include "refdata/FormatoRelatorio.h"

// Reads a municipality's coordinate limits from the database, either to show them as text or to
// test a coordinate against them. The public methods only choose latitude or longitude; two
// private methods do the work, each with one query on the session's connection. Once the query
// stage is reached, the session's connections are closed on success and on failure alike, and an
// exception caught on the way becomes an error message plus an empty or false result.
QString TCoordenadasMunicipio::intervalo(const QString &codigo, bool latitude)
{
    if (codigo.trimmed().isEmpty())
        return {};
    const bool mg = m_sessao.uf() == QLatin1String("MG");
    const QString nome = latitude ? QStringLiteral("LATITUDE") : QStringLiteral("LONGITUDE");
    // Negating a range reverses its order, so the stored maximum becomes the shown minimum: 14.2
    // to 22.9 is shown as -22.9 to -14.2. The aliases keep the minimum in column 0 and the maximum
    // in column 1 for both forms.
    const QString colunas
        = mg ? QStringLiteral(" (A.%1_MAXIMA * -1) AS %1_MINIMA, (A.%1_MINIMA * -1) AS %1_MAXIMA ").arg(nome)
             : QStringLiteral(" A.%1_MINIMA, A.%1_MAXIMA ").arg(nome);
    QString resultado;
    try {
        platform::db::Query q(
            m_sessao.conectada(),
            QStringLiteral("SELECT ") + colunas
                + QStringLiteral(" FROM TABMUNICIPIO A WHERE A.CODIGO = CAST(:CODIGO AS VARCHAR(255))"));
        q.setParam(QStringLiteral("CODIGO"), codigo.trimmed());
        q.exec();
        // A code with no row leaves the text empty and raises no error message.
        if (q.next())
            resultado = (latitude ? QStringLiteral("Latitude entre: ") : QStringLiteral("Longitude entre: "))
                        + refdata::textoCampo(q.value(0)) + QStringLiteral(" e ") + refdata::textoCampo(q.value(1));
        q.close();
    } catch (const std::exception &e) {
        resultado.clear();
        m_sessao.fechaConexoes();
        m_sessao.mensagemErro((latitude ? QStringLiteral("Erro ao buscar intervalo de latitude! ")
                                        : QStringLiteral("Erro ao buscar intervalo de longitude! "))
                              + QLatin1Char('\r') + refdata::textoErro(e));
        return resultado;
    }
    m_sessao.fechaConexoes();
    return resultado;
}

QString TCoordenadasMunicipio::GetIntervaloLatitude(const QString &CodCidade_IBGE)
{
    return intervalo(CodCidade_IBGE, true);
}

QString TCoordenadasMunicipio::GetIntervaloLongitude(const QString &CodCidade_IBGE)
{
    return intervalo(CodCidade_IBGE, false);
}

// Both tests answer false after an error: a coordinate that could not be checked is not
// taken as inside the municipality.
bool TCoordenadasMunicipio::coordenadaPermitida(const QString &codigo, const QString &valor, bool latitude)
{
    // With either value blank there is nothing to compare, so the answer is true and no query
    // runs.
    if (codigo.trimmed().isEmpty() || valor.trimmed().isEmpty())
        return true;
    const QString nome = latitude ? QStringLiteral("LATITUDE") : QStringLiteral("LONGITUDE");
    bool permitida = false;
    bool consultou = false;
    try {
        bool ok = false;
        // A decimal comma is turned into a dot before parsing, so "-19,92" and "-19.92" give the
        // same number.
        platform::Decimal numero
            = platform::Decimal::fromString(QString(valor.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        // Caught by the handler below, so a text that is not a number ends as an error message and
        // false, not as an exception for the caller.
        if (!ok)
            throw data::EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(valor.trimmed()));
        // The value is turned to the sign of the stored range: -19.92 becomes 19.92, which lies
        // between 14.2 and 22.9.
        if (m_sessao.uf() == QLatin1String("MG"))
            numero = -numero;
        // Set before the connection is requested, so a failure while obtaining it still leads to
        // the close in the handler.
        consultou = true;
        platform::db::Query q(
            m_sessao.conectada(),
            QStringLiteral("SELECT FIRST 1 A.CODIGO FROM TABMUNICIPIO A WHERE A.CODIGO = CAST(:CODIGO AS VARCHAR(255))"
                           " AND CAST(:COORDENADA AS NUMERIC(18,8)) BETWEEN A.%1_MINIMA AND A.%1_MAXIMA")
                .arg(nome));
        q.setParam(QStringLiteral("CODIGO"), codigo.trimmed());
        q.setParam(QStringLiteral("COORDENADA"), QVariant::fromValue(numero));
        q.exec();
        // A row comes back only when the code exists and the coordinate is within its limits, both
        // ends included; an unknown municipality therefore gives false.
        permitida = q.next();
        q.close();
    } catch (const std::exception &e) {
        // A conversion error happens before this method has asked for a connection, so there is
        // nothing of its own to close.
        if (consultou)
            m_sessao.fechaConexoes();
        m_sessao.mensagemErro(
            (latitude ? QStringLiteral("Erro ao verificar se a latitude está dentro do intervalo permitido! ")
                      : QStringLiteral("Erro ao verificar se a longitude esta dentro do intervalo permitido! "))
            + QLatin1Char('\r') + refdata::textoErro(e));
        return false;
    }
    m_sessao.fechaConexoes();
    return permitida;
}

bool TCoordenadasMunicipio::LatitudePermitida(const QString &CodCidade_IBGE, const QString &Latitude)
{
    return coordenadaPermitida(CodCidade_IBGE, Latitude, true);
}

bool TCoordenadasMunicipio::LongitudePermitida(const QString &CodCidade_IBGE, const QString &Longitude)
{
    return coordenadaPermitida(CodCidade_IBGE, Longitude, false);
}
