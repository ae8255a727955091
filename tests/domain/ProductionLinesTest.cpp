/*
 * Checks how the quoted components of an offer become the lines of a production order, and how
 * those lines are then tracked. productionDrawingNames() lists the files that go with the order,
 * and productionOrderFromOffer() builds it, resolving service names through a catalog and material
 * sizes through materialSummary(). Afterwards withLineStatus() returns an updated order for one
 * line and progress() counts the finished ones. Time comes from a fixed source, so history entries
 * can be compared exactly.
 */
#include "wycenix/domain/ProductionLines.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// The instant 1735732800000 ms, which the tests pass to Sources::fixed(), in the form the order
// stores.
const char* const kAt = "2025-01-01T12:00:00.000Z";

OfferComponent component(const std::string& id, const std::string& status, const std::string& pdf,
                         std::optional<std::string> step = {})
{
    OfferComponent c;
    c.id = id;
    c.title = "Część " + id;
    c.quantity = 4;
    c.status = status;
    c.pdf = pdf;
    c.stepFile = std::move(step);
    c.material = MaterialSpec{.name = "Stal C45", .shape = "round", .length = 120, .diameter = 25};
    return c;
}

Offer offerWithThreeComponents()
{
    Offer offer;
    offer.id = "OFFER1";
    offer.number = "OF-2025-0004";
    offer.clientId = "C1";
    // The draft K2 sits between two quoted components, so the tests show that it is left out and
    // that the others keep their order.
    offer.components = {component("K1", kComponentQuoted, "a.pdf"), component("K2", kComponentDraft, "b.pdf"),
                        component("K3", kComponentQuoted, "c.pdf", "c.step")};
    return offer;
}

} // namespace

TEST(ProductionLines, MaterialSummary)
{
    // A round bar is written as diameter × length, other shapes as length × width × height.
    // Numbers take a decimal comma, at most two decimals (12.345 becomes 12,35) and a non-breaking
    // space between thousands. A round bar with a diameter is shown even at length 0, but a block
    // without a length gives an empty text.
    const struct {
        MaterialSpec material;
        const char* expected;
    } cases[] = {
        {{.shape = "round", .length = 120, .diameter = 25}, "\u230025\u00D7120 mm"},
        {{.shape = "round", .length = 0, .diameter = 30}, "\u230030\u00D70 mm"},
        {{.shape = "block", .length = 100, .width = 50.5, .height = 20}, "100\u00D750,5\u00D720 mm"},
        {{.shape = "plate", .length = 1250, .width = 12.345, .height = 8}, "1\u00A0250\u00D712,35\u00D78 mm"},
        {{.shape = "block", .length = 0, .width = 50, .height = 20, .diameter = 0}, ""},
        {{.shape = "round", .length = 0, .diameter = 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(materialSummary(c.material), c.expected) << c.expected;
}

TEST(ProductionLines, OrderTakesTheQuotedComponentsInOfferOrder)
{
    const Offer offer = offerWithThreeComponents();
    // A component's PDF comes directly before its STEP file; b.pdf is absent because K2 is still a
    // draft.
    EXPECT_EQ(productionDrawingNames(offer), (std::vector<std::string>{"a.pdf", "c.pdf", "c.step"}));

    const ProductionOrder order =
        productionOrderFromOffer(offer, "ZP-2025-0001", {}, Sources::fixed(1735732800000), "Piotr");
    EXPECT_EQ(order.number, "ZP-2025-0001");
    EXPECT_EQ(order.folder, "ZP-2025-0001");
    EXPECT_EQ(order.offerId, "OFFER1");
    EXPECT_EQ(order.offerNumber, "OF-2025-0004");
    EXPECT_EQ(order.clientId, "C1");
    EXPECT_EQ(order.createdAt, kAt);
    EXPECT_EQ(order.createdBy, "Piotr");
    ASSERT_EQ(order.components.size(), 2u);
    // The line remembers which component it was made from.
    EXPECT_EQ(order.components[0].sourceComponentId, "K1");
    EXPECT_EQ(order.components[0].stepFile, std::nullopt);
    EXPECT_EQ(order.components[1].sourceComponentId, "K3");
    EXPECT_EQ(order.components[1].pdf, "c.pdf");
    EXPECT_EQ(order.components[1].stepFile, "c.step");
    for (const ProductionItem& line : order.components) {
        // The line gets an id of its own; the link back to the offer is sourceComponentId alone.
        EXPECT_NE(line.id, line.sourceComponentId);
        EXPECT_EQ(line.quantity, 4);
        EXPECT_EQ(line.materialName, "Stal C45");
        EXPECT_EQ(line.materialSummary, "\u230025\u00D7120 mm");
        EXPECT_EQ(line.status, kProductionQueued);
        // The history starts with the queued entry, so a new line already tells who created it and
        // when.
        EXPECT_EQ(line.statusHistory, (std::vector<StatusChange>{{"queued", kAt, "Piotr"}}));
    }
    // The document keeps no `stepFile` key for a line without a model.
    const Json document = order.toJson();
    EXPECT_FALSE(document["components"][0].contains("stepFile"));

    // An offer without quoted components gives an order without lines and nothing to copy.
    Offer drafts = offer;
    // Keeps only K2, the draft.
    drafts.components = {drafts.components[1]};
    EXPECT_TRUE(productionDrawingNames(drafts).empty());
    EXPECT_TRUE(
        productionOrderFromOffer(drafts, "ZP-2025-0002", {}, Sources::fixed(0), "").components.empty());
}

TEST(ProductionLines, OperationsAndServicesByName)
{
    Offer offer = offerWithThreeComponents();
    OfferComponent& c = offer.components[0];
    // A machining step without a name is left out of the operations.
    c.machining = {MachiningStep{.name = "Toczenie CNC"}, MachiningStep{.name = ""},
                   MachiningStep{.name = "Szlifowanie"}};
    // The name is looked up in the catalog by id first, then taken from the item itself. An
    // enabled item with neither is skipped, and a disabled one is not listed even if the catalog
    // knows it.
    c.postProcessing = {
        PostProcessingItem{.id = "svc6", .name = "", .enabled = true},         // catalog entry "Anodowanie"
        PostProcessingItem{.id = "svc1", .name = "", .enabled = false},        // disabled
        PostProcessingItem{.id = "X1", .name = "Cynkowanie", .enabled = true}, // not in the catalog
        PostProcessingItem{.id = "X2", .name = "", .enabled = true},           // no name anywhere
        PostProcessingItem{.id = "svc19", .name = "stara nazwa", .enabled = true}, // the catalog name wins
    };
    const std::vector<CatalogService> services = {{"svc1", "Hartowanie", 15, "szt"},
                                                  {"svc6", "Anodowanie", 12, "szt"},
                                                  {"svc19", "Kontrola na WMP", 50, "h"}};
    const ProductionOrder order =
        productionOrderFromOffer(offer, "ZP-2025-0001", services, Sources::fixed(0), "");
    const ProductionItem& line = order.components.at(0);
    EXPECT_EQ(line.operations, (std::vector<std::string>{"Toczenie CNC", "Szlifowanie"}));
    // Follows the order of the items in the offer, not that of the catalog.
    EXPECT_EQ(line.externalServices,
              (std::vector<std::string>{"Anodowanie", "Cynkowanie", "Kontrola na WMP"}));
    EXPECT_EQ(order.createdBy, "");
    EXPECT_EQ(line.statusHistory.at(0).by, "");
}

TEST(ProductionLines, LineStatusesAndProgress)
{
    ProductionOrder order;
    // Two default lines; neither counts as done.
    order.components.resize(2);
    order.components[0].id = "L1";
    order.components[1].id = "L2";
    EXPECT_EQ(progress(order), (Progress{0, 2}));
    // An order without lines is not complete, although nothing in it is left to do.
    EXPECT_FALSE(progress(ProductionOrder{}).complete());

    const Sources sources = Sources::fixed(1735732800000);
    // The result has to be assigned back, because the change is in the returned order.
    order = withLineStatus(order, "L1", kProductionDone, sources, "Ewa");
    order = withLineStatus(order, "L2", kProductionDone, sources, "Ewa");
    EXPECT_TRUE(progress(order).complete());

    // A finished line can be taken back into work; the count of done lines falls from 2 to 1 and
    // the earlier "done" entry stays in the history.
    order = withLineStatus(order, "L2", kProductionInProgress, sources, "Ewa");
    order = withLineStatus(order, "L2", kProductionInProgress, sources, "Ewa"); // given again: recorded again
    EXPECT_EQ(progress(order), (Progress{1, 2}));
    EXPECT_FALSE(progress(order).complete());
    EXPECT_EQ(order.components[1].statusHistory,
              (std::vector<StatusChange>{
                  {"done", kAt, "Ewa"}, {"in_progress", kAt, "Ewa"}, {"in_progress", kAt, "Ewa"}}));

    // An unknown line id leaves the order as it is and adds no history entry.
    EXPECT_EQ(withLineStatus(order, "NONE", kProductionDone, sources, "Ewa"), order);
}
