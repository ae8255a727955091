#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// The rows of one list on a screen (offers, clients, catalog entries …), one role per field,
// the first field being the record's id. Every list that can grow is one of these, shown by a
// ListView that builds delegates only for the rows in view.
//
// `setRows` takes the list as it is now and announces only the difference by id: rows gone are
// removed, new rows inserted, changed rows answered with `dataChanged`, so a view keeps its
// position, its current row and the focus of a cell being typed in. When kept rows changed
// their order the list is reset. `resetRows` is for a whole new list (another filter or search).
class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to their screen's model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RecordListModel(QStringList fields, QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<QVariantMap>& rows() const { return m_rows; }
    void setRows(QList<QVariantMap> rows);
    void resetRows(QList<QVariantMap> rows);

    // The row of the record with `id`, -1 when it is not listed.
    Q_INVOKABLE int indexOf(const QString& id) const;
    // The id of the record in `row`, "" outside the list.
    Q_INVOKABLE QString idAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString idOf(const QVariantMap& row) const { return row.value(m_fields.first()).toString(); }
    // Removes the rows whose ids `kept` does not hold, in runs from the end.
    void removeRowsNotIn(const QSet<QString>& kept);

    QStringList m_fields; // the first is the id
    QList<QVariantMap> m_rows;
};

} // namespace wycenix
