#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// Rows of records for editable tables: one role per field. Replacing the rows with the same
// ids in the same order only announces the changed rows, so the cell being typed in keeps its
// focus; any other change resets the list.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QStringList m_fields; // the first is the id
    QList<QVariantMap> m_rows;
};

} // namespace wycenix
