#include "app/RegistroTelas.h"

#include <QHash>

namespace {

QHash<QString, FabricaTela> &registro()
{
    static QHash<QString, FabricaTela> r;
    return r;
}

} // namespace

void registraTela(const QString &classe, FabricaTela fabrica)
{
    if (fabrica)
        registro().insert(classe, std::move(fabrica));
    else
        registro().remove(classe);
}

FabricaTela fabricaTela(const QString &classe)
{
    return registro().value(classe);
}

QStringList telasRegistradas()
{
    QStringList r = registro().keys();
    r.sort();
    return r;
}
