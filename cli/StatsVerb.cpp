/*
 * Prints sales statistics for a year, a month of a year or all years as JSON. The options become a
 * StatisticsPeriod first, then buildSalesStatistics works on the offer summaries and clients of
 * the opened workspace, and statisticsJson turns its result into JSON. Bad options end with exit
 * code 2 and the usage text, a workspace that can't be opened with 1.
 */
#include "StatsVerb.h"

#include "Usage.h"
#include "WorkspaceSession.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DocumentText.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/SalesStatistics.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace wycenix::cli {
namespace {

// A whole number within [low, high], all of the text and nothing else.
std::optional<int> wholeNumber(std::string_view text, int low, int high)
{
    int value = 0;
    // from_chars accepts neither leading spaces nor a plus sign, and reports a number too large
    // for int as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12a" parses as 12 but stops before the "a". Leading
    // zeros pass, so "07" is 7.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

Json amountsJson(const std::vector<LabelledAmount>& amounts)
{
    Json list = Json::array();
    for (const LabelledAmount& amount : amounts)
        list.push_back({{"label", amount.label}, {"value", amount.value}, {"text", amount.text}});
    return list;
}

Json statisticsJson(const SalesStatistics& stats)
{
    Json months = Json::array();
    for (const MonthChip& month : stats.months)
        months.push_back({{"label", month.label}, {"hasOffers", month.hasOffers}});
    Json tiles = Json::array();
    for (const StatisticsTile& tile : stats.tiles)
        tiles.push_back(
            {{"label", tile.label}, {"value", tile.value}, {"text", tile.text}, {"sub", tile.sub}});
    Json statuses = Json::array();
    for (const StatusCount& status : stats.statuses)
        statuses.push_back({{"status", status.status},
                            {"label", status.label},
                            {"color", status.color},
                            {"count", status.count}});
    Json rankings = Json::array();
    for (const Ranking& ranking : stats.rankings)
        rankings.push_back({{"title", ranking.title}, {"rows", amountsJson(ranking.rows)}});
    // Where a value may be absent, both branches are wrapped in Json to give the conditional one
    // type. An absent year is written as "all", an absent month or emptyText as null.
    return Json{
        {"period",
         {{"year", stats.period.year ? Json(*stats.period.year) : Json("all")},
          {"month", stats.period.month ? Json(*stats.period.month) : Json(nullptr)}}},
        {"yearChips", stats.yearChips},
        {"months", std::move(months)},
        {"emptyText", stats.emptyText ? Json(*stats.emptyText) : Json(nullptr)},
        {"tiles", std::move(tiles)},
        {"trend", {{"title", stats.trendTitle}, {"bars", amountsJson(stats.trend)}}},
        {"statuses", {{"total", stats.statusTotal}, {"items", std::move(statuses)}}},
        {"rankings", std::move(rankings)},
    };
}

// The period the options name; a Polish reason when they name none.
Result<StatisticsPeriod> periodOf(std::span<char* const> options)
{
    // Options may come in any order, and a repeated one keeps its last value.
    StatisticsPeriod period;
    bool monthGiven = false;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view option = options[i];
        if (option != "--year" && option != "--month")
            return Error{"Nieznana opcja: " + std::string(option)};
        // Checked before the value is read below, which would otherwise run past the end of
        // options.
        if (i + 1 == options.size())
            return Error{"Brak wartości opcji " + std::string(option)};
        const std::string_view value = options[++i];
        if (option == "--year") {
            // Nullopt has two meanings here, all years or a bad number, so the next check looks at
            // the text again to tell them apart.
            period.year = value == "all" ? std::nullopt : wholeNumber(value, 1000, 9999);
            if (value != "all" && !period.year)
                return Error{"Niepoprawny rok: " + std::string(value) + " (oczekiwano RRRR albo all)"};
        } else {
            monthGiven = true;
            period.month = wholeNumber(value, 1, 12);
            if (!period.month)
                return Error{"Niepoprawny miesiąc: " + std::string(value) +
                             " (oczekiwano liczby od 1 do 12)"};
        }
    }
    // Checked after the loop so that the order doesn't matter: "--month 5 --year 2024" is
    // accepted. "--year all --month 5" is refused, as a month needs one definite year.
    if (monthGiven && !period.year)
        return Error{"Miesiąc (--month) wymaga wybranego roku (--year RRRR)"};
    return period;
}

} // namespace

int runStats(std::span<char* const> arguments)
{
    if (arguments.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string workspace = arguments[0];
    // Parsed before the workspace is touched, so a mistyped option is told even when the folder is
    // missing.
    const Result<StatisticsPeriod> period = periodOf(arguments.subspan(1));
    if (!period) {
        std::cerr << period.error() << "\n\n";
        printUsage(std::cerr);
        return 2;
    }
    std::error_code error;
    // The form with an error code doesn't throw; a path that can't be examined is reported as
    // missing.
    if (!std::filesystem::is_directory(workspace, error)) {
        std::cerr << "Folder roboczy nie istnieje: " << workspace << '\n';
        return 1;
    }
    auto session = WorkspaceSession::open(workspace);
    if (!session) {
        std::cerr << session.error() << '\n';
        return 1;
    }
    const OfferStore& offers = session.value()->offers();
    // The current time is passed in as an argument, read once for the whole calculation. Only
    // summaries are handed over, so no whole offer is loaded here.
    const SalesStatistics stats =
        buildSalesStatistics(offers.summaries(), offers.clients(), period.value(), Sources::system().nowMs(),
                             session.value()->settings().settings().defaultCurrency);
    std::cout << toDocumentText(statisticsJson(stats)) << '\n';
    return 0;
}

} // namespace wycenix::cli
