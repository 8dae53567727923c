#pragma once
// What the six section editors share: the section read once from the
// directive file into a model of entries (SectionModel) that the lists show,
// every change made through an undo stack, the modified flag and the closing
// question, the shared commands on a section list and the identification box,
// and the parts of the window the picture editors (sprites, flats, graphics)
// build alike.
//
// Written by job: SectionEditor.cpp (loading, saving, closing, the lists and
// buttons), SectionSteps.cpp (the undoable steps), SectionFiles.cpp (files
// taken in by New, Replace... and drops) and SectionPictures.cpp (the picture
// editors' parts, the offsets and the preview, Crop).

#include "editors/EditorWindow.h"
#include "shared/directive/SectionDocument.h"
#include "shared/directive/SectionModel.h"
#include "shared/services/ExternalTools.h"

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QUndoStack;

namespace winzarv {

class ClickablePicture;
class OffsetFrame;
class OffsetPreview;
class SectionListView;

struct Services;

class SectionEditor : public EditorWindow
{
    Q_OBJECT
public:
    SectionEditor(Services& services, const EditorContext& context, QString section, RowForm form,
                  QWidget* parent);

    bool isModified() const;
    const QString& shownFile() const { return m_shownFile; }
    const EditorContext& context() const override { return m_context; }
    SectionModel* model() const { return m_model; }
    QUndoStack* undoStack() const { return m_undo; }

protected:
    // How a "New" command makes its entry. The name is always checked before
    // a file is chosen or copied.
    struct NewEntryVariant
    {
        QString pattern; // of the files offered, "*.bmp"
        std::function<bool(const QString&)> nameCheck;
        bool noFileMakesRepeat = false; // no file chosen: a repeat row
        int x = NoOffset;
        int y = NoOffset;
        bool selectNewRow = false;
        bool convertMidi = false; // run the MIDI converter on the copy
    };

    // The identification rows with the first-row rule. Run by EditorLoad.
    virtual void LoadIdentRows() = 0;
    // Editor-specific steps after the section is loaded.
    virtual void AfterLoad() {}

    // Reads the section of the context's directive file into the model; each
    // editor runs it at the end of its constructor.
    void EditorLoad();
    // False when the window must stay open (a save that failed).
    bool EditorClose();
    void ForgetEntry(SectionListView* list, const QString& ext);
    void SaveEditor();
    void IdentifySelected(SectionListView* list, QComboBox* identBox);
    // A new entry, its file chosen (or `givenSource`, a dropped file).
    bool NewEntryFromFile(SectionListView* list, QComboBox* nameBox, const QString& givenName,
                          const NewEntryVariant& variant, const QString& givenSource = QString());

    // Files dropped on the list: onto no row, each becomes a new entry named
    // after it as "New" makes one with `variant(file)`; onto a row, the file
    // becomes that entry's file as Replace... makes it, once the user agrees.
    void AcceptFileDrops(SectionListView* list,
                         std::function<NewEntryVariant(const QString& file)> variant);
    void ShowEntryPicture(SectionListView* list, QLabel* picture);
    void SetRepeatMark(SectionListView* list, bool repeat);

    // The editors of pictures with offsets (sprites, graphics): the selected
    // row's offsets onto the scroll bars (a row without them leaves the bars),
    // the bars' values written into the entry by Apply, and "New", which
    // starts at 0, 0 and makes a repeat row when no file is chosen.
    static void ShowRowOffsets(const SectionEntry& entry, OffsetFrame* frame);
    void ApplyOffsets(SectionListView* list, const OffsetFrame* frame);
    void NewPictureWithOffsets(SectionListView* list, QComboBox* nameBox);

    // The zoomable preview of the sprites and graphics editors, in step with
    // the offset frame: the scroll bars and presets move its crosshair, and
    // an offset point dragged or typed in it moves the bars and is at once
    // the entry's new offsets, one undoable step (a drag is one step, taken
    // when the button is let go).
    OffsetPreview* MakeOffsetPreview(SectionListView* list, OffsetFrame* frame);
    // Shows the picture shown (m_shownFile) and the entry's offsets in it;
    // run after the row's offsets went onto the bars.
    void ShowPreview(const SectionEntry& entry);
    // "Crop": the selected entry's picture file loses its transparent border
    // and the entry's offsets what was cut at the left and top, one step.
    void CropSelected();

    // The entry's file given new bytes together with new fields for the
    // entry, one step; undoing it writes the old bytes back (removes the file
    // when there was none). `written`: the file already holds `after`.
    void ChangeFileAndEntry(SectionListView* list, int row, const QString& path,
                            const std::optional<QByteArray>& before, const QByteArray& after,
                            const SectionEntry& changed, const QString& what, bool written);

    // A list of the section (or, through `filter`, of part of it) with its
    // context menu: Undo, Redo, Replace... (a file of `pattern` for the
    // selected entry), Move Up, Move Down.
    SectionListView* MakeList(const QString& name, const QString& pattern,
                              QAbstractItemModel* filter = nullptr);
    // Replace...: the selected entry takes a chosen file as its data, copied
    // into the work directory; it keeps its name, offsets and place (a PNG
    // file with a grAb chunk gives its own offsets).
    void ReplaceSelected(SectionListView* list, const QString& pattern);
    // The button "Replace..." beside the other commands: it runs the
    // Replace... of the list `list` gives (in an editor of several lists, the
    // one chosen last), enabled while one of the lists has a row selected.
    QPushButton* MakeReplaceButton(const QList<SectionListView*>& lists,
                                   std::function<SectionListView*()> list);
    // The selected entry of a list, or false when no row is selected.
    bool SelectedEntry(SectionListView* list, SectionEntry* entry, int* row = nullptr) const;
    // Gives the entry at `row` new fields, as one step that can be undone;
    // nothing when the fields are those it has.
    void ChangeEntry(SectionListView* list, int row, SectionEntry changed, const QString& what);
    void AddEntry(SectionListView* list, const SectionEntry& entry, bool select,
                  const QString& what);
    void MoveSelected(SectionListView* list, int step);
    // A new entry of the name (upper-cased), with no field but the name.
    SectionEntry NewEntry(const QString& name);
    QString WorkPath(const QString& name) const;
    // The entry's file: its file part and `ext` in the work directory; empty
    // when the file part leads outside the data directory (a row the build
    // refuses), so that no command reads, writes or deletes such a file.
    QString EntryFile(const SectionEntry& entry, const QString& ext) const;
    QString Section() const { return m_section; }
    // A push button that Enter in the name box does not press.
    QPushButton* MakeButton(const QString& name, const QString& caption);
    ClickablePicture* MakeForget();
    void Report(const QString& error);

    // The parts the picture editors share, made by MakePictureParts and
    // wired by ConnectPictureParts: selecting a row shows it (`show`), a
    // double click shows and identifies it, Ident identifies, Delete and the
    // waste bin remove, New makes an entry, Save saves, the repeat box sets
    // the mark, and a double click on the picture (a click for flats) paints it.
    struct PictureParts
    {
        SectionListView* list = nullptr;
        QComboBox* ident = nullptr;
        QCheckBox* repeat = nullptr;
        ClickablePicture* picture = nullptr;
        QPushButton* identButton = nullptr;
        QPushButton* newButton = nullptr;
        QPushButton* replaceButton = nullptr;
        QPushButton* saveButton = nullptr;
        QPushButton* exitButton = nullptr;
        ClickablePicture* forget = nullptr;
    };
    PictureParts MakePictureParts(const QString& list, const QString& picture,
                                  const QString& identCaption);
    // `newVariant`: how New and a dropped file make an entry.
    void ConnectPictureParts(const PictureParts& parts, const std::function<void()>& show,
                             const NewEntryVariant& newVariant, bool paintOnClick);
    // New of the sprites and graphics editors.
    static NewEntryVariant PictureWithOffsetsVariant();

    // The picture editors with offsets (sprites, graphics, patches): the
    // parts' picture in a frame titled `title` with the zoomable preview
    // beside it, and Crop, whose tooltip names `what` is cut; Apply of
    // `offsets` and Crop act on the parts' list. Each is named by the editor.
    struct OffsetPictureParts
    {
        QGroupBox* frame = nullptr;
        OffsetPreview* preview = nullptr;
        QPushButton* crop = nullptr;
    };
    OffsetPictureParts MakeOffsetPicture(const PictureParts& parts, OffsetFrame* offsets,
                                         const QString& title, const QString& what);
    // Shows the selected entry of such an editor: its offsets on the bars, its
    // repeat mark, its picture with the preview, and its kind in the
    // identification box; *shown (if given) is the entry. False when no row
    // is selected.
    bool ShowOffsetPictureEntry(SectionEntry* shown = nullptr);
    // The commands of a picture editor with offsets in one row: Ident, New,
    // Replace..., the waste bin, Crop, Save and Done.
    QHBoxLayout* PictureButtonRow(const PictureParts& parts, QPushButton* crop);

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services& m_services;
    const EditorContext m_context;
    ExternalTools m_tools;
    QString m_shownFile;

    // The file part a file copied in as wanted + suffix takes: wanted, or
    // wanted~2, wanted~3... (a name no file has yet) when a row other than
    // exceptRow keeps its data under it.
    QString FreeFilePart(const QString& wanted, const QString& suffix, int exceptRow) const;

private:
    friend class EntryCommand;
    friend class FileCommand;
    void ApplyPreviewOffsets();
    // New offsets for the entry at `row` (Apply, the preview's drag and
    // boxes), its PNG file's grAb chunk set to them in the same step.
    void ChangeOffsets(SectionListView* list, int row, const SectionEntry& changed,
                       const QString& what);
    // A PNG file's bytes with the entry's offsets in its grAb chunk; nullopt
    // for other bytes or an entry without both offsets.
    static std::optional<QByteArray> BytesWithOffsets(const QByteArray& bytes,
                                                      const SectionEntry& entry);
    void ReplaceByDroppedFile(SectionListView* list, int row, const QString& source,
                              bool convertMidi);
    void ReplaceEntryFile(SectionListView* list, int row, const QString& source, bool convertMidi);
    bool SaveRows();
    // Copies a chosen file into the work directory; *filePart is its name
    // without extension. False (reported) when it cannot be used.
    bool CopyIntoWork(const QString& source, bool convertMidi, QString* filePart);
    // A picture with offsets added from a PNG file takes the offsets of the
    // file's grAb chunk, as the game would read them from the file.
    void TakePngOffsets(const QString& source, SectionEntry* entry) const;
    QString TrashOrLater(const QString& path);
    void Restore(const QString& path, const QString& trashed);

    QString m_section;
    SectionDocument m_document;
    SectionModel* m_model;
    QUndoStack* m_undo;
    QAction* m_undoAction;
    QAction* m_redoAction;
    // A removal with no row selected: the closing question is asked all the
    // same.
    bool m_touched = false;
    // Files the user agreed to delete where the desktop has no trash: they
    // are deleted when the section is saved.
    QStringList m_deleteAtSave;

    OffsetPreview* m_preview = nullptr;
    PictureParts m_previewParts;
    SectionListView* m_previewList = nullptr;
    OffsetFrame* m_previewFrame = nullptr;
    bool m_previewDragging = false;
    bool m_barsFromPreview = false;
    bool m_keysAdded = false;
};

} // namespace winzarv
