#include "app/WinZarv.h"

#include "app/RunMonitor.h"
#include "editors/EditorWindow.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Twips.h"
#include "shared/services/Services.h"
#include "shared/ui/FileListBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProcess>

namespace winzarv {

WinZarv::WinZarv(Services& services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_tools(services),
      m_instanceLock(services.runDirectory), m_state(services.settings)
{
    setObjectName(QStringLiteral("WinZarv"));
    setWindowTitle(QStringLiteral("Zarvon for Windoze "));
    setWindowIcon(QIcon(QStringLiteral(":/winzarv/winzarv-64.png")));
    UseDialogFont(this);
    createControls();
    createRunMonitor();
    connectControls();
    createCommands();
    arrangeTabOrder();
    applyColours();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

WinZarv::~WinZarv()
{
    if (ZarvonTask) {
        // A tool that is still at work (it may be rewriting a WAD) is left to
        // finish on its own rather than being killed with the window.
        ZarvonTask->disconnect(this);
        ZarvonTask->setParent(nullptr);
        ZarvonTask = nullptr;
        // It goes on writing its reports there.
        if (m_run->ownDirectory)
            m_run->ownDirectory->setAutoRemove(false);
    }
    ExternalTools::SetProgramViewer({});
}

void WinZarv::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
    Q_EMIT unloaded();
}

void WinZarv::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        // The desktop's theme changed.
        applyColours();
        break;
    case QEvent::ActivationChange:
        // Back from another program that may have written WADs.
        if (isActiveWindow())
            ZvnSWad->refresh();
        break;
    default:
        break;
    }
}

bool WinZarv::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ZvnDoom) {
            SetDoomDirectory();
            return true;
        }
        if (watched == ZvnData) {
            SetDataDirectory();
            return true;
        }
        if (watched == ZvnTWad) {
            SetTargetPwad();
            return true;
        }
    }
    if (watched == Sleep0 && event->type() == QEvent::MouseButtonRelease) {
        ShowAuthor();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace winzarv
