#pragma once

#include <string>
#include <vector>

namespace wycenix::test {

// One page of the printed job cards of the order both job-card suites print: order K3X9Q2ABCD with
// a drawing on A4 landscape (line L7M4P0EFGH), three lines without a drawing and one with a drawing
// on A3 landscape (L5).
struct JobCardPage {
    const char* size; // as pdfinfo gives it, in points
    std::string code; // the card's QR code; "" for a drawing's page
};

// Each drawing first, then its card on a page of the drawing's size (A4 and A3 landscape); the
// cards without a drawing on A4 portrait.
inline std::vector<JobCardPage> expectedJobCardPages()
{
    const std::string prefix = "WXPROD:K3X9Q2ABCD:";
    return {
        {"842 x 595", ""},
        {"842 x 595", prefix + "L7M4P0EFGH"},
        {"595 x 842", prefix + "L2"},
        {"595 x 842", prefix + "L3"},
        {"595 x 842", prefix + "L4"},
        {"1191 x 842", ""},
        {"1191 x 842", prefix + "L5"},
    };
}

} // namespace wycenix::test
