#pragma once
// A caption label for a path: white on dark grey, the path cut at its left
// end when it is longer than the label, so that the names that tell paths
// apart stay in view. The whole path shows as the tool tip.

#include "platform/ui/CaptionLabel.h"

namespace winzarv {

class PathLabel : public CaptionLabel
{
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace winzarv
