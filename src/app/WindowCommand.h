#pragma once
// A command of the main window as its table (WinZarvCommandTable.cpp) gives
// it, one row each: the menu item, or the button alone, that starts it, the
// button that stands for the menu item, the lock that guards it, the refusal
// checked before it runs, the tick it shows and what it does. The menus, the
// editor bar, the buttons' connections, the enabling and the ticks are all
// made from the table.

#include "app/MainState.h"

#include <optional>
#include <QKeyCombination>

namespace winzarv {

class WinZarv;

// A menu of the menu bar, in the bar's order.
struct WindowMenu
{
    const char* name;  // object name: "M_Build"
    const char* title; // "&Build"
    // What the menu brings up to date as it opens, if anything.
    void (*aboutToShow)(WinZarv& window) = nullptr;
};

struct WindowCommand
{
    // The menu item's object name ("M_BuildP", "M_Edit(5)"); for a command of
    // a button alone, the button's ("CmdWadinfo").
    const char* name;
    // The object name of the item's menu; none for a button alone.
    const char* menu = nullptr;
    // The item's caption, its letter marked with "&".
    const char* caption = nullptr;
    // Its key, if any (its tooltip names it).
    QKeyCombination key = QKeyCombination(Qt::Key_unknown);
    // What the pointer resting on the item shows; none for none.
    const char* tip = nullptr;
    // The item follows a separator line.
    bool separated = false;
    // The item is also a button of the editor bar over the window.
    bool onEditorBar = false;
    // The button that stands for the item: a click triggers the item, and it
    // is enabled as the item is. It keeps its own caption and place. A
    // command of a button alone (a push button or a check box) runs on its
    // click, and a check box shows the row's tick.
    const char* button = nullptr;
    const char* buttonTip = nullptr;
    // The lock that disables the command while it is ticked.
    Lock lock = Lock::None;
    // Checked before the command runs; its text is the "Error" box's. A
    // command whose refusal comes after a question of its own (a build asks
    // for a target WAD when there is none) checks it itself.
    std::optional<Command> refusal = std::nullopt;
    // The item's index among its like (M_Select(3) is kind 3), handed to
    // `ticked` and `run`.
    int index = 0;
    // For an item with a tick: whether the state ticks it.
    bool (*ticked)(const MainState& state, int index) = nullptr;
    // What the command does once nothing refused it.
    void (*run)(WinZarv& window, int index) = nullptr;
};

} // namespace winzarv
