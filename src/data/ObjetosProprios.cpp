#include "data/ObjetosProprios.h"

#include "data/FDConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

QString textoDoErro(const std::exception &e) { return QString::fromUtf8(e.what()).trimmed(); }

} // namespace

const std::vector<TObjetosProprios::Objeto> &TObjetosProprios::nivelPeriodo()
{
    // Each connection sees only the rows it wrote; they stay until it deletes them.
    static const std::vector<Objeto> objetos{
        {Objeto::Tipo::Tabela, "DESPESA_NIVEL_PERIODO", "a tabela temporária",
         "CREATE GLOBAL TEMPORARY TABLE DESPESA_NIVEL_PERIODO ("
         " FICHA INTEGER, DB INTEGER, CATEC VARCHAR(13), DOTAC NUMERIC(18,2), ALTDO NUMERIC(18,2),"
         " EMPATUAL NUMERIC(18,2), LIQATUAL NUMERIC(18,2), PAGOATUAL NUMERIC(18,2),"
         " RP_PROCESSADOS NUMERIC(18,2), RP_NAO_PROCESSADOS NUMERIC(18,2)"
         ") ON COMMIT PRESERVE ROWS"},
        // The table as the first versions made it had no entity column.
        {Objeto::Tipo::Coluna, "DESPESA_NIVEL_PERIODO", "a coluna DB da tabela temporária",
         "ALTER TABLE DESPESA_NIVEL_PERIODO ADD DB INTEGER", "DB"},
        {Objeto::Tipo::Indice, "IDX_DESPESA_NIVEL_PERIODO", "o índice",
         "CREATE INDEX IDX_DESPESA_NIVEL_PERIODO ON DESPESA_NIVEL_PERIODO (FICHA)"},
    };
    return objetos;
}

bool TObjetosProprios::existe(TFDConnection &conexao, const Objeto &objeto)
{
    QString sql;
    switch (objeto.tipo) {
    case Objeto::Tipo::Tabela:
        sql = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME");
        break;
    case Objeto::Tipo::Coluna:
        sql = QStringLiteral(
            "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :NOME AND RDB$FIELD_NAME = :COLUNA");
        break;
    case Objeto::Tipo::Indice: sql = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME"); break;
    }
    auto q = conexao.query(sql);
    q.setParam(QStringLiteral("NOME"), QString::fromLatin1(objeto.nome));
    if (objeto.tipo == Objeto::Tipo::Coluna)
        q.setParam(QStringLiteral("COLUNA"), QString::fromLatin1(objeto.coluna));
    q.exec();
    const bool achou = q.next();
    q.close();
    return achou;
}

QString TObjetosProprios::garante(TFDConnection &conexao, const std::vector<Objeto> &objetos)
{
    conexao.ensureConnected();
    std::vector<const Objeto *> faltam;
    const auto tabelaFalta = [&faltam](const char *nome) {
        return std::any_of(faltam.begin(), faltam.end(), [nome](const Objeto *o) {
            return o->tipo == Objeto::Tipo::Tabela && std::strcmp(o->nome, nome) == 0;
        });
    };
    for (const Objeto &o : objetos) {
        // A table made now has the column from its own definition.
        if (o.tipo == Objeto::Tipo::Coluna && tabelaFalta(o.nome))
            continue;
        if (!existe(conexao, o))
            faltam.push_back(&o);
    }
    if (faltam.size() > 1) {
        // All in one commit: each commit of a definition waits for the disk.
        try {
            platform::db::Transaction tr(conexao.connection());
            for (const Objeto *o : faltam)
                conexao.connection().executeImmediate(QString::fromLatin1(o->ddl), &tr);
            tr.commit();
            return {};
        } catch (const std::exception &) {
            // Made one by one below, so the message names the one that cannot be made.
        }
    }
    QString resultado;
    for (const Objeto *p : faltam) {
        const Objeto &o = *p;
        if (existe(conexao, o))
            continue;
        try {
            // DDL commits on its own, outside any transaction of the screens.
            conexao.connection().executeImmediate(QString::fromLatin1(o.ddl));
        } catch (const std::exception &e) {
            // Another connection may have made it in the meantime.
            if (existe(conexao, o))
                continue;
            resultado = QStringLiteral("Não foi possível criar ") + QString::fromUtf8(o.descricao) + QLatin1Char(' ')
                        + QString::fromLatin1(o.nome)
                        + QStringLiteral(", objeto de trabalho do módulo, no banco de dados: ") + textoDoErro(e);
            break;
        }
    }
    return resultado;
}
