#pragma once
// Refusal of a data packet that cannot be read or written as it stands.
#include <QString>

#include <stdexcept>

namespace platform::cds {

class PacketError : public std::runtime_error
{
public:
    explicit PacketError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }

    // The Portuguese message, for the user.
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::cds
