/*
 * Prints the findings of checkWorkspace and the checked path as one JSON document, and turns the
 * findings' clean() into the exit code.
 */
#include "CheckVerb.h"

#include "Usage.h"
#include "wycenix/core/WorkspaceCheck.h"
#include "wycenix/domain/DocumentText.h"

#include <iostream>
#include <string>

namespace wycenix::cli {

int runCheck(std::span<char* const> arguments)
{
    if (arguments.size() != 1) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string workspace = arguments[0];
    const auto findings = checkWorkspace(workspace);
    if (!findings) {
        std::cerr << "Nie można odczytać folderu roboczego " << workspace << ": " << findings.error() << '\n';
        return 2;
    }
    Json report{{"workspace", workspace}};
    // Kept in a named object because items() only refers to it; looping over a temporary's items()
    // would dangle.
    const Json found = findings.value();
    for (const auto& [key, value] : found.items())
        report[key] = value;
    std::cout << toDocumentText(report) << '\n';
    return findings.value().clean() ? 0 : 1;
}

} // namespace wycenix::cli
