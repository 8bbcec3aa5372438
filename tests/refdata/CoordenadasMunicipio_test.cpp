// The latitude and longitude ranges of the municipalities, MG's stored with the opposite
// sign.
#include "QtPrint.h"
#include "ScriptedUi.h"
#include "VerificadorDeTeste.h"

#include "data/Contexto.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads one municipality of SP and one of MG, the data behind the coordinate tests below. Those
// tests ask a checker for the range of a municipality as display text, then whether a typed
// latitude or longitude falls inside it, and last what the user is shown when a value cannot be
// read or the table is gone. The checkers share the database of their VerificadoresDeTeste, so the
// rows must be there before the first look-up. The tests also expect the connection to be closed
// once the look-ups are done.
void municipios(const TestDatabase &db)
{
    // Both rows keep the minimum below the maximum as stored. Changing the sign reverses that
    // order, so MG's 14.2 to 22.9 has to be shown as -22,9 to -14,2.
    db.runSql(QStringLiteral(
        "INSERT INTO TABMUNICIPIO (CODIGO, NOME, UF, LATITUDE_MINIMA, LATITUDE_MAXIMA, LONGITUDE_MINIMA, "
        "LONGITUDE_MAXIMA) VALUES ('3138203', 'LAVRAS', 'MG', 14.2, 22.9, 41.5, 51.05);\n"
        "INSERT INTO TABMUNICIPIO (CODIGO, NOME, UF, LATITUDE_MINIMA, LATITUDE_MAXIMA, LONGITUDE_MINIMA, "
        "LONGITUDE_MAXIMA) VALUES ('3550308', 'SAO PAULO', 'SP', -24.008, -23.357, -46.826, -46.365);\n"));
}

} // namespace

TEST(Coordenadas, IntervalosMostrados)
{
    VerificadoresDeTeste vs;
    municipios(vs.db());
    TVerificacoesCadastro &sp = vs(u"SP"_s, u"2024"_s);
    // The blanks around the code are ignored, and the numbers are shown with a decimal comma.
    EXPECT_EQ(sp.CoordenadasMunicipio().GetIntervaloLatitude(u" 3550308 "_s), u"Latitude entre: -24,008 e -23,357"_s);
    EXPECT_EQ(sp.CoordenadasMunicipio().GetIntervaloLongitude(u"3550308"_s), u"Longitude entre: -46,826 e -46,365"_s);
    EXPECT_FALSE(sp.Conexao().isOpen());
    // MG: negated and swapped.
    TVerificacoesCadastro &mg = vs(u"MG"_s, u"2024"_s);
    EXPECT_EQ(mg.CoordenadasMunicipio().GetIntervaloLatitude(u"3138203"_s), u"Latitude entre: -22,9 e -14,2"_s);
    EXPECT_EQ(mg.CoordenadasMunicipio().GetIntervaloLongitude(u"3138203"_s), u"Longitude entre: -51,05 e -41,5"_s);
    // A municipality not in the table, a blank code, a quote in the code.
    EXPECT_EQ(sp.CoordenadasMunicipio().GetIntervaloLatitude(u"9999999"_s), u""_s);
    EXPECT_EQ(sp.CoordenadasMunicipio().GetIntervaloLongitude(u"   "_s), u""_s);
    // If the quote ended the SQL literal, the OR would match rows and a range would come back. The
    // empty text shows that the whole value is compared as a code.
    EXPECT_EQ(sp.CoordenadasMunicipio().GetIntervaloLatitude(u"3550308' OR '1'='1"_s), u""_s);
    // The shared work query still serves afterwards.
    sp.Qrx()->setCommandText(u"SELECT MEXER FROM CADCLI"_s);
    sp.Qrx()->open();
    EXPECT_EQ(sp.Qrx()->value(0).toString(), u"2024"_s);
    sp.Qrx()->close();
}

TEST(Coordenadas, DentroEForaDoIntervalo)
{
    VerificadoresDeTeste vs;
    municipios(vs.db());
    TVerificacoesCadastro &sp = vs(u"SP"_s, u"2024"_s);
    struct Caso
    {
        const char *codigo, *valor;
        bool latitude, esperado;
    };
    // Both limits belong to the range: -24.008 and -23.357 pass, -24.0081 does not. Point and
    // comma are both read as the decimal sign. A blank code or a blank coordinate is accepted,
    // while a filled code that is not in the table refuses the coordinate.
    const Caso casos[] = {
        {"3550308", "-23.5", true, true},     {"3550308", "-23,5", true, true},
        {"3550308", "-24.008", true, true},   {"3550308", "-23.357", true, true},
        {"3550308", "-24.0081", true, false}, {"3550308", "-22.9", true, false},
        {"3550308", "-46.6", false, true},    {"3550308", "-46.2", false, false},
        {"3550308", "-46,826", false, true},  {"9999999", "-23.5", true, false},
        {"9999999", "-46.6", false, false},   {"", "-23.5", true, true},
        {"3550308", "  ", true, true},        {"  ", "", false, true},
    };
    for (const Caso &c : casos) {
        const bool r = c.latitude ? sp.CoordenadasMunicipio().LatitudePermitida(QString::fromLatin1(c.codigo),
                                                                                QString::fromLatin1(c.valor))
                                  : sp.CoordenadasMunicipio().LongitudePermitida(QString::fromLatin1(c.codigo),
                                                                                 QString::fromLatin1(c.valor));
        EXPECT_EQ(r, c.esperado) << c.codigo << " " << c.valor << (c.latitude ? " latitude" : " longitude");
    }
    // MG: the coordinate is negated before the stored range is compared.
    TVerificacoesCadastro &mg = vs(u"MG"_s, u"2024"_s);
    // -18.5 becomes 18.5, which lies between 14.2 and 22.9.
    EXPECT_TRUE(mg.CoordenadasMunicipio().LatitudePermitida(u"3138203"_s, u"-18.5"_s));
    EXPECT_TRUE(mg.CoordenadasMunicipio().LatitudePermitida(u"3138203"_s, u"-22,9"_s));
    // A positive latitude turns into -18.5, below the stored minimum of 14.2.
    EXPECT_FALSE(mg.CoordenadasMunicipio().LatitudePermitida(u"3138203"_s, u"18.5"_s));
    EXPECT_TRUE(mg.CoordenadasMunicipio().LongitudePermitida(u"3138203"_s, u"-45"_s));
    // 52 is beyond the stored maximum of 51.05.
    EXPECT_FALSE(mg.CoordenadasMunicipio().LongitudePermitida(u"3138203"_s, u"-52"_s));
    EXPECT_FALSE(mg.Conexao().isOpen());
}

TEST(Coordenadas, ErrosMostradosNaCaixa)
{
    VerificadoresDeTeste vs;
    TContexto ctx;
    ScriptedUi ui(ctx);
    TVerificacoesCadastro &v = vs(u"SP"_s, u"2024"_s);
    // Ties the checker to the context that ScriptedUi was built on, which is how its boxes end up
    // in ui.calls().
    v.DefineContexto(&ctx);
    // A coordinate that is no number: refused, with its box.
    ui.answerMessage(platform::ui::Button::Ok).answerMessage(platform::ui::Button::Ok);
    EXPECT_FALSE(v.CoordenadasMunicipio().LatitudePermitida(u"3550308"_s, u"vinte"_s));
    EXPECT_FALSE(v.CoordenadasMunicipio().LongitudePermitida(u"3550308"_s, u"-46.6.1"_s));
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls().at(0).text, u"Erro ao verificar se a latitude está dentro do intervalo permitido! \r"
                                     "'vinte' não é um valor numérico válido"_s);
    EXPECT_EQ(ui.calls().at(1).text, u"Erro ao verificar se a longitude esta dentro do intervalo permitido! \r"
                                     "'-46.6.1' não é um valor numérico válido"_s);

    // The table gone: every look-up shows its error; both tests answer false.
    vs.db().runSql(QStringLiteral("DROP TABLE TABMUNICIPIO;"));
    // The answers are queued before the look-ups, one for each box about to open.
    for (int i = 0; i < 4; ++i)
        ui.answerMessage(platform::ui::Button::Ok);
    EXPECT_EQ(v.CoordenadasMunicipio().GetIntervaloLatitude(u"3550308"_s), u""_s);
    EXPECT_EQ(v.CoordenadasMunicipio().GetIntervaloLongitude(u"3550308"_s), u""_s);
    EXPECT_FALSE(v.CoordenadasMunicipio().LatitudePermitida(u"3550308"_s, u"-23.5"_s));
    EXPECT_FALSE(v.CoordenadasMunicipio().LongitudePermitida(u"3550308"_s, u"-46.6"_s));
    ASSERT_EQ(ui.calls().size(), 6);
    // Same order as the four calls above, since the loop pairs them by index. The first two boxes
    // belong to the unreadable coordinates, hence the offset of 2.
    const char *inicios[] = {"Erro ao buscar intervalo de latitude! \r", "Erro ao buscar intervalo de longitude! \r",
                             "Erro ao verificar se a latitude está dentro do intervalo permitido! \r",
                             "Erro ao verificar se a longitude esta dentro do intervalo permitido! \r"};
    for (int i = 0; i < 4; ++i) {
        const QString texto = ui.calls().at(2 + i).text;
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(inicios[i]))) << texto.toStdString();
        // Only the table name is looked for, in any case, because the rest of the sentence is the
        // database's own wording.
        EXPECT_TRUE(texto.contains(u"TABMUNICIPIO"_s, Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(ui.calls().at(2 + i).kind, platform::ui::CallKind::Message);
    }
    // A query that fails must leave the connection closed too.
    EXPECT_FALSE(v.Conexao().isOpen());
}
