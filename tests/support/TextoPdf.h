#pragma once
// A report's text as pdftotext reads it back from its PDF, runs of blanks collapsed to one
// so checks do not depend on column widths.
#include "printing/Relatorio.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000)) << pdf.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
}

inline QString textoDoRelatorio(const printing::Relatorio &relatorio)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    EXPECT_TRUE(relatorio.gravaPdf(pdf));
    return textoDoPdf(pdf);
}
