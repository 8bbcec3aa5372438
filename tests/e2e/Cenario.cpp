/*
 * Loads a scenario folder into two maps: the sections of scenario.ini and the ready SQL of each
 * database. le fills both and has to succeed before the getters mean anything; these only look up
 * what it stored, except texto, which reads the disk on each call. Seeds are expanded by two
 * methods that call each other: expandeTexto copies lines and hands an include line to expande,
 * which checks the name, opens the seed and passes its text back to expandeTexto. The list of
 * seeds already taken is shared by reference through that recursion, while the chain of open seeds
 * is copied at each level.
 */
#include "Cenario.h"

#include "AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool Cenario::le(const QString &pasta, QString *erro, const QString &pastaSementes)
{
    m_pasta = QDir(pasta).absolutePath();
    QFile f(caminho(QStringLiteral("scenario.ini")));
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("%1: not found").arg(f.fileName());
        return false;
    }
    QString texto = QString::fromUtf8(f.readAll());
    // A byte order mark left here would keep a first line such as [run] from being seen as a
    // section header.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QString atual;
    int numero = 0;
    for (const QString &bruta : texto.split(QLatin1Char('\n'))) {
        // Blank and comment lines are counted too, so the number in an error is the one an editor
        // shows.
        ++numero;
        const QString linha = bruta.trimmed();
        // Only a mark at the start makes a comment: in key=a;b the value stays a;b.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            atual = linha.mid(1, linha.size() - 2).trimmed().toLower();
            // A header that comes again later goes on filling the same list, since the name is the
            // map key.
            m_secoes[atual];
            continue;
        }
        const int igual = linha.indexOf(QLatin1Char('='));
        // Refuses a line with no '=', with an empty key, or placed before any named section.
        if (igual <= 0 || atual.isEmpty()) {
            *erro = QStringLiteral("scenario.ini:%1: expected [section] or key=value: %2").arg(numero).arg(linha);
            return false;
        }
        // The [call] lines keep their value as written: the arguments are not trimmed.
        if (atual == QLatin1String("call")) {
            // Cuts the raw line, not the trimmed one, so blanks at both ends survive. Only the
            // carriage return of a CRLF file is then dropped, as it belongs to the line end and
            // not to the last argument.
            QString valor = bruta.mid(bruta.indexOf(QLatin1Char('=')) + 1);
            if (valor.endsWith(QLatin1Char('\r')))
                valor.chop(1);
            m_secoes[atual].append({linha.left(igual).trimmed(), valor});
            continue;
        }
        // The first '=' divides key and value, so a=b=c gives the key a and the value b=c.
        m_secoes[atual].append({linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
    // The include= lines are this class's own: taken out here, so the runner's check of
    // [setup] keys never sees them.
    const QString sementes = pastaSementes.isEmpty() ? testsupport::pasta("sementes") : pastaSementes;
    auto &setup = m_secoes[QStringLiteral("setup")];
    QString inicio; // the seeds [setup] names, before exercise.sql's own lines
    QStringList incluidas;
    for (auto it = setup.begin(); it != setup.end();) {
        if (it->first.compare(QLatin1String("include"), Qt::CaseInsensitive) != 0) {
            ++it;
            continue;
        }
        if (!expande(sementes, it->second, {}, incluidas, &inicio, erro)) {
            *erro = QStringLiteral("scenario.ini: [setup] include=%1: %2").arg(it->second, *erro);
            return false;
        }
        // erase returns the entry after the removed one, so this path must not advance the
        // iterator itself.
        it = setup.erase(it);
    }
    // The scenario's own SQL files may name seeds too, each on a line "-- include=NAME";
    // a seed goes into each database once at most.
    for (const char *nome : {"exercise.sql", "next.sql", "reference.sql"}) {
        const QString arquivo = QString::fromLatin1(nome);
        const bool exercicio = arquivo == QLatin1String("exercise.sql");
        // Each database starts its own list of taken seeds, so next.sql may name a seed that
        // exercise.sql also has. For exercise.sql the list starts with the [setup] seeds, so
        // naming one of them again there is an error.
        QStringList daBase = exercicio ? incluidas : QStringList();
        QString sql = exercicio ? inicio : QString();
        // An absent SQL file reads as empty text and is no error: its entry is then empty, or
        // holds just the [setup] seeds for exercise.sql.
        if (!expandeTexto(sementes, Cenario::texto(arquivo), {}, daBase, &sql, erro)) {
            *erro = QStringLiteral("%1: %2").arg(arquivo, *erro);
            return false;
        }
        m_sql.insert(arquivo, sql);
    }
    return true;
}

// Appends a seed to *sql. cadeia: the seeds being expanded around it; incluidas: every
// seed its database has taken.
bool Cenario::expande(const QString &pastaSementes, const QString &nome, QStringList cadeia, QStringList &incluidas,
                      QString *sql, QString *erro)
{
    // The pattern admits no slash and no dot, so a name cannot point outside the seeds folder.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*$"));
    if (!valido.match(nome).hasMatch()) {
        *erro = QStringLiteral("a seed is named by letters, digits, - and _ (a file NAME.sql of %1): %2")
                    .arg(QDir::cleanPath(pastaSementes), nome);
        return false;
    }
    // Tested before the check for repeats, because a seed in the chain is also in incluidas and
    // would be reported as a plain repeat. If a includes b and b includes a, the message ends in
    // "a -> b -> a".
    if (cadeia.contains(nome)) {
        *erro = QStringLiteral("include cycle: %1 -> %2").arg(cadeia.join(QStringLiteral(" -> ")), nome);
        return false;
    }
    if (incluidas.contains(nome)) {
        *erro = QStringLiteral("seed %1 is included twice: its rows would be inserted twice").arg(nome);
        return false;
    }
    QFile f(QDir::cleanPath(pastaSementes + QLatin1Char('/') + nome + QStringLiteral(".sql")));
    // With an empty folder the path would start at the root, so that case fails without opening
    // anything.
    if (pastaSementes.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("no seed %1 (%2 not found)").arg(nome, f.fileName());
        if (!cadeia.isEmpty())
            *erro += QStringLiteral(", included by %1").arg(cadeia.last());
        return false;
    }
    // Both are noted before the text is expanded, so a seed that names itself is caught one level
    // down.
    incluidas << nome;
    cadeia << nome;
    return expandeTexto(pastaSementes, QString::fromUtf8(f.readAll()), cadeia, incluidas, sql, erro);
}

// Appends SQL text to *sql, each of its "-- include=NAME" lines replaced by that seed.
bool Cenario::expandeTexto(const QString &pastaSementes, QString texto, const QStringList &cadeia,
                           QStringList &incluidas, QString *sql, QString *erro)
{
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // split would turn a final line feed into one more empty line, and every copied line gets its
    // own line feed below. "A\nB\n" thus comes out unchanged, and "A\nB" gains the end that keeps
    // the next seed off its last line.
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    if (texto.isEmpty())
        return true;
    static const QRegularExpression inclusao(QStringLiteral("^--\\s*include=(.*)$"));
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        // Matching the trimmed line allows indentation and CRLF ends; a line that does not match
        // is copied as it was written.
        const QRegularExpressionMatch m = inclusao.match(linha.trimmed());
        if (!m.hasMatch()) {
            *sql += linha + QLatin1Char('\n');
            continue;
        }
        if (!expande(pastaSementes, m.captured(1).trimmed(), cadeia, incluidas, sql, erro))
            return false;
    }
    return true;
}

QString Cenario::semente(const QString &arquivo) const { return m_sql.value(arquivo); }

QString Cenario::valor(const QString &secao, const QString &chave, const QString &padrao) const
{
    // The first of repeated keys wins. A key present with an empty value returns that empty text,
    // not padrao.
    for (const auto &par : m_secoes.value(secao.toLower()))
        if (par.first.compare(chave, Qt::CaseInsensitive) == 0)
            return par.second;
    return padrao;
}

bool Cenario::tem(const QString &secao, const QString &chave) const
{
    // Tells a key written with an empty value from one that is absent, which valor alone cannot
    // do.
    for (const auto &par : m_secoes.value(secao.toLower()))
        if (par.first.compare(chave, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<QPair<QString, QString>> Cenario::secao(const QString &secao) const { return m_secoes.value(secao.toLower()); }

QString Cenario::caminho(const QString &relativo) const { return m_pasta + QLatin1Char('/') + relativo; }

QString Cenario::texto(const QString &relativo) const
{
    QFile f(caminho(relativo));
    // A file that cannot be opened looks the same to the caller as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
