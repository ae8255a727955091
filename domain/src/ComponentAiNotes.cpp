#include "wycenix/domain/ComponentAiNotes.h"

#include "RecordJson.h"

namespace wycenix {
namespace {

std::optional<bool> optionalBool(const Json& object, std::string_view key)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

std::optional<std::vector<std::string>> optionalTextList(const Json& object, std::string_view key)
{
    const std::optional<Json> value = presentValue(object, key);
    return value && value->is_array() ? std::optional(textList(object, key)) : std::nullopt;
}

} // namespace

AiFilled AiFilled::fromJson(const Json& object)
{
    AiFilled filled;
    filled.material = optionalBool(object, "material");
    filled.operations = optionalBool(object, "operations");
    filled.externalServices = optionalBool(object, "externalServices");
    filled.extra = unknownMembers(object, {"material", "operations", "externalServices"});
    return filled;
}

Json AiFilled::toJson() const
{
    Json out = Json::object();
    putIfPresent(out, "material", material);
    putIfPresent(out, "operations", operations);
    putIfPresent(out, "externalServices", externalServices);
    appendMembers(out, extra);
    return out;
}

AiUnmatched AiUnmatched::fromJson(const Json& object)
{
    AiUnmatched unmatched;
    unmatched.material = optionalText(object, "material");
    unmatched.operations = optionalTextList(object, "operations");
    unmatched.externalServices = optionalTextList(object, "externalServices");
    unmatched.extra = unknownMembers(object, {"material", "operations", "externalServices"});
    return unmatched;
}

Json AiUnmatched::toJson() const
{
    Json out = Json::object();
    putIfPresent(out, "material", material);
    putIfPresent(out, "operations", operations);
    putIfPresent(out, "externalServices", externalServices);
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
