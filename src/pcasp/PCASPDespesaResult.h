/*
 * Holds four independent texts, a debit and a credit account with a filter for each. The setters
 * store what they are given without checks, and the getters return it unchanged, so a field nobody
 * has set reads as an empty string.
 */
#pragma once
#include "pcasp/IPCASPDespesaResult.h"

class TPCASPDespesaResult : public IPCASPDespesaResult
{
public:
    QString GetContaDebito() const override { return FContaDebito; }
    QString GetFiltroDebito() const override { return FFiltroDebito; }
    QString GetContaCredito() const override { return FContaCredito; }
    QString GetFiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString &v) override { FContaDebito = v; }
    void SetContaCredito(const QString &v) override { FContaCredito = v; }
    void SetFiltroDebito(const QString &v) override { FFiltroDebito = v; }
    void SetFiltroCredito(const QString &v) override { FFiltroCredito = v; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};
