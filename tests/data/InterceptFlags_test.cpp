/*
 * Runs TInterceptFlags::fromCommandLine over a table of argument lists and checks the two switches
 * it yields. In a developer build "design" turns on developer mode, which lifts the key rule
 * unless "ignorapk" is given too; in the other cases the rule applies.
 */
#include "data/InterceptFlags.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first two fields are the input, the last two the expected answers.
struct FlagsCase
{
    QStringList args;
    bool developerBuild;
    bool developerMode;
    bool keyRule;
};

TEST(InterceptFlags, CommandLineSwitches)
{
    const FlagsCase cases[] = {
        {{u"merax"_s, u"ok"_s}, true, false, true},
        {{u"merax"_s, u"ok"_s, u"design"_s}, true, true, false}, // the database's own definitions
        {{u"merax"_s, u"ok"_s, u"design"_s, u"ignorapk"_s}, true, true, true},
        {{u"merax"_s, u"ok"_s, u"DESIGN"_s}, true, false, true}, // compared exactly
        {{u"merax"_s, u"ok"_s, u"design"_s}, false, false, true}, // ignored without the developer option
        {{u"merax"_s, u"ok"_s, u"design"_s, u"IGNORAPK"_s}, true, true, false},
    };
    for (const auto &c : cases) {
        const TInterceptFlags flags = TInterceptFlags::fromCommandLine(c.args, c.developerBuild);
        EXPECT_EQ(flags.developerMode(), c.developerMode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(flags.keyRuleApplies(), c.keyRule) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
