/*
 * Checks the path of a chart of accounts from a semicolon-separated text to the XML list the
 * program reads. leLinha turns one line into a row, gives nothing for a line that is not data, and
 * throws ErroPlano for a data line it cannot accept. leTexto and leArquivo do this for a whole
 * text or file, and grava writes the rows as XML. Several tests load that XML with TListaMerax, so
 * writer and reader are held to the same format. Messages are compared word for word, because they
 * are what the user sees.
 */
#include "relations/ConversorPlano.h"
#include "relations/ListaMerax.h"

#include "PlanosCsv.h"
#include "SemTravar.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ConversorPlano, LinhasDeCadaPlano)
{
    const auto r
        = conversorplano::leLinha(TipoPlano::Receita, QStringLiteral("V;12;3;1.1.1.2;Impostos sobre a Renda"), 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipo, QStringLiteral("V"));
    EXPECT_EQ(r->codigoInstitu, 12);
    EXPECT_EQ(r->codigoPlanilha, 3);
    EXPECT_EQ(r->codigo, QStringLiteral("1112"));
    EXPECT_EQ(r->descricao, QStringLiteral("Impostos sobre a Renda"));

    // An expense line has four fields and no spreadsheet number; the row gets 1 for it.
    const auto d = conversorplano::leLinha(TipoPlano::Despesa, QStringLiteral("V;12;3.1.90;Aplicações Diretas"), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->codigoInstitu, 12);
    EXPECT_EQ(d->codigo, QStringLiteral("3190"));
    EXPECT_EQ(d->codigoPlanilha, 1);
    EXPECT_EQ(d->descricao, QStringLiteral("Aplicações Diretas"));

    // Not data lines.
    for (const char *l : {"TIPO;INSTITU;PLANILHA;CODIGO;DESCRICAO", "", "v;1;2;3;4", " V;1;2;3;4", "VV;1"})
        EXPECT_FALSE(conversorplano::leLinha(TipoPlano::Receita, QString::fromLatin1(l), 1)) << l;
    // "ÿ" becomes a blank; quotes and doubled quotes.
    const auto q = conversorplano::leLinha(TipoPlano::Receita, QStringLiteral("\"V\";1;2;\"1.2\";\"a;ÿ\"\"b\"\"\""), 1);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->codigo, QStringLiteral("12"));
    EXPECT_EQ(q->descricao, QStringLiteral("a; \"b\""));
}

TEST(ConversorPlano, RecusasNomeiamALinha)
{
    // Each case breaks one rule. 99999999999 is all digits but does not fit a 32-bit integer. The
    // code ".." is empty once its dots are gone, and the long code has 26 characters where 25 are
    // allowed.
    const struct
    {
        TipoPlano tipo;
        const char *linha;
        const char *mensagem;
    } casos[] = {
        {TipoPlano::Receita, "V;12;3;1.1.1",
         "Erro ao importar arquivo.\rA linha 4 tem 4 campos; o plano de receitas exige 5 (V;instituição;planilha;código;descrição)."},
        {TipoPlano::Despesa, "V;12;3.1",
         "Erro ao importar arquivo.\rA linha 4 tem 3 campos; o plano de despesas exige 4 (V;instituição;código;descrição)."},
        {TipoPlano::Receita, "V;1a;3;1.1;x",
         "Erro ao importar arquivo.\rLinha 4: o código institucional \"1a\" não é um número."},
        {TipoPlano::Despesa, "V;;3.1;x",
         "Erro ao importar arquivo.\rLinha 4: o código institucional \"\" não é um número."},
        {TipoPlano::Receita, "V;1;três;1.1;x",
         "Erro ao importar arquivo.\rLinha 4: o número da planilha \"três\" não é um número."},
        {TipoPlano::Receita, "V;1;99999999999;1.1;x",
         "Erro ao importar arquivo.\rLinha 4: o número da planilha \"99999999999\" não é um número."},
        // A blank before or after a number is part of the field: no number.
        {TipoPlano::Receita, "V; 12;3;1.1;x",
         "Erro ao importar arquivo.\rLinha 4: o código institucional \" 12\" não é um número."},
        {TipoPlano::Receita, "V;12;3 ;1.1;x",
         "Erro ao importar arquivo.\rLinha 4: o número da planilha \"3 \" não é um número."},
        {TipoPlano::Despesa, "V;1 2;3.1;x",
         "Erro ao importar arquivo.\rLinha 4: o código institucional \"1 2\" não é um número."},
        {TipoPlano::Despesa, "V;1;..;x", "Erro ao importar arquivo.\rLinha 4: falta o código."},
        {TipoPlano::Despesa, "V;1;12345678901234567890123456;x",
         "Erro ao importar arquivo.\rLinha 4: o código \"12345678901234567890123456\" passa de 25 caracteres."},
    };
    for (const auto &c : casos) {
        try {
            // Line number 4 has to come back in the message. Reaching the next line means nothing
            // was thrown, and that is reported as a failure.
            conversorplano::leLinha(c.tipo, QString::fromUtf8(c.linha), 4);
            ADD_FAILURE() << "accepted: " << c.linha;
        } catch (const ErroPlano &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.linha;
        }
    }
    // A description beyond the document's width.
    try {
        // 256 characters, one more than the 255 allowed, which is also the width of DESCRICAO in
        // the XML.
        conversorplano::leLinha(TipoPlano::Despesa, QStringLiteral("V;1;3;") + QString(256, QLatin1Char('x')), 9);
        ADD_FAILURE() << "long description accepted";
    } catch (const ErroPlano &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Erro ao importar arquivo.\rLinha 9: a descrição passa de 255 caracteres."));
    }

    // Taken as written: a code with a letter, a code and a description with a leading blank.
    const struct
    {
        TipoPlano tipo;
        const char *linha;
        const char *codigo;
        const char *descricao;
    } aceitas[] = {
        {TipoPlano::Receita, "V;1;3;1.1.A;Outras", "11A", "Outras"},
        {TipoPlano::Despesa, "V;1;3.3.90.E1;Outras", "3390E1", "Outras"},
        {TipoPlano::Receita, "V;1;3; 1.1; Impostos", " 11", " Impostos"},
    };
    for (const auto &a : aceitas) {
        const auto l = conversorplano::leLinha(a.tipo, QString::fromUtf8(a.linha), 4);
        ASSERT_TRUE(l) << a.linha;
        EXPECT_EQ(l->codigo, QString::fromUtf8(a.codigo)) << a.linha;
        EXPECT_EQ(l->descricao, QString::fromUtf8(a.descricao)) << a.linha;
    }
}

TEST(ConversorPlano, ArquivoQueNaoETexto)
{
    QTemporaryDir dir;
    const QString plano = dir.filePath(QStringLiteral("plano.csv"));
    // The length is given because the data holds a zero byte, where a plain C string would end.
    // Each text line is 14 bytes with its CR LF, and 6 binary bytes follow.
    escreve(plano, QByteArray("V;1;2;1.1;ok\r\nV;1;2;1.2;ok\r\n\x00\x01PK\x03\x04", 14 + 14 + 6));
    try {
        conversorplano::leArquivo(TipoPlano::Receita, plano);
        ADD_FAILURE() << "binary accepted";
    } catch (const ErroPlano &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Erro ao importar arquivo.\rA linha 3 não é texto (tem caracteres de controle); "
                                 "o arquivo não é um plano em texto separado por \";\"."));
        // The exception carries the rows read so far, so a caller can still show them after the
        // refusal.
        EXPECT_EQ(e.lidas.size(), 2) << "the rows before the refused line";
    }
    // An empty path, a path of blanks, a missing file and a folder all get the same message.
    for (const QString &c : {QString(), QStringLiteral("   "), dir.filePath(QStringLiteral("nada.csv")), dir.path()}) {
        try {
            conversorplano::leArquivo(TipoPlano::Receita, c);
            ADD_FAILURE() << "missing accepted: " << c.toStdString();
        } catch (const ErroPlano &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo inexistente."));
        }
    }
}

// A plan that is there but cannot be read is not "Arquivo inexistente.": the box says why.
TEST(ConversorPlano, PlanoQueNaoPodeSerLidoDizPorQue)
{
    QTemporaryDir dir;
    const QString plano = dir.filePath(QStringLiteral("plano.csv"));
    escreve(plano, "V;1;2;1.1;ok\r\n");
    // Clears all permission bits. They do not stop root, so the check holds only if the callback
    // below runs as an ordinary user.
    ASSERT_TRUE(QFile::setPermissions(plano, QFileDevice::Permissions()));
    QString mensagem;
    // The callback only stores the outcome and the comparison is made after it returns. The text
    // "<lido>" stands for a read that went through, so a failure shows what happened.
    comoOutroUsuario([&] {
        try {
            conversorplano::leArquivo(TipoPlano::Receita, plano);
            mensagem = QStringLiteral("<lido>");
        } catch (const ErroPlano &e) {
            mensagem = e.message();
        }
    });
    EXPECT_EQ(mensagem, QStringLiteral("Erro ao importar arquivo.\rNão foi possível ler o plano \"%1\": sem permissão "
                                       "para ler (Permission denied)")
                            .arg(plano));
}

// An XML the converter cannot write: the box says why in Portuguese, the system's words after.
TEST(ConversorPlano, XmlQueNaoPodeSerGravadoDizPorQue)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(QStringLiteral("MERAX_RECEITA_2022.XML"));
    // A folder the user may enter and read but not add files to.
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                         | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Without the write right on the folder no new file can be made in it, although the folder can
    // still be entered and listed.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), leitura));
    QString mensagem;
    comoOutroUsuario([&] {
        try {
            // The values are, in order, the type, the institution's code, the spreadsheet number,
            // the code without dots and the description.
            conversorplano::grava({LinhaPlano{u"V"_s, 1, 1, u"3190"_s, u"Aplicações Diretas"_s}}, alvo);
            mensagem = QStringLiteral("<gravado>");
        } catch (const ErroPlano &e) {
            mensagem = e.message();
        }
    });
    // Gives the owner the write right back before the results are checked, so the temporary folder
    // can be cleaned up even when a check fails.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), leitura | QFileDevice::WriteOwner));
    EXPECT_EQ(mensagem, QStringLiteral("O arquivo XML não foi gerado: Não foi possível gravar o arquivo \"%1\": sem "
                                       "permissão para criar arquivos na pasta (Permission denied).")
                            .arg(alvo));
    // The refused write must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(alvo));
}

// Each plan converted and read back through the code-list reader of the later layout.
TEST(ConversorPlano, DocumentoLidoPelaListaMerax)
{
    QTemporaryDir dir;
    const QString planoRec = dir.filePath(QStringLiteral("receita.csv"));
    const QString planoDesp = dir.filePath(QStringLiteral("despesa.csv"));
    // The byte 1A at the end is the old DOS end-of-file mark. It is a control character, but here
    // it must not make the plan count as binary.
    escreve(planoRec, kPlanoReceita + "\x1A");
    escreve(planoDesp, kPlanoDespesa);

    // The blanks around the path must be ignored, or the file would not be found.
    const PlanoImportado rec
        = conversorplano::leArquivo(TipoPlano::Receita, QStringLiteral("  ") + planoRec + QStringLiteral(" "));
    // linhasLidas counts the lines that are not data as well, so it is 10 while 7 rows are kept.
    EXPECT_EQ(rec.linhasLidas, 10);
    ASSERT_EQ(rec.linhas.size(), 7);
    conversorplano::grava(rec.linhas, dir.filePath(QStringLiteral("MERAX_RECEITA_2022.XML")));
    const QByteArray xml = conteudo(dir.filePath(QStringLiteral("MERAX_RECEITA_2022.XML")));
    // The widths 25 and 255 are the limits leLinha enforces, so the two must be changed together.
    // The field names and their order are part of the format.
    EXPECT_TRUE(xml.contains("<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                             "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
                             "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
                             "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
                             "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"))
        << xml.toStdString();

    TListaMerax lista;
    lista.carrega(dir.path(), QStringLiteral("MERAX_RECEITA_2022.XML"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 7);
    // An empty prefix matches all codes. They come in text order, so 111250 stands before 13.
    EXPECT_EQ(lista.codigosComPrefixo(QString()),
              (QStringList{u"1"_s, u"1112"_s, u"111250"_s, u"13"_s, u"132"_s, u"1321"_s, u"171"_s}));
    EXPECT_EQ(lista.descricao(QStringLiteral("1112")), QStringLiteral("Impostos sobre a Renda e Proventos"));
    // The semicolon survives the whole way: quoted in the plan, plain in the XML and in the list.
    EXPECT_EQ(lista.descricao(QStringLiteral("111250")), QStringLiteral("Imposto; retido"));
    EXPECT_EQ(lista.descricao(QStringLiteral("171")), QStringLiteral("Transferências da União"));
    EXPECT_EQ(lista.descricao(QStringLiteral("1321")), QStringLiteral("Juros"));

    const PlanoImportado desp = conversorplano::leArquivo(TipoPlano::Despesa, planoDesp);
    EXPECT_EQ(desp.linhasLidas, 4);
    ASSERT_EQ(desp.linhas.size(), 2);
    conversorplano::grava(desp.linhas, dir.filePath(QStringLiteral("MERAX_DESPESA_2022.XML")));
    TListaMerax listaDesp;
    listaDesp.carrega(dir.path(), QStringLiteral("MERAX_DESPESA_2022.XML"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(listaDesp.codigosComPrefixo(QString()), (QStringList{u"3190"_s, u"339039"_s}));
    EXPECT_EQ(listaDesp.descricao(QStringLiteral("3190")), QStringLiteral("Aplicações Diretas"));
    EXPECT_EQ(listaDesp.descricao(QStringLiteral("339039")), QStringLiteral("Outros Serviços de Terceiros"));
    // A reference into listaDesp, not a copy. The cursor is put on the first row before its fields
    // are read.
    platform::DataSet &ds = listaDesp.dados();
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("CODIGO_PLANILHA")).asInt(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("CODIGO_INSTITU")).asInt(), 12);
    EXPECT_EQ(ds.field(QStringLiteral("TIPO")).asString(), QStringLiteral("V"));
}

// Found by fuzzing: descriptions whose Windows-1252 bytes also look like UTF-8 came back
// changed ("Ä€", C4 80, as "Ā") or made the written list unreadable ("à™š", E0 99 9A).
TEST(ConversorPlano, DescricoesComBytesDeUtf8VoltamIguais)
{
    QTemporaryDir dir;
    const QString planoRec = dir.filePath(QStringLiteral("receita.csv"));
    // In the second row the text after the closing quote still belongs to the description, which
    // ends at the next semicolon. The fields after that are extra and ignored, so more fields than
    // five are no error.
    escreve(planoRec, "TIPO;INSTITU;PLANILHA;CODIGO;DESCRICAO\r\n"
                      "V;12;3;1.1.1.2;Impostos\xc4\x80tra\n"
                      "V;12;3;1.1.1.2.01;\"Impodo \"\"nc\"\"\"\xe0\x99\x9asto; retido \"\"nc\"\"\xe0\x99\x9a;1;2\r\n");
    const PlanoImportado rec = conversorplano::leArquivo(TipoPlano::Receita, planoRec);
    ASSERT_EQ(rec.linhas.size(), 2);
    const QString alvo = dir.filePath(QStringLiteral("MERAX_RECEITA_2022.XML"));
    conversorplano::grava(rec.linhas, alvo);

    TListaMerax lista;
    lista.carrega(dir.path(), QStringLiteral("MERAX_RECEITA_2022.XML"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 2);
    // Without a byte-order mark the bytes are taken as Windows-1252: C4 is Ä and 80 is €. The same
    // two letters must come out of the XML.
    EXPECT_EQ(lista.descricao(QStringLiteral("1112")), QStringLiteral("Impostos\u00C4\u20ACtra"));
    EXPECT_EQ(lista.descricao(QStringLiteral("111201")), QStringLiteral("Impodo \"nc\"\u00E0\u2122\u0161sto"));
}

// A write that fails leaves the list that was there byte for byte, and no temporary file.
TEST(ConversorPlano, GravacaoFalhaMantemListaAnterior)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(QStringLiteral("MERAX_DESPESA_2024.XML"));
    // A good write first, so there is a list that the failed one could damage.
    conversorplano::grava({LinhaPlano{u"V"_s, 1, 1, u"3190"_s, u"Aplicações Diretas"_s}}, alvo);
    const QByteArray antes = conteudo(alvo);
    ASSERT_FALSE(antes.isEmpty());

    // A row that does not fit the document (only a caller bypassing the reader makes one).
    QList<LinhaPlano> ruins{LinhaPlano{u"V"_s, 1, 1, u"3190"_s, u"ok"_s},
                            LinhaPlano{u"V"_s, 2, 1, QString(40, QLatin1Char('9')), u"x"_s}};
    try {
        conversorplano::grava(ruins, alvo);
        ADD_FAILURE() << "a code beyond the document's width written";
    } catch (const ErroPlano &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O arquivo XML não foi gerado: a linha 2 da grade (código \"%1\") "
                                              "não cabe no documento.")
                                   .arg(QString(40, QLatin1Char('9'))));
    }
    EXPECT_EQ(conteudo(alvo), antes);
    // Hidden files are listed too, because a temporary file may well have a name beginning with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("MERAX_DESPESA_2024.XML")});

    // A folder that is not there: refused with a message, nothing created.
    try {
        // Only the good row is passed, so the missing folder is the one possible reason for the
        // refusal.
        conversorplano::grava(ruins.mid(0, 1), dir.filePath(QStringLiteral("naoexiste/MERAX_DESPESA_2024.XML")));
        ADD_FAILURE() << "written into a missing folder";
    } catch (const ErroPlano &e) {
        // Only the beginning is compared; what follows gives the reason found for the failure.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O arquivo XML não foi gerado: ")))
            << e.message().toStdString();
    }
    TListaMerax lista;
    // After both failures the first list still loads with its single row.
    lista.carrega(dir.path(), QStringLiteral("MERAX_DESPESA_2024.XML"), LayoutListaMerax::Desde2021);
    EXPECT_EQ(lista.quantidade(), 1);
}

// A plan saved by an editor that marks UTF-8 (byte-order mark) or ends lines with CR alone
// is read as the user wrote it: the first row is a data row like the others, "ç" is "ç",
// and every CR ends a row.
TEST(ConversorPlano, MarcaUtf8EFimDeLinhaSoComCRLidosComoOUsuarioEscreveu)
{
    // All the cases below must give these two rows, whatever their encoding and line ends.
    const QList<LinhaPlano> esperadas = {
        {QStringLiteral("V"), 12, 3, QStringLiteral("1112"), QStringLiteral("Impostos e Contribuições")},
        {QStringLiteral("V"), 13, 3, QStringLiteral("171"), QStringLiteral("Transferências")},
    };
    const struct
    {
        const char *caso;
        // The literals are split before "es" because e is a hex digit: \xB5es in one piece would
        // be read as a longer escape and not as the byte B5 followed by text.
        QByteArray bytes;
        // Lines counted, not rows. A line end after the last row adds none, and in the case with a
        // heading and a blank line the two rows make 4.
        int linhas;
    } casos[] = {
        {"UTF-8 with its mark, CR LF",
         "\xEF\xBB\xBFV;12;3;1.1.1.2;Impostos e Contribui\xC3\xA7\xC3\xB5"
         "es\r\n"
         "V;13;3;1.7.1;Transfer\xC3\xAA"
         "ncias\r\n",
         2},
        {"UTF-8 with its mark, no end",
         "\xEF\xBB\xBFV;12;3;1.1.1.2;Impostos e Contribui\xC3\xA7\xC3\xB5"
         "es\n"
         "V;13;3;1.7.1;Transfer\xC3\xAA"
         "ncias",
         2},
        {"CR alone",
         "V;12;3;1.1.1.2;Impostos e Contribui\xE7\xF5"
         "es\rV;13;3;1.7.1;Transfer\xEA"
         "ncias\r",
         2},
        {"CR alone, a heading and a blank line",
         "PLANO\r\rV;12;3;1.1.1.2;Impostos e Contribui\xE7\xF5"
         "es\r"
         "V;13;3;1.7.1;Transfer\xEA"
         "ncias",
         4},
        {"mark and CR alone",
         "\xEF\xBB\xBFV;12;3;1.1.1.2;Impostos e Contribui\xC3\xA7\xC3\xB5"
         "es\r"
         "V;13;3;1.7.1;Transfer\xC3\xAA"
         "ncias\r",
         2},
        {"CR LF and CR mixed",
         "V;12;3;1.1.1.2;Impostos e Contribui\xE7\xF5"
         "es\r\nV;13;3;1.7.1;Transfer\xEA"
         "ncias\r",
         2},
    };
    for (const auto &c : casos) {
        // leTexto takes the bytes as they are, so these cases need no file.
        const PlanoImportado p = conversorplano::leTexto(TipoPlano::Receita, c.bytes);
        EXPECT_EQ(p.linhas, esperadas) << c.caso;
        EXPECT_EQ(p.linhasLidas, c.linhas) << c.caso;
    }
    // The mark declares UTF-8: bytes that are not UTF-8 are refused, not read as something else.
    try {
        // E7 opens a three-byte UTF-8 sequence and F5 cannot continue it, so the text is not valid
        // UTF-8. The same bytes are accepted as ç and õ when there is no mark.
        conversorplano::leTexto(TipoPlano::Receita, "\xEF\xBB\xBFV;12;3;1;Contribui\xE7\xF5"
                                                    "es\r\n");
        ADD_FAILURE() << "Windows-1252 text under a UTF-8 mark was accepted";
    } catch (const ErroPlano &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Erro ao importar arquivo.\rA linha 1 não é texto UTF-8, como a marca "
                                                 "do início do arquivo declara."));
    }
}

TEST(ConversorPlano, PlanoAlemDoLimiteRecusadoAntesDeSerLido)
{
    QTemporaryDir dir;
    const QString plano = dir.filePath(u"plano.csv"_s);
    QByteArray grande;
    // Stops at the first whole row that reaches 1.5 MB, so the file is just over that and the
    // message shows 1,5 MB.
    while (grande.size() < 1536 * 1024)
        grande += "V;12;3;1.1.1.2;Impostos sobre a Renda e Proventos de Qualquer Natureza\r\n";
    escreve(plano, grande);
    // Lowers the cap to 1 MB for this process. The second read below succeeds with 2, so the value
    // is looked up again on each call.
    qputenv("MERAX_LISTA_MAX_MB", "1");
    try {
        conversorplano::leArquivo(TipoPlano::Receita, plano);
        ADD_FAILURE() << "a plan beyond the cap was read";
    } catch (const ErroPlano &e) {
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("Erro ao importar arquivo.\rO plano \"%1\" tem 1,5 MB, mais que o limite "
                                    "de 1 MB para um plano; confira o arquivo (o limite é o ajuste "
                                    "TamanhoMaximoListaMB).")
                      .arg(plano));
    }
    qputenv("MERAX_LISTA_MAX_MB", "2");
    // The same file fits under 2 MB. Each row ends in one LF, so the number of LFs is the number
    // of rows expected.
    EXPECT_EQ(conversorplano::leArquivo(TipoPlano::Receita, plano).linhas.size(), grande.count('\n'));
    // Removes the variable so that tests run later in the same process do not inherit this cap.
    qunsetenv("MERAX_LISTA_MAX_MB");
}
