/*
 * Lists the levels it is given and shows the chosen one with its lines marked. A change of the
 * list's current row leads to showLevel, which reads the level from its WAD again, marks the
 * lines, and then updates the picture, the text below it and the count together. List rows serve
 * as indexes into m_levels, so both must keep the same order.
 */
#include "editors/texture/TextureLevels.h"

#include "platform/FileOps.h"
#include "platform/ui/FixedFont.h"
#include "shared/ui/LevelView.h"
#include "wad/LevelPicture.h"
#include "wad/WadFile.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace winzarv {

TextureLevels::TextureLevels(const QString& texture, const QList<TextureLevel>& levels,
                             QWidget* parent)
    : QDialog(parent), m_levels(levels)
{
    setObjectName(QStringLiteral("TexLevels"));
    setWindowTitle(QStringLiteral("Levels showing ") + texture);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TexLevelList"));
    m_list->setAccessibleName(QStringLiteral("Levels showing ") + texture);
    m_list->setToolTip(QStringLiteral("The levels whose lines show the texture; the picture marks "
                                      "those lines"));
    m_list->setFont(FixedPitchFont());
    // The map name is padded to eight characters on the right, which lines up the columns in the
    // fixed-pitch font.
    for (const TextureLevel& level : levels)
        m_list->addItem(QStringLiteral("%1  %2 lines  %3")
                            .arg(level.map, -8)
                            .arg(level.lines.size())
                            .arg(FileNamePart(level.wad)));
    m_view = new LevelView(this);
    m_view->setObjectName(QStringLiteral("TexLevelView"));
    m_view->setAccessibleName(QStringLiteral("Level picture"));
    m_view->setMinimumSize(420, 320);
    m_why = new QLabel(this);
    m_why->setObjectName(QStringLiteral("TexLevelMarked"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_list);
    columns->addWidget(m_view, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_why);
    layout->addWidget(buttons);

    // Connected before the first row is selected, so that this selection already shows a level.
    connect(m_list, &QListWidget::currentRowChanged, this, &TextureLevels::showLevel);
    if (!levels.isEmpty())
        m_list->setCurrentRow(0);
    m_list->setFocus();
}

void TextureLevels::showLevel(int row)
{
    // The list reports row -1 when it has no current item.
    if (row < 0 || row >= m_levels.size())
        return;
    const TextureLevel& wanted = m_levels.at(row);
    QString error;
    std::optional<WadFile> wad = WadFile::fromFile(wanted.wad, &error);
    // The level is read only if the WAD opened; either failure leaves its reason in the same error
    // text.
    std::optional<LevelData> level =
        wad ? ReadLevel(*wad, wanted.map, &error) : std::optional<LevelData>();
    if (!level) {
        // The previous picture and count are dropped, so that they do not stand beside the error
        // of another level.
        m_view->clear();
        m_marked = 0;
        m_why->setText(error);
        return;
    }
    // Marking works on the level just read and has to come before the view is given it.
    m_marked = MarkLevelLines(*level, wanted.lines);
    m_why->setText(
        QStringLiteral("%1 of %2: %3 lines marked").arg(wanted.map, wanted.wad).arg(m_marked));
    m_view->showLevel(*level);
}

} // namespace winzarv
