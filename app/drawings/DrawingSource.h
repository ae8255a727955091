#pragma once

#include <QByteArray>

namespace wycenix {

// Whether `next` is the source a viewer already shows: the same byte array, or empty again. A
// host hands over a new array for every read of a file, so an equal copy is a new source.
inline bool isSameSource(const QByteArray& next, const QByteArray& shown)
{
    if (next.isEmpty() || shown.isEmpty())
        return next.isEmpty() && shown.isEmpty();
    return next.constData() == shown.constData() && next.size() == shown.size();
}

} // namespace wycenix
