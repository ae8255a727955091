/*
 * Measures one STEP file and prints the result as JSON. The bytes pass through the shared STEP
 * reader to a reading, and from that to an analysis with bounds, volume, area and a stock guess.
 * Each stage can fail, and the first failure ends the run with one line on standard error.
 */
#include "MeasureVerb.h"

#include "Usage.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Limits.h"
#include "wycenix/domain/DocumentText.h"
#include "wycenix/step/StepFailures.h"
#include "wycenix/step/StepReader.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace wycenix::cli {
namespace {

Json guessJson(const StockGuess& guess)
{
    // The keys depend on the shape: a round guess has a diameter, any other a width and a height.
    if (guess.shape == "round")
        return Json{{"shape", guess.shape}, {"length", guess.length}, {"diameter", guess.diameter}};
    return Json{
        {"shape", guess.shape}, {"length", guess.length}, {"width", guess.width}, {"height", guess.height}};
}

Json measurementJson(const StepAnalysis& analysis, const StepReading& reading)
{
    return Json{
        {"bounds", {{"x", analysis.bounds.x}, {"y", analysis.bounds.y}, {"z", analysis.bounds.z}}},
        {"guess", guessJson(analysis.guess)},
        {"volumeCm3", analysis.volumeCm3},
        {"surfaceAreaCm2", analysis.surfaceAreaCm2},
        {"name", reading.name},
        {"solids", reading.solids},
        {"faces", reading.faces},
        {"warnings", reading.warnings},
    };
}

// Returns the exit code as well, so a caller can print and leave in one statement.
int failure(const std::string& text)
{
    std::cerr << text << '\n';
    return 1;
}

} // namespace

int runMeasure(std::span<char* const> arguments)
{
    if (arguments.size() != 1) {
        printUsage(std::cerr);
        return 2;
    }
    const std::filesystem::path file = arguments[0];
    std::error_code error;
    // Checked before reading, so an oversized file is never loaded; one of exactly the limit
    // passes. If the size can't be had, as for a missing file, the run goes on and readFileBytes
    // reports the reason.
    if (const auto size = std::filesystem::file_size(file, error); !error && size > limits::kDrawingBytes)
        return failure(step::kMeasureFailurePrefix +
                       limits::fileTooLargeText(file.filename().string(), limits::kDrawingBytes));
    const auto bytes = readFileBytes(file);
    if (!bytes)
        return failure(step::kMeasureFailurePrefix + bytes.error());
    const auto reading = step::sharedStepReader().read(bytes.value());
    if (!reading)
        return failure(step::kMeasureFailurePrefix + reading.error());
    const auto analysis = readStepAnalysis(reading.value());
    if (!analysis)
        return failure(step::kNoGeometryText);
    std::cout << toDocumentText(measurementJson(*analysis, reading.value())) << '\n';
    return 0;
}

} // namespace wycenix::cli
