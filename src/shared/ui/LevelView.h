#pragma once
// A picture of a level with its counts under it: the level WAD's lines and
// things fitted to the widget, and "Things: N  Lines: N  Sectors: N". A WAD
// that holds no readable level shows why instead of the counts.
//
// The level is read and drawn on the thread pool, so that the window keeps
// answering while a big map is drawn; a newer level (or size) supersedes the
// work under way, whose result is dropped. A new size draws again from the
// level as read (the file is not read again); until that picture is ready,
// the last one is shown scaled.

#include "wad/LevelPicture.h"

#include <atomic>
#include <memory>
#include <optional>
#include <QWidget>

class QLabel;

namespace winzarv {

class LevelView : public QWidget
{
    Q_OBJECT
public:
    explicit LevelView(QWidget* parent = nullptr);
    ~LevelView() override;

    // Starts showing the first level of the WAD file; the picture and its
    // counts, or the reason it holds none, are in place at levelShown().
    void showLevelFile(const QString& path);
    void showLevel(const LevelData& level);
    void clear();

    // True from a show until its picture is in place.
    bool busy() const { return m_busy; }
    // What the counts line says.
    QString countsText() const;
    // The picture as last drawn (the size of the drawing area once drawn).
    const QImage& picture() const { return m_picture; }
    const std::optional<LevelData>& level() const { return m_level; }
    // The area the picture fills, in widget coordinates.
    QRect pictureRect() const;

    QSize sizeHint() const override { return {320, 260}; }

Q_SIGNALS:
    // A shown level's picture and counts (or why none) are in place.
    void levelShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Drawn;
    // Reads (when path is given) and draws on the pool; what it finds
    // replaces the view's level and picture unless a newer start came.
    void start(const QString& path, const std::optional<LevelData>& level);
    void take(const Drawn& drawn);
    // The size the picture is drawn at.
    QSize drawnSize() const;

    QLabel* m_counts;
    std::optional<LevelData> m_level;
    QRectF m_bounds;
    QImage m_picture;
    bool m_busy = false;
    // The number of the latest start; work of an older number stops.
    std::shared_ptr<std::atomic<quint64>> m_latest;
};

} // namespace winzarv
