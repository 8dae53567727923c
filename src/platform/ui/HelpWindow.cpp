/*
 * Shows a help file in a text browser window that is kept for later requests. showContents makes
 * the window if needed, has openContents work out the file's format and load it, and places the
 * window only when it was not already visible. goToContents serves both the Contents button and
 * the end of a load, using the URL openContents stored. When the file cannot be read, the error
 * text is shown instead.
 */
#include "platform/ui/HelpWindow.h"

#include <algorithm>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace winzarv {

namespace {

// The suffix decides first, in any letter case; other names are judged by their first bytes, so a
// .txt file that begins like markup is read as HTML. UnknownResource makes openContents show plain
// text.
QTextDocument::ResourceType typeOf(const QString& file, const QByteArray& head)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
        return QTextDocument::MarkdownResource;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
        Qt::mightBeRichText(QString::fromUtf8(head)))
        return QTextDocument::HtmlResource;
    return QTextDocument::UnknownResource;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("WinZarv Help"));
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setOpenExternalLinks(true);

    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("C&lose"));
    connect(contents, &QPushButton::clicked, this, &HelpWindow::goToContents);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(640, 560);
}

bool HelpWindow::openContents(const QString& helpFile, QString* error)
{
    QFile in(helpFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(helpFile, in.errorString());
        return false;
    }
    const QByteArray head = in.read(4096);
    in.close();
    m_file = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    const QTextDocument::ResourceType type = typeOf(helpFile, head);
    m_plainText = type == QTextDocument::UnknownResource;
    if (m_plainText) {
        // Plain text: shown as it is, without links.
        QFile text(helpFile);
        if (text.open(QIODevice::ReadOnly))
            m_browser->setPlainText(QString::fromUtf8(text.readAll()));
        m_browser->clearHistory();
    } else {
        m_browser->setSource(m_file, type);
        // Empties the history so that Back cannot return to a file loaded earlier; the Back button
        // goes off with it through backwardAvailable.
        m_browser->clearHistory();
    }
    goToContents();
    return true;
}

void HelpWindow::goToContents()
{
    if (m_file.isEmpty())
        return;
    // The fragment is dropped so that a topic of the same file (help.html#topic) only needs
    // scrolling, while another file reached by a link makes the help file load again.
    if (m_browser->source().isValid() &&
        m_browser->source().adjusted(QUrl::RemoveFragment) != m_file)
        m_browser->setSource(m_file);
    // Scrolling to an anchor that does not exist moves nothing, so going to the top first covers
    // files without one.
    m_browser->verticalScrollBar()->setValue(0);
    m_browser->scrollToAnchor(QStringLiteral("contents"));
}

WidgetHelpViewer::~WidgetHelpViewer()
{
    // The window has no parent to delete it; the QPointer is null if it is already gone, and
    // deleting null does nothing.
    delete m_window;
}

void WidgetHelpViewer::place()
{
    QWidget* anchor = m_anchor ? m_anchor.data() : QApplication::activeWindow();
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    m_window->setScreen(screen);
    // The frame the window manager adds comes on top of the size; until the
    // window has been shown it is not known, and room is kept for a title.
    m_window->winId();
    QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    if (frame.isEmpty())
        frame = QSize(8, 40);
    // On an 800 x 600 area with the 8 x 40 fallback frame, nine tenths less the frame is 712 x
    // 500, so the window becomes 640 x 500, or 648 x 540 with its frame.
    const QSize size = QSize(640, 560).boundedTo(room.size() * 9 / 10 - frame);
    m_window->resize(size);
    const QSize whole = size + frame;
    QPoint topLeft = (anchor ? anchor->frameGeometry().center() : room.center()) -
                     QPoint(whole.width() / 2, whole.height() / 2);
    // QRect::right() is the last pixel inside, hence the + 1. The framed size is at most nine
    // tenths of the room, so the upper limit stays above the lower one, as std::clamp requires.
    topLeft.setX(std::clamp(topLeft.x(), room.left(), room.right() + 1 - whole.width()));
    topLeft.setY(std::clamp(topLeft.y(), room.top(), room.bottom() + 1 - whole.height()));
    m_window->move(topLeft);
}

void WidgetHelpViewer::showContents(const QString& helpFile)
{
    const bool opening = !m_window || !m_window->isVisible();
    if (!m_window)
        m_window = new HelpWindow;
    QString error;
    if (!m_window->openContents(helpFile, &error))
        m_window->browser()->setPlainText(error);
    if (opening)
        place();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace winzarv
