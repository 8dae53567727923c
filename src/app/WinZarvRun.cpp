// Running the tool: the command, the poll while it runs, and its reports.

#include "app/ToolReports.h"
#include "app/WinZarv.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "shared/services/Services.h"
#include "shared/ui/FileListBox.h"

#include <QLabel>
#include <QProcess>
#include <QTimer>

namespace winzarv {

ToolOptions WinZarv::toolOptions() const
{
    return {ZarvonProgram, SelectOption, PictureOption, SoundOption, ColorOption, DataDir, DoomDir};
}

void WinZarv::RunZarvon(const ToolOperation& operation)
{
    if (runRefused())
        return;
    ZarvonRun->hide();
    const ToolOptions options = toolOptions();
    LastCommand = ZarvonCommand::text(options, operation);
    QString error;
    QProcess* process = m_services.programs.startTracked(ZarvonCommand::words(options, operation),
                                                         m_services.runDirectory, this, &error);
    if (!process) {
        // The window stays idle: no run, no timer.
        m_services.messages.error(
            QStringLiteral("Cannot start the tool program %1 (%2).").arg(ZarvonProgram, error));
        return;
    }
    ZarvonTask = process;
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
    ToolReports::Scan(m_services, m_tools, end);
}

} // namespace winzarv
