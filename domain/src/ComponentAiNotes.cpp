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

AiFilled aiFilledFromJson(const Json& object)
{
    AiFilled filled;
    filled.material = optionalBool(object, "material");
    filled.operations = optionalBool(object, "operations");
    filled.externalServices = optionalBool(object, "externalServices");
    filled.extra = unknownMembers(object, {"material", "operations", "externalServices"});
    return filled;
}

Json toJson(const AiFilled& filled)
{
    Json out = Json::object();
    putIfPresent(out, "material", filled.material);
    putIfPresent(out, "operations", filled.operations);
    putIfPresent(out, "externalServices", filled.externalServices);
    appendMembers(out, filled.extra);
    return out;
}

AiUnmatched aiUnmatchedFromJson(const Json& object)
{
    AiUnmatched unmatched;
    unmatched.material = optionalText(object, "material");
    unmatched.operations = optionalTextList(object, "operations");
    unmatched.externalServices = optionalTextList(object, "externalServices");
    unmatched.extra = unknownMembers(object, {"material", "operations", "externalServices"});
    return unmatched;
}

Json toJson(const AiUnmatched& unmatched)
{
    Json out = Json::object();
    putIfPresent(out, "material", unmatched.material);
    putIfPresent(out, "operations", unmatched.operations);
    putIfPresent(out, "externalServices", unmatched.externalServices);
    appendMembers(out, unmatched.extra);
    return out;
}

} // namespace wycenix
