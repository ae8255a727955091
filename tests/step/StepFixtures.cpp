/*
 * Supplies the STEP reader tests with input bytes and options. Intact models are read from the
 * fixture folder, the damaged one is derived from such a model in memory, and the triangle-only
 * one is a literal. The functions keep no state, so tests can call them in any order.
 */
#include "StepFixtures.h"

#include "../core/TemporaryFolder.h"

#include <regex>

namespace wycenix::test {

std::string fixtureBytes(const std::string& name)
{
    return readFile(std::filesystem::path(WYCENIX_FIXTURES_DIR) / name);
}

step::StepReaderOptions helperOptions(std::optional<std::filesystem::path> cacheFolder)
{
    step::StepReaderOptions options;
    options.helperPath = WYCENIX_STEP_HELPER_PATH;
    // An empty optional stays empty here, which leaves the reader without a cache.
    options.cacheFolder = std::move(cacheFolder);
    return options;
}

std::string rodWithUnresolvedReference()
{
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    // Turns the first match, such as ADVANCED_FACE('top',(#12, into ADVANCED_FACE('',(#999999.
    // Replacing only one keeps the error count at 1, which the test expects. Without a match the
    // rod comes back intact and would read successfully.
    return std::regex_replace(rod, std::regex(R"(ADVANCED_FACE\('[^']*',\(#\d+)"),
                              "ADVANCED_FACE('',(#999999", std::regex_constants::format_first_only);
}

// External linkage comes from the header's extern declaration, as a const pointer would otherwise
// be local to this file. Triangle indices in #14 count from 1: (1,3,2) is the side at z = 0, wound
// to face outwards.
const char* const kTessellatedOnlyModel =
    "ISO-10303-21;\n"
    "HEADER;\n"
    "FILE_DESCRIPTION(('tessellated'),'2;1');\n"
    "FILE_NAME('tess','2024-01-01T00:00:00',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'));\n"
    "ENDSEC;\n"
    "DATA;\n"
    "#1=APPLICATION_CONTEXT('managed model based 3d engineering');\n"
    "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
    "#3=PRODUCT('tri','tri','',(#2));\n"
    "#4=PRODUCT_DEFINITION_FORMATION('','',#3);\n"
    "#5=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
    "#6=PRODUCT_DEFINITION('design','',#4,#5);\n"
    "#7=PRODUCT_DEFINITION_SHAPE('','',#6);\n"
    "#8=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
    "#9=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"
    "#10=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());\n"
    "#11=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#8,'distance_accuracy_value','');\n"
    "#12=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#11))GLOBAL_UNIT_ASSIGNED_"
    "CONTEXT((#8,#9,#10))REPRESENTATION_CONTEXT('',''));\n"
    "#13=COORDINATES_LIST('',3,((0.,0.,0.),(10.,0.,0.),(0.,10.,0.),(0.,0.,10.)));\n"
    "#14=TRIANGULATED_FACE('',#13,0,(),$,(1,2,3,4),((1,3,2),(1,2,4),(2,3,4),(1,4,3)));\n"
    "#15=TESSELLATED_SHELL('',(#14),$);\n"
    "#16=TESSELLATED_SHAPE_REPRESENTATION('',(#15),#12);\n"
    "#17=SHAPE_DEFINITION_REPRESENTATION(#7,#16);\n"
    "ENDSEC;\n"
    "END-ISO-10303-21;\n";

} // namespace wycenix::test
