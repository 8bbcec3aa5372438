// The code-list reader: any file loads or is refused with ErroListaMerax; a loaded list
// finds each of its codes.
#include "Alvo.h"

#include "relations/ListaMerax.h"

#include <QFile>

QString pastaDoAlvo();

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("MERAX_LISTA_MAX_MB", "32");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the layout, the rest is the file.
    const LayoutListaMerax layout = data[0] & 1 ? LayoutListaMerax::Ate2020 : LayoutListaMerax::Desde2021;
    const QString nome = QStringLiteral("MERAX_RECEITA_2023.XML");
    {
        QFile f(pastaDoAlvo() + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            falhaAlvo("cannot write the input file");
        f.write(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
    }
    TListaMerax lista;
    try {
        lista.carrega(pastaDoAlvo(), nome, layout);
    } catch (const ErroListaMerax &) {
        ALVO_EXIGE(!lista.carregada());
        return 0;
    }
    ALVO_EXIGE(lista.carregada());
    const QStringList codigos = lista.codigosComPrefixo(QString());
    ALVO_EXIGE(codigos.size() == lista.quantidade());
    for (const QString &c : codigos.mid(0, 16)) {
        ALVO_EXIGE(lista.contem(c));
        ALVO_EXIGE(lista.codigosComPrefixo(c).contains(c));
        ALVO_EXIGE(c.isEmpty() || lista.maiorPrefixo(c) == c);
        lista.descricao(c);
        lista.selecionavel(c);
    }
    return 0;
}
