#include "platform/dataset/DataSet.h"

#include "platform/cds/DataPacket.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/PacketFields.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <stdexcept>

namespace platform {

struct DataSet::Row {
    RowId id = 0;
    QVector<QVariant> values;
    QVector<QVariant> original;      // base values while Modified or Deleted
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 seq = 0;                 // order of the first logged change
};

namespace {

[[noreturn]] void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString n = part.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

// :NAME parameters of a statement; literals, quoted identifiers and comments are skipped.
QStringList scanParams(const QString &sql)
{
    QStringList names;
    const int n = int(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i)
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            if (!names.contains(name))
                names << name;
            i = j - 1;
        }
    }
    return names;
}

FieldType fromDbType(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt: return FieldType::SmallInt;
    case db::FieldType::Integer: return FieldType::Integer;
    case db::FieldType::BigInt: return FieldType::BigInt;
    case db::FieldType::Numeric: return FieldType::Decimal;
    case db::FieldType::Float:
    case db::FieldType::Double: return FieldType::Double;
    case db::FieldType::Date: return FieldType::Date;
    case db::FieldType::Time: return FieldType::Time;
    case db::FieldType::Timestamp: return FieldType::DateTime;
    case db::FieldType::Char: return FieldType::FixedChar;
    case db::FieldType::TextBlob: return FieldType::Memo;
    case db::FieldType::Blob:
    case db::FieldType::Binary: return FieldType::Blob;
    case db::FieldType::Boolean: return FieldType::Boolean;
    case db::FieldType::VarChar:
    case db::FieldType::Unknown: break;
    }
    return FieldType::String;
}

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo; }

bool isKeyColumnName(const QString &name)
{
    const QString up = name.toUpper();
    return up.startsWith(QLatin1String("PK_")) || up == QLatin1String("DB");
}

RowError rowError(RowId id, UpdateStatus kind, const QVariantMap &key, const QString &message)
{
    RowError e;
    e.row = id;
    e.kind = kind;
    e.key = key;
    e.message = message;
    return e;
}

} // namespace

DataSet::DataSet(QObject *parent) : QObject(parent) {}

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
    for (int i = 0; i < m_defs.size(); ++i)
        m_fieldByName.insert(m_defs.at(i).name.trimmed().toUpper(), i);
}

QList<int> DataSet::fieldList(const QString &fields) const
{
    QList<int> out;
    for (const QString &n : splitNames(fields))
        out << checkedFieldIndex(n);
    if (out.isEmpty())
        fail(QStringLiteral("Nenhum campo informado."));
    return out;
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
    close();
    m_defs = defs;
    rebuildFieldIndex();
    openRows(std::move(rows));
}

void DataSet::openRows(std::vector<QVector<QVariant>> rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (auto &values : rows) {
        auto row = std::make_unique<Row>();
        row->id = m_nextId++;
        values.resize(m_defs.size());
        row->values = std::move(values);
        m_rows.push_back(std::move(row));
    }
    m_buffer.clear();
    m_editRow = nullptr;
    m_bufferModified = false;
    m_state = DataSetState::Browse;
    rebuildView(nullptr);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit stateChanged();
    emit dataChanged();
    emit afterScroll();
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_view.clear();
    m_buffer.clear();
    m_editRow = nullptr;
    m_insertBefore = nullptr;
    m_bufferModified = false;
    m_cur = -1;
    m_bof = m_eof = true;
    setState(DataSetState::Inactive);
    emit dataChanged();
}

void DataSet::emptyDataSet()
{
    checkActive();
    if (m_state != DataSetState::Browse)
        cancel();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    emit dataChanged();
    emit afterScroll();
}

// ---------------------------------------------------------------- query

void DataSet::setCommandText(const QString &sql)
{
    m_sql = sql;
    m_paramNames = scanParams(sql);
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
    if (!m_connection)
        fail(QStringLiteral("Conjunto de dados sem conexão."));
    if (m_sql.trimmed().isEmpty())
        fail(QStringLiteral("Conjunto de dados sem comando SQL."));
    doBeforeOpen();

    // One read-only transaction for the whole fetch: every row seen from the same moment.
    db::Transaction tx(*m_connection, db::Transaction::Access::ReadOnly);
    db::Query q(tx, m_sql);
    for (const QString &n : q.paramNames())
        q.setParam(n, m_params.value(n.toUpper()));
    q.exec();

    QList<FieldDef> defs;
    for (const db::Column &c : q.columns()) {
        FieldDef d;
        d.name = c.name;
        d.type = fromDbType(c.type);
        d.size = isText(d.type) && d.type != FieldType::Memo ? c.size : 0;
        d.scale = d.type == FieldType::Decimal ? c.scale : 0;
        d.required = !c.nullable;
        d.relation = c.relation;
        d.origin = c.field;
        d.inUpdate = !c.relation.isEmpty() && !c.field.isEmpty();
        defs.append(d);
    }
    doInitFieldDefs(defs);
    for (FieldDef &d : defs) {
        if (m_keyColumnsOptional && isKeyColumnName(d.name))
            d.required = false;
        if (m_pkNotKey && d.name.toUpper().startsWith(QLatin1String("PK_")))
            d.inKey = d.unique = false;
    }

    std::vector<QVector<QVariant>> rows;
    const int n = int(defs.size());
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = q.value(i);
        rows.push_back(std::move(values));
    }
    q.close();
    tx.commit();

    m_defs = defs;
    rebuildFieldIndex();
    openRows(std::move(rows));
    doAfterOpen();
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    if (updatesPending())
        fail(QStringLiteral("Há alterações não gravadas: grave-as ou cancele-as antes de atualizar os dados."));
    const int pos = recNo();
    close();
    open();
    if (pos > 0 && !m_view.empty())
        setRecNo(std::min(pos, recordCount()));
}

// ---------------------------------------------------------------- view

bool DataSet::passes(const Row &row) const
{
    if (row.status == UpdateStatus::Deleted)
        return false;
    return !m_filter || m_filter(Record(*this, row.values));
}

bool DataSet::lessInIndex(const Row &a, const Row &b) const
{
    for (int k = 0; k < m_index.size(); ++k) {
        const IndexField &f = m_index.at(k);
        const int i = m_indexCols.at(k);
        int c = fieldvalues::compare(a.values.at(i), b.values.at(i), f.caseInsensitive);
        if (f.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return false;
}

void DataSet::rebuildView(Row *keepCurrent)
{
    m_indexCols.clear();
    for (const IndexField &f : m_index) {
        if (!hasField(f.name))
            fail(QStringLiteral("Campo %1 do índice não encontrado.").arg(f.name));
        m_indexCols << fieldIndex(f.name);
    }
    const int oldCur = m_cur;
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (const auto &row : m_rows)
        if (passes(*row))
            m_view.push_back(row.get());
    if (!m_index.isEmpty())
        std::stable_sort(m_view.begin(), m_view.end(),
                         [this](const Row *a, const Row *b) { return lessInIndex(*a, *b); });
    int pos = keepCurrent ? viewPosOf(keepCurrent) : -1;
    if (pos < 0)
        pos = std::min(std::max(oldCur, 0), int(m_view.size()) - 1);
    m_cur = pos;
    m_bof = m_eof = m_view.empty();
}

int DataSet::viewPosOf(const Row *row) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

std::size_t DataSet::naturalPosOf(const Row *row) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [row](const auto &r) { return r.get() == row; });
    return std::size_t(it - m_rows.begin());
}

void DataSet::placeInView(Row *row, int hintPos)
{
    const int size = int(m_view.size());
    if (!passes(*row)) {
        m_cur = std::min(std::max(hintPos, 0), size - 1);
    } else {
        int pos;
        if (!m_index.isEmpty())
            pos = int(std::upper_bound(m_view.begin(), m_view.end(), row,
                                       [this](const Row *a, const Row *b) { return lessInIndex(*a, *b); })
                      - m_view.begin());
        else
            pos = std::min(std::max(hintPos, 0), size);
        m_view.insert(m_view.begin() + pos, row);
        m_cur = pos;
    }
    m_bof = m_eof = m_view.empty();
}

DataSet::Row *DataSet::currentRow() const
{
    return m_cur >= 0 && m_cur < int(m_view.size()) ? m_view[m_cur] : nullptr;
}

void DataSet::setIndex(const QList<IndexField> &fields)
{
    for (const IndexField &f : fields)
        checkedFieldIndex(f.name);
    if (isActive())
        checkBrowseMode();
    m_index = fields;
    if (isActive()) {
        rebuildView(currentRow());
        emit dataChanged();
    }
}

void DataSet::setIndexFieldNames(const QString &names)
{
    QList<IndexField> fields;
    for (const QString &n : splitNames(names))
        fields.append(IndexField{n, false, false});
    setIndex(fields);
}

void DataSet::setFilter(Filter filter)
{
    if (isActive())
        checkBrowseMode();
    m_filter = std::move(filter);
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
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit afterScroll();
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    m_cur = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    emit afterScroll();
}

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (m_cur + 1 < int(m_view.size())) {
        ++m_cur;
        m_bof = m_eof = false;
        emit afterScroll();
    } else {
        m_eof = true;
        m_bof = m_view.empty();
    }
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cur > 0) {
        --m_cur;
        m_bof = m_eof = false;
        emit afterScroll();
    } else {
        m_bof = true;
        m_eof = m_view.empty();
    }
}

void DataSet::moveBy(int distance)
{
    for (; distance > 0; --distance)
        next();
    for (; distance < 0; ++distance)
        prior();
}

int DataSet::recNo() const { return currentRow() ? m_cur + 1 : 0; }

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (recNo < 1 || recNo > int(m_view.size()))
        fail(QStringLiteral("Registro %1 fora do intervalo (1 a %2).").arg(recNo).arg(m_view.size()));
    m_cur = recNo - 1;
    m_bof = m_eof = false;
    emit afterScroll();
}

void DataSet::setCurrent(int viewPos, bool scroll)
{
    m_cur = viewPos;
    m_bof = m_eof = false;
    if (scroll)
        emit afterScroll();
}

RowId DataSet::bookmark() const
{
    const Row *r = currentRow();
    return r ? r->id : 0;
}

bool DataSet::gotoBookmark(RowId id)
{
    checkActive();
    checkBrowseMode();
    for (int i = 0; i < int(m_view.size()); ++i)
        if (m_view[i]->id == id) {
            setCurrent(i);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- values

QVariant DataSet::value(int index) const
{
    if (index < 0 || index >= m_defs.size())
        fail(QStringLiteral("Campo de número %1 não existe.").arg(index));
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
    m_bufferModified = true;
    emit fieldChanged(index);
}

QVariant DataSet::oldValue(int index) const
{
    const Row *r = currentRow();
    if (!r || index < 0 || index >= m_defs.size())
        return {};
    switch (r->status) {
    case UpdateStatus::Inserted: return {};
    case UpdateStatus::Modified:
    case UpdateStatus::Deleted: return r->original.at(index);
    case UpdateStatus::Unmodified: break;
    }
    return r->values.at(index);
}

QVector<QVariant> DataSet::currentValues() const
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer;
    const Row *r = currentRow();
    return r ? r->values : QVector<QVariant>(m_defs.size());
}

Record DataSet::currentRecord() const
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return Record(*this, m_buffer);
    static const QVector<QVariant> none;
    const Row *r = currentRow();
    return r ? Record(*this, r->values) : Record(*this, none);
}

Record DataSet::recordAt(int position) const
{
    if (position < 0 || position >= int(m_view.size()))
        fail(QStringLiteral("Registro %1 fora do intervalo (1 a %2).").arg(position + 1).arg(m_view.size()));
    return Record(*this, m_view[position]->values);
}

RowId DataSet::bookmarkAt(int position) const
{
    return position >= 0 && position < int(m_view.size()) ? m_view[position]->id : 0;
}

bool DataSet::anyRecord(const Filter &predicate) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const auto &r) {
        return r->status != UpdateStatus::Deleted && predicate(Record(*this, r->values));
    });
}

// ---------------------------------------------------------------- editing

void DataSet::beginNew(bool appendMode)
{
    checkActive();
    checkBrowseMode();
    m_insertPos = appendMode ? int(m_view.size()) : std::max(m_cur, 0);
    m_insertBefore = appendMode ? nullptr : currentRow();
    m_buffer = QVector<QVariant>(m_defs.size());
    m_editRow = nullptr;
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
    doBeforePost();
    checkRequired();

    if (m_state == DataSetState::Insert) {
        auto owned = std::make_unique<Row>();
        Row *row = owned.get();
        row->id = m_nextId++;
        row->values = m_buffer;
        if (m_logChanges) {
            row->status = UpdateStatus::Inserted;
            row->seq = m_nextSeq++;
        }
        if (m_insertBefore)
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(naturalPosOf(m_insertBefore)), std::move(owned));
        else
            m_rows.push_back(std::move(owned));
        m_insertBefore = nullptr;
        m_buffer.clear();
        m_bufferModified = false;
        setState(DataSetState::Browse);
        placeInView(row, m_insertPos);
    } else {
        Row *row = m_editRow;
        bool changed = false;
        for (int i = 0; i < m_defs.size() && !changed; ++i)
            changed = m_buffer.at(i).isNull() != row->values.at(i).isNull()
                || fieldvalues::compare(m_buffer.at(i), row->values.at(i)) != 0;
        if (changed) {
            if (m_logChanges && row->status == UpdateStatus::Unmodified) {
                row->original = row->values;
                row->status = UpdateStatus::Modified;
                row->seq = m_nextSeq++;
            }
            row->values = m_buffer;
        }
        m_editRow = nullptr;
        m_buffer.clear();
        m_bufferModified = false;
        setState(DataSetState::Browse);
        if (changed && (!m_index.isEmpty() || m_filter)) {
            const int pos = viewPosOf(row);
            m_view.erase(m_view.begin() + pos);
            placeInView(row, pos);
        }
    }
    doAfterPost();
    emit dataChanged();
    emit afterScroll();
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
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
    if (m_bufferModified)
        post();
    else
        cancel();
}

void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    Row *row = currentRow();
    if (!row)
        fail(QStringLiteral("Não há registro para excluir."));
    doBeforeDelete();
    const int pos = m_cur;
    m_view.erase(m_view.begin() + pos);
    if (row->status == UpdateStatus::Inserted || !m_logChanges) {
        m_rows.erase(m_rows.begin() + std::ptrdiff_t(naturalPosOf(row)));
    } else {
        if (row->status == UpdateStatus::Unmodified) {
            row->original = row->values;
            row->seq = m_nextSeq++;
        }
        row->values = row->original;
        row->status = UpdateStatus::Deleted;
    }
    const int size = int(m_view.size());
    m_cur = std::min(pos, size - 1);
    m_bof = size == 0;
    m_eof = pos >= size;   // deleting the last record ends a "while not eof" loop
    emit dataChanged();
    emit afterScroll();
}

void DataSet::appendRecord(const QVariantList &values)
{
    append();
    try {
        for (int i = 0; i < values.size() && i < m_defs.size(); ++i)
            setValue(i, values.at(i));
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// ---------------------------------------------------------------- locate

QVariantList DataSet::searchValues(const QList<int> &fields, const QVariant &values) const
{
    QVariantList list;
    if (fields.size() == 1)
        list << (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1
                     ? values.toList().first() : values);
    else
        list = values.toList();
    if (list.size() != fields.size())
        fail(QStringLiteral("Número de valores (%1) diferente do número de campos (%2).")
                 .arg(list.size()).arg(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
        if (!isText(m_defs.at(fields.at(i)).type))
            list[i] = fieldvalues::coerce(m_defs.at(fields.at(i)), list.at(i));
    return list;
}

bool DataSet::matches(const Row &row, const QList<int> &fields, const QVariantList &values,
                      LocateOptions options) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const int f = fields.at(i);
        if (!fieldvalues::equals(row.values.at(f), values.at(i), options.caseInsensitive,
                                 options.partialKey && isText(m_defs.at(f).type)))
            return false;
    }
    return true;
}

bool DataSet::locate(const QString &fields, const QVariant &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QList<int> cols = fieldList(fields);
    const QVariantList sought = searchValues(cols, values);
    for (int i = 0; i < int(m_view.size()); ++i)
        if (matches(*m_view[i], cols, sought, options)) {
            setCurrent(i);
            return true;
        }
    return false;
}

QVariant DataSet::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField) const
{
    checkActive();
    const QList<int> cols = fieldList(keyFields);
    const QVariantList sought = searchValues(cols, keyValues);
    const QList<int> results = fieldList(resultField);
    for (const Row *row : m_view)
        if (matches(*row, cols, sought, {})) {
            if (results.size() == 1)
                return row->values.at(results.first());
            QVariantList out;
            for (int r : results)
                out << row->values.at(r);
            return out;
        }
    return {};
}

// ---------------------------------------------------------------- change log

int DataSet::changeCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const auto &r) { return r->status != UpdateStatus::Unmodified; }));
}

UpdateStatus DataSet::updateStatus() const
{
    const Row *r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

void DataSet::cancelUpdates()
{
    checkActive();
    cancel();
    Row *keep = currentRow();
    if (keep && keep->status == UpdateStatus::Inserted)
        keep = nullptr;
    std::erase_if(m_rows, [](const auto &r) { return r->status == UpdateStatus::Inserted; });
    for (auto &r : m_rows)
        if (r->status != UpdateStatus::Unmodified) {
            r->values = r->original;
            r->original.clear();
            r->status = UpdateStatus::Unmodified;
            r->seq = 0;
        }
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
    if (r->status == UpdateStatus::Inserted) {
        const int pos = m_cur;
        m_view.erase(m_view.begin() + pos);
        m_rows.erase(m_rows.begin() + std::ptrdiff_t(naturalPosOf(r)));
        m_cur = std::min(pos, int(m_view.size()) - 1);
        m_bof = m_eof = m_view.empty();
    } else {
        r->values = r->original;
        r->original.clear();
        r->status = UpdateStatus::Unmodified;
        r->seq = 0;
        rebuildView(r);
    }
    emit dataChanged();
    emit afterScroll();
}

void DataSet::mergeChangeLog()
{
    checkActive();
    checkBrowseMode();
    std::erase_if(m_rows, [](const auto &r) { return r->status == UpdateStatus::Deleted; });
    for (auto &r : m_rows) {
        r->status = UpdateStatus::Unmodified;
        r->original.clear();
        r->seq = 0;
    }
}

// ---------------------------------------------------------------- cached updates

QString DataSet::updateTableName() const
{
    if (!m_updateTable.trimmed().isEmpty())
        return m_updateTable.trimmed();
    QString table;
    for (const FieldDef &d : m_defs) {
        if (d.relation.isEmpty())
            continue;
        if (table.isEmpty())
            table = d.relation;
        else if (table != d.relation)
            return {};   // a join: the caller must say which table to write
    }
    return table;
}

QStringList DataSet::resolveKeyFields(const QString &table, db::Transaction &transaction)
{
    QStringList keys;
    if (!m_keyFields.trimmed().isEmpty()) {
        for (int i : fieldList(m_keyFields))
            keys << m_defs.at(i).name;
        return keys;
    }
    for (const FieldDef &d : m_defs)
        if (d.inKey)
            keys << d.name;
    if (!keys.isEmpty())
        return keys;

    db::Query q(transaction,
                QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                               "WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                               "ORDER BY S.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("TABELA"), table);
    q.exec();
    QStringList columns;
    while (q.next())
        columns << q.asString(0);
    q.close();
    for (const QString &column : columns) {
        int found = -1;
        for (int i = 0; i < m_defs.size() && found < 0; ++i) {
            const FieldDef &d = m_defs.at(i);
            const bool sameTable = d.relation.isEmpty() || d.relation == table;
            if (sameTable && (d.origin.isEmpty() ? UpdateSql::storedName(d.name) : d.origin) == column)
                found = i;
        }
        if (found < 0)
            fail(QStringLiteral("A chave primária da tabela %1 (campo %2) não está entre os campos do conjunto de dados.")
                     .arg(table, column));
        if (m_pkNotKey && column.toUpper().startsWith(QLatin1String("PK_")))
            continue;
        keys << m_defs.at(found).name;
    }
    if (keys.isEmpty())
        fail(QStringLiteral("Não foi possível determinar os campos chave da tabela %1: informe-os.").arg(table));
    return keys;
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
    ApplyResult result = writeChanges(tx);
    if (result.ok()) {
        tx.commit();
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
    return writeChanges(transaction);
}

ApplyResult DataSet::writeChanges(db::Transaction &transaction)
{
    // A name the caller gave is written as SQL would read it; one from the columns is exact.
    const QString table = m_updateTable.trimmed().isEmpty() ? updateTableName() : UpdateSql::storedName(m_updateTable);
    if (table.isEmpty())
        fail(QStringLiteral("Não foi possível determinar a tabela a gravar: informe-a."));

    std::vector<Row *> changed;
    for (const auto &r : m_rows)
        if (r->status != UpdateStatus::Unmodified)
            changed.push_back(r.get());
    std::stable_sort(changed.begin(), changed.end(), [](const Row *a, const Row *b) { return a->seq < b->seq; });

    // Columns of this table that the dataset writes, by field index.
    QVector<QString> column(m_defs.size());
    for (int i = 0; i < m_defs.size(); ++i) {
        const FieldDef &d = m_defs.at(i);
        if (!d.inUpdate)
            continue;
        if (!d.relation.isEmpty() && d.relation != table)
            continue;   // joined or looked-up column of another table
        column[i] = d.origin.isEmpty() ? UpdateSql::storedName(d.name) : d.origin;
    }

    const bool needKeys = std::any_of(changed.begin(), changed.end(),
                                      [](const Row *r) { return r->status != UpdateStatus::Inserted; });
    QList<int> keyCols;
    if (needKeys || !m_keyFields.isEmpty())
        for (const QString &k : resolveKeyFields(table, transaction)) {
            const int i = fieldIndex(k);
            if (!m_defs.at(i).relation.isEmpty() && m_defs.at(i).relation != table)
                fail(QStringLiteral("O campo chave %1 não pertence à tabela %2.").arg(k, table));
            keyCols << i;
        }
    auto keyColumn = [this](int i) {
        return m_defs.at(i).origin.isEmpty() ? UpdateSql::storedName(m_defs.at(i).name) : m_defs.at(i).origin;
    };

    ApplyResult result;
    for (Row *row : changed) {
        const QVector<QVariant> &keySource = row->status == UpdateStatus::Inserted ? row->values : row->original;
        QVariantMap keyShown;
        UpdateSql::Values keys;
        for (int i : keyCols) {
            keyShown.insert(m_defs.at(i).name, keySource.at(i));
            keys.append({keyColumn(i), keySource.at(i)});
        }
        if (keyShown.isEmpty())
            for (int i = 0; i < m_defs.size(); ++i)
                if (!row->values.at(i).isNull() && m_defs.at(i).type != FieldType::Blob
                    && m_defs.at(i).type != FieldType::Memo)
                    keyShown.insert(m_defs.at(i).name, row->values.at(i));

        UpdateSql::Statement st;
        switch (row->status) {
        case UpdateStatus::Inserted: {
            UpdateSql::Values values;
            for (int i = 0; i < m_defs.size(); ++i)
                if (!column.at(i).isEmpty() && !row->values.at(i).isNull())
                    values.append({column.at(i), row->values.at(i)});
            st = UpdateSql::insert(table, values);
            break;
        }
        case UpdateStatus::Modified: {
            UpdateSql::Values sets;
            for (int i = 0; i < m_defs.size(); ++i)
                if (!column.at(i).isEmpty()
                    && (row->values.at(i).isNull() != row->original.at(i).isNull()
                        || fieldvalues::compare(row->values.at(i), row->original.at(i)) != 0))
                    sets.append({column.at(i), row->values.at(i)});
            if (sets.isEmpty())
                continue;   // edited back to what it was
            st = UpdateSql::update(table, sets, keys);
            break;
        }
        case UpdateStatus::Deleted:
            st = UpdateSql::remove(table, keys);
            break;
        case UpdateStatus::Unmodified:
            continue;
        }

        try {
            db::Query q(transaction, st.sql);
            for (const auto &[name, value] : st.params)
                q.setParam(name, value);
            q.exec();
            if (row->status != UpdateStatus::Inserted) {
                const qint64 n = q.rowsAffected();
                if (n == 0) {
                    RowError e = rowError(row->id, row->status, keyShown,
                                          QStringLiteral("O registro não foi encontrado na tabela %1: "
                                                         "foi alterado ou excluído por outro usuário.").arg(table));
                    e.statement = st.sql;
                    result.errors.append(e);
                    ++result.failed;
                    continue;
                }
                if (n > 1) {
                    RowError e = rowError(row->id, row->status, keyShown,
                                          QStringLiteral("A chave informada identifica %1 registros da tabela %2.")
                                              .arg(n).arg(table));
                    e.statement = st.sql;
                    result.errors.append(e);
                    ++result.failed;
                    continue;
                }
            }
            ++result.applied;
        } catch (const db::DbError &err) {
            RowError e = rowError(row->id, row->status, keyShown, err.message());
            e.sqlCode = err.sqlCode();
            e.iscCodes = err.codes();
            e.statement = st.sql;
            result.errors.append(e);
            ++result.failed;
        } catch (const std::exception &err) {
            RowError e = rowError(row->id, row->status, keyShown, QString::fromUtf8(err.what()));
            e.statement = st.sql;
            result.errors.append(e);
            ++result.failed;
        }
    }
    if (!result.ok())
        result.applied = 0;
    return result;
}

// ---------------------------------------------------------------- copies

void DataSet::copyFrom(const DataSet &other)
{
    if (&other == this)
        return;
    std::vector<QVector<QVariant>> rows;
    rows.reserve(other.m_view.size());
    for (const Row *r : other.m_view)
        rows.push_back(r->values);
    setData(other.m_defs, std::move(rows));
}

void DataSet::appendFrom(const DataSet &other)
{
    checkActive();
    checkBrowseMode();
    if (&other == this)
        fail(QStringLiteral("Um conjunto de dados não pode receber os próprios registros."));
    QList<QPair<int, int>> map;   // our field, other's field
    for (int i = 0; i < m_defs.size(); ++i) {
        const int j = other.fieldIndex(m_defs.at(i).name);
        if (j >= 0 && !m_defs.at(i).readOnly)
            map.append({i, j});
    }
    for (const Row *r : other.m_view) {
        append();
        try {
            for (const auto &[i, j] : map)
                setValue(i, r->values.at(j));
            post();
        } catch (...) {
            cancel();
            throw;
        }
    }
}

// ---------------------------------------------------------------- data packets

cds::DataPacket DataSet::toPacket() const
{
    cds::DataPacket p;
    for (int i = 0; i < m_defs.size(); ++i) {
        int width = 0;
        if (m_defs.at(i).size <= 0 && isText(m_defs.at(i).type))
            for (const auto &r : m_rows)
                width = std::max(width, int(r->values.at(i).toString().size()));
        p.fields.append(packetfields::toPacket(m_defs.at(i), width));
    }
    for (const auto &r : m_rows)
        if (r->status != UpdateStatus::Deleted)
            p.rows.append(r->values);
    return p;
}

QByteArray DataSet::saveToBytes() const { return toPacket().write(); }

void DataSet::saveToFile(const QString &path) const { toPacket().writeFile(path); }

void DataSet::loadFromPacket(const cds::DataPacket &packet)
{
    QList<FieldDef> defs;
    for (const cds::FieldDef &f : packet.fields)
        defs.append(packetfields::fromPacket(f));
    auto normal = [&defs](const QVector<QVariant> &values) {
        QVector<QVariant> out(defs.size());
        for (int i = 0; i < defs.size() && i < values.size(); ++i)
            out[i] = fieldvalues::coerce(defs.at(i), values.at(i));
        return out;
    };
    // A packet with a change log: an original image is followed by its modified image,
    // which carries only the fields that changed.
    std::vector<QVector<QVariant>> rows;
    rows.reserve(packet.rows.size());
    std::optional<QVector<QVariant>> original;
    for (int r = 0; r < packet.rows.size(); ++r) {
        const int state = packet.rowState(r);
        QVector<QVariant> values = normal(packet.rows.at(r));
        if (state & cds::RowDeleted) {
            original.reset();
            continue;
        }
        if (state & cds::RowModified) {
            if (original) {
                for (int i = 0; i < values.size(); ++i)
                    if (!values.at(i).isNull())
                        (*original)[i] = values.at(i);
                values = *original;
                original.reset();
            }
            rows.push_back(std::move(values));
            continue;
        }
        if (original)
            rows.push_back(*std::exchange(original, std::nullopt));
        if (state & cds::RowOriginal)
            original = std::move(values);
        else
            rows.push_back(std::move(values));
    }
    if (original)
        rows.push_back(*original);
    setData(defs, std::move(rows));
}

void DataSet::loadFromBytes(const QByteArray &bytes) { loadFromPacket(cds::DataPacket::read(bytes)); }

void DataSet::loadFromFile(const QString &path) { loadFromPacket(cds::DataPacket::readFile(path)); }

// ---------------------------------------------------------------- events

void DataSet::doBeforeOpen() { if (m_beforeOpen) m_beforeOpen(*this); }
void DataSet::doAfterOpen() { if (m_afterOpen) m_afterOpen(*this); }
void DataSet::doOnNewRecord() { if (m_onNewRecord) m_onNewRecord(*this); }
void DataSet::doBeforePost() { if (m_beforePost) m_beforePost(*this); }
void DataSet::doAfterPost() { if (m_afterPost) m_afterPost(*this); }
void DataSet::doBeforeDelete() { if (m_beforeDelete) m_beforeDelete(*this); }
void DataSet::doInitFieldDefs(QList<FieldDef> &) {}

} // namespace platform
