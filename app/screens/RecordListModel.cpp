/*
 * Holds rows as maps and reports changes to the attached views. setRows compares ids first: if the
 * kept rows stand in the same order it removes, inserts and updates in place, otherwise it falls
 * back to resetRows. Every structural change sits between its begin and end call, as Qt requires,
 * and countChanged follows only when the size differs.
 */
#include "RecordListModel.h"

#include <QSet>

namespace wycenix {

RecordListModel::RecordListModel(QStringList fields, QObject* parent)
    : QAbstractListModel(parent), m_fields(std::move(fields))
{}

void RecordListModel::resetRows(QList<QVariantMap> rows)
{
    // Compared before the move below replaces the old rows.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void RecordListModel::setRows(QList<QVariantMap> rows)
{
    QSet<QString> newIds;
    for (const QVariantMap& row : rows)
        newIds.insert(idOf(row));
    QSet<QString> oldIds;
    for (const QVariantMap& row : m_rows)
        oldIds.insert(idOf(row));
    // The rows both lists hold must keep their order; anything else is a new list.
    QStringList keptBefore;
    for (const QVariantMap& row : m_rows) {
        if (newIds.contains(idOf(row)))
            keptBefore.push_back(idOf(row));
    }
    QStringList keptAfter;
    for (const QVariantMap& row : rows) {
        if (oldIds.contains(idOf(row)))
            keptAfter.push_back(idOf(row));
    }
    // From a, b, c to a, c, d both kept lists are a, c and the steps below apply; to c, a they
    // differ and the list is reset. An id repeated in the new rows makes the set smaller than the
    // list and also resets, since rows could not be matched by id.
    if (keptBefore != keptAfter || newIds.size() != rows.size()) {
        resetRows(std::move(rows));
        return;
    }
    const qsizetype countBefore = m_rows.size();
    removeRowsNotIn(newIds);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Only kept rows remain, in their new order, so a different id at this position means a
        // new row belongs here. With a, c left, a and c match and d is inserted at 2.
        if (i >= m_rows.size() || idOf(m_rows[i]) != idOf(rows[i])) {
            beginInsertRows({}, row, row);
            m_rows.insert(i, std::move(rows[i]));
            endInsertRows();
        } else if (m_rows[i] != rows[i]) {
            m_rows[i] = std::move(rows[i]);
            emit dataChanged(index(row), index(row));
        }
    }
    if (m_rows.size() != countBefore)
        emit countChanged();
}

void RecordListModel::removeRowsNotIn(const QSet<QString>& kept)
{
    qsizetype end = m_rows.size();
    // Working from the end keeps the indexes of unchecked rows valid. Keeping a and d of a, b, c,
    // d removes rows 1 to 2 in one step.
    while (end > 0) {
        if (kept.contains(idOf(m_rows[end - 1]))) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !kept.contains(idOf(m_rows[first - 1])))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
        m_rows.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
}

int RecordListModel::indexOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (idOf(m_rows[i]) == id)
            return static_cast<int>(i);
    }
    return -1;
}

QString RecordListModel::idAt(int row) const
{
    return row >= 0 && row < count() ? idOf(m_rows[row]) : QString();
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a row has no children, so a valid parent counts none.
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    // Undoes the numbering of roleNames; built-in roles below Qt::UserRole turn negative and give
    // an empty value.
    const int field = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows[index.row()].value(m_fields[field]);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        names.insert(Qt::UserRole + static_cast<int>(i), m_fields[i].toUtf8());
    return names;
}

} // namespace wycenix
