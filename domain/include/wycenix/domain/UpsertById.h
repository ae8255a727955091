#pragma once

#include <algorithm>
#include <vector>

namespace wycenix {

// A new list in which `record` replaces the entry with the same `id` at its position, or comes first
// when there is none.
template <class Record> std::vector<Record> upsertById(std::vector<Record> list, Record record)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&record](const Record& r) { return r.id == record.id; });
    if (it != list.end())
        *it = std::move(record);
    else
        list.insert(list.begin(), std::move(record));
    return list;
}

} // namespace wycenix
