#pragma once
// Input the way a person gives it: keys to the widget that has the focus,
// menus opened by their mnemonics, list rows clicked at their place, a combo
// box's list opened and walked with the arrow keys.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace winzarv::person {

// The widget that has the keyboard focus, or the active window.
inline QWidget* Focused()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Brings the window up and gives it the focus, as a click into it would.
inline bool Activate(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

// The widget a key goes to. With no window active and no widget focused a
// key would reach no one (and QTest would end the whole test program): the
// test fails instead, saying so, and the key is not sent.
inline QWidget* KeyTarget()
{
    QWidget* target = Focused();
    if (!target)
        QTest::qFail("a key was pressed, but no window is active and no widget has the "
                     "keyboard focus (Activate the window first)",
                     __FILE__, __LINE__);
    return target;
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = KeyTarget())
        QTest::keyClick(target, key, modifiers);
}

inline void Type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = KeyTarget();
        if (!target)
            return;
        QTest::keyClick(target, c.toLatin1());
    }
}

// The letter after the "&" of a caption ("Se&lect" gives L), or a null char.
inline QChar MnemonicOf(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

inline Qt::Key KeyOf(QChar letter)
{
    return Qt::Key(letter.toUpper().unicode());
}

// The menu of the menu bar that holds the action.
inline QMenu* MenuOf(const QAction* action)
{
    for (QObject* holder : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    return nullptr;
}

// Opens the action's menu with Alt and the menu's letter, sent to the focused
// window, and picks the action by its own letter. False (with a warning) when
// the menu or the action has no letter or the menu does not open. A disabled
// action leaves its menu open: Escape then closes it, as a person would.
inline bool PickFromMenu(QWidget* window, QAction* action)
{
    QMenu* menu = MenuOf(action);
    const QChar menuLetter = menu ? MnemonicOf(menu->menuAction()->text()) : QChar();
    const QChar itemLetter = MnemonicOf(action->text());
    if (menuLetter.isNull() || itemLetter.isNull()) {
        qWarning("no mnemonic for %s", qPrintable(action->objectName()));
        return false;
    }
    if (!Activate(window))
        qWarning("the window is not active");
    // What the last command left to be deleted goes first, as it would while
    // the person moves the hand to the keyboard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QWidget* target = KeyTarget();
    if (!target)
        return false;
    QTest::keyClick(target, KeyOf(menuLetter), Qt::AltModifier);
    if (!QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, 3000)) {
        qWarning("menu %s did not open (active window %s, focus %s, popup %s)",
                 qPrintable(menu->title()),
                 QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none",
                 QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none",
                 QApplication::activePopupWidget() ? QApplication::activePopupWidget()->metaObject()->className() : "none");
        return false;
    }
    QTest::keyClick(menu, KeyOf(itemLetter));
    while (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        QApplication::processEvents();
    }
    return true;
}

inline QPoint RowCentre(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    return view->visualRect(index).center();
}

inline void ClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(view, index));
}

inline void ClickRow(QListWidget* list, int row)
{
    ClickRow(list, list->model()->index(row, 0));
}

// A double click, which a person's first click of it also selects the row.
inline void DoubleClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    const QPoint at = RowCentre(view, index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void DoubleClickRow(QListWidget* list, int row)
{
    DoubleClickRow(list, list->model()->index(row, 0));
}

inline void ClickButton(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Gives the box the focus, opens its list with Alt+Down and walks to the row
// with the arrow keys; the list stays open.
inline bool OpenListAt(QComboBox* box, int row)
{
    box->setFocus(Qt::TabFocusReason);
    QWidget* target = KeyTarget();
    if (!target)
        return false;
    QTest::keyClick(target, Qt::Key_Down, Qt::AltModifier);
    if (!QTest::qWaitFor([box] { return box->view()->isVisible(); }, 3000))
        return false;
    int at = box->view()->currentIndex().row();
    if (at < 0) {
        Press(Qt::Key_Down);
        at = box->view()->currentIndex().row();
    }
    while (at < row) {
        Press(Qt::Key_Down);
        ++at;
    }
    while (at > row) {
        Press(Qt::Key_Up);
        --at;
    }
    return box->view()->currentIndex().row() == row;
}

// Picks the row from the open list with Enter.
inline bool PickRow(QComboBox* box, int row)
{
    if (!OpenListAt(box, row))
        return false;
    Press(Qt::Key_Return);
    return QTest::qWaitFor([box] { return !box->view()->isVisible(); }, 3000) &&
           box->currentIndex() == row;
}

} // namespace winzarv::person
