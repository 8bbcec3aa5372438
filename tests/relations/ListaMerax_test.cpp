/*
 * Writes small XML data packets to a temporary folder and checks what TListaMerax makes of them.
 * The exercise year decides the file names and the layout, and carrega takes the folder, a name
 * and the layout the file must have. Once loaded, the list answers lookups by code and by prefix
 * and gives its rows through dados(). A missing, malformed, wrongly laid out or oversized file
 * ends in ErroListaMerax, where ausente() tells the missing file from the others. The size limit
 * is read from environment variables, which the whole process shares.
 */
#include "relations/ListaMerax.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// ASSERT_TRUE returns from this helper alone, so after a failed open the calling test still runs
// on. The file is flushed and closed when f goes out of scope, before the list is read.
void escreve(const QString &caminho, const QByteArray &xml)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
}

// Later layout, written with CODIGO before CODIGO_INSTITU and rows out of order.
const QByteArray kReceita2023
    = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
      "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
      "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
      "</FIELDS><PARAMS/></METADATA><ROWDATA>"
      "<ROW TIPO=\"V\" CODIGO=\"11125001000\" CODIGO_INSTITU=\"3\" CODIGO_PLANILHA=\"1\" DESCRICAO=\"IPTU\"/>"
      "<ROW TIPO=\"V\" CODIGO=\"1\" CODIGO_INSTITU=\"1\" CODIGO_PLANILHA=\"1\" DESCRICAO=\"RECEITAS CORRENTES\"/>"
      "<ROW TIPO=\"V\" CODIGO=\"111250\" CODIGO_INSTITU=\"2\" CODIGO_PLANILHA=\"1\" "
      "DESCRICAO=\"Impostos sobre a Propriedade\xA0Urbana\"/>"
      "<ROW TIPO=\"V\" CODIGO=\"17189\" CODIGO_INSTITU=\"4\" CODIGO_PLANILHA=\"1\" DESCRICAO=\"Cota-Parte Educa\xE7\xE3o\"/>"
      "</ROWDATA></DATAPACKET>";

// Its three rows carry CHAVE as "N", not at all, and as "#", the cases that decide selection in
// this layout. It has no CODIGO_INSTITU, so it also serves as the wrong layout further down.
const QByteArray kDespesa2020
    = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"30\"/>"
      "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
      "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
      "<FIELD attrname=\"CHAVE\" fieldtype=\"string\" WIDTH=\"30\"/>"
      "<FIELD attrname=\"TAG\" fieldtype=\"string\" WIDTH=\"30\"/>"
      "</FIELDS><PARAMS/></METADATA><ROWDATA>"
      "<ROW TIPO=\"D\" CODIGO=\"33\" DESCRICAO=\"DESPESAS CORRENTES\" CHAVE=\"N\"/>"
      "<ROW TIPO=\"D\" CODIGO=\"331\" DESCRICAO=\"PESSOAL\"/>"
      "<ROW TIPO=\"D\" CODIGO=\"3319011\" DESCRICAO=\"Vencimentos\" CHAVE=\"#\" TAG=\"x\"/>"
      "</ROWDATA></DATAPACKET>";

} // namespace

TEST(ListaMerax, ArquivosDoExercicio)
{
    const struct
    {
        // Years past the newest list keep using it, as 2030 does with the 2026 revenue file. The
        // revenue names don't simply follow the year: 2021 takes the 2023 list while 2022 has its
        // own.
        int ano;
        const char *despesa;
        const char *receita;
    } casos[] = {
        {2018, "MERAX_DESPESA_2020.XML", "MERAX_RECEITA_2016.XML"},
        {2020, "MERAX_DESPESA_2020.XML", "MERAX_RECEITA_2016.XML"},
        {2021, "MERAX_DESPESA_2021.XML", "MERAX_RECEITA_2023.XML"},
        {2022, "MERAX_DESPESA_2021.XML", "MERAX_RECEITA_2022.XML"},
        {2023, "MERAX_DESPESA_2023.XML", "MERAX_RECEITA_2023.XML"},
        {2024, "MERAX_DESPESA_2024.XML", "MERAX_RECEITA_2023.XML"},
        {2025, "MERAX_DESPESA_2024.XML", "MERAX_RECEITA_2025.XML"},
        {2026, "MERAX_DESPESA_2024.XML", "MERAX_RECEITA_2026.XML"},
        {2030, "MERAX_DESPESA_2024.XML", "MERAX_RECEITA_2026.XML"},
    };
    for (const auto &c : casos) {
        const ArquivosMerax a = TListaMerax::arquivosDoExercicio(c.ano);
        EXPECT_EQ(a.despesa, QLatin1String(c.despesa)) << c.ano;
        EXPECT_EQ(a.receita, QLatin1String(c.receita)) << c.ano;
    }
    // The layout changes between these two years, so they pin both sides of the boundary.
    EXPECT_EQ(TListaMerax::layoutDoExercicio(2020), LayoutListaMerax::Ate2020);
    EXPECT_EQ(TListaMerax::layoutDoExercicio(2021), LayoutListaMerax::Desde2021);
}

TEST(ListaMerax, LayoutDesde2021CamposPorNomeEBuscas)
{
    QTemporaryDir dir;
    // On a case-sensitive file system this loads only if carrega matches the name without regard
    // to case.
    escreve(dir.filePath(u"merax_receita_2023.xml"_s), kReceita2023); // name in another case
    TListaMerax lista;
    lista.carrega(dir.path(), u"MERAX_RECEITA_2023.XML"_s, LayoutListaMerax::Desde2021);
    ASSERT_TRUE(lista.carregada());
    EXPECT_EQ(lista.quantidade(), 4);
    EXPECT_TRUE(lista.contem(u"11125001000"_s));
    // The whole code must match: this one is 11125001000 without its last digit.
    EXPECT_FALSE(lista.contem(u"1112500100"_s));
    // The packet holds ç and ã as the single bytes E7 and E3 and declares no encoding, so the
    // reader must not take them for UTF-8.
    EXPECT_EQ(lista.descricao(u"17189"_s), QString::fromUtf8("Cota-Parte Educação"));
    // This layout has no CHAVE field, so even a heading such as "1" can be chosen.
    EXPECT_TRUE(lista.selecionavel(u"1"_s));
    EXPECT_EQ(lista.codigosComPrefixo(u"111"_s), (QStringList{u"111250"_s, u"11125001000"_s}));
    // The answer is the longest listed code that begins the argument. "1" and "111250" both do;
    // 11125001000 parts from it at the eighth digit, so "111250" wins. Nothing listed begins "29",
    // which gives an empty string.
    EXPECT_EQ(lista.maiorPrefixo(u"11125009999"_s), u"111250"_s);
    EXPECT_EQ(lista.maiorPrefixo(u"29"_s), u""_s);

    platform::DataSet &d = lista.dados();
    d.first();
    EXPECT_EQ(d.value(u"CODIGO"_s).toString(), u"1"_s); // ordered by code
    EXPECT_EQ(d.fieldDef(u"CODIGO_INSTITU"_s).type, platform::FieldType::Integer);
    EXPECT_EQ(d.value(u"CODIGO_INSTITU"_s), QVariant(1));
    // Fields follow the layout's own order, not the file's, where CODIGO comes before
    // CODIGO_INSTITU.
    EXPECT_EQ(d.fieldNames(),
              (QStringList{u"TIPO"_s, u"CODIGO_INSTITU"_s, u"CODIGO_PLANILHA"_s, u"CODIGO"_s, u"DESCRICAO"_s}));
}

// A row written without a code still loads: an empty prefix, null or not, lists it with
// every other code (a picker with its filter cleared shows the whole list).
TEST(ListaMerax, PrefixoVazioListaTudoMesmoComLinhaSemCodigo)
{
    QTemporaryDir dir;
    QByteArray xml = kReceita2023;
    xml.replace("</ROWDATA>", "<ROW TIPO=\"V\" CODIGO_INSTITU=\"5\" DESCRICAO=\"Sem codigo\"/></ROWDATA>");
    escreve(dir.filePath(u"MERAX_RECEITA_2023.XML"_s), xml);
    TListaMerax lista;
    lista.carrega(dir.path(), u"MERAX_RECEITA_2023.XML"_s, LayoutListaMerax::Desde2021);
    ASSERT_EQ(lista.quantidade(), 5);
    // Codes sort as text: the missing code reads as empty and comes first, and 17189 follows
    // 11125001000 although it is the smaller number.
    const QStringList todos{u""_s, u"1"_s, u"111250"_s, u"11125001000"_s, u"17189"_s};
    EXPECT_EQ(lista.codigosComPrefixo(QString()), todos);
    EXPECT_EQ(lista.codigosComPrefixo(QStringLiteral("")), todos);
    // Any real prefix drops the row without a code.
    EXPECT_EQ(lista.codigosComPrefixo(QStringLiteral("1112")), (QStringList{u"111250"_s, u"11125001000"_s}));
}

TEST(ListaMerax, LayoutAte2020ChaveDecideSelecionaveis)
{
    QTemporaryDir dir;
    escreve(dir.filePath(u"MERAX_DESPESA_2020.XML"_s), kDespesa2020);
    TListaMerax lista;
    lista.carrega(dir.path(), u"MERAX_DESPESA_2020.XML"_s, LayoutListaMerax::Ate2020);
    EXPECT_EQ(lista.quantidade(), 3);
    EXPECT_FALSE(lista.selecionavel(u"33"_s)); // "N"
    EXPECT_FALSE(lista.selecionavel(u"331"_s)); // empty
    EXPECT_TRUE(lista.selecionavel(u"3319011"_s)); // "#"
    // A code that is not in the list is refused as well, without an error.
    EXPECT_FALSE(lista.selecionavel(u"9"_s));
    EXPECT_EQ(lista.dados().fieldNames(), (QStringList{u"TIPO"_s, u"CODIGO"_s, u"DESCRICAO"_s, u"CHAVE"_s, u"TAG"_s}));
}

TEST(ListaMerax, AusenteOuMalformadaRecusadaComMensagem)
{
    QTemporaryDir dir;
    TListaMerax lista;
    try {
        // The folder is still empty, so this is the missing-file case.
        lista.carrega(dir.path(), u"MERAX_DESPESA_2024.XML"_s, LayoutListaMerax::Desde2021);
        FAIL();
    } catch (const ErroListaMerax &e) {
        EXPECT_TRUE(e.ausente());
        EXPECT_TRUE(e.message().contains(u"MERAX_DESPESA_2024.XML"_s));
    }
    EXPECT_FALSE(lista.carregada());

    const struct
    {
        const char *nome;
        QByteArray conteudo;
        // A piece of the expected message, enough to tell which check refused the file. In the
        // last case the field is also declared as a string, so that "x3" gets as far as the
        // integer check.
        const char *trecho;
    } casos[] = {
        {"MERAX_RECEITA_2025.XML", "isto nao e xml", "não é um arquivo válido"},
        // an older-layout list where the later one is expected
        {"MERAX_RECEITA_2026.XML", kDespesa2020, "não tem o campo \"CODIGO_INSTITU\""},
        {"MERAX_RECEITA_2022.XML",
         QByteArray(kReceita2023)
             .replace("CODIGO_INSTITU=\"3\"", "CODIGO_INSTITU=\"x3\"")
             .replace("fieldtype=\"i4\"/><FIELD attrname=\"CODIGO_PLANILHA\"",
                      "fieldtype=\"string\" WIDTH=\"5\"/><FIELD attrname=\"CODIGO_PLANILHA\""),
         "deve ser um número inteiro"},
    };
    for (const auto &c : casos) {
        escreve(dir.filePath(QString::fromUtf8(c.nome)), c.conteudo);
        try {
            lista.carrega(dir.path(), QString::fromUtf8(c.nome), LayoutListaMerax::Desde2021);
            // Unlike FAIL(), this records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.nome;
        } catch (const ErroListaMerax &e) {
            EXPECT_FALSE(e.ausente());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.trecho))) << e.message().toStdString();
        }
        EXPECT_FALSE(lista.carregada());
    }
    EXPECT_EQ(TListaMerax::mensagemAusenteGerador(),
              QString::fromUtf8("Arquivo de Parametro Não Encontrado!\r\nFaça uma Atualização do Módulo "
                                "\"Arquivos Auxiliares (Praxel)\""));
}

TEST(ListaMerax, ListaAlemDoLimiteRecusadaAntesDeSerLida)
{
    // Without the setting the limit is 32 MB.
    qunsetenv("MERAX_LISTA_MAX_MB");
    // qgetenv gives a null array for an unset variable, which the end of the test uses to choose
    // between unsetting it and restoring its value.
    const QByteArray instalacao = qgetenv("MERAX_INSTALL_FILE");
    QTemporaryDir dir;
    // Nothing creates this file, so settings of the machine running the test can't alter the
    // default.
    qputenv("MERAX_INSTALL_FILE", dir.filePath(u"sem-instalacao.ini"_s).toLocal8Bit());
    EXPECT_EQ(TListaMerax::tamanhoMaximo(), 32 * 1024 * 1024);

    qputenv("MERAX_LISTA_MAX_MB", "1");
    // The new value counts at once, so the limit is worked out on each call and not kept from the
    // first.
    EXPECT_EQ(TListaMerax::tamanhoMaximo(), 1024 * 1024);
    // Not even a data packet: refused by its size alone, before anything is read.
    escreve(dir.filePath(u"MERAX_RECEITA_2023.XML"_s), QByteArray(1536 * 1024, 'x'));
    TListaMerax lista;
    try {
        lista.carrega(dir.path(), u"MERAX_RECEITA_2023.XML"_s, LayoutListaMerax::Desde2021);
        ADD_FAILURE() << "a list beyond the limit was read";
    } catch (const ErroListaMerax &e) {
        EXPECT_FALSE(e.ausente());
        // 1536 KB is 1.5 times 1024 KB, shown as "1,5 MB" with a decimal comma.
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("A lista de códigos MERAX \"%1\" tem 1,5 MB, mais que o limite de 1 MB para "
                                    "uma lista de códigos; confira o arquivo (o limite é o ajuste "
                                    "TamanhoMaximoListaMB).")
                      .arg(dir.filePath(u"MERAX_RECEITA_2023.XML"_s)));
    }
    EXPECT_FALSE(lista.carregada());

    // A real list under the limit loads; a higher setting lets the large file through to the reader.
    escreve(dir.filePath(u"MERAX_RECEITA_2022.XML"_s), kReceita2023);
    // The same object loads normally after a refusal.
    lista.carrega(dir.path(), u"MERAX_RECEITA_2022.XML"_s, LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 4);
    qputenv("MERAX_LISTA_MAX_MB", "2");
    // At 2 MB the 1.5 MB file passes the size check and fails because a run of "x" is no data
    // packet.
    EXPECT_THROW(lista.carrega(dir.path(), u"MERAX_RECEITA_2023.XML"_s, LayoutListaMerax::Desde2021), ErroListaMerax);

    // Left set, these variables would reach later tests in the same process.
    qunsetenv("MERAX_LISTA_MAX_MB");
    if (instalacao.isNull())
        qunsetenv("MERAX_INSTALL_FILE");
    else
        qputenv("MERAX_INSTALL_FILE", instalacao);
}
