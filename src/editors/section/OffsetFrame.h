#pragma once
// The insertion-point controls of the sprites and graphics editors: two
// scroll bars (X from 320 at the left end to -320 at the right, Y from -200
// to 200), the labels that show their values, the preset option buttons and
// "Apply".

#include <QGroupBox>
#include <QList>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace winzarv {

class OffsetFrame : public QGroupBox
{
    Q_OBJECT
public:
    OffsetFrame(const QString& title, const QStringList& presets, QWidget* parent);

    // Sets the scroll bars; values beyond their ends are clamped (the row is
    // only changed by Apply).
    void SetOffsets(int x, int y);
    int X() const;
    int Y() const;

    QScrollBar* SetOfsX;
    QScrollBar* SetOfsY;
    QLabel* ShowOfsX;
    QLabel* ShowOfsY;
    QList<QRadioButton*> EOffs;
    QPushButton* CmdApply;

Q_SIGNALS:
    void presetClicked(int index);
};

} // namespace winzarv
