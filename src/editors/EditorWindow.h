#pragma once
// What every editor window offers the main window: the hidden input labels
// of the window contract. The main window sets Which (texture composer only),
// then WorkDirec, then WadInfo, and shows the window modally; setting WadInfo
// makes the editor load.

#include "platform/ui/CaptionLabel.h"

#include <QDialog>

namespace winzarv {

class EditorWindow : public QDialog
{
public:
    explicit EditorWindow(QWidget* parent = nullptr)
        : QDialog(parent), WorkDirec(new CaptionLabel(this)), WadInfo(new CaptionLabel(this)),
          Which(new CaptionLabel(QStringLiteral("0"), this))
    {
        WorkDirec->setObjectName(QStringLiteral("WorkDirec"));
        WadInfo->setObjectName(QStringLiteral("WadInfo"));
        Which->setObjectName(QStringLiteral("Which"));
        WorkDirec->hide();
        WadInfo->hide();
        Which->hide();
    }

    CaptionLabel* const WorkDirec;
    CaptionLabel* const WadInfo;
    CaptionLabel* const Which;
};

} // namespace winzarv
