#pragma once
// The two process-wide developer switches of the command line, read once at start-up.
// The dataset rules of the interposers depend on them; tests set them directly.
#include <QStringList>

class TInterceptFlags
{
public:
    // Second parameter exactly "design" (only in builds with the developer option) and
    // third parameter exactly "ignorapk". args is the whole command line, program first.
    static void readCommandLine(const QStringList &args, bool developerBuild = developerBuildOption());
    static void set(bool developerMode, bool keepKeyRule);

    static bool developerMode();
    static bool keepKeyRule();
    // PK_ fields and DB are optional and PK_ is no update key unless the developer asked
    // for the database's own definitions ("design" without "ignorapk").
    static bool keyRuleApplies();

    static bool developerBuildOption();
};
