#pragma once
// What a person does to change one entry in each section editor, through the
// window's controls: the levels editor renames the second entry (Set Level),
// the flats editor ticks its repeat mark, the sprites and graphics editors
// apply new offsets to it, and the lumps and sounds editors remove it.

#include "../common/PersonInput.h"
#include "editors/section/SectionEditor.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace winzarv::testing {

// The list of an editor whose entries the table changes.
inline QString MainListOf(const QString& kind)
{
    if (kind == "levels")
        return QStringLiteral("LevelLst");
    if (kind == "lumps")
        return QStringLiteral("LumpLst");
    if (kind == "sounds")
        return QStringLiteral("SoundLst");
    if (kind == "flats")
        return QStringLiteral("FlatLst");
    if (kind == "sprites")
        return QStringLiteral("SprtLst");
    return QStringLiteral("GrphLst");
}

// Clicks the row of the list and changes its entry; false when the list has
// no such row.
inline bool ChangeEntryAt(QWidget* editor, const QString& kind, int row,
                          ScriptedMessageService& messages)
{
    auto* list = editor->findChild<QListView*>(MainListOf(kind));
    if (!list || list->model()->rowCount() <= row)
        return false;
    person::ClickRow(list, list->model()->index(row, 0));
    const auto click = [editor](const char* name) {
        person::ClickButton(editor->findChild<QAbstractButton*>(QLatin1String(name)));
    };
    if (kind == "levels") {
        editor->findChild<QScrollBar*>(QStringLiteral("CntEpisode"))->setValue(3);
        editor->findChild<QScrollBar*>(QStringLiteral("CntMission"))->setValue(7);
        click("Cmd(1)");
    } else if (kind == "flats") {
        // The box does not show the selected row's mark: a click that
        // agrees with it changes nothing, the next one does.
        click("ERepeat");
        if (!static_cast<SectionEditor*>(editor)->isModified())
            click("ERepeat");
    } else if (kind == "sprites" || kind == "graphics") {
        editor->findChild<QScrollBar*>(QStringLiteral("SetOfsX"))->setValue(-77);
        editor->findChild<QScrollBar*>(QStringLiteral("SetOfsY"))->setValue(-66);
        click("CmdApply");
    } else {
        messages.queueAnswer(MessageAnswer::Cancel); // File Deletion, when it is asked
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
    }
    return true;
}

// The lines of a file that are not in the other, each way.
inline int LinesDiffering(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> left = a.split('\n');
    const QList<QByteArray> right = b.split('\n');
    qsizetype start = 0;
    while (start < left.size() && start < right.size() && left[start] == right[start])
        ++start;
    qsizetype endLeft = left.size();
    qsizetype endRight = right.size();
    while (endLeft > start && endRight > start && left[endLeft - 1] == right[endRight - 1]) {
        --endLeft;
        --endRight;
    }
    return int(std::max(endLeft - start, endRight - start));
}

} // namespace winzarv::testing
