/*
 * Closes a screen, cutting its signal ties before closing() runs.
 */
#include "ScreenModel.h"

namespace wycenix {

void ScreenModel::close()
{
    m_open = false;
    for (const QMetaObject::Connection& tie : m_ties)
        disconnect(tie);
    m_ties.clear();
    closing();
}

} // namespace wycenix
