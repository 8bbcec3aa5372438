#pragma once
// The latitude and longitude range of a municipality (TABMUNICIPIO). A failure is shown
// in an error box through the session's context.
#include <QString>

class TSessaoVerificacao;

class TCoordenadasMunicipio
{
public:
    explicit TCoordenadasMunicipio(TSessaoVerificacao &sessao)
        : m_sessao(sessao)
    { }

    QString GetIntervaloLatitude(const QString &CodCidade_IBGE);
    QString GetIntervaloLongitude(const QString &CodCidade_IBGE);
    bool LatitudePermitida(const QString &CodCidade_IBGE, const QString &Latitude);
    bool LongitudePermitida(const QString &CodCidade_IBGE, const QString &Longitude);

private:
    QString intervalo(const QString &codigo, bool latitude);
    bool coordenadaPermitida(const QString &codigo, const QString &valor, bool latitude);

    TSessaoVerificacao &m_sessao;
};
