#pragma once
// Field picker from 2025: the grids of the 2021 picker, narrowed while "usar filtragem
// automática" is checked by the ficha's STN source (groups), subfunction and teaching
// stage (subgroups and fields).
#include "relationscreens/FCampos2021.h"

class QCheckBox;

class TFCampos2025 : public TFCampos2021
{
    Q_OBJECT
public:
    TFCampos2025(const TContexto &ctx, TFDConnection &conexao, QWidget *parent = nullptr);

    QCheckBox *chAuto = nullptr;

    // The group filter of an STN source ("GRUPO=11 OR GRUPO=12" ...) and its groups.
    static QString filtroGrupoFonte(const QString &fonteStn, QList<int> *grupos = nullptr);

protected:
    void FormShow() override;
    void cdsGrupoAfterScroll() override;
    void Filtra(int grupo, const QString &subgrupo, const QString &creche) override;
    QString sqlGrupo() const override;

private:
    void chAutoClick();
    void aplicaFiltroGrupo();
    void aplicaFiltroSubGrupo();

    QList<int> m_gruposFonte;
    bool m_ajustando = false;
};
