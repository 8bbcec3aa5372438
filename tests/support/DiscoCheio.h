#pragma once
// A folder on a small file system of its own with no room left, for the tests of what a
// full disk does to a write: a 64 KB tmpfs mounted over a temporary folder (root only; a
// test that cannot mount skips, and tests/expected-skips lists it as not-root), then
// filled by a file outside the folder the test writes in. The files a test puts there
// before enche() keep their bytes.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

class DiscoCheio
{
public:
    DiscoCheio()
        : DiscoCheio(0)
    { }
    // With room for no more than `arquivos` files and folders in all (0: no such cap), so
    // that esgotaArquivos() can leave the folder taking no new file.
    explicit DiscoCheio(int arquivos)
    {
        const QByteArray ponto = QFile::encodeName(m_raiz.path());
        QByteArray opcoes = "size=64k,mode=0777";
        if (arquivos > 0)
            opcoes += ",nr_inodes=" + QByteArray::number(arquivos);
        m_montado = m_raiz.isValid() && ::mount("tmpfs", ponto.constData(), "tmpfs", 0, opcoes.constData()) == 0;
        if (m_montado)
            QDir(m_raiz.path()).mkdir(QStringLiteral("trabalho"));
    }
    ~DiscoCheio()
    {
        if (m_montado)
            ::umount2(QFile::encodeName(m_raiz.path()).constData(), MNT_DETACH);
    }
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;

    // False without the right to mount: the test then skips (GTEST_SKIP) as not-root.
    bool montado() const { return m_montado; }
    // The folder to write in.
    QString pasta() const { return m_raiz.path() + QStringLiteral("/trabalho"); }
    QString caminho(const QString &nome) const { return pasta() + QLatin1Char('/') + nome; }

    // Takes every byte that is left.
    void enche() const
    {
        QFile f(m_raiz.path() + QStringLiteral("/enchimento"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray bloco(4096, 'x');
        while (f.write(bloco) == bloco.size() && f.flush()) { }
        // What a partial block left: one byte at a time.
        while (f.write("x", 1) == 1 && f.flush()) { }
    }
    // Takes every file that is left (empty files outside the folder): no new file can be
    // made, while the files there can still be written.
    void esgotaArquivos()
    {
        while (m_vazios < 100000) {
            QFile f(m_raiz.path() + QStringLiteral("/vazio-%1").arg(m_vazios));
            if (!f.open(QIODevice::WriteOnly))
                return;
            ++m_vazios;
        }
    }
    // Gives the room back (for what the test writes after the write under test).
    void esvazia() const { QFile::remove(m_raiz.path() + QStringLiteral("/enchimento")); }

    // Everything in the folder, sorted (a temporary left behind shows here).
    QStringList conteudo() const
    {
        return QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private:
    QTemporaryDir m_raiz;
    bool m_montado = false;
    int m_vazios = 0;
};

#define EXIGE_DISCO_CHEIO(d)                                                                                           \
    do {                                                                                                               \
        if (!(d).montado())                                                                                            \
            GTEST_SKIP() << "needs the right to mount a small file system (root)";                                     \
    } while (0)
