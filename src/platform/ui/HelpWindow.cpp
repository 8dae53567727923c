#include "platform/ui/HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace winzarv {

namespace {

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
        m_browser->clearHistory();
    }
    goToContents();
    return true;
}

void HelpWindow::goToContents()
{
    if (m_file.isEmpty())
        return;
    if (m_browser->source().isValid() &&
        m_browser->source().adjusted(QUrl::RemoveFragment) != m_file)
        m_browser->setSource(m_file);
    m_browser->verticalScrollBar()->setValue(0);
    m_browser->scrollToAnchor(QStringLiteral("contents"));
}

WidgetHelpViewer::~WidgetHelpViewer()
{
    // A window without a parent is ours to delete.
    if (m_window && !m_window->parent())
        delete m_window;
}

void WidgetHelpViewer::showContents(const QString& helpFile)
{
    if (!m_window)
        m_window = new HelpWindow(m_parent);
    QString error;
    if (!m_window->openContents(helpFile, &error))
        m_window->browser()->setPlainText(error);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace winzarv
