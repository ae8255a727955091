/*
 * Pins how file names are cut, classified and turned into titles, and how two fixed output names
 * are built from document numbers. The first three tests run tables through one or two pure
 * functions and print the failing name, so a new edge case is one more row.
 */
#include "wycenix/domain/FileNames.h"

#include <gtest/gtest.h>

using namespace wycenix;

// A dot counts only inside the last path segment, after either kind of slash, so "dir.v1/part"
// stays whole while "A-12.rev2.pdf" loses just ".pdf".
TEST(FileNames, BaseNameDropsOnlyTheLastExtension)
{
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"part.step", "part"},
        {"A-12.rev2.pdf", "A-12.rev2"},
        {"noextension", "noextension"},
        {"dir.v1/part", "dir.v1/part"},
        {"dir.v1\\part", "dir.v1\\part"},
        {".pdf", ""},
        {"x.", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(baseName(c.name), c.base) << c.name;
}

TEST(FileNames, DrawingAndStepFilesByExtensionInAnyCase)
{
    const struct {
        const char* name;
        bool drawing;
        bool step;
    } cases[] = {
        {"X.PDF", true, false},     {"x.Stp", true, true},       {"korpus.Step", true, true},
        {"x.dxf", false, false},    {"x.pdf.bak", false, false}, {"pdf", false, false},
        {"Wałek.PDF", true, false}, {"a.step", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDrawingFile(c.name), c.drawing) << c.name;
        EXPECT_EQ(isStepFile(c.name), c.step) << c.name;
    }
}

// One leading number goes only when a separator follows it: "2024_03_plan" gives "03 plan", while
// "12" stays. A name without a drawing extension, such as "rysunek.pdf.bak", is returned
// untouched.
TEST(FileNames, TitlesFromDrawingNames)
{
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"03_korpus-pompy_v2.pdf", "korpus pompy v2"},
        {"01_Wspornik.STEP", "Wspornik"},
        {"Wałek__fi-20.stp", "Wałek fi 20"},
        {"_.pdf", ""},
        {"12_.pdf", ""},
        {"12.pdf", "12"},
        {"-_-płyta-.pdf", "płyta"},
        {"rysunek.pdf.bak", "rysunek.pdf.bak"},
        {"2024_03_plan.PDF", "03 plan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleFromFileName(c.name), c.title) << c.name;
}

TEST(FileNames, ProductionFolderAndPrintedOffer)
{
    EXPECT_EQ(productionFolderPath("ZP-2025-0001"), "_production/ZP-2025-0001");
    EXPECT_EQ(offerDocumentFileName("OF-2025-0007"), "Oferta-OF-2025-0007.pdf");
}
