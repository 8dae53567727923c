#pragma once
// The lumps editor: the LUMPS section, lump names only; each lump's data is
// name + ".lmp" in the work directory. Some lumps open in outside editors,
// DMXGUS as a text file made beside it.

#include "editors/section/SectionEditor.h"

namespace winzarv {

class SectionListWidget;

class EdtLump : public SectionEditor
{
    Q_OBJECT
public:
    explicit EdtLump(Services& services, QWidget* parent = nullptr);

protected:
    QListWidget* sectionList() const override;
    void LoadIdentRows() override;

private:
    void Edit();
    void NewLump();
    void OpenDmxGus(const QString& lumpPath, const QString& textPath);

    SectionListWidget* LumpLst;
    QComboBox* Ident;
};

} // namespace winzarv
