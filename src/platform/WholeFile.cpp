#include "platform/WholeFile.h"

#include <QFile>

namespace winzarv {

bool ReadWholeFile(const QString& path, QByteArray* content, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *content = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    if (error)
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace winzarv
