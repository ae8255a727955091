// Any zlecenie.json that is read gives an order; the order written and read again is the same.
#include "StoredDocuments.h"
#include "wycenix/domain/ProductionOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!usableDocument(data, size))
        return 0;
    const auto read = wycenix::parseProductionOrder(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(read.has_value());
    const auto reread =
        wycenix::parseProductionOrder(wycenix::toDocumentText(writtenAndReadBack(read->toJson())));
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *read);
    return 0;
}
