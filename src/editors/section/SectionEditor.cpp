#include "editors/section/SectionEditor.h"

#include "editors/section/OffsetFrame.h"
#include "platform/ChooserService.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Chooser.h"
#include "shared/services/Services.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/PictureBox.h"
#include "shared/ui/SectionList.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace winzarv {

namespace {

// A file name that would not read back from the directive file, where blanks
// separate words and "#" and ";" start comments.
bool UnfitForDirective(const QString& file)
{
    for (const QChar c : file) {
        if (c.isSpace() || c == QLatin1Char('#') || c == QLatin1Char(';'))
            return true;
    }
    return false;
}

} // namespace

SectionEditor::SectionEditor(Services& services, QString section, int mode, QWidget* parent)
    : EditorWindow(parent), m_services(services), m_tools(services), m_section(std::move(section)),
      m_mode(mode)
{
    connect(WadInfo, &CaptionLabel::captionChanged, this, [this] { EditorLoad(); });
}

QStringList SectionEditor::RowsToSave() const
{
    return SectionRowsOf(sectionList());
}

void SectionEditor::EditorLoad()
{
    LoadIdentRows();
    m_modified = false;
    QString error;
    LoadSection(sectionList(), WadInfo->caption(), m_section, m_mode, &error);
    if (!error.isEmpty())
        Report(error);
    AfterLoad();
}

bool SectionEditor::EditorClose()
{
    if (!m_modified)
        return true;
    const MessageAnswer answer = m_services.messages.show(
        {QStringLiteral("Save file ") + WadInfo->caption() + QStringLiteral(" ?"),
         QStringLiteral("Warning"), MessageIcon::Stop, MessageButtons::OkCancel,
         MessageAnswer::Cancel});
    if (answer != MessageAnswer::Ok)
        return true;
    // A save that failed keeps the window open, so that the edits are not
    // lost with it; closing again and answering Cancel drops them.
    return SaveRows();
}

bool SectionEditor::SaveRows()
{
    QString error;
    if (!SaveSectionRows(WadInfo->caption(), m_section, RowsToSave(), &error)) {
        Report(error);
        return false;
    }
    m_modified = false;
    return true;
}

void SectionEditor::ForgetEntry(QListWidget* list, const QString& ext)
{
    RemoveEntry(list, WorkDirec->caption(), ext, m_services.messages);
    m_modified = true;
}

void SectionEditor::SaveEditor()
{
    if (m_modified)
        SaveRows();
}

void SectionEditor::IdentifySelected(QListWidget* list, QComboBox* identBox)
{
    DirectiveEntry entry;
    if (SelectedEntry(list, &entry))
        IdentifyEntry(identBox, entry.name);
}

bool SectionEditor::NewEntryFromFile(QListWidget* list, QComboBox* nameBox,
                                     const NewEntryVariant& variant)
{
    QString name;
    if (variant.nameFirst) {
        name = variant.givenName.isEmpty() ? GetEntryName(nameBox, m_services.messages)
                                           : variant.givenName;
        if (name.isEmpty() || (variant.nameCheck && !variant.nameCheck(name)))
            return false;
    }
    const QString source = AskFile(m_services.chooser, QStringLiteral("."), variant.pattern, true);
    QString file;
    bool repeat = false;
    if (!FileExists(source)) {
        if (!variant.noFileMakesRepeat)
            return false;
        repeat = true;
    } else {
        file = FileNamePart(source);
        if (UnfitForDirective(file)) {
            Report(QStringLiteral("The file name %1 holds a blank, '#' or ';', which the "
                                  "creation-directive file cannot hold. Rename the file.")
                       .arg(file));
            return false;
        }
        const QString target = WorkPath(file);
        QString error;
        if (!CopyFileReplacing(source, target, &error)) {
            Report(error);
            return false;
        }
        if (variant.convertMidi)
            m_tools.RunMidi2Mus(PathForWrite(target));
        const int dot = file.indexOf(QLatin1Char('.'));
        if (dot > 0)
            file.truncate(dot);
    }
    if (!variant.nameFirst) {
        name = GetEntryName(nameBox, m_services.messages);
        if (name.isEmpty())
            return false;
    }
    const QString row = FormatEntryLine(name, variant.x, variant.y, file, repeat);
    if (row.isEmpty())
        return false;
    list->addItem(row);
    if (variant.selectNewRow)
        list->setCurrentRow(list->count() - 1);
    m_modified = true;
    return true;
}

void SectionEditor::ShowEntryPicture(QListWidget* list, QLabel* picture)
{
    DirectiveEntry entry;
    if (!SelectedEntry(list, &entry))
        return;
    QString path = entry.repeat ? QString() : WorkPath(entry.file + QStringLiteral(".bmp"));
    // Without a bitmap, the PNG file of a picture extracted as PNG, or the
    // PNG lump a row names with its extension.
    if (!path.isEmpty() && !FileExists(ExistingPath(path))) {
        const QString png = WorkPath(entry.file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                         ? entry.file
                                         : entry.file + QStringLiteral(".png"));
        if (FileExists(ExistingPath(png)))
            path = png;
    }
    QString error;
    ShowPicture(picture, m_shownFile, path, &error);
    if (!error.isEmpty())
        Report(error);
}

void SectionEditor::SetRepeatMark(QListWidget* list, bool repeat)
{
    DirectiveEntry entry;
    if (!SelectedEntry(list, &entry) || entry.repeat == repeat)
        return;
    ReplaceSelectedRow(list, FormatEntryLine(entry.name, entry.x, entry.y, entry.file, repeat));
    m_modified = true;
}

// The selected row, not the current one: a mouse press makes a row current
// before it selects it, and the lists react to the selection.
static QListWidgetItem* SelectedItem(QListWidget* list)
{
    const QList<QListWidgetItem*> items = list ? list->selectedItems() : QList<QListWidgetItem*>();
    return items.isEmpty() ? nullptr : items.first();
}

bool SectionEditor::SelectedEntry(QListWidget* list, DirectiveEntry* entry) const
{
    QListWidgetItem* item = SelectedItem(list);
    if (!item)
        return false;
    *entry = ParseEntryLine(item->text());
    return true;
}

void SectionEditor::ReplaceSelectedRow(QListWidget* list, const QString& row)
{
    if (QListWidgetItem* item = SelectedItem(list))
        item->setText(row);
}

QString SectionEditor::WorkPath(const QString& name) const
{
    return PathJoin(WorkDirec->caption(), name);
}

QPushButton* SectionEditor::MakeButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void SectionEditor::Report(const QString& error)
{
    m_services.messages.error(error);
}

void SectionEditor::reject()
{
    if (EditorClose())
        EditorWindow::reject();
}

void SectionEditor::ShowRowOffsets(const DirectiveEntry& entry, OffsetFrame* frame)
{
    if (entry.x != NoOffset)
        frame->SetOfsX->setValue(entry.x);
    if (entry.y != NoOffset)
        frame->SetOfsY->setValue(entry.y);
}

void SectionEditor::ApplyOffsets(QListWidget* list, const OffsetFrame* frame)
{
    DirectiveEntry entry;
    if (!SelectedEntry(list, &entry))
        return;
    ReplaceSelectedRow(
        list, FormatEntryLine(entry.name, frame->X(), frame->Y(), entry.file, entry.repeat));
    m_modified = true;
}

void SectionEditor::NewPictureWithOffsets(QListWidget* list, QComboBox* nameBox)
{
    NewEntryVariant variant;
    variant.pattern = QStringLiteral("*.bmp");
    variant.noFileMakesRepeat = true;
    variant.x = 0;
    variant.y = 0;
    variant.selectNewRow = true;
    NewEntryFromFile(list, nameBox, variant);
}

} // namespace winzarv
