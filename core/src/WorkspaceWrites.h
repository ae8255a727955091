#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/core/SystemError.h"

#include <utility>

namespace wycenix {

// A command that writes into the workspace, its failures told with workspaceWriteFailureText.
template <class Function> auto toldAsWorkspaceWrite(Function function)
{
    return [function = std::move(function)](const auto&... arguments) {
        auto result = function(arguments...);
        if (!result)
            return decltype(result)(Error{workspaceWriteFailureText(result.error())});
        return result;
    };
}

} // namespace wycenix
