/*
 * Checks amounts formatted the Polish way, with a decimal comma, two decimals, no-break spaces
 * between digit groups and a currency mark at the end. The last test calls the formatter from
 * several threads at once and compares their results with later calls on the main thread.
 */
#include "wycenix/domain/MoneyFormat.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace wycenix;

namespace {
const std::string nb = "\u00A0";
} // namespace

// Rounding comes before grouping, so 999.999 becomes 1000.00 and only then gets its separator.
// Amounts that are not finite show as zero, and currency codes match in any case, as "eur" shows.
TEST(FormatMoney, PolishCurrencyFormWithGroupedIntegerPart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double amount;
        const char* currency;
        std::string text;
    } cases[] = {
        {1234.5, "PLN", "1" + nb + "234,50" + nb + "zł"},
        {-1234.5, "PLN", "-1" + nb + "234,50" + nb + "zł"},
        {nan, "PLN", "0,00" + nb + "zł"},
        {std::numeric_limits<double>::infinity(), "PLN", "0,00" + nb + "zł"},
        {12345, "PLN", "12" + nb + "345,00" + nb + "zł"},
        {999.999, "PLN", "1" + nb + "000,00" + nb + "zł"},
        {0.125, "PLN", "0,13" + nb + "zł"},
        {1234567.5, "EUR", "1" + nb + "234" + nb + "567,50" + nb + "€"},
        {12, "USD", "12,00" + nb + "USD"},
        {5, "eur", "5,00" + nb + "€"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMoney(c.amount, c.currency), c.text) << c.amount << " " << c.currency;
    EXPECT_EQ(formatMoney(7), "7,00" + nb + "zł");
}

// The code is matched whole and shown as given: "PLN " with its trailing space is not taken for
// PLN and gets no złoty sign.
TEST(FormatMoney, CodeThatIsNoCurrencyShowsPlainAmount)
{
    EXPECT_EQ(formatMoney(1234.5, ""), "1" + nb + "234,50");
    EXPECT_EQ(formatMoney(1, "PLN "), "1,00" + nb + "PLN ");
    EXPECT_EQ(formatMoney(1, "złoty"), "1,00" + nb + "złoty");
}

TEST(FormatMoney, SameResultFromSeveralThreadsBuildingTheCache)
{
    const char* codes[] = {"CHF", "GBP", "CZK", "SEK"};
    // Sized before any thread starts, so each thread writes only its own element and the vector
    // never reallocates under them.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            // Adding i staggers the threads over the four codes, while threads four apart, such as
            // 0 and 4, start on the same one.
            for (int n = 0; n < 200; ++n)
                results[i] = formatMoney(1234.5, codes[(i + n) % 4]);
        });
    for (auto& thread : threads)
        thread.join();
    // Each slot keeps its last write, from n = 199. For i = 0 that is 199 % 4 = 3, so SEK.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], formatMoney(1234.5, codes[(i + 199) % 4]));
}
