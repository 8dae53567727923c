/*
 * Loads a bitmap file into a QLabel and reports the shown size in device pixels. `current` ends up
 * either naming the file on show or empty, so it follows the label's pixmap, and both functions
 * pass over a widget that is not a label.
 */
#include "shared/ui/PictureBox.h"

#include "platform/FileOps.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace winzarv {

void ShowPicture(QWidget* picture, QString& current, const QString& file, QString* error)
{
    auto* label = qobject_cast<QLabel*>(picture);
    if (!label)
        return;
    const QString path = file.isEmpty() ? QString() : ExistingPath(file);
    if (path.isEmpty() || !FileExists(path)) {
        current.clear();
        label->setPixmap(QPixmap());
        return;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        current.clear();
        label->setPixmap(QPixmap());
        if (error)
            *error = QStringLiteral("Cannot show %1: %2").arg(path, reader.errorString());
        return;
    }
    // Set only once the image has been read, and to the name as given, not to the resolved path.
    current = file;
    QPixmap pixmap = QPixmap::fromImage(image);
    // One image pixel to one device pixel, whatever the screen's scale.
    pixmap.setDevicePixelRatio(label->devicePixelRatioF());
    label->setPixmap(pixmap);
    // A 300x200 image at a ratio of 1.5 makes a label of 200x133 units.
    label->setFixedSize(pixmap.deviceIndependentSize().toSize());
}

QSize PictureSizeInPixels(QWidget* picture)
{
    auto* label = qobject_cast<QLabel*>(picture);
    if (!label)
        return {};
    const QPixmap pixmap = label->pixmap();
    if (!pixmap.isNull())
        return pixmap.size();
    return label->size() * label->devicePixelRatioF();
}

} // namespace winzarv
