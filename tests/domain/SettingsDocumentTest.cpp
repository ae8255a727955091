#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/DefaultCatalogs.h"

#include <gtest/gtest.h>

using namespace wycenix;

TEST(DefaultCatalogs, CountsAndEntriesAsBuiltIn)
{
    // The sizes are asserted first because the fixed indices below, up to 32, would read past the
    // end of a shorter catalog.
    ASSERT_EQ(defaultMaterials().size(), 34u);
    ASSERT_EQ(defaultOperations().size(), 13u);
    ASSERT_EQ(defaultExternalServices().size(), 19u);
    // Ids count from 1 while the index counts from 0, so index 2 must hold "m3" and index 16 holds
    // "m17".
    for (size_t i = 0; i < defaultMaterials().size(); ++i)
        EXPECT_EQ(defaultMaterials()[i].id, "m" + std::to_string(i + 1));
    for (size_t i = 0; i < defaultOperations().size(); ++i)
        EXPECT_EQ(defaultOperations()[i].id, "op" + std::to_string(i + 1));
    for (size_t i = 0; i < defaultExternalServices().size(); ++i)
        EXPECT_EQ(defaultExternalServices()[i].id, "svc" + std::to_string(i + 1));

    // A dumped record keeps the decimal point of a whole double, 22.0; only the document text
    // writes such numbers without it.
    EXPECT_EQ(defaultMaterials()[2].toJson().dump(),
              R"({"id":"m3","name":"Aluminium 2017A","pricePerKg":22.0,"density":2.79})");
    EXPECT_EQ(defaultMaterials()[16].name, "Stal narzędziowa 1.2379 (X153CrMoV12)");
    EXPECT_EQ(defaultMaterials()[31].pricePerKg, 350);
    EXPECT_EQ(defaultMaterials()[32].density, 0.95);
    // The raw string needs the delimiter j because the name contains )" after EDM, which would end
    // a plain R"( literal.
    EXPECT_EQ(defaultOperations()[9].toJson().dump(),
              R"j({"id":"op10","name":"Elektrodrążenie wgłębne (EDM)","programmingRate":130.0,)j"
              R"j("setupRate":150.0,"millRate":200.0})j");
    EXPECT_EQ(defaultExternalServices()[15].name, "Śrutowanie / piaskowanie");
    EXPECT_EQ(defaultExternalServices()[18].toJson().dump(),
              R"({"id":"svc19","name":"Kontrola na WMP","ratePerUnit":50.0,"unit":"h"})");
}

TEST(SettingsDocument, NoDocumentGivesTheDefaults)
{
    // A null document and an empty object must both behave as if nothing had been stored.
    for (const Json& stored : {Json(nullptr), Json::object()}) {
        const AppSettings settings = settingsFromDocument(stored);
        EXPECT_EQ(settings, defaultSettings());
        EXPECT_EQ(settings.materials.size(), 34u);
        EXPECT_EQ(settings.operations.size(), 13u);
        EXPECT_EQ(settings.externalServices.size(), 19u);
        EXPECT_EQ(settings.theme, "dark");
        EXPECT_EQ(settings.defaultCurrency, "PLN");
        EXPECT_EQ(settings.defaultMarginPct, 25);
        EXPECT_FALSE(settings.onboardingDone);
        EXPECT_EQ(settings.workspacePath, std::nullopt);
        EXPECT_EQ(settings.activeUserId, std::nullopt);
    }
}

TEST(SettingsDocument, NewDocumentKeysInOrderWithJavaScriptNumbers)
{
    AppSettings settings = defaultSettings();
    // The path is set here so that the null expected below shows that settingsDocument leaves its
    // value out of the document.
    settings.workspacePath = "/srv/oferty";
    const std::string text = toDocumentText(settingsDocument(settings));
    const std::string start = "{\n"
                              "  \"onboardingDone\": false,\n"
                              "  \"workspacePath\": null,\n"
                              "  \"theme\": \"dark\",\n"
                              "  \"defaultCurrency\": \"PLN\",\n"
                              "  \"defaultMarginPct\": 25,\n"
                              "  \"users\": [],\n"
                              "  \"activeUserId\": null,\n";
    // Only the start and the end are compared exactly, which leaves the long catalogs between them
    // out of the expected text.
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The price appears as 15, not 15.0, while the density keeps its fraction as 2.7.
    EXPECT_NE(
        text.find("      \"name\": \"Aluminium 1050\",\n      \"pricePerKg\": 15,\n      \"density\": 2.7\n"),
        std::string::npos);
    const std::string end = "  \"clients\": [],\n"
                            "  \"company\": {\n"
                            "    \"name\": \"\",\n"
                            "    \"nip\": \"\",\n"
                            "    \"address\": \"\",\n"
                            "    \"postalCode\": \"\",\n"
                            "    \"city\": \"\",\n"
                            "    \"phone\": \"\",\n"
                            "    \"email\": \"\",\n"
                            "    \"bankAccount\": \"\",\n"
                            "    \"logoDataUrl\": null\n"
                            "  }\n"
                            "}";
    // The text ends at the closing brace with no newline after it. A text shorter than the
    // expected end would make the unsigned subtraction wrap, and substr would throw.
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(SettingsDocument, DocumentThisProgramWroteRoundTripsByteForByte)
{
    AppSettings settings = defaultSettings();
    settings.onboardingDone = true;
    settings.theme = "light";
    settings.defaultMarginPct = 17.5;
    settings.users = {{"LX8S6XXQABC123", "Anna Nowak"}};
    settings.activeUserId = "LX8S6XXQABC123";
    // 0.1 + 0.2 is not the double nearest to 0.3, so the price survives only if the text carries
    // enough digits to restore exactly the same value.
    settings.materials.push_back({"LX8S6XXQABC124", "Inconel 718", 0.1 + 0.2, 8.19});
    Client client;
    client.id = "LX8S6XXQABC125";
    // Quotation marks and Polish letters in the name put escaping and UTF-8 through the round
    // trip.
    client.company = "Zakład \"Łożysko\" sp. z o.o.";
    client.createdAt = client.updatedAt = "2025-03-05T14:07:09.123Z";
    // A key that Client has no field for must come back out with the client.
    client.extra = Json::parse(R"({"vatEu": true})");
    settings.clients = {client};
    settings.company.name = "Wycenix CNC";
    settings.company.logoDataUrl = std::optional<std::string>("data:image/png;base64,iVBORw0KGgo=");
    const std::string written = toDocumentText(settingsDocument(settings));

    const AppSettings read = settingsFromDocument(Json::parse(written));
    // Comparing texts instead of records also catches a changed key order or number format.
    EXPECT_EQ(toDocumentText(settingsDocument(read)), written);
    EXPECT_EQ(activeUserName(read), "Anna Nowak");
    EXPECT_EQ(read.materials.back().pricePerKg, 0.1 + 0.2);
}

TEST(SettingsDocument, StoredKeysReplaceDefaultsWholeAndUnknownKeysStay)
{
    // The keys are deliberately out of document order and mix three cases: values that replace a
    // default, nulls where a list belongs, and keys the settings do not know.
    const Json stored = Json::parse(R"({
        "theme": "light",
        "futureFlag": {"a": 1},
        "company": {"name": "Frezmet", "regon": "123"},
        "clients": null,
        "externalServices": null,
        "operations": [{"id": "x", "name": "Toczenie", "programmingRate": 1, "setupRate": 2,
                        "millRate": 3, "machine": "DMG"}],
        "defaultMarginPct": 30,
        "workspacePath": "/stary/folder",
        "zzz": null
    })");
    const AppSettings settings = settingsFromDocument(stored);
    EXPECT_EQ(settings.theme, "light");
    EXPECT_EQ(settings.defaultMarginPct, 30);
    EXPECT_TRUE(settings.clients.empty());
    // A null list is read as empty. It does not bring back the 19 default services, whereas the
    // absent materials key below does give the defaults.
    EXPECT_TRUE(settings.externalServices.empty());
    EXPECT_EQ(settings.materials, defaultMaterials());
    ASSERT_EQ(settings.operations.size(), 1u);
    // Only the unknown machine key lands in extra; the known fields are not repeated there.
    EXPECT_EQ(settings.operations[0].extra, Json::parse(R"({"machine": "DMG"})"));
    EXPECT_EQ(settings.company.name, "Frezmet");
    EXPECT_EQ(settings.company.nip, std::nullopt); // absent, not ""
    EXPECT_EQ(settings.company.logoDataUrl, std::nullopt);

    const Json document = settingsDocument(settings);
    // Absent company fields stay absent when written, unlike the default company, which writes
    // empty strings and a null logo. The unknown regon follows the known name.
    EXPECT_EQ(document["company"].dump(), R"({"name":"Frezmet","regon":"123"})");
    // The stored folder "/stary/folder" is not carried into the new document; the key stays, with
    // null as its value.
    EXPECT_EQ(document["workspacePath"], nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items())
        keys.push_back(key);
    // Known keys come in their fixed order whatever the stored order was, and the unknown ones
    // follow them.
    const std::vector<std::string> expected = {"onboardingDone",
                                               "workspacePath",
                                               "theme",
                                               "defaultCurrency",
                                               "defaultMarginPct",
                                               "users",
                                               "activeUserId",
                                               "materials",
                                               "operations",
                                               "externalServices",
                                               "clients",
                                               "company",
                                               "futureFlag",
                                               "zzz"};
    EXPECT_EQ(keys, expected);
    // An unknown key whose value is null is kept too, not dropped as if it were empty.
    EXPECT_EQ(document["zzz"], nullptr);
}

TEST(SettingsDocument, MaterialWithoutDensityTakesTheBuiltInDensityOfItsName)
{
    const Json stored = Json::parse(R"({"materials": [
        {"id": "a", "name": "Stal C45", "pricePerKg": 9},
        {"id": "b", "name": "stal c45", "pricePerKg": 9, "density": null},
        {"id": "c", "name": "Piana", "pricePerKg": 1, "density": 0},
        {"id": "d", "name": "Aluminium 7075", "pricePerKg": 40, "density": null},
        null
    ]})");
    const AppSettings settings = settingsFromDocument(stored);
    // Five elements go in and four come out, because the null element is skipped.
    ASSERT_EQ(settings.materials.size(), 4u);
    EXPECT_EQ(settings.materials[0].density, 7.85);
    // The lookup respects case: "stal c45" does not get the 7.85 of "Stal C45" but 7.8.
    EXPECT_EQ(settings.materials[1].density, 7.8);
    // A stored 0 counts as a given density and is not replaced; only an absent or null one is.
    EXPECT_EQ(settings.materials[2].density, 0);
    EXPECT_EQ(settings.materials[3].density, 2.81);
    EXPECT_TRUE(settingsFromDocument(Json::parse(R"({"materials": null})")).materials.empty());
}

TEST(PatchSettings, GivenTopLevelKeysReplaceWholeOthersStay)
{
    AppSettings settings = defaultSettings();
    settings.workspacePath = "/srv/oferty";
    // The tax number is set so that its loss below proves that the patch replaces the company
    // instead of merging into it.
    settings.company.nip = "5260001246";
    const AppSettings patched =
        patchSettings(settings, Json::parse(R"({"theme": "light", "company": {"name": "Frezmet"},
                                  "operations": [], "users": [{"id": "U1", "name": "Jan"}],
                                  "activeUserId": "U1"})"));
    EXPECT_EQ(patched.theme, "light");
    EXPECT_EQ(patched.company.name, "Frezmet");
    EXPECT_EQ(patched.company.nip, std::nullopt);
    EXPECT_TRUE(patched.operations.empty());
    EXPECT_EQ(patched.materials, settings.materials);
    // A key the patch does not name keeps its value, here even the path that a written document
    // would not carry.
    EXPECT_EQ(patched.workspacePath, "/srv/oferty");
    EXPECT_EQ(activeUserName(patched), "Jan");
    EXPECT_EQ(settings.theme, "dark"); // the original record is untouched
    EXPECT_EQ(activeUserName(settings), "");
}
