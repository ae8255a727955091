// Any oferta.json reads into an offer; the offer written and read again is the same offer.
#include "StoredDocuments.h"
#include "wycenix/domain/OfferParsing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const wycenix::OfferContext context{wycenix::Sources::fixed(1'765'000'000'000), "PLN", 25, "Jan"};
    static const std::vector<std::string> drawings{"rysunek.pdf", "model.step"};
    const wycenix::Offer read =
        wycenix::parseOfferDocument("oferta", usableDocument(data, size), drawings, context);
    const wycenix::Offer reread =
        wycenix::parseOfferDocument("oferta", writtenAndReadBack(read.toJson()), drawings, context);
    FUZZ_CHECK(reread == read);
    return 0;
}
