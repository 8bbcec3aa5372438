// The built module (merax-teste) meeting an exception that reaches the event loop while no
// run's context exists, before its start-up and after its end: the exception handler shows
// it in a box, reconnects nothing (no parameter box follows), and the program goes on to
// its normal end.
#include "ModuloTeste.h"
#include "ProgramaTeste.h"

#include <gtest/gtest.h>

namespace {

// What the handler shows for the lost connection the program aid raises, as the box log
// writes it (a carriage return as a backslash and "r").
const QString kCaixaConexao
    = QStringLiteral("Atenção | FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host "
                     "\"servidor\".");
const QString kContinua = QStringLiteral("laço | continua");

class Variavel
{
public:
    Variavel(const char *nome, const QByteArray &valor)
        : m_nome(nome)
    {
        qputenv(nome, valor);
    }
    ~Variavel() { qunsetenv(m_nome); }
    Variavel(const Variavel &) = delete;
    Variavel &operator=(const Variavel &) = delete;

private:
    const char *m_nome;
};

// Answered at once (the log's answerer), and on the screen: the widget box stays until it is
// pressed, and only then does the program's loop go on.
TEST(ModuloExcecao, AntesDoInicioACaixaDoTratadorEOProgramaSegue)
{
    struct Caso
    {
        const char *nome;
        const char *naTela;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"answered at once", "0", {kCaixaConexao, kContinua}},
        {"on the screen", "1", {kCaixaConexao, QStringLiteral("resposta | OK"), kContinua}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ExecucaoPrograma r = executaPrograma({{"MERAX_TESTE_EXCECAO", QStringLiteral("antes")},
                                                    {"MERAX_TESTE_CAIXAS_NA_TELA", QLatin1String(c.naTela)}});
        ASSERT_TRUE(r.terminou) << "the program did not end";
        EXPECT_EQ(r.comoTerminou, QProcess::NormalExit);
        EXPECT_EQ(r.status, 0) << r.erro.toStdString();
        EXPECT_EQ(r.caixas.join(QLatin1Char('\n')).toStdString(), c.linhas.join(QLatin1Char('\n')).toStdString());
    }
}

// A whole run ended by "Sair", then the exception: the run's boxes, the handler's box for
// the exception, and the run's own status.
TEST(ModuloExcecao, DepoisDoFimACaixaDoTratadorEOProgramaSegue)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    ModuloTeste m;
    const Variavel depois("MERAX_TESTE_EXCECAO", "depois");
    EXPECT_EQ(m.executa(inst, {QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--db"),
                               QStringLiteral("1")}),
              0);
    const QStringList linhas = m.caixas();
    ASSERT_GE(linhas.size(), 3) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.at(linhas.size() - 3).startsWith(QStringLiteral("grupos | ")))
        << "the run came to its window: " << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.mid(linhas.size() - 2).join(QLatin1Char('\n')).toStdString(),
              QString(kCaixaConexao + QLatin1Char('\n') + kContinua).toStdString());
}

} // namespace
