/*
 * Drives the client list and its edit dialog as the user would, on a real core and settings store
 * in a temporary workspace. Edits go into a draft through openNew or edit and set, and reach the
 * settings only on save; close drops them. The tests then compare the stored clients with the rows
 * shown. Time, chance, offer counts and the answers to questions are scripted, which makes ids,
 * dates and texts predictable.
 */
#include "screens/ClientsModel.h"

#include "BridgeFixture.h"
#include "stores/SettingsStore.h"

#include <QVariantMap>
#include <map>

namespace wycenix {
namespace {

constexpr std::int64_t kNow = 1765800000000; // 2025-12-15T12:00:00Z

// A fixed clock and chance that differs on every draw, so each new client gets its own id.
Sources sourcesAt(std::int64_t nowMs)
{
    // The counter belongs to the lambda, so each Sources made here starts again at 0.0123, then
    // 0.0246 and so on. Two models that both add clients would draw the same values.
    return Sources{[nowMs] { return nowMs; }, [draw = 0.0]() mutable { return draw += 0.0123; }};
}

class ClientsModelTest : public BridgeFixture {
protected:
    ClientsModelTest()
    {
        // The workspace must exist and be selected before the settings start, and the model is
        // built on the started settings.
        EXPECT_TRUE(bridge->initWorkspace(workspace()));
        EXPECT_TRUE(bridge->setWorkspacePath(workspace()));
        settings = std::make_unique<SettingsStore>(*bridge);
        settings->start();
        // The count is looked up when the model asks, so a test can change offersOf later. An id
        // not in the map counts as 0 offers.
        model = std::make_unique<ClientsModel>(
            *settings, *bridge, [this](const std::string& id) { return offersOf[id]; }, sourcesAt(kNow));
    }

    // Adds a client through the dialog as the user does; its id.
    QString add(const QString& company, const QString& city = {}, const QString& nip = {})
    {
        model->openNew();
        model->set("company", company);
        model->set("city", city);
        model->set("nip", nip);
        model->save();
        // A new client is stored first, so front() is the one just saved. This needs a non-blank
        // company; otherwise nothing is saved and front() is another client or doesn't exist.
        return QString::fromStdString(settings->clients().front().id);
    }

    QStringList shownCompanies() const
    {
        QStringList companies;
        for (const QVariantMap& row : model->rows()->rows())
            companies << row.value("company").toString();
        return companies;
    }

    // The model is declared after the settings it uses, so it is destroyed before them.
    std::map<std::string, int> offersOf;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ClientsModel> model;
};

TEST_F(ClientsModelTest, SaveNeedsACompanyNameAndPutsNewClientsFirst)
{
    model->openNew();
    EXPECT_EQ(model->dialogTitle(), "Nowy klient");
    EXPECT_EQ(model->draft().value("country"), "Polska");
    EXPECT_EQ(model->draft().value("defaultPaymentConditions"), "Przelew 14 dni");
    model->set("company", "   ");
    EXPECT_FALSE(model->canSave());
    model->save();
    EXPECT_TRUE(settings->clients().empty());
    model->set("company", " Hydro-Tech ");
    EXPECT_TRUE(model->canSave());
    EXPECT_EQ(model->dialogTitle(), " Hydro-Tech ");
    model->save();
    EXPECT_FALSE(model->editing());
    add("Metalex");
    ASSERT_EQ(settings->clients().size(), 2u);
    EXPECT_EQ(settings->clients()[0].company, "Metalex");
    EXPECT_EQ(settings->clients()[1].company, " Hydro-Tech "); // stored as typed
    EXPECT_EQ(settings->clients()[1].createdAt, "2025-12-15T12:00:00.000Z");
    EXPECT_EQ(model->countLine(), "2 firm w bazie");
}

TEST_F(ClientsModelTest, EditingKeepsPositionAndCreationAndCancellingKeepsTheStoredClient)
{
    const QString first = add("Alfa");
    add("Beta");
    model->edit(first);
    model->set("company", "Alfa-Zmieniona");
    model->close();
    // Beta was added later and stands first, so Alfa is at index 1.
    EXPECT_EQ(settings->clients()[1].company, "Alfa");

    const Client before = settings->clients()[1];
    // A second model on the same settings, one minute later: 12:00:00 plus 60,000 ms gives the
    // 12:01:00 expected in updatedAt.
    ClientsModel later(*settings, *bridge, {}, sourcesAt(kNow + 60'000));
    later.edit(first);
    EXPECT_EQ(later.createdLine(), "Utworzono 15.12.2025");
    later.set("company", "Alfa-Zmieniona");
    later.save();
    ASSERT_EQ(settings->clients().size(), 2u);
    const Client& after = settings->clients()[1];
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.company, "Alfa-Zmieniona");
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.updatedAt, "2025-12-15T12:01:00.000Z");
}

TEST_F(ClientsModelTest, SearchLooksAtNameTaxNumberCityContactAndEmail)
{
    add("Hydro-Tech", "Kraków", "677-123-45-67");
    add("Metalex", "Gdańsk");
    // Spaces around the query and letter case don't count: " KRA " finds "Kraków".
    model->setQuery(" KRA ");
    EXPECT_EQ(shownCompanies(), QStringList{"Hydro-Tech"});
    // The tax number is matched with its hyphens, as a part of 677-123-45-67.
    model->setQuery("123-45");
    EXPECT_EQ(shownCompanies(), QStringList{"Hydro-Tech"});
    model->setQuery("nikt");
    EXPECT_TRUE(model->rows()->rows().isEmpty());
    model->setQuery("");
    EXPECT_EQ(shownCompanies(), (QStringList{"Metalex", "Hydro-Tech"}));
    const QVariantMap metalex = model->rows()->rows()[0];
    EXPECT_EQ(metalex.value("nip"), "—");
    EXPECT_EQ(metalex.value("contact"), "—");
}

TEST_F(ClientsModelTest, DeletionAsksWithTheNumberOfOffersAndKeepsClientOnNo)
{
    EXPECT_EQ(clientDeletionQuestion("Alfa", 0), "Usunąć klienta „Alfa\"? Tej operacji nie można cofnąć.");
    EXPECT_EQ(clientDeletionQuestion("Alfa", 1),
              "Usunąć klienta „Alfa\"? Klient jest przypisany do 1 oferty — pozostaną one bez klienta. "
              "Tej operacji nie można cofnąć.");
    EXPECT_TRUE(clientDeletionQuestion("Alfa", 3).contains(" przypisany do 3 ofert — "));

    const QString id = add("Alfa");
    offersOf[id.toStdString()] = 2;
    model->setQuery(""); // recount
    // The first removal gets "no" and the second "yes", in the order they are queued.
    services.confirmAnswers << false << true;
    model->remove(id);
    EXPECT_EQ(settings->clients().size(), 1u);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0].title, "Usuń klienta");
    EXPECT_TRUE(services.shown[0].text.contains("przypisany do 2 ofert"));
    model->remove(id);
    EXPECT_TRUE(settings->clients().empty());
    EXPECT_TRUE(model->rows()->rows().isEmpty());
}

} // namespace
} // namespace wycenix
