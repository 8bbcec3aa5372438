#pragma once
// A local installation of the suite for one test: the exercise database (and, unless
// told otherwise, the reference database) in the suite's folder layout, ZOLV.INI in a
// program folder of its own, and the program folder pointed at it. The ending routine it
// installs on a context (instala) records the status instead of ending the test process.
#include "TestDatabase.h"

#include "data/Contexto.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>

#include <optional>

class InstalacaoTeste
{
public:
    explicit InstalacaoTeste(int ano = 2024, bool comReferencia = true)
        : exercicio(TestDatabase::exercise(TestDatabase::exercisePath(ano)))
    {
        if (comReferencia)
            referencia = exercicio.referenceBeside(TestDatabase::referencePath());
        pastaPrograma = exercicio.folder() + QStringLiteral("/bin/");
        QDir().mkpath(pastaPrograma);
        escreveIni(ano);
        m_anterior = qgetenv("MERAX_PROGRAM_DIR");
        qputenv("MERAX_PROGRAM_DIR", pastaPrograma.toLocal8Bit());
    }
    ~InstalacaoTeste()
    {
        if (m_servidor) {
            qunsetenv("MERAX_DB_USER");
            qunsetenv("MERAX_DB_PASSWORD");
        }
        if (m_anterior.isEmpty())
            qunsetenv("MERAX_PROGRAM_DIR");
        else
            qputenv("MERAX_PROGRAM_DIR", m_anterior);
    }
    InstalacaoTeste(const InstalacaoTeste &) = delete;
    InstalacaoTeste &operator=(const InstalacaoTeste &) = delete;

    // `servidor` empty: local mode (the embedded engine).
    void escreveIni(int ano, const QString &servidor = QString())
    {
        const QString raiz = exercicio.installRoot();
        const QString texto = QStringLiteral("[ZOLV]\r\nAno=%1\r\nServidor=%3\r\nSO_Servidor=LINUX\r\n"
                                             "Caminho_Base_Dados=%2\r\nDiretorio_Servidor=%2\r\n"
                                             "Caminho_Base_Dados_PRAXEL=%2\r\nTERMINAL_SERVICES=N\r\n")
                                  .arg(ano)
                                  .arg(raiz, servidor);
        QFile f(pastaPrograma + QStringLiteral("ZOLV.INI"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(platform::toWin1252(texto));
    }

    // From here on the installation is in server mode on `servidor` ("host/port"), whose
    // SYSDBA password is `senha` (the data modules made after this connect there).
    void usaServidor(int ano, const QString &servidor, const QString &senha)
    {
        escreveIni(ano, servidor);
        qputenv("MERAX_DB_USER", "SYSDBA");
        qputenv("MERAX_DB_PASSWORD", senha.toLocal8Bit());
        m_servidor = true;
    }

    // The next exercise beside this one.
    TestDatabase exercicioSeguinte(int ano) const { return exercicio.exerciseBeside(TestDatabase::exercisePath(ano)); }

    // The context's ending routine records the status here (and the end then raises
    // EFimPrograma) instead of ending the test process.
    TContexto &instala(TContexto &ctx)
    {
        ctx.rotinaFim = [this](int s) { status = s; };
        return ctx;
    }

    TestDatabase exercicio;
    std::optional<TestDatabase> referencia;
    QString pastaPrograma;
    std::optional<int> status; // set when the program asked to end

private:
    QByteArray m_anterior;
    bool m_servidor = false;
};
