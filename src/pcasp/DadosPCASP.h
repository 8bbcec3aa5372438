#pragma once
// Rows returned by the engine's data access: column names and values, read by name
// without regard to case (the server upper-cases unquoted names).
#include <QList>
#include <QStringList>
#include <QVariant>

class TDadosPCASP
{
public:
    QStringList campos;
    QList<QVariantList> linhas;

    int count() const { return int(linhas.size()); }
    bool isEmpty() const { return linhas.isEmpty(); }
    int coluna(const QString &campo) const;
    // Null when the row or the column does not exist.
    QVariant valor(int linha, const QString &campo) const;
    QVariant valor(int linha, int coluna) const;
    QString texto(int linha, const QString &campo) const { return valor(linha, campo).toString(); }
};
