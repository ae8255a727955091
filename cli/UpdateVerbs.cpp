#include "UpdateVerbs.h"

#include "Usage.h"
#include "wycenix/core/CoreContext.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Updates.h"

#include <iostream>

namespace wycenix::cli {
namespace {

int fail(const std::string& text)
{
    std::cerr << text << '\n';
    return 1;
}

void print(const Json& answer)
{
    std::cout << answer.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The installation settings beside the program and in the user's data directory.
Result<InstallationSettings> installation()
{
    auto context = CoreContext::forThisProcess();
    if (!context)
        return Error{context.error()};
    return std::move(context).value().installation;
}

} // namespace

int runCheckUpdate(std::span<char* const> arguments)
{
    if (!arguments.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    const auto settings = installation();
    if (!settings)
        return fail(settings.error());
    const auto checked = checkForUpdate(settings.value(), {});
    if (!checked)
        return fail(checked.error());
    if (!checked.value().configured)
        return print({{"available", false}, {"configured", false}}), 0;
    Json answer{{"available", checked.value().offer.has_value()}, {"currentVersion", programVersion()}};
    if (const auto& offer = checked.value().offer) {
        answer["version"] = offer->version;
        answer["notes"] = offer->notes;
        answer["date"] = offer->date;
        answer["url"] = offer->url;
    }
    print(answer);
    return 0;
}

int runDownloadUpdate(std::span<char* const> arguments)
{
    if (arguments.size() != 1) {
        printUsage(std::cerr);
        return 2;
    }
    const auto settings = installation();
    if (!settings)
        return fail(settings.error());
    const auto checked = checkForUpdate(settings.value(), {});
    if (!checked)
        return fail(checked.error());
    const auto& offer = checked.value().offer;
    if (!offer)
        return print({{"available", false}}), 0;
    const auto file = downloadUpdate(*offer, settings.value(), {}, arguments[0]);
    if (!file)
        return fail(file.error());
    print({{"available", true}, {"version", offer->version}, {"file", file.value().string()}});
    return 0;
}

int runVerifyUpdate(std::span<char* const> arguments)
{
    if (arguments.size() != 2) {
        printUsage(std::cerr);
        return 2;
    }
    const auto settings = installation();
    if (!settings)
        return fail(settings.error());
    const auto key = readUpdatePublicKey(settings.value().updatePublicKey);
    if (!key)
        return fail(key.error());
    const auto signatureText = readFileBytes(arguments[1]);
    if (!signatureText)
        return fail("Nie można odczytać podpisu " + std::string(arguments[1]) + ": " + signatureText.error());
    const auto signature = readMinisignSignature(signatureText.value());
    if (!signature)
        return fail(signature.error());
    if (const auto verified = verifyMinisignFile(arguments[0], signature.value(), key.value()); !verified)
        return fail(verified.error());
    print({{"valid", true},
           {"keyId", minisignKeyIdText(signature.value().keyId)},
           {"trustedComment", signature.value().trustedComment}});
    return 0;
}

} // namespace wycenix::cli
