// The linked-resource parameter: the MERAX_VINCULO value composed from the ticked groups
// and cut back into groups of three.
#include "relations/ParametrosRecursos.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using relations::ItemParametro;

namespace {

QList<ItemParametro> grupos(std::initializer_list<std::pair<const char *, bool>> codigos)
{
    QList<ItemParametro> out;
    for (const auto &[c, m] : codigos)
        out.append({QString::fromLatin1(c), QStringLiteral("GRUPO ") + QString::fromLatin1(c), m});
    return out;
}

} // namespace

TEST(ParametrosRecursos, ComposesTheTickedGroupsInListOrder)
{
    const struct
    {
        QList<ItemParametro> itens;
        const char *valor;
    } casos[] = {
        {grupos({}), ""},
        {grupos({{"018", false}, {"019", false}}), ""},
        {grupos({{"018", true}}), "018"},
        {grupos({{"018", true}, {"019", false}, {"100", true}}), "018100"},
        // Shorter codes keep their place: the first three characters of "code - name".
        {grupos({{"02", true}, {"018", true}}), "02 018"},
        {grupos({{"5", true}, {"100", true}}), "5 -100"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(relations::compoeVinculos(c.itens), QString::fromLatin1(c.valor));
    }
}

TEST(ParametrosRecursos, CutsAStoredValueIntoGroupsOfThree)
{
    const struct
    {
        const char *valor;
        QStringList chaves;
    } casos[] = {
        {"", {}},
        {"01", {}},
        {"018", {u"018"_s}},
        {"0181001", {u"018"_s, u"100"_s}}, // seven characters: the last one is ignored
        {"02 018", {u"02 "_s, u"018"_s}},
        {"5 -100", {u"5 -"_s, u"100"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(relations::separaVinculos(QString::fromLatin1(c.valor)), c.chaves);
    }
    EXPECT_EQ(relations::separaVinculos(QString()), QStringList());

    // Ticking from a stored value, and composing it again, gives the same value back.
    const struct
    {
        const char *valor;
        QList<bool> marcas; // 018, 02, 5, 100
        const char *recomposto;
    } marcas[] = {
        {"", {false, false, false, false}, ""},           {"100018", {true, false, false, true}, "018100"},
        {"02 5 -", {false, true, true, false}, "02 5 -"}, {"0180", {true, false, false, false}, "018"},
        {"02", {false, false, false, false}, ""}, // a trimmed "02 " is no group
        {"999", {false, false, false, false}, ""},
    };
    for (const auto &m : marcas) {
        SCOPED_TRACE(m.valor);
        QList<ItemParametro> itens = grupos({{"018", true}, {"02", true}, {"5", true}, {"100", true}});
        relations::marcaVinculos(itens, QString::fromLatin1(m.valor));
        QList<bool> marcados;
        for (const ItemParametro &i : itens)
            marcados << i.marcado;
        EXPECT_EQ(marcados, m.marcas);
        EXPECT_EQ(relations::compoeVinculos(itens), QString::fromLatin1(m.recomposto));
    }
}
