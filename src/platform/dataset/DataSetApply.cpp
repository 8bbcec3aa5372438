#include "platform/dataset/DataSetApply.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/Win1252.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <algorithm>

namespace platform::datasetimpl {

namespace {

RowError rowError(RowId id, UpdateStatus kind, const QVariantMap &key, const QString &message)
{
    RowError e;
    e.row = id;
    e.kind = kind;
    e.key = key;
    e.message = message;
    return e;
}

// Key fields: those given; else the fields flagged inKey; else the table's primary key.
QStringList resolveKeyFields(const DataSet &dataSet, const QString &table, db::Transaction &transaction)
{
    const QList<FieldDef> &defs = dataSet.fieldDefs();
    QStringList keys;
    if (!dataSet.keyFields().trimmed().isEmpty()) {
        for (int i : fieldList(dataSet, dataSet.keyFields()))
            keys << defs.at(i).name;
        return keys;
    }
    for (const FieldDef &d : defs)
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
        for (int i = 0; i < defs.size() && found < 0; ++i) {
            const FieldDef &d = defs.at(i);
            const bool sameTable = d.relation.isEmpty() || d.relation == table;
            if (sameTable && (d.origin.isEmpty() ? UpdateSql::storedName(d.name) : d.origin) == column)
                found = i;
        }
        if (found < 0)
            fail(QStringLiteral(
                     "A chave primária da tabela %1 (campo %2) não está entre os campos do conjunto de dados.")
                     .arg(table, column));
        if (dataSet.pkNotKey() && column.toUpper().startsWith(QLatin1String("PK_")))
            continue;
        keys << defs.at(found).name;
    }
    if (keys.isEmpty())
        fail(QStringLiteral("Não foi possível determinar os campos chave da tabela %1: informe-os.").arg(table));
    return keys;
}

// The column of a field that every update of its row checks (FieldDef::alwaysChecked), or
// empty: one of this table's, and not a blob (no comparison in a WHERE).
QString checkedColumn(const FieldDef &d, const QString &table)
{
    if (!d.alwaysChecked || (!d.relation.isEmpty() && d.relation != table) || d.type == FieldType::Blob
        || d.type == FieldType::Memo)
        return {};
    return d.origin.isEmpty() ? UpdateSql::storedName(d.name) : d.origin;
}

// "multiple rows in singleton select": what an update or delete returning its row's record
// key raises when it reached several rows.
constexpr qint64 kVariasLinhas = 335544652;

// A key's values as one text, NULL apart from any value.
QString textoDaChave(const UpdateSql::Values &keys)
{
    QString texto;
    for (const auto &[coluna, valor] : keys)
        texto += coluna + QChar(0x1f) + (valor.isNull() ? QString(QChar(0x1e)) : fieldvalues::toText(valor))
                 + QChar(0x1d);
    return texto;
}

bool mesmosValores(const UpdateSql::Values &a, const UpdateSql::Values &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).first != b.at(i).first || a.at(i).second.isNull() != b.at(i).second.isNull()
            || fieldvalues::compare(a.at(i).second, b.at(i).second) != 0)
            return false;
    return true;
}

qint64 contaLinhas(db::Transaction &transaction, const UpdateSql::Statement &conta)
{
    db::Query c(transaction, conta.sql);
    for (const auto &[name, value] : conta.params)
        c.setParam(name, value);
    c.exec();
    const qint64 n = c.next() ? c.value(0).toLongLong() : 0;
    c.close();
    return n;
}

// Whether the row the statement's key and checks name is, as the other sessions see it (what
// is committed), still the one the dataset read: then a change the statement did not find was
// made within this same save (a trigger fired by an earlier row), not by another user.
bool aindaComoLidoFora(db::Transaction &transaction, const UpdateSql::Statement &conta)
{
    db::Transaction fora(transaction.connection(), db::Transaction::Access::ReadOnly);
    const bool como = contaLinhas(fora, conta) > 0;
    fora.commit();
    return como;
}

} // namespace

ApplyResult writeChanges(const DataSet &dataSet, const QString &givenTable, const std::vector<Row *> &changed,
                         db::Transaction &transaction)
{
    const QList<FieldDef> &defs = dataSet.fieldDefs();
    // A name the caller gave is written as SQL would read it; one from the columns is exact.
    const QString table
        = givenTable.trimmed().isEmpty() ? dataSet.updateTableName() : UpdateSql::storedName(givenTable);
    if (table.isEmpty())
        fail(QStringLiteral("Não foi possível determinar a tabela a gravar: informe-a."));

    // Columns of this table that the dataset writes, by field index.
    QVector<QString> column(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        const FieldDef &d = defs.at(i);
        if (!d.inUpdate)
            continue;
        if (!d.relation.isEmpty() && d.relation != table)
            continue; // joined or looked-up column of another table
        column[i] = d.origin.isEmpty() ? UpdateSql::storedName(d.name) : d.origin;
    }

    const bool needKeys
        = std::any_of(changed.begin(), changed.end(), [](const Row *r) { return r->status != UpdateStatus::Inserted; });
    QList<int> keyCols;
    if (needKeys || !dataSet.keyFields().isEmpty())
        for (const QString &k : resolveKeyFields(dataSet, table, transaction)) {
            const int i = dataSet.fieldIndex(k);
            if (!defs.at(i).relation.isEmpty() && defs.at(i).relation != table)
                fail(QStringLiteral("O campo chave %1 não pertence à tabela %2.").arg(k, table));
            keyCols << i;
        }
    auto keyColumn = [&defs](int i) {
        return defs.at(i).origin.isEmpty() ? UpdateSql::storedName(defs.at(i).name) : defs.at(i).origin;
    };

    ApplyResult result;
    const bool recusaAmbigua = dataSet.refusesAmbiguousKeys();
    // What each key was given earlier in this save: a query that lists one stored row on two
    // rows (a join that meets it twice) logs the same change twice, and the second finds the
    // row already holding it, not as it was read.
    QHash<QString, QPair<UpdateStatus, UpdateSql::Values>> feitasPorChave;
    for (Row *row : changed) {
        const QVector<QVariant> &keySource = row->status == UpdateStatus::Inserted ? row->values : row->original;
        QVariantMap keyShown;
        UpdateSql::Values keys;
        for (int i : keyCols) {
            keyShown.insert(defs.at(i).name, keySource.at(i));
            keys.append({keyColumn(i), keySource.at(i)});
        }
        if (keyShown.isEmpty())
            for (int i = 0; i < defs.size(); ++i)
                if (!row->values.at(i).isNull() && defs.at(i).type != FieldType::Blob
                    && defs.at(i).type != FieldType::Memo)
                    keyShown.insert(defs.at(i).name, row->values.at(i));

        UpdateSql::Statement st;
        UpdateSql::Values escritos; // the values that reach the table, by column
        UpdateSql::Values conferidas; // the columns an update checks, with the values read
        switch (row->status) {
        case UpdateStatus::Inserted: {
            UpdateSql::Values values;
            for (int i = 0; i < defs.size(); ++i)
                if (!column.at(i).isEmpty() && !row->values.at(i).isNull())
                    values.append({column.at(i), row->values.at(i)});
            st = UpdateSql::insert(table, values);
            escritos = values;
            break;
        }
        case UpdateStatus::Modified: {
            UpdateSql::Values sets;
            for (int i = 0; i < defs.size(); ++i)
                if (!column.at(i).isEmpty()
                    && (row->values.at(i).isNull() != row->original.at(i).isNull()
                        || fieldvalues::compare(row->values.at(i), row->original.at(i)) != 0))
                    sets.append({column.at(i), row->values.at(i)});
            if (sets.isEmpty())
                continue; // edited back to what it was
            UpdateSql::Values checks;
            if (dataSet.checkOriginals())
                for (const auto &[coluna, valor] : std::as_const(sets)) {
                    Q_UNUSED(valor);
                    for (int i = 0; i < defs.size(); ++i)
                        if (column.at(i) == coluna && defs.at(i).type != FieldType::Blob
                            && defs.at(i).type != FieldType::Memo)
                            checks.append({coluna, row->original.at(i)});
                }
            for (int i = 0; i < defs.size(); ++i) {
                const QString coluna = checkedColumn(defs.at(i), table);
                const bool jaConferida = std::any_of(checks.cbegin(), checks.cend(),
                                                     [&coluna](const auto &c) { return c.first == coluna; });
                if (!coluna.isEmpty() && !jaConferida)
                    checks.append({coluna, row->original.at(i)});
            }
            st = UpdateSql::update(table, sets, keys, checks);
            if (recusaAmbigua)
                UpdateSql::returningRecordKey(st);
            conferidas = checks;
            escritos = sets;
            break;
        }
        case UpdateStatus::Deleted:
            st = UpdateSql::remove(table, keys);
            if (recusaAmbigua)
                UpdateSql::returningRecordKey(st);
            break;
        case UpdateStatus::Unmodified: continue;
        }

        try {
            // Text the code page cannot hold is refused by its column's name.
            for (const auto &[coluna, valor] : std::as_const(escritos))
                if (valor.metaType().id() == QMetaType::QString)
                    checaWin1252(valor.toString(), coluna);
            const bool singular = recusaAmbigua && row->status != UpdateStatus::Inserted;
            db::Query q(transaction, st.sql);
            for (const auto &[name, value] : st.params)
                q.setParam(name, value);
            qint64 n = -1;
            try {
                q.exec();
            } catch (const db::DbError &err) {
                // The statement that reached several rows was undone whole by the engine;
                // only then is the table asked how many its key names (a trigger's own
                // singleton select, say, leaves the count at one or none: its error stands).
                if (!singular || !err.codes().contains(kVariasLinhas))
                    throw;
                n = contaLinhas(transaction, UpdateSql::count(table, keys, conferidas));
                if (n <= 1)
                    throw;
            }
            if (row->status != UpdateStatus::Inserted) {
                if (n < 0 && singular) {
                    // One row, NULL when none was reached; an engine that returns every row
                    // it reached shows them all.
                    n = 0;
                    while (q.next())
                        n += q.value(0).isNull() ? 0 : 1;
                } else if (n < 0) {
                    n = q.rowsAffected();
                }
                q.close();
                const QString chave = textoDaChave(keys);
                if (n == 0) {
                    if (const auto feita = feitasPorChave.constFind(chave); feita != feitasPorChave.cend()
                                                                            && feita->first == row->status
                                                                            && mesmosValores(feita->second, escritos)) {
                        ++result.applied;
                        continue;
                    }
                    if (aindaComoLidoFora(transaction, UpdateSql::count(table, keys, conferidas))) {
                        const bool excluido = contaLinhas(transaction, UpdateSql::count(table, keys, {})) == 0;
                        RowError e = rowError(
                            row->id, row->status, keyShown,
                            QStringLiteral("O registro foi %1 na tabela %2 nesta mesma gravação, "
                                           "ao gravar outro registro (por um gatilho da base de "
                                           "dados), e não por outro usuário.")
                                .arg(excluido ? QStringLiteral("excluído") : QStringLiteral("alterado"), table));
                        e.statement = st.sql;
                        e.changedWithinSave = true;
                        result.errors.append(e);
                        ++result.failed;
                        continue;
                    }
                    RowError e = rowError(row->id, row->status, keyShown,
                                          QStringLiteral("O registro não foi encontrado na tabela %1: "
                                                         "foi alterado ou excluído por outro usuário.")
                                              .arg(table));
                    e.statement = st.sql;
                    e.changedByOther = true;
                    result.errors.append(e);
                    ++result.failed;
                    continue;
                }
                if (n > 1) {
                    RowError e = rowError(
                        row->id, row->status, keyShown,
                        QStringLiteral("A chave informada identifica %1 registros da tabela %2.").arg(n).arg(table));
                    e.statement = st.sql;
                    result.errors.append(e);
                    ++result.failed;
                    continue;
                }
                feitasPorChave.insert(chave, {row->status, escritos});
            }
            ++result.applied;
        } catch (const db::DbError &err) {
            RowError e = rowError(row->id, row->status, keyShown, err.message());
            e.sqlCode = err.sqlCode();
            e.iscCodes = err.codes();
            e.statement = st.sql;
            result.errors.append(e);
            ++result.failed;
            // With the connection gone every later row would fail the same way: stop here,
            // one error says it (the transaction never commits, so nothing is written).
            if (err.isConnectionLost())
                break;
        } catch (const ErroWin1252 &err) {
            RowError e = rowError(row->id, row->status, keyShown, err.mensagem());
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

std::vector<QList<QPair<int, QVariant>>> readStored(const DataSet &dataSet, const QString &givenTable,
                                                    const std::vector<const Row *> &rows, db::Transaction &transaction)
{
    const QList<FieldDef> &defs = dataSet.fieldDefs();
    const QString table
        = givenTable.trimmed().isEmpty() ? dataSet.updateTableName() : UpdateSql::storedName(givenTable);
    if (table.isEmpty())
        fail(QStringLiteral("Não foi possível determinar a tabela a ler: informe-a."));
    auto columnOf = [&defs](int i) {
        return defs.at(i).origin.isEmpty() ? UpdateSql::storedName(defs.at(i).name) : defs.at(i).origin;
    };
    QList<int> keyCols;
    for (const QString &k : resolveKeyFields(dataSet, table, transaction))
        keyCols << dataSet.fieldIndex(k);
    std::vector<QList<QPair<int, QVariant>>> out;
    for (const Row *row : rows) {
        out.emplace_back();
        if (row->status != UpdateStatus::Modified && row->status != UpdateStatus::Deleted)
            continue;
        // The columns this row's change writes, as writeChanges picks them, and those its
        // update checks whatever it writes: what is stored replaces both.
        QList<int> fields;
        QStringList columns;
        bool changes = false;
        for (int i = 0; i < defs.size(); ++i) {
            const FieldDef &d = defs.at(i);
            const bool checked = !checkedColumn(d, table).isEmpty();
            if ((!d.inUpdate && !checked) || (!d.relation.isEmpty() && d.relation != table))
                continue;
            const bool changed = d.inUpdate
                                 && (row->values.at(i).isNull() != row->original.at(i).isNull()
                                     || fieldvalues::compare(row->values.at(i), row->original.at(i)) != 0);
            changes = changes || changed;
            if (!changed && !checked)
                continue;
            fields << i;
            columns << UpdateSql::quoted(columnOf(i));
        }
        if (!changes)
            fields.clear();
        if (fields.isEmpty())
            continue;
        UpdateSql::Values keys;
        for (int i : keyCols)
            keys.append({columnOf(i), row->original.at(i)});
        UpdateSql::Statement st = UpdateSql::remove(table, keys); // for its WHERE and parameters
        st.sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), UpdateSql::quoted(table))
                 + st.sql.mid(st.sql.indexOf(QLatin1String(" WHERE ")));
        db::Query q(transaction, st.sql);
        for (const auto &[name, value] : st.params)
            q.setParam(name, value);
        q.exec();
        if (q.next())
            for (int c = 0; c < fields.size(); ++c)
                out.back().append({fields.at(c), q.value(c)});
    }
    return out;
}

} // namespace platform::datasetimpl
