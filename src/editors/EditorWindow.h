#pragma once
// What every editor window takes from the main window: an EditorContext at
// its construction, from which it loads. The main window shows the window
// modally. An editor closes only by
// its Done button or the window's close command: Escape does nothing, so that
// no key press reaches the closing question by chance.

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
    explicit EditorWindow(QWidget* parent = nullptr) : QDialog(parent) {}

    // What the main window handed over at opening.
    virtual const EditorContext& context() const = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace winzarv
