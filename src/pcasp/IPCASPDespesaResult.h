/*
 * Abstract carrier that the engine's expense lookup fills through the setters and returns by
 * shared pointer, so that a caller reads plain texts and needs no query result.
 */
#pragma once
#include <QString>

// Debit and credit accounts and filters of an expense nature.
class IPCASPDespesaResult
{
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString GetContaDebito() const = 0;
    virtual QString GetFiltroDebito() const = 0;
    virtual QString GetContaCredito() const = 0;
    virtual QString GetFiltroCredito() const = 0;
    virtual void SetContaDebito(const QString &v) = 0;
    virtual void SetContaCredito(const QString &v) = 0;
    virtual void SetFiltroDebito(const QString &v) = 0;
    virtual void SetFiltroCredito(const QString &v) = 0;
};
