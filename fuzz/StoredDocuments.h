#pragma once

#include "FuzzCheck.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/domain/DocumentText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A workspace document's bytes as its store reads them: the object of a usable document, nothing
// for a damaged or empty one (those are never read into a record).
inline std::optional<wycenix::Json> usableDocument(const std::uint8_t* data, std::size_t size)
{
    auto inspection = wycenix::inspectDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(!(inspection.defect && inspection.object));
    return std::move(inspection.object);
}

// What a store writes of a record reads back as a usable document.
inline wycenix::Json writtenAndReadBack(const wycenix::Json& record)
{
    const std::string written = wycenix::toDocumentText(record);
    auto inspection = wycenix::inspectDocument(written);
    FUZZ_CHECK(!inspection.defect);
    FUZZ_CHECK(inspection.object.has_value());
    return std::move(*inspection.object);
}
