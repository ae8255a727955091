#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace wycenix::limits {

// The workspace is a share that others write to, and outside services answer what they like:
// every size, depth and time the program accepts from either is bounded here.

// A workspace document (settings.json, oferta.json, zlecenie.json, any collection). The largest
// real ones, offers of a few hundred components with their history, stay below 1 MB; 32 MB
// leaves a wide margin while a planted document cannot exhaust a workstation's memory.
inline constexpr std::uint64_t kDocumentBytes = 32ull << 20;
// Nesting of a document or reply. Real documents nest about six levels; 256 keeps every parse,
// copy and destruction of a JSON value far from the end of a thread's stack.
inline constexpr int kJsonDepth = 256;
// A drawing read whole for display or copied. STEP assemblies of a job shop reach some hundred
// MB; 512 MB keeps one read (and its Base64 text) within a workstation's memory.
inline constexpr std::uint64_t kDrawingBytes = 512ull << 20;

// A service that has not accepted the connection in 10 s is not reachable now.
inline constexpr std::chrono::seconds kConnectTimeout{10};
// The configuration service, the announcements and the exchange rates answer in well under a
// second; 20 s covers a slow line, and a user waits no longer than that for any of them.
inline constexpr std::chrono::seconds kRequestTimeout{20};
// Announcements are a few short texts: 1 MB is a thousand times their usual size.
inline constexpr std::size_t kAnnouncementsReplyBytes = 1u << 20;
// An NBP rate reply is about 150 bytes.
inline constexpr std::size_t kExchangeRateReplyBytes = 64u << 10;

// The model lookup before an analysis gets 10 s in all; after that the default model is used.
inline constexpr std::chrono::seconds kModelLookupTimeout{10};
inline constexpr std::size_t kModelLookupReplyBytes = 64u << 10;
// A model reading a drawing answers within a minute or two and often sends nothing until it is
// done, so the analysis has one limit for the whole and for silence (installation setting
// aiTimeoutSeconds). Its answer is a few KB; 16 MB bounds a runaway service.
inline constexpr std::chrono::seconds kAiTimeout{180};
inline constexpr std::size_t kAiReplyBytes = 16u << 20;

// A download (an update package of some ten MB) may take an hour on a poor line, as long as it
// does not stall: less than 1 KB a second for 30 s; a manifest is a few hundred bytes, a package
// stays far below 1 GB.
inline constexpr std::chrono::seconds kDownloadTimeout{3600};
inline constexpr std::chrono::seconds kDownloadStallTime{30};
inline constexpr long kDownloadStallBytesPerSecond = 1024;
inline constexpr long kDownloadRedirects = 5;
inline constexpr std::size_t kUpdateManifestReplyBytes = 64u << 10;
inline constexpr std::size_t kUpdatePackageBytes = 1u << 30;

// "Plik <name> jest za duży (ponad N MB)": the failure of a file beyond its limit.
std::string fileTooLargeText(const std::string& name, std::uint64_t maxBytes);

} // namespace wycenix::limits
