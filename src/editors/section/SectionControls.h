#pragma once
// Controls the section editors share: the section list with its Delete key,
// a picture that reports clicks, the waste bin, and the fixed-pitch font.

#include <QFont>
#include <QLabel>
#include <QListView>

class QComboBox;

namespace winzarv {

// A section list: a view of the section's entries, in file order, in the
// fixed-pitch font, one row selected at a time. The Delete key (key code 46)
// is reported instead of being handled by the list, and so are files
// dropped on it from a file manager.
class SectionListView : public QListView
{
    Q_OBJECT
public:
    explicit SectionListView(const QString& name, QWidget* parent = nullptr);

    // The row of the section model (through a filter, for the sounds
    // editor's lists) that is selected, or -1.
    int selectedEntryRow() const;
    // Selects the model's row (none for -1 or a row this list does not show).
    void selectEntryRow(int row);
    int entryRowOf(const QModelIndex& index) const;
    // The list's own row of a model row (-1 when it does not show it), and
    // the selection of the list's own row (none when there is no such row).
    int shownRowOf(int entryRow) const;
    void selectShownRow(int row);

Q_SIGNALS:
    void deletePressed();
    // Local files dropped on the row of the model's `entryRow`, or on no
    // row (-1).
    void filesDropped(const QStringList& paths, int entryRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A picture (a label) that reports clicks and double clicks.
class ClickablePicture : public QLabel
{
    Q_OBJECT
public:
    explicit ClickablePicture(const QString& name, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The waste-bin picture of CmdForget (resources/waste-bin.png, drawn by
// resources/tools/DrawIcons.cpp).
QPixmap WasteBinPixmap();

// An editable identification box named `name`, in the section font.
QComboBox* MakeIdentBox(const QString& name, QWidget* parent);

} // namespace winzarv
