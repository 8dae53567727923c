#pragma once
// The levels that show a texture: a list of the maps (of the data
// directory's level WADs and of the game's WAD) whose lines show it, and the
// picture of the map chosen with those lines marked.

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;

namespace winzarv {

class LevelView;

struct TextureLevel
{
    QString wad;      // the WAD file that holds the map
    QString map;      // its marker
    QList<int> lines; // the linedefs that show the texture
};

class TextureLevels : public QDialog
{
    Q_OBJECT
public:
    TextureLevels(const QString& texture, const QList<TextureLevel>& levels,
                  QWidget* parent = nullptr);

    LevelView* view() const { return m_view; }
    // The number of lines marked in the picture shown.
    int markedLines() const { return m_marked; }

private:
    void showLevel(int row);

    QList<TextureLevel> m_levels;
    QListWidget* m_list = nullptr;
    LevelView* m_view = nullptr;
    QLabel* m_why = nullptr;
    int m_marked = 0;
};

} // namespace winzarv
