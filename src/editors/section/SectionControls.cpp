#include "editors/section/SectionControls.h"

#include "platform/ui/FixedFont.h"
#include "shared/ui/IdentBox.h"

#include <QComboBox>
#include <QKeyEvent>

namespace winzarv {

SectionListWidget::SectionListWidget(const QString& name, QWidget* parent) : QListWidget(parent)
{
    setObjectName(name);
    setFont(FixedPitchFont());
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SectionListWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

ClickablePicture::ClickablePicture(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickablePicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

QPixmap WasteBinPixmap()
{
    return QPixmap(QStringLiteral(":/winzarv/waste-bin.png"));
}

QComboBox* MakeIdentBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    SetUpIdentBox(box);
    box->setFont(FixedPitchFont());
    box->setMaxVisibleItems(16);
    return box;
}

} // namespace winzarv
