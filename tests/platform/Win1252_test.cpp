/*
 * Pins the Windows-1252 conversion in both directions: what fits comes back unchanged, what
 * doesn't is replaced, not dropped.
 */
#include "platform/Win1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Win1252, PortugueseTextRoundTrips)
{
    const QString text = QStringLiteral("Educação Básica – Município de São João “ÀÉÍÕÜ” €");
    const QByteArray bytes = toWin1252(text);
    // One byte per UTF-16 unit, so the sixth character is at index 5.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(5)), 0xE7); // ç
    EXPECT_EQ(fromWin1252(bytes), text);
}

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    // Includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves unassigned: they must
    // survive too.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toWin1252(fromWin1252(all)), all);
}

TEST(Win1252, UnmappableBecomesQuestionMark)
{
    EXPECT_FALSE(fitsWin1252(QStringLiteral("Ω")));
    EXPECT_EQ(toWin1252(QStringLiteral("aΩb")), QByteArray("a?b"));
}
