#pragma once

#include "wycenix/domain/Client.h"
#include "wycenix/domain/OfferSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The period the statistics count: a year or every year, and within a year a month or the
// whole year. Offers fall into it by their `createdAt` in the workstation's time zone.
struct StatisticsPeriod {
    std::optional<int> year;  // nothing: "Wszystko"
    std::optional<int> month; // 1 to 12, only with a year; nothing: "Cały rok"
    bool operator==(const StatisticsPeriod&) const = default;
};

// A figure with the text it shows as: a trend bar, a ranking row.
struct LabelledAmount {
    std::string label;
    double value = 0;
    std::string text;
    bool operator==(const LabelledAmount&) const = default;
};

struct StatisticsTile {
    std::string label;
    std::string tip;
    double value = 0;
    std::string text;
    std::string sub;
};

struct MonthChip {
    std::string label; // "Sty" … "Gru"
    bool hasOffers = false;
};

struct StatusCount {
    std::string status;
    std::string label;
    std::string color;
    int count = 0;
};

struct Ranking {
    std::string title;
    std::vector<LabelledAmount> rows; // as shown: filtered, largest first, capped
};

// What the statistics screen shows for one period. Values are in the base currency, unrounded;
// texts are as shown. Everything is counted even when `emptyText` says the screen shows none of it.
struct SalesStatistics {
    StatisticsPeriod period;
    std::vector<int> yearChips;    // the current year and every year with an offer, newest first
    std::vector<MonthChip> months; // 12 when a year is chosen, else none
    bool noOffers = false;         // nothing to count at all, whatever the period
    std::optional<std::string> emptyText;
    std::vector<StatisticsTile> tiles; // won total, win rate, mean margin, mean won value
    std::string trendTitle;
    std::vector<LabelledAmount> trend; // won value per year, month or day of the period
    int statusTotal = 0;               // offers in the period with one of the four statuses
    std::vector<StatusCount> statuses; // draft, sent, accepted, rejected
    std::vector<Ranking> rankings;     // clients, salespeople, operations, materials
};

// The statistics of `offers` (the store's order, newest first) for `period`, seen at `nowMs`.
// Client names come from `clients`; an offer whose client is gone counts as "Bez klienta".
// Offer values are the components' prices plus transport, without discount or exchange rate.
SalesStatistics buildSalesStatistics(const std::vector<OfferSummary>& offers,
                                     const std::vector<Client>& clients, StatisticsPeriod period,
                                     std::int64_t nowMs, std::string_view baseCurrency);

// "Sty", "Lut" … "Gru" for the months 1 to 12.
const std::string& monthAbbreviation(int month);

// How long a ranking bar is, in percent of the row: its share of the largest value (at least 1),
// never under 2.
double rankingBarPercent(double value, double largest);

} // namespace wycenix
