#pragma once
// A label whose caption carries a value into a window: every setCaption()
// emits captionChanged, also when the text does not change (start-up and the
// editors' loading rely on that).

#include <QLabel>

namespace winzarv {

class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    QString caption() const { return text(); }
    void setCaption(const QString& caption)
    {
        setText(caption);
        Q_EMIT captionChanged(caption);
    }

Q_SIGNALS:
    void captionChanged(const QString& caption);
};

} // namespace winzarv
