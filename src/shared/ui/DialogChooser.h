#pragma once
// The chooser service of the window program: the GetDir dialog, shown
// modally, its lists where directoryShown says: a start of "." (or one that
// names nothing that exists) shows openIn, which AskFile and AskDirectory
// make the directory last chosen in this run, or the home directory; Cancel
// still returns the start.

#include "platform/ChooserService.h"

class QWidget;

namespace winzarv {

class DialogChooser : public ChooserService
{
public:
    using ChooserService::choose;
    QString choose(ChooserMode mode, const QString& start, const QString& pattern,
                   const QString& openIn) override;
};

} // namespace winzarv
