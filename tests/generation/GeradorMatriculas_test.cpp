// Complementary-information lines and the enrolment and full-time split lines of the
// return file, written by the real writers over a real exercise database.
#include "AmbienteMatriculas.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Catalogue: an EF row, a day-care row whose rural and deprived-of-liberty fields are
// empty and "0" and whose full-time field is blank, and a youth-and-adult (366) row
// filed under EM.
const char *const kCatalogo
    = "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO, DESCRICAO,"
      " CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C, CAMPO_PLANILHA_P, CAMPO_PLANILHA_T)"
      " VALUES (1, 1, 'EF', '', 'N', '122', '122 - Administração Geral', '1397', '1872', '2517', '3162', '3807',"
      " '4794');\n"
      "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO, DESCRICAO,"
      " CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C, CAMPO_PLANILHA_P, CAMPO_PLANILHA_T)"
      " VALUES (2, 1, 'EI', 'C', 'N', '365', '365 - Educação Infantil', '712', '1897', '2542', NULL, '0', '');\n"
      "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, CRECHE_PREESCOLA, EXCETO_FUNDEB, SUBFUNCAO, DESCRICAO,"
      " CAMPO_PLANILHA, CAMPO_PLANILHA_I, CAMPO_PLANILHA_Q, CAMPO_PLANILHA_C, CAMPO_PLANILHA_P, CAMPO_PLANILHA_T)"
      " VALUES (3, 1, 'EM', '', 'S', '366', '366 - Educação de Jovens e Adultos', '1417', '1882', '2527', '3172',"
      " '3817', '4804');\n";

// Builds one INSERT for the annex table. The values go between plain quotes with no escaping, so a
// description holding an apostrophe would break the SQL. `valores` is pasted in as it is and must
// carry nine comma-separated numbers in the order of the columns from VALOR to SALARIO_EDUCACAO.
QString anexo(int pk, int bimestre, const char *layout, int nivel, int codigo, const char *descricao,
              const char *valores)
{
    // Each single arg() fills the lowest marker still in the text, so the calls must follow the
    // order %1 to %5. The last call fills %6 and %7 in one pass, so a percent marker inside the
    // description would not be expanded by the values. The description is read as UTF-8 because it
    // may hold accented letters.
    return QStringLiteral("INSERT INTO ANEXO_RREO_08 (PK_ANEXO_RREO_08, BIMESTRE, LAYOUT_STN, NIVEL_1, CODIGO,"
                          " DESCRICAO, VALOR, ACUMULADA, DOT_ATUAL, DOT_INICIAL, CANCELADO_EXER, DLIQ_ACUMULADA,"
                          " DPAG_ACUMULADA, FUNDEB, SALARIO_EDUCACAO) VALUES (%1, %2, '%3', %4, %5, '%6', %7);\n")
        .arg(pk)
        .arg(bimestre)
        .arg(QString::fromLatin1(layout))
        .arg(nivel)
        .arg(codigo)
        .arg(QString::fromUtf8(descricao), QString::fromLatin1(valores));
}

// Columns of the values: VALOR, ACUMULADA, DOT_ATUAL, DOT_INICIAL, CANCELADO_EXER,
// DLIQ_ACUMULADA, DPAG_ACUMULADA, FUNDEB, SALARIO_EDUCACAO.
QString anexoDoPeriodo()
{
    // Rows 1 to 6 yield ten lines between them, one per filled amount, except that ACUMULADA and
    // DOT_ATUAL of code 22 share a line as its two values. Two rows use code 22 to show that they
    // are not merged, and one has blanks around its description to show the trimming. Row 7 has
    // amounts but a code without a field, and rows 8 to 10 differ in period or layout, so none of
    // these four may reach the file.
    return anexo(1, 2, "S", 1, 72, "Restos a pagar cancelados", "0, 0, 0, 22, 11.5, 33, 0, 0, 0")
           + anexo(2, 2, "S", 2, 56, "Pagamentos", "0, 0, 0, 55, 0, 0, 44, 0, 0")
           + anexo(3, 2, "S", 3, 22, " Saldo FUNDEB ", "0, 66.6, 77, 0, 0, 0, 0, 0, 0")
           + anexo(4, 2, "S", 4, 66, "Total", "88, 0, 0, 0, 0, 0, 0, 0, 0")
           + anexo(5, 2, "S", 5, 106, "Receitas", "0, 0, 0, 0, 0, 0, 0, 9, 10")
           + anexo(6, 2, "S", 6, 22, "Saldo anterior", "0, 1, 2, 0, 0, 0, 0, 0, 0")
           + anexo(7, 2, "S", 7, 999, "Sem campo", "5, 5, 5, 5, 5, 5, 5, 5, 5")
           + anexo(8, 3, "S", 1, 25, "Outro bimestre", "1, 1, 1, 1, 1, 1, 1, 1, 1")
           + anexo(10, 1, "S", 1, 25, "Bimestre anterior", "1, 1, 1, 1, 1, 1, 1, 1, 1")
           + anexo(9, 2, "N", 1, 28, "Outro layout", "1, 1, 1, 1, 1, 1, 1, 1, 1");
}

// TOTAL, which the tests quote beside each call, is not a key here: it is the sum of all six
// counts, full time included. So contagens(100, 0, 0, 0, 140, 60) has a total of 300, and adding
// full-time pupils to a case lowers the share of the other categories.
QVariantMap contagens(int indigena, int quilombola, int campo, int privado, int regular, int tempoInt = 0)
{
    return {{u"INDIGENA"_s, indigena}, {u"QUILOMBOLA"_s, quilombola}, {u"CAMPO"_s, campo},
            {u"PRIVADO"_s, privado},   {u"REGULAR"_s, regular},       {u"TEMPOINT"_s, tempoInt}};
}

// Each row holds the field, subfunction, expense element and description, then four amounts that
// are split separately. The first three fields match CAMPO_PLANILHA of a catalogue row; 9999
// matches none, so that expense must produce no split line.
const QList<QVariantList> kDespesas = {
    {u"1397"_s, u"122"_s, u"339039"_s, u"Serviços de terceiros"_s, 1000.0, 500.0, 250.0, 1234.5},
    {u"1417"_s, u"366"_s, u"339030"_s, u"Material de consumo"_s, 100.0, 80.0, 60.0, 40.0},
    {u"712"_s, u"365"_s, u"339036"_s, u"Pessoa física"_s, 200.0, 100.0, 50.0, 10.0},
    {u"9999"_s, u"122"_s, u"339014"_s, u"Diárias"_s, 10.0, 10.0, 10.0, 10.0},
};

} // namespace

// Runs the three writers for 2025 on one file and compares the whole text, so the order of the
// lines counts as much as their values. The full-time writer is called as well and must add
// nothing.
TEST(GeradorMatriculas, Retorno2025ComInformacoesDoPeriodoEDivisaoPorCategoria)
{
    AmbienteMatriculas amb(2025, QString::fromUtf8(kCatalogo) + anexoDoPeriodo());
    amb.guardaDespesas(kDespesas);
    // Key 10 serves the EF row, 50 the day-care row and 70 the row of subfunction 366. Key 20 is a
    // decoy: if the 366 row took its counts by its EM subgroup, the indigenous share would be
    // 50/100 and a line for field 1882 would appear.
    amb.guardaMatriculas({
        {10, contagens(100, 0, 50, 0, 150)}, // TOTAL 300
        {20, contagens(50, 0, 0, 0, 50)}, // not the modality of the 366 row
        {50, contagens(5, 0, 10, 3, 82)}, // TOTAL 100
        {70, contagens(0, 1, 0, 0, 7)}, // TOTAL 8
    });
    auto g = amb.gerador(true, true, QStringLiteral("2º Bimestre (Mar/Abr)"));

    const QString texto = amb.gera(*g, [&] {
        g->GERA_CSV_INFORMACOES();
        g->GERA_CSV_MATRICULAS();
        g->GERA_CSV_TEMPO_INTEGRAL();
    });

    // The share is rounded to two places before it multiplies the amount: 1000 gives 330,00 and
    // not 333,33. The product is then rounded again with halves going up, so 1234.50 x 0.33 =
    // 407.385 is written as 407,39 and 1234.50 x 0.17 = 209.865 as 209,87. Lines are grouped by
    // category first and by expense within it.
    EXPECT_EQ(texto.toStdString(),
              // Complementary information, by field code as text; one line per annex row.
              "V;1;663;1711;Receitas;9,00;0,00\r\n"
              "V;1;663;1721;Receitas;10,00;0,00\r\n"
              "V;1;663;192;Saldo FUNDEB;66,60;77,00\r\n"
              "V;1;663;192;Saldo anterior;1,00;2,00\r\n"
              "V;1;663;21;Total;88,00;0,00\r\n"
              "V;1;663;421;Restos a pagar cancelados;11,50;0,00\r\n"
              "V;1;663;431;Restos a pagar cancelados;22,00;0,00\r\n"
              "V;1;663;441;Restos a pagar cancelados;33,00;0,00\r\n"
              "V;1;663;611;Pagamentos;44,00;0,00\r\n"
              "V;1;663;621;Pagamentos;55,00;0,00\r\n"
              // Indigenous: 100/300 is 0.33; 5/100 in day care.
              "V;3;1872;339039;Serviços de terceiros;330,00;165,00;82,50;407,39\r\n"
              "V;3;1897;339036;Pessoa física;10,00;5,00;2,50;0,50\r\n"
              // Quilombola: the 366 row takes the youth-and-adult counts, 1/8 = 0.13.
              "V;3;2527;339030;Material de consumo;13,00;10,40;7,80;5,20\r\n"
              // Rural: 50/300 = 0.17; the day-care row has no rural field.
              "V;3;3162;339039;Serviços de terceiros;170,00;85,00;42,50;209,87\r\n");
    // Deprived of liberty: only the day-care row has a count, and its field is "0".

    // The work document keeps what was written.
    TClientDataSet info;
    ASSERT_TRUE(amb.d->LOAD_XML_DB(info, QStringLiteral("IMPORTAR_INFO_MERAX.XML")));
    info.setIndexFieldNames(QStringLiteral("CODIGO"));
    // Code 21 occurs once in the document, so the lookup can only land on the Total row; 192
    // occurs twice and would not identify a record.
    ASSERT_TRUE(info.locate(QStringLiteral("CODIGO"), QStringLiteral("21")));
    EXPECT_EQ(info.value(QStringLiteral("PREFIXO")).toString(), u"V"_s);
    EXPECT_EQ(info.value(QStringLiteral("EMPRESA")).toString(), u"1"_s);
    EXPECT_EQ(info.value(QStringLiteral("PLANILHA")).toString(), u"663"_s);
    EXPECT_DOUBLE_EQ(info.value(QStringLiteral("VALOR1")).toDouble(), 88.0);
}

// The complementary-information writer stores its document once, filled, after its lines
// (not empty first and filled again).
TEST(GeradorMatriculas, InformacoesGuardadasUmaVezPreenchidas)
{
    // The trigger logs the name and length of each insert or update on the document table, which
    // exposes an extra save that the final content would hide. SET TERM is needed because the
    // trigger body contains semicolons, and the GRANT lets the trigger write to the log table.
    AmbienteMatriculas amb(2025,
                           QString::fromUtf8(kCatalogo) + anexoDoPeriodo()
                               + QStringLiteral("CREATE TABLE GRAVACOES_TESTE (NOME VARCHAR(100), TAMANHO INTEGER);\n"
                                                "SET TERM ^ ;\n"
                                                "CREATE TRIGGER CONTA_GRAVACOES FOR XMLFORFILES AFTER INSERT OR "
                                                "UPDATE AS BEGIN INSERT INTO GRAVACOES_TESTE (NOME, TAMANHO) VALUES "
                                                "(NEW.NOMEARQUIVO, CHAR_LENGTH(NEW.ARQUIVO)); END^\n"
                                                "SET TERM ; ^\n"
                                                "GRANT INSERT ON GRAVACOES_TESTE TO TRIGGER CONTA_GRAVACOES;\n"));
    auto g = amb.gerador(false, true, QStringLiteral("2º Bimestre (Mar/Abr)"));
    const QString texto = amb.gera(*g, [&] { g->GERA_CSV_INFORMACOES(); });
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 10) << texto.toStdString();

    const QList<QVariantList> gravacoes = amb.inst.exercicio.select(
        QStringLiteral("SELECT TAMANHO FROM GRAVACOES_TESTE WHERE NOME = 'IMPORTAR_INFO_MERAX.XML'"));
    const QList<QVariantList> guardado = amb.inst.exercicio.select(
        QStringLiteral("SELECT CHAR_LENGTH(ARQUIVO) FROM XMLFORFILES WHERE NOMEARQUIVO = 'IMPORTAR_INFO_MERAX.XML'"));
    // Both sizes are asserted, not just expected, because the next line reads element 0 of each
    // list.
    ASSERT_EQ(gravacoes.size(), 1);
    ASSERT_EQ(guardado.size(), 1);
    EXPECT_EQ(gravacoes.at(0).at(0).toInt(), guardado.at(0).at(0).toInt()) << "the filled one";
    TClientDataSet info;
    ASSERT_TRUE(amb.d->LOAD_XML_DB(info, QStringLiteral("IMPORTAR_INFO_MERAX.XML")));
    // Equal lengths alone would also hold for a document saved once while empty; the ten records,
    // as many as the lines written, show that it was filled.
    EXPECT_EQ(info.recordCount(), 10);
}

// Past the 53 bits of a double (100000000000000.01 is 100000000000000.015625 there) the
// complementary information and a share of an expense stay exact: 0.33 of it is
// 33000000000000.0033, written as 33000000000000,00.
TEST(GeradorMatriculas, ValoresGrandesEParcelasExatos)
{
    AmbienteMatriculas amb(2025, QString::fromUtf8(kCatalogo)
                                     + anexo(1, 2, "S", 1, 66, "Total", "100000000000000.01, 0, 0, 0, 0, 0, 0, 0, 0"));
    // The amounts are passed as text because a double literal would already have lost the final
    // cent before reaching the code under test. The second amount checks the small end: 0.10 x
    // 0.33 = 0.033, written as 0,03.
    amb.guardaDespesas(
        {{u"1397"_s, u"122"_s, u"339039"_s, u"Grande"_s, u"100000000000000.01"_s, u"0.10"_s, u"0"_s, u"0"_s}});
    amb.guardaMatriculas({{10, contagens(100, 0, 0, 0, 200)}}); // TOTAL 300: 0.33
    auto g = amb.gerador(true, true, QStringLiteral("2º Bimestre"));

    const QString texto = amb.gera(*g, [&] {
        g->GERA_CSV_INFORMACOES();
        g->GERA_CSV_MATRICULAS();
    });

    EXPECT_EQ(texto.toStdString(), "V;1;663;21;Total;100000000000000,01;0,00\r\n"
                                   "V;3;1872;339039;Grande;33000000000000,00;0,03;0,00;0,00\r\n");
    TClientDataSet info;
    ASSERT_TRUE(amb.d->LOAD_XML_DB(info, QStringLiteral("IMPORTAR_INFO_MERAX.XML")));
    info.first();
    EXPECT_EQ(info.value(QStringLiteral("VALOR1")).value<platform::Decimal>().toString(), u"100000000000000.01"_s);
}

// The category split comes first and the full-time split after it, in the order of the calls. Full
// time takes 60/300 = 0.20 of each amount, so 1234.50 becomes 246,90, and its line carries 1 where
// the category line carries 3.
TEST(GeradorMatriculas, Retorno2026AcrescentaTempoIntegralDepoisDasCategorias)
{
    AmbienteMatriculas amb(2026, QString::fromUtf8(kCatalogo));
    amb.guardaDespesas(kDespesas);
    amb.guardaMatriculas({
        {10, contagens(100, 0, 0, 0, 140, 60)}, // TOTAL 300: full time 0.20
        {50, contagens(0, 0, 0, 0, 90, 10)}, // full time 0.10, but the row's field is blank
    });

    struct Caso
    {
        bool despesas;
        const char *esperado;
    } casos[] = {
        {true, "V;3;1872;339039;Serviços de terceiros;330,00;165,00;82,50;407,39\r\n"
               "V;1;4794;339039;Serviços de terceiros;200,00;100,00;50,00;246,90\r\n"},
        // Without the expense export neither split is written.
        {false, ""},
    };
    // The database is shared by both cases but the generator is built anew, since the expense
    // option is given when it is created.
    for (const Caso &c : casos) {
        auto g = amb.gerador(c.despesas, false, QStringLiteral("6º Bimestre"));
        const QString texto = amb.gera(*g, [&] {
            g->GERA_CSV_INFORMACOES();
            g->GERA_CSV_MATRICULAS();
            g->GERA_CSV_TEMPO_INTEGRAL();
        });
        EXPECT_EQ(texto.toStdString(), c.esperado) << "despesas " << c.despesas;
    }
}

// The annex rows, the indigenous and rural counts and the 30 full-time pupils give each writer
// something to export, so the empty text can only come from the year.
TEST(GeradorMatriculas, ExercicioAnteriorA2025NaoExportaOGrupo)
{
    AmbienteMatriculas amb(2024, QString::fromUtf8(kCatalogo) + anexoDoPeriodo());
    amb.guardaDespesas(kDespesas);
    amb.guardaMatriculas({{10, contagens(100, 0, 50, 0, 150, 30)}});
    // The screen hides and unchecks the box; the writers hold back even when it is checked.
    for (const bool informacoes : {false, true}) {
        auto g = amb.gerador(true, informacoes, QStringLiteral("2º Bimestre"));
        const QString texto = amb.gera(*g, [&] {
            g->GERA_CSV_INFORMACOES();
            g->GERA_CSV_MATRICULAS();
            g->GERA_CSV_TEMPO_INTEGRAL();
        });
        EXPECT_EQ(texto, QString()) << "informacoes " << informacoes;
    }
    // The writer must hold back before it saves its work document, not merely skip the lines.
    EXPECT_FALSE(amb.d->XML_DB_EXISTE(QStringLiteral("IMPORTAR_INFO_MERAX.XML")));
}

// No enrolment counts are stored beforehand. The writers must cope with that by leaving a document
// behind and writing no line, even though the expenses match the catalogue.
TEST(GeradorMatriculas, SemDocumentoDeMatriculasCriaComZerosENaoDivide)
{
    AmbienteMatriculas amb(2026, QString::fromUtf8(kCatalogo));
    amb.guardaDespesas(kDespesas);
    auto g = amb.gerador(true, false, QStringLiteral("1º Bimestre"));
    const QString texto = amb.gera(*g, [&] {
        g->GERA_CSV_MATRICULAS();
        g->GERA_CSV_TEMPO_INTEGRAL();
    });
    EXPECT_EQ(texto, QString());
    EXPECT_TRUE(amb.d->XML_DB_EXISTE(TDmMatriculas::kDocumento));
}

// The result is a fraction, not a number out of 100, and is compared as text so that its two
// decimals are checked too. 1/8 = 0.125 shows a half going up to 0.13. A zero or negative total
// gives 0.00 instead of a division.
TEST(GeradorMatriculas, PercentualArredondadoEZeroSemMatriculasNaModalidade)
{
    const struct
    {
        qint64 quantidade, total;
        const char *percentual;
    } casos[] = {
        {100, 300, "0.33"}, {50, 300, "0.17"}, {1, 8, "0.13"},  {300, 300, "1.00"},
        {0, 300, "0.00"},   {5, 0, "0.00"},    {5, -3, "0.00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TdmGeradorBimestral2021::PERCENTUAL_MATRICULA(c.quantidade, c.total).toString(),
                  QString::fromLatin1(c.percentual))
            << c.quantidade << "/" << c.total;
}

namespace {

// A return file whose device refuses every line, as a full disk would.
class ArquivoRecusado : public TArquivoRetorno
{
public:
    using TArquivoRetorno::TArquivoRetorno;

protected:
    // Returning false is how a failed write is reported; the test below expects it to surface as
    // ErroArquivoRetorno.
    bool grava(const QByteArray &) override { return false; }
};

} // namespace

TEST(GeradorMatriculas, FalhaDeGravacaoDasDivisoesEncerraAExecucao)
{
    AmbienteMatriculas amb(2025, QString::fromUtf8(kCatalogo));
    amb.guardaDespesas(kDespesas);
    // The counts must give a share above zero: 100/300 = 0.33 makes the writer attempt a line.
    // With no line to write, the refusing file would never be reached and nothing would be thrown.
    amb.guardaMatriculas({{10, contagens(100, 0, 0, 0, 200)}});
    auto g = amb.gerador(true, false, QStringLiteral("1º Bimestre"));
    ArquivoRecusado arquivo(amb.pasta.filePath(QStringLiteral("RETORNO.CSV")));
    g->estado().F = &arquivo;
    EXPECT_THROW(g->GERA_CSV_MATRICULAS(), ErroArquivoRetorno);
    // The generator was declared first and so outlives the local file; clearing the pointer keeps
    // it from holding the address of a destroyed object. EXPECT_THROW, unlike ASSERT_THROW, lets
    // this line run even when the check fails.
    g->estado().F = nullptr;
}
