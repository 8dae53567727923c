#pragma once
// The chooser service of the window program: the GetDir dialog, shown
// modally. A start of "." (or one that names nothing that exists) shows the
// caller's openIn directory when it exists, else the directory last chosen
// in this run (the home directory at first), while Cancel still returns the
// start.

#include "platform/ChooserService.h"

class QWidget;

namespace winzarv {

class DialogChooser : public ChooserService
{
public:
    using ChooserService::choose;
    QString choose(ChooserMode mode, const QString& start, const QString& pattern,
                   const QString& openIn) override;

    const QString& lastDirectory() const { return m_lastDirectory; }

private:
    QString directoryToShow(ChooserMode mode, const QString& start, const QString& openIn) const;

    QString m_lastDirectory;
};

} // namespace winzarv
