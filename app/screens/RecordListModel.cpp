#include "RecordListModel.h"

namespace wycenix {

RecordListModel::RecordListModel(QStringList fields, QObject* parent)
    : QAbstractListModel(parent), m_fields(std::move(fields))
{}

void RecordListModel::setRows(QList<QVariantMap> rows)
{
    const QString& id = m_fields.first();
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].value(id) == m_rows[i].value(id);
    if (!sameRows) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = std::move(rows[i]);
        emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
    }
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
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
