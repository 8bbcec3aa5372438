/*
 * Keeps four texts for a revenue result, an account and a filter for each of V and C, behind the
 * IPCASPReceitaResult interface. The setters store what they are given without trimming or
 * checking, and the fields are independent: setting an account leaves its filter untouched.
 */
#pragma once
#include "pcasp/IPCASPReceitaResult.h"

class TPCASPReceitaResult : public IPCASPReceitaResult
{
public:
    QString GetCONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString GetCONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString GetFILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString GetFILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const QString &v) override { FCONTA_BALCO_PATRIM_V = v; }
    void SetCONTA_BALCO_PATRIM_C(const QString &v) override { FCONTA_BALCO_PATRIM_C = v; }
    void SetFILTRO_BALCO_PATRIM_V(const QString &v) override { FFILTRO_BALCO_PATRIM_V = v; }
    void SetFILTRO_BALCO_PATRIM_C(const QString &v) override { FFILTRO_BALCO_PATRIM_C = v; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};
