#include "relations/RetornaCodreAnterior.h"

#include <QHash>

namespace relations {

namespace {

// Key -> code, the first entry of a key winning as in a walk in table order.
const QHash<QString, QString> &mapa()
{
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> h;
        const auto tabela = TabelaCodreAnterior();
        h.reserve(qsizetype(tabela.size()));
        for (const ParCodreAnterior &p : tabela) {
            const QString chave = QString::fromLatin1(p.chave);
            if (!h.contains(chave))
                h.insert(chave, QString::fromLatin1(p.codigo));
        }
        return h;
    }();
    return m;
}

} // namespace

QString RETORNA_CODRE_ANTERIOR(const QString &CODRE)
{
    const auto it = mapa().constFind(CODRE.left(14));
    return it == mapa().constEnd() ? CODRE : *it;
}

} // namespace relations
