#include "app/PathLabel.h"

#include <QPainter>

namespace winzarv {

PathLabel::PathLabel(QWidget* parent) : CaptionLabel(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(128, 128, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setTextFormat(Qt::PlainText);
    connect(this, &CaptionLabel::captionChanged, this, [this](const QString& path) {
        setToolTip(path.isEmpty() ? QStringLiteral("Double-click to change")
                                  : path + QStringLiteral("\nDouble-click to change"));
    });
    setToolTip(QStringLiteral("Double-click to change"));
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace winzarv
