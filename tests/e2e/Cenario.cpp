#include "Cenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool Cenario::le(const QString &pasta, QString *erro)
{
    m_pasta = QDir(pasta).absolutePath();
    QFile f(caminho(QStringLiteral("scenario.ini")));
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("%1: not found").arg(f.fileName());
        return false;
    }
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QString atual;
    int numero = 0;
    for (const QString &bruta : texto.split(QLatin1Char('\n'))) {
        ++numero;
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            atual = linha.mid(1, linha.size() - 2).trimmed().toLower();
            m_secoes[atual];
            continue;
        }
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0 || atual.isEmpty()) {
            *erro = QStringLiteral("scenario.ini:%1: expected [section] or key=value: %2").arg(numero).arg(linha);
            return false;
        }
        m_secoes[atual].append({linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
    return true;
}

QString Cenario::valor(const QString &secao, const QString &chave, const QString &padrao) const
{
    for (const auto &par : m_secoes.value(secao.toLower()))
        if (par.first.compare(chave, Qt::CaseInsensitive) == 0)
            return par.second;
    return padrao;
}

bool Cenario::tem(const QString &secao, const QString &chave) const
{
    for (const auto &par : m_secoes.value(secao.toLower()))
        if (par.first.compare(chave, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<QPair<QString, QString>> Cenario::secao(const QString &secao) const
{
    return m_secoes.value(secao.toLower());
}

QString Cenario::caminho(const QString &relativo) const
{
    return m_pasta + QLatin1Char('/') + relativo;
}

QString Cenario::texto(const QString &relativo) const
{
    QFile f(caminho(relativo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
