#pragma once
// [run] action=call: the [call] lines "N=OBJECT.ROUTINE arg1|arg2|..." called in the order
// of N on the started module, the answers written to chamadas.txt. Each OBJECT is a table
// of its routines in a file of chamadas/ (Objeto_<name>.cpp defining objetoChamada_<name>());
// the build lists those files, so a new object needs no change here.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TContexto;

namespace chamadas {

// A routine: its name as the engine's interface spells it, how many text arguments it
// takes, and the call, which converts the texts to its parameter types and answers a
// Boolean, a number, a text, a QStringList, or an invalid/null QVariant (written empty).
// A failure is thrown; its message is the answer "!<message>".
struct Rotina
{
    QString nome;
    int parametros;
    std::function<QVariant(TContexto &ctx, const QStringList &args)> chama;
};

struct Objeto
{
    QString nome;
    QList<Rotina> rotinas;
};

// Conversions of a text argument, refusing with a clear message.
int inteiro(const QString &texto);
bool booleano(const QString &texto);
int byte(const QString &texto);

// Every object the build holds (generated from chamadas/).
QList<const Objeto *> objetos();

// Runs the lines and returns the text of chamadas.txt; *erro is set (and nothing runs) when
// a key is not a whole number above 0 or two keys are the same number.
QString executa(const QList<QPair<QString, QString>> &linhas, TContexto *ctx, QString *erro);

} // namespace chamadas
