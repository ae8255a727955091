#include "wycenix/domain/StatusChange.h"

#include "RecordJson.h"

namespace wycenix {

StatusChange statusChangeFromJson(const Json& object)
{
    StatusChange change;
    change.status = textOr(object, "status", "");
    change.at = textOr(object, "at", "");
    change.by = optionalText(object, "by");
    change.extra = unknownMembers(object, {"status", "at", "by"});
    return change;
}

Json toJson(const StatusChange& change)
{
    Json out = {{"status", change.status}, {"at", change.at}};
    if (change.by)
        out["by"] = *change.by;
    appendMembers(out, change.extra);
    return out;
}

} // namespace wycenix
