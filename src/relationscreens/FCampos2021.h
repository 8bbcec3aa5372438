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

    // Once the groups are read: every grid as wide as its longest values and as tall as its
    // most rows (every group; every subgroup of the group with the most; every field of the
    // largest subgroup), the dialog grown to hold them within the screen, where what does not
    // fit scrolls.
    void ajustaAoConteudo();

private:
    void monta();
};
