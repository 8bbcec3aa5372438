/*
 * Runs numbered text lines as calls on the module's objects and writes one answer line for each.
 * executa first checks and sorts all the keys, then passes each line to chama, which finds the
 * routine in the tables, splits the arguments, calls it and turns the result into text. Errors
 * travel as exceptions from the conversions, the lookup or the routine itself up to executa, which
 * makes them the answer of that line and goes on with the next.
 */
#include "Chamadas.h"

#include <QMap>

#include <exception>

namespace chamadas {

int inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Empty text, stray letters and values outside the range of int all fail here.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número inteiro").arg(texto).toStdString());
    return n;
}

bool booleano(const QString &texto)
{
    // The match is exact: arguments arrive untrimmed, so "t" or "T " is refused.
    if (texto == QLatin1String("T"))
        return true;
    if (texto == QLatin1String("F"))
        return false;
    throw std::runtime_error(QStringLiteral("'%1' não é T nem F").arg(texto).toStdString());
}

int byte(const QString &texto)
{
    // Text that is no number fails in inteiro with its message; 256 passes there and is refused by
    // the range below.
    const int n = inteiro(texto);
    if (n < 0 || n > 255)
        throw std::runtime_error(QStringLiteral("'%1' não cabe em um byte (0 a 255)").arg(texto).toStdString());
    return n;
}

namespace {

QString escreve(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QStringList: return v.toStringList().join(QLatin1Char('|'));
    case QMetaType::QVariantList: {
        QStringList itens;
        // Items go through the same conversion, so true, 3 and an invalid value give "T|3|": the
        // empty item keeps its place.
        for (const QVariant &x : v.toList())
            itens << escreve(x);
        return itens.join(QLatin1Char('|'));
    }
    default: return v.toString();
    }
}

QString umaLinha(QString s)
{
    // CRLF is replaced first; otherwise one line break would come out as two \n marks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

QString chama(const QString &linha, TContexto *ctx)
{
    // Only the first blank separates, so later blanks belong to the arguments. A line that starts
    // with a blank has an empty name and is refused below.
    const int branco = linha.indexOf(QLatin1Char(' '));
    const QString nome = branco < 0 ? linha : linha.left(branco);
    const int ponto = nome.indexOf(QLatin1Char('.'));
    if (ponto <= 0)
        throw std::runtime_error(QStringLiteral("'%1' não é OBJETO.ROTINA").arg(nome).toStdString());
    const QString objeto = nome.left(ponto), rotina = nome.mid(ponto + 1);
    // An object's routines may be spread over several tables of the same name.
    bool conhecido = false;
    const Rotina *r = nullptr;
    for (const Objeto *x : objetos()) {
        if (x->nome != objeto)
            continue;
        // Kept apart from r so that an unknown object and an unknown routine get different
        // messages.
        conhecido = true;
        for (const Rotina &y : x->rotinas)
            if (y.nome == rotina)
                r = &y;
    }
    if (!conhecido)
        throw std::runtime_error(QStringLiteral("objeto desconhecido: %1").arg(objeto).toStdString());
    if (!r)
        throw std::runtime_error(QStringLiteral("%1 não tem a rotina %2").arg(objeto, rotina).toStdString());
    // The text after the name and one blank, split at '|' as it is; nothing after the name
    // is one empty text for a routine of one parameter and none for a routine of none.
    QStringList args;
    // Empty pieces count: "a||b" is three arguments. A blank with nothing after it gives one empty
    // argument, which a routine of no parameters refuses.
    if (branco >= 0)
        args = linha.mid(branco + 1).split(QLatin1Char('|'));
    else if (r->parametros == 1)
        args << QString();
    if (args.size() != r->parametros)
        throw std::runtime_error(QStringLiteral("%1 espera %2 argumento(s), recebeu %3")
                                     .arg(nome)
                                     .arg(r->parametros)
                                     .arg(args.size())
                                     .toStdString());
    // Checked last, so a wrong name or argument count is reported even when no module is running.
    if (!ctx)
        throw std::runtime_error("o módulo não está em execução");
    return escreve(r->chama(*ctx, args));
}

} // namespace

QString executa(const QList<QPair<QString, QString>> &linhas, TContexto *ctx, QString *erro)
{
    // The map sorts by number, so 2 runs before 10 whatever their order in the file, and gaps are
    // allowed. As keys are compared as numbers, "2" and "02" are duplicates.
    QMap<int, QString> ordem;
    for (const auto &[chave, valor] : linhas) {
        bool ok = false;
        const int n = chave.toInt(&ok);
        if (!ok || n < 1) {
            *erro = QStringLiteral("[call] keys are whole numbers from 1: %1").arg(chave);
            return {};
        }
        if (ordem.contains(n)) {
            *erro = QStringLiteral("[call] %1= is given twice").arg(n);
            return {};
        }
        ordem.insert(n, valor);
    }
    QString saida;
    for (auto it = ordem.cbegin(); it != ordem.cend(); ++it) {
        QString resposta;
        try {
            resposta = chama(it.value(), ctx);
        } catch (const std::exception &e) {
            resposta = QLatin1Char('!') + QString::fromUtf8(e.what());
        }
        // The answer is joined with + rather than arg, so a % sign in it is left alone.
        saida += QStringLiteral("%1=").arg(it.key()) + umaLinha(resposta) + QLatin1Char('\n');
    }
    return saida;
}

} // namespace chamadas
