#pragma once

#include "../core/TestHttpServer.h"
#include "wycenix/core/Json.h"

#include <string>

namespace wycenix {

// The AI service's reply carrying `answer` as the model's text.
inline std::string chatReply(const std::string& answer)
{
    return test::jsonReply(Json{{"choices", {{{"message", {{"content", answer}}}}}}}.dump());
}

// An answer naming the catalog's "Stal C45", 7 pieces, one milling step and an unknown service.
inline std::string c45Answer()
{
    return R"({"material_name":"Stal C45","material_shape":"block","length_mm":120,"width_mm":60,
        "height_mm":30,"diameter_mm":null,"quantity":7,"operations":[{"name":"Frezowanie 3-osiowe",
        "setup_time_min":30,"programming_time_min":20,"run_time_min_per_part":12}],
        "external_services":["Kataforeza"],"summary":{"tolerances":"IT7","surface_finish":null,
        "risks":null,"time_rationale":null}})";
}

} // namespace wycenix
