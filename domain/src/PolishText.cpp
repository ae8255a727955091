/*
 * Compares and lower-cases UTF-8 text by Polish rules, using ICU. Both functions take plain UTF-8
 * views, so callers need no ICU types.
 */
#include "wycenix/domain/PolishText.h"

#include <memory>
#include <unicode/coll.h>
#include <unicode/unistr.h>

namespace wycenix {
namespace {

// One collator per thread: building one is costly, sharing one across threads is not allowed
// for every ICU operation.
const icu::Collator& polishCollator()
{
    thread_local const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::Collator>(icu::Collator::createInstance(icu::Locale("pl", "PL"), status));
    }();
    return *collator;
}

} // namespace

// Negative, zero or positive, like std::string::compare. If ICU reports a failure, the order falls
// back to plain byte order, which puts letters such as "ł" after "z".
int comparePolish(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        polishCollator().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return a.compare(b);
    return result;
}

// Converts through UTF-16 because a byte-wise lowering would miss letters outside ASCII: "ŁÓDŹ"
// becomes "łódź".
std::string lowerPolish(std::string_view text)
{
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale("pl", "PL"));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace wycenix
