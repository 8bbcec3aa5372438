#pragma once
// Field picker of the exercises 2021 to 2024: three linked grids, group, subgroup and
// the group's fields of that subgroup.
#include "relationscreens/FCamposMeraxBase.h"

class TFCampos2021 : public TFCamposMeraxBase
{
    Q_OBJECT
public:
    TFCampos2021(const TContexto &ctx, TFDConnection &conexao, QWidget *parent = nullptr);

    TClientDataSet cdsGrupo;
    TClientDataSet cdsSubGrupo;
    QTableView *DBGrid3 = nullptr; // groups
    QTableView *DBGrid2 = nullptr; // subgroups
    QLabel *RzPanel1 = nullptr;

    // The subgroup list's query (shared with the picker from 2025).
    static QString sqlSubGrupo(bool comSubfuncao);

protected:
    TFCampos2021(const TContexto &ctx, const QString &className, TFDConnection &conexao, QWidget *parent);
    void FormShow() override;
    virtual void cdsGrupoAfterScroll();
    virtual void cdsSubGrupoAfterScroll();
    virtual void Filtra(int grupo, const QString &subgrupo, const QString &creche);
    virtual QString sqlGrupo() const;

    TDataSetModel *modeloSubGrupo = nullptr;

    // Once the groups are read: the group grid as wide as its names, the dialog widened for
    // it when the width it was designed with is too narrow.
    void mostraGruposInteiros();

private:
    void monta();
};
