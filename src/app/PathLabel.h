#pragma once
// A caption label for a path: white on dark grey, the path cut at its left
// end when it is longer than the label, so that the names that tell paths
// apart stay in view. The whole path shows as the tool tip. The label takes
// the focus: Enter or Space there does what a double click does. A screen
// reader reads its title with the path ("Data Directory: /home/me/data").

#include "platform/ui/CaptionLabel.h"

namespace winzarv {

class PathLabel : public CaptionLabel
{
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setColours(const QColor& background, const QColor& text);
    // A directory dragged from a file manager may be dropped on the label.
    void setAcceptsDirectoryDrops(bool accepts);

Q_SIGNALS:
    // Enter or Space while the label has the focus.
    void activated();
    // One existing directory dropped on the label (copied from, never moved).
    void directoryDropped(const QString& directory);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void describe(const QString& path);
    QString hint() const;

    QString m_title;
    bool m_directoryDrops = false;
};

} // namespace winzarv
