#pragma once
// The sprites editor: the SPRITES section (name, insertion point, bitmap file
// part, repeat mark), a preview of the selected sprite, its insertion point
// on two scroll bars, and the animation phase and viewpoint its name encodes.

#include "editors/section/SectionEditor.h"
#include "platform/ui/CaptionLabel.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QScrollBar;

namespace winzarv {

class ClickablePicture;
class OffsetFrame;
class SectionListView;

class EdtSprit : public SectionEditor
{
    Q_OBJECT
public:
    EdtSprit(Services& services, const EditorContext& context, QWidget* parent = nullptr);

protected:
    void LoadIdentRows() override;

private:
    void ShowSprite();
    void ShowFrameAndViewpoint(const QString& name);
    void PhaseChanged(int value);
    void PhaseDescription(const QString& caption);
    void SelectArtifact();
    void PresetOffsets(int preset);

    SectionListView* SprtLst;
    QComboBox* Ident;
    QCheckBox* ERepeat;
    OffsetFrame* FrameOfs;
    ClickablePicture* SprtPic;
    OffsetPreview* Preview;
    QScrollBar* Phase;
    CaptionLabel* PhaseNam;
    QLabel* PhaseInfo;
    QList<QRadioButton*> ViewP;
    QRadioButton* ViewArti;
    QButtonGroup* m_viewGroup;
};

} // namespace winzarv
