#pragma once
// What every editor window offers the main window: the hidden input labels
// of the window contract. The main window sets Which (texture composer only),
// then WorkDirec, then WadInfo, and shows the window modally; setting WadInfo
// makes the editor load. An editor closes only by its Done button or the
// window's close command: Escape, which would reach the closing question
// (whose default drops the edits), does nothing.

#include "platform/ui/CaptionLabel.h"

#include <QDialog>
#include <QKeyEvent>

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

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

public:
    CaptionLabel* const WorkDirec;
    CaptionLabel* const WadInfo;
    CaptionLabel* const Which;
};

} // namespace winzarv
