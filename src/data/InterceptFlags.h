#pragma once
// The two developer switches of the command line. Each context keeps its own
// (TContexto::interceptFlags), read at start-up; the dataset rules of the interposers
// depend on them and reach them through their connection (TFDConnection::interceptFlags).
#include <QStringList>

class TInterceptFlags
{
public:
    // Both off: the key-column rule applies.
    TInterceptFlags() = default;
    TInterceptFlags(bool developerMode, bool keepKeyRule)
        : m_developerMode(developerMode)
        , m_keepKeyRule(keepKeyRule)
    { }

    // Second parameter exactly "design" (only in builds with the developer option) and
    // third parameter exactly "ignorapk". args is the whole command line, program first.
    static TInterceptFlags fromCommandLine(const QStringList &args, bool developerBuild = developerBuildOption());

    bool developerMode() const { return m_developerMode; }
    bool keepKeyRule() const { return m_keepKeyRule; }
    // PK_ fields and DB are optional and PK_ is no update key unless the developer asked
    // for the database's own definitions ("design" without "ignorapk").
    bool keyRuleApplies() const { return !m_developerMode || m_keepKeyRule; }

    static bool developerBuildOption();

private:
    bool m_developerMode = false;
    bool m_keepKeyRule = false;
};
