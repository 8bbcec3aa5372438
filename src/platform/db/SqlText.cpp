/*
 * Prepares SQL text for the server: it quotes values and names, turns named parameters into
 * positional ones and splits scripts into statements. Parameter parsing and script splitting share
 * one scanner that recognises literals, quoted identifiers and comments, so a colon or terminator
 * inside them is never acted on. Parsed text is converted to Windows-1252 last, and a character
 * outside that code page raises an error instead of reaching the server.
 */
#include "platform/db/SqlText.h"

#include "platform/Win1252.h"
#include "platform/db/ConnectionState.h"

#include <QRegularExpression>

#include <limits>

namespace platform::db {

QString quoteLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        if (c == u'\'')
            out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString quoteIdentifier(const QString &name)
{
    // Only names of this shape mean the same without quotes, since Firebird folds unquoted names
    // to upper case. Cliente therefore becomes "Cliente" in double quotes, while CLIENTE is
    // returned as it is.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

namespace detail {
namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }

bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Length of the literal, quoted identifier or comment starting at i, or 0.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote is an escaped one and does not end the text: 'O''B' is a single
                // literal of length 6.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // An unterminated literal takes the rest of the text, so nothing after the opening quote
        // is read as SQL.
        return n - i;
    }
    // The preceding character is checked so that an identifier ending in q is not mistaken for the
    // prefix of a literal.
    if ((c == u'q' || c == u'Q') && i + 2 < n && s[i + 1] == u'\'' && (i == 0 || !isIdentChar(s[i - 1]))) {
        // q'{...}' alternative literal
        QChar open = s[i + 2];
        QChar close = open;
        if (open == u'{')
            close = u'}';
        else if (open == u'[')
            close = u']';
        else if (open == u'(')
            close = u')';
        else if (open == u'<')
            close = u'>';
        // Only the closing character directly followed by a quote ends the literal: in q'{it's}'
        // the inner quote is passed over and the length is 9.
        for (qsizetype j = i + 3; j + 1 < n; ++j)
            if (s[j] == close && s[j + 1] == u'\'')
                return j + 2 - i;
        return n - i;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        qsizetype j = i + 2;
        while (j < n && s[j] != u'\n')
            ++j;
        // The line break is not part of the comment and stays in the text for the caller.
        return j - i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return (end < 0 ? n : end + 2) - i;
    }
    return 0;
}

// The first words of the statement, upper case, comments skipped.
QStringList leadingWords(const QString &s, int count)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && words.size() < count) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        if (const qsizetype k = skipQuoted(s, i); k > 0 && s[i] != u'\'' && s[i] != u'"') {
            i += k;
            continue;
        }
        // Stops at the first character that cannot begin a word, so the list may be shorter than
        // count.
        if (!isIdentStart(s[i]))
            break;
        qsizetype j = i;
        while (j < n && isIdentChar(s[j]))
            ++j;
        words.append(s.mid(i, j - i).toUpper());
        i = j;
    }
    return words;
}

} // namespace

// Replaces each :name with '?' and records the name in upper case. For "A = :x AND B = :X" the
// text becomes "A = ? AND B = ?", names holds X once and positions holds X twice, so one value can
// serve both markers.
ParsedSql parseSql(const QString &sql)
{
    ParsedSql out;
    const QStringList first = leadingWords(sql, 2);
    const QString w0 = first.value(0);
    // PSQL bodies use ':var' for their own variables.
    const bool psqlDefinition = w0 == u"CREATE" || w0 == u"ALTER" || w0 == u"RECREATE" || w0 == u"DECLARE";
    const bool executeBlock = w0 == u"EXECUTE" && first.value(1) == u"BLOCK";

    QString text;
    text.reserve(sql.size());
    const qsizetype n = sql.size();
    // In a PSQL definition the colons are left untouched from start to end.
    bool params = !psqlDefinition;
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (const qsizetype k = skipQuoted(sql, i); k > 0) {
            text += QStringView(sql).mid(i, k);
            i += k;
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        // In EXECUTE BLOCK only the header takes parameters; the AS outside parentheses ends it,
        // and colons in the body belong to the block's own variables. The depth test keeps an AS
        // inside parentheses, as in a CAST, from ending the header early. Words are consumed
        // whole, so a name that merely begins with AS does not match.
        if (executeBlock && params && depth == 0 && isIdentStart(c) && (i == 0 || !isIdentChar(sql[i - 1]))) {
            qsizetype j = i;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            if (QStringView(sql).mid(i, j - i).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
                params = false;
            text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // A colon not followed by a letter or underscore, as in an array range 1:5, is copied
        // unchanged.
        if (params && c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            out.positions.append(name);
            if (!out.names.contains(name))
                out.names.append(name);
            text += QLatin1Char('?');
            i = j;
            continue;
        }
        text += c;
        ++i;
    }
    out.text = sqlWin1252(text);
    return out;
}

QByteArray sqlWin1252(const QString &sql)
{
    const QString fora = primeiroForaWin1252(sql);
    if (!fora.isEmpty())
        throw DbError(QStringLiteral("O comando SQL contém o caractere \"%1\", que não existe no código de página "
                                     "Windows-1252 da base de dados: nada foi executado.\n%2")
                          .arg(fora, sql));
    return toWin1252(sql);
}

// The size is checked before narrowing to 32 bits: 4294967296 bytes would otherwise be passed on
// as length 0.
unsigned tamanhoSql(const QByteArray &texto)
{
    if (static_cast<quint64>(texto.size()) > std::numeric_limits<unsigned>::max())
        throw DbError(QStringLiteral("O comando SQL tem %1 bytes, mais do que a base de dados aceita: nada foi "
                                     "executado.")
                          .arg(texto.size()));
    return static_cast<unsigned>(texto.size());
}

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // These commands belong to the isql tool, so they are dropped. The word boundary matters: SET
    // STATS is dropped, but SET STATISTICS is kept as a real statement.
    static const QRegularExpression isqlOnly(
        QStringLiteral("^(COMMIT|ROLLBACK)(\\s+WORK)?$|^SET\\s+(SQL|NAMES|AUTODDL|ECHO|BAIL|LIST|WARNINGS|"
                       "HEADING|STATS|COUNT|PLAN|BLOB|WIDTH|ROWCOUNT|TIME)\\b|^CONNECT\\b|^CREATE\\s+DATABASE\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const qsizetype n = script.size();
    qsizetype start = 0;
    // Handles the text from start up to end: blank or comment-only pieces vanish, SET TERM changes
    // the terminator for the rest of the scan, and other statements are added to the result.
    auto flush = [&](qsizetype end) {
        QString stmt = script.mid(start, end - start).trimmed();
        // Only a comment left: nothing to run.
        bool onlyComments = true;
        for (qsizetype i = 0; i < stmt.size();) {
            if (stmt[i].isSpace()) {
                ++i;
                continue;
            }
            const qsizetype k = skipQuoted(stmt, i);
            if (k > 0 && stmt[i] != u'\'' && stmt[i] != u'"') {
                i += k;
                continue;
            }
            onlyComments = false;
            break;
        }
        if (onlyComments)
            return;
        // Drop leading comments so the checks below see the statement.
        qsizetype i = 0;
        while (i < stmt.size()) {
            if (stmt[i].isSpace()) {
                ++i;
                continue;
            }
            const qsizetype k = skipQuoted(stmt, i);
            if (k > 0 && stmt[i] != u'\'' && stmt[i] != u'"') {
                i += k;
                continue;
            }
            break;
        }
        // Whitespace is collapsed only in this copy used for matching; the statement itself is
        // stored with its comments and line breaks.
        const QString head = stmt.mid(i).simplified();
        if (const auto m = setTerm.match(head); m.hasMatch()) {
            // After "SET TERM ^ ;" the terminator is ^, so the semicolons within a procedure body
            // no longer split it.
            term = m.captured(1);
            return;
        }
        if (isqlOnly.match(head).hasMatch())
            return;
        out.append(stmt);
    };
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype k = skipQuoted(script, i); k > 0) {
            i += k;
            continue;
        }
        if (QStringView(script).mid(i, term.size()).compare(term, Qt::CaseInsensitive) == 0) {
            flush(i);
            i += term.size();
            start = i;
            continue;
        }
        ++i;
    }
    // The last statement needs no terminator.
    flush(n);
    return out;
}

} // namespace detail
QStringList scriptStatements(const QString &script) { return detail::splitScript(script); }

} // namespace platform::db
