// Generation of period 6 of a large exercise (2023) with the embedded engine: 20,000 expense
// fichas, 5,000 revenue fichas and 2,000,000 movement rows over the year, relations and
// catalogue in place. The installation is built once under the build folder and kept
// between runs. Prints the generation time, the floor (one plain DESPESA_NIVEL and, when
// the database has it, one RECEITA_NIVEL for the same period) and, last, "ratio: X".
#include "data/Dm.h"
#include "generation/ArquivoRetorno.h"
#include "generation/GeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

const int kAno = 2023;
const int kFichasDespesa = 20000;
const int kFichasReceita = 5000;
const int kMovimentos = 2000000;

QString raiz() { return QStringLiteral(MERAX_BENCH_DIR "/"); }
QString instalacao() { return raiz() + QStringLiteral("ZOLV_8/"); }
QString bancoExercicio() { return instalacao() + QStringLiteral("ARQ%1/ZOLV%1.FDB").arg(kAno); }

platform::db::ConnectionParams parametros(const QString &banco)
{
    platform::db::ConnectionParams p;
    p.database = banco;
    return p;
}

void executa(platform::db::Connection &c, const QString &sql)
{
    platform::db::Query q(c, sql);
    q.exec();
    q.close();
}

// The fichas: one in three is an education ficha, spread over the subfunctions, kinds
// of teaching and funding kinds the sheets use; the rest are other functions.
void povoa(platform::db::Connection &c)
{
    executa(c, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250)"));
    executa(c, QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA) "
                              "VALUES (1, 1, 'SP', '%1', '18.244.276/0001-80', 'PREFEITURA', 'CIDADE', 'S', 1)")
                      .arg(kAno));
    executa(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 60) DO BEGIN "
        "  INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
        "  VALUES (:I, 1, 'EF', '361', 'campo ' || :I, CAST(1000 + :I * 7 AS VARCHAR(5))); "
        "  I = I + 1; END "
        "I = 1; "
        "WHILE (I <= 300) DO BEGIN "
        "  INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CONTA_MERAX) VALUES (:I, 'C' || LPAD(:I, 6, '0'), "
        "  'Categoria ' || :I, '339' || LPAD(:I * 13, 8, '0')); "
        "  I = I + 1; END "
        "END"));
    executa(c, QStringLiteral(
        "EXECUTE BLOCK AS "
        "DECLARE I INTEGER = 1; DECLARE K INTEGER; DECLARE SF VARCHAR(3); DECLARE TZ VARCHAR(2); "
        "DECLARE FONTE VARCHAR(10); DECLARE COMP VARCHAR(10); "
        "BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  K = MOD(I, 3); "
        "  SF = DECODE(MOD(I / 3, 12), 0, '122', 1, '306', 2, '361', 3, '365', 4, '367', 5, '368', 6, '782', "
        "              7, '272', 8, '366', 9, '123', 10, '573', '843'); "
        "  TZ = DECODE(MOD(I / 7, 4), 0, 'EF', 1, 'CR', 2, 'PE', 'EF'); "
        "  FONTE = DECODE(MOD(I / 5, 5), 0, '1.500.0000', 1, '1.540.0000', 2, '1.540.0000', 3, '1.552.0000', "
        "                 '1.550.0000'); "
        "  COMP = DECODE(MOD(I / 5, 5), 0, '1001', 1, '1070', 2, '0', NULL); "
        "  INSERT INTO DESDIS (PK_DESDIS, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CFPRO, CATEC, TIPO_ZOLV, EXTRA, "
        "    FONTE_STN, COMPFR_STN, DOTAC, MERAX_ID) "
        "  VALUES (:I, :I, 1 + MOD(:I, 2), IIF(:K = 0, '12', '04'), IIF(:K = 0, :SF, '122'), "
        "    IIF(:K = 0, '12.' || :SF || '.001', '04.122.001'), 'C' || LPAD(1 + MOD(:I, 300), 6, '0'), :TZ, "
        "    IIF(MOD(:I, 97) = 0, 'S', 'N'), :FONTE, :COMP, 1000 + MOD(:I, 1000), "
        "    IIF(MOD(:I, 11) = 0, NULL, 1 + MOD(:I, 60))); "
        "  INSERT INTO DESALD (PK_DESALD, FICHA, VALOR, DTLAN) VALUES (:I, :I, 10.5, "
        "    DATEADD(MOD(:I, 360) DAY TO DATE '%2-01-01')); "
        "  I = I + 1; END "
        "END")
                      .arg(kFichasDespesa)
                      .arg(kAno));
    executa(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO DESMOV (PK_DESMOV, FICHA, DATA, TIPO, VALOR) VALUES (:I, 1 + MOD(:I, %2), "
        "    DATEADD(MOD(:I * 7, 365) DAY TO DATE '%3-01-01'), "
        "    DECODE(MOD(:I, 4), 0, 'E', 1, 'L', 2, 'P', 'R'), IIF(MOD(:I, 53) = 0, -1.25, 2.75)); "
        "  I = I + 1; END "
        "END")
                      .arg(kMovimentos)
                      .arg(kFichasDespesa)
                      .arg(kAno));
    executa(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX) VALUES (:I, :I, "
        "    '1112' || LPAD(:I, 8, '0'), 1, 'N', '1112' || LPAD(MOD(:I, 400), 7, '0')); "
        "  INSERT INTO RECEIT (PK_RECEIT, FICHA, DTLAN, VAREC) VALUES (:I, :I, "
        "    DATEADD(MOD(:I, 360) DAY TO DATE '%2-01-01'), 100); "
        "  I = I + 1; END "
        "END")
                      .arg(kFichasReceita)
                      .arg(kAno));
}

void escreveArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// The installation: ZOLV.INI, both databases and the expense code list.
void preparaInstalacao()
{
    const QString marca = raiz() + QStringLiteral("PRONTO");
    const QString modelos = QStringLiteral(MERAX_DB_TEMPLATE_DIR "/");
    // Kept between runs unless the schema changed since it was built.
    if (QFile::exists(marca) && QFile::exists(bancoExercicio())
        && QFileInfo(marca).lastModified() > QFileInfo(modelos + QStringLiteral("exercise.fdb")).lastModified())
        return;
    std::printf("building the synthetic exercise (kept for later runs) ...\n");
    std::fflush(stdout);
    QDir(raiz()).removeRecursively();
    QDir().mkpath(raiz() + QStringLiteral("bin"));
    QDir().mkpath(instalacao() + QStringLiteral("ARQ%1").arg(kAno));
    QDir().mkpath(instalacao() + QStringLiteral("PRAXEL"));
    if (!QFile::copy(modelos + QStringLiteral("exercise.fdb"), bancoExercicio())
        || !QFile::copy(modelos + QStringLiteral("reference.fdb"), instalacao() + QStringLiteral("PRAXEL/TCE_PCASP.FDB")))
        throw std::runtime_error("database templates missing: build the project first");
    QFile::setPermissions(bancoExercicio(), QFile::ReadOwner | QFile::WriteOwner);

    QByteArray lista = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                       "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                       "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
                       "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
                       "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
                       "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
                       "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int i = 1; i <= 280; ++i)
        lista += "<ROW TIPO=\"V\" CODIGO_INSTITU=\"1\" CODIGO_PLANILHA=\"1\" CODIGO=\"339"
                 + QByteArray::number(i * 13).rightJustified(8, '0') + "\" DESCRICAO=\"D\"/>";
    escreveArquivo(instalacao() + QStringLiteral("PRAXEL/MERAX_DESPESA_2023.XML"), lista + "</ROWDATA></DATAPACKET>");
    QByteArray receita = lista.left(lista.indexOf("<ROWDATA>") + 9);
    for (int i = 0; i < 380; ++i)
        receita += "<ROW TIPO=\"V\" CODIGO_INSTITU=\"1\" CODIGO_PLANILHA=\"1\" CODIGO=\"1112"
                   + QByteArray::number(i).rightJustified(7, '0') + "\" DESCRICAO=\"R\"/>";
    escreveArquivo(instalacao() + QStringLiteral("PRAXEL/MERAX_RECEITA_2023.XML"), receita + "</ROWDATA></DATAPACKET>");

    platform::db::Connection c(parametros(bancoExercicio()));
    c.open();
    povoa(c);
    c.close();
    escreveArquivo(marca, "ok\n");
}

void escreveIni()
{
    const QString texto = QStringLiteral("[ZOLV]\r\nAno=%1\r\nServidor=\r\nSO_Servidor=LINUX\r\n"
                                         "Caminho_Base_Dados=%2\r\nDiretorio_Servidor=%2\r\n"
                                         "Caminho_Base_Dados_PRAXEL=%2\r\nTERMINAL_SERVICES=N\r\n")
                              .arg(kAno)
                              .arg(instalacao());
    escreveArquivo(raiz() + QStringLiteral("bin/ZOLV.INI"), platform::toWin1252(texto));
    qputenv("MERAX_PROGRAM_DIR", (raiz() + QStringLiteral("bin/")).toLocal8Bit());
}

std::shared_ptr<IPCASP> criaEngine(Tdm &dm, const QString &estado, const QString &exercicio, int db)
{
    dm.Conexao.ensureConnected();
    dm.ConexaoPCASP.ensureConnected();
    return TPCASP::Create(estado, exercicio,
                          std::make_shared<TPCASPDataZOLV>(&dm.Conexao.connection(), &dm.ConexaoPCASP.connection()),
                          db);
}

// The screen verbs with the time each status line opened, to show where a run spends it.
class TelaCronometrada : public TTelaMemoria
{
public:
    QElapsedTimer relogio;
    QList<QPair<QString, qint64>> inicios;
    int adicionaStatus(QObject *lista, const QString &arquivo, int imagem) override
    {
        inicios.append({arquivo, relogio.elapsed()});
        return TTelaMemoria::adicionaStatus(lista, arquivo, imagem);
    }
};

bool temProcedimento(TFDConnection &c, const char *nome)
{
    auto q = c.query(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N"));
    q.setParam(QStringLiteral("N"), QString::fromLatin1(nome));
    q.exec();
    const bool tem = q.next() && q.asInt(0) > 0;
    q.close();
    return tem;
}

// Reads every row of a procedure call: the floor a run cannot go under.
double piso(TFDConnection &c, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    auto q = c.query(sql);
    q.setParam(QStringLiteral("DATAINI"), QDate(kAno, 1, 1));
    q.setParam(QStringLiteral("DATAFIM"), QDate(kAno, 12, 31));
    q.exec();
    qint64 linhas = 0;
    while (q.next())
        ++linhas;
    q.close();
    std::printf("  %s: %lld rows\n", qPrintable(sql.section(QLatin1Char('('), 0, 0).section(QLatin1Char(' '), -1)),
                linhas);
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        preparaInstalacao();
        escreveIni();

        platform::ui::ScriptedInteraction ui;
        ui.setUnexpectedHandler([](const QString &o) { std::printf("  (box answered: %s)\n", qPrintable(o.left(80))); });
        platform::ui::setCurrent(&ui);

        TContexto ctx;
        ctx.fabricaPCASP = criaEngine;
        Tdm d(ctx);
        TelaCronometrada tela;
        QObject chDespesas, chReceitas, chInformacoes, chImprimir, cboReferencia, edCaminho, edEmpresa, lblGerando,
            lstStatus, gParte, gTodos;
        const QString saida = raiz() + QStringLiteral("MERAX_BENCH.CSV");
        tela.defineMarcado(&chDespesas, true);
        tela.defineMarcado(&chReceitas, true);
        tela.defineMarcado(&chInformacoes, false);
        tela.defineMarcado(&chImprimir, false);
        tela.defineCombo(&cboReferencia, 5, QStringLiteral("6º Bimestre (Novembro - Dezembro)"));
        tela.defineEdit(&edCaminho, saida);
        tela.defineEdit(&edEmpresa, QString());
        tela.defineLabel(&lblGerando);
        tela.defineStatus(&lstStatus);
        tela.defineGauge(&gParte);
        tela.defineGauge(&gTodos);
        TdmGeradorBimestral2021 g(ctx, tela);
        g.tela.chDespesas = &chDespesas;
        g.tela.chReceitas = &chReceitas;
        g.tela.chInformacoes = &chInformacoes;
        g.tela.chImprimir = &chImprimir;
        g.tela.cboReferencia = &cboReferencia;
        g.tela.edCaminho = &edCaminho;
        g.tela.edEmpresa = &edEmpresa;
        g.tela.lblGerando = &lblGerando;
        g.tela.lstStatus = &lstStatus;
        g.tela.Gparte = &gParte;
        g.tela.Gtodos = &gTodos;

        // The floor, read first so the generation does not profit from a warm cache alone.
        const double tPisoDespesa = piso(d.Conexao, QStringLiteral("SELECT * FROM DESPESA_NIVEL(:DATAINI, :DATAFIM)"));
        double tPiso = tPisoDespesa;
        if (temProcedimento(d.Conexao, "RECEITA_NIVEL"))
            tPiso += piso(d.Conexao, QStringLiteral("SELECT * FROM RECEITA_NIVEL(:DATAINI, :DATAFIM)"));
        else
            std::printf("  RECEITA_NIVEL: not in this database (floor is the expense levels only)\n");

        QElapsedTimer t;
        t.start();
        tela.relogio.start();
        const bool gerado = g.GERA_ARQUIVO();
        const double tGeracao = t.elapsed() / 1000.0;
        if (!gerado)
            throw std::runtime_error("the generation was refused (see the boxes above)");
        const auto linhas = tela.linhasStatus(&lstStatus);
        for (int i = 0; i < tela.inicios.size(); ++i) {
            const qint64 fim = i + 1 < tela.inicios.size() ? tela.inicios[i + 1].second : qint64(tGeracao * 1000);
            std::printf("  %-75s %8.3f s  %s\n", qPrintable(tela.inicios[i].first),
                        (fim - tela.inicios[i].second) / 1000.0,
                        i < linhas.size() ? qPrintable(linhas[i].ocorrencia) : "");
        }

        // The expense writer alone against its own floor (the revenue writer is timed above).
        {
            TArquivoRetorno arquivo(raiz() + QStringLiteral("MERAX_BENCH_DESPESA.CSV"));
            g.estado().F = &arquivo;
            QElapsedTimer td;
            td.start();
            g.GERA_CSV_DESPESA();
            const double tDespesa = td.elapsed() / 1000.0;
            g.estado().F = nullptr;
            std::printf("expense writer: %.3f s, DESPESA_NIVEL: %.3f s, expense ratio: %.2f\n", tDespesa,
                        tPisoDespesa, tPisoDespesa > 0 ? tDespesa / tPisoDespesa : 0.0);
        }
        std::printf("generation: %.3f s\n", tGeracao);
        std::printf("floor: %.3f s\n", tPiso);
        std::printf("ratio: %.2f\n", tPiso > 0 ? tGeracao / tPiso : 0.0);
        platform::ui::setCurrent(nullptr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_generation: %s\n", e.what());
        return 1;
    }
    return 0;
}
