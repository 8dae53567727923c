#pragma once
// A directory list: the directories from the root down to the current one,
// then the sub-directories of the current one. Activating a line (double
// click or Enter) makes it the current directory. Typing the start of a name
// moves to the next line whose directory name starts so (without regard to
// case), as in a file list.

#include <QElapsedTimer>
#include <QListWidget>

namespace winzarv {

class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The current directory (absolute, without a trailing "/").
    QString path() const { return m_path; }
    // Makes an existing directory current and announces the change; a path
    // that is not a directory leaves the list as it was and returns false.
    // An unreadable directory is shown without sub-directories.
    bool setPath(const QString& path);

    void keyboardSearch(const QString& search) override;

protected:
    // Enter opens the line's directory and goes no further: in a dialog it
    // does not also press the default button.
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    void fill();
    void addLine(const QString& path, const QString& name, int depth, bool open);

    QString m_path;
    QString m_typed; // the letters typed in a row
    QElapsedTimer m_sinceTyped;
};

} // namespace winzarv
