#pragma once
// What every editor window offers the main window: the hidden input labels
// of the window contract. The main window sets Which (texture composer only),
// then WorkDirec, then WadInfo, and shows the window modally; setting WadInfo
// makes the editor load. An editor closes only by its Done button or the
// window's close command: Escape, which would reach the closing question
// (whose default drops the edits), does nothing.

#include "platform/ui/CaptionLabel.h"

#include <QColor>
#include <QDialog>
#include <QKeyEvent>
#include <QString>

namespace winzarv {

// The game whose main WAD the main window found: the level names, the
// patches and the palette an editor offers follow it.
enum class GameKind
{
    Unknown,
    Doom,
    Doom2,
    Heretic,
};

// Everything an editor needs of the main window, handed over once when it
// opens.
struct EditorContext
{
    QString dataDirectory;      // the data directory
    QString sectionDirectory;   // its sub-directory of the section, as named on disk
    QString directiveFile;      // the directive file, as named on disk
    int textureList = 1;        // the texture composer: 1 (TEXTURE1) or 2 (TEXTURE2)
    QColor transparent{0, 255, 255}; // the transparent colour of picture files
    GameKind game = GameKind::Unknown;
    QString gameDirectory;      // the game directory (empty when none was found)
};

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
