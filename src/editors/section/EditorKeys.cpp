/*
 * Keeps the tooltips and keys of the section editors in one table and puts them on an editor's
 * controls, which are found by object name alone. AddEditorKeys goes through the rows in order,
 * passes over those of other editors, and gives the text and key to each action of the row's name
 * and to the first widget of that name. A button gets its key through an extra action that clicks
 * it. The controls must therefore exist and have their names before the call; a row that finds
 * nothing is passed over silently.
 */
#include "editors/section/EditorKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace winzarv {

// The list is built at the first call and shared by all later ones, so the returned reference
// stays valid while the program runs.
const QList<EditorKey>& EditorKeys()
{
    // The control names are compared literally, number included, and the same name can be another
    // command in another editor: Cmd(0) adds a level in EdtLevel and a PC speaker sound in
    // EdtSound. A key may stand in several rows, as Ctrl+N does for CmdNew, for Cmd(0) of
    // EdtLevel, for CmdNewLump of EdtLump and for Cmd(1) of EdtSound. Within one editor, though,
    // two enabled buttons must not share a key: Qt finds such a shortcut ambiguous and triggers
    // neither.
    static const QList<EditorKey> keys = {
        // Every editor.
        {nullptr, "Ident",
         "The identification box: names the selected entry's kind; type a new "
         "entry's name here",
         nullptr},
        {nullptr, "CmdIdent", "Show the kind of the selected entry in the identification box",
         "Ctrl+I"},
        {nullptr, "CmdNew", "Add an entry of the name in the box, from a file you choose",
         "Ctrl+N"},
        {nullptr, "CmdSave", "Write the section back into the creation-directive file", nullptr},
        {nullptr, "Exit", "Close the editor (it asks whether to save the changes)", nullptr},
        {nullptr, "ERepeat", "The selected entry repeats the data of the entry before it",
         "Ctrl+Shift+R"},
        {nullptr, "CmdCrop", "Cut the picture file's transparent border off, keeping its place",
         "Ctrl+T"},
        {nullptr, "CmdApply", "Give the selected entry the offsets of the scroll bars",
         "Ctrl+Return"},
        {nullptr, "EOffs(0)", "Put the first preset offsets on the scroll bars", "Ctrl+1"},
        {nullptr, "EOffs(1)", "Put the second preset offsets on the scroll bars", "Ctrl+2"},
        {nullptr, "EOffs(2)", "Put the third preset offsets on the scroll bars", "Ctrl+3"},
        {nullptr, "SetOfsX",
         "The left offset: the point the picture is placed by, from its left "
         "edge",
         nullptr},
        {nullptr, "SetOfsY",
         "The top offset: the point the picture is placed by, from its top "
         "edge",
         nullptr},
        {nullptr, "ActReplace",
         "Give the selected entry a file you choose, keeping its name, "
         "offsets and place",
         "Ctrl+R"},
        // The visible form of Replace...; its key is the list's.
        {nullptr, "CmdRepFile",
         "Give the selected entry a file you choose, keeping its name, place and offsets (a PNG "
         "file with offsets brings its own)",
         nullptr},
        {nullptr, "ActMoveUp", "Move the selected entry up", "Ctrl+Up"},
        {nullptr, "ActMoveDown", "Move the selected entry down", "Ctrl+Down"},
        // The lists.
        {"EdtLevel", "LevelLst",
         "The levels of the section; drop level WADs here to add them, "
         "or on a row to replace its file",
         nullptr},
        {"EdtLump", "LumpLst",
         "The lumps of the section; drop files here to add them, or on a "
         "row to replace its file",
         nullptr},
        {"EdtSound", "PcLst", "The PC speaker sounds; a double click edits one in the text editor",
         nullptr},
        {"EdtSound", "SoundLst",
         "The wave sounds; a double click plays one; drop wave files "
         "here",
         nullptr},
        {"EdtSound", "MusLst",
         "The musics; a double click plays one's MIDI file; drop MUS or "
         "MIDI files here",
         nullptr},
        {"EdtFlat", "FlatLst",
         "The flats of the section; drop bitmaps here to add them, or on "
         "a row to replace its file",
         nullptr},
        {"EdtSprit", "SprtLst",
         "The sprites of the section; drop bitmaps here to add them, or "
         "on a row to replace its file",
         nullptr},
        {"EdtGraph", "GrphLst",
         "The graphics of the section; drop bitmaps here to add them, or "
         "on a row to replace its file",
         nullptr},
        {"EdtPatch", "PatchLst",
         "The patches of the section; drop bitmaps here to add them, or "
         "on a row to replace its file",
         nullptr},
        // The levels editor.
        {"EdtLevel", "Cmd(0)",
         "Add the level chosen on the scroll bars, from a level WAD you "
         "choose",
         "Ctrl+N"},
        {"EdtLevel", "Cmd(1)", "Give the selected entry the level chosen on the scroll bars",
         "Ctrl+L"},
        {"EdtLevel", "CntEpisode", "The episode of the level (0: a DOOM II level)", nullptr},
        {"EdtLevel", "CntMission", "The mission of the level", nullptr},
        {"EdtLevel", "CmdEdit(0)", "Edit the selected level in the custom level editor", "Ctrl+E"},
        {"EdtLevel", "CmdEdit(1)", "Edit the selected level in WinDEU", "Ctrl+Shift+E"},
        {"EdtLevel", "CmdEdit(2)", "Edit the selected level in DoomCAD", "Ctrl+D"},
        {"EdtLevel", "CmdNodes", "Build the nodes of the selected level", "Ctrl+B"},
        {"EdtLevel", "CmdReject", "Build the reject table of the selected level", "Ctrl+J"},
        {"EdtLevel", "CmdPlay", "Play the selected level in the game engine", "Ctrl+P"},
        // The lumps editor.
        {"EdtLump", "CmdEdit",
         "Edit the selected lump (ENDTEXT, LOADING, AUTOPAGE, DMXGUS) in "
         "the text editor",
         "Ctrl+E"},
        {"EdtLump", "CmdNewLump", "Add a lump of the name in the box, from a file you choose",
         "Ctrl+N"},
        // The sounds editor.
        {"EdtSound", "Cmd(0)",
         "Add a PC speaker sound (its name starts with DP) from a text "
         "file you choose",
         "Ctrl+Shift+P"},
        {"EdtSound", "Cmd(1)", "Add a wave sound from a wave file you choose", "Ctrl+N"},
        {"EdtSound", "Cmd(2)", "Add a music from a MUS file you choose", "Ctrl+M"},
        {"EdtSound", "Cmd(3)", "Convert the selected music to a MIDI file", "Ctrl+Shift+M"},
        {"EdtSound", "Cmd(4)", "Add a music from a MIDI file you choose, converted to MUS",
         "Ctrl+Shift+N"},
        {"EdtSound", "CmdPlay",
         "Play the selected wave sound; the reason is shown when nothing "
         "can be heard",
         "Ctrl+P"},
        {"EdtSound", "CmdDelete", "Remove the selected entry of the list chosen last",
         "Ctrl+Delete"},
        {"EdtSound", "MusicIdent",
         "The identification box of the musics; type a new music's "
         "name here",
         nullptr},
        // The graphics editor.
        {"EdtGraph", "CmdReplace",
         "Copy the outside file chosen on the right in as the "
         "selected entry's bitmap",
         "Ctrl+Shift+I"},
        {"EdtGraph", "CmdExport",
         "Copy the selected entry's bitmap out into the directory "
         "chosen on the right",
         "Ctrl+Shift+X"},
        {"EdtGraph", "ImportDrive", "The drive of the outside files", nullptr},
        {"EdtGraph", "ImportDirec", "The directory of the outside files", nullptr},
        {"EdtGraph", "ImportFile",
         "The outside bitmaps: a click shows one, a double click "
         "paints it",
         nullptr},
        // The sprites editor.
        {"EdtSprit", "Phase", "The animation phase (frame letter) of the sprite", nullptr},
        {"EdtSprit", "ViewArti(0)", "The sprite is an artifact: one picture, no angles", nullptr},
    };
    return keys;
}

// Meant to be called once for an editor. A second call would append the key to the tooltips again
// and add a second action for each button's key, which makes the key ambiguous.
void AddEditorKeys(QWidget* editor)
{
    // The editor must have its object name by now; without it only the rows meant for every editor
    // apply.
    const QString editorName = editor->objectName();
    for (const EditorKey& key : EditorKeys()) {
        if (key.editor && editorName != QLatin1String(key.editor))
            continue;
        const QString name = QLatin1String(key.control);
        // An empty sequence stands for a row without a key, and the tests below rely on that.
        const QKeySequence keys = key.keys ? QKeySequence(QLatin1String(key.keys)) : QKeySequence();
        // The key follows the text in the form the platform shows it, such as "Move the selected
        // entry up (Ctrl+Up)".
        const QString tip =
            QLatin1String(key.tip) +
            (keys.isEmpty() ? QString()
                            : QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText)));
        // The list's own commands: one action in each list, working where the
        // focus is.
        for (QAction* action : editor->findChildren<QAction*>(name)) {
            // An action's tooltip is replaced in any case, unlike that of a control below.
            action->setToolTip(tip);
            if (!keys.isEmpty()) {
                // With this context the key works only while the focus is in the widget that holds
                // the action or in a child of it. An editor with several lists, such as EdtSound,
                // can so have an action of the same name and key in each, and the focus decides
                // which one runs.
                action->setShortcut(keys);
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            }
        }
        // Actions are not widgets, so a command that exists only as an action ends here, already
        // complete.
        QWidget* control = editor->findChild<QWidget*>(name);
        if (!control)
            continue;
        // There are three cases. A control without a tooltip gets the table's text, which already
        // contains the key. One with its own text keeps it and gets only the key added: "Add" with
        // Ctrl+N becomes "Add (Ctrl+N)". One with its own text and no key in the row stays as it
        // is.
        if (control->toolTip().isEmpty() || !keys.isEmpty())
            control->setToolTip(
                control->toolTip().isEmpty()
                    ? tip
                    : control->toolTip() +
                          QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText)));
        // Only a button can be pressed by a key; for lists, boxes and scroll bars the tooltip is
        // all there is to do.
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button || keys.isEmpty())
            continue;
        // A separate action is used because a button holds a single shortcut, and setting it would
        // replace the mnemonic of its caption. The editor owns the action.
        auto* press = new QAction(editor);
        // The prefix keeps this action out of the search for actions by a control's own name.
        press->setObjectName(QStringLiteral("Key") + name);
        press->setShortcut(keys);
        // The visibility test is needed because click() also works on a hidden button. The button
        // is the context object as well, so the connection ends with it and the captured pointer
        // is not used after its destruction.
        QObject::connect(press, &QAction::triggered, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        // A shortcut works only once its action belongs to a widget. Added to the editor with the
        // default context, it works wherever the focus is in the window.
        editor->addAction(press);
    }
}

} // namespace winzarv
