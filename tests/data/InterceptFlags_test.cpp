#include "data/InterceptFlags.h"

#include <gtest/gtest.h>

namespace {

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
        {{"merax", "ok"}, true, false, true},
        {{"merax", "ok", "design"}, true, true, false}, // the database's own definitions
        {{"merax", "ok", "design", "ignorapk"}, true, true, true},
        {{"merax", "ok", "DESIGN"}, true, false, true}, // compared exactly
        {{"merax", "ok", "design"}, false, false, true}, // ignored without the developer option
        {{"merax", "ok", "design", "IGNORAPK"}, true, true, false},
    };
    for (const auto &c : cases) {
        const TInterceptFlags flags = TInterceptFlags::fromCommandLine(c.args, c.developerBuild);
        EXPECT_EQ(flags.developerMode(), c.developerMode) << c.args.join(' ').toStdString();
        EXPECT_EQ(flags.keyRuleApplies(), c.keyRule) << c.args.join(' ').toStdString();
    }
}

} // namespace
