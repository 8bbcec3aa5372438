#pragma once
// The general exception of the module: a Portuguese message for the user. Routines
// raise it (or a class derived from it) and the application handler shows it.
#include <QString>

#include <stdexcept>

namespace data {

class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A text that should have been a number or a date.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Reads a whole number written in decimal (blanks around allowed); anything else raises
// EConvertError with the usual message.
int lerInteiro(const QString &texto);

// The text a failure carries for the user: the server's own text for a database error, the
// message of one of ours, else what the exception says.
QString textoErro(const std::exception &e);

} // namespace data

namespace data {

// A failure of a dataset (a field not found, a dataset not open, a required value, ...),
// as opposed to one the database server reported.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// A save whose connection to the server was lost: nothing of it was written.
class EConexaoPerdida : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// A failure reported by the server through the older client interface: one status code
// and its text. The handler shows the code's own text and nothing else.
class EIBError : public EDatabaseError
{
public:
    EIBError(const QString &message, qint64 codigo)
        : EDatabaseError(message)
        , m_codigo(codigo)
    { }
    qint64 codigo() const { return m_codigo; }

private:
    qint64 m_codigo;
};

} // namespace data
