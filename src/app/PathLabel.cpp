#include "app/PathLabel.h"

#include <QKeyEvent>
#include <QPainter>

namespace winzarv {

PathLabel::PathLabel(QWidget* parent) : CaptionLabel(parent)
{
    setAutoFillBackground(true);
    setColours(QColor(128, 128, 128), Qt::white);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &CaptionLabel::captionChanged, this, [this](const QString& path) {
        setToolTip(path.isEmpty() ? QStringLiteral("Double-click to change")
                                  : path + QStringLiteral("\nDouble-click to change"));
        describe(path);
    });
    setToolTip(QStringLiteral("Double-click to change"));
}

void PathLabel::setTitle(const QString& title)
{
    m_title = title;
    describe(caption());
}

void PathLabel::setColours(const QColor& background, const QColor& text)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
}

void PathLabel::describe(const QString& path)
{
    setAccessibleName(m_title + QStringLiteral(": ") +
                      (path.isEmpty() ? QStringLiteral("none") : path));
    setAccessibleDescription(QStringLiteral("Enter or double-click to change"));
}

void PathLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        Q_EMIT activated();
        return;
    }
    CaptionLabel::keyPressEvent(event);
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (hasFocus()) {
        // A dotted frame in the text's colour: it shows on the label's grey.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace winzarv
