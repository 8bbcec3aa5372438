#pragma once
// The child-and-adolescent budget's areas of a function and subfunction and the sub-areas
// of an area.
#include <QString>
#include <QStringList>

class TAreasOCA
{
public:
    // Tp "D": "code - description", "V": the code alone.
    static QStringList CarregaComboarea_OCA(const QString &Funcao, const QString &SubFuncao, const QString &Tp,
                                            bool LimpaCampos);
    static QStringList CarregaComboSubArea_OCA(const QString &Area, const QString &Tp, bool LimpaCampos);
};
