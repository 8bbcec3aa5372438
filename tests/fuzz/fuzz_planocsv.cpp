// The plan converter's reader: any bytes are read or refused with ErroPlano; every row read
// fits the code-list document and comes back unchanged through the code-list reader's packet.
#include "Alvo.h"

#include "relations/ConversorPlano.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the plan kind, the rest is the file.
    const TipoPlano tipo = data[0] & 1 ? TipoPlano::Despesa : TipoPlano::Receita;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    PlanoImportado p;
    try {
        p = conversorplano::leTexto(tipo, bytes);
    } catch (const ErroPlano &e) {
        ALVO_EXIGE(e.message().startsWith(QStringLiteral("Erro ao importar arquivo.\r")));
        return 0;
    }
    ALVO_EXIGE(p.linhas.size() <= p.linhasLidas);
    for (const LinhaPlano &l : std::as_const(p.linhas)) {
        ALVO_EXIGE(l.tipo == QLatin1String("V"));
        ALVO_EXIGE(!l.codigo.isEmpty() && l.codigo.size() <= conversorplano::kLarguraCodigo);
        ALVO_EXIGE(l.descricao.size() <= conversorplano::kLarguraDescricao);
        ALVO_EXIGE(tipo == TipoPlano::Receita || l.codigoPlanilha == 1);
    }
    const platform::cds::DataPacket pacote = conversorplano::pacote(p.linhas);
    const platform::cds::DataPacket lido = platform::cds::DataPacket::read(pacote.write());
    ALVO_EXIGE(lido.rows.size() == p.linhas.size());
    for (qsizetype i = 0; i < lido.rows.size(); ++i) {
        const auto &r = lido.rows.at(i);
        const LinhaPlano &l = p.linhas.at(i);
        ALVO_EXIGE(r.at(lido.indexOf(QStringLiteral("CODIGO"))).toString() == l.codigo);
        ALVO_EXIGE(r.at(lido.indexOf(QStringLiteral("CODIGO_INSTITU"))).toInt() == l.codigoInstitu);
        const QVariant d = r.at(lido.indexOf(QStringLiteral("DESCRICAO")));
        ALVO_EXIGE(d.toString() == l.descricao || (l.descricao.isEmpty() && d.isNull()));
    }
    return 0;
}
