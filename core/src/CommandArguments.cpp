/*
 * Reads single typed values out of a command's JSON arguments. Each read looks its key up through
 * find, then checks the type without converting, so 1 is no boolean. The error texts do not
 * contain the key.
 */
#include "wycenix/core/CommandArguments.h"

namespace wycenix::args {
namespace {

const Json* find(const Json& arguments, std::string_view key)
{
    const auto found = arguments.find(key);
    // Points into `arguments`, so it must not outlive them; null means that the key is absent,
    // which differs from a JSON null.
    return found == arguments.end() ? nullptr : &*found;
}

Error missing()
{
    return Error{"brak wymaganego klucza"};
}

Error wrongType(const Json& value, const char* expected)
{
    return Error{std::string("oczekiwano ") + expected + ", podano " + value.type_name()};
}

} // namespace

Result<std::string> Text::read(const Json& arguments) const
{
    const Json* value = find(arguments, key);
    if (value == nullptr)
        return missing();
    if (!value->is_string())
        return wrongType(*value, "tekstu");
    return value->get<std::string>();
}

Result<std::optional<std::string>> OptionalText::read(const Json& arguments) const
{
    const Json* value = find(arguments, key);
    // An absent key and an explicit null read the same; an empty text remains a value.
    if (value == nullptr || value->is_null())
        return Value{};
    if (!value->is_string())
        return wrongType(*value, "tekstu lub null");
    return Value{value->get<std::string>()};
}

Result<std::vector<std::string>> TextList::read(const Json& arguments) const
{
    const Json* value = find(arguments, key);
    if (value == nullptr)
        return missing();
    if (!value->is_array())
        return wrongType(*value, "listy tekstów");
    Value texts;
    // An empty list is accepted. One element of another type fails the whole list, and the error
    // names that element's type: ["a", 5] ends in "podano number".
    for (const Json& element : *value) {
        if (!element.is_string())
            return wrongType(element, "listy tekstów");
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

Result<bool> Boolean::read(const Json& arguments) const
{
    const Json* value = find(arguments, key);
    if (value == nullptr)
        return missing();
    if (!value->is_boolean())
        return wrongType(*value, "wartości logicznej");
    return value->get<bool>();
}

} // namespace wycenix::args
