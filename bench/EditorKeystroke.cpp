// A keystroke in the component editor on a large component (20 steps, the 19 catalog services
// checked, 20 other costs): the edit, the recomputed price and the rows the view is told about.
// Writes the median to RESULTS.json against the 2 ms goal `editor.keystroke` and prints it with the
// 95th percentile in milliseconds.
//   wycenix_bench_editor RESULTS.json
#include "BenchResults.h"
#include "platform/PlatformBridge.h"
#include "platform/ScriptedPlatformServices.h"
#include "screens/ComponentEditorModel.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/ComponentEdits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wycenix;

namespace {

// Each call takes the component built so far and its result replaces it, so the edits accumulate
// on one value. The steps go in first; `main` later picks the step at index 10, which these 19
// additions make sure is there.
OfferComponent largeComponent(OfferComponent component, const AppSettings& settings, const Sources& sources)
{
    for (int i = 0; i < 19; ++i)
        component = withStepAdded(component, sources);
    // The ids come from the settings themselves, so how many services get checked follows the
    // catalog in use, not a number fixed here.
    for (const CatalogService& service : settings.externalServices)
        component = withServiceChecked(component, service.id, true);
    for (int i = 0; i < 20; ++i)
        component = withOtherCostAdded(component, sources);
    return component;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: wycenix_bench_editor RESULTS.json\n", stderr);
        return 2;
    }
    QTemporaryDir root;
    CoreContext context;
    // User data and workspace both sit under the temporary folder, which is deleted when `root`
    // goes out of scope. The path has to be set before `context` is moved into the bridge.
    context.userDataDir = (root.path() + QStringLiteral("/user")).toStdString();
    ScriptedPlatformServices services;
    PlatformBridge bridge(std::move(context), services);
    const std::string workspace = (root.path() + QStringLiteral("/workspace")).toStdString();
    if (!bridge.initWorkspace(workspace) || !bridge.setWorkspacePath(workspace))
        return 1;
    SettingsStore settings(bridge);
    settings.start();
    OfferStore offers(bridge, settings);
    if (!offers.load())
        return 1;
    const Result<Offer> created = offers.createOffer({});
    if (!created)
        return 1;
    // The offer needs a drawing in its own folder before the refresh below, because
    // `components[0]` is read straight after it. Closing the file first flushes Qt's write buffer
    // to disk.
    QFile drawing(QString::fromStdString(workspace + "/" + created.value().folder + "/part.pdf"));
    if (!drawing.open(QIODevice::WriteOnly))
        return 1;
    drawing.write("%PDF-1.4");
    drawing.close();
    Offer offer = *offers.refreshOfferComponents(created.value().id).value();
    offer.components[0] = largeComponent(offer.components[0], settings.settings(), Sources::system());
    // Continue with the offer as the store returned it, so the offer, component and step ids used
    // from here on are the saved ones.
    offer = offers.saveOffer(offer).value();

    Router router;
    ComponentEditorModel editor({offers, settings, bridge, router, Sources::system(), {}},
                                QString::fromStdString(offer.id),
                                QString::fromStdString(offer.components[0].id));
    const QString stepId = QString::fromStdString(offer.components[0].machining[10].id);
    constexpr int kKeystrokes = 2000;
    std::vector<double> milliseconds;
    milliseconds.reserve(kKeystrokes);
    QElapsedTimer clock;
    for (int i = 0; i < kKeystrokes; ++i) {
        // Cycles through 10 to 99: i = 89 types 99 and i = 90 types 10 again. Two neighbouring
        // edits thus never type the same number, and the text is made before the clock starts.
        const QString typed = QString::number(10 + i % 90);
        clock.start();
        editor.setStepNumber(stepId, QStringLiteral("runTimeMinPerPart"), typed);
        // What the bindings of the screen read after the edit.
        const QVariantMap price = editor.price();
        const QVariantMap form = editor.form();
        milliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // Checked after the sample is taken, so the check costs no measured time. An empty map
        // ends the run before any results are written.
        if (price.isEmpty() || form.isEmpty())
            return 1;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // With 2000 sorted samples the median is index 1000, the upper of the two middle ones, and the
    // 95th percentile is index 1900.
    const double median = milliseconds[milliseconds.size() / 2];
    const double p95 = milliseconds[milliseconds.size() * 95 / 100];
    constexpr double kGoalMs = 2;
    std::printf("component editor keystroke (20 steps, 19 services, 20 costs): median %.3f ms, p95 %.3f ms "
                "— %s (goal: median ≤ %.0f ms)\n",
                median, p95, median <= kGoalMs ? "PASS" : "FAIL", kGoalMs);
    const QJsonObject measurement{{"case", "editor.keystroke"},
                                  {"subject", "wycenix"},
                                  {"ms", median},
                                  {"cpuMs", QJsonValue()},
                                  {"peakMB", QJsonValue()}};
    // The exit code tells only whether the results were written. A missed goal still exits with 0
    // and shows up as `met` being false in the JSON.
    return bench::writeResults(QString::fromLocal8Bit(argv[1]), {measurement},
                               {bench::goal("editor.keystroke", median, kGoalMs)})
               ? 0
               : 1;
}
