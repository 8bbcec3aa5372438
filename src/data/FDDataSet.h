#pragma once
// The project's dataset over a TFDConnection: connects on first use, stamps the
// connection's activity, and builds its field definitions with the key-column rule:
// PK_ fields and DB are never required (they get their values late, from the key
// triggers and the entity context), unless the developer asked for the database's own
// definitions ("design" without "ignorapk").
#include "platform/dataset/DataSet.h"

class TFDConnection;
class TInterceptFlags;

class TFDDataSet : public platform::DataSet
{
    Q_OBJECT
public:
    explicit TFDDataSet(TFDConnection *connection = nullptr, QObject *parent = nullptr);

    void setConnection(TFDConnection *connection);
    TFDConnection *fdConnection() const { return m_fdConnection; }

    void setSQL(const QString &sql) { setCommandText(sql); }

    // True for the names the key-column rule concerns (compared upper-cased).
    static bool isKeyOrEntityName(const QString &name);
    // Clears the required mark of PK_ fields and DB when the rule applies under flags.
    static void applyKeyColumnRule(QList<platform::FieldDef> &defs, const TInterceptFlags &flags);
    // Takes PK_ fields out of the update key, and PK_ columns out of the unique ones,
    // when the rule applies. Kept for completeness: nothing calls it, so the update key
    // keeps its PK_ fields.
    static void SetFieldAttributes(QList<platform::FieldDef> &defs, const TInterceptFlags &flags);
    // The developer switches the dataset follows: its connection's (both off without one).
    const TInterceptFlags &interceptFlags() const;

protected:
    void doBeforeOpen() override;
    void doInitFieldDefs(QList<platform::FieldDef> &defs) override;

private:
    TFDConnection *m_fdConnection = nullptr;
};
