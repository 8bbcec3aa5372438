/*
 * Reads the two resource parameters into lists of ticked items and writes the ticks back. The
 * linked groups travel as one text of joined keys: reading cuts it up and ticks the matching
 * groups, and saving joins the keys of the ticked ones. Own resources have no such text, as each
 * funding source keeps its own flag, updated item by item. Both saves work inside a transaction
 * that must be committed at the end.
 */
#include "relations/ParametrosRecursos.h"

#include "data/FDConnection.h"
#include "data/GravacaoCache.h"

#include <QSet>
#include <QVariant>

namespace relations {

namespace {

QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString chaveVinculo(const ItemParametro &grupo) { return grupo.texto().left(3); }

QString compoeVinculos(const QList<ItemParametro> &grupos)
{
    // Stays a null string when no group is ticked, and gravaVinculo then writes NULL instead of an
    // empty text.
    QString valor;
    for (const ItemParametro &g : grupos)
        if (g.marcado)
            valor += chaveVinculo(g);
    return valor;
}

QStringList separaVinculos(const QString &valor)
{
    QStringList chaves;
    // Only full keys are taken: "0010020" gives "001" and "002", and the last "0" is dropped
    // because 6 + 3 exceeds the length of 7.
    for (qsizetype i = 0; i + 3 <= valor.size(); i += 3)
        chaves << valor.mid(i, 3);
    return chaves;
}

void marcaVinculos(QList<ItemParametro> &grupos, const QString &valor)
{
    const QStringList lista = separaVinculos(valor);
    const QSet<QString> chaves(lista.begin(), lista.end());
    for (ItemParametro &g : grupos)
        g.marcado = chaves.contains(chaveVinculo(g));
}

QList<ItemParametro> leGruposVinculo(TFDConnection &conexao)
{
    QList<ItemParametro> grupos;
    // Grouping by code gives one item a group, however many revenue fichas use it; MIN picks one
    // name should there be several. The inner join drops codes that have no row in VINGRUPO.
    auto q = conexao.query(QStringLiteral("SELECT R.VINGRUPO, MIN(V.VINGRUPONOME) AS VINGRUPONOME"
                                          " FROM RECDIS R INNER JOIN VINGRUPO V ON (V.VINGRUPO = R.VINGRUPO)"
                                          " GROUP BY R.VINGRUPO ORDER BY R.VINGRUPO"));
    q.exec();
    while (q.next())
        grupos.append({texto(q.value(0)), texto(q.value(1)), false});
    marcaVinculos(grupos, leVinculoGravado(conexao));
    return grupos;
}

QString leVinculoGravado(TFDConnection &conexao)
{
    auto q = conexao.query(QStringLiteral("SELECT FIRST 1 MERAX_VINCULO FROM CADCLI"));
    q.exec();
    return q.next() ? texto(q.value(0)) : QString();
}

void gravaVinculo(TFDConnection &conexao, const QString &valor)
{
    data::TransacaoConexao transacao(conexao);
    // The test is for null, not for empty: an empty text that is not null goes through the
    // parameter below.
    if (valor.isNull()) {
        conexao.execSQL(QStringLiteral("UPDATE CADCLI SET MERAX_VINCULO = NULL"));
    } else {
        conexao.execSQL(QStringLiteral("UPDATE CADCLI SET MERAX_VINCULO = :VINCULO"),
                        {{QStringLiteral("VINCULO"), valor}});
    }
    transacao.commit();
}

QList<ItemParametro> leRecursosProprios(TFDConnection &conexao)
{
    // One item a code, even when the registry holds the code more than once: ticked only
    // when every row of it is an own resource.
    QList<ItemParametro> fontes;
    // MAX makes "S" win over "N" because it sorts later, and a null flag counts as "S". Rows "N"
    // and "N" give a ticked item; "N" with "S", or "N" with null, gives an unticked one.
    auto q = conexao.query(
        QStringLiteral("SELECT F.FONCODIGO, MIN(F.FONCODIGODESC) AS FONCODIGODESC,"
                       " MAX(COALESCE(F.VINCULADO, 'S')) AS VINCULADO"
                       " FROM FONCODIGO F"
                       " WHERE EXISTS (SELECT 1 FROM DESDIS D WHERE D.FONCODIGO = F.FONCODIGO AND D.FUNCAO = '12')"
                       " GROUP BY F.FONCODIGO ORDER BY F.FONCODIGO"));
    q.exec();
    while (q.next())
        fontes.append({texto(q.value(0)), texto(q.value(1)), texto(q.value(2)) == QLatin1String("N")});
    return fontes;
}

int tamanhoFonte(const QList<ItemParametro> &fontes) { return fontes.isEmpty() ? 0 : int(fontes.last().codigo.size()); }

QString codigoGravado(const ItemParametro &fonte, int tamanho) { return fonte.texto().left(tamanho); }

void gravaRecursosProprios(TFDConnection &conexao, const QList<ItemParametro> &fontes)
{
    // One length serves the whole list and comes from its last item, so the list should be passed
    // in the order it was read. When the codes share one length, the cut gives back the code
    // itself: "1500 - X" cut to 4 is "1500".
    const int tamanho = tamanhoFonte(fontes);
    data::TransacaoConexao transacao(conexao);
    for (const ItemParametro &f : fontes) {
        // The flag is the reverse of what its column name suggests: a ticked item is an own
        // resource and is stored as "N". The update reaches every row holding the code, which
        // matches how leRecursosProprios folds repeated rows.
        conexao.execSQL(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = :VINCULADO WHERE FONCODIGO = :FONCODIGO"),
                        {{QStringLiteral("VINCULADO"), f.marcado ? QStringLiteral("N") : QStringLiteral("S")},
                         {QStringLiteral("FONCODIGO"), codigoGravado(f, tamanho)}});
    }
    transacao.commit();
}

} // namespace relations
