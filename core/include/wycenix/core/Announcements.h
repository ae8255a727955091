#pragma once

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/InstallationSettings.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

namespace wycenix {

// The maker's active Polish announcements from the configuration service, newest first, as a
// JSON list of records with exactly the keys id, message, level, created_at, dismissible,
// button_text, button_url and lang. Without a configuration service address nothing is sent and
// the list is empty. Every key but button_text and button_url (null when absent) must be in each
// record with its type; one record that breaks this fails the whole reply. The configuration
// service key goes only into the request's headers.
Result<Json> fetchAnnouncements(const InstallationSettings& installation, const RequestControl& control);

} // namespace wycenix
