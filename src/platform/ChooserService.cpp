#include "platform/ChooserService.h"

namespace winzarv {

QString ScriptedChooserService::choose(ChooserMode mode, const QString& start,
                                       const QString& pattern, const QString& openIn)
{
    m_calls.append({mode, start, pattern, openIn});
    m_lastChosen = !m_results.isEmpty();
    return m_results.isEmpty() ? start : m_results.takeFirst();
}

} // namespace winzarv
