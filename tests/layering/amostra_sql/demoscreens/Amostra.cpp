// A screen's source for the SQL probe's own check: only the statement below may be found.
// SELECT * FROM CADCLI in a comment is not a literal.
/* "DELETE FROM DESDIS" in a block comment neither. */
#include <QString>

QString titulo() { return QStringLiteral("Selecione uma Categoria da Despesa Analítica!"); }

QChar aspas() { return QLatin1Char('"'); }

QString consulta()
{
    return QStringLiteral("select FICHA, CONTA_MERAX"
                          " from RECDIS order by FICHA");
}
