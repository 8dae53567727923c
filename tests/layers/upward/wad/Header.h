#include "wad/Picture.h"

#include <QImage>
#include <QString>
#include <QtWidgets/QWidget>
