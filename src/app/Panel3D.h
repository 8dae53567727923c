#pragma once
// A raised 3-D panel with a caption in a colour of its own, as the main
// window's group panels show the game state, the locks and the target WAD.
// The caption is also the panel's accessible name.

#include <QColor>
#include <QFrame>
#include <QString>

namespace winzarv {

class Panel3D : public QFrame
{
    Q_OBJECT
public:
    // Top: the caption is centred along the top edge; Left: it stands at the
    // left, centred in the height.
    enum class CaptionPlace
    {
        Top,
        Left
    };

    explicit Panel3D(const QString& caption, CaptionPlace place, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);
    // Engraved: drawn with a light and a dark shadow, as on the light grey
    // of the window's own colours.
    bool engraved() const { return m_engraved; }
    void setEngraved(bool engraved);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    CaptionPlace m_place;
    QColor m_captionColor = Qt::black;
    bool m_engraved = true;
};

} // namespace winzarv
