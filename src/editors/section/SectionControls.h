#pragma once
// Controls the section editors share: the section list with its Delete key,
// a picture that reports clicks, the waste bin, and the fixed-pitch font.

#include <QFont>
#include <QLabel>
#include <QListWidget>

class QComboBox;

namespace winzarv {

// A section list: unsorted rows in the fixed-pitch font. The Delete key
// (key code 46) is reported instead of being handled by the list.
class SectionListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit SectionListWidget(const QString& name, QWidget* parent = nullptr);

Q_SIGNALS:
    void deletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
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
