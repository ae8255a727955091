/*
 * Defines the column names that the settings tables are built from, each list starting with the id
 * by which records are found again.
 */
#include "SettingsLists.h"

namespace wycenix {

namespace {

QStringList fields(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

} // namespace

QStringList userFields()
{
    return fields({"id", "name"});
}

QStringList materialFields()
{
    return fields({"id", "name", "pricePerKg", "density"});
}

QStringList operationFields()
{
    return fields({"id", "name", "programmingRate", "setupRate", "millRate"});
}

QStringList serviceFields()
{
    return fields({"id", "name", "ratePerUnit", "unit"});
}

// The client list has no "name" column; its records are titled by "company" instead.
QStringList clientFields()
{
    return fields({"id", "company", "nip", "city", "contactName", "email"});
}

} // namespace wycenix
