#pragma once
// A picture of a level with its counts under it: the level WAD's lines and
// things fitted to the widget (drawn again when it changes size), and
// "Things: N  Lines: N  Sectors: N". A WAD that holds no readable level
// shows why instead of the counts.

#include "wad/LevelPicture.h"

#include <optional>
#include <QWidget>

class QLabel;

namespace winzarv {

class LevelView : public QWidget
{
    Q_OBJECT
public:
    explicit LevelView(QWidget* parent = nullptr);

    // Shows the first level of the WAD file; false (with the reason shown
    // and in *error) when it holds none that can be read.
    bool showLevelFile(const QString& path, QString* error = nullptr);
    void showLevel(const LevelData& level);
    void clear();

    // What the counts line says.
    QString countsText() const;
    // The picture as last drawn (the size of the drawing area).
    const QImage& picture() const { return m_picture; }
    const std::optional<LevelData>& level() const { return m_level; }
    // The area the picture fills, in widget coordinates.
    QRect pictureRect() const;

    QSize sizeHint() const override { return {320, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();

    QLabel* m_counts;
    std::optional<LevelData> m_level;
    QImage m_picture;
};

} // namespace winzarv
