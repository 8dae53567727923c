// Saves a picture of the main window with a game directory, or of one of
// its dialogs, for the project's documentation:
// winzarv_screenshot FILE.png [GAMEDIR [main|main-dark|about|author|getdir]]
// (main-dark: the main window in a dark Fusion palette, as a dark theme
// gives it)

#include "../common/TestServices.h"
#include "app/AboutInfo.h"
#include "app/AuthorInfo.h"
#include "app/WinZarv.h"
#include "platform/IniFile.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/ui/GetDir.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

// Sets up settings and directories in a temporary directory, opens one window over them and saves
// its picture under the name in the first argument. The settings are stored before the Settings
// object is made over their file, and the services built from it go to the windows that need them.
// The exit status is 2 without a file name, 1 when the picture cannot be saved and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fusion draws with the colours of the application's palette, which main-dark relies on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 2)
        return 2;
    QTemporaryDir root;
    const QString settingsFile = root.filePath(QStringLiteral("winzarv.ini"));
    QString error;
    winzarv::IniFile::write(settingsFile, QStringLiteral("Settings"), QStringLiteral("Warned"),
                            QStringLiteral("ok"), &error);
    const QString game = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::homePath();
    const QString data = root.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const auto store = [&](const char* section, const char* key, const QString& value) {
        winzarv::IniFile::write(settingsFile, QLatin1String(section), QLatin1String(key), value,
                                &error);
    };
    store("Directory", "Doom", game);
    store("Directory", "Wads", game);
    store("Directory", "Data", data);
    store("Settings", "Target", QDir(data).filePath(QStringLiteral("NEW.WAD")));
    winzarv::Settings settings(settingsFile);
    winzarv::test::TestDesktop desktop(root.path());
    winzarv::Services services = desktop.with(settings, root.path(), root.path());
    const QString what = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("main");
    // Declared after the settings, desktop and services, so the window is destroyed before them.
    std::unique_ptr<QWidget> shown;
    if (what == QLatin1String("about")) {
        shown = std::make_unique<winzarv::AboutInfo>(services);
    } else if (what == QLatin1String("author")) {
        shown = std::make_unique<winzarv::AuthorInfo>();
    } else if (what == QLatin1String("getdir")) {
        // No chooser opens this dialog here, so its file mode and starting path are set by hand.
        auto dialog = std::make_unique<winzarv::GetDir>();
        dialog->IsFile->setChecked(true);
        dialog->Result->setCaption(QDir(game).filePath(QStringLiteral("DOOM2.WAD")));
        // Any other word, a mistyped one included, gives the main window.
        shown = std::move(dialog);
    } else {
        if (what == QLatin1String("main-dark")) {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(53, 53, 53));
            dark.setColor(QPalette::WindowText, Qt::white);
            // Setting a colour without a group covers every group, so the grey for disabled text
            // must come after the white, which would otherwise overwrite it.
            dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
            dark.setColor(QPalette::Base, QColor(42, 42, 42));
            dark.setColor(QPalette::Text, Qt::white);
            dark.setColor(QPalette::Button, QColor(53, 53, 53));
            dark.setColor(QPalette::ButtonText, Qt::white);
            dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
            dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
            dark.setColor(QPalette::HighlightedText, Qt::white);
            QApplication::setPalette(dark);
        }
        auto window = std::make_unique<winzarv::WinZarv>(services);
        window->startUp();
        shown = std::move(window);
    }
    shown->show();
    // There is no exec() here: this call handles the events that showing the window has queued
    // before the picture is taken.
    QApplication::processEvents();
    // grab() renders the widget itself, not the screen, and save() takes the format from the
    // file's suffix.
    return shown->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
