// Running the tool: the command, the poll while it runs with its progress
// and Stop, and the outcome and report when it has ended.

#include "app/ReportWindow.h"
#include "app/RunMonitor.h"
#include "app/ToolReports.h"
#include "app/WinZarv.h"
#include "platform/AtomicFile.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "platform/ui/Twips.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"
#include "shared/ui/FileListBox.h"

#include <climits>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace winzarv {

namespace {

QString Counted(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

// "extract" as the bar says it: "Extracting".
QString PhaseCaption(const QString& phase)
{
    if (phase == QLatin1String("extract"))
        return QStringLiteral("Extracting");
    if (phase == QLatin1String("build"))
        return QStringLiteral("Building");
    return phase;
}

} // namespace

namespace {

// How long Stop waits for the tool to end on SIGTERM before it kills it.
constexpr int StopGraceMs = 5000;

QString LockName(const QString& directory)
{
    return directory + QStringLiteral("/window.lock");
}

// The own directories of windows that ended without removing them (the
// program crashed or was killed). Only directories of the user's own that
// are no links go, with their files; a run directory that is itself a link
// (to a directory others share) is not swept at all.
void RemoveLeftDirectories(const QString& runDirectory)
{
    if (QFileInfo(runDirectory).isSymLink())
        return;
    const QDir run(runDirectory);
    for (const QString& name :
         run.entryList({QStringLiteral("window-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString directory = run.filePath(name);
        if (!IsOwnDirectory(directory))
            continue;
        QLockFile lock(LockName(directory));
        // Only a lock whose process has gone is free; age does not count.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        RemoveOwnDirectory(directory);
    }
}

} // namespace

void WinZarv::createRunMonitor()
{
    m_run = std::make_unique<RunMonitor>();
    createRunDirectory();
    createStatusBar();
    // The editors opened from this window show their text files there too.
    m_tools.setOwnViewer([this](const QString& file) { showTextFile(file); });
    ExternalTools::SetProgramViewer([this](const QString& file) { showTextFile(file); });
}

// A directory of the window's own for the tool's reports, locked while the
// window lives; the ones that ended windows left behind are removed first.
void WinZarv::createRunDirectory()
{
    RemoveLeftDirectories(m_services.runDirectory);
    m_run->ownDirectory = std::make_unique<QTemporaryDir>(
        PathJoin(m_services.runDirectory, QStringLiteral("window-XXXXXX")));
    m_run->directory =
        m_run->ownDirectory->isValid() ? m_run->ownDirectory->path() : m_services.runDirectory;
    if (m_run->ownDirectory->isValid()) {
        m_run->ownLock = std::make_unique<QLockFile>(LockName(m_run->directory));
        m_run->ownLock->setStaleLockTime(0);
        m_run->ownLock->tryLock(0);
    }
}

// Under the window: the outcome of the last run, and while one runs its
// progress and Stop.
void WinZarv::createStatusBar()
{
    m_run->status = new QLabel(this);
    m_run->status->setObjectName(QStringLiteral("RunStatus"));
    m_run->status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_run->status->setAccessibleName(QStringLiteral("Outcome of the last run"));
    m_run->bar = new QProgressBar(this);
    m_run->bar->setObjectName(QStringLiteral("RunProgress"));
    m_run->bar->setFixedWidth(Twips(3300));
    m_run->bar->setAccessibleName(QStringLiteral("Progress of the run"));
    m_run->bar->hide();
    m_run->stop = new QPushButton(QStringLiteral("Stop"), this);
    m_run->stop->setObjectName(QStringLiteral("CmdStop"));
    m_run->stop->setToolTip(QStringLiteral("End the running tool; the old target is left whole"));
    m_run->stop->hide();
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_run->status, 1);
    statusBar()->addPermanentWidget(m_run->bar);
    statusBar()->addPermanentWidget(m_run->stop);
    connect(m_run->stop, &QPushButton::clicked, this, &WinZarv::StopZarvon);
}

QString WinZarv::toolDirectory() const
{
    return m_run->directory;
}

ToolOptions WinZarv::toolOptions() const
{
    return {m_state.zarvonProgram(),          m_state.selectOption(),
            m_state.option(Choice::Picture),  m_state.option(Choice::Sound),
            m_state.colourOption(),           m_state.option(Choice::Engine),
            DataDir,                          DoomDir,
            m_run->progressFile()};
}

void WinZarv::RunZarvon(const ToolOperation& operation)
{
    if (runRefused())
        return;
    ZarvonRun->hide();
    followPlayEngine();
    const ToolOptions options = toolOptions();
    LastCommand = ZarvonCommand::text(options, operation);
    m_run->progress.start(options.progressFile);
    QString error;
    QProcess* process = m_services.programs.startTracked(ZarvonCommand::words(options, operation),
                                                         m_run->directory, this, &error);
    if (!process) {
        // The window stays idle: no run, no timer.
        m_services.messages.error(
            QStringLiteral("Cannot start the tool program %1 (%2).")
                .arg(m_state.zarvonProgram(), error));
        return;
    }
    ZarvonTask = process;
    showRunning(operation.name);
}

// A run has started: its status, the busy bar and Stop, and the poll.
void WinZarv::showRunning(const QString& name)
{
    m_run->name = name;
    m_run->stopRequested = false;
    m_run->time.start();
    m_run->status->setText(QStringLiteral("%1: running").arg(m_run->name));
    m_run->bar->setRange(0, 0);
    m_run->bar->setFormat(QString());
    m_run->bar->show();
    m_run->stop->setEnabled(true);
    m_run->stop->show();
    ZarvonTime->setInterval(250);
    ZarvonTime->start();
}

void WinZarv::ZarvonTimeTick()
{
    if (!ZarvonTask || ZarvonTask->state() == QProcess::NotRunning) {
        ZarvonTime->stop();
        ScanToolReports();
        // The tool may have written a WAD into the listed directory.
        ZvnSWad->refresh();
        return;
    }
    ZarvonRun->setHidden(!ZarvonRun->isHidden());
    showProgress();
}

void WinZarv::showProgress()
{
    ToolProgress& progress = m_run->progress;
    progress.read();
    if (progress.total() <= 0)
        return; // the bar stays busy
    // The bar counts in int; a WAD's directory always fits.
    m_run->bar->setRange(0, static_cast<int>(std::min<qint64>(progress.total(), INT_MAX)));
    m_run->bar->setValue(static_cast<int>(std::min<qint64>(progress.done(), INT_MAX)));
    m_run->bar->setFormat(PhaseCaption(progress.phase()) + QStringLiteral(" %v of %m"));
}

void WinZarv::StopZarvon()
{
    if (!ZarvonTask || ZarvonTask->state() == QProcess::NotRunning)
        return;
    // SIGTERM: the tool ends as it would at a failed write, and a WAD it was
    // writing is never put in the place of the old one.
    m_run->stopRequested = true;
    m_run->stop->setEnabled(false);
    m_run->status->setText(QStringLiteral("%1: stopping").arg(m_run->name));
    ZarvonTask->terminate();
    // A tool that ignores SIGTERM is killed after the grace time; its
    // temporary file never took the place of the old target, which stays
    // whole. The timer goes with the process once the run has ended.
    QProcess* process = ZarvonTask;
    QTimer::singleShot(StopGraceMs, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void WinZarv::ScanToolReports()
{
    ZarvonRun->hide();
    ToolEnd end;
    if (ZarvonTask) {
        end.crashed = ZarvonTask->exitStatus() == QProcess::CrashExit;
        end.exitCode = end.crashed ? 0 : ZarvonTask->exitCode();
        ZarvonTask->deleteLater();
    }
    ZarvonTask = nullptr;
    m_run->bar->hide();
    m_run->stop->hide();
    m_run->progress.read();
    // A run the user stopped has ended as asked: no box says it failed.
    const ToolEnd scanned = m_run->stopRequested ? ToolEnd() : end;
    const ToolReport report = ToolReports::Scan(m_services, m_run->directory, scanned);
    showOutcome(report);
    showReport(report);
}

void WinZarv::showOutcome(const ToolReport& report)
{
    QStringList parts;
    QString result = m_run->stopRequested ? QStringLiteral("stopped")
                     : report.failed()    ? QStringLiteral("failed")
                                          : QStringLiteral("done");
    if (!m_run->stopRequested && !report.failed() && m_run->progress.written() >= 0)
        parts << Counted(m_run->progress.written(), "entry written", "entries written");
    parts << Counted(report.errors, "fault", "faults")
          << Counted(report.warnings, "warning", "warnings");
    parts << QString::number(static_cast<double>(m_run->time.elapsed()) / 1000.0, 'f', 1) +
                 QStringLiteral(" s");
    m_run->status->setText(
        QStringLiteral("%1: %2, %3").arg(m_run->name, result, parts.join(QStringLiteral(", "))));
}

void WinZarv::showReport(const ToolReport& report)
{
    if (report.isEmpty())
        return;
    // The text editor may read its file after this returns: it gets a copy
    // that the next run's scan does not delete.
    const QString copy = PathJoin(m_run->directory, ToolReports::outputCopyName());
    QString error;
    if (!AtomicFile::write(copy, report.text(), &error)) {
        m_services.messages.error(error);
        return;
    }
    // An outside editor gets the output as before; errors alone were shown
    // in their boxes and are shown again, marked, in the window's own.
    if (!report.output.isEmpty()) {
        m_tools.RunEditText(copy);
        return;
    }
    showTextFile(copy);
}

namespace {

// The room a report needs beside the window, at the least.
constexpr int ReportMinimumWidth = 320;

QRect ParsePlace(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return QRect();
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return QRect();
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// Beside `owner` on the screen: to its right, else to its left, else under
// it, as wide as the room (at most 640) and as high as the owner.
QRect PlaceBeside(const QRect& owner, const QRect& screen)
{
    const int height = std::max(owner.height(), 300);
    const int right = screen.right() - owner.right();
    const int left = owner.left() - screen.left();
    const int below = screen.bottom() - owner.bottom();
    // The report's own frame takes a few pixels beyond the place given.
    const int gap = 8;
    if (right - gap >= ReportMinimumWidth)
        return QRect(owner.right() + gap, owner.top(), std::min(right - gap, 640), height);
    if (left - gap >= ReportMinimumWidth) {
        const int width = std::min(left - gap, 640);
        return QRect(owner.left() - gap - width, owner.top(), width, height);
    }
    if (below - gap >= 200)
        return QRect(owner.left(), owner.bottom() + gap, owner.width(), std::min(below - gap, 420));
    // No room: at the screen's right edge, covering as little as it can.
    return QRect(screen.right() - ReportMinimumWidth + 1, owner.top(), ReportMinimumWidth, height);
}

} // namespace

// The window's own report window, beside it where the user left it last
// (kept in the settings), else where there is room beside the window.
void WinZarv::createReportWindow()
{
    m_run->reports = new ReportWindow(m_tools, this);
    m_run->reports->setBesideOwner(true);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const QRect remembered = ParsePlace(
        m_services.settings.GetIni(QStringLiteral("Settings"), QStringLiteral("ReportPlace")));
    const QRect place = remembered.isValid() && (screen.isNull() || screen.intersects(remembered))
                            ? remembered
                            : PlaceBeside(frameGeometry(), screen);
    m_run->reports->setGeometry(place);
    connect(m_run->reports, &ReportWindow::leftAt, this, [this](const QRect& geometry) {
        store(QStringLiteral("Settings"), QStringLiteral("ReportPlace"),
              QStringLiteral("%1 %2 %3 %4")
                  .arg(geometry.x())
                  .arg(geometry.y())
                  .arg(geometry.width())
                  .arg(geometry.height()));
    });
}

void WinZarv::showTextFile(const QString& file)
{
    // An editor's file, while the editor holds the program modal: a viewer
    // of its own, over the editor, that goes when it is closed.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_run->reports) {
        auto* viewer = new ReportWindow(m_tools, modal);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->showFile(file);
        return;
    }
    if (!m_run->reports)
        createReportWindow();
    if (file == PathJoin(m_run->directory, ToolReports::outputCopyName()))
        m_run->reports->showFile(file, QStringLiteral("Report of ") + m_run->name,
                                 m_run->status->text());
    else
        m_run->reports->showFile(file);
}

} // namespace winzarv
