#include "data/Configuracao.h"

#include "platform/db/Connection.h"

bool TestaConexaoBanco(const QString &caminho)
{
    try {
        platform::db::Connection conexao(core::parametrosConexao(caminho));
        conexao.open();
        conexao.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TestaConexaoCaminho(const QString &arquivo, const QString &codigo)
{
    // The database counterpart of a data-folder code: its first "D" becomes "B".
    QString banco = codigo;
    const qsizetype d = banco.indexOf(QLatin1Char('D'));
    if (d >= 0)
        banco[d] = QLatin1Char('B');
    return TestaConexaoBanco(RetornaCaminho(banco) + arquivo);
}
