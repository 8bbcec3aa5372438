#pragma once
// A scenario folder: scenario.ini (UTF-8 profile), the SQL seeds, lists/, data/, work/
// and expected/. See README.md for the format.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class Cenario
{
public:
    // Reads FOLDER/scenario.ini; false with *erro set when it is missing or malformed.
    bool le(const QString &pasta, QString *erro);

    QString pasta() const { return m_pasta; }
    // Value of [secao] chave (both compared without case); `padrao` when absent.
    QString valor(const QString &secao, const QString &chave, const QString &padrao = QString()) const;
    bool tem(const QString &secao, const QString &chave) const;
    // Keys of a section in file order, with their case (the [ZOLV] overrides).
    QList<QPair<QString, QString>> secao(const QString &secao) const;

    // Text of a file of the scenario (UTF-8); empty when absent.
    QString texto(const QString &relativo) const;
    QString caminho(const QString &relativo) const;

private:
    QString m_pasta;
    QMap<QString, QList<QPair<QString, QString>>> m_secoes; // lower-case section name
};
