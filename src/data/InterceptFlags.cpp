/*
 * Builds the flags from fixed argument positions, testing the list's size before each at(), which
 * requires a valid index; a short command line leaves them off.
 */
#include "data/InterceptFlags.h"

TInterceptFlags TInterceptFlags::fromCommandLine(const QStringList &args, bool developerBuild)
{
    // Compared exactly, as the suite passes them.
    return TInterceptFlags(developerBuild && args.size() > 2 && args.at(2) == QLatin1String("design"),
                           args.size() > 3 && args.at(3) == QLatin1String("ignorapk"));
}

bool TInterceptFlags::developerBuildOption()
{
#ifdef MERAX_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}
