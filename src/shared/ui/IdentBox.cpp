#include "shared/ui/IdentBox.h"

#include "platform/MessageService.h"
#include "shared/directive/Identification.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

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

// Passes the typed characters of a filtered name box through HashKeyFilter.
class HashKeyEventFilter : public QObject
{
public:
    explicit HashKeyEventFilter(QComboBox* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            code = key->text().at(0).unicode();
        else
            return QObject::eventFilter(watched, event);
        return HashKeyFilter(m_box, code) == 0;
    }

private:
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
    box->lineEdit()->installEventFilter(new HashKeyEventFilter(box));
}

} // namespace winzarv
