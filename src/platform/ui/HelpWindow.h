#pragma once
// The program's help window: a text browser showing the help file (HTML,
// Markdown or plain text), opened at its contents, with links between its
// topics, Back and Contents. It is a window of its own (title, task-bar
// entry), not a child of the main window, and Escape closes it.

#include "platform/DesktopServices.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace winzarv {

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Loads the help file and shows its contents (the "contents" anchor when
    // the file has one, else its beginning). False, with *error set, when
    // the file cannot be read.
    bool openContents(const QString& helpFile, QString* error);
    // Back to the contents of the file loaded last.
    void goToContents();

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QUrl m_file;
    bool m_plainText = false;
};

// The HelpViewer of the window program: one help window, made at the first
// request and brought to the front at each one. It opens whole on the screen
// of the anchor window (the window active at the request when none is
// given), centred over it.
class WidgetHelpViewer : public HelpViewer
{
public:
    explicit WidgetHelpViewer(QWidget* anchor = nullptr) : m_anchor(anchor) {}
    ~WidgetHelpViewer() override;
    WidgetHelpViewer(const WidgetHelpViewer&) = delete;
    WidgetHelpViewer& operator=(const WidgetHelpViewer&) = delete;

    void showContents(const QString& helpFile) override;
    HelpWindow* window() const { return m_window; }

private:
    void place();

    QPointer<QWidget> m_anchor;
    QPointer<HelpWindow> m_window;
};

} // namespace winzarv
