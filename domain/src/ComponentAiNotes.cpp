/*
 * Converts the two records of AI notes on a component to and from JSON, one marking groups that
 * were filled and one holding names that were not matched. Both use the same three member names,
 * which withAiNoteDismissed relies on to clear a group in either record with the same code.
 */
#include "wycenix/domain/ComponentAiNotes.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

constexpr auto kFilledFields = table(whenHeld<Flag>("material", &AiFilled::material),
                                     whenHeld<Flag>("operations", &AiFilled::operations),
                                     whenHeld<Flag>("externalServices", &AiFilled::externalServices));

constexpr auto kUnmatchedFields = table(whenHeld<Text>("material", &AiUnmatched::material),
                                        whenHeld<Texts>("operations", &AiUnmatched::operations),
                                        whenHeld<Texts>("externalServices", &AiUnmatched::externalServices));

} // namespace

AiFilled AiFilled::fromJson(const Json& stored)
{
    return kFilledFields.read(stored);
}

Json AiFilled::toJson() const
{
    return kFilledFields.write(*this);
}

AiUnmatched AiUnmatched::fromJson(const Json& stored)
{
    return kUnmatchedFields.read(stored);
}

Json AiUnmatched::toJson() const
{
    return kUnmatchedFields.write(*this);
}

} // namespace wycenix
