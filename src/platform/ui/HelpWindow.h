#pragma once
// The program's help window: a text browser showing the help file (HTML,
// Markdown or plain text), opened at its contents, with links between its
// topics, Back and Contents.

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
// request and brought to the front at each one.
class WidgetHelpViewer : public HelpViewer
{
public:
    explicit WidgetHelpViewer(QWidget* parent = nullptr) : m_parent(parent) {}
    ~WidgetHelpViewer() override;
    WidgetHelpViewer(const WidgetHelpViewer&) = delete;
    WidgetHelpViewer& operator=(const WidgetHelpViewer&) = delete;

    void showContents(const QString& helpFile) override;
    HelpWindow* window() const { return m_window; }

private:
    QPointer<QWidget> m_parent;
    QPointer<HelpWindow> m_window;
};

} // namespace winzarv
