#pragma once

#include <QUrl>

namespace wycenix {

// Addresses the opener hands to the system: only http, https, mailto and tel, so that no
// text from a document can start a program or open a local file through a URL.
bool isOpenableUrl(const QUrl& url);

} // namespace wycenix
