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

Q_SIGNALS:
    // Enter or Space while the label has the focus.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void describe(const QString& path);

    QString m_title;
};

} // namespace winzarv
