#pragma once
// The flats editor: the FLATS section (name, bitmap file part, repeat mark;
// flats have no insertion point), with a preview of the selected flat.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class EdtFlat : public SectionEditor
{
    Q_OBJECT
public:
    EdtFlat(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;

private:
    static NewEntryVariant FlatVariant();

    SectionListView* FlatLst;
    QComboBox* Ident;
    QCheckBox* ERepeat;
    ClickablePicture* FlatPic;
};

} // namespace winzarv
