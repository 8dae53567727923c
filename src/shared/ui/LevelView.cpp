/*
 * Reads and draws a level on a pool thread, then paints the finished picture in the GUI thread.
 * start() gives every run a new number from the shared counter m_latest; the worker stops once the
 * counter has moved on, and the finished handler checks again before take() stores the result.
 * take() and resizeEvent() call start() again when the picture no longer fits the widget.
 */
#include "shared/ui/LevelView.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>

namespace winzarv {

// What one run hands from the worker to take(); error is shown in place of the counts when level
// is empty.
struct LevelView::Drawn
{
    std::optional<LevelData> level;
    QRectF bounds;
    QImage picture;
    QString error;
};

LevelView::LevelView(QWidget* parent)
    : QWidget(parent), m_counts(new QLabel(this)),
      m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    setObjectName(QStringLiteral("LevelView"));
    m_counts->setObjectName(QStringLiteral("LevelCounts"));
    setToolTip(
        QStringLiteral("The selected level: walls white, two-sided lines grey, things green"));
}

LevelView::~LevelView()
{
    // Work under way stops at its next batch; its result has no receiver.
    ++*m_latest;
}

void LevelView::showLevelFile(const QString& path)
{
    m_level.reset();
    m_picture = QImage();
    m_counts->clear();
    update();
    start(path, std::nullopt);
}

void LevelView::showLevel(const LevelData& level)
{
    m_level.reset();
    m_picture = QImage();
    m_counts->clear();
    update();
    start(QString(), level);
}

// The raised number makes a run under way drop its result, so take() will not come for it and
// m_busy is reset here.
void LevelView::clear()
{
    ++*m_latest;
    m_busy = false;
    m_level.reset();
    m_picture = QImage();
    m_counts->clear();
    update();
}

// The show methods reset m_level first, so only a redraw from take() or resizeEvent() finds it set
// and reuses m_bounds.
void LevelView::start(const QString& path, const std::optional<LevelData>& level)
{
    const quint64 number = ++*m_latest;
    m_busy = true;
    const QSize size = drawnSize();
    // A level drawn again at a new size keeps the bounds found before.
    const std::optional<QRectF> knownBounds =
        level && m_level ? std::optional<QRectF>(m_bounds) : std::nullopt;
    auto promise = std::make_shared<QPromise<Drawn>>();
    auto* watcher = new QFutureWatcher<Drawn>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        // A run can be overtaken after the worker's last check, or finish without a result;
        // neither may reach take().
        if (number == *m_latest && watcher->future().resultCount() > 0)
            take(watcher->future().result());
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The worker shares the counter and copies the rest, so it never touches the view, which may
    // be gone before it ends.
    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    QThreadPool::globalInstance()->start([promise, latest, number, path, level, size, knownBounds] {
        const auto superseded = [&] { return latest->load() != number; };
        Drawn drawn;
        drawn.level = level;
        if (!path.isEmpty())
            drawn.level = ReadLevelFile(path, &drawn.error);
        if (drawn.level && !superseded()) {
            drawn.bounds = knownBounds ? *knownBounds : drawn.level->bounds();
            drawn.picture = DrawLevel(*drawn.level, drawn.bounds, size, LevelColours(), superseded);
        }
        // A stopped drawing may be incomplete and is not handed over, but finish() must still
        // come: the handler that deletes the watcher waits for it.
        if (!superseded())
            promise->addResult(std::move(drawn));
        promise->finish();
    });
}

void LevelView::take(const Drawn& drawn)
{
    m_busy = false;
    m_level = drawn.level;
    m_bounds = drawn.bounds;
    m_picture = drawn.picture;
    m_counts->setText(m_level ? LevelCountsText(*m_level) : drawn.error);
    update();
    // The view changed size while the picture was drawn: drawn again.
    if (m_level && m_picture.size() != drawnSize())
        start(QString(), m_level);
    else
        Q_EMIT levelShown();
}

QString LevelView::countsText() const
{
    return m_counts->text();
}

// With a text height of 16 the line takes 20 pixels, so a widget 260 high leaves 240 rows for the
// picture.
QRect LevelView::pictureRect() const
{
    // The counts line takes the bottom of the widget.
    const int line = m_counts->fontMetrics().height() + 4;
    return QRect(0, 0, width(), qMax(1, height() - line));
}

QSize LevelView::drawnSize() const
{
    // A picture has one pixel at least, also in a view of no width.
    return pictureRect().size().expandedTo(QSize(1, 1));
}

void LevelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = pictureRect();
    if (m_picture.isNull())
        painter.fillRect(area, Qt::black);
    else if (m_picture.size() == area.size())
        painter.drawImage(area.topLeft(), m_picture);
    else
        painter.drawImage(area, m_picture); // the last picture, until the new one is drawn
}

void LevelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect area = pictureRect();
    m_counts->setGeometry(0, area.bottom() + 1, width(), height() - area.height());
    if (m_level && m_picture.size() != drawnSize())
        start(QString(), m_level);
}

} // namespace winzarv
