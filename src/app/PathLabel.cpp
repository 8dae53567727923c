/*
 * Shows a path on a coloured label and turns a key press or a dropped directory into a signal,
 * leaving the change itself to whoever connects. A change of caption sets the tool tip and the
 * accessible name through the connection made in the constructor. The enter, move and drop
 * handlers put the same test to the dragged data, so the drop does not rely on the earlier
 * answers.
 */
#include "app/PathLabel.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace winzarv {

namespace {

// The one local directory a drag carries, or "".
QString DraggedDirectory(const QMimeData* data)
{
    // Two directories at once, a web link or dragged text give "", which the callers take as
    // nothing to accept.
    if (!data || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return QString();
    const QFileInfo directory(data->urls().first().toLocalFile());
    return directory.isDir() ? directory.absoluteFilePath() : QString();
}

} // namespace

PathLabel::PathLabel(QWidget* parent) : CaptionLabel(parent)
{
    // paintEvent draws the text and the focus frame only; the grey behind them is this fill from
    // the palette's Window colour.
    setAutoFillBackground(true);
    setColours(QColor(128, 128, 128), Qt::white);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &CaptionLabel::captionChanged, this, [this](const QString& path) {
        setToolTip(path.isEmpty() ? hint() : path + QLatin1Char('\n') + hint());
        describe(path);
    });
    // No caption has changed yet, so the first tool tip is set by hand.
    setToolTip(hint());
}

QString PathLabel::hint() const
{
    return m_directoryDrops ? QStringLiteral("Double-click to change, or drop a directory here")
                            : QStringLiteral("Double-click to change");
}

void PathLabel::setAcceptsDirectoryDrops(bool accepts)
{
    m_directoryDrops = accepts;
    setAcceptDrops(accepts);
    setToolTip(caption().isEmpty() ? hint() : caption() + QLatin1Char('\n') + hint());
}

void PathLabel::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_directoryDrops && !DraggedDirectory(event->mimeData()).isEmpty()) {
        // Copy replaces the action the source proposed: after a move, a file manager could remove
        // the directory.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PathLabel::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_directoryDrops && !DraggedDirectory(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void PathLabel::dropEvent(QDropEvent* event)
{
    const QString directory = m_directoryDrops ? DraggedDirectory(event->mimeData()) : QString();
    if (directory.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT directoryDropped(directory);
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
    // With Shift, Ctrl or Alt held the key goes to the base class.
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
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 100 by
        // 20 label is framed with 99 by 19.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace winzarv
