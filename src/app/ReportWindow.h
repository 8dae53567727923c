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

    QString text() const;
    // The marks of the lines, in their order.
    QList<Mark> marks() const;

private:
    void findNext();
    void copy();

    ExternalTools& m_tools;
    QString m_file;
    QLabel* m_summary = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_find = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace winzarv
