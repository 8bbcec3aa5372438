// Every program that links platform answers the engine's probes for ICU itself (its dlopen,
// platform/db/BuscaIcu.cpp): a name no library folder holds fails at once with the loader's
// own message, the installed ICU and every other library load as the loader finds them.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// The installed ICU's library names in the system folder (libicuuc.so.72, ...).
QStringList icuInstalado()
{
    return QDir(QStringLiteral("/usr/lib/x86_64-linux-gnu"))
        .entryList({QStringLiteral("libicuuc.so.*")}, QDir::Files | QDir::System, QDir::Name);
}

} // namespace

TEST(BuscaIcu, AnIcuNameNotInstalledFailsWithTheLoadersMessageTheInstalledOneLoads)
{
    for (const char *nome : {"libicuuc.so.4_2", "libicui18n.so.52", "libicuuc.so.6"}) {
        SCOPED_TRACE(nome);
        dlerror();
        EXPECT_EQ(dlopen(nome, RTLD_LAZY), nullptr);
        const char *erro = dlerror();
        ASSERT_NE(erro, nullptr);
        EXPECT_NE(std::strstr(erro, nome), nullptr) << erro;
        EXPECT_NE(std::strstr(erro, "No such file or directory"), nullptr) << erro;
    }
    const QStringList instalado = icuInstalado();
    ASSERT_FALSE(instalado.isEmpty()) << "no ICU in /usr/lib/x86_64-linux-gnu";
    for (const QString &nome : instalado) {
        SCOPED_TRACE(qPrintable(nome));
        void *h = dlopen(QFile::encodeName(nome).constData(), RTLD_LAZY);
        EXPECT_NE(h, nullptr) << dlerror();
        if (h)
            dlclose(h);
    }
    // Any other library goes to the loader unchanged.
    void *m = dlopen("libm.so.6", RTLD_LAZY);
    EXPECT_NE(m, nullptr);
    if (m)
        dlclose(m);
    EXPECT_EQ(dlopen("libsemnome-nenhum.so.1", RTLD_LAZY), nullptr);
}
