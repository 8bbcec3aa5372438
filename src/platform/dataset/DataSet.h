#pragma once
// In-memory dataset: rows of QVariant with typed fields found by name, a cursor, an index,
// a filter and a change log that is written to the database in one transaction.
// Serves as memory table (fields defined by hand) and as client of a query on a
// platform::db::Connection (all rows fetched on open).
// The parts live beside it (ChangeLog, DataSetCursor, DataSetIndex, DataSetFilter,
// DataSetApply, DataSetPacket, DataSetQuery); callers use this class alone.
#include "platform/dataset/ApplyResult.h"
#include "platform/dataset/ChangeLog.h"
#include "platform/dataset/DataSetCursor.h"
#include "platform/dataset/DataSetFilter.h"
#include "platform/dataset/DataSetIndex.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldDef.h"
#include "platform/dataset/Record.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace db {
class Connection;
class Transaction;
} // namespace db
namespace cds {
class DataPacket;
}

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // text fields: the record's value begins with the one sought
};

class DataSet : public QObject
{
    Q_OBJECT
public:
    using Filter = std::function<bool(const Record &)>;
    using Event = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // ---- fields (changed only while closed) ----
    FieldDef &addField(const FieldDef &def);
    FieldDef &addField(const QString &name, FieldType type, int size = 0, bool required = false);
    void clearFields();
    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    int checkedFieldIndex(const QString &name) const; // throws on an unknown name
    const QList<FieldDef> &fieldDefs() const { return m_defs; }
    const FieldDef &fieldDef(int index) const { return m_defs.at(index); }
    const FieldDef &fieldDef(const QString &name) const { return m_defs.at(checkedFieldIndex(name)); }
    // Flags (key, in-update, required...) may be changed while open; names and types may not.
    FieldDef &fieldDef(int index) { return m_defs[index]; }
    FieldDef &fieldDef(const QString &name) { return m_defs[checkedFieldIndex(name)]; }
    QStringList fieldNames() const;
    Field field(const QString &name) { return Field(*this, checkedFieldIndex(name)); }
    Field field(int index) { return Field(*this, index); }

    // ---- lifetime ----
    void createDataSet(); // opens an empty memory table on the fields
    // Opens on the given rows (values in field order) as unchanged data; the change log is empty.
    void setData(const QList<FieldDef> &defs, std::vector<QVector<QVariant>> rows);
    void close(); // drops rows and change log, keeps fields
    void emptyDataSet(); // drops rows and change log, stays open
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // ---- query ----
    void setConnection(db::Connection *connection) { m_connection = connection; }
    db::Connection *connection() const { return m_connection; }
    void setCommandText(const QString &sql);
    const QString &commandText() const { return m_sql; }
    QStringList paramNames() const; // :NAME parameters of the command, first use order
    bool hasParam(const QString &name) const; // case-insensitive
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void open(); // runs the command and fetches every row
    void refresh(); // runs it again; refused with pending changes

    // Rules applied to fields built from a query's columns.
    // Columns named PK_... and DB never required (they get their values late: key triggers, entity).
    void setKeyColumnsOptional(bool on) { m_keyColumnsOptional = on; }
    bool keyColumnsOptional() const { return m_keyColumnsOptional; }
    // PK_... columns are neither key nor unique for the update machinery, whatever the table declares.
    void setPkNotKey(bool on) { m_pkNotKey = on; }
    bool pkNotKey() const { return m_pkNotKey; }

    // ---- navigation (moving posts a pending edit first) ----
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_cursor.eof(); }
    bool bof() const { return m_cursor.bof(); }
    int recordCount() const { return m_cursor.size(); } // records passing the filter
    bool isEmpty() const { return m_cursor.empty(); }
    int recNo() const; // 1-based, 0 when empty
    void setRecNo(int recNo);
    RowId bookmark() const; // 0 when there is no current record
    // False when the record is gone or filtered out; found by its id, also after an edit
    // moved it in the index.
    bool gotoBookmark(RowId id);

    // ---- values of the current record ----
    QVariant value(const QString &name) const { return value(checkedFieldIndex(name)); }
    QVariant value(int index) const;
    void setValue(const QString &name, const QVariant &v) { setValue(checkedFieldIndex(name), v); }
    void setValue(int index, const QVariant &v);
    QVariant oldValue(int index) const; // value before the logged changes
    Record currentRecord() const;
    // Record at a position of the current order (0-based, as recNo() - 1) without moving the
    // cursor: for table models and reports.
    Record recordAt(int position) const;
    RowId bookmarkAt(int position) const;
    // True when any record satisfies the predicate, the filter ignored (e.g. a key already taken).
    bool anyRecord(const Filter &predicate) const;
    bool isModified() const { return m_bufferModified; }

    // ---- editing ----
    void append(); // new record at the end
    void insert(); // new record before the current one
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts a modified edit, cancels an untouched one
    void appendRecord(const QVariantList &values); // append, values in field order, post

    // ---- locate, index, filter ----
    // fields "A;B"; values one QVariant or, for several fields, a QVariantList. The first
    // record shown that matches. When the fields begin the index (and no text is sought by
    // its beginning or in any case) a binary search finds it; otherwise every record is
    // tried in turn: a loop that looks many keys up over other fields uses a KeyIndex.
    bool locate(const QString &fields, const QVariant &values, LocateOptions options = {});
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField) const;
    void setIndex(const QList<IndexField> &fields);
    void setIndexFieldNames(const QString &names); // "A;B", ascending, case-sensitive
    const QList<IndexField> &index() const { return m_index.fields(); }
    void clearIndex() { setIndex({}); }
    void setFilter(Filter filter);
    void clearFilter() { setFilter(nullptr); }
    bool isFiltered() const { return m_filter.isSet(); }

    // ---- change log and cached updates ----
    int changeCount() const; // rows inserted, modified or deleted
    bool updatesPending() const { return changeCount() > 0; }
    UpdateStatus updateStatus() const; // of the current record
    void cancelUpdates(); // back to the data as loaded / last merged
    void revertRecord(); // undoes the logged change of the current record
    void mergeChangeLog(); // current values become the base data
    void setLogChanges(bool on) { m_log.setLogChanges(on); }
    bool logChanges() const { return m_log.logChanges(); }

    // Table written by applyUpdates: given, or the single table of the query's columns.
    void setUpdateTableName(const QString &table) { m_updateTable = table; }
    QString updateTableName() const;
    // Key fields "A;B": given; else the fields flagged inKey; else the table's primary key.
    void setKeyFields(const QString &fields) { m_keyFields = fields; }
    const QString &keyFields() const { return m_keyFields; }
    // With it on, a modified row is written only while the columns it changes still hold
    // the values this dataset read (checked in the update itself, which locks the row):
    // a row another user saved meanwhile is refused (RowError::changedByOther) instead of
    // silently overwritten. Fields flagged FieldDef::alwaysChecked are checked in every
    // update of their row, whether it changes them or not.
    void setCheckOriginals(bool on) { m_checkOriginals = on; }
    bool checkOriginals() const { return m_checkOriginals; }
    // On (the default), an update or delete whose key and checks reach more than one row
    // writes none of them and is refused ("A chave informada identifica N registros..."):
    // a key that does not tell the rows apart never changes them all. Off, the statements
    // carry no such condition: such a row is still refused, but only after its statement
    // wrote every row it reached, which only the save's rollback undoes (the cost of a save
    // without the refusal, for comparison).
    void setRefusesAmbiguousKeys(bool on) { m_refusesAmbiguousKeys = on; }
    bool refusesAmbiguousKeys() const { return m_refusesAmbiguousKeys; }
    // Reads the rows again from the table applyUpdates writes, by their key, dropping their
    // logged changes: what is stored replaces them (the columns they change and those always
    // checked). A row no longer stored loses its
    // change and keeps its base values. The other rows and their changes stay as they are.
    void refreshRows(db::Transaction &transaction, const QList<RowId> &rows);
    // Writes the change log in one transaction of connection(): every row is tried; when all
    // succeed the transaction commits and the log is merged, otherwise it rolls back and the
    // log stays as it was so the user can fix the rows and try again.
    ApplyResult applyUpdates();
    // The same inside the caller's transaction, which the caller commits or rolls back; on
    // success call mergeChangeLog() after the commit.
    ApplyResult applyUpdates(db::Transaction &transaction);

    // ---- copies ----
    void copyFrom(const DataSet &other); // fields and current rows of other as base data
    void appendFrom(const DataSet &other); // appends other's rows, fields matched by name

    // ---- data packets (the client-dataset XML documents) ----
    // Every record, filter or not, in natural order with its current values; no change log.
    cds::DataPacket toPacket() const;
    QByteArray saveToBytes() const;
    void saveToFile(const QString &path) const;
    // Fields and rows of the packet as unchanged data; a change log the packet carries is
    // resolved to the rows' current images. Throws cds::PacketError on a malformed packet.
    void loadFromPacket(const cds::DataPacket &packet);
    void loadFromBytes(const QByteArray &bytes);
    void loadFromFile(const QString &path);

    // ---- events (instance handlers; subclasses override the do... steps) ----
    void setBeforeOpen(Event e) { m_beforeOpen = std::move(e); }
    void setAfterOpen(Event e) { m_afterOpen = std::move(e); }
    void setOnNewRecord(Event e) { m_onNewRecord = std::move(e); }
    void setBeforePost(Event e) { m_beforePost = std::move(e); }
    void setAfterPost(Event e) { m_afterPost = std::move(e); }
    void setBeforeDelete(Event e) { m_beforeDelete = std::move(e); }

signals:
    void afterScroll();
    void fieldChanged(int fieldIndex);
    void stateChanged();
    void dataChanged(); // rows added, removed, reordered or reloaded

protected:
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doOnNewRecord();
    virtual void doBeforePost();
    virtual void doAfterPost();
    virtual void doBeforeDelete();
    // Field definitions built from a query's columns, before the rules above are applied.
    virtual void doInitFieldDefs(QList<FieldDef> &defs);

private:
    using Row = datasetimpl::Row;

    void checkActive() const;
    void checkInactive() const;
    void checkBrowse() const;
    void rebuildFieldIndex();
    void openRows(std::vector<QVector<QVariant>> rows);
    void rebuildView(Row *keepCurrent);
    void placeInView(Row *row, int hintPos);
    void setCurrent(int viewPos, bool scroll = true);
    void beginNew(bool appendMode);
    void setState(DataSetState s);
    Row *currentRow() const { return m_cursor.current(); }
    QVariantList searchValues(const QList<int> &fields, const QVariant &values) const;
    bool matches(const Row &row, const QList<int> &fields, const QVariantList &values, LocateOptions options) const;
    // Whether the index finds rows by these fields (a binary search), and the first row
    // shown that matches (-1 when none).
    bool indexServes(const QList<int> &fields, LocateOptions options) const;
    int find(const QList<int> &fields, const QVariantList &sought, LocateOptions options) const;
    void checkRequired() const;

    QList<FieldDef> m_defs;
    QHash<QString, int> m_fieldByName; // upper-case name -> index
    datasetimpl::ChangeLog m_log; // rows in natural order, deleted ones included
    datasetimpl::DataSetCursor m_cursor; // rows shown: not deleted, filtered, indexed
    datasetimpl::DataSetIndex m_index;
    datasetimpl::DataSetFilter m_filter;
    DataSetState m_state = DataSetState::Inactive;
    QVector<QVariant> m_buffer; // record being edited or inserted
    Row *m_editRow = nullptr;
    int m_insertPos = 0; // view position of the record being inserted
    Row *m_insertBefore = nullptr; // natural-order neighbour of an insert()
    bool m_bufferModified = false;

    db::Connection *m_connection = nullptr;
    QString m_sql;
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params; // upper-case name -> value
    bool m_keyColumnsOptional = false;
    bool m_pkNotKey = false;
    bool m_checkOriginals = false;
    bool m_refusesAmbiguousKeys = true;
    QString m_updateTable;
    QString m_keyFields;

    Event m_beforeOpen, m_afterOpen, m_onNewRecord, m_beforePost, m_afterPost, m_beforeDelete;
};

} // namespace platform
