/*
 * Tests the editor of one offer component, from typed fields to the offer document on disk. An
 * edit changes the editor's own copy and starts a timer; the timer's handler or commitPending then
 * writes the component into the offer held by OfferStore. The tests compare three places: the
 * editor's component, the store's offer and the text of oferta.json. Dialog answers are queued
 * beforehand and shown messages are recorded. Drawings, measurements and AI replies arrive through
 * the event loop, so tests wait for them. The AI tests add a local HTTP server in place of the
 * service.
 */
#include "screens/ComponentEditorModel.h"

#include "AiReplies.h"
#include "StoreFixture.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

// Holds an offer store, a router and the editor now open, and wires them so that leaving a route
// commits the editor's pending change. Tests usually create an offer with draftOffer, open one of
// its components by index and read the result back with storedComponent or documentText.
class ComponentEditorTest : public StoreFixture {
protected:
    ComponentEditorTest()
    {
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        EXPECT_TRUE(offers->load());
        // As AppContext does: the screen that goes writes what it holds before the route changes.
        QObject::connect(&router, &Router::leaving, [this] {
            // Some tests navigate with no editor open, or have moved it elsewhere, hence the
            // check.
            if (current)
                current->commitPending();
        });
    }

    // A draft with the components a.pdf, b.pdf (with its model b.step) and c.pdf.
    Offer draftOffer()
    {
        // The components come from the files in the offer's folder, so the files are written first
        // and the refresh then finds them. b.pdf and b.step share a base name and make one
        // component, which leaves three: a at index 0, b at 1 and c at 2.
        NewOfferInput input;
        input.title = "Wałki";
        Offer offer = offers->createOffer(input).value();
        for (const char* name : {"a.pdf", "b.pdf", "b.step", "c.pdf"})
            writeFile(workspaceFile(QString::fromStdString(offer.folder) + "/" + name),
                      QByteArray("bytes of ") + name);
        return *offers->refreshOfferComponents(offer.id).value();
    }

    // Changes a copy and saves it through the store, behind the back of an open editor. Pass the
    // offer as the store holds it now; an older copy would undo what was saved since.
    Offer stored(Offer offer, const std::function<void(Offer&)>& change)
    {
        change(offer);
        return offers->saveOffer(offer).value();
    }

    // The new editor is built before the old one is destroyed, and after that references from an
    // earlier call, also to its component, are dead. An index past the offer's components is not
    // checked. Without a measure function the editor can't measure.
    ComponentEditorModel& open(const Offer& offer, int index, ComponentEditorModel::StepMeasure measure = {})
    {
        current = std::make_unique<ComponentEditorModel>(
            ComponentEditorModel::Dependencies{*offers, *settings, *bridge, router, fixedSources(),
                                               std::move(measure)},
            QString::fromStdString(offer.id),
            QString::fromStdString(offer.components[static_cast<std::size_t>(index)].id));
        return *current;
    }

    // Reads the store and not the editor, so it shows only what a save has brought there.
    OfferComponent storedComponent(const Offer& offer, int index) const
    {
        return offers->offerById(offer.id)->components[static_cast<std::size_t>(index)];
    }

    // Comparing this text before and after shows whether anything was written. A document that
    // can't be opened reads as empty.
    QString documentText(const Offer& offer) const
    {
        return QString::fromUtf8(
            readFile(workspaceFile(QString::fromStdString(offer.folder) + "/oferta.json")));
    }

    // Answers are used up in order, one for each question asked, so a test queues exactly as many
    // as it expects.
    void answer(std::initializer_list<bool> answers)
    {
        for (bool yes : answers)
            services.confirmAnswers.enqueue(yes);
    }

    // With nothing shown yet this is an empty record, so a failed expectation reports a mismatch
    // instead of reading an empty list.
    ScriptedPlatformServices::Shown lastShown() const
    {
        return services.shown.isEmpty() ? ScriptedPlatformServices::Shown{} : services.shown.back();
    }

    QVariantMap row(RecordListModel* list, int index) const { return list->rows().at(index); }

    // Members go in reverse order: the editor first, then the router and the store it refers to,
    // and last the settings and bridge of the base class.
    std::unique_ptr<OfferStore> offers;
    Router router;
    std::unique_ptr<ComponentEditorModel> current;
};

// The figures fit a bar 120 mm long and 40 mm across: π · 2² · 12 gives 150.8 cm³, and the side
// (150.8) with both ends (25.1) gives 175.9 cm². The mass expected after a measurement is worked
// out from this volume.
StepAnalysis roundBar()
{
    StepAnalysis analysis;
    analysis.guess = {"round", 120, 0, 0, 40};
    analysis.volumeCm3 = 150.8;
    analysis.surfaceAreaCm2 = 175.9;
    return analysis;
}

TEST_F(ComponentEditorTest, ABurstOfTypingIsSavedOnceASecondAfterTheLastEdit)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    const QString before = documentText(offer);
    EXPECT_TRUE(editor.saved());

    // Three edits in a row, as when 250 is typed digit by digit. Only the last value may reach the
    // document.
    for (const char* typed : {"2", "25", "250"})
        EXPECT_TRUE(editor.setQuantity(typed));
    EXPECT_FALSE(editor.saved());
    EXPECT_TRUE(editor.autoSaveTimer().isActive());
    EXPECT_EQ(editor.autoSaveTimer().interval(), 1000);
    EXPECT_EQ(documentText(offer), before) << "nothing is written while typing";

    // Calls the timer's handler directly, so the test doesn't wait a real second.
    editor.autoSaveElapsed();
    EXPECT_TRUE(editor.saved());
    const OfferComponent saved = storedComponent(offer, 0);
    EXPECT_EQ(saved.quantity, 250);
    // The first saved edit also turns a draft component into a quoted one.
    EXPECT_EQ(saved.status, kComponentQuoted);
    EXPECT_EQ(saved.updatedAt, "2025-01-01T12:00:00.000Z");
    // The editor takes over the status and time set by the save; otherwise its copy would differ
    // from the store right after saving.
    EXPECT_EQ(editor.component(), saved);
}

TEST_F(ComponentEditorTest, NumberFieldsTakeDigitsWithACommaOrPointAndRefuseEverythingElse)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    ASSERT_TRUE(editor.setMaterialNumber("length", "12,5"));
    EXPECT_EQ(editor.component().material.length, 12.5);
    EXPECT_TRUE(editor.setMaterialNumber("length", "12.75"));
    EXPECT_EQ(editor.component().material.length, 12.75);
    // Signs, exponents, letters and a second separator are refused. So are 400 nines: all digits,
    // but beyond the largest double, about 1.8e308. A refused text leaves the previous 12.75 in
    // place.
    for (const QString& refused : {QStringLiteral("-3"), QStringLiteral("1e5"), QStringLiteral("abc"),
                                   QStringLiteral("1,2,3"), QString(400, u'9')}) {
        EXPECT_FALSE(editor.setMaterialNumber("length", refused)) << refused.left(10).toStdString();
        EXPECT_EQ(editor.component().material.length, 12.75);
    }
    // An emptied field is no error: it counts as 0.
    EXPECT_TRUE(editor.setMaterialNumber("length", ""));
    EXPECT_EQ(editor.component().material.length, 0);
    EXPECT_TRUE(editor.setMarginPct("0,5"));
    EXPECT_EQ(editor.component().commercial.marginPct, 0.5);
}

TEST_F(ComponentEditorTest, CatalogChoicesCopyTheirPricesAndUnknownNamesStaySelected)
{
    // Added at the end of the catalog and before the options are read, so it is the last option
    // below. Its density is left at the default.
    settings->update([](AppSettings& s) {
        CatalogMaterial weightless;
        weightless.id = "x";
        weightless.name = "Tworzywo próbne";
        weightless.pricePerKg = 30;
        s.materials.push_back(weightless);
    });
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    const QStringList materials = editor.materialOptions();
    EXPECT_EQ(materials.first(), "-- wybierz materiał --");
    EXPECT_EQ(editor.form().value("materialChoice").toInt(), 0);

    // indexOf matches the expression against the whole option text, so the ".*" is needed to cover
    // the price part after the name.
    editor.chooseMaterial(static_cast<int>(materials.indexOf(QRegularExpression("Stal C45 — .*"))));
    EXPECT_EQ(editor.component().material.name, "Stal C45");
    EXPECT_EQ(editor.component().material.pricePerKg, 9);
    EXPECT_EQ(editor.component().material.density, 7.85);
    editor.chooseMaterial(static_cast<int>(materials.size() - 1));
    EXPECT_EQ(editor.component().material.pricePerKg, 30);
    EXPECT_EQ(editor.component().material.density, 7.85) << "a catalog density of 0 keeps the previous one";
    editor.chooseMaterial(0);
    EXPECT_EQ(editor.component().material.name, "Tworzywo próbne") << "the placeholder changes nothing";

    // Names the catalogs lack (an AI name, "Nowa operacja") show as themselves, without a price.
    OfferComponent named = editor.component();
    // Sets a name directly, as no choice from the list could produce one the catalog lacks.
    named.material.name = "Stal nieznana";
    editor.replaceComponent(named);
    // -1 means a name outside the catalog, while 0 is the placeholder, for nothing chosen.
    EXPECT_EQ(editor.form().value("materialChoice").toInt(), -1);
    editor.addStep();
    EXPECT_EQ(row(editor.steps(), 1).value("name"), "Nowa operacja");
    EXPECT_EQ(row(editor.steps(), 1).value("choice").toInt(), -1);

    const QString stepId = row(editor.steps(), 1).value("id").toString();
    // The placeholder takes index 0 here too, so choice 2 is the catalog's operations[1].
    editor.chooseOperation(stepId, 2);
    const CatalogOperation& second = settings->settings().operations[1];
    // Taken after the choice, so it refers to the step as it is now.
    const MachiningStep& step = editor.component().machining[1];
    EXPECT_EQ(step.name, second.name);
    EXPECT_EQ(step.millRate, second.millRate);
    EXPECT_EQ(step.setupRate, second.setupRate);
    EXPECT_EQ(step.programmingRate, second.programmingRate);
    EXPECT_EQ(step.runTimeMinPerPart, 10) << "times stay";
    EXPECT_EQ(row(editor.steps(), 1).value("choice").toInt(), 2);
}

TEST_F(ComponentEditorTest, ShapeAndMaterialChangesKeepDimensionsAndDropTheMeasuredFigures)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    // A round shape has no use for width and height. They are set to show that switching the shape
    // doesn't clear them.
    editor.setMaterialNumber("width", "50");
    editor.setMaterialNumber("height", "20");
    OfferComponent measured = editor.component();
    // Puts the figures in by hand, as a measurement would, so no model file or reader is needed.
    measured.stepNetVolumeCm3 = 10;
    measured.stepNetSurfaceAreaCm2 = 20;
    measured.stepNetMassKg = 0.078;
    editor.replaceComponent(measured);
    EXPECT_TRUE(editor.form().value("figures").toMap().value("shown").toBool());
    EXPECT_EQ(editor.form().value("figures").toMap().value("mass"), "0,078 kg");

    editor.setShape("round");
    EXPECT_EQ(editor.component().material.shape, "round");
    EXPECT_EQ(editor.component().material.width, 50);
    EXPECT_EQ(editor.component().material.height, 20);
    // All three go together: volume, area and mass come from one measurement and the panel shows
    // them as one group.
    EXPECT_FALSE(editor.component().stepNetVolumeCm3);
    EXPECT_FALSE(editor.component().stepNetSurfaceAreaCm2);
    EXPECT_FALSE(editor.component().stepNetMassKg);
    EXPECT_FALSE(editor.form().value("figures").toMap().value("shown").toBool());
}

TEST_F(ComponentEditorTest, ServicesStepsAndCostsFollowTheirRules)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    // The first catalog service is also row 0 of the list, which the checks below rely on.
    const QString service = QString::fromStdString(settings->settings().externalServices.front().id);
    EXPECT_EQ(editor.services()->count(), static_cast<int>(settings->settings().externalServices.size()));

    editor.setServiceChecked(service, true);
    EXPECT_TRUE(editor.setServiceAmount(service, "costPerPart", "12,5"));
    EXPECT_TRUE(row(editor.services(), 0).value("checked").toBool());
    EXPECT_EQ(row(editor.services(), 0).value("costPerPart").toDouble(), 12.5);
    // Unchecking removes the service's item from the component, and checking adds a fresh one. The
    // 12,5 typed before is therefore gone.
    editor.setServiceChecked(service, false);
    editor.setServiceChecked(service, true);
    EXPECT_EQ(row(editor.services(), 0).value("costPerPart").toDouble(), 0) << "unchecking drops the prices";
    // The four items of a new component match no catalog service and stay, unlisted.
    EXPECT_EQ(editor.component().postProcessing.size(), 5u);

    // The last remaining step is not offered for removal; removing asks first.
    const QString first = QString::fromStdString(editor.component().machining.front().id);
    EXPECT_FALSE(editor.property("canRemoveStep").toBool());
    // With one step left the call returns without asking. That the step is still there shows in
    // the next lines, where duplicating it gives exactly two.
    editor.removeStep(first);
    EXPECT_TRUE(services.shown.isEmpty());
    editor.duplicateStep(first);
    ASSERT_EQ(editor.component().machining.size(), 2u);
    // The copy needs an id of its own, because steps are chosen and removed by id.
    EXPECT_NE(editor.component().machining[1].id, editor.component().machining[0].id);
    // The first removal is refused and must leave both steps; the second uses the "yes".
    answer({false, true});
    editor.removeStep(first);
    EXPECT_EQ(lastShown().title, "Usuń operację");
    EXPECT_EQ(lastShown().text, "Usunąć operację?") << "an unnamed step has no name part";
    EXPECT_EQ(editor.component().machining.size(), 2u);
    editor.removeStep(first);
    EXPECT_EQ(editor.component().machining.size(), 1u);

    editor.addCost();
    ASSERT_EQ(editor.costs()->count(), 1);
    const QString cost = row(editor.costs(), 0).value("id").toString();
    EXPECT_EQ(row(editor.costs(), 0).value("name"), "Inny koszt");
    EXPECT_TRUE(editor.setCostAmount(cost, "costFlat", "40"));
    answer({true});
    editor.removeCost(cost);
    EXPECT_EQ(lastShown().title, "Usuń koszt");
    EXPECT_EQ(lastShown().text, "Usunąć koszt „Inny koszt\"?");
    EXPECT_EQ(editor.costs()->count(), 0);
}

TEST_F(ComponentEditorTest, TheCopyPromptCopiesFromAQuotedPredecessorUntilDismissed)
{
    Offer offer = draftOffer();
    // The prompt appears only when the component before is quoted, so a.pdf's component gets that
    // status along with values that differ from a new component's.
    offer = stored(offer, [](Offer& o) {
        OfferComponent& first = o.components[0];
        first.status = kComponentQuoted;
        first.quantity = 6;
        first.material.name = "Stal C45";
        first.material.length = 80;
        first.machining[0].name = "Toczenie";
        first.commercial.marginPct = 33;
        OtherCost cost;
        cost.id = "k1";
        cost.name = "Kontrola";
        first.otherCosts = {cost};
    });
    ComponentEditorModel& editor = open(offer, 1);
    EXPECT_TRUE(editor.copyPrompt().value("shown").toBool());
    EXPECT_EQ(editor.copyPrompt().value("previousTitle"), "a");
    editor.copyFromPrevious();
    EXPECT_FALSE(editor.copyPrompt().value("shown").toBool());
    const OfferComponent& copied = editor.component();
    const OfferComponent& previous = offer.components[0];
    EXPECT_EQ(copied.quantity, 6);
    EXPECT_EQ(copied.material, previous.material);
    EXPECT_EQ(copied.machining[0].name, "Toczenie");
    // Steps and costs are copied with new ids, so no id occurs in two components.
    EXPECT_NE(copied.machining[0].id, previous.machining[0].id);
    EXPECT_NE(copied.otherCosts[0].id, "k1");
    EXPECT_EQ(copied.postProcessing, previous.postProcessing);
    EXPECT_EQ(copied.commercial.marginPct, 33);
    // Title and files belong to the component itself and are not copied: it is still b with its
    // own model.
    EXPECT_EQ(copied.title, "b");
    EXPECT_EQ(copied.stepFile, std::optional<std::string>("b.step"));

    // "Zacznij od zera" hides it until the component is opened again.
    ComponentEditorModel& again = open(offer, 1);
    again.dismissCopyPrompt();
    EXPECT_FALSE(again.copyPrompt().value("shown").toBool());
    EXPECT_TRUE(open(offer, 1).copyPrompt().value("shown").toBool());
    EXPECT_FALSE(open(offer, 2).copyPrompt().value("shown").toBool()) << "its predecessor is a draft";
}

TEST_F(ComponentEditorTest, ASentOfferChangesNothingAndWritesNothing)
{
    Offer offer = draftOffer();
    offer = stored(offer, [](Offer& o) {
        // Each value gives the lock something to stop: the quoted predecessor would bring up the
        // copy prompt and the summary could be dismissed.
        o.status = kOfferSent;
        o.components[0].status = kComponentQuoted;
        o.components[1].aiSummary = "Wałek stopniowany.";
    });
    // The reader would measure successfully, so only the lock can be what disables measuring.
    ComponentEditorModel& editor = open(offer, 1, [](const QByteArray&) {
        return Result<std::optional<StepAnalysis>>(std::optional<StepAnalysis>(roundBar()));
    });
    // Before the model is read, measuring is off in any case; waiting makes the later check depend
    // on the lock alone.
    waitFor([&] { return editor.drawingsLoaded(); });
    const QString before = documentText(offer);
    // A copy and not a reference, so it keeps the state from before the attempts.
    const OfferComponent untouched = editor.component();

    EXPECT_TRUE(editor.locked());
    EXPECT_FALSE(editor.setQuantity("5"));
    editor.chooseMaterial(1);
    editor.addStep();
    editor.addCost();
    editor.setServiceChecked(QString::fromStdString(settings->settings().externalServices.front().id), true);
    editor.dismissAiSummary();
    editor.copyFromPrevious();
    EXPECT_FALSE(editor.copyPrompt().value("shown").toBool());
    EXPECT_FALSE(editor.measureEnabled());
    editor.measure();
    EXPECT_EQ(editor.component(), untouched);
    EXPECT_TRUE(editor.saved());
    // With nothing pending a commit succeeds, so a locked offer never holds the user on the
    // screen.
    EXPECT_TRUE(editor.commitPending());
    EXPECT_EQ(documentText(offer), before);
}

// Another workstation sends the offer while a change waits: the change is dropped, whether the
// timer or leaving would have written it, and the top bar or a message says why.
TEST_F(ComponentEditorTest, AChangePendingWhenTheOfferLeavesDraftElsewhereIsDropped)
{
    // One way a pending change would be written: its name for failure messages, the call, and
    // whether a message box is expected.
    struct Way {
        const char* what;
        std::function<bool(ComponentEditorModel&)> save;
        bool told; // in a message box, as the screen is going
    };
    const Way ways[] = {
        {"auto-save",
         [](ComponentEditorModel& e) {
             e.autoSaveElapsed();
             return true;
         },
         false},
        {"leaving", [](ComponentEditorModel& e) { return e.commitPending(); }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // A new offer for each way, since the previous one has been sent and can't be edited any
        // more.
        Offer offer = draftOffer();
        ComponentEditorModel& editor = open(offer, 0);
        ASSERT_TRUE(editor.setQuantity("7"));
        // Starts from the store's current offer, as another save would. The editor still holds its
        // 7, and the next line shows that it notices the new status at once.
        offer = stored(*offers->offerById(offer.id), [](Offer& o) { o.status = kOfferSent; });
        EXPECT_TRUE(editor.locked());
        // Read after the status change, so any later difference could only come from the editor.
        const QString before = documentText(offer);
        services.shown.clear();

        EXPECT_TRUE(way.save(editor)) << "nothing is left to write";
        EXPECT_EQ(documentText(offer), before);
        EXPECT_EQ(storedComponent(offer, 0).status, kComponentDraft);
        EXPECT_EQ(editor.component(), storedComponent(offer, 0)) << "the form shows what is stored";
        // Not reported as saved although nothing is pending any more, because the typed 7 was lost
        // and the top bar has to say so.
        EXPECT_FALSE(editor.saved());
        // The timer must not try again: the offer would refuse each time.
        EXPECT_FALSE(editor.autoSaveTimer().isActive());
        const QString readOnly = QStringLiteral("Oferta %1 jest tylko do odczytu — zmień jej status na "
                                                "„Szkic”, żeby edytować wycenę.")
                                     .arg(QString::fromStdString(offer.number));
        EXPECT_EQ(editor.saveError(), "Nie zapisano: " + readOnly);
        if (way.told) {
            ASSERT_EQ(services.shown.size(), 1);
            EXPECT_EQ(lastShown().title, "Błąd zapisu oferty");
            EXPECT_EQ(lastShown().text, "Nie udało się zapisać oferty.\n\n" + readOnly);
        } else {
            EXPECT_TRUE(services.shown.isEmpty()) << "the top bar tells it while the screen shows";
        }
        // Leaving once more has nothing left to write and still succeeds.
        EXPECT_TRUE(editor.commitPending());
        EXPECT_EQ(documentText(offer), before);
    }
}

TEST_F(ComponentEditorTest, EveryWayOutSavesThePendingChangeFirst)
{
    const Offer offer = draftOffer();
    // One way off the screen: its name for failure messages and the call that leaves.
    struct Way {
        const char* what;
        std::function<void(ComponentEditorModel&)> leave;
    };
    // "back" and "next" go through the editor itself. "sidebar" only changes the route, so its
    // save depends on the fixture's connection to Router::leaving. "window closed" commits without
    // any navigation.
    const Way ways[] = {
        {"back", [](ComponentEditorModel& e) { e.goBack(); }},
        {"next", [](ComponentEditorModel& e) { e.goNext(); }},
        {"sidebar", [this](ComponentEditorModel&) { router.navigate("/dashboard"); }},
        {"window closed", [](ComponentEditorModel& e) { e.commitPending(); }},
    };
    // Opened and left without an edit: nothing is written, the component stays a draft.
    const QString before = documentText(offer);
    open(offer, 0).goBack();
    EXPECT_EQ(documentText(offer), before);
    EXPECT_EQ(storedComponent(offer, 0).status, kComponentDraft);

    // Raised on each pass (2, 3, 4, 5), so a value left by the pass before can't pass for a save.
    double quantity = 2;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ComponentEditorModel& editor = open(offer, 0);
        ASSERT_TRUE(editor.setQuantity(QString::number(quantity)));
        way.leave(editor);
        EXPECT_EQ(storedComponent(offer, 0).quantity, quantity);
        EXPECT_FALSE(editor.autoSaveTimer().isActive());
        ++quantity;
    }
    // The sidebar pass went there, and the commit after it must not change the route.
    EXPECT_EQ(router.path(), "/dashboard");
}

TEST_F(ComponentEditorTest, ASaveKeepsWhatWasSavedMeanwhileAndDoesNotBringBackARemovedComponent)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    editor.setQuantity("4");
    // Meanwhile the offer's notes and another component are saved from elsewhere.
    stored(*offers->offerById(offer.id), [](Offer& o) {
        o.notes = "Pilne";
        o.components[2].quantity = 9;
    });
    // The save puts only the editor's own component into the offer as it is now. Writing back the
    // whole offer from the time of opening would lose the notes and the 9.
    editor.autoSaveElapsed();
    const Offer held = *offers->offerById(offer.id);
    EXPECT_EQ(held.notes, "Pilne");
    EXPECT_EQ(held.components[2].quantity, 9);
    EXPECT_EQ(held.components[0].quantity, 4);

    // This edit is pending when its component disappears: with a.pdf gone the refresh leaves b and
    // c.
    editor.setQuantity("5");
    QFile::remove(workspaceFile(QString::fromStdString(offer.folder) + "/a.pdf"));
    ASSERT_TRUE(offers->refreshOfferComponents(offer.id));
    // True although nothing was written: there is no component left to save to, and leaving must
    // not be blocked by that.
    EXPECT_TRUE(editor.commitPending());
    EXPECT_EQ(offers->offerById(offer.id)->components.size(), 2u);
    EXPECT_EQ(offers->offerById(offer.id)->components[0].title, "b");
}

TEST_F(ComponentEditorTest, AFailedSaveIsShownKeptPendingAndTriedAgain)
{
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    // A folder where the offer document belongs: it cannot be replaced.
    const QString document = workspaceFile(QString::fromStdString(offer.folder) + "/oferta.json");
    QFile::remove(document);
    // The folder inside keeps it from being empty, so removing or replacing it like a file fails.
    QDir().mkpath(document + "/zajete");

    editor.setQuantity("3");
    editor.autoSaveElapsed();
    EXPECT_FALSE(editor.saved());
    EXPECT_TRUE(editor.saveError().startsWith("Nie zapisano: ")) << editor.saveError().toStdString();
    EXPECT_TRUE(services.shown.isEmpty()) << "the top bar tells it while the screen shows";

    // False tells the caller that the change is still unsaved. Here the message box comes as well,
    // since the top bar goes with the screen.
    EXPECT_FALSE(editor.commitPending());
    EXPECT_EQ(lastShown().title, "Błąd zapisu oferty");
    EXPECT_TRUE(lastShown().text.startsWith("Nie udało się zapisać oferty.\n\n"));

    // With the obstacle gone, the next save must work, and it clears the error text too.
    QDir(document).removeRecursively();
    editor.setQuantity("4");
    editor.autoSaveElapsed();
    EXPECT_TRUE(editor.saved());
    EXPECT_TRUE(editor.saveError().isEmpty());
    EXPECT_EQ(storedComponent(offer, 0).quantity, 4);
}

TEST_F(ComponentEditorTest, AiNotesShowTheirTextsAndTheLastDismissedGroupRemovesTheField)
{
    Offer offer = draftOffer();
    offer = stored(offer, [](Offer& o) {
        // The material is in both groups, as a name the catalog lacks and as a field the AI filled
        // in. Operations are only in the first and services only in the second, so each kind of
        // note can be seen.
        AiUnmatched unmatched;
        unmatched.material = "Stal <X>";
        unmatched.operations = std::vector<std::string>{"Honowanie", "Docieranie"};
        o.components[0].aiUnmatched = unmatched;
        AiFilled filled;
        filled.externalServices = true;
        filled.material = true;
        o.components[0].aiFilled = filled;
    });
    ComponentEditorModel& editor = open(offer, 0);
    const QVariantMap notes = editor.aiNotes();
    // The name came from the AI and the note is rich text, so "<X>" has to be escaped or it would
    // be taken for a tag.
    EXPECT_EQ(notes.value("material").toMap().value("text"),
              "AI sugeruje materiał <b>„Stal &lt;X&gt;\"</b>, którego nie ma w cenniku (Ustawienia) — nazwa "
              "została "
              "wpisana, ale cena i gęstość nie zostały zaktualizowane. Dodaj go do cennika albo popraw dane "
              "ręcznie.");
    EXPECT_EQ(notes.value("operations").toMap().value("text"),
              "AI sugeruje operacje spoza cennika: <b>Honowanie, Docieranie</b>. Zostały dodane z domyślnymi "
              "stawkami — dodaj je do cennika (Ustawienia) albo popraw stawki ręcznie.");
    EXPECT_EQ(notes.value("services").toMap().value("text"),
              "Usługi zaznaczone przez ostatnią analizę AI — sprawdź stawki.");
    // Services were only filled in, with no unmatched name, so the note is plain information and
    // no warning.
    EXPECT_FALSE(notes.value("services").toMap().value("warning").toBool());

    editor.dismissAiNote("material");
    EXPECT_TRUE(editor.component().aiUnmatched) << "operations remain";
    // With the ⚠ gone, the 🤖 note of the same group shows.
    EXPECT_EQ(editor.aiNotes().value("material").toMap().value("text"),
              "Materiał ustawiony przez ostatnią analizę AI — sprawdź nazwę i wymiary.");
    editor.dismissAiNote("operations");
    EXPECT_FALSE(editor.component().aiUnmatched);
    // The second dismissal for the material removes the 🤖 note, as the first one took only the ⚠
    // note. Services are then the last entry, and without them the whole field goes.
    editor.dismissAiNote("material");
    editor.dismissAiNote("services");
    EXPECT_FALSE(editor.component().aiFilled);
    editor.autoSaveElapsed();
    EXPECT_EQ(storedComponent(offer, 0).status, kComponentQuoted) << "a dismissal is an edit";
}

TEST_F(ComponentEditorTest, TheModelIsReadAfterTheFormAndMeasuredOnAWorker)
{
    const Offer offer = draftOffer();
    int calls = 0;
    // One answer for each measurement, in this order: a read error, a file without a usable
    // result, and the round bar. The first two end in different messages and leave the component
    // alone.
    std::vector<Result<std::optional<StepAnalysis>>> answers{
        Error{"uszkodzony plik"}, std::optional<StepAnalysis>(), std::optional<StepAnalysis>(roundBar())};
    ComponentEditorModel& editor = open(offer, 1, [&](const QByteArray& bytes) {
        EXPECT_EQ(bytes, "bytes of b.step");
        return answers[static_cast<std::size_t>(calls++)];
    });
    EXPECT_FALSE(editor.measureEnabled()) << "not before the model's bytes are read";
    // The drawings are read after the editor has opened, so their data and the measure button are
    // checked only now.
    waitFor([&] { return editor.drawingsLoaded(); });
    EXPECT_EQ(editor.pdfData(), "bytes of b.pdf");
    EXPECT_EQ(editor.pdfName(), "b.pdf");
    EXPECT_EQ(editor.stepName(), "b.step");
    ASSERT_TRUE(editor.measureEnabled());

    // A round result has no width, so the 33 must survive the measurement.
    editor.setMaterialNumber("width", "33");
    // The mass needs the material's density: 150.8 cm³ at 7.85 g/cm³ is 1183.78 g, which is
    // rounded to the 1.184 kg expected below.
    editor.chooseMaterial(
        static_cast<int>(editor.materialOptions().indexOf(QRegularExpression("Stal C45 — .*"))));
    const auto measureOnce = [&] {
        editor.measure();
        // Still true right after the call, because the result is delivered only when waitFor runs
        // the event loop.
        EXPECT_TRUE(editor.measuring());
        waitFor([&] { return !editor.measuring(); });
    };
    measureOnce();
    EXPECT_EQ(lastShown().title, "Gabaryt z modelu 3D");
    EXPECT_EQ(lastShown().text, "Nie udało się odczytać gabarytu: uszkodzony plik");
    measureOnce();
    EXPECT_EQ(lastShown().text, "Nie udało się obliczyć gabarytu z tego pliku STEP.");
    EXPECT_FALSE(editor.component().stepNetVolumeCm3);
    measureOnce();
    const OfferComponent& measured = editor.component();
    EXPECT_EQ(measured.material.shape, "round");
    EXPECT_EQ(measured.material.diameter, 40);
    EXPECT_EQ(measured.material.width, 33);
    EXPECT_EQ(measured.stepNetMassKg, std::optional<double>(1.184));
    const QVariantMap figures = editor.form().value("figures").toMap();
    EXPECT_EQ(figures.value("volume"), "150,8 cm³");
    EXPECT_EQ(figures.value("area"), "175,9 cm²");
    EXPECT_EQ(figures.value("mass"), "1,184 kg");
    EXPECT_FALSE(editor.saved()) << "a measurement is an edit";

    // Without a reader or without a model, nothing is offered.
    ComponentEditorModel& noReader = open(offer, 1);
    // Waiting first shows that the button stays off for lack of a reader, and not because the
    // bytes aren't there yet.
    waitFor([&] { return noReader.drawingsLoaded(); });
    EXPECT_FALSE(noReader.measureEnabled());
    // This time there is a reader, but a.pdf has no model beside it.
    ComponentEditorModel& noModel = open(offer, 0, [](const QByteArray&) {
        return Result<std::optional<StepAnalysis>>(std::optional<StepAnalysis>());
    });
    waitFor([&] { return noModel.drawingsLoaded(); });
    EXPECT_FALSE(noModel.measureEnabled());
    EXPECT_TRUE(noModel.stepData().isEmpty());
}

TEST_F(ComponentEditorTest, ThePricePanelShowsTheOffersCurrencyAndTheSixShares)
{
    Offer offer = draftOffer();
    offer = stored(offer, [](Offer& o) {
        o.currency = "EUR";
        // Costs are kept in the base currency and divided by the rate: the 180 for a piece becomes
        // 45 €. A margin of 25% adds 11.25 €, which gives 56.25 € a piece and 112.50 € for two.
        o.exchangeRate = 4;
        OfferComponent& c = o.components[0];
        c.quantity = 2;
        c.machining[0].runTimeMinPerPart = 60; // 180 a piece
        c.commercial.marginPct = 25;
    });
    ComponentEditorModel& editor = open(offer, 0);
    const QVariantMap price = editor.price();
    // The space before the currency sign is a non-breaking one, so an ordinary space here would
    // not match.
    EXPECT_EQ(price.value("unitPrice"), "56,25\u00a0€");
    EXPECT_EQ(price.value("lineValue"), "112,50\u00a0€");
    EXPECT_EQ(price.value("costLine"), "koszt 45,00\u00a0€ + marża 11,25\u00a0€");
    EXPECT_EQ(price.value("lineCaption"), "2 szt. · marża 25%");
    const QVariantList segments = price.value("segments").toList();
    ASSERT_EQ(segments.size(), 6);
    QStringList labels;
    double shares = 0;
    for (const QVariant& segment : segments) {
        labels << segment.toMap().value("label").toString();
        shares += segment.toMap().value("share").toDouble();
    }
    EXPECT_EQ(labels.join(","), "Materiał,Obróbka,Ustawianie,Usługi,Inne,Marża");
    EXPECT_DOUBLE_EQ(shares, 100);
    // Machining is the only cost: 45 of 56.25 € is 80%, and the margin makes up the other 20%.
    EXPECT_DOUBLE_EQ(segments[1].toMap().value("share").toDouble(), 80);
    EXPECT_EQ(editor.baseCurrency(), "PLN") << "typed amounts are base-currency amounts";
}

TEST_F(ComponentEditorTest, UnknownIdsLeadToTheOfferList)
{
    const Offer offer = draftOffer();
    // Starts on the route of the missing component, so reaching the list proves a real change of
    // route.
    router.navigate("/offers/" + QString::fromStdString(offer.id) + "/c/x");
    // Built directly, because open() takes an index and can't name a component that doesn't exist.
    ComponentEditorModel editor({*offers, *settings, *bridge, router, fixedSources(), {}},
                                QString::fromStdString(offer.id), "nieznany");
    EXPECT_FALSE(editor.found());
    waitFor([&] { return router.path() == "/offers"; });
    EXPECT_EQ(router.path(), "/offers");
}

// ---- AI analysis ----

class ComponentEditorAiTest : public ComponentEditorTest {
protected:
    // The core sending AI requests to `server`, with a key stored.
    void useAiService(const test::TestHttpServer& server)
    {
        // The editor goes first, as it uses the offer store, and both go before the restart, as
        // they were built on the core from before it. References from earlier open() calls are
        // dead afterwards; the offers are then loaded again from the workspace.
        current.reset();
        offers.reset();
        InstallationSettings installation;
        // Sends the requests to the local test server, so nothing leaves the machine.
        installation.aiServiceUrl = server.url();
        restartCoreWithAiKey(installation);
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        EXPECT_TRUE(offers->load());
    }

    // Presses "🤖 Wstępna wycena AI", answers the confirmation with yes and sends `snapshot` as the
    // screen would the shown 3D view's picture ("" for none).
    void analyse(ComponentEditorModel& editor, const QString& snapshot = {})
    {
        // The answer must be queued before the question is asked. A failed ASSERT ends only this
        // helper and not the calling test, which then goes on with no analysis running.
        answer({true});
        ASSERT_TRUE(editor.askAiAnalysis());
        editor.runAiAnalysis(snapshot);
    }

    // The parts of the one message of AI request `index`.
    static Json sentParts(const test::TestHttpServer& server, std::size_t index)
    {
        // Without such a request the result is a null Json of size 0, so the caller's size check
        // fails before a part is read.
        const auto requests = server.requests();
        return requests.size() > index ? Json::parse(requests[index].body)["messages"][0]["content"] : Json();
    }

    // A small PNG picture, Base64, as the 3D view's snapshot is.
    static QString pngBase64()
    {
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QString::fromLatin1(png.toBase64());
    }
};

TEST_F(ComponentEditorAiTest, AsksFirstSendsTheDrawingAndAppliesTheAnswerAsAnEdit)
{
    // Runs before a key is stored: the analysis is refused with a hint and no question is asked.
    ComponentEditorModel& keyless = open(draftOffer(), 0);
    EXPECT_FALSE(keyless.askAiAnalysis());
    EXPECT_EQ(lastShown().title, "Analiza AI");
    EXPECT_EQ(lastShown().text,
              "Skonfiguruj najpierw klucz API OpenRouter w Ustawieniach (sekcja „Integracja AI”).");

    // A single scripted reply, as one request is all the test should cause.
    test::TestHttpServer server({chatReply(c45Answer())});
    useAiService(server);
    const Offer offer = draftOffer();
    ComponentEditorModel& editor = open(offer, 0);
    ASSERT_TRUE(editor.aiOffered());
    // The user says no first. The later count of one request also proves that this attempt sent
    // nothing.
    answer({false});
    EXPECT_FALSE(editor.askAiAnalysis());
    EXPECT_EQ(lastShown().kind, "confirm");
    EXPECT_TRUE(
        lastShown().text.startsWith("Rysunek (i ewentualnie model 3D) tego komponentu zostanie wysłany"));
    EXPECT_FALSE(editor.aiRunning());

    analyse(editor);
    EXPECT_TRUE(editor.aiRunning());
    waitFor([&] { return !editor.aiRunning(); });
    ASSERT_EQ(server.requests().size(), 1u) << "nothing went out before the yes";
    const Json parts = sentParts(server, 0);
    // The text of the request comes first and the drawing second. There is no third part, since no
    // snapshot was passed.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1]["file"]["file_data"],
              "data:application/pdf;base64," + QByteArray("bytes of a.pdf").toBase64().toStdString());

    // The values come from c45Answer. The price of 9 is not in the answer: it is the catalog's,
    // found by the name "Stal C45".
    const OfferComponent& analysed = editor.component();
    EXPECT_EQ(analysed.material.name, "Stal C45");
    EXPECT_EQ(analysed.material.pricePerKg, 9);
    EXPECT_EQ(analysed.quantity, 7);
    // The one milling step from the answer takes the place of the step a new component starts
    // with.
    ASSERT_EQ(analysed.machining.size(), 1u);
    EXPECT_EQ(analysed.machining[0].runTimeMinPerPart, 12);
    // Of the four summary entries only the tolerances are set; the null ones leave no line.
    EXPECT_EQ(analysed.aiSummary, "Tolerancje: IT7");
    EXPECT_TRUE(editor.aiNotes().value("services").toMap().value("warning").toBool());
    EXPECT_FALSE(editor.saved()) << "an edit like any other";
    editor.autoSaveElapsed();
    EXPECT_EQ(storedComponent(offer, 0).status, kComponentQuoted);
    EXPECT_EQ(storedComponent(offer, 0).quantity, 7);
}

TEST_F(ComponentEditorAiTest, CancellingOrLeavingAbandonsTheRequestAndAppliesNothing)
{
    // Neither request is ever answered: only giving up ends them.
    test::TestHttpServer server({"", ""});
    useAiService(server);
    const Offer offer = draftOffer();

    open(offer, 0);
    // Takes the editor out of `current`, so opening the second one doesn't destroy it. Both must
    // be alive for the checks at the end.
    const std::unique_ptr<ComponentEditorModel> first = std::move(current);
    ComponentEditorModel& editor = *first;
    analyse(editor);
    // Cancelling before the server has the request would leave no transfer to abandon, and the
    // count below would stay at 0.
    waitFor([&] { return server.requests().size() == 1; });
    editor.cancelAiAnalysis();
    EXPECT_FALSE(editor.aiRunning()) << "the overlay goes at once";
    waitFor([&] { return server.abandonedByClients() == 1; });
    EXPECT_EQ(server.abandonedByClients(), 1) << "the transfer itself was stopped";

    ComponentEditorModel& next = open(offer, 2);
    analyse(next);
    waitFor([&] { return server.requests().size() == 2; });
    next.close(); // the screen is left
    waitFor([&] { return server.abandonedByClients() == 2; });
    EXPECT_EQ(server.abandonedByClients(), 2);
    // Gives a late answer the chance to arrive; if one were still applied, the comparisons below
    // would show it.
    QCoreApplication::processEvents();

    EXPECT_EQ(editor.component(), storedComponent(offer, 0));
    EXPECT_TRUE(editor.saved());
    EXPECT_EQ(next.component(), storedComponent(offer, 2));
    // The two confirmations are recorded in the same list, so only messages of the kind "alert"
    // count as a reported failure.
    EXPECT_FALSE(std::any_of(services.shown.begin(), services.shown.end(), [](const auto& shown) {
        return shown.kind == "alert";
    })) << "no failure is told for an abandoned request";
}

// The screen hands over the shown 3D view's picture: it goes after the drawing as a PNG image.
TEST_F(ComponentEditorAiTest, TheShownModelsSnapshotGoesAlongAsAnImageAfterTheDrawing)
{
    test::TestHttpServer server({chatReply(c45Answer())});
    useAiService(server);
    ComponentEditorModel& editor = open(draftOffer(), 1); // b.pdf with its model b.step
    const QString snapshot = pngBase64();
    analyse(editor, snapshot);
    waitFor([&] { return !editor.aiRunning(); });
    const Json parts = sentParts(server, 0);
    // Text, drawing and picture, in this order. The picture is passed on unchanged behind the data
    // URL prefix.
    ASSERT_EQ(parts.size(), 3u) << parts.dump();
    EXPECT_EQ(parts[0]["type"], "text");
    EXPECT_EQ(parts[1]["file"]["file_data"],
              "data:application/pdf;base64," + QByteArray("bytes of b.pdf").toBase64().toStdString());
    EXPECT_EQ(parts[2], (Json{{"type", "image_url"},
                              {"image_url", {{"url", "data:image/png;base64," + snapshot.toStdString()}}}}));
    EXPECT_EQ(editor.component().material.name, "Stal C45");
}

TEST_F(ComponentEditorAiTest, AModelAloneIsSkippedWithoutASnapshotAndSentAsItsPictureWithOne)
{
    test::TestHttpServer server({chatReply(c45Answer())});
    useAiService(server);
    NewOfferInput input;
    Offer offer = offers->createOffer(input).value();
    // A model with no PDF of the same name makes a component that has nothing to send unless a
    // snapshot comes along.
    writeFile(workspaceFile(QString::fromStdString(offer.folder) + "/wal.step"), "ISO-10303-21;");
    offer = *offers->refreshOfferComponents(offer.id).value();

    ComponentEditorModel& editor = open(offer, 0);
    ASSERT_TRUE(editor.aiOffered());
    // The question is asked and answered before the lack of a drawing comes up, so the message
    // follows the "yes" and no request goes out.
    analyse(editor);
    waitFor([&] { return !editor.aiRunning(); });
    EXPECT_EQ(lastShown().title, "Analiza AI");
    EXPECT_EQ(lastShown().text, "Brak rysunku PDF do analizy. Jeśli komponent ma tylko model STEP, przełącz "
                                "podgląd na 3D przed analizą, żeby dołączyć jego zrzut.");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(editor.saved());

    const QString snapshot = pngBase64();
    // The same editor tries again: the refusal left it ready for another analysis. This is the
    // server's first request, hence index 0 below.
    analyse(editor, snapshot);
    waitFor([&] { return !editor.aiRunning(); });
    const Json parts = sentParts(server, 0);
    ASSERT_EQ(parts.size(), 2u) << parts.dump();
    EXPECT_EQ(parts[0]["type"], "text");
    EXPECT_EQ(parts[1]["image_url"]["url"], "data:image/png;base64," + snapshot.toStdString());
    EXPECT_EQ(editor.component().material.name, "Stal C45");
}

// A failed analysis is told with its reason and changes nothing.
TEST_F(ComponentEditorAiTest, AFailureIsToldWithItsReasonAndLeavesTheComponentAsItWas)
{
    // The first case fails in HTTP, and its message carries the status and body. In the second the
    // service answers properly, but the model's text is an array where an object is needed.
    const std::pair<std::string, QString> cases[] = {
        {test::httpReply(429, "Too Many Requests", "limit"),
         "Analiza AI nie powiodła się: OpenRouter zwróciło błąd (429 Too Many Requests): limit"},
        {chatReply("[]"), "Analiza AI nie powiodła się: Odpowiedź AI nie ma oczekiwanego formatu "
                          "(cnc_analysis): oczekiwano obiektu JSON, podano array"},
    };
    for (const auto& [reply, told] : cases) {
        SCOPED_TRACE(told.toStdString());
        // Each case has its own server with one reply, so the core is restarted on the new address
        // and a fresh offer is made.
        test::TestHttpServer server({reply});
        useAiService(server);
        const Offer offer = draftOffer();
        ComponentEditorModel& editor = open(offer, 0);
        analyse(editor);
        waitFor([&] { return !editor.aiRunning(); });
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(lastShown().kind, "alert");
        EXPECT_EQ(lastShown().title, "Analiza AI");
        EXPECT_EQ(lastShown().text, told);
        // Neither failure may leave a half-applied answer or a pending edit behind.
        EXPECT_EQ(editor.component(), storedComponent(offer, 0));
        EXPECT_TRUE(editor.saved());
    }
}

// A stored key that cannot be read is no missing key: the key store's own text names the file.
TEST_F(ComponentEditorAiTest, AKeyThatCannotBeReadIsToldInTheKeyStoresWords)
{
    test::TestHttpServer server({});
    useAiService(server);
    const QString secret = path("uzytkownik/key-protection.secret");
    // The key is already stored by now. Letting other users read the secret makes the key store
    // refuse it, so the key exists but can't be used.
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther));
    ComponentEditorModel& editor = open(draftOffer(), 0);
    // Refused before the confirmation is asked, so the only message is the alert and the server
    // gets nothing.
    EXPECT_FALSE(editor.askAiAnalysis());
    EXPECT_EQ(lastShown().kind, "alert");
    EXPECT_EQ(lastShown().title, "Analiza AI");
    EXPECT_EQ(lastShown().text, "Nie udało się odczytać sekretu klucza API " + secret +
                                    ": inni użytkownicy mogą odczytać plik");
    EXPECT_FALSE(editor.aiRunning());
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace wycenix
