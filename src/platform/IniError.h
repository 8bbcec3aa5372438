#pragma once
// A profile file that could not be written, or a name or value it cannot hold.
#include <QString>

#include <stdexcept>

namespace platform {

class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform
