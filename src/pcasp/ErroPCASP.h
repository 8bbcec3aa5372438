#pragma once
// Failure of the chart-of-accounts engine, carrying the Portuguese message shown to the user.
#include <QString>
#include <stdexcept>

class ErroPCASP : public std::runtime_error
{
public:
    explicit ErroPCASP(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    { }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
