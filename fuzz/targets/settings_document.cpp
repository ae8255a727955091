// Any settings.json reads into settings; the settings written and read again are the same.
#include "StoredDocuments.h"
#include "wycenix/domain/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = usableDocument(data, size);
    const wycenix::AppSettings read = wycenix::settingsFromDocument(document ? *document : wycenix::Json());
    const wycenix::AppSettings reread =
        wycenix::settingsFromDocument(writtenAndReadBack(wycenix::settingsDocument(read)));
    FUZZ_CHECK(reread == read);
    return 0;
}
