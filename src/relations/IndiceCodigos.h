#pragma once
// Prefix look-ups over a code list: which codes begin with a prefix, and the first
// and the last of them in the list's own order. Codes are kept sorted, so the codes
// of one prefix form one block found by two binary searches; the first and last
// list positions of a block come from range-minimum tables. A look-up costs
// O(log n) comparisons whatever the prefix length.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class DataSet;
}

namespace relations {

class TIndiceCodigos
{
public:
    // Codes in list order; blank codes are left out (they relate nothing).
    explicit TIndiceCodigos(const QStringList &codigosEmOrdem);
    // Field CODIGO of every record of the list in its current order (filter included).
    static TIndiceCodigos DaLista(const platform::DataSet &lista);

    int count() const { return int(m_codigos.size()); }
    bool Contem(const QString &codigo) const;
    bool TemPrefixo(const QString &prefixo) const;
    // The first / last code in list order that begins with prefixo (an empty prefix
    // begins every code); nullopt when none does.
    std::optional<QString> Primeiro(const QString &prefixo) const;
    std::optional<QString> Ultimo(const QString &prefixo) const;

private:
    struct Item
    {
        QString codigo;
        int posicao; // in list order
    };
    // Block [begin, end) of sorted items beginning with prefixo.
    std::pair<int, int> bloco(const QString &prefixo) const;
    int posicaoExtrema(int begin, int end, bool menor) const;

    QStringList m_ordem; // the codes in list order
    std::vector<Item> m_codigos; // sorted by code, then list position
    std::vector<std::vector<int>> m_min, m_max; // sparse tables over sorted positions
};

} // namespace relations
