#pragma once
// The chooser dialog for a directory or a file. It is driven through three
// controls: IsFile (ticked: file mode) must be set before the Result caption,
// whose change places the lists; Files takes the file pattern. When the
// dialog closes, Result holds the choice (after Okay) or the starting path
// (after Cancel); while it is open, it shows the directory listed.
//
// A path typed or pasted into NewFile goes there on Enter or Okay: a
// directory is listed, a file in an existing directory is chosen. In
// directory mode the box PathBox takes a typed or pasted directory, which
// Enter or Okay chooses. A path may be absolute, start with "~", or be
// relative to the directory listed. A double click on a file chooses it.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace winzarv {

class CaptionLabel;
class DirListBox;
class DriveListBox;
class FileListBox;

class GetDir : public QDialog
{
    Q_OBJECT
public:
    explicit GetDir(QWidget* parent = nullptr);

    // Where the lists stand before Result is set (the lists stay there when
    // the starting path is not an existing file or directory).
    void showDirectory(const QString& directory);
    // True when the dialog was closed with Okay.
    bool chosen() const { return m_chosen; }
    void reject() override;

    QLabel* const SelectFD;
    QLabel* const Info0;
    QLabel* const Info1;
    QLineEdit* const NewFile;
    QLineEdit* const NewDir;
    FileListBox* const Files;
    DirListBox* const Direc;
    DriveListBox* const Driv;
    QPushButton* const CmdOkay;
    QPushButton* const CmdCancel;
    CaptionLabel* const Result;
    QCheckBox* const IsFile;
    QLabel* const PathTitle;
    QLineEdit* const PathBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();
    void connectControls();
    void ResultChange();
    void DrivChange(const QString& drive);
    void FilesPick();
    void CmdOkayClick();
    // The typed text as a path; relative ones from the directory listed.
    QString typedPath(const QString& typed) const;
    // Acts on a typed name that is a path or a sub-directory; false for a
    // plain file name, which Okay joins with the directory.
    bool GoToTypedPath(const QString& typed);
    // Closes the dialog with the result as Result's caption.
    void Choose(const QString& result);
    void CreateDirectory();
    // Directory mode: the directory typed into PathBox is chosen; one that
    // does not exist is said on the path line and the dialog stays.
    void ChooseTypedDirectory();
    void nameControls();

    bool m_chosen = false;
    bool m_resultSet = false; // the caller has set Result
    QString m_start;          // the caption Result was given
};

} // namespace winzarv
