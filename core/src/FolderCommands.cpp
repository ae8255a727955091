/*
 * Binds the command names for offers, drawings, production orders and folders to the functions
 * that carry them out. Each entry gives a name, a callable and descriptors of its arguments,
 * listed in the order of the callable's parameters. Commands that change the workspace go through
 * toldAsWorkspaceWrite, except import_drawing; the listing, reading and opening ones are
 * registered bare.
 */
#include "WorkspaceWrites.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/Drawings.h"
#include "wycenix/core/FolderOpener.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/ProductionFolders.h"

namespace wycenix {

void registerFolderCommands(CommandTable& table)
{
    using namespace args;
    // Two of the lambdas below keep this reference, so the context must live as long as the
    // commands can be called.
    const CoreContext& context = table.context();
    const Text workspace{"workspace"};
    const Text folder{"folder"};

    table.add("list_offers", listOffers, workspace);
    table.add("list_drawings", listDrawings, workspace, folder);
    table.add("create_offer_folder", toldAsWorkspaceWrite(createOfferFolder), workspace, folder);
    table.add("save_offer", toldAsWorkspaceWrite(saveOffer), workspace, folder, Text{"contents"});
    table.add("delete_offer_folder", toldAsWorkspaceWrite(deleteOfferFolder), workspace, folder);
    // Not wrapped, because importDrawing puts the workspace lead on its own errors and leaves it
    // off those about the picked file.
    table.add(
        "import_drawing",
        [&context](const std::string& workspace, const std::string& folder, const std::string& sourcePath) {
            return importDrawing(workspace, folder, sourcePath, context.nowMs());
        },
        workspace, folder, Text{"sourcePath"});
    table.add("write_drawing",
              toldAsWorkspaceWrite([&context](const std::string& workspace, const std::string& folder,
                                              const std::string& name, const std::string& base64Data) {
                  // The clock is read on each call, not once at registration.
                  return writeDrawing(workspace, folder, name, base64Data, context.nowMs());
              }),
              workspace, folder, Text{"name"}, Text{"base64Data"});
    table.add("read_drawing", readDrawing, workspace, folder, Text{"name"});
    table.add("delete_drawing", toldAsWorkspaceWrite(deleteDrawing), workspace, folder, Text{"name"});
    // Both folders belong to the same workspace, and the source comes before the destination.
    table.add("copy_offer_drawings", toldAsWorkspaceWrite(copyOfferDrawings), workspace, Text{"srcFolder"},
              Text{"dstFolder"});
    table.add("save_pdf_file", toldAsWorkspaceWrite(savePdfFile), workspace, folder, Text{"filename"},
              Text{"base64Data"});
    table.add("list_production_orders", listProductionOrders, workspace);
    table.add("save_production_order", toldAsWorkspaceWrite(saveProductionOrder), workspace, folder,
              Text{"contents"});
    // The last argument is a list of texts, unlike the single texts elsewhere in this table.
    table.add("copy_drawings_to_production", toldAsWorkspaceWrite(copyDrawingsToProduction), workspace,
              Text{"offerFolder"}, Text{"productionFolder"}, TextList{"names"});
    table.add("open_folder", openFolder, Text{"path"});
}

} // namespace wycenix
