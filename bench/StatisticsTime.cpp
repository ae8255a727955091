// The statistics screen's whole recount on a generated workspace (bench/generate_workspace.py),
// for "Wszystko" and for the latest year: the offers loaded through the stores once, then
// buildSalesStatistics timed. Writes the medians to RESULTS.json against the 30 ms goal
// `statistics.recount` (the slower of the two) and prints them.
//   wycenix_bench_stats WORKSPACE RESULTS.json
#include "BenchResults.h"
#include "platform/PlatformBridge.h"
#include "platform/ScriptedPlatformServices.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/SalesStatistics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wycenix;

namespace {

// Returns the median of the runs, or -1 as soon as a result has no tiles. Callers have to test for
// the negative value before comparing times.
double medianMilliseconds(const std::vector<OfferSummary>& offers, const std::vector<Client>& clients,
                          StatisticsPeriod period, const std::string& baseCurrency)
{
    // An odd count has one true middle sample: index 15 of 31 after sorting.
    constexpr int kRuns = 31;
    std::vector<double> milliseconds;
    QElapsedTimer clock;
    for (int i = 0; i < kRuns; ++i) {
        clock.start();
        const SalesStatistics statistics =
            buildSalesStatistics(offers, clients, period, Sources::system().nowMs(), baseCurrency);
        // Read while `statistics` is still alive, so the time to free the result is not counted.
        milliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (statistics.tiles.empty())
            return -1;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    return milliseconds[milliseconds.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: wycenix_bench_stats WORKSPACE RESULTS.json\n", stderr);
        return 2;
    }
    // Only the user data is temporary; the workspace is the one named on the command line.
    QTemporaryDir user;
    CoreContext context;
    context.userDataDir = user.path().toStdString();
    ScriptedPlatformServices services;
    PlatformBridge bridge(std::move(context), services);
    if (!bridge.setWorkspacePath(argv[1]))
        return 1;
    SettingsStore settings(bridge);
    settings.start();
    OfferStore store(bridge, settings);
    // An empty workspace is refused, as a recount of no offers would give a meaninglessly good
    // time.
    if (!store.load() || store.summaries().empty())
        return 1;
    // These refer to the stores' own data, so the stores must not be changed or reloaded while the
    // measurements run.
    const std::vector<OfferSummary>& offers = store.summaries();
    const std::string& base = settings.settings().defaultCurrency;
    // An untimed recount over all years, needed to learn which years the offers cover. With no
    // year chips `latestYear` stays empty and the second measurement runs without a year.
    const SalesStatistics all =
        buildSalesStatistics(offers, store.clients(), {}, Sources::system().nowMs(), base);
    const std::optional<int> latestYear =
        all.yearChips.empty() ? std::nullopt
                              : std::optional(*std::max_element(all.yearChips.begin(), all.yearChips.end()));
    const double everyYear = medianMilliseconds(offers, store.clients(), {}, base);
    const double oneYear = medianMilliseconds(offers, store.clients(), {latestYear, std::nullopt}, base);
    // A failure in either measurement has to win over the maximum: with -1 and 12 ms, `std::max`
    // alone would give 12 and hide it. `goal` counts a negative value as not met.
    const double worst = everyYear < 0 || oneYear < 0 ? -1 : std::max(everyYear, oneYear);
    constexpr double kGoalMs = 30;
    // Built before printing so that the PASS or FAIL on the console comes from the same `met` flag
    // as the JSON.
    const QJsonObject recount = bench::goal("statistics.recount", worst, kGoalMs);
    std::printf(
        "statistics of %zu offers: \"Wszystko\" median %.2f ms, one year %.2f ms — %s (goal: ≤ %.0f ms)\n",
        offers.size(), everyYear, oneYear, recount["met"].toBool() ? "PASS" : "FAIL", kGoalMs);
    // Gives the cases `statistics.all` and `statistics.year`. The offer count is cast because
    // QJsonValue has no constructor for `size_t`.
    const auto measurement = [&](const char* period, double ms) {
        return QJsonObject{{"case", QStringLiteral("statistics.") + QLatin1String(period)},
                           {"subject", "wycenix"},
                           {"offers", static_cast<qint64>(offers.size())},
                           {"ms", ms},
                           {"cpuMs", QJsonValue()},
                           {"peakMB", QJsonValue()}};
    };
    // A missed goal does not change the exit code; only a failed write does.
    return bench::writeResults(QString::fromLocal8Bit(argv[2]),
                               {measurement("all", everyYear), measurement("year", oneYear)}, {recount})
               ? 0
               : 1;
}
