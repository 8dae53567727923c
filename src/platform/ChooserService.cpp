#include "platform/ChooserService.h"

namespace winzarv {

QString ScriptedChooserService::choose(ChooserMode mode, const QString& start,
                                       const QString& pattern)
{
    m_calls.append({mode, start, pattern});
    return m_results.isEmpty() ? start : m_results.takeFirst();
}

} // namespace winzarv
