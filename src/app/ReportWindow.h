#pragma once
// The program's own report window: a tool run's output and errors (or any
// text file) with error and warning lines marked, a find field, Copy, and
// "Open in text editor". One per main window, not modal, shown again for
// each report.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace winzarv {

class ExternalTools;

class ReportWindow : public QDialog
{
    Q_OBJECT
public:
    // The block state of a marked line.
    enum Mark
    {
        Plain = 0,
        ErrorLine = 1,
        WarningLine = 2
    };

    ReportWindow(ExternalTools& tools, QWidget* parent = nullptr);

    // Shows the lines under the title; `file` holds the same text for
    // "Open in text editor".
    void showReport(const QString& title, const QString& summary, const QStringList& lines,
                    const QString& file);
    // Shows a text file whole; the file's name and path when no title and
    // summary are given.
    void showFile(const QString& file, const QString& title = QString(),
                  const QString& summary = QString());

    // Placed beside the window it reports for, so that the commands stay
    // in reach: it is shown without taking the keyboard from that window.
    void setBesideOwner(bool beside) { m_besideOwner = beside; }

    QString text() const;
    // The marks of the lines, in their order.
    QList<Mark> marks() const;

Q_SIGNALS:
    // The window was closed or hidden where it stood (its frame geometry):
    // the place to show it again, also at the next start.
    void leftAt(const QRect& geometry);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void findNext();
    void copy();

    ExternalTools& m_tools;
    QString m_file;
    bool m_besideOwner = false;
    QLabel* m_summary = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_find = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace winzarv
