#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix::args {

// How a command reads one of its arguments: the key and the JSON type expected under it. A
// failed read describes what is wrong; the table adds the command's and the key's names.

struct Text {
    using Value = std::string;
    std::string_view key;
    Result<Value> read(const Json& arguments) const;
};

// Text, or no value: the key may be absent or hold null.
struct OptionalText {
    using Value = std::optional<std::string>;
    std::string_view key;
    Result<Value> read(const Json& arguments) const;
};

struct TextList {
    using Value = std::vector<std::string>;
    std::string_view key;
    Result<Value> read(const Json& arguments) const;
};

struct Boolean {
    using Value = bool;
    std::string_view key;
    Result<Value> read(const Json& arguments) const;
};

} // namespace wycenix::args
