#pragma once

#include <span>

namespace wycenix::cli {

// wycenix-cli check-update: asks the update manifest of the installation; prints
// {available, currentVersion, version, notes, date, url}, or {available: false, configured: false}
// when the installation names no manifest (nothing is sent then).
int runCheckUpdate(std::span<char* const> arguments);

// wycenix-cli download-update <folder>: downloads and verifies the offered package into the
// folder; prints {available, version, file}. On failure the folder is left as it was.
int runDownloadUpdate(std::span<char* const> arguments);

// wycenix-cli verify-update <file> <signature-file>: checks a package against its minisign
// signature with the installation's key; prints {valid, keyId, trustedComment}.
int runVerifyUpdate(std::span<char* const> arguments);

} // namespace wycenix::cli
