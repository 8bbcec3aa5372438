// The field relation screen's rules without the screen: the period its query reads, the
// fichas it lists when the generator sends the user to relate the fichas without a field,
// and an exchange file applied to the fichas listed.
#include "relations/RegrasRelacaoCampos.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns of the screen's fichas the rules read and write.
void fichas(platform::DataSet &ds, const QList<QVariantList> &linhas)
{
    ds.addField(u"FICHA"_s, platform::FieldType::Integer);
    ds.addField(u"MERAX_ID"_s, platform::FieldType::Integer);
    ds.addField(u"SUBFUNCAO"_s, platform::FieldType::String, 3);
    ds.addField(u"DESCRICAOMERAX"_s, platform::FieldType::String, 255);
    ds.addField(u"SUBFUNCAOMERAX"_s, platform::FieldType::String, 3);
    ds.addField(u"NOMEGRUPO"_s, platform::FieldType::String, 120);
    ds.createDataSet();
    for (const QVariantList &l : linhas)
        ds.appendRecord(l);
}

void troca(platform::DataSet &ds, const QList<QVariantList> &linhas)
{
    ds.addField(u"FICHA"_s, platform::FieldType::Integer);
    ds.addField(u"MERAX_ID"_s, platform::FieldType::Integer);
    ds.createDataSet();
    for (const QVariantList &l : linhas)
        ds.appendRecord(l);
}

QList<int> listadas(const platform::DataSet &ds)
{
    QList<int> r;
    for (int i = 0; i < ds.recordCount(); ++i)
        r << ds.recordAt(i).value(u"FICHA"_s).toInt();
    return r;
}

const QVariant kNulo;

} // namespace

TEST(RegrasRelacaoCampos, UpTo2024TheQueryReadsTheWholeExerciseFrom2025NoDates)
{
    struct Caso
    {
        int exercicio;
        std::optional<std::pair<QDate, QDate>> periodo;
    };
    const Caso casos[] = {
        {2019, std::pair{QDate(2019, 1, 1), QDate(2019, 12, 31)}},
        {2024, std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)}},
        {2025, std::nullopt},
        {2026, std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(relations::periodoFichasRelacaoCampos(c.exercicio), c.periodo) << c.exercicio;
}

TEST(RegrasRelacaoCampos, FichasWithoutAFieldFrom2021AndOfSubfunctions366To368UpTo2020)
{
    platform::DataSet ds;
    fichas(ds, {{1, kNulo, u"366"_s, kNulo, kNulo, kNulo},
                {2, 7, u"367"_s, kNulo, kNulo, kNulo},
                {3, kNulo, u"361"_s, kNulo, kNulo, kNulo},
                {4, 9, u"368"_s, kNulo, kNulo, kNulo},
                {5, kNulo, u"365"_s, kNulo, kNulo, kNulo}});
    struct Caso
    {
        int exercicio;
        QList<int> nomeadas;
        QList<int> listadas;
    };
    const Caso casos[] = {
        {2021, {}, {1, 3, 5}}, {2025, {3, 4}, {3}}, {2020, {}, {1, 2, 4}}, {2020, {2, 3}, {2}}, {2019, {99}, {}},
    };
    for (const Caso &c : casos) {
        ds.setFilter(relations::filtroFichasSemCampo(c.exercicio, c.nomeadas));
        EXPECT_EQ(listadas(ds), c.listadas) << c.exercicio << " " << c.nomeadas.size();
    }
}

TEST(RegrasRelacaoCampos, AppliesEachListedFichasRelationWithItsFieldReadOncePerField)
{
    platform::DataSet ds;
    fichas(ds, {{10, kNulo, u"361"_s, kNulo, kNulo, kNulo},
                {11, 5, u"365"_s, u"ANTIGO"_s, u"365"_s, u"GRUPO ANTIGO"_s},
                {12, kNulo, u"366"_s, kNulo, kNulo, kNulo},
                {13, kNulo, u"367"_s, kNulo, kNulo, u"FICA"_s}});
    platform::DataSet t;
    // Ficha 11 loses its field; 99 is not listed; a row without a ficha is passed over;
    // field 40 is the catalogue's, field 41 is not.
    troca(t, {{10, 40}, {11, kNulo}, {99, 40}, {kNulo, 40}, {12, 40}, {13, 41}});
    QList<int> pedidos;
    const int alteradas = relations::aplicaRelacoesCampos(ds, t, [&pedidos](int id) {
        pedidos << id;
        if (id != 40)
            return std::optional<relations::CampoCatalogo>();
        // The longest description the catalogue holds.
        return std::optional<relations::CampoCatalogo>(
            relations::CampoCatalogo{u"EDUCAÇÃO INFANTIL"_s, QString(255, u'D'), u"365"_s});
    });
    EXPECT_EQ(alteradas, 4);
    EXPECT_EQ(pedidos, QList<int>({40, 41}));
    const auto linha = [&](int ficha) {
        EXPECT_TRUE(ds.locate(u"FICHA"_s, ficha));
        QStringList v;
        for (const char *c : {"MERAX_ID", "DESCRICAOMERAX", "SUBFUNCAOMERAX", "NOMEGRUPO"}) {
            const QVariant x = ds.value(QLatin1String(c));
            v << (x.isNull() ? u"-"_s : x.toString().left(3));
        }
        return v.join(u'|');
    };
    EXPECT_EQ(linha(10), u"40|DDD|365|EDU"_s);
    // A cleared relation keeps the columns the ficha showed (the screen reads them again).
    EXPECT_EQ(linha(11), u"-|ANT|365|GRU"_s);
    EXPECT_EQ(linha(12), u"40|DDD|365|EDU"_s);
    // A field the catalogue lacks sets the relation and touches no column of the field.
    EXPECT_EQ(linha(13), u"41|-|-|FIC"_s);
}
