/*
 * Keeps a table of QVariant rows in memory and moves every change through one edit cycle. The
 * change log m_log owns the rows, m_cursor holds pointers to those in view, and m_buffer holds the
 * record being edited until post() hands it to the log and gives the row its place in the view.
 * Because the cursor only points into the log, code that frees a row must take it out of the
 * cursor or rebuild the view. Rows arrive through openRows(), from a query, a packet or a caller,
 * and go back to the database through applyUpdates(). Most public operations call
 * checkBrowseMode() first, which settles a pending edit before rows or cursor are touched.
 */
#include "platform/dataset/DataSet.h"

#include "platform/cds/DataPacket.h"
#include "platform/dataset/DataSetApply.h"
#include "platform/dataset/DataSetPacket.h"
#include "platform/dataset/DataSetQuery.h"
#include "platform/dataset/FieldValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <utility>

namespace platform {

using datasetimpl::fail;
using datasetimpl::isText;

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
    m_cursor.setIndex(&m_index);
}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- fields

FieldDef &DataSet::addField(const FieldDef &def)
{
    checkInactive();
    if (def.name.trimmed().isEmpty())
        fail(QStringLiteral("Nome de campo vazio."));
    if (hasField(def.name))
        fail(QStringLiteral("O campo %1 já existe no conjunto de dados.").arg(def.name));
    m_defs.append(def);
    rebuildFieldIndex();
    // The reference points into m_defs, so a later addField() may leave it dangling. Changing the
    // name through it would leave m_fieldByName on the old name, as that map was built just
    // before.
    return m_defs.last();
}

FieldDef &DataSet::addField(const QString &name, FieldType type, int size, bool required)
{
    return addField(FieldDef(name, type, size, required));
}

void DataSet::clearFields()
{
    checkInactive();
    m_defs.clear();
    rebuildFieldIndex();
}

int DataSet::fieldIndex(const QString &name) const { return m_fieldByName.value(name.trimmed().toUpper(), -1); }

int DataSet::checkedFieldIndex(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("Campo %1 não encontrado.").arg(name));
    return i;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const FieldDef &d : m_defs)
        out << d.name;
    return out;
}

void DataSet::rebuildFieldIndex()
{
    m_fieldByName.clear();
    // A later field of the same name replaces the earlier one in the map: ID, NAME, id leaves "ID"
    // pointing at 2. addField() refuses such duplicates; definitions given through setData() or
    // open() are not checked.
    for (int i = 0; i < m_defs.size(); ++i)
        m_fieldByName.insert(m_defs.at(i).name.trimmed().toUpper(), i);
}

// ---------------------------------------------------------------- lifetime

void DataSet::checkActive() const
{
    if (!isActive())
        fail(QStringLiteral("Operação não permitida: o conjunto de dados está fechado."));
}

void DataSet::checkInactive() const
{
    if (isActive())
        fail(QStringLiteral("Operação não permitida: o conjunto de dados está aberto."));
}

void DataSet::checkBrowse() const
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        fail(QStringLiteral("Operação não permitida durante a edição de um registro."));
}

void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void DataSet::createDataSet()
{
    if (m_defs.isEmpty())
        fail(QStringLiteral("Não é possível criar o conjunto de dados sem campos."));
    close();
    openRows({});
}

void DataSet::setData(const QList<FieldDef> &defs, std::vector<QVector<QVariant>> rows)
{
    // The old rows go before the definitions change, since their value lists are laid out by the
    // old fields.
    close();
    m_defs = defs;
    rebuildFieldIndex();
    openRows(std::move(rows));
}

void DataSet::openRows(std::vector<QVector<QVariant>> rows)
{
    // The cursor is emptied before the log replaces its rows, as it holds plain pointers to them.
    m_cursor.clear();
    m_log.reset(std::move(rows), int(m_defs.size()));
    m_buffer.clear();
    m_editRow = nullptr;
    m_bufferModified = false;
    // Set directly instead of through setState(), so that stateChanged goes out only once the view
    // is built and the cursor stands on its first row.
    m_state = DataSetState::Browse;
    rebuildView(nullptr);
    m_cursor.toFirst();
    emit stateChanged();
    emit dataChanged();
    emit afterScroll();
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_log.clear();
    m_cursor.clear();
    m_buffer.clear();
    m_editRow = nullptr;
    m_insertBefore = nullptr;
    m_bufferModified = false;
    setState(DataSetState::Inactive);
    emit dataChanged();
}

void DataSet::emptyDataSet()
{
    checkActive();
    // cancel() also lets go of m_editRow and m_insertBefore, which point to rows the log is about
    // to free.
    if (m_state != DataSetState::Browse)
        cancel();
    m_log.clear();
    m_cursor.clear();
    emit dataChanged();
    emit afterScroll();
}

// ---------------------------------------------------------------- query

void DataSet::setCommandText(const QString &sql)
{
    m_sql = sql;
    m_paramNames = datasetimpl::scanParams(sql);
    // Values survive a change of text for the names that still occur: with A = 1 and B = 2, a new
    // command using :A and :C keeps A = 1, drops B and gives C a null value.
    QHash<QString, QVariant> kept;
    for (const QString &n : m_paramNames)
        kept.insert(n, m_params.value(n));
    m_params = kept;
}

QStringList DataSet::paramNames() const { return m_paramNames; }

bool DataSet::hasParam(const QString &name) const { return m_paramNames.contains(name.trimmed().toUpper()); }

void DataSet::setParam(const QString &name, const QVariant &value)
{
    const QString n = name.trimmed().toUpper();
    if (!m_paramNames.contains(n))
        fail(QStringLiteral("Parâmetro %1 não encontrado no comando.").arg(name));
    m_params.insert(n, value);
}

QVariant DataSet::param(const QString &name) const { return m_params.value(name.trimmed().toUpper()); }

void DataSet::open()
{
    if (isActive())
        return;
    // Checked before the before-open step, so that step may supply the command text but not the
    // connection.
    if (!m_connection)
        fail(QStringLiteral("Conjunto de dados sem conexão."));
    // The before-open step may give a dataset without a command its text.
    doBeforeOpen();
    if (m_sql.trimmed().isEmpty())
        fail(QStringLiteral("Conjunto de dados sem comando SQL."));

    // One read-only transaction for the whole fetch: every row seen from the same moment.
    db::Transaction tx(*m_connection, db::Transaction::Access::ReadOnly);
    db::Query q(tx, m_sql);
    // The stored names are upper case, hence the conversion on lookup. A parameter that was not
    // given a value is passed as an invalid QVariant.
    for (const QString &n : q.paramNames())
        q.setParam(n, m_params.value(n.toUpper()));
    q.exec();

    QList<FieldDef> defs;
    for (const db::Column &c : q.columns())
        defs.append(datasetimpl::fieldFromColumn(c));
    // Runs before the two rules below, which therefore have the last word: a key column made
    // required here becomes optional again under m_keyColumnsOptional.
    doInitFieldDefs(defs);
    for (FieldDef &d : defs) {
        if (m_keyColumnsOptional && datasetimpl::isKeyColumnName(d.name))
            d.required = false;
        if (m_pkNotKey && d.name.toUpper().startsWith(QLatin1String("PK_")))
            d.inKey = d.unique = false;
    }

    std::vector<QVector<QVariant>> rows;
    // Column i is read into field i by position alone, so doInitFieldDefs() must keep the number
    // and order of the definitions.
    const int n = int(defs.size());
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = q.value(i);
        rows.push_back(std::move(values));
    }
    q.close();
    tx.commit();

    // Definitions and rows were gathered in locals until here, so a query that throws leaves the
    // dataset closed with its former fields.
    m_defs = defs;
    rebuildFieldIndex();
    openRows(std::move(rows));
    doAfterOpen();
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // Tested after checkBrowseMode(), because posting an open edit may itself add a pending
    // change.
    if (updatesPending())
        fail(QStringLiteral("Há alterações não gravadas: grave-as ou cancele-as antes de atualizar os dados."));
    const int pos = recNo();
    close();
    open();
    // The place is restored by number, not by row: from record 8, a result of 5 records puts the
    // cursor on record 5.
    if (pos > 0 && !m_cursor.empty())
        setRecNo(std::min(pos, recordCount()));
}

// ---------------------------------------------------------------- view

void DataSet::rebuildView(Row *keepCurrent)
{
    // The index is defined by field names, so its column numbers are worked out again here in case
    // the fields have changed since.
    m_index.resolve([this](const QString &name) { return fieldIndex(name); });
    std::vector<Row *> shown;
    shown.reserve(m_log.rows().size());
    for (const auto &row : m_log.rows()) {
        // The result is kept in the row so that gotoBookmark() can tell whether it is in view
        // without searching for it. Rows marked deleted reach this test too, as the log still
        // lists them.
        row->shown = m_filter.passes(*this, *row);
        if (row->shown)
            shown.push_back(row.get());
    }
    m_cursor.replace(std::move(shown), keepCurrent);
}

void DataSet::placeInView(Row *row, int hintPos)
{
    // The row stays in the log but out of view; the cursor then settles around the place it would
    // have taken.
    if (!m_filter.passes(*this, *row)) {
        m_cursor.settleAt(hintPos);
        return;
    }
    // The hint counts only without an index. It is held between 0 and the view's size, so a hint
    // of 9 in a view of 4 rows inserts at 4, the end.
    if (!m_index.isEmpty())
        m_cursor.place(row); // after the rows of an equal key
    else
        m_cursor.insertAt(std::min(std::max(hintPos, 0), m_cursor.size()), row);
}

void DataSet::setIndex(const QList<IndexField> &fields)
{
    // All names are checked before anything changes, so an unknown one leaves the old index in
    // force.
    for (const IndexField &f : fields)
        checkedFieldIndex(f.name);
    if (isActive()) {
        checkBrowseMode();
        m_cursor.position(); // the place to fall back on, while the old order stands
    }
    m_index.setFields(fields);
    if (isActive()) {
        rebuildView(currentRow());
        emit dataChanged();
    }
}

void DataSet::setIndexFieldNames(const QString &names)
{
    QList<IndexField> fields;
    for (const QString &n : datasetimpl::splitNames(names))
        fields.append(IndexField{n, false, false});
    setIndex(fields);
}

void DataSet::setFilter(Filter filter)
{
    if (isActive()) {
        checkBrowseMode();
        // Called for its effect, as in setIndex(): if the new filter hides the current row, the
        // cursor still has its old place to fall back on.
        m_cursor.position();
    }
    m_filter.set(std::move(filter));
    if (isActive()) {
        rebuildView(currentRow());
        emit dataChanged();
        emit afterScroll();
    }
}

// ---------------------------------------------------------------- navigation

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    m_cursor.toFirst();
    emit afterScroll();
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    m_cursor.toLast();
    emit afterScroll();
}

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    // Unlike first() and last(), which send afterScroll unconditionally, a step sends it only when
    // toNext() reports true.
    if (m_cursor.toNext())
        emit afterScroll();
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cursor.toPrior())
        emit afterScroll();
}

void DataSet::moveBy(int distance)
{
    // Goes record by record, so afterScroll may be sent at each step. A distance of 0 enters
    // neither loop and leaves a pending edit open.
    for (; distance > 0; --distance)
        next();
    for (; distance < 0; ++distance)
        prior();
}

int DataSet::recNo() const { return currentRow() ? m_cursor.position() + 1 : 0; }

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    // The range is tested after checkBrowseMode(), since posting can change how many records are
    // in view.
    if (recNo < 1 || recNo > m_cursor.size())
        fail(QStringLiteral("Registro %1 fora do intervalo (1 a %2).").arg(recNo).arg(m_cursor.size()));
    m_cursor.moveTo(recNo - 1);
    emit afterScroll();
}

void DataSet::setCurrent(int viewPos, bool scroll)
{
    m_cursor.moveTo(viewPos);
    if (scroll)
        emit afterScroll();
}

RowId DataSet::bookmark() const
{
    const Row *r = currentRow();
    // Row ids are handed out from 1, so 0 can stand for no record.
    return r ? r->id : 0;
}

bool DataSet::gotoBookmark(RowId id)
{
    checkActive();
    checkBrowseMode();
    // Found by its id whatever its position: also a row an edit moved in the index.
    Row *row = m_log.find(id);
    // A row that is gone or filtered out leaves the cursor where it was.
    if (!row || !row->shown)
        return false;
    m_cursor.standOn(row);
    emit afterScroll();
    return true;
}

// ---------------------------------------------------------------- values

QVariant DataSet::value(int index) const
{
    if (index < 0 || index >= m_defs.size())
        fail(QStringLiteral("Campo de número %1 não existe.").arg(index));
    // During an edit the unsaved values are returned, so event handlers and fields see what was
    // just set. Outside one, no current row gives an invalid QVariant.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer.at(index);
    const Row *r = currentRow();
    return r ? r->values.at(index) : QVariant();
}

void DataSet::setValue(int index, const QVariant &v)
{
    if (index < 0 || index >= m_defs.size())
        fail(QStringLiteral("Campo de número %1 não existe.").arg(index));
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        fail(QStringLiteral("O conjunto de dados não está em edição (campo %1).").arg(m_defs.at(index).name));
    const FieldDef &def = m_defs.at(index);
    if (def.readOnly)
        fail(QStringLiteral("O campo %1 não pode ser alterado.").arg(def.name));
    m_buffer[index] = fieldvalues::coerce(def, v);
    // Set even when the value equals the old one. checkBrowseMode() will then post instead of
    // cancel, and the log's modify() finds that nothing differs.
    m_bufferModified = true;
    emit fieldChanged(index);
}

QVariant DataSet::oldValue(int index) const
{
    const Row *r = currentRow();
    if (!r || index < 0 || index >= m_defs.size())
        return {};
    // Works from the posted row, not the edit buffer. A price loaded as 10 and posted as 12 gives
    // 10 here and 12 from value(); an inserted row has no earlier value.
    switch (r->status) {
    case UpdateStatus::Inserted: return {};
    case UpdateStatus::Modified:
    case UpdateStatus::Deleted: return r->original.at(index);
    case UpdateStatus::Unmodified: break;
    }
    return r->values.at(index);
}

Record DataSet::currentRecord() const
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return Record(*this, m_buffer);
    // Without a current row the Record is made on this empty list; being static, it outlives the
    // call.
    static const QVector<QVariant> none;
    const Row *r = currentRow();
    return r ? Record(*this, r->values) : Record(*this, none);
}

Record DataSet::recordAt(int position) const
{
    if (position < 0 || position >= m_cursor.size())
        fail(QStringLiteral("Registro %1 fora do intervalo (1 a %2).").arg(position + 1).arg(m_cursor.size()));
    // Reads the posted values even for the record being edited, whose unsaved changes are visible
    // only through value() and currentRecord().
    return Record(*this, m_cursor.at(position)->values);
}

RowId DataSet::bookmarkAt(int position) const
{
    return position >= 0 && position < m_cursor.size() ? m_cursor.at(position)->id : 0;
}

bool DataSet::anyRecord(const Filter &predicate) const
{
    // Walks the log, not the view, so hidden rows count. The row being edited takes part with its
    // posted values: a test for a taken key run before posting can match that very row.
    return std::any_of(m_log.rows().begin(), m_log.rows().end(), [&](const auto &r) {
        return r->status != UpdateStatus::Deleted && predicate(Record(*this, r->values));
    });
}

// ---------------------------------------------------------------- editing

void DataSet::beginNew(bool appendMode)
{
    checkActive();
    checkBrowseMode();
    // Two places are remembered for post(): one in the view and one in natural order. insert() on
    // the third record keeps position 2 and that record's row; append() keeps the view's size and
    // null, meaning the end of both.
    m_insertPos = appendMode ? m_cursor.size() : std::max(m_cursor.position(), 0);
    m_insertBefore = appendMode ? nullptr : currentRow();
    m_buffer = QVector<QVariant>(m_defs.size());
    m_editRow = nullptr;
    // The state changes before the new-record step, because setValue() refuses to work outside
    // Edit and Insert. If the step throws, the catch block returns to Browse.
    setState(DataSetState::Insert);
    try {
        doOnNewRecord();
    } catch (...) {
        m_buffer.clear();
        setState(DataSetState::Browse);
        throw;
    }
    // Values given by the new-record step alone do not make the record worth keeping.
    m_bufferModified = false;
}

void DataSet::append() { beginNew(true); }

void DataSet::insert() { beginNew(false); }

void DataSet::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    Row *r = currentRow();
    if (!r) {
        append();
        return;
    }
    m_editRow = r;
    // A copy: the row itself stays untouched until post(), so cancel() only has to drop the
    // buffer.
    m_buffer = r->values;
    m_bufferModified = false;
    setState(DataSetState::Edit);
}

void DataSet::checkRequired() const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs.at(i).required && m_buffer.at(i).isNull())
            fail(QStringLiteral("O campo %1 deve ser preenchido.").arg(m_defs.at(i).name));
}

void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        fail(QStringLiteral("O conjunto de dados não está em edição."));
    // Runs before the required check so that it may fill in missing fields. If either throws,
    // state and buffer are kept and the user can correct the record and post again.
    doBeforePost();
    checkRequired();

    if (m_state == DataSetState::Insert) {
        Row *row = m_log.insert(m_buffer, m_insertBefore);
        m_insertBefore = nullptr;
        m_buffer.clear();
        m_bufferModified = false;
        setState(DataSetState::Browse);
        placeInView(row, m_insertPos);
    } else {
        Row *row = m_editRow;
        // Under a filter the row is taken out and placed again: found while its key is
        // still the one it is sorted by.
        const int pos = m_filter.isSet() ? m_cursor.positionOf(row) : -1;
        // False when the buffer equals the row's values; nothing is logged then and the row keeps
        // its place.
        const bool changed = m_log.modify(row, m_buffer);
        m_editRow = nullptr;
        m_buffer.clear();
        m_bufferModified = false;
        setState(DataSetState::Browse);
        // With a filter set the new values may no longer pass, so the row leaves the view and is
        // placed again if it does. With only an index it is just reordered; with neither it stays
        // where it is.
        if (changed && m_filter.isSet()) {
            m_cursor.removeAt(pos);
            placeInView(row, pos);
        } else if (changed && !m_index.isEmpty()) {
            m_cursor.reorder(row);
        }
    }
    // The record is already in the log and the dataset back in Browse, so a handler may move the
    // cursor or start another edit.
    doAfterPost();
    emit dataChanged();
    emit afterScroll();
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // An inserted record exists only in the buffer until it is posted, so dropping that is enough;
    // the log and the view have not been touched.
    m_buffer.clear();
    m_editRow = nullptr;
    m_insertBefore = nullptr;
    m_bufferModified = false;
    setState(DataSetState::Browse);
    emit afterScroll();
}

void DataSet::checkBrowseMode()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // A post that throws also stops the calling operation, which keeps the cursor on the record to
    // be corrected. An insert holding only values from the new-record step counts as untouched and
    // is dropped.
    if (m_bufferModified)
        post();
    else
        cancel();
}

void DataSet::deleteRecord()
{
    checkActive();
    // The new record is not in the log yet, so deleting it means dropping the buffer; the row
    // under the cursor is spared.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    Row *row = currentRow();
    if (!row)
        fail(QStringLiteral("Não há registro para excluir."));
    // Comes before any change, so a handler can prevent the deletion by throwing.
    doBeforeDelete();
    const int pos = m_cursor.position();
    // The row leaves the view before the log, because m_log.remove() frees it when it was inserted
    // since the last merge or logging is off. Only then does the cursor choose its new place.
    m_cursor.removeAt(pos);
    m_log.remove(row);
    m_cursor.afterRemoval(pos);
    emit dataChanged();
    emit afterScroll();
}

void DataSet::appendRecord(const QVariantList &values)
{
    append();
    try {
        // With too few values the remaining fields keep what the new-record step gave them;
        // surplus values are ignored.
        for (int i = 0; i < values.size() && i < m_defs.size(); ++i)
            setValue(i, values.at(i));
        post();
    } catch (...) {
        // Drops the half-filled record. If the error came from the after-post step, the record is
        // already posted and this does nothing.
        cancel();
        throw;
    }
}

// ---------------------------------------------------------------- locate

QVariantList DataSet::searchValues(const QList<int> &fields, const QVariant &values) const
{
    QVariantList list;
    // For a single field, a list holding one value is unwrapped, so 5 and a list containing only 5
    // search alike.
    if (fields.size() == 1)
        list << (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1
                     ? values.toList().first()
                     : values);
    else
        list = values.toList();
    if (list.size() != fields.size())
        fail(QStringLiteral("Número de valores (%1) diferente do número de campos (%2).")
                 .arg(list.size())
                 .arg(fields.size()));
    // Values for non-text fields are brought to the field's type, so a number passed as text
    // compares as a number. Text is left as given.
    for (int i = 0; i < fields.size(); ++i)
        if (!isText(m_defs.at(fields.at(i)).type))
            list[i] = fieldvalues::coerce(m_defs.at(fields.at(i)), list.at(i));
    return list;
}

bool DataSet::matches(const Row &row, const QList<int> &fields, const QVariantList &values, LocateOptions options) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const int f = fields.at(i);
        if (!fieldvalues::equals(row.values.at(f), values.at(i), options.caseInsensitive,
                                 options.partialKey && isText(m_defs.at(f).type)))
            return false;
    }
    return true;
}

bool DataSet::indexServes(const QList<int> &fields, LocateOptions options) const
{
    if (m_index.isEmpty() || fields.size() > m_index.fields().size())
        return false;
    for (int k = 0; k < fields.size(); ++k) {
        // The fields must be the first ones of the index, in its order: an index on A;B;C serves A
        // or A;B, but not B or B;A.
        if (m_index.column(k) != fields.at(k))
            return false;
        // A text sought by its beginning or in any case is not where the collation puts it.
        if (isText(m_defs.at(fields.at(k)).type) && (options.partialKey || options.caseInsensitive))
            return false;
    }
    return true;
}

int DataSet::find(const QList<int> &fields, const QVariantList &sought, LocateOptions options) const
{
    const std::vector<Row *> &rows = m_cursor.rows();
    if (indexServes(fields, options)) {
        // The fields begin the index: the rows of the sought key are together, and every
        // row the values match is among them.
        const auto begin
            = std::lower_bound(rows.begin(), rows.end(), sought,
                               [this](const Row *r, const QVariantList &v) { return m_index.compareWith(*r, v) < 0; });
        // Rows equal for the index may still differ for the search. With an index that ignores
        // case, "ANA" and "Ana" stand together, and an exact search for "Ana" has to step past the
        // first.
        for (auto it = begin; it != rows.end() && m_index.compareWith(**it, sought) == 0; ++it)
            if (matches(**it, fields, sought, options))
                return int(it - rows.begin());
        return -1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (matches(*rows[i], fields, sought, options))
            return int(i);
    return -1;
}

bool DataSet::locate(const QString &fields, const QVariant &values, LocateOptions options)
{
    checkActive();
    // Settles the edit first, so the search sees the values just posted. When nothing matches, the
    // cursor stays where it is.
    checkBrowseMode();
    const QList<int> cols = datasetimpl::fieldList(*this, fields);
    const int pos = find(cols, searchValues(cols, values), options);
    if (pos < 0)
        return false;
    setCurrent(pos);
    return true;
}

QVariant DataSet::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField) const
{
    checkActive();
    const QList<int> cols = datasetimpl::fieldList(*this, keyFields);
    const QList<int> results = datasetimpl::fieldList(*this, resultField);
    // Searches exactly, among the rows in view, without moving the cursor or posting an edit,
    // whose unsaved values are therefore not found. An invalid QVariant means no match.
    const int pos = find(cols, searchValues(cols, keyValues), {});
    if (pos < 0)
        return {};
    const Row *row = m_cursor.at(pos);
    if (results.size() == 1)
        return row->values.at(results.first());
    QVariantList out;
    for (int r : results)
        out << row->values.at(r);
    return out;
}

// ---------------------------------------------------------------- change log

int DataSet::changeCount() const { return m_log.changeCount(); }

UpdateStatus DataSet::updateStatus() const
{
    const Row *r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

void DataSet::cancelUpdates()
{
    checkActive();
    cancel();
    m_cursor.position(); // the place to fall back on, before the log frees inserted rows
    Row *keep = currentRow();
    // An inserted row is about to be freed by cancelAll(), so it cannot be the one to keep
    // current.
    if (keep && keep->status == UpdateStatus::Inserted)
        keep = nullptr;
    m_log.cancelAll();
    rebuildView(keep);
    emit dataChanged();
    emit afterScroll();
}

void DataSet::revertRecord()
{
    checkActive();
    cancel();
    Row *r = currentRow();
    if (!r || r->status == UpdateStatus::Unmodified)
        return;
    m_cursor.position();
    // Reverting an insertion frees the row, so it must leave the view first. Any other row gets
    // its base values back, which may change its place in the index or whether it passes the
    // filter, hence the full rebuild.
    if (r->status == UpdateStatus::Inserted) {
        const int pos = m_cursor.position();
        m_cursor.removeAt(pos);
        m_log.revert(r);
        m_cursor.settleAt(pos);
    } else {
        m_log.revert(r);
        rebuildView(r);
    }
    emit dataChanged();
    emit afterScroll();
}

void DataSet::mergeChangeLog()
{
    checkActive();
    checkBrowseMode();
    m_log.merge();
}

// ---------------------------------------------------------------- cached updates

QString DataSet::updateTableName() const
{
    if (!m_updateTable.trimmed().isEmpty())
        return m_updateTable.trimmed();
    QString table;
    // Fields without a relation are passed over. Relations A, none, A give A; A and B give an
    // empty name, as does a set of fields with no relation at all.
    for (const FieldDef &d : m_defs) {
        if (d.relation.isEmpty())
            continue;
        if (table.isEmpty())
            table = d.relation;
        else if (table != d.relation)
            return {}; // a join: the caller must say which table to write
    }
    return table;
}

ApplyResult DataSet::applyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (!m_connection)
        fail(QStringLiteral("Conjunto de dados sem conexão."));
    if (!updatesPending())
        return {};
    db::Transaction tx(*m_connection);
    ApplyResult result = datasetimpl::writeChanges(*this, m_updateTable, m_log.changedInOrder(), tx);
    if (result.ok()) {
        tx.commit();
        // Merged only after the commit: if that throws, the log still holds every change for
        // another try.
        mergeChangeLog();
        emit dataChanged();
    } else {
        tx.rollback();
    }
    return result;
}

ApplyResult DataSet::applyUpdates(db::Transaction &transaction)
{
    checkActive();
    checkBrowseMode();
    if (!updatesPending())
        return {};
    // The log is not merged here, as the caller's transaction may still be rolled back.
    return datasetimpl::writeChanges(*this, m_updateTable, m_log.changedInOrder(), transaction);
}

void DataSet::refreshRows(db::Transaction &transaction, const QList<RowId> &ids)
{
    checkActive();
    checkBrowseMode();
    std::vector<Row *> rows;
    // Takes the rows from the log, so hidden and deleted ones are included. Ids not found are
    // ignored, and the result follows natural order, not that of ids.
    for (const auto &r : m_log.rows())
        if (ids.contains(r->id))
            rows.push_back(r.get());
    // Same order as rows, which lets stored[n] below belong to rows[n].
    const std::vector<const Row *> lidas(rows.begin(), rows.end());
    // All rows are read before any change is dropped: which columns to read depends on what each
    // row changed, and a failed read leaves the log intact.
    const std::vector<QList<QPair<int, QVariant>>> stored
        = datasetimpl::readStored(*this, m_updateTable, lidas, transaction);
    m_cursor.position();
    Row *keep = currentRow();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        Row *r = rows[n];
        if (r->status == UpdateStatus::Inserted)
            continue; // never stored: nothing to read again
        // The logged change goes first, then the stored values are written straight into the row,
        // bypassing modify(), so they count as base data and not as a new change. Skipping
        // inserted rows means none is freed here, and keep stays valid.
        m_log.revert(r);
        for (const auto &[i, valor] : stored[n])
            r->values[i] = valor;
    }
    rebuildView(keep);
    emit dataChanged();
    emit afterScroll();
}

// ---------------------------------------------------------------- copies

void DataSet::copyFrom(const DataSet &other)
{
    if (&other == this)
        return;
    std::vector<QVector<QVariant>> rows;
    rows.reserve(other.m_cursor.rows().size());
    // Takes the other dataset's view: rows its filter hides are left out, and its index order
    // becomes the natural order here.
    for (const Row *r : other.m_cursor.rows())
        rows.push_back(r->values);
    setData(other.m_defs, std::move(rows));
}

void DataSet::appendFrom(const DataSet &other)
{
    checkActive();
    checkBrowseMode();
    if (&other == this)
        fail(QStringLiteral("Um conjunto de dados não pode receber os próprios registros."));
    QList<QPair<int, int>> map; // our field, other's field
    for (int i = 0; i < m_defs.size(); ++i) {
        const int j = other.fieldIndex(m_defs.at(i).name);
        // Read-only fields are left out because setValue() would throw on them. They and the
        // fields the other dataset lacks keep what the new-record step gives.
        if (j >= 0 && !m_defs.at(i).readOnly)
            map.append({i, j});
    }
    for (const Row *r : other.m_cursor.rows()) {
        append();
        try {
            for (const auto &[i, j] : map)
                setValue(i, r->values.at(j));
            post();
        } catch (...) {
            // Only the failing record is dropped; those appended before it stay.
            cancel();
            throw;
        }
    }
}

// ---------------------------------------------------------------- data packets

cds::DataPacket DataSet::toPacket() const { return datasetimpl::toPacket(m_defs, m_log.rows()); }

QByteArray DataSet::saveToBytes() const { return toPacket().write(); }

void DataSet::saveToFile(const QString &path) const { toPacket().writeFile(path); }

void DataSet::loadFromPacket(const cds::DataPacket &packet)
{
    QList<FieldDef> defs;
    // The packet is decoded in full before setData() closes the dataset, so a malformed one leaves
    // the present data in place.
    std::vector<QVector<QVariant>> rows = datasetimpl::fromPacket(packet, &defs);
    setData(defs, std::move(rows));
}

void DataSet::loadFromBytes(const QByteArray &bytes) { loadFromPacket(cds::DataPacket::read(bytes)); }

void DataSet::loadFromFile(const QString &path) { loadFromPacket(cds::DataPacket::readFile(path)); }

// ---------------------------------------------------------------- events

void DataSet::doBeforeOpen()
{
    // The instance handler is called from this base step, as in the steps below, so an override
    // that does not call the base version silences it.
    if (m_beforeOpen)
        m_beforeOpen(*this);
}
void DataSet::doAfterOpen()
{
    if (m_afterOpen)
        m_afterOpen(*this);
}
void DataSet::doOnNewRecord()
{
    if (m_onNewRecord)
        m_onNewRecord(*this);
}
void DataSet::doBeforePost()
{
    if (m_beforePost)
        m_beforePost(*this);
}
void DataSet::doAfterPost()
{
    if (m_afterPost)
        m_afterPost(*this);
}
void DataSet::doBeforeDelete()
{
    if (m_beforeDelete)
        m_beforeDelete(*this);
}
void DataSet::doInitFieldDefs(QList<FieldDef> &) { }

} // namespace platform
