#pragma once
// A file list: the files of one directory that match a pattern ("*.wad",
// several separated by ";"), matched without regard to case. The Delete key
// is announced, not acted on: the window owning the list asks the user.
// The list follows its directory: a file made, renamed or removed there by
// the tool or any other program shows at once. With file drops accepted,
// files dragged from a file manager that match the pattern are announced
// when dropped (the list itself does not change).

#include <QListWidget>
#include <QUrl>

class QFileSystemWatcher;
class QTimer;

namespace winzarv {

class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows the files of an existing directory and announces the change;
    // anything else leaves the list as it was and returns false.
    bool setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // The name of the selected file, empty when none is selected.
    QString fileName() const;
    // Selects the file of that name (compared without regard to case).
    void setFileName(const QString& name);
    // Reads the directory again; nothing changes when the files are the same.
    void refresh();
    void setAcceptsFileDrops(bool accept);
    // The existing local files among the URLs whose names match the pattern.
    QStringList matchingFiles(const QList<QUrl>& urls) const;

Q_SIGNALS:
    void pathChanged(const QString& path);
    void patternChanged(const QString& pattern);
    // The user pressed Delete in the list.
    void deletePressed();
    // Files that match the pattern were dropped on the list.
    void filesDropped(const QStringList& files);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void watch(const QString& path);

    QFileSystemWatcher* m_watcher;
    QTimer* m_changed;
    QString m_path;
    QString m_pattern = QStringLiteral("*");
    bool m_acceptsDrops = false;
};

} // namespace winzarv
