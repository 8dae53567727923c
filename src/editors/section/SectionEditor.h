#pragma once
// What the six section editors share: the window contract with the main
// window (WorkDirec, then WadInfo, whose setting loads the section), the
// modified flag and the closing question, and the shared procedures that work
// on a section list and the identification box.

#include "editors/EditorWindow.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/services/ExternalTools.h"

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace winzarv {

class OffsetFrame;

struct Services;

class SectionEditor : public EditorWindow
{
    Q_OBJECT
public:
    SectionEditor(Services& services, QString section, int mode, QWidget* parent);

    bool isModified() const { return m_modified; }
    const QString& shownFile() const { return m_shownFile; }

protected:
    // How a "New" command makes its entry.
    struct NewEntryVariant
    {
        QString pattern;        // of the files offered, "*.bmp"
        bool nameFirst = false; // ask the name before the file
        QString givenName;      // a name not taken from the box (levels)
        std::function<bool(const QString&)> nameCheck;
        bool noFileMakesRepeat = false; // no file chosen: a repeat row
        int x = NoOffset;
        int y = NoOffset;
        bool selectNewRow = false;
        bool convertMidi = false; // run the MIDI converter on the copy
    };

    // The list that is loaded and saved, and the identification rows with
    // the first-row rule. Run by EditorLoad.
    virtual QListWidget* sectionList() const = 0;
    virtual void LoadIdentRows() = 0;
    // Editor-specific steps after the section is loaded.
    virtual void AfterLoad() {}
    // The rows to save (the sounds editor gathers its three lists).
    virtual QStringList RowsToSave() const;

    void EditorLoad();
    // False when the window must stay open (a save that failed).
    bool EditorClose();
    void ForgetEntry(QListWidget* list, const QString& ext);
    void SaveEditor();
    void IdentifySelected(QListWidget* list, QComboBox* identBox);
    bool NewEntryFromFile(QListWidget* list, QComboBox* nameBox, const NewEntryVariant& variant);
    void ShowEntryPicture(QListWidget* list, QLabel* picture);
    void SetRepeatMark(QListWidget* list, bool repeat);

    // The editors of pictures with offsets (sprites, graphics): the selected
    // row's offsets onto the scroll bars (a row without them leaves the bars),
    // the bars' values written into the row by Apply, and "New", which takes
    // the name last, starts at 0, 0 and makes a repeat row when no file is
    // chosen.
    static void ShowRowOffsets(const DirectiveEntry& entry, OffsetFrame* frame);
    void ApplyOffsets(QListWidget* list, const OffsetFrame* frame);
    void NewPictureWithOffsets(QListWidget* list, QComboBox* nameBox);

    // The selected row split, or false when no row is selected.
    bool SelectedEntry(QListWidget* list, DirectiveEntry* entry) const;
    void ReplaceSelectedRow(QListWidget* list, const QString& row);
    QString WorkPath(const QString& name) const;
    QString Section() const { return m_section; }
    // A push button that Enter in the name box does not press.
    QPushButton* MakeButton(const QString& name, const QString& caption);
    void Report(const QString& error);

    void reject() override;

    Services& m_services;
    ExternalTools m_tools;
    bool m_modified = false;
    QString m_shownFile;

private:
    bool SaveRows();

    QString m_section;
    int m_mode;
};

} // namespace winzarv
