/*
 * Turns three update operations of the core into command-line verbs that print one JSON object on
 * standard output or one error text on standard error. Each verb hands its argument count and a
 * lambda to withInstallation, which checks the count, loads the settings and only then runs the
 * lambda. Inside the lambda every failed step returns at once through fail with code 1, so a later
 * step can rely on the values of the earlier ones. Having no update to offer is an answer with
 * code 0, not a failure.
 */
#include "UpdateVerbs.h"

#include "Usage.h"
#include "wycenix/core/CoreContext.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Updates.h"

#include <functional>
#include <iostream>

namespace wycenix::cli {
namespace {

int fail(const std::string& text)
{
    std::cerr << text << '\n';
    return 1;
}

// Prints the verb's answer; exit code 0.
int answer(const Json& answer)
{
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw; the false leaves Polish letters unescaped.
    std::cout << answer.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

// Runs `verb` with the installation settings (beside the program and in the user's data
// directory) when `arguments` holds `count` of them.
int withInstallation(std::span<char* const> arguments, std::size_t count,
                     const std::function<int(const InstallationSettings&)>& verb)
{
    if (arguments.size() != count) {
        printUsage(std::cerr);
        return 2;
    }
    const auto context = CoreContext::forThisProcess();
    if (!context)
        return fail(context.error());
    // The settings are passed by reference into the local context, so the verb must finish with
    // them before it returns.
    return verb(context.value().installation);
}

} // namespace

int runCheckUpdate(std::span<char* const> arguments)
{
    return withInstallation(arguments, 0, [](const InstallationSettings& settings) {
        const auto checked = checkForUpdate(settings, {});
        if (!checked)
            return fail(checked.error());
        if (!checked.value().configured)
            return answer({{"available", false}, {"configured", false}});
        Json found{{"available", checked.value().offer.has_value()}, {"currentVersion", programVersion()}};
        if (const auto& offer = checked.value().offer) {
            found["version"] = offer->version;
            found["notes"] = offer->notes;
            found["date"] = offer->date;
            found["url"] = offer->url;
        }
        return answer(found);
    });
}

int runDownloadUpdate(std::span<char* const> arguments)
{
    // Runs before the count is checked, so an empty span must not be indexed; the empty path is
    // never used, because withInstallation then refuses the call.
    const std::filesystem::path folder = arguments.empty() ? "" : arguments[0];
    return withInstallation(arguments, 1, [&folder](const InstallationSettings& settings) {
        const auto checked = checkForUpdate(settings, {});
        if (!checked)
            return fail(checked.error());
        const auto& offer = checked.value().offer;
        if (!offer)
            return answer({{"available", false}});
        const auto file = downloadUpdate(*offer, settings, {}, folder);
        if (!file)
            return fail(file.error());
        return answer({{"available", true}, {"version", offer->version}, {"file", file.value().string()}});
    });
}

int runVerifyUpdate(std::span<char* const> arguments)
{
    return withInstallation(arguments, 2, [arguments](const InstallationSettings& settings) {
        const auto key = readUpdatePublicKey(settings.updatePublicKey);
        if (!key)
            return fail(key.error());
        // The signature is the second argument and the package the first.
        const auto signatureText = readFileBytes(arguments[1]);
        if (!signatureText)
            return fail("Nie można odczytać podpisu " + std::string(arguments[1]) + ": " +
                        signatureText.error());
        const auto signature = readMinisignSignature(signatureText.value());
        if (!signature)
            return fail(signature.error());
        if (const auto verified = verifyMinisignFile(arguments[0], signature.value(), key.value()); !verified)
            return fail(verified.error());
        // Reached only after verification succeeded: a signature that does not match ends in fail
        // with code 1, never in "valid": false.
        return answer({{"valid", true},
                       {"keyId", minisignKeyIdText(signature.value().keyId)},
                       {"trustedComment", signature.value().trustedComment}});
    });
}

} // namespace wycenix::cli
