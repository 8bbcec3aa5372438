#pragma once
// A scenario folder: scenario.ini (UTF-8 profile), the SQL seeds, lists/, data/, work/
// and expected/, with the shared seeds of tests/e2e/seeds/ that [setup] include= names.
// See README.md for the format.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class Cenario
{
public:
    // Reads FOLDER/scenario.ini and the seeds it includes from pastaSementes; false with
    // *erro set when it is missing or malformed, or a seed is unknown, missing, included
    // twice or in a cycle.
    bool le(const QString &pasta, QString *erro, const QString &pastaSementes = QString());

    QString pasta() const { return m_pasta; }
    // Value of [secao] chave (both compared without case); `padrao` when absent.
    QString valor(const QString &secao, const QString &chave, const QString &padrao = QString()) const;
    bool tem(const QString &secao, const QString &chave) const;
    // Keys of a section in file order, with their case (the [ZOLV] overrides).
    QList<QPair<QString, QString>> secao(const QString &secao) const;

    // Text of a file of the scenario (UTF-8); empty when absent.
    QString texto(const QString &relativo) const;
    QString caminho(const QString &relativo) const;
    // SQL for one database (exercise.sql, next.sql, reference.sql): the scenario's file of
    // that name with its seeds expanded; for exercise.sql the seeds [setup] include= names
    // come first, in the order of their lines.
    QString semente(const QString &arquivo) const;

private:
    bool expande(const QString &pastaSementes, const QString &nome, QStringList cadeia, QStringList &incluidas,
                 QString *sql, QString *erro);
    bool expandeTexto(const QString &pastaSementes, QString texto, const QStringList &cadeia, QStringList &incluidas,
                      QString *sql, QString *erro);

    QString m_pasta;
    QMap<QString, QList<QPair<QString, QString>>> m_secoes; // lower-case section name
    QMap<QString, QString> m_sql; // file name -> SQL, seeds expanded
};
