#pragma once
// What the main window keeps of a tool run beyond its process: its own
// directory for the tool's reports, the progress the tool writes, the
// status line, progress bar and Stop button under the window, and the
// report window.

#include "app/ToolProgress.h"

#include <memory>
#include <QElapsedTimer>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

class QLabel;
class QProgressBar;
class QPushButton;

namespace winzarv {

class ReportWindow;

struct RunMonitor
{
    // A directory of this window's own inside the run directory, so that two
    // windows never read each other's reports; the run directory itself
    // when none can be made.
    std::unique_ptr<QTemporaryDir> ownDirectory;
    // Held while the window lives: a directory whose lock is free was left
    // by a window that ended without removing it, and goes at the next start.
    std::unique_ptr<QLockFile> ownLock;
    QString directory;
    ToolProgress progress;
    QString name; // "Build PWAD NEW.WAD"
    QElapsedTimer time;
    bool stopRequested = false;

    QLabel* status = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* stop = nullptr;
    ReportWindow* reports = nullptr;

    QString progressFile() const { return directory + QStringLiteral("/progress.txt"); }
};

} // namespace winzarv
