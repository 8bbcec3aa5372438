#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/DmExer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void acrescentaIni(InstalacaoTeste &inst, const QString &linha)
{
    QFile f(inst.pastaPrograma + QStringLiteral("ZOLV.INI"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(linha.toLatin1() + "\r\n");
}

// Exercise folders beside the installation's own ARQ2024, with entries that do not count.
void criaPastas(const InstalacaoTeste &inst)
{
    const QString raiz = inst.exercicio.installRoot();
    for (const char *nome : {"ARQ2022", "arq2021", "ARQ2023", ".ARQ2010", "DADOS"})
        QDir().mkpath(raiz + QString::fromLatin1(nome));
    QFile zip(raiz + QStringLiteral("ARQ2023.ZIP"));
    zip.open(QIODevice::WriteOnly);
    zip.write("x");
}

} // namespace

TEST(TdmExer, GetBarraFechaAPastaComOSeparadorDela)
{
    const struct
    {
        const char *entrada, *esperado;
    } casos[] = {
        {"C:\\DADOS", "C:\\DADOS\\"},
        {"  srv/dados  ", "srv/dados/"},
        {"D:\\X\\", "D:\\X\\"},
        {"/dados/", "/dados/"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TdmExer::getBarra(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.esperado)) << c.entrada;
}

// Without a shared exercise database the list comes from the folders: ARQ2023.ZIP and
// hidden entries do not count, "arq2021" does; EXER.FDB is never made.
TEST(TdmExer, SemBaseCompartilhadaListaAsPastasDosExercicios)
{
    InstalacaoTeste inst;
    criaPastas(inst);
    TContexto ctx;
    ScriptedUi ui{ctx};
    TdmExer exer(ctx);
    const QString raiz = inst.exercicio.installRoot();

    QStringList anos;
    exer.DirReList(raiz + QStringLiteral("ARQ*"), anos, false);
    EXPECT_EQ(anos, (QStringList{u"2021"_s, u"2022"_s, u"2023"_s}));
    exer.DirReList(raiz + QStringLiteral("*"), anos, true);
    EXPECT_EQ(anos, (QStringList{u"2021"_s, u"2022"_s, u"2023"_s, u"2024"_s}));

    EXPECT_FALSE(exer.conexaoOK);
    EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("EXER.FDB")));
    EXPECT_FALSE(exer.salvaNoBancoEXER(QStringLiteral("2020"), false));
    EXPECT_TRUE(ui.calls().isEmpty());
}

// With the shared exercise database it is created on first use, with its domain and
// table; the years recorded there win over the folders.
TEST(TdmExer, CriaEXERNoPrimeiroUsoELeOsAnosDela)
{
    InstalacaoTeste inst;
    criaPastas(inst);
    acrescentaIni(inst, QStringLiteral("SEM_COMPARTILHAMENTO_REDE=S"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    const QString raiz = inst.exercicio.installRoot();
    ASSERT_FALSE(QFile::exists(raiz + QStringLiteral("EXER.FDB")));
    {
        TdmExer exer(ctx);
        QStringList anos;
        // Empty exercise database: the folders give the list.
        exer.DirReList(raiz + QStringLiteral("ARQ*"), anos, false);
        ASSERT_TRUE(exer.conexaoOK);
        EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("EXER.FDB")));
        EXPECT_EQ(anos, (QStringList{u"2021"_s, u"2022"_s, u"2023"_s}));

        auto dominio = exer.conEXER.query(QStringLiteral(
            "SELECT F.RDB$FIELD_LENGTH, C.RDB$CHARACTER_SET_NAME, L.RDB$COLLATION_NAME FROM RDB$FIELDS F "
            "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "JOIN RDB$COLLATIONS L ON L.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "AND L.RDB$COLLATION_ID = F.RDB$COLLATION_ID WHERE F.RDB$FIELD_NAME = 'V4'"));
        dominio.exec();
        ASSERT_TRUE(dominio.next());
        EXPECT_EQ(dominio.asString(1).trimmed(), u"WIN1252"_s);
        EXPECT_EQ(dominio.asString(2).trimmed(), u"WIN_PTBR"_s);
        dominio.close();

        EXPECT_TRUE(exer.salvaNoBancoEXER(QStringLiteral(" 2019 "), false));
        EXPECT_TRUE(exer.salvaNoBancoEXER(QStringLiteral("2019"), false)); // already there: no duplicate
        EXPECT_TRUE(exer.salvaNoBancoEXER(QStringLiteral("2024"), false));
        exer.DirReList(raiz + QStringLiteral("ARQ*"), anos, false);
        EXPECT_EQ(anos, (QStringList{u"2019"_s}));
        exer.DirReList(raiz + QStringLiteral("ARQ*"), anos, true);
        EXPECT_EQ(anos, (QStringList{u"2019"_s, u"2024"_s}));

        // Only the current exercise left there: the folders give the list again.
        EXPECT_TRUE(exer.salvaNoBancoEXER(QStringLiteral("2019"), true));
        exer.DirReList(raiz + QStringLiteral("ARQ*"), anos, false);
        EXPECT_EQ(anos, (QStringList{u"2021"_s, u"2022"_s, u"2023"_s}));
    }
    // A second data module opens the database made by the first.
    TdmExer outro(ctx);
    outro.conexaoEXER();
    EXPECT_TRUE(outro.conexaoOK);
    QStringList anos;
    outro.DirReList(raiz + QStringLiteral("ARQ*"), anos, true);
    EXPECT_EQ(anos, (QStringList{u"2024"_s}));
    EXPECT_TRUE(ui.calls().isEmpty());
}

TEST(TdmExer, TextosDeErroMascaramAsCredenciais)
{
    platform::db::ConnectionParams p;
    p.password = QStringLiteral("s3gr3d0");
    const QString texto = mascaraCredenciais(
        QStringLiteral("CREATE DATABASE 'x.fdb' USER 'SYSDBA' PASSWORD 'o''utra' falhou; Password=s3gr3d0; "
                       "login s3gr3d0 recusado"),
        p);
    EXPECT_FALSE(texto.contains(QStringLiteral("s3gr3d0")));
    EXPECT_FALSE(texto.contains(QStringLiteral("utra")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PASSWORD '****'")));
    EXPECT_TRUE(texto.contains(QStringLiteral("USER 'SYSDBA'")));
}
