#pragma once

#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"

#include <string>
#include <vector>

namespace wycenix {

// One component per drawing base name of `fileNames`, in the Polish order of the base names: a PDF and a STEP
// file of the same base name make one component (the PDF as `pdf`, the STEP file as `stepFile`); a STEP file
// alone makes a STEP-only component. A component already priced for the PDF (or, failing that, for
// the STEP file) keeps all its data; components whose files are all gone are dropped. Names that are
// not drawings are ignored.
std::vector<OfferComponent> reconcileComponents(std::vector<OfferComponent> components,
                                                const std::vector<std::string>& fileNames,
                                                const OfferContext& context);

// The offer with its components reconciled with the drawing files of its folder. The printed offer
// ("Oferta-" + number + ".pdf") lies in the same folder and is passed over: it is no drawing of a part.
Offer withReconciledComponents(Offer offer, const std::vector<std::string>& fileNames,
                               const OfferContext& context);

} // namespace wycenix
