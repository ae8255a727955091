/*
 * Tests the offer detail model against real offer and production stores, so an effect can be
 * checked in the model's copy, in the store and in the files of the workspace. A test usually
 * builds an offer with the fixture's helpers, opens a model on its id, calls what a screen would
 * call and reads back the maps meant for display. Dialogs are scripted: answers are queued before
 * the action, and what was shown is read after it. The second half repeats this for the batch
 * actions, with a core that talks to a local HTTP server, and waits until the batch reports that
 * it has ended.
 */
#include "screens/OfferDetailModel.h"

#include "../core/TestHttpServer.h"
#include "../domain/ScopedTimeZone.h"
#include "AiReplies.h"
#include "StoreFixture.h"
#include "platform/WindowFileDrop.h"
#include "screens/OffersModel.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/OfferTotals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

// Models are locals of the tests, while the stores, router and drop source they are handed belong
// to the fixture and so outlive them. Two models open at the same time share these objects: a save
// through one changes the store of the other, and a drop signal reaches both.
class OfferDetailTest : public StoreFixture {
protected:
    // The base fixture is complete before this body runs, which is why bridge and settings can
    // already be dereferenced. The client and the active user come first because the offers built
    // below refer to client K1 and the status history names the user.
    OfferDetailTest()
    {
        addClientAndActiveUser();
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        production = std::make_unique<ProductionStore>(*bridge, *settings, fixedSources());
        EXPECT_TRUE(offers->load());
    }

    // A draft that may leave "draft" as soon as its components are quoted.
    Offer completeOffer(const std::string& title = "Wałki")
    {
        NewOfferInput input;
        input.title = title;
        input.clientId = "K1";
        input.preparedBy = "Anna Nowak";
        auto created = offers->createOffer(input);
        EXPECT_TRUE(created) << (created ? "" : created.error());
        return created.value();
    }

    // A drawing file outside the workspace, as the user picks or drops it.
    QString source(const QString& name)
    {
        // The file lies in a folder of its own, not in an offer folder, so a name that turns up in
        // the offer folder later can only have been put there by an import.
        const QString file = path("pobrane/" + name);
        writeFile(file, "%PDF-1.4 " + name.toUtf8());
        return file;
    }

    // Goes through the files: the names are written into the offer folder, the store's refresh
    // turns them into components, and only then are status and material set and saved. Files that
    // differ only in extension become one component, so a.pdf, a.step and b.pdf give two. The
    // returned offer is the saved one; the argument is out of date afterwards.
    Offer withComponents(const Offer& offer, const QStringList& names, bool quoted)
    {
        for (const QString& name : names)
            writeFile(workspaceFile(QString::fromStdString(offer.folder) + "/" + name), name.toUtf8());
        // Components exist only after this refresh, so the loop below would have nothing to fill
        // in without it.
        Offer refreshed = *offers->refreshOfferComponents(offer.id).value();
        for (OfferComponent& component : refreshed.components) {
            component.status = quoted ? kComponentQuoted : kComponentDraft;
            // The same full set of measures and density goes to each component, so that quoted
            // ones have a value to add up in the summary tests.
            component.material.length = 100;
            component.material.width = 50;
            component.material.height = 20;
            component.material.density = 7.85;
        }
        return offers->saveOffer(refreshed).value();
    }

    // Saves straight to the store, past the model's checks and confirmations, to reach a state
    // such as accepted in one step. The offer is taken by value, so the caller's object stays as
    // it was and the result must be used instead.
    Offer stored(Offer offer, const std::function<void(Offer&)>& change)
    {
        change(offer);
        return offers->saveOffer(offer).value();
    }

    // Only the id of the offer is passed on, so the model shows what the store holds and not the
    // fields of the argument. Fetch and measure stay empty unless a test needs a currency rate or
    // STEP geometry.
    std::unique_ptr<OfferDetailModel> open(const Offer& offer, OfferDetailModel::RateFetch fetch = {},
                                           StepMeasure measure = {})
    {
        return std::make_unique<OfferDetailModel>(
            OfferDetailModel::Dependencies{*offers, *settings, *production, *bridge, router, drop,
                                           std::move(fetch), std::move(measure), fixedSources()},
            QString::fromStdString(offer.id));
    }

    // Lists the history in stored order, oldest first, whereas the model's history() for the
    // screen starts with the newest.
    QStringList statuses(const OfferDetailModel& model) const
    {
        QStringList list;
        for (const StatusChange& change : model.copy().statusHistory)
            list << QString::fromStdString(change.status);
        return list;
    }

    // The answers of the next confirmations, in order.
    void answer(std::initializer_list<bool> answers)
    {
        // Each confirmation takes one answer from the queue, so the list must match the questions
        // really asked; an answer left over would go to the next question of the same test.
        for (bool yes : answers)
            services.confirmAnswers.enqueue(yes);
    }

    ScriptedPlatformServices::Shown lastShown() const
    {
        // With nothing shown yet an empty record is returned, so a comparison fails with a
        // readable message instead of reaching into an empty list.
        return services.shown.isEmpty() ? ScriptedPlatformServices::Shown{} : services.shown.back();
    }

    // Held by pointer because the batch fixture has to destroy both stores and build them anew
    // around a restarted core.
    std::unique_ptr<OfferStore> offers;
    std::unique_ptr<ProductionStore> production;
    Router router;
    WindowFileDrop drop;
};

TEST_F(OfferDetailTest, StatusChangeNeedsQuotedComponentsAndTheHeaderFilledIn)
{
    // The offer is a function, so it is created when its case runs and not while the table is
    // built. The error text serves twice: it is the expected message, and an empty one means that
    // the change must succeed.
    struct Case {
        const char* what;
        std::function<Offer()> offer;
        QString error;
    };
    const Case cases[] = {
        {"complete, no components", [this] { return completeOffer(); }, ""},
        {"an unquoted component", [this] { return withComponents(completeOffer(), {"a.pdf"}, false); },
         "Wszystkie rysunki muszą być wycenione"},
        {"quoted, without client and preparer",
         [this] {
             // The component is quoted before the header is emptied, so only the header can be the
             // reason for the refusal. The preparer is a single blank, which counts as missing
             // just like the absent client.
             return stored(withComponents(completeOffer(), {"b.pdf"}, true), [](Offer& o) {
                 o.clientId = std::nullopt;
                 o.preparedBy = " ";
             });
         },
         "Uzupełnij: klient, przygotował"},
    };
    for (const Case& c : cases) {
        const auto model = open(c.offer());
        EXPECT_EQ(model->offer().value("statusError").toString(), c.error) << c.what;
        // Index 1 is the "sent" step; the steps come in the order draft, sent, accepted, rejected.
        EXPECT_EQ(model->steps()[1].toMap().value("enabled").toBool(), c.error.isEmpty()) << c.what;
        // Cleared after the model is opened, so the check for an empty list below speaks only of
        // this one status change.
        services.shown.clear();
        services.confirmAnswers.enqueue(true);
        model->setStatus("sent");
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(services.shown.isEmpty()) << c.what << ": nothing is asked";
            EXPECT_EQ(model->copy().status, kOfferDraft) << c.what;
            // A refused change asks nothing and leaves the queued yes unused. Without this line it
            // would stay in the queue for the next case.
            services.confirmAnswers.clear();
            continue;
        }
        EXPECT_EQ(lastShown().title, "Zmiana statusu");
        EXPECT_EQ(lastShown().text, "Zmienić status oferty " + QString::fromStdString(model->copy().number) +
                                        " na „Wysłana\"?");
        EXPECT_EQ(model->copy().status, kOfferSent) << c.what;
        EXPECT_TRUE(model->offer().value("locked").toBool());
        EXPECT_EQ(offers->offerById(model->copy().id)->status, kOfferSent) << "saved through the store";
    }
}

TEST_F(OfferDetailTest, SentOfferGoesBackToDraftAndTheHistoryShowsEveryStep)
{
    // Display times are local. Without a fixed zone the expected 13:00 would depend on the machine
    // running the test, as Warsaw is one hour ahead of UTC in January.
    ScopedTimeZone warsaw("Europe/Warsaw");
    const auto model = open(completeOffer());
    // One answer for each of the three status changes: sent yes, accepted no, draft yes. The
    // attempt to open an editor in between takes none, because a locked offer ignores it without a
    // question.
    answer({true, false, true});
    model->setStatus("sent");
    model->openEditor("title");
    EXPECT_EQ(model->editorField(), "") << "a sent offer is read-only";
    model->setStatus("accepted"); // answered no
    EXPECT_EQ(model->copy().status, kOfferSent);
    model->setStatus("draft");
    EXPECT_FALSE(model->offer().value("locked").toBool());
    // The declined change to accepted leaves no entry, and the return to draft is added as a new
    // entry instead of removing the sent one.
    EXPECT_EQ(statuses(*model), (QStringList{"draft", "sent", "draft"}));

    const QVariantList history = model->history();
    ASSERT_EQ(history.size(), 3);
    const QVariantMap newest = history.front().toMap();
    EXPECT_EQ(newest.value("label"), "Szkic");
    EXPECT_TRUE(newest.value("current").toBool());
    EXPECT_EQ(newest.value("by"), "Anna Nowak");
    EXPECT_EQ(newest.value("time"), "1 sty 2025, 13:00"); // 12:00 UTC in Warsaw
    EXPECT_EQ(history[1].toMap().value("label"), "Wysłana");
    // Only the newest entry is marked current, so a status passed earlier is history even if the
    // offer could reach it again.
    EXPECT_FALSE(history[1].toMap().value("current").toBool());
}

TEST_F(OfferDetailTest, StatusBarShowsDoneActiveAndPendingSteps)
{
    struct Case {
        const char* status;
        QStringList states; // draft, sent, accepted, rejected
        QStringList lines;
    };
    // A rejected offer is not one that went through acceptance: draft and sent are done, accepted
    // stays pending, and only the first of the two lines carries the status. An accepted offer
    // fills both lines.
    const Case cases[] = {
        {"draft", {"active", "pending", "pending", "pending"}, {"", ""}},
        {"sent", {"done", "active", "pending", "pending"}, {"sent", ""}},
        {"accepted", {"done", "done", "active", "pending"}, {"accepted", "accepted"}},
        {"rejected", {"done", "done", "pending", "active"}, {"rejected", ""}},
    };
    for (const Case& c : cases) {
        // The status is written through the store, so accepted and rejected are reached without
        // passing sent first. The states therefore follow from the current status alone and not
        // from the history.
        const auto model = open(stored(completeOffer(), [&c](Offer& o) { o.status = c.status; }));
        QStringList states;
        for (const QVariant& step : model->steps())
            states << step.toMap().value("state").toString();
        EXPECT_EQ(states, c.states) << c.status;
        EXPECT_EQ(model->lines(), c.lines) << c.status;
        for (const QVariant& step : model->steps()) {
            const QVariantMap shown = step.toMap();
            EXPECT_EQ(shown.value("enabled").toBool(), shown.value("status") != c.status)
                << c.status << ": only the current step is disabled";
        }
    }
}

TEST_F(OfferDetailTest, FieldEditorSavesNumbersAndRejectsDiscountsOutsideTheRange)
{
    struct Case {
        const char* field;
        QString typed;
        QString error; // the editor stays open with it
        std::function<void(const Offer&)> check;
    };
    // Both ends of the discount range are covered: 100 is still accepted, 100.5 and -1 are not.
    // Empty or unreadable numbers become 0, a decimal comma is read like a point, and surrounding
    // blanks are dropped. The last date has the right form but does not exist, so checking the
    // pattern alone would not be enough.
    const Case cases[] = {
        {"discountPct", "100", "", [](const Offer& o) { EXPECT_EQ(o.discountPct, 100); }},
        {"discountPct", "100.5", "Rabat musi być w zakresie 0–100%.", nullptr},
        {"discountPct", "-1", "Rabat musi być w zakresie 0–100%.", nullptr},
        {"discountPct", "", "", [](const Offer& o) { EXPECT_EQ(o.discountPct, 0); }},
        {"discountPct", "12,5", "", [](const Offer& o) { EXPECT_EQ(o.discountPct, 12.5); }},
        {"deliveryDays", "dwa tygodnie", "", [](const Offer& o) { EXPECT_EQ(o.deliveryDays, 0); }},
        {"shippingFlat", " 150 ", "", [](const Offer& o) { EXPECT_EQ(o.shippingFlat, 150); }},
        {"title", "  Korpusy  ", "", [](const Offer& o) { EXPECT_EQ(o.title, "Korpusy"); }},
        {"clientId", "", "", [](const Offer& o) { EXPECT_EQ(o.clientId, ""); }},
        {"validUntil", "2025-02-28", "", [](const Offer& o) { EXPECT_EQ(o.validUntil, "2025-02-28"); }},
        {"validUntil", "2025-02-30", "Podaj datę w postaci dd.mm.rrrr.", nullptr},
    };
    // The starting discount of 10 differs from the discounts typed in the table, so a value that
    // was wrongly saved or wrongly kept shows up.
    const Offer offer =
        withComponents(stored(completeOffer(), [](Offer& o) { o.discountPct = 10; }), {"a.pdf"}, true);
    for (const Case& c : cases) {
        const auto model = open(offer);
        model->openEditor(c.field);
        model->setEditorValue(c.typed);
        model->saveEditor();
        EXPECT_EQ(model->editorError(), c.error) << c.field << " " << c.typed.toStdString();
        // The editor closes only after a successful save. On a rejected value it stays open on the
        // same field, so that the error line has a place to appear.
        EXPECT_EQ(model->editorField(), c.error.isEmpty() ? "" : c.field);
        if (c.check)
            c.check(*offers->offerById(offer.id));
        else
            EXPECT_EQ(offers->offerById(offer.id)->discountPct, 10) << "nothing saved";
        // Puts the original offer back into the store, because the next case opens its model from
        // there and expects a discount of 10.
        offers->saveOffer(offer).value();
    }

    const auto model = open(offer);
    model->openEditor("discountPct");
    EXPECT_EQ(model->editorValue(), "10");
    model->setEditorValue("100");
    model->saveEditor();
    // The component has a value of its own, so the zero comes from the full discount. The amount
    // uses a decimal comma and a no-break space before the currency sign.
    EXPECT_EQ(model->summary().value("net"), "0,00\u00A0zł");
}

TEST_F(OfferDetailTest, SwitchingToTheBaseCurrencySetsTheRateToOneAndBackKeepsIt)
{
    // Starts with a rate other than 1, as otherwise the reset caused by the switch to the base
    // currency could not be seen.
    const Offer offer = withComponents(stored(completeOffer(),
                                              [](Offer& o) {
                                                  o.currency = "EUR";
                                                  o.exchangeRate = 4.3;
                                              }),
                                       {"a.pdf"}, true);
    const auto model = open(offer);
    EXPECT_TRUE(model->summary().value("showRate").toBool());
    EXPECT_EQ(model->summary().value("rateLabel"), "Kurs (EUR → PLN)");
    EXPECT_EQ(model->summary().value("rate"), "4,3");
    // PLN, the base currency, sets the rate to 1 and overwrites 4.3. The way back to EUR does not
    // restore the old rate, so it is still 1 and has to be entered or fetched again.
    for (const char* currency : {"PLN", "EUR"}) {
        model->openEditor("currency");
        model->setEditorValue(currency);
        model->saveEditor();
        EXPECT_EQ(model->copy().currency, currency);
        EXPECT_EQ(model->copy().exchangeRate, 1) << currency;
    }
    // Read again from the store because the first offer object still has the rate 4.3. At rate 1
    // the total in the base currency and the amount shown in euro are the same number.
    const Offer back = *offers->offerById(offer.id);
    EXPECT_EQ(model->summary().value("subtotal").toString().toStdString(),
              formatMoney(componentsTotal(back), "EUR"))
        << "shown unconverted";
}

TEST_F(OfferDetailTest, SummaryShowsEveryAmountInTheOfferCurrency)
{
    const Offer offer = stored(withComponents(completeOffer(), {"a.pdf"}, true), [](Offer& o) {
        o.currency = "EUR";
        o.exchangeRate = 4;
        o.shippingFlat = 400;
        o.discountPct = 10;
        o.status = kOfferSent;
    });
    const auto model = open(offer);
    // Amounts are kept in the base currency and divided by the rate for display. Transport of 400
    // at rate 4 is shown as 100, and the discount applies to components and transport together:
    // with a subtotal of 200 it would be 30, leaving 270 net.
    const double subtotal = componentsTotal(offer) / 4;
    const QVariantMap summary = model->summary();
    EXPECT_EQ(summary.value("componentsLabel"), "Komponenty (1)");
    EXPECT_EQ(summary.value("subtotal").toString().toStdString(), formatMoney(subtotal, "EUR"));
    EXPECT_EQ(summary.value("transport"), "100,00\u00A0€");
    EXPECT_EQ(summary.value("discount").toString().toStdString(),
              "10% · − " + formatMoney((subtotal + 100) * 0.1, "EUR"));
    EXPECT_EQ(summary.value("net").toString().toStdString(), formatMoney((subtotal + 100) * 0.9, "EUR"));
    // There is only one component, so the value of its line must equal the subtotal, converted in
    // the same way.
    EXPECT_EQ(model->components()[0].toMap().value("lineValue").toString().toStdString(),
              formatMoney(subtotal, "EUR"));

    // This saves over the same offer, so the first model's offer changes too; the summary checked
    // above was taken before that.
    const auto plain = open(stored(offer, [](Offer& o) {
        o.shippingFlat = 0;
        o.discountPct = 0;
    }));
    EXPECT_FALSE(plain->summary().value("showTransport").toBool()) << "locked and 0: hidden";
    EXPECT_FALSE(plain->summary().value("showDiscount").toBool());
    // The same zero is treated differently in a draft: the row stays visible and invites the user
    // to add a value, since the field can still be edited there.
    const auto draft = open(stored(offer, [](Offer& o) {
        o.shippingFlat = 0;
        o.status = kOfferDraft;
    }));
    EXPECT_EQ(draft->summary().value("transport"), "+ dodaj");
}

TEST_F(OfferDetailTest, DroppedDrawingsAreImportedUnlessTakenOrLocked)
{
    const Offer offer = withComponents(completeOffer(), {"a.pdf"}, false);
    const QString folder = QString::fromStdString(offer.folder);
    {
        // The surrounding block ends this model before the locked one is opened. An open model
        // listens to the shared drop source, so otherwise two models would receive the later
        // drops.
        const auto model = open(offer);
        // Names are compared without regard to case, so A.PDF counts as a duplicate of a.pdf even
        // where the file system would keep both.
        emit drop.filesDropped({source("A.PDF")});
        EXPECT_EQ(lastShown().title, "Duplikat rysunku");
        EXPECT_EQ(lastShown().text, "Rysunek o takiej nazwie już istnieje w tej ofercie — pominięto:\nA.PDF");
        EXPECT_EQ(folderEntries(folder), (QStringList{"a.pdf", "oferta.json"}));

        emit drop.hoverChanged(true);
        EXPECT_TRUE(model->dropHover());
        emit drop.hoverChanged(false);
        // Four files, four outcomes: a.step joins the existing a, opis.txt is left out without
        // being named, b.pdf is new, and B.pdf is a duplicate of the file accepted just before it
        // in the same drop. Names must therefore be checked against the drop itself as well as
        // against the folder.
        emit drop.filesDropped({source("a.step"), source("opis.txt"), source("b.pdf"), source("B.pdf")});
        EXPECT_FALSE(model->importing());
        EXPECT_EQ(folderEntries(folder), (QStringList{"a.pdf", "a.step", "b.pdf", "oferta.json"}));
        const QVariantList rows = model->components();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_TRUE(rows[0].toMap().value("hasStep").toBool()) << "a.step is paired with a.pdf";
        EXPECT_EQ(lastShown().text, "Rysunek o takiej nazwie już istnieje w tej ofercie — pominięto:\nB.pdf");
        EXPECT_EQ(model->meter().value("text"), "0 z 2 wycenione");
    }
    // The offer is taken from the store again because the object from the start of the test does
    // not know the imported b.pdf; saving that one would write an outdated list of components.
    const auto sent = open(stored(*offers->offerById(offer.id), [](Offer& o) { o.status = kOfferSent; }));
    emit drop.hoverChanged(true);
    EXPECT_FALSE(sent->dropHover()) << "a locked offer does not invite drops";
    emit drop.filesDropped({source("c.pdf")});
    // The picker's path leads to the import without a drop signal, so the lock has to hold here on
    // its own.
    sent->importFiles({source("d.pdf")});
    EXPECT_EQ(folderEntries(folder), (QStringList{"a.pdf", "a.step", "b.pdf", "oferta.json"}));
}

TEST_F(OfferDetailTest, PickedFilesAreImportedAndAFailedCopyIsTold)
{
    const auto model = open(completeOffer());
    // The second path was never written, so its copy must fail. The first file is still imported:
    // one failure does not undo or prevent the others.
    services.drawingAnswers.enqueue({source("wałek.pdf"), path("pobrane/brak.pdf")});
    model->chooseFiles();
    EXPECT_EQ(model->components().size(), 1);
    EXPECT_EQ(lastShown().title, "Błąd importu rysunku");
    EXPECT_TRUE(lastShown().text.startsWith("Nie udało się skopiować rysunków:\n\nbrak.pdf: "))
        << lastShown().text.toStdString();
    EXPECT_FALSE(model->importing());
}

TEST_F(OfferDetailTest, RemovingAComponentDeletesItsDrawingsAfterAsking)
{
    const Offer offer = withComponents(completeOffer(), {"a.pdf", "a.step", "b.pdf"}, false);
    const auto model = open(offer);
    const QString id = model->components()[0].toMap().value("id").toString();
    // The first call is declined and must change nothing; the second is confirmed with the same
    // id, which shows that the row survived the refusal.
    answer({false, true});
    model->removeComponent(id);
    EXPECT_EQ(model->components().size(), 2);
    EXPECT_EQ(lastShown().title, "Usuń komponent");
    EXPECT_EQ(lastShown().text, "Usunąć komponent „a\" (plik a.pdf)?");
    model->removeComponent(id);
    // Both a.pdf and a.step are gone although the question names only the PDF, since they belong
    // to one component.
    EXPECT_EQ(folderEntries(QString::fromStdString(offer.folder)), (QStringList{"b.pdf", "oferta.json"}));
    EXPECT_EQ(model->components().size(), 1);
    EXPECT_EQ(offers->offerById(offer.id)->components.size(), 1u);
}

TEST_F(OfferDetailTest, RateButtonOnlyForEuroAndDollarOffersOnAZlotyBase)
{
    struct Case {
        const char* base;
        const char* currency;
        bool shown;
    };
    const Case cases[] = {{"PLN", "EUR", true},
                          {"PLN", "USD", true},
                          {"PLN", "PLN", false},
                          {"PLN", "GBP", false},
                          {"EUR", "USD", false}};
    for (const Case& c : cases) {
        // The base currency is patched before the model is opened, so the model starts with the
        // setting of its case. The last case shows that a dollar offer alone is not enough when
        // the base is not the złoty.
        settings->patch(Json{{"defaultCurrency", c.base}});
        const auto model = open(stored(completeOffer(), [&c](Offer& o) { o.currency = c.currency; }));
        model->openEditor("exchangeRate");
        EXPECT_EQ(model->rateButtonShown(), c.shown) << c.base << " " << c.currency;
        // The button depends on the open editor as well as on the currencies, so it vanishes as
        // soon as another field is edited.
        model->openEditor("discountPct");
        EXPECT_FALSE(model->rateButtonShown());
    }
}

TEST_F(OfferDetailTest, FetchedRateBecomesTheDraftAndAFailureTheErrorLine)
{
    // The replies are used in order. The first holds two rates, of which the first entry, 4.2763,
    // must be taken and not 9; the second reply is for the failing fetch.
    test::TestHttpServer server({test::jsonReply(R"({"table":"A","rates":[{"mid":4.2763},{"mid":9}]})"),
                                 test::httpReply(404, "Not Found", "")});
    // Context and command table are declared before the model, so they are destroyed after it. The
    // fetch function given to the model works through this table.
    CoreContext context;
    context.installation.nbpServiceUrl = server.url();
    CommandTable commands{context};
    registerCoreCommands(commands);
    const Offer offer = stored(completeOffer(), [](Offer& o) {
        o.currency = "USD";
        o.exchangeRate = 3.9;
    });
    const auto model = open(offer, OfferDetailModel::fetchRateThrough(commands));
    // The fetch is asynchronous: the running mark is set at once, and the answer arrives only
    // while events are processed. The 20 second limit turns a missing answer into a failed
    // expectation instead of a test that hangs.
    const auto fetch = [&model] {
        model->fetchRate();
        EXPECT_TRUE(model->rateFetching());
        const QDeadlineTimer patience(20'000);
        while (model->rateFetching() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(model->rateFetching());
    };

    model->openEditor("exchangeRate");
    // The editor shows the plain number with a point, unlike the summary, which formats a rate
    // with a comma.
    EXPECT_EQ(model->editorValue(), "3.9");
    fetch();
    EXPECT_EQ(model->editorValue(), "4.2763");
    EXPECT_EQ(model->editorError(), "");
    EXPECT_EQ(offers->offerById(offer.id)->exchangeRate, 3.9) << "nothing saved before Zapisz";
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].requestLine, "GET /api/exchangerates/rates/a/usd/?format=json HTTP/1.1");

    // The second fetch fails. It sets only the error line and keeps the rate fetched before as the
    // draft, so that the user can still save it.
    fetch();
    EXPECT_EQ(model->editorError(), "NBP zwrócił błąd (404 Not Found).");
    EXPECT_EQ(model->editorValue(), "4.2763");
    model->saveEditor();
    EXPECT_EQ(offers->offerById(offer.id)->exchangeRate, 4.2763);
}

TEST_F(OfferDetailTest, LeavingSavesTheOpenEditorAndDropsALateRate)
{
    const Offer offer = stored(completeOffer(), [](Offer& o) {
        o.currency = "EUR";
        o.exchangeRate = 4.1;
    });
    // Keeps the model's callback so the test decides when the answer arrives, here after the
    // screen has been left. It is declared before the model because the fetch function refers to
    // it.
    std::function<void(Result<Json>)> answerLater;
    const auto model = open(offer, [&](const std::string&, std::function<void(Result<Json>)> done) {
        answerLater = std::move(done);
    });

    model->openEditor("exchangeRate");
    model->fetchRate();
    // Stops the test here if no fetch was started, because calling an empty std::function further
    // down would throw.
    ASSERT_TRUE(answerLater);
    model->setEditorValue("4,3");
    EXPECT_TRUE(model->commitPending());
    EXPECT_EQ(offers->offerById(offer.id)->exchangeRate, 4.3);

    // Closing makes the pending fetch obsolete. The same field is opened again on purpose: the
    // late 9.99 must be dropped because it belongs to the earlier visit, not merely because no
    // rate editor is open.
    model->close();
    model->openEditor("exchangeRate");
    answerLater(Json(9.99));
    QCoreApplication::processEvents();
    EXPECT_EQ(model->editorValue(), "4.3") << "an answer for a screen that was left changes nothing";

    // A value the editor rejects is not written, and the screen says so in the editor's line.
    model->openEditor("discountPct");
    model->setEditorValue("150");
    // False tells the caller that the pending edit was not saved.
    EXPECT_FALSE(model->commitPending());
    EXPECT_NE(model->editorError(), "");
    EXPECT_EQ(offers->offerById(offer.id)->discountPct, offer.discountPct);
}

TEST_F(OfferDetailTest, HandOverCreatesAnOrderFromTheQuotedComponentsAndLinksIt)
{
    Offer offer = withComponents(completeOffer(), {"a.pdf", "b.pdf"}, true);
    // One component goes back to draft while the offer becomes accepted, so the hand-over has to
    // select the quoted components and cannot simply copy the folder.
    offer = stored(offer, [](Offer& o) {
        o.components[1].status = kComponentDraft;
        o.status = kOfferAccepted;
    });
    const auto model = open(offer);
    EXPECT_TRUE(model->offer().value("canSendToProduction").toBool());
    answer({false, true});
    model->sendToProduction();
    // After the declined question no order may exist; the single order counted further down
    // therefore comes from the second call.
    EXPECT_TRUE(production->orders().empty());
    model->sendToProduction();
    EXPECT_EQ(lastShown().title, "Przekaż na produkcję");
    EXPECT_EQ(lastShown().text,
              "Przekazać ofertę " + QString::fromStdString(offer.number) +
                  " na produkcję? Rysunki wycenionych komponentów zostaną skopiowane do nowego "
                  "zlecenia produkcyjnego.");
    ASSERT_EQ(production->orders().size(), 1u);
    const ProductionOrder order = production->orders().front();
    ASSERT_EQ(order.components.size(), 1u);
    EXPECT_EQ(order.components[0].pdf, "a.pdf");
    // Only the quoted drawing is copied, next to the order's own document; b.pdf is still a draft
    // and stays out.
    EXPECT_EQ(folderEntries("_production/" + QString::fromStdString(order.folder)),
              (QStringList{"a.pdf", "zlecenie.json"}));
    EXPECT_FALSE(model->handOverRunning());
    // The link is stored in the offer, and that is what ends the hand-over: the order number is
    // shown in its place and a second order cannot be started from here.
    EXPECT_EQ(offers->offerById(offer.id)->productionOrderId, order.id);
    EXPECT_EQ(model->offer().value("productionOrderNumber").toString().toStdString(), order.number);
    EXPECT_FALSE(model->offer().value("canSendToProduction").toBool());
    model->openProductionOrder();
    EXPECT_EQ(router.path().toStdString(), "/production/" + order.id);
}

TEST_F(OfferDetailTest, NotesAreSavedOnlyWhenChanged)
{
    const Offer offer = completeOffer();
    const auto model = open(offer);
    // A new offer has empty notes, so saving an empty text is no change and must not touch the
    // document.
    model->saveNotes("");
    EXPECT_EQ(offers->offerById(offer.id)->updatedAt, offer.updatedAt);
    model->saveNotes("Dostawa kurierem");
    EXPECT_EQ(offers->offerById(offer.id)->notes, "Dostawa kurierem");
}

TEST_F(OfferDetailTest, ADamagedDocumentIsShownAsSuchAndKeptBeforeTheFirstEdit)
{
    // The comma after the last member makes this invalid JSON. The text still contains a status of
    // sent, which shows below that nothing is taken from a damaged document.
    const QByteArray damaged = R"({
  "id": "OF3",
  "number": "OF-2025-0003",
  "status": "sent",
  "clientId": "K1",
})";
    const QString document = workspaceFile("OF-2025-0003/oferta.json");
    writeFile(document, damaged);
    writeFile(workspaceFile("OF-2025-0003/a.pdf"), "%PDF-1.4");
    const auto folderNames = [this] { return folderEntries("OF-2025-0003"); };

    // The fixture loaded the store before this folder was written, so it has to load again to find
    // it.
    ASSERT_TRUE(offers->load());
    ASSERT_EQ(offers->summaries().size(), 1u);
    // The replacement offer is a draft named after its folder. Its id is taken from the store's
    // list, since the id in the damaged text cannot be relied on.
    const Offer fallback = offers->offerById(offers->summaries().front().id).value();
    EXPECT_EQ(fallback.status, kOfferDraft);
    EXPECT_EQ(fallback.title, "OF-2025-0003");

    OffersModel list(*offers, *settings, *bridge, router);
    ASSERT_EQ(list.rows()->count(), 1);
    EXPECT_TRUE(list.rows()->rows()[0].value("damaged").toBool());
    EXPECT_EQ(list.damagedNotice(),
              "Dokument oferty jest uszkodzony: " + document +
                  ". Wyświetlono pustą wersję roboczą; przed pierwszym zapisem uszkodzony plik zostanie "
                  "zachowany obok jako kopia oferta.json.damaged-<czas UTC>.");

    const auto model = open(fallback);
    EXPECT_EQ(model->offer().value("damagedNotice").toString(), list.damagedNotice());
    // Loading, listing and opening must leave the bytes alone and create no copy; only a write may
    // do that.
    EXPECT_EQ(readFile(document), damaged);
    EXPECT_EQ(folderNames(), (QStringList{"a.pdf", "oferta.json"}));

    model->saveNotes("Pierwsza notatka");
    // The copy's name begins with the full name of the document, so in the sorted list it comes
    // right after it, as the third entry.
    const QStringList names = folderNames();
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(names[2].startsWith("oferta.json.damaged-")) << names[2].toStdString();
    EXPECT_EQ(readFile(workspaceFile("OF-2025-0003/" + names[2])), damaged);
    const Json written = Json::parse(readFile(document).toStdString());
    EXPECT_EQ(written["notes"], "Pierwsza notatka");
    EXPECT_EQ(written["id"], fallback.id);
    // Both models lose their notice through the save alone, without loading the store again.
    EXPECT_TRUE(model->offer().value("damagedNotice").toString().isEmpty());
    EXPECT_TRUE(list.damagedNotice().isEmpty());
    EXPECT_FALSE(list.rows()->rows()[0].value("damaged").toBool());

    // Later writes replace a usable document: no further copy.
    model->saveNotes("Druga notatka");
    // The list equals the one after the first save, including the time in the copy's name, so no
    // second copy was made and the first was not replaced.
    EXPECT_EQ(folderNames(), names);
}

TEST_F(OfferDetailTest, ArrowsWalkTheOffersInNumberOrder)
{
    const Offer first = completeOffer("A");
    const Offer second = completeOffer("B");
    const Offer third = completeOffer("C");
    const auto model = open(second);
    EXPECT_EQ(model->navigation().value("position"), 2);
    EXPECT_EQ(model->navigation().value("count"), 3);
    model->goPrevious();
    EXPECT_EQ(router.path().toStdString(), "/offers/" + first.id);
    // The router only records the path here, so the model still stands on the second offer. Next
    // therefore leads to the third one and not back to the second.
    model->goNext();
    EXPECT_EQ(router.path().toStdString(), "/offers/" + third.id);
    const auto last = open(third);
    EXPECT_FALSE(last->navigation().value("hasNext").toBool());
    // At the end of the list the call does nothing; it does not wrap around to the first offer.
    last->goNext();
    EXPECT_EQ(router.path().toStdString(), "/offers/" + third.id);
}

TEST_F(OfferDetailTest, UnknownOfferLeadsBackToTheList)
{
    Offer missing;
    missing.id = "NIE-MA";
    const auto model = open(missing);
    EXPECT_FALSE(model->found());
    // Events are processed before the path is checked, so that a return to the list queued on the
    // event loop counts as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(router.path(), "/offers");
}

TEST_F(OfferDetailTest, TheOfferDocumentOpensOnlyOnceThereAreComponents)
{
    const Offer empty = completeOffer();
    const auto withoutComponents = open(empty);
    EXPECT_FALSE(withoutComponents->summary().value("showComponents").toBool()) << "the button is disabled";
    // Sets a known path first, so that a navigation by the refused call would be noticed.
    router.navigate(QStringLiteral("/offers"));
    withoutComponents->openDocument();
    EXPECT_EQ(router.path(), "/offers");

    const Offer drawn = withComponents(completeOffer("Tuleje"), {"a.pdf"}, false);
    const auto model = open(drawn);
    EXPECT_TRUE(model->summary().value("showComponents").toBool());
    model->openDocument();
    EXPECT_EQ(router.path().toStdString(), "/offers/" + drawn.id + "/print");
}

TEST_F(OfferDetailTest, FolderOpensWithTheFileManagerOrSaysWhyNot)
{
    const Offer offer = completeOffer();
    const auto model = open(offer);
    model->openFolder();
    // Both the call to the file manager and the error text use the absolute path, built here from
    // the workspace and the offer's relative folder.
    const QString folder = QString::fromStdString(workspace() + "/" + offer.folder);
    EXPECT_EQ(lastShown().kind, "openPath");
    EXPECT_EQ(lastShown().text, folder);
    // The folder disappears while the model is open, so its existence has to be checked at the
    // time of the click.
    QDir(folder).removeRecursively();
    model->openFolder();
    EXPECT_EQ(lastShown().title, "Błąd otwierania folderu");
    EXPECT_EQ(lastShown().text,
              "Nie udało się otworzyć folderu.\nŚcieżka: " + folder + "\n\nFolder nie istnieje: " + folder);
}

TEST_F(OfferDetailTest, FailedSaveAndHandOverAreToldAndTheRunningMarkEnds)
{
    Offer offer = withComponents(completeOffer(), {"a.pdf"}, true);
    offer = stored(offer, [](Offer& o) { o.status = kOfferAccepted; });
    const auto model = open(offer);

    // A file where the production folders belong: the drawings cannot be copied.
    writeFile(workspaceFile("_production"), "nie folder");
    answer({true});
    model->sendToProduction();
    EXPECT_EQ(lastShown().title, "Błąd przekazania na produkcję");
    EXPECT_TRUE(lastShown().text.startsWith("Nie udało się przekazać oferty na produkcję.\n\n"));
    EXPECT_FALSE(model->handOverRunning());
    // A failed hand-over must leave no link behind, because a linked offer no longer offers the
    // hand-over and could not be retried.
    EXPECT_FALSE(model->copy().productionOrderId);
    EXPECT_TRUE(model->offer().value("canSendToProduction").toBool()) << "it can be tried again";

    // A folder where the offer document belongs: the document cannot be replaced.
    const QString document = workspaceFile(QString::fromStdString(offer.folder) + "/oferta.json");
    QFile::remove(document);
    // The subfolder keeps the blocking folder from being empty, so it cannot be removed like an
    // empty one to make way for the document.
    QDir().mkpath(document + "/zajete");
    answer({true});
    // The new status stays in the model even though the document could not be written; the message
    // tells the user about the missing save.
    model->setStatus("sent");
    EXPECT_EQ(lastShown().title, "Błąd zapisu oferty");
    EXPECT_TRUE(lastShown().text.startsWith("Nie udało się zapisać oferty.\n\n"));
    EXPECT_EQ(model->copy().status, kOfferSent) << "the copy shows what the store holds";
}

// ---- batch actions ----

class OfferBatchTest : public OfferDetailTest {
protected:
    // The core sending AI requests to `server`, with a key stored.
    void useAiService(const test::TestHttpServer& server)
    {
        // Both stores are destroyed before the core restarts because they were built on its
        // bridge, and built again on the new one. No model may be open across this call, as it was
        // handed the old stores. Offers used with the service are created afterwards.
        offers.reset();
        production.reset();
        InstallationSettings installation;
        installation.aiServiceUrl = server.url();
        restartCoreWithAiKey(installation);
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        production = std::make_unique<ProductionStore>(*bridge, *settings, fixedSources());
        EXPECT_TRUE(offers->load());
    }

    void runAiBatch(OfferDetailModel& model)
    {
        // One yes for the question that precedes the upload. The call returns while the batch is
        // still running, so the wait is needed before any result is checked.
        answer({true});
        model.analyzeAllWithAi();
        waitFor([&] { return !model.batch().value("running").toBool(); });
    }

    OfferComponent storedComponent(const Offer& offer, const std::string& title) const
    {
        // Reads from the store and not from the model, so it proves what was saved. Components are
        // found by title, which is the file name without its extension; an unknown title gives a
        // default component.
        const Offer held = *offers->offerById(offer.id);
        for (const OfferComponent& component : held.components) {
            if (component.title == title)
                return component;
        }
        return {};
    }
};

TEST_F(OfferBatchTest, CancellingAfterTwoOfFiveKeepsThoseTwoSavedAndTellsNothing)
{
    // No key is stored at this point, so the batch must end with a hint to the settings. The model
    // is a temporary and is gone before the core is restarted below.
    const Offer unkeyed = withComponents(completeOffer(), {"a.pdf"}, false);
    open(unkeyed)->analyzeAllWithAi();
    EXPECT_EQ(lastShown().text,
              "Skonfiguruj najpierw klucz API OpenRouter w Ustawieniach (sekcja „Integracja AI”).");

    // The third request is never answered.
    test::TestHttpServer server({chatReply(c45Answer()), chatReply(c45Answer()), ""});
    useAiService(server);
    const Offer offer = withComponents(completeOffer(), {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"}, false);
    const auto model = open(offer);
    EXPECT_EQ(model->batch().value("aiLabel"), "🤖 Wstępna wycena AI — niewycenione (5)");
    // Declining the question must not start the batch. The count in the text shows that the user
    // is told how much would be sent.
    answer({false});
    model->analyzeAllWithAi();
    EXPECT_EQ(lastShown().text,
              "Rysunki (i ewentualne modele 3D) 5 komponentów zostaną wysłane do analizy na "
              "serwer zewnętrzny, poza Twoją organizację. Czy na pewno chcesz kontynuować?");
    EXPECT_FALSE(model->batch().value("running").toBool());

    answer({true});
    model->analyzeAllWithAi();
    // Components are sent one after another, so the arrival of the third request means that the
    // first two are finished. Only from then on is 2/5 certain.
    waitFor([&] { return server.requests().size() == 3; });
    QVariantMap batch = model->batch();
    EXPECT_EQ(batch.value("aiLabel"), "🤖 Wyceniam… 2/5");
    EXPECT_EQ(batch.value("progress"), " (2/5) ");
    emit drop.filesDropped({source("f.pdf")});
    EXPECT_EQ(model->copy().components.size(), 5u) << "no drops while the batch runs";

    model->cancelBatch();
    EXPECT_EQ(model->batch().value("overlayText"), "Przerywanie…");
    // The batch has to end although the third request gets no answer, so cancelling cannot wait
    // for the reply.
    waitFor([&] { return !model->batch().value("running").toBool(); });
    EXPECT_EQ(lastShown().kind, "confirm") << "no closing message after a cancel";
    for (const char* title : {"a", "b"}) {
        const OfferComponent analysed = storedComponent(offer, title);
        EXPECT_EQ(analysed.material.name, "Stal C45") << title;
        EXPECT_EQ(analysed.status, kComponentDraft) << "the batch fills fields only";
    }
    for (const char* title : {"c", "d", "e"})
        EXPECT_EQ(storedComponent(offer, title).material.name, "") << title;
    // Still three requests: cancelling also prevents those for d and e.
    EXPECT_EQ(server.requests().size(), 3u);

    // Once it has ended, drops are taken again and the button counts them.
    QSignalSpy recounted(model.get(), &OfferDetailModel::batchChanged);
    emit drop.filesDropped({source("f.pdf")});
    EXPECT_EQ(model->copy().components.size(), 6u);
    EXPECT_FALSE(recounted.isEmpty());
    // The two analysed components are counted again. The batch leaves them as drafts, so two
    // analysed, three untouched and one new drawing make six.
    EXPECT_EQ(model->batch().value("aiLabel"), "🤖 Wstępna wycena AI — niewycenione (6)");
}

TEST_F(OfferBatchTest, SkippedAndFailedComponentsAreToldTogetherAtTheEnd)
{
    test::TestHttpServer server({chatReply(c45Answer()),
                                 test::httpReply(429, "Too Many Requests", R"({"error":"limit"})"),
                                 chatReply("to nie JSON")});
    useAiService(server);
    const Offer offer = withComponents(completeOffer(), {"a.pdf", "b.pdf", "c.pdf", "d.step"}, false);
    // A failing component does not stop the others: b is refused, c gets an unreadable reply, and
    // both are reported with d, which has a model but no PDF to send.
    const auto model = open(offer);
    runAiBatch(*model);

    EXPECT_EQ(server.requests().size(), 3u) << "nothing is sent for the model alone";
    EXPECT_EQ(lastShown().title, "Analiza AI — niewycenione komponenty");
    EXPECT_EQ(lastShown().text.toStdString(),
              "Pominięto (brak rysunku PDF do analizy): d.\n\nBłędy: b: OpenRouter zwróciło błąd (429 Too "
              "Many Requests): {\"error\":\"limit\"}; c: " +
                  parseJsonText("to nie JSON").error() + ".");
    EXPECT_EQ(storedComponent(offer, "a").quantity, 7);
    EXPECT_EQ(model->copy().components[0].quantity, 7) << "the screen shows what was saved";
}

// A stored key that cannot be read is told as the key store words it, naming the file; nothing runs.
TEST_F(OfferBatchTest, AKeyThatCannotBeReadIsToldInTheKeyStoresWords)
{
    test::TestHttpServer server({});
    useAiService(server);
    const QString secret = path("uzytkownik/key-protection.secret");
    // The owner keeps reading and writing, so the file could technically be read. The refusal
    // comes from the permission that lets other users read it.
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther));
    const auto model = open(withComponents(completeOffer(), {"a.pdf"}, false));
    // No answer is queued: the key is read before the user is asked about sending drawings, so an
    // alert is shown and not a confirmation.
    model->analyzeAllWithAi();
    EXPECT_EQ(lastShown().kind, "alert");
    EXPECT_EQ(lastShown().text, "Nie udało się odczytać sekretu klucza API " + secret +
                                    ": inni użytkownicy mogą odczytać plik");
    EXPECT_FALSE(model->batch().value("running").toBool());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OfferBatchTest, AFailedSaveStopsTheBatchAndIsTold)
{
    test::TestHttpServer server({chatReply(c45Answer()), chatReply(c45Answer())});
    useAiService(server);
    const Offer offer = withComponents(completeOffer(), {"a.pdf", "b.pdf"}, false);
    const auto model = open(offer);
    // A folder where the offer document belongs: the document cannot be replaced.
    const QString document = workspaceFile(QString::fromStdString(offer.folder) + "/oferta.json");
    QFile::remove(document);
    QDir().mkpath(document + "/zajete");
    runAiBatch(*model);

    // Unlike a failed answer, which only skips its component, a failed save ends the batch. The
    // second reply stays unused, because further results could not be written either.
    EXPECT_EQ(server.requests().size(), 1u) << "nothing more is sent";
    EXPECT_EQ(lastShown().title, "Analiza AI — niewycenione komponenty");
    EXPECT_TRUE(lastShown().text.startsWith("Błędy: a: Nie udało się zapisać oferty: "))
        << lastShown().text.toStdString();
}

TEST_F(OfferBatchTest, StepBatchMeasuresQuotedComponentsTooAndNamesModelsWithoutGeometry)
{
    const Offer offer = withComponents(completeOffer(), {"a.pdf", "a.step", "b.pdf", "c.step"}, true);
    const QString folder = QString::fromStdString(offer.folder);
    // The fixture fills each file with its own name. The contents are replaced here because the
    // measure function below tells the models apart by their bytes.
    writeFile(workspaceFile(folder + "/a.step"), "bryła");
    writeFile(workspaceFile(folder + "/c.step"), "pusty");
    // A successful result with an empty optional means that the file was read but holds no
    // geometry. The batch has to report this case too, although it is not an error result.
    const StepMeasure measure = [](const QByteArray& bytes) -> Result<std::optional<StepAnalysis>> {
        if (bytes != "bryła")
            return std::optional<StepAnalysis>();
        StepAnalysis bar;
        // The numbers describe a round bar 120 mm long and 40 mm in diameter: π · 20² · 120 is
        // about 150 796 mm³, or 150.8 cm³, and the side plus both ends come to about 175.9 cm².
        bar.guess = {"round", 120, 0, 0, 40};
        bar.volumeCm3 = 150.8;
        bar.surfaceAreaCm2 = 175.9;
        return std::optional(bar);
    };
    const auto model = open(offer, {}, measure);
    EXPECT_EQ(model->batch().value("aiCount"), 0) << "everything is quoted: no AI batch";
    // Of the three components a and c have a model and b has only a drawing, hence 2. Unlike the
    // AI count, this one does not depend on the status.
    EXPECT_EQ(model->batch().value("stepLabel"), "🧊 Oblicz gabaryty ze STEP (2)");

    model->analyzeAllStepBounds();
    waitFor([&] { return !model->batch().value("running").toBool(); });
    EXPECT_EQ(lastShown().title, "Gabaryt z modelu 3D — wszystkie komponenty");
    // The component measured successfully is not mentioned; as soon as something failed, only the
    // failures are listed.
    EXPECT_EQ(lastShown().text, "Błędy: c: nie udało się odczytać gabarytu z pliku STEP.");
    const OfferComponent measured = storedComponent(offer, "a");
    EXPECT_EQ(measured.material.diameter, 40);
    EXPECT_EQ(measured.stepNetVolumeCm3, 150.8);
    EXPECT_EQ(measured.status, kComponentQuoted) << "a quoted component keeps its status";

    // With usable geometry in c the second run counts 2, so a is measured again although it
    // already has its values.
    writeFile(workspaceFile(folder + "/c.step"), "bryła");
    model->analyzeAllStepBounds();
    waitFor([&] { return !model->batch().value("running").toBool(); });
    EXPECT_EQ(lastShown().text, "Obliczono gabaryty ze STEP (2).");
}

} // namespace
} // namespace wycenix
