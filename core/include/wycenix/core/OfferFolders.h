#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// One folder per offer directly in the workspace, holding `oferta.json` and the drawing files.
// Folders are relative to the workspace (see ConfinedPath.h).

inline constexpr const char* kOfferDocument = "oferta.json";

struct OfferFolderEntry {
    std::string folder;
    std::optional<std::string> json; // the text of oferta.json; null when missing, unreadable or not UTF-8
    std::vector<std::string> pdfs;   // the drawing-file list (PDF and STEP alike)
    // Why oferta.json is damaged (see DamagedDocument.h); the key is left out when it is not.
    std::optional<std::string> damaged;
    // oferta.json parsed, when it is a usable object; handed over by visitOffers only, so that
    // its reader need not parse the text again (the command's reply carries the text alone).
    std::optional<Json> document;
    // Whether `folder` leads back to this folder (readOffer): not when its name is not UTF-8 or
    // not a plain name on every system. Not in the command's reply.
    bool reachable = true;
    // Who the folder and its oferta.json are (file ids, size, change times): a document written
    // again, or a file added to or taken from the folder, gives another stamp. Empty when
    // oferta.json is no regular file, when either changed in the last two seconds (it may change
    // again unseen within its time stamp's tick) or when the folder is not reachable: such a
    // folder is never taken as unchanged. Not in the command's reply.
    std::string stamp;
    // Handed over by visitOffers with only `folder` and `stamp`: its `known` recognised the stamp,
    // so neither the document nor the drawings were read.
    bool unchanged = false;
};
void to_json(Json& out, const OfferFolderEntry& entry);

// Every subfolder of the workspace except "_production", in listing order; a missing workspace
// has none. Links and special files are passed over (see ConfinedFolder.h).
Result<std::vector<OfferFolderEntry>> listOffers(const std::string& workspace);
// The same entries handed over one at a time on the calling thread, in listing order, so that a
// reader of thousands of offers never holds every document at once; the next few folders are read
// and parsed meanwhile on threads of their own. A folder whose stamp `known` (asked on those
// threads) recognises is handed over unread (see OfferFolderEntry::unchanged).
using KnownOfferFolder = std::function<bool(const std::string& folder, const std::string& stamp)>;
Result<void> visitOffers(const std::string& workspace, const std::function<void(OfferFolderEntry)>& visit,
                         const KnownOfferFolder& known = {});
// The entry of the one offer folder `folder` as visitOffers hands it over; nothing when there is no
// such folder (a link in its place included).
Result<std::optional<OfferFolderEntry>> readOffer(const std::string& workspace, const std::string& folder);
Result<void> createOfferFolder(const std::string& workspace, const std::string& folder);
// Creates the folder when needed and replaces oferta.json atomically, a damaged one kept first
// (see DamagedDocument.h).
Result<void> saveOffer(const std::string& workspace, const std::string& folder, const std::string& contents);
// Deletes the folder with everything in it; a missing folder is fine, a link in its place is
// removed itself. A folder holding a damaged `oferta.json` or a kept copy of one (see
// DamagedDocument.h) is refused, untouched.
Result<void> deleteOfferFolder(const std::string& workspace, const std::string& folder);
// Copies the drawing files (regular files only, nothing else) of one offer folder into another,
// replacing files of the same names; a missing source copies nothing.
Result<void> copyOfferDrawings(const std::string& workspace, const std::string& srcFolder,
                               const std::string& dstFolder);

} // namespace wycenix
