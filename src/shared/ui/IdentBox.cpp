#include "shared/ui/IdentBox.h"

#include "platform/MessageService.h"
#include "shared/directive/Identification.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace winzarv {

namespace {

constexpr int NameColumns = 8;
// A search longer than this lets the window handle its events between rows.
constexpr qint64 ResponsiveMs = 50;

QLineEdit* EditOf(QWidget* box)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    return combo ? combo->lineEdit() : nullptr;
}

// What an editing key asks of the name box.
enum class EditKey
{
    None,      // moves, selects, copies, opens the list: let through
    Character, // types its text
    Backspace,
    Delete,
    Paste,
    Refused // cut, undo, redo, delete to a word or line end: never lets text in unfiltered
};

EditKey KindOf(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste))
        return EditKey::Paste;
    if (key->key() == Qt::Key_Backspace)
        return EditKey::Backspace;
    if (key->key() == Qt::Key_Delete)
        return key->modifiers() & Qt::ShiftModifier ? EditKey::Refused : EditKey::Delete;
    for (const QKeySequence::StandardKey refused :
         {QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine}) {
        if (key->matches(refused))
            return EditKey::Refused;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return EditKey::None;
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return EditKey::Character;
    return EditKey::None;
}

// Types one character, Backspace or Delete into the box, where HashKeyFilter
// lets it through: it then stands on the "#" it replaces or removes.
void TypeFiltered(QComboBox* box, int code, EditKey kind, QChar character = QChar())
{
    QLineEdit* edit = box->lineEdit();
    if (HashKeyFilter(box, code) == 0)
        return;
    switch (kind) {
    case EditKey::Character:
        edit->insert(QString(character));
        break;
    case EditKey::Backspace:
        edit->backspace();
        break;
    case EditKey::Delete:
        edit->del();
        break;
    default:
        break;
    }
}

void TypeTextFiltered(QComboBox* box, const QString& text)
{
    for (const QChar c : text) {
        if (c.isPrint())
            TypeFiltered(box, c.unicode(), EditKey::Character, c);
    }
}

// Every way text reaches a filtered name box passes HashKeyFilter: keys that
// arrive at the combo box (which has the focus and hands them to its line
// edit), at the line edit itself, or at the open drop-down list (where a
// typed key takes the highlighted row and then types into it); pasting by
// key, by the context menu and by the middle button; input methods. Text
// cannot be dropped into the box.
class HashKeyEventFilter : public QObject
{
public:
    explicit HashKeyEventFilter(QComboBox* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // The line edit would take undo, redo and save for its own text;
            // they belong to the window (its section's undo and Ctrl+S).
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                key->matches(QKeySequence::Save) ||
                key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier,
                                                          Qt::Key_Z)) {
                event->ignore();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            TypeTextFiltered(m_box, input->commitString());
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (watched == m_box->lineEdit() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
                if (event->type() == QEvent::MouseButtonRelease &&
                    QGuiApplication::clipboard()->supportsSelection())
                    TypeTextFiltered(m_box,
                                     QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::FocusIn: {
            // Tabbing into the box selects its whole text, over which no key
            // could be typed: the cursor goes before the first "#" instead.
            // A click places the cursor where it was clicked.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (watched == m_box && reason != Qt::MouseFocusReason &&
                reason != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(
                    this, [this] { CaretToHash(m_box); }, Qt::QueuedConnection);
            break;
        }
        case QEvent::ContextMenu:
            if (watched == m_box->lineEdit()) {
                contextMenu(static_cast<QContextMenuEvent*>(event));
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool keyPress(QObject* watched, const QKeyEvent* key)
    {
        const EditKey kind = KindOf(key);
        if (kind == EditKey::None)
            return false;
        if (watched == m_box->view() && m_box->view()->isVisible()) {
            // The person picked a row with the arrow keys and types into it.
            const int row = m_box->view()->currentIndex().row();
            m_box->hidePopup();
            if (row >= 0) {
                m_box->setCurrentIndex(row);
                m_box->setEditText(m_box->itemText(row));
            }
            CaretToHash(m_box);
        }
        switch (kind) {
        case EditKey::Character:
            TypeFiltered(m_box, key->text().at(0).unicode(), kind, key->text().at(0));
            break;
        case EditKey::Backspace:
            TypeFiltered(m_box, 8, kind);
            break;
        case EditKey::Delete:
            TypeFiltered(m_box, 46, kind);
            break;
        case EditKey::Paste:
            TypeTextFiltered(m_box, QGuiApplication::clipboard()->text());
            break;
        default:
            break;
        }
        return true;
    }

    void contextMenu(const QContextMenuEvent* event)
    {
        QLineEdit* edit = m_box->lineEdit();
        QMenu* menu = edit->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo") ||
                name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete")) {
                action->setVisible(false);
            } else if (name == QLatin1String("edit-paste")) {
                action->disconnect();
                connect(action, &QAction::triggered, this, [this] {
                    TypeTextFiltered(m_box, QGuiApplication::clipboard()->text());
                });
            }
        }
        menu->popup(event->globalPos());
    }

    QComboBox* m_box;
};

} // namespace

void AddIdentRow(QWidget* box, const QString& pattern, const QString& info)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    if (!combo)
        return;
    combo->addItem(IdentRowText(pattern, info));
}

void IdentifyEntry(QWidget* box, const QString& name)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    if (!combo || combo->count() == 0)
        return;
    QElapsedTimer timer;
    timer.start();
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (IdentRowMatches(combo->itemText(i), name)) {
            found = i;
            break;
        }
        if (timer.elapsed() > ResponsiveMs)
            QCoreApplication::processEvents();
    }
    combo->setCurrentIndex(found);
    if (found < 0 && combo->isEditable())
        combo->setEditText(QString());
}

void CaretToHash(QWidget* box)
{
    QLineEdit* edit = EditOf(box);
    if (!edit)
        return;
    const int hash = edit->text().indexOf(QLatin1Char('#'));
    if (hash >= 0)
        edit->setCursorPosition(hash);
    else
        edit->setCursorPosition(edit->cursorPosition());
    edit->deselect();
}

int HashKeyFilter(QWidget* box, int key)
{
    QLineEdit* edit = EditOf(box);
    if (!edit)
        return key;
    const int cursor = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int column = cursor + 1;
    if (column < 1 || column > NameColumns)
        return 0;
    edit->setSelection(cursor, 1);
    if (edit->selectedText() == QLatin1String("#"))
        return key;
    edit->setCursorPosition(cursor);
    return 0;
}

QString GetEntryName(QWidget* box, MessageService& messages)
{
    auto* combo = qobject_cast<QComboBox*>(box);
    if (!combo)
        return {};
    const EntryNameResult result = EntryNameFromText(combo->currentText());
    if (!result.error.isEmpty())
        messages.error(result.error);
    return result.name;
}

void SetUpIdentBox(QComboBox* box)
{
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
}

void MakeFilteredNameBox(QComboBox* box)
{
    QObject::connect(box, &QComboBox::editTextChanged, box, [box] { CaretToHash(box); });
    auto* filter = new HashKeyEventFilter(box);
    box->installEventFilter(filter);
    box->lineEdit()->installEventFilter(filter);
    box->lineEdit()->setAcceptDrops(false);
    box->view()->installEventFilter(filter);
}

} // namespace winzarv
