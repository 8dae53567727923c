#pragma once
// The patches editor: the PATCHES section (name, offsets, bitmap file part,
// repeat mark), the wall patches the textures are composed of, laid out as
// the flats editor with the offsets of the sprites editor: a zoomable preview
// of the selected patch with its offset point, the scroll bars and Apply,
// and Crop.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class EdtPatch : public SectionEditor
{
    Q_OBJECT
public:
    EdtPatch(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;

private:
    void PresetOffsets(int preset);

    SectionListView* PatchLst;
    QComboBox* Ident;
    QCheckBox* ERepeat;
    ClickablePicture* PatchPic;
    OffsetFrame* FrameOfs;
    OffsetPreview* Preview;
};

} // namespace winzarv
