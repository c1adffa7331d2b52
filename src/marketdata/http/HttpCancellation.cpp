/*
 * Cancels once; cancelled is emitted only on the first call.
 */
#include "HttpCancellation.h"

void HttpCancellation::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}
