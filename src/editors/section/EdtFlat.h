#pragma once
// The flats editor: the FLATS section (name, bitmap file part, repeat mark;
// flats have no insertion point), with a preview of the selected flat.

#include "editors/section/SectionEditor.h"

class QCheckBox;

namespace winzarv {

class ClickablePicture;
class SectionListWidget;

class EdtFlat : public SectionEditor
{
    Q_OBJECT
public:
    explicit EdtFlat(Services& services, QWidget* parent = nullptr);

protected:
    QListWidget* sectionList() const override;
    void LoadIdentRows() override;

private:
    void NewFlat();

    SectionListWidget* FlatLst;
    QComboBox* Ident;
    QCheckBox* ERepeat;
    ClickablePicture* FlatPic;
};

} // namespace winzarv
