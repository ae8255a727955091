// Any text parses to a value or fails with a message; a value written as a document reads back
// equal.
#include "FuzzCheck.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/domain/DocumentText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = wycenix::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        FUZZ_CHECK(!parsed.error().empty());
        return 0;
    }
    const auto again = wycenix::parseJsonText(wycenix::toDocumentText(parsed.value()));
    FUZZ_CHECK(again);
    FUZZ_CHECK(wycenix::toDocumentText(again.value()) == wycenix::toDocumentText(parsed.value()));
    return 0;
}
