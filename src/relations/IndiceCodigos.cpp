/*
 * Sorts the codes of a list once and then answers prefix questions without scanning them. The
 * constructor pairs each code that is not blank with its list position and builds tables of the
 * smallest and largest position over runs of sorted items. A look-up first finds the block of
 * items sharing the prefix, then asks the tables for an extreme position, which leads back to the
 * code in the original list. Nothing changes after construction, so a changed list needs a new
 * index.
 */
#include "relations/IndiceCodigos.h"

#include "platform/dataset/DataSet.h"

#include <algorithm>
#include <bit>

namespace relations {

TIndiceCodigos::TIndiceCodigos(const QStringList &codigosEmOrdem)
    : m_ordem(codigosEmOrdem)
{
    m_codigos.reserve(std::size_t(codigosEmOrdem.size()));
    for (int i = 0; i < codigosEmOrdem.size(); ++i)
        if (!codigosEmOrdem.at(i).isEmpty())
            m_codigos.push_back({codigosEmOrdem.at(i), i});
    // Ties are broken by position so that repeated codes keep their list order. Both this
    // comparison and the one in bloco are case-sensitive and must stay the same, or the binary
    // search would miss codes.
    std::sort(m_codigos.begin(), m_codigos.end(), [](const Item &a, const Item &b) {
        const int c = QString::compare(a.codigo, b.codigo, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.posicao < b.posicao;
    });

    const std::size_t n = m_codigos.size();
    if (n == 0)
        return;
    // Level k covers runs of 2^k items. With n = 3 there are two levels, runs of 1 and of 2, so
    // the longest run never exceeds n and each level has at least one entry.
    const std::size_t niveis = static_cast<std::size_t>(std::bit_width(n));
    m_min.assign(niveis, {});
    m_max.assign(niveis, {});
    m_min[0].resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_min[0][i] = m_codigos[i].posicao;
    m_max[0] = m_min[0];
    for (std::size_t k = 1; k < niveis; ++k) {
        const std::size_t meio = std::size_t(1) << (k - 1);
        const std::size_t tamanho = n - (std::size_t(1) << k) + 1;
        m_min[k].resize(tamanho);
        m_max[k].resize(tamanho);
        // A run is the union of its two halves in the level below. For the list "31", "3", "32"
        // the sorted positions are 1, 0, 2, so level 1 holds minima 0, 0 and maxima 1, 2.
        for (std::size_t i = 0; i < tamanho; ++i) {
            m_min[k][i] = std::min(m_min[k - 1][i], m_min[k - 1][i + meio]);
            m_max[k][i] = std::max(m_max[k - 1][i], m_max[k - 1][i + meio]);
        }
    }
}

TIndiceCodigos TIndiceCodigos::DaLista(const platform::DataSet &lista)
{
    QStringList codigos;
    if (lista.isActive()) {
        const int campo = lista.checkedFieldIndex(QStringLiteral("CODIGO"));
        codigos.reserve(lista.recordCount());
        for (int i = 0; i < lista.recordCount(); ++i)
            codigos.append(lista.recordAt(i).value(campo).toString());
    }
    return TIndiceCodigos(codigos);
}

std::pair<int, int> TIndiceCodigos::bloco(const QString &prefixo) const
{
    const auto inicio
        = std::lower_bound(m_codigos.begin(), m_codigos.end(), prefixo, [](const Item &a, const QString &p) {
              return QString::compare(a.codigo, p, Qt::CaseSensitive) < 0;
          });
    // Every code that begins with the prefix sorts at or after it, before any that does not.
    const auto fim = std::partition_point(
        inicio, m_codigos.end(), [&prefixo](const Item &a) { return a.codigo.startsWith(prefixo, Qt::CaseSensitive); });
    return {int(inicio - m_codigos.begin()), int(fim - m_codigos.begin())};
}

int TIndiceCodigos::posicaoExtrema(int begin, int end, bool menor) const
{
    // The block must not be empty: callers test b < e first, since a length of 0 would give level
    // -1. Two runs of 2^k, one from each end, cover the block; their overlap does no harm to a
    // minimum or maximum. For three items, k is 1 and the runs start at 0 and 1.
    const int k = int(std::bit_width(unsigned(end - begin))) - 1;
    const auto &t = menor ? m_min : m_max;
    const int a = t[std::size_t(k)][std::size_t(begin)];
    const int b = t[std::size_t(k)][std::size_t(end - (1 << k))];
    return menor ? std::min(a, b) : std::max(a, b);
}

bool TIndiceCodigos::Contem(const QString &codigo) const
{
    if (codigo.isEmpty())
        return false;
    const auto [b, e] = bloco(codigo);
    // A code sorts before its own extensions, so an exact match can only be the first item of the
    // block.
    return b < e && m_codigos[std::size_t(b)].codigo == codigo;
}

bool TIndiceCodigos::TemPrefixo(const QString &prefixo) const
{
    const auto [b, e] = bloco(prefixo);
    return b < e;
}

std::optional<QString> TIndiceCodigos::Primeiro(const QString &prefixo) const
{
    const auto [b, e] = bloco(prefixo);
    if (b >= e)
        return std::nullopt;
    return m_ordem.at(posicaoExtrema(b, e, true));
}

std::optional<QString> TIndiceCodigos::Ultimo(const QString &prefixo) const
{
    const auto [b, e] = bloco(prefixo);
    if (b >= e)
        return std::nullopt;
    return m_ordem.at(posicaoExtrema(b, e, false));
}

} // namespace relations
