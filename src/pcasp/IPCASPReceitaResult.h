/*
 * Abstract carrier for the revenue lookup: the engine copies the columns FILTRO_VARIACAO and
 * CONTA_VARIACAO into the V pair and FILTRO_COMPETEN and CONTA_COMPETEN into the C pair, and
 * callers read them back.
 */
#pragma once
#include <QString>

// Variation and accrual balance-sheet accounts and filters of a revenue nature.
class IPCASPReceitaResult
{
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString GetCONTA_BALCO_PATRIM_V() const = 0;
    virtual QString GetCONTA_BALCO_PATRIM_C() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const QString &v) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const QString &v) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const QString &v) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const QString &v) = 0;
};
