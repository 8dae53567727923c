/*
 * Lets the user set an X and a Y offset on two scroll bars whose values are echoed in labels. The
 * bars are the only store of the offsets: SetOffsets writes them, X and Y read them, and the
 * labels follow valueChanged. Presets are only reported by index, and the owner answers with
 * SetOffsets; Apply likewise has no effect inside this class.
 */
#include "editors/section/OffsetFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace winzarv {

namespace {

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The range is symmetric, so a limit of 320 allows -320 to 320. With leftEndHigh the bar is
// mirrored and its highest value lies at the left; the values themselves keep their sign.
QScrollBar* MakeOffsetBar(const QString& name, int limit, bool leftEndHigh, QWidget* parent)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(-limit, limit);
    bar->setInvertedAppearance(leftEndHigh);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setValue(0);
    bar->setMinimumWidth(160);
    return bar;
}

} // namespace

OffsetFrame::OffsetFrame(const QString& title, const QStringList& presets, QWidget* parent)
    : QGroupBox(title, parent), SetOfsX(MakeOffsetBar(QStringLiteral("SetOfsX"), 320, true, this)),
      SetOfsY(MakeOffsetBar(QStringLiteral("SetOfsY"), 200, false, this)),
      ShowOfsX(MakeLabel(QStringLiteral("ShowOfsX"), QStringLiteral("0"), this)),
      ShowOfsY(MakeLabel(QStringLiteral("ShowOfsY"), QStringLiteral("0"), this)),
      CmdApply(new QPushButton(QStringLiteral("Apply"), this))
{
    setObjectName(QStringLiteral("FrameOfs"));
    CmdApply->setObjectName(QStringLiteral("CmdApply"));
    // In a dialog a push button is otherwise auto-default, and Enter could press Apply.
    CmdApply->setAutoDefault(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Info(0)"), QStringLiteral("X="), this), 0, 0);
    layout->addWidget(ShowOfsX, 0, 1);
    layout->addWidget(SetOfsX, 0, 2);
    layout->addWidget(MakeLabel(QStringLiteral("Info(1)"), QStringLiteral("Y="), this), 1, 0);
    layout->addWidget(ShowOfsY, 1, 1);
    layout->addWidget(SetOfsY, 1, 2);
    auto* presetRow = new QHBoxLayout;
    for (int i = 0; i < presets.size(); ++i) {
        auto* option = new QRadioButton(presets.at(i), this);
        option->setObjectName(QStringLiteral("EOffs(%1)").arg(i));
        EOffs.append(option);
        presetRow->addWidget(option);
        // The index is captured by value, so each button reports its own place in presets. The
        // signal clicked is not sent by setChecked, so checking a preset from code announces
        // nothing.
        connect(option, &QRadioButton::clicked, this, [this, i] { Q_EMIT presetClicked(i); });
    }
    presetRow->addWidget(CmdApply);
    layout->addLayout(presetRow, 2, 0, 1, 3);
    layout->setColumnMinimumWidth(1, 32);
    layout->setColumnStretch(2, 1);

    // The labels were created with the text 0 to match the bars' starting value, since no change
    // signal has reached them before this point.
    connect(SetOfsX, &QScrollBar::valueChanged, ShowOfsX,
            [this](int value) { ShowOfsX->setText(QString::number(value)); });
    connect(SetOfsY, &QScrollBar::valueChanged, ShowOfsY,
            [this](int value) { ShowOfsY->setText(QString::number(value)); });
}

// The bars change one after the other, so a slot on the X bar's valueChanged still reads the old
// Y. A value equal to the present one emits nothing.
void OffsetFrame::SetOffsets(int x, int y)
{
    SetOfsX->setValue(x);
    SetOfsY->setValue(y);
}

int OffsetFrame::X() const
{
    return SetOfsX->value();
}

int OffsetFrame::Y() const
{
    return SetOfsY->value();
}

} // namespace winzarv
