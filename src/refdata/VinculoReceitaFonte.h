#pragma once
// MG and GO: the funding sources linked to each revenue code in the reference database
// (TABRECEITA_FONTE), and MG's derivation of the use indicator and source group from the
// application group up to 2022.
#include <QString>
#include <QStringList>

class TSessaoVerificacao;
class TRegrasFonte;

class TVinculoReceitaFonte
{
public:
    TVinculoReceitaFonte(TSessaoVerificacao &sessao, const TRegrasFonte &regras)
        : m_sessao(sessao)
        , m_regras(regras)
    { }

    bool UtilizaVinculoReceitaFonte() const;
    // MG up to 2022: the use indicator and source group of an application group; empty
    // otherwise. A group that is no number raises data::EConvertError.
    QString RetornaFoniduso_SICOMMG(const QString &VINGRUPO) const;
    QString RetornaFongrupo_SICOMMG(const QString &VINGRUPO) const;
    // The values of CampoFonteRetorno linked to the revenue code in TABRECEITA_FONTE of the
    // reference database, joined by ", ". CampoSQL names the selected column (a plain
    // column name or list of them; anything else is refused). Filtros: "FRG=..." and
    // "FRC=..." entries narrow the look-up for GO.
    QString RetornaFiltroVincReceita(const QString &Codre, const QString &CampoSQL, const QString &CampoFonteRetorno,
                                     const QStringList *Filtros = nullptr);
    bool ValidaVinculoReceitaFonte(const QString &Codre, const QString &Fonte, const QString &CampoFonteRetorno,
                                   const QStringList *Filtros = nullptr);
    // " AND ((col LIKE 'v%') OR ...) " over the linked values; empty without links.
    QString MontaFiltroVinculoReceitaFonte(const QString &CampoSQL, const QString &Codre,
                                           const QString &CampoFonteRetorno, const QStringList *Filtros = nullptr);

private:
    TSessaoVerificacao &m_sessao;
    const TRegrasFonte &m_regras;
};
