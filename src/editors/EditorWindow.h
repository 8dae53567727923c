#pragma once
// What every editor window takes from the main window: the section editors
// an EditorContext at their construction; the texture composer the hidden
// input labels (Which, then WorkDirec, then WadInfo, whose setting makes it
// load). The main window shows the window modally. An editor closes only by
// its Done button or the window's close command: Escape does nothing, so that
// no key press reaches the closing question by chance.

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
