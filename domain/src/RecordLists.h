#pragma once

#include "wycenix/domain/DocumentText.h"

#include <vector>

namespace wycenix {

// A stored list of records: anything but a list reads as empty, and elements that are not
// objects are left out (they cannot be a record).
template <class Record> std::vector<Record> recordsFromJson(const Json& stored)
{
    std::vector<Record> records;
    if (!stored.is_array())
        return records;
    for (const Json& element : stored) {
        if (element.is_object())
            records.push_back(Record::fromJson(element));
    }
    return records;
}

template <class Record> Json recordsToJson(const std::vector<Record>& records)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(record.toJson());
    return list;
}

} // namespace wycenix
