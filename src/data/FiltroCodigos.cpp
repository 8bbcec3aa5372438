#include "data/FiltroCodigos.h"

#include "data/Exception.h"
#include "platform/db/SqlText.h"

namespace {

// A parameter name of our own from the column's name: its ASCII letters, digits and "_"
// upper-cased (so that the statement's parser reads it as one name), then the term's number.
QString nomeParametro(const QString &campo, qsizetype numero)
{
    QString base;
    for (const QChar c : campo.toUpper())
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            base += c;
    if (base.isEmpty() || !(base.at(0) >= u'A' && base.at(0) <= u'Z'))
        base.prepend(QLatin1Char('F'));
    return QStringLiteral("%1_F%2").arg(base).arg(numero);
}

// A table or column name as the statement writes it. The names are the program's own,
// written as unquoted identifiers (which Firebird reads in upper case); anything that
// is not a plain name is quoted instead of pasted.
QString nomeSql(const QString &nome) { return platform::db::quoteIdentifier(nome.toUpper()); }

// The longest LIKE pattern a term takes.
constexpr int kTamanhoPadrao = 255;

} // namespace

QString TFiltroCodigos::textoChave(const QString &codigo)
{
    QString k;
    k.reserve(codigo.size());
    for (const QChar c : codigo)
        if (c != u'-' && c != u'.' && c != u'_' && c != u';')
            k += c;
    return k.trimmed();
}

qint64 TFiltroCodigos::chave(const QString &codigo)
{
    const QString k = textoChave(codigo);
    bool ok = false;
    const qint64 v = k.toLongLong(&ok);
    if (!ok || k.contains(QLatin1Char('+')))
        throw data::EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(k));
    return v;
}

void TFiltroCodigos::defineItens(const QStringList &itens)
{
    m_itens = itens;
    m_selecionados = QList<bool>(itens.size(), false);
}

void TFiltroCodigos::guarda(const QString &base, bool substitui, const QString &fim)
{
    auto poe = [&](const QString &codigo) {
        const qint64 k = chave(codigo);
        if (substitui || !m_filtros.contains(k))
            m_filtros.insert(k, codigo);
    };
    poe(base + fim);
    if (!AdUltNivel)
        return;
    // With each code of 8 or 17 digits, its parent code too.
    const qsizetype digitos = textoChave(base).size();
    if (digitos == 8)
        poe(base.left(10) + QStringLiteral("00") + fim);
    else if (digitos == 17)
        poe(base.left(17) + QStringLiteral("0000") + fim);
}

bool TFiltroCodigos::adiciona(const QString &textoEntrada)
{
    QString entrada = textoEntrada;
    entrada.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString vazio = entrada;
    vazio.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
    if (vazio.trimmed().isEmpty())
        return false;
    if (m_itens.isEmpty())
        defineItens({QStringLiteral("Todos")});
    if (m_itens.contains(entrada))
        return false;
    m_itens << entrada;
    m_selecionados << true;
    guarda(entrada, false, QString());
    return true;
}

bool TFiltroCodigos::escolhe(int indice)
{
    if (indice < 0 || indice >= m_itens.size())
        return false;
    m_filtros.clear();
    if (indice != 0)
        m_selecionados[indice] = !m_selecionados.at(indice);
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        if (indice == 0)
            m_selecionados[i] = m_selecionaTodos;
        if (!m_selecionados.at(i) || i == 0)
            continue;
        // Later entries of the same key replace earlier ones.
        guarda(m_itens.at(i), true, QStringLiteral(";"));
    }
    if (indice == 0)
        m_selecionaTodos = !m_selecionaTodos;
    return true;
}

void TFiltroCodigos::limpa()
{
    m_itens.clear();
    m_selecionados.clear();
    m_filtros.clear();
}

TFiltroCodigos::Condicao TFiltroCodigos::condicao(const QString &textoEntrada, const QString &nomeControle) const
{
    if (TableName.isEmpty())
        throw data::Exception(QStringLiteral("Atenção, Programador! Preencher a propriedade TableName do Componente ")
                              + nomeControle);
    if (FieldName.isEmpty())
        throw data::Exception(QStringLiteral("Atenção, Programador! Preencher a propriedade FieldName do Componente ")
                              + nomeControle);
    return condicaoDe(TableName, FieldName, codigos(textoEntrada), Parentheses);
}

TCodigosFiltro TFiltroCodigos::codigos(const QString &textoEntrada) const
{
    TCodigosFiltro c;
    // A code with unfilled places ("_") matches by LIKE, with any rest; a complete one by equality.
    auto poe = [&c](const QString &codigo, bool parecido) {
        c.codigos.append({codigo, parecido ? TCodigosFiltro::Termo::Parecido : TCodigosFiltro::Termo::Igual});
    };
    if (!m_filtros.isEmpty()) {
        for (const QString &v : m_filtros) {
            QString codigo = v;
            codigo = codigo.remove(QLatin1Char(';')).trimmed();
            poe(codigo, codigo.contains(QLatin1Char('_')));
        }
    } else if (!textoChave(textoEntrada).isEmpty()) {
        QString codigo = textoEntrada;
        codigo.replace(QLatin1Char(' '), QLatin1Char('_'));
        poe(codigo, true);
    }
    return c;
}

TFiltroCodigos::Condicao TFiltroCodigos::condicaoDe(const QString &tabela, const QString &campo,
                                                    const TCodigosFiltro &codigos, bool parenteses)
{
    const QString coluna = nomeSql(tabela) + QLatin1Char('.') + nomeSql(campo);
    Condicao c;
    QStringList termos;
    for (const TCodigosFiltro::Codigo &k : codigos.codigos) {
        const QString nome = nomeParametro(campo, c.parametros.size() + 1);
        if (k.termo == TCodigosFiltro::Termo::Parecido) {
            // The pattern is one character longer than a code that fills the column ("%"):
            // a parameter typed as the column would refuse it.
            termos << QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3))").arg(coluna, nome).arg(kTamanhoPadrao);
            c.parametros.append({nome, QString(k.codigo + QLatin1Char('%'))});
        } else {
            termos << QStringLiteral("%1 = :%2").arg(coluna, nome);
            c.parametros.append({nome, k.codigo});
        }
    }
    c.texto = termos.join(QStringLiteral(" OR "));
    if (parenteses && !c.texto.isEmpty())
        c.texto = QStringLiteral(" (") + c.texto + QStringLiteral(") ");
    return c;
}
