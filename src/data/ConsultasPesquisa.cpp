/*
 * Builds the SQL of the look-up dialogs and the print-log viewer, and reads two single values
 * directly. The fixed lists come back as plain text. The searches return a ConsultaPesquisa, whose
 * text and bound values are filled side by side so that each placeholder added has its value in
 * the map. The entity filter is spliced in as text, and its caller picks WHERE or AND according to
 * whether a condition already stands before it.
 */
#include "data/ConsultasPesquisa.h"

#include "data/Funcoes.h"
#include "platform/db/Query.h"

namespace data {

namespace {

// Calling an empty std::function throws std::bad_function_call, so a caller without an entity
// filter gets empty text here instead.
QString filtro(const FiltroEmpresa &filtroEmpresa, const QString &conector)
{
    return filtroEmpresa ? filtroEmpresa(conector) : QString();
}

} // namespace

QString sqlFontesStn(const FiltroEmpresa &filtroEmpresa, const QString &complementar)
{
    const QString empresa = filtro(filtroEmpresa, QStringLiteral("WHERE"));
    QString sql = QStringLiteral("SELECT * FROM FONTE_STN ") + empresa;
    // The filter may answer empty text, so its result decides the connector: with a filter the
    // extra condition follows "and", without one it has to open the WHERE itself.
    if (!complementar.trimmed().isEmpty())
        sql += (empresa.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" and ")) + complementar;
    return sql + QStringLiteral(" ORDER BY FONTE_STN");
}

// Conditions are collected in a list first, because the number found decides both the joining ANDs
// and the connector asked of the entity filter. With nothing typed and no extra condition the
// filter opens the WHERE.
ConsultaPesquisa consultaFontesStn(const QString &codigo, const QString &nome, const QString &complementar,
                                   const FiltroEmpresa &filtroEmpresa)
{
    ConsultaPesquisa c;
    QStringList condicoes;
    const QString cod = codigo.trimmed();
    // An untouched mask leaves only its dots after trimming; taken as a code, it would narrow the
    // list to sources beginning with a dot.
    if (!cod.isEmpty() && cod != QLatin1String(".") && cod != QLatin1String(".   .")) {
        condicoes << QStringLiteral("FONTE_STN LIKE :CODIGO ");
        c.parametros.insert(QStringLiteral("CODIGO"), QString(TrocaEspaco(cod).trimmed() + QLatin1Char('%')));
    }
    const QString maiusculo = nome.trimmed().toUpper();
    if (!maiusculo.isEmpty()) {
        c.parametros.insert(QStringLiteral("NOME"), QString(QLatin1Char('%') + maiusculo + QLatin1Char('%')));
        // Tested on the upper-cased name, so "extra" counts too and binds "%EXTRA%". The
        // parentheses keep the OR inside this one condition when the list is joined with AND;
        // without them a .86 source would slip past the code condition. In '_.86%' the underscore
        // stands for exactly one leading character.
        if (maiusculo.contains(QLatin1String("EXTRA")))
            condicoes << QStringLiteral("(UPPER(NOME) LIKE :NOME OR FONTE_STN LIKE '_.86%')");
        else
            condicoes << QStringLiteral("UPPER(NOME) LIKE :NOME");
    }
    if (!complementar.trimmed().isEmpty())
        condicoes << complementar;
    c.sql = QStringLiteral("SELECT * FROM FONTE_STN ");
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    c.sql += filtro(filtroEmpresa, condicoes.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"));
    c.sql += QStringLiteral(" ORDER BY FONTE_STN ASCENDING ");
    return c;
}

QString sqlGruposEntidade() { return QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\norder by GRUPO"); }

QString sqlTodosGruposEntidade()
{
    return QStringLiteral("select DISTINCT Z.GRUPO, Z.DESCRICAO FROM TABEMPGRUPO Z ORDER BY Z.GRUPO ");
}

// Each valid code gets its own placeholder, since one bound parameter cannot stand for a whole IN
// list. "3", "x", "7" gives IN (:GRUPO0, :GRUPO1) bound to 3 and 7.
ConsultaPesquisa consultaGruposEntidade(const QStringList &grupos)
{
    ConsultaPesquisa c;
    QStringList marcas;
    for (const QString &g : grupos) {
        bool ok = false;
        const qlonglong n = g.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        // Numbered by the markers accepted so far, not by position in the input, so skipped codes
        // leave no gap. The name must be taken before the marker is appended.
        const QString nome = QStringLiteral("GRUPO%1").arg(marcas.size());
        marcas << QLatin1Char(':') + nome;
        c.parametros.insert(nome, n);
    }
    // An empty IN () is not valid SQL, so without a usable code the WHERE is dropped altogether.
    const QString filtroGrupos = marcas.isEmpty() ? QString()
                                                  : QStringLiteral(" WHERE Z.GRUPO IN (")
                                                        + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ");
    c.sql = QStringLiteral("SELECT DISTINCT Z.GRUPO, Z.DESCRICAO FROM TABEMPGRUPO Z ") + filtroGrupos
            + QStringLiteral(" ORDER BY Z.GRUPO");
    return c;
}

QString sqlEmpresas() { return QStringLiteral("select EMPRESA, NOME, CODAUDESP \nfrom TABEMPRESA \norder by NOME"); }

QString sqlVinculos()
{
    return QStringLiteral("SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
                          "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO");
}

ConsultaPesquisa consultaLogImpressao(const QString &origem, const QString &descricao, const QString &usuario,
                                      const std::optional<QDate> &de, const std::optional<QDate> &ate)
{
    ConsultaPesquisa c;
    // The fixed SISTEMA condition keeps a WHERE always present, so every optional condition below
    // can simply start with AND.
    c.sql = QStringLiteral("SELECT * FROM LOGIMPRESSAO WHERE SISTEMA = 'ZOLV8' ");
    if (!origem.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND ORIGEM = :ORIGEM");
        c.parametros.insert(QStringLiteral("ORIGEM"), origem.trimmed());
    }
    if (!descricao.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND DESCRICAO LIKE :DESCRICAO");
        c.parametros.insert(QStringLiteral("DESCRICAO"),
                            QString(QLatin1Char('%') + descricao.trimmed() + QLatin1Char('%')));
    }
    if (!usuario.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND USUARIO LIKE :USUARIO");
        c.parametros.insert(QStringLiteral("USUARIO"),
                            QString(QLatin1Char('%') + usuario.trimmed() + QLatin1Char('%')));
    }
    // An end date counts only together with a start date; alone it is ignored. DATA1 is used by
    // both forms, DATA2 is bound only when BETWEEN names it.
    if (de) {
        if (ate) {
            c.sql += QStringLiteral(" AND DATA BETWEEN :DATA1 AND :DATA2");
            c.parametros.insert(QStringLiteral("DATA2"), *ate);
        } else {
            c.sql += QStringLiteral(" AND DATA = :DATA1");
        }
        c.parametros.insert(QStringLiteral("DATA1"), *de);
    }
    c.sql += QStringLiteral(" ORDER BY data DESC");
    return c;
}

int exercicioDaEntidade(platform::db::Connection &conexao, const FiltroEmpresa &filtroEmpresa)
{
    platform::db::Query q(conexao, QStringLiteral("SELECT FIRST 1 CC.MEXER FROM CADCLI CC ")
                                       + filtro(filtroEmpresa, QStringLiteral("WHERE")));
    q.exec();
    // toInt answers 0 for text that is not a whole number, so 0 means no row, a blank value or an
    // unreadable one alike.
    const int ano = q.next() ? q.asString(0).trimmed().toInt() : 0;
    q.close();
    return ano;
}

QString parametroGeral(platform::db::Connection &conexao, const QString &modulo, const QString &parametro,
                       const FiltroEmpresa &filtroEmpresa)
{
    platform::db::Query q(
        conexao,
        QStringLiteral("SELECT A.VALOR FROM CONFIG_ZOLV A WHERE A.MODULO = :MODULO AND A.PARAMETRO = :PARAMETRO ")
            + filtro(filtroEmpresa, QStringLiteral("AND")));
    q.setParam(QStringLiteral("MODULO"), modulo);
    q.setParam(QStringLiteral("PARAMETRO"), parametro);
    q.exec();
    // A missing row and a blank value both come back as empty text; callers cannot tell them
    // apart.
    const QString valor = q.next() ? q.asString(0).trimmed() : QString();
    q.close();
    return valor;
}

} // namespace data
