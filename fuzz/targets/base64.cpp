// Any text either decodes to bytes that encode back to it, or is refused with a reason; any bytes
// survive encoding and decoding.
#include "wycenix/core/Base64.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = wycenix::decodeBase64(input)) {
        FUZZ_CHECK(wycenix::encodeBase64(decoded.value()) == input);
    } else {
        FUZZ_CHECK(!decoded.error().empty());
    }
    const auto roundTrip = wycenix::decodeBase64(wycenix::encodeBase64(input));
    FUZZ_CHECK(roundTrip && roundTrip.value() == input);
    return 0;
}
