#pragma once
// The lumps editor: the LUMPS section, shown by lump names; each lump's data
// is its file part (the name, unless the line names another) + ".lmp" in the
// work directory. Some lumps open in outside editors,
// DMXGUS as a text file made beside it.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class SectionListView;

class EdtLump : public SectionEditor
{
    Q_OBJECT
public:
    EdtLump(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;

private:
    void Edit();
    void NewLump();
    void OpenDmxGus(const QString& lumpPath, const QString& textPath);

    SectionListView* LumpLst;
    QComboBox* Ident;
};

} // namespace winzarv
