/*
 * Shows a modal box of contact lines with a column of pictures to their right and one button that
 * closes it. Two constant tables supply the texts, object names and picture resources, and the
 * constructor walks each table once to create the labels. The dialog owns the widgets, and the
 * button's click goes straight to QDialog::accept.
 */
#include "app/AuthorInfo.h"

#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace winzarv {

namespace {

struct ContactLine
{
    const char* name;
    const char* text;
};

// Name, e-mail, telephone, postal address and modem line.
constexpr ContactLine Contacts[] = {
    {"Label1", "The WinZarv project team"},
    {"Label2", "E-mail: winzarv-team@lists.example.org"},
    {"Label3", "Phone: +1 555 0142 (answering machine)"},
    {"Label4", "Post: WinZarv project, P.O. Box 1993, Mars City"},
    {"Label5", "Modem: BBS +1 555 0166, 14400 8N1"},
};

// Holds only a top position because the pictures share one column, at 4260 twips from the left.
struct Picture
{
    const char* name;
    const char* resource;
    int top;
};

constexpr Picture Pictures[] = {
    {"Image2", ":/winzarv/author-mail.png", 360},
    {"Image3", ":/winzarv/author-phone.png", 840},
    {"Image4", ":/winzarv/author-modem.png", 1320},
};

} // namespace

AuthorInfo::AuthorInfo(QWidget* parent)
    : QDialog(parent), Exit(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("AuthorInfo"));
    setWindowTitle(QStringLiteral("Author"));
    setModal(true);
    UseDialogFont(this);
    setFixedSize(Twips(4905), Twips(2460));
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 64));
    setPalette(blue);
    setAutoFillBackground(true);

    // Lines start 330 twips apart: 180, 510, 840, 1170 and 1500. The fifth ends at 1755, above the
    // button at 1920; a sixth would start at 1830 and run into it.
    int top = 180;
    for (const ContactLine& line : Contacts) {
        auto* label = new QLabel(QString::fromUtf8(line.text), this);
        label->setObjectName(QLatin1String(line.name));
        QPalette teal = label->palette();
        teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
        label->setPalette(teal);
        // Lets the user mark a line with the mouse and copy it.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        PlaceTwips(label, 180, top, 3900, 255);
        top += 330;
    }
    for (const Picture& picture : Pictures) {
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(picture.name));
        // A resource that cannot be loaded gives a null pixmap, so the label stays blank and the
        // dialog still opens.
        image->setPixmap(QPixmap(QLatin1String(picture.resource)));
        PlaceTwips(image, 4260, picture.top, 480, 480);
    }
    Exit->setObjectName(QStringLiteral("Exit"));
    PlaceTwips(Exit, 1800, 1920, 1215, 375);
    Exit->setDefault(true);
    connect(Exit, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace winzarv
