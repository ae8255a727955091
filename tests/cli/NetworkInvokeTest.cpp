#include "../core/TemporaryFolder.h"
#include "../core/TestHttpServer.h"
#include "CliProcess.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace wycenix::test {
namespace {

// wycenix-cli pointed at a local NBP service through the environment, as a script would do it.
TEST(NetworkInvokeTest, FetchesTheExchangeRateFromTheServiceNamedInTheEnvironment)
{
    TemporaryFolder temporary;
    TestHttpServer nbp({jsonReply(R"({"table":"A","code":"EUR","rates":[{"mid":4.2718}]})")});
    ::setenv("WYCENIX_USER_DATA_DIR", (temporary.path() / "user").c_str(), 1);
    ::setenv("WYCENIX_NBP_SERVICE_URL", nbp.url().c_str(), 1);
    const auto fetched = runCli({"invoke", "fetch_exchange_rate", R"({"currency":"eur"})"});
    ::unsetenv("WYCENIX_NBP_SERVICE_URL");
    ::unsetenv("WYCENIX_USER_DATA_DIR");

    EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
    EXPECT_EQ(fetched.out, "4.2718\n");
    ASSERT_EQ(nbp.requests().size(), 1u);
    EXPECT_EQ(nbp.requests()[0].requestLine, "GET /api/exchangerates/rates/a/eur/?format=json HTTP/1.1");
}

} // namespace
} // namespace wycenix::test
