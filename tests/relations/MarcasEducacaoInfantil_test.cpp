// The day-care and pre-school marks without the screen, on a real exercise database: the
// fichas read, a click's toggle on each mark (never two "S" on one ficha), and a save that
// writes the two marks alone.
#include "relations/MarcasEducacaoInfantil.h"

#include "MarcasFixture.h"

#include "data/ClientDataSet.h"
#include "data/GravacaoCache.h"
#include "platform/dataset/Record.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString marcas(const platform::DataSet &ds)
{
    auto t = [&](const QString &c) {
        const QVariant v = ds.value(c);
        return v.isNull() ? QStringLiteral("-") : v.toString().trimmed();
    };
    return t(relations::kMarcaCreche) + t(relations::kMarcaPreEscola);
}

} // namespace

TEST(MarcasEducacaoInfantil, ReadsTheDayCareFichasOfTheListedKindsWithTheirNames)
{
    MarcasFixture f;
    TClientDataSet ds(&f.dm->Conexao);
    relations::abreFichasEducacaoInfantil(ds);
    QList<int> fichas;
    for (int i = 0; i < ds.recordCount(); ++i)
        fichas << ds.recordAt(i).value(QStringLiteral("FICHA")).toInt();
    EXPECT_EQ(fichas, QList<int>({1, 2, 3}));
    ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), 2));
    EXPECT_EQ(marcas(ds), u"SN"_s);
    EXPECT_EQ(ds.value(QStringLiteral("PROGRAMA")).toString(), u"EDUCACAO INFANTIL"_s);
    EXPECT_EQ(ds.value(QStringLiteral("PROJ/ATIV.")).toString(), u"MANUTENCAO DAS CRECHES"_s);
    EXPECT_TRUE(relations::ehMarcaEducacaoInfantil(u"EDCRECHE"_s));
    EXPECT_TRUE(relations::ehMarcaEducacaoInfantil(u"EDPREESCOLA"_s));
    EXPECT_FALSE(relations::ehMarcaEducacaoInfantil(u"FICHA"_s));
}

TEST(MarcasEducacaoInfantil, EachClickKeepsAtMostOneMarkAndTheSaveWritesTheMarksAlone)
{
    MarcasFixture f;
    TClientDataSet ds(&f.dm->Conexao);
    relations::abreFichasEducacaoInfantil(ds);
    const struct
    {
        int ficha;
        const char *campo;
        const char *depois; // Creche then Pré-Escola
    } casos[] = {
        {1, "EDCRECHE", "SN"}, // no mark at all: day care, not pre-school
        {1, "EDPREESCOLA", "NS"}, // pre-school clears day care
        {1, "EDPREESCOLA", "NN"}, // again: neither
        {1, "EDCRECHE", "SN"},    {1, "EDCRECHE", "NN"},
        {2, "EDPREESCOLA", "NS"}, // a saved day-care ficha turned pre-school
        {3, "TIPO", "NS"}, // any other column changes nothing
        {3, "FICHA", "NS"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("ficha %1 %2").arg(c.ficha).arg(QLatin1String(c.campo)).toStdString());
        ASSERT_TRUE(ds.locate(QStringLiteral("FICHA"), c.ficha));
        relations::alternaMarcaEducacaoInfantil(ds, QString::fromLatin1(c.campo));
        EXPECT_EQ(marcas(ds), QString::fromLatin1(c.depois));
    }
    EXPECT_EQ(f.marcas(1), u"--"_s) << "cached, not saved";

    // A kind changed meanwhile by another session stays: only the marks go out.
    f.inst.exercicio.runSql(u"UPDATE DESDIS SET TIPO = 'QE' WHERE FICHA = 1;\n"_s);
    const platform::ApplyResult r = data::gravaAlteracoes(f.dm->Conexao, ds);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(f.marcas(1), u"NN"_s);
    EXPECT_EQ(f.marcas(2), u"NS"_s);
    EXPECT_EQ(f.marcas(3), u"NS"_s);
    EXPECT_EQ(f.marcas(4), u"--"_s);
    EXPECT_EQ(f.marcas(5), u"--"_s);
    auto q = f.dm->Conexao.query(QStringLiteral("SELECT TIPO FROM DESDIS WHERE FICHA = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"QE"_s);
}
