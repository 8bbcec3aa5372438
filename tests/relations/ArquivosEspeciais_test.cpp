// Every reader of the files users hand the module, given a FIFO no one writes to or a device
// that never ends where a file is expected: each answers at once with its own message, which
// names the file (a FIFO used to hold the module for good).
#include "data/ArquivoIni.h"
#include "data/Exception.h"
#include "data/LeituraLimitada.h"
#include "platform/IniError.h"
#include "platform/cds/PacketError.h"
#include "platform/dataset/DataSet.h"
#include "relations/ArquivoRelacao2021.h"
#include "relations/ConversorPlano.h"
#include "relations/ListaMerax.h"

#include "SemTravar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the reader raised, as the user reads it; "<lido>" when it read something.
using Leitor = std::function<QString(const QString &)>;

template <class Erro> QString mensagemDe(const std::function<void()> &leitura)
{
    try {
        leitura();
    } catch (const Erro &e) {
        return e.message();
    }
    return u"<lido>"_s;
}

} // namespace

TEST(ArquivosEspeciais, EachReaderRefusesAFifoOrADeviceAtOnceNamingIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"MERAX_DESPESA_2024.XML"_s);
    ASSERT_TRUE(criaFifo(fifo));
    const struct
    {
        const char *leitor;
        Leitor le;
        const char *mensagem; // %1: the path
    } casos[] = {
        {"lista de códigos",
         [](const QString &p) { return mensagemDe<ErroListaMerax>([&] { TListaMerax::leArquivo(p); }); },
         "Não foi possível ler a lista de códigos MERAX \"%1\": não é um arquivo comum"},
        {"arquivo de relacionamento",
         [](const QString &p) { return mensagemDe<data::Exception>([&] { relations::leArquivoRelacao(p); }); },
         "Não foi possível ler o arquivo de relacionamento \"%1\": não é um arquivo comum"},
        {"plano a converter",
         [](const QString &p) {
             return mensagemDe<ErroPlano>([&] { conversorplano::leArquivo(TipoPlano::Receita, p); });
         },
         "Erro ao importar arquivo.\rNão foi possível ler o plano \"%1\": não é um arquivo comum"},
        {"leitura limitada",
         [](const QString &p) {
             return mensagemDe<platform::FileError>([&] { data::leArquivoLimitado(p, u"o layout"_s, u"um layout"_s); });
         },
         "Não foi possível ler o layout \"%1\": não é um arquivo comum"},
        {"pacote de dados",
         [](const QString &p) {
             return mensagemDe<platform::cds::PacketError>([&] {
                 platform::DataSet ds;
                 ds.loadFromFile(p);
             });
         },
         "Não foi possível abrir o arquivo \"%1\": não é um arquivo comum"},
        {"chave de INI",
         [](const QString &p) {
             return mensagemDe<platform::IniError>(
                 [&] { data::lerChaveIni(p, u"INSTALACAO"_s, u"TamanhoMaximoListaMB"_s, u"32"_s); });
         },
         "Não foi possível ler o arquivo de configuração \"%1\": não é um arquivo comum."},
    };
    for (const auto &c : casos) {
        for (const QString &caminho : {fifo, u"/dev/zero"_s}) {
            SCOPED_TRACE(std::string(c.leitor) + " " + caminho.toStdString());
            QString mensagem;
            semTravar([&] { mensagem = c.le(caminho); }, fifo);
            EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem).arg(caminho));
        }
    }
}
