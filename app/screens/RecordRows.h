#pragma once

#include "wycenix/domain/DocumentText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <algorithm>
#include <string>
#include <vector>

namespace wycenix {

// Settings records as table rows and back. Records go through their JSON form, so every list
// of the settings (catalogs, users, clients) is edited the same way.

inline QVariantMap rowFromJson(const Json& record)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(record.dump())).object().toVariantMap();
}

template <class Record> QList<QVariantMap> rowsOf(const std::vector<Record>& records)
{
    QList<QVariantMap> rows;
    rows.reserve(static_cast<qsizetype>(records.size()));
    for (const Record& record : records)
        rows.append(rowFromJson(record.toJson()));
    return rows;
}

template <class Record> Json jsonList(const std::vector<Record>& records)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(record.toJson());
    return list;
}

// A typed cell as a number: decimal comma or point; an emptied cell is 0.
double numberFromText(const QString& text);

// Sets `field` of the record with `id` from the typed text: a number where the record holds a
// number, the text otherwise. False when there is no such record.
template <class Record>
bool setRecordField(std::vector<Record>& records, const QString& id, const QString& field,
                    const QString& text)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& record) { return record.id == id.toStdString(); });
    if (found == records.end())
        return false;
    Json json = found->toJson();
    const std::string key = field.toStdString();
    if (json.contains(key) && json[key].is_number())
        json[key] = numberFromText(text);
    else
        json[key] = text.toStdString();
    *found = Record::fromJson(json);
    return true;
}

template <class Record> bool removeRecord(std::vector<Record>& records, const QString& id)
{
    const auto before = records.size();
    std::erase_if(records, [&](const Record& record) { return record.id == id.toStdString(); });
    return records.size() != before;
}

template <class Record> const Record* findRecord(const std::vector<Record>& records, const QString& id)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& record) { return record.id == id.toStdString(); });
    return found == records.end() ? nullptr : &*found;
}

} // namespace wycenix
