// Whatever markup comes in, what comes out is already safe: sanitising it again changes nothing.
#include "FuzzCheck.h"
#include "wycenix/domain/SafeMarkup.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string once =
        wycenix::sanitizeMarkup(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(wycenix::sanitizeMarkup(once) == once);
    return 0;
}
