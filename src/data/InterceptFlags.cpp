#include "data/InterceptFlags.h"

namespace {
bool g_developerMode = false;
bool g_keepKeyRule = false;
}

void TInterceptFlags::readCommandLine(const QStringList &args, bool developerBuild)
{
    // Compared exactly, as the suite passes them.
    g_developerMode = developerBuild && args.size() > 2 && args.at(2) == QLatin1String("design");
    g_keepKeyRule = args.size() > 3 && args.at(3) == QLatin1String("ignorapk");
}

void TInterceptFlags::set(bool developerMode, bool keepKeyRule)
{
    g_developerMode = developerMode;
    g_keepKeyRule = keepKeyRule;
}

bool TInterceptFlags::developerMode() { return g_developerMode; }
bool TInterceptFlags::keepKeyRule() { return g_keepKeyRule; }
bool TInterceptFlags::keyRuleApplies() { return !g_developerMode || g_keepKeyRule; }

bool TInterceptFlags::developerBuildOption()
{
#ifdef MERAX_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}
