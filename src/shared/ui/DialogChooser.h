#pragma once
// The chooser service of the window program: the GetDir dialog, shown
// modally. A start of "." shows the directory last chosen in this run (the
// home directory at first), while Cancel still returns ".".

#include "platform/ChooserService.h"

class QWidget;

namespace winzarv {

class DialogChooser : public ChooserService
{
public:
    QString choose(ChooserMode mode, const QString& start, const QString& pattern) override;

    const QString& lastDirectory() const { return m_lastDirectory; }

private:
    QString directoryToShow(ChooserMode mode, const QString& start) const;

    QString m_lastDirectory;
};

} // namespace winzarv
