#pragma once
// The graphics editor: the GRAPHICS section (name, insertion point, bitmap
// file part, repeat mark), a preview, insertion-point presets, and the
// copying of bitmaps between the work directory and any other directory.

#include "editors/section/SectionEditor.h"

class QCheckBox;

namespace winzarv {

class ClickablePicture;
class DirListBox;
class DriveListBox;
class FileListBox;
class OffsetFrame;
class SectionListView;

class EdtGraph : public SectionEditor
{
    Q_OBJECT
public:
    EdtGraph(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;

private:
    void PresetOffsets(int preset);
    void ImportBitmap();
    void ExportBitmap();
    void PreviewOutsideFile();
    QString OutsideFile() const;
    bool ConfirmOverwrite(const QString& target);

    SectionListView* GrphLst;
    QComboBox* Ident;
    QCheckBox* ERepeat;
    OffsetFrame* FrameOfs;
    ClickablePicture* GraphPic;
    OffsetPreview* Preview;
    DriveListBox* ImportDrive;
    DirListBox* ImportDirec;
    FileListBox* ImportFile;
};

} // namespace winzarv
