// The table of the main window's commands: every menu item, in the menus'
// order, and the buttons of their own. A new command is a row here and,
// when it needs more than a line, the function its row runs.

#include "app/WindowCommand.h"
#include "app/WinZarv.h"
#include "shared/services/Services.h"
#include "shared/services/Settings.h"

namespace winzarv {

namespace {

// Serves M_Select(0) to M_Select(7). Each kind has a tick of its own, so several of these rows can
// be ticked together, unlike the picture, sound and engine rows, whose item is compared with one
// current choice.
bool KindTicked(const MainState& state, int kind)
{
    // The number goes to the state unchecked, so the indexes 0 to 7 in the table have to be the
    // numbers by which MainState knows the kinds. A row may move within the menu as long as its
    // caption and its index stay together.
    return state.kindSelected(kind);
}

// Serves the four picture rows of the Options menu and also the PicPng box, which has the same
// index, 3, as M_Picture(3). Both get their tick from the one stored choice, so the box needs no
// state of its own.
bool PictureTicked(const MainState& state, int item)
{
    // With 3 chosen, items 0, 1 and 2 give false and item 3 gives true. As the state holds a
    // single value here, two different formats are never ticked together.
    return state.chosen(Choice::Picture) == item;
}

// Serves M_Sound(0) to M_Sound(2). The sound choice is held apart from the picture choice although
// their numbers overlap: index 1 is Au here and Gif there, and both can be ticked at once.
bool SoundTicked(const MainState& state, int item)
{
    // The Choice named here has to be the one the row's run function passes to choose(). If the
    // two differed, a click would change one setting while the tick went on showing another.
    return state.chosen(Choice::Sound) == item;
}

// Serves the two engine rows. It looks at the stored choice and knows nothing of the Play command;
// the hook of the Options menu calls followPlayEngine for that.
bool EngineTicked(const MainState& state, int item)
{
    // A stored value other than 0 or 1 leaves both engine rows without a tick.
    return state.chosen(Choice::Engine) == item;
}

} // namespace

// The first string of an entry is the key by which the rows of Commands() name their menu:
// M_Extract has .menu = "M_See" and so belongs to the menu captioned Extract. The keys are plain
// strings that the compiler does not compare, so renaming one here means changing it in each row
// that uses it. Their digits say nothing about position: M_0004 stands before M_0003, and M_0002
// comes after both.
std::span<const WindowMenu> WinZarv::Menus()
{
    // The letter after each ampersand is the menu's Alt key, and no two menus share one: Show has
    // S, so Select takes L, and Edit has E, so Extract takes X. A new menu needs a letter still
    // free among them. Options alone supplies a hook; it captures nothing and is handed the window
    // as its argument, so this one table can serve any WinZarv object.
    static const WindowMenu menus[] = {
        {"M_Files", "&Files"}, {"M_0004", "&Edit"},       {"M_0003", "&Show"},
        {"M_See", "E&xtract"}, {"M_Build", "&Build"},     {"M_0002", "&Merge"},
        {"M_0005", "Se&lect"},
        // The engine ticked follows the Play command while none is chosen.
        {"M_Options", "&Options", [](WinZarv& w) { w.followPlayEngine(); }},
        {"M_0006", "&Help"},
    };
    // The span only points at the array and copies nothing. The array is static, so it is built
    // once, on the first call, and the span stays valid after the return; with an ordinary local
    // array it would dangle.
    return menus;
}

// Designated initialisers have to follow the order in which WindowCommand declares its members, so
// a new row must list its fields in the same sequence as these; a field left out takes its
// default. Rows of a group share one run body and differ by index, which is why the editor rows
// use the Edit constants. The lambdas may call private members because they are written inside a
// member function of WinZarv. The window keeps its actions and buttons in this table's order, so a
// row's position links it to them. The build rows pass a function instead of a finished operation,
// leaving build() to supply the paths.
std::span<const WindowCommand> WinZarv::Commands()
{
    // Each command button is its menu item's: Check PWAD is Show, Check Wad,
    // Build WAD is Build PWAD. The Edit menu's items open the editors with
    // Ctrl+1 to Ctrl+9; the build of the changes and its play have a key
    // each, as a build and a run have in a programmer's tools.
    // clang-format off
    static const WindowCommand commands[] = {
        {.name = "M_SetPwad", .menu = "M_Files", .caption = "Set &Target PWAD",
         .run = [](WinZarv& w, int) { w.SetTargetPwad(); }},
        {.name = "M_SetData", .menu = "M_Files", .caption = "Set &Data Directory",
         .run = [](WinZarv& w, int) { w.SetDataDirectory(); }},
        {.name = "M_SetDoom", .menu = "M_Files", .caption = "&Set Doom Directory",
         .run = [](WinZarv& w, int) { w.SetDoomDirectory(); }},
        {.name = "M_Quit", .menu = "M_Files", .caption = "&Quit",
         .run = [](WinZarv& w, int) { w.close(); }},

        {.name = "M_Edit(0)", .menu = "M_0004", .caption = "&Levels", .key = Qt::CTRL | Qt::Key_1,
         .tip = "Open the levels editor", .onEditorBar = true, .index = EditLevels,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(1)", .menu = "M_0004", .caption = "L&umps", .key = Qt::CTRL | Qt::Key_2,
         .tip = "Open the lumps editor", .onEditorBar = true, .index = EditLumps,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(2)", .menu = "M_0004", .caption = "&Sounds", .key = Qt::CTRL | Qt::Key_3,
         .tip = "Open the sounds and musics editor", .onEditorBar = true, .index = EditSounds,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(3)", .menu = "M_0004", .caption = "&Texture1",
         .key = Qt::CTRL | Qt::Key_4, .tip = "Open the texture composer on TEXTURE1",
         .onEditorBar = true, .index = EditTexture1,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(4)", .menu = "M_0004", .caption = "&Graphics",
         .key = Qt::CTRL | Qt::Key_5, .tip = "Open the graphics editor", .onEditorBar = true,
         .index = EditGraphics, .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(5)", .menu = "M_0004", .caption = "S&prites", .key = Qt::CTRL | Qt::Key_6,
         .tip = "Open the sprites editor", .onEditorBar = true, .index = EditSprites,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(6)", .menu = "M_0004", .caption = "P&atches", .key = Qt::CTRL | Qt::Key_7,
         .tip = "Open the patches editor", .onEditorBar = true, .index = EditPatches,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(7)", .menu = "M_0004", .caption = "&Flats", .key = Qt::CTRL | Qt::Key_8,
         .tip = "Open the flats editor", .onEditorBar = true, .index = EditFlats,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},
        {.name = "M_Edit(8)", .menu = "M_0004", .caption = "Te&xture2",
         .key = Qt::CTRL | Qt::Key_9, .tip = "Open the texture composer on TEXTURE2",
         .onEditorBar = true, .index = EditTexture2,
         .run = [](WinZarv& w, int item) { w.EditSection(item); }},

        {.name = "M_ListDir", .menu = "M_0003", .caption = "&List Wad Contents",
         .button = "Cmd(4)", .buttonTip = "List the entries of the source WAD",
         .refusal = Command::ListContents,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::listContents(w.sourceWad())); }},
        {.name = "M_Unused", .menu = "M_0003", .caption = "Wasted &Space", .button = "Cmd(5)",
         .buttonTip = "Report the space the source WAD wastes", .refusal = Command::WastedSpace,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::wastedSpace(w.sourceWad())); }},
        {.name = "M_Check", .menu = "M_0003", .caption = "&Check Wad", .button = "Cmd(6)",
         .buttonTip = "Check the source WAD", .refusal = Command::CheckSource,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::check(w.sourceWad())); }},
        {.name = "M_NWT", .menu = "M_0003", .caption = "Use &NewWadTool", .separated = true,
         .refusal = Command::UseWadTool,
         .run = [](WinZarv& w, int) { w.m_tools.RunNewWadTool(w.sourceWad()); }},
        {.name = "M_WT", .menu = "M_0003", .caption = "Use &WadTool",
         .refusal = Command::UseWadTool,
         .run = [](WinZarv& w, int) { w.m_tools.RunWadTool(w.sourceWad()); }},
        {.name = "M_Zarvon", .menu = "M_0003", .caption = "L&ast Command", .separated = true,
         .run = [](WinZarv& w, int) { w.ShowLastCommand(); }},

        {.name = "M_Extract", .menu = "M_See", .caption = "&Wad Entries", .button = "CmdExtract",
         .buttonTip = "Extract the entries of the source WAD into the data directory",
         .lock = Lock::Data, .refusal = Command::ExtractEntries,
         .run = [](WinZarv& w, int) { w.ExtractEntries(); }},
        {.name = "M_OldPatch", .menu = "M_See", .caption = "Old &Patches", .button = "Cmd(3)",
         .buttonTip = "Extract the game's patches as pictures into the data directory's oldpatch",
         .lock = Lock::Data, .refusal = Command::OldPatches,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::oldPatches()); }},
        {.name = "M_OldTex", .menu = "M_See", .caption = "Old &Textures", .button = "Cmd(2)",
         .buttonTip = "Extract the game's texture definitions as OLDTEX1.TXT and OLDTEX2.TXT",
         .lock = Lock::Data, .refusal = Command::OldTextures,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::oldTextures()); }},

        {.name = "M_BuildP", .menu = "M_Build", .caption = "Build &PWAD", .button = "CmdBuild",
         .buttonTip = "Build the target PWAD from wadinfo.txt",
         .run = [](WinZarv& w, int) { w.build(&ToolOperation::buildPwad); }},
        {.name = "M_BuildI", .menu = "M_Build", .caption = "Build &IWAD",
         .run = [](WinZarv& w, int) { w.build(&ToolOperation::buildIwad); }},
        {.name = "M_BuildC", .menu = "M_Build", .caption = "Build PWAD of C&hanges",
         .key = QKeyCombination(Qt::Key_F7),
         .run = [](WinZarv& w, int) { w.build(&ToolOperation::buildChanges); }},
        {.name = "M_Check2", .menu = "M_Build", .caption = "&Check WAD",
         .refusal = Command::CheckTarget,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::check(w.targetWad())); }},
        {.name = "M_Play", .menu = "M_Build", .caption = "P&lay Target WAD",
         .key = QKeyCombination(Qt::Key_F5), .separated = true, .refusal = Command::PlayTarget,
         .run = [](WinZarv& w, int) { w.PlayTarget(); }},

        {.name = "M_Merge", .menu = "M_0002", .caption = "Join &IWAD and PWAD", .button = "Cmd(1)",
         .buttonTip = "Add the source PWAD to the game's main WAD; Restore IWAD undoes it",
         .lock = Lock::Doom, .refusal = Command::MergePwad,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::merge(w.sourceWad())); }},
        {.name = "M_Join", .menu = "M_0002", .caption = "Join &PWAD and PWAD", .button = "CmdJoin",
         .buttonTip = "Join the source PWAD to the target PWAD", .refusal = Command::JoinPwads,
         .run = [](WinZarv& w,
                   int) { w.RunZarvon(ToolOperation::join(w.targetWad(), w.sourceWad())); }},
        {.name = "M_App", .menu = "M_0002", .caption = "PWAD SF &Completion", .button = "CmdApp",
         .buttonTip = "Complete the source PWAD with the game's sprites and flats",
         .refusal = Command::CompleteSource,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::complete(w.sourceWad())); }},
        {.name = "M_RestoreP", .menu = "M_0002", .caption = "PWAD &restoration", .button = "Cmd(7)",
         .buttonTip = "Undo the last join or completion of the target PWAD",
         .refusal = Command::RestorePwad,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::restorePwad(w.targetWad())); }},
        {.name = "M_RestoreI", .menu = "M_0002", .caption = "IWAD r&estoration", .button = "Cmd(0)",
         .buttonTip = "Undo the last change of the game's main WAD (Merge PWAD)",
         .lock = Lock::Doom, .refusal = Command::RestoreIwad,
         .run = [](WinZarv& w, int) { w.RunZarvon(ToolOperation::restoreIwad()); }},

        {.name = "M_SelAll", .menu = "M_0005", .caption = "  &ALL",
         .run = [](WinZarv& w, int) { w.SelectAll(true); }},
        {.name = "M_SelNone", .menu = "M_0005", .caption = "  &NONE",
         .run = [](WinZarv& w, int) { w.SelectAll(false); }},
        {.name = "M_Select(0)", .menu = "M_0005", .caption = "&Levels", .index = 0,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(1)", .menu = "M_0005", .caption = "L&umps", .index = 1,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(2)", .menu = "M_0005", .caption = "&Sounds", .index = 2,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(3)", .menu = "M_0005", .caption = "&Textures", .index = 3,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(4)", .menu = "M_0005", .caption = "&Graphics", .index = 4,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(5)", .menu = "M_0005", .caption = "Sp&rites", .index = 5,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(6)", .menu = "M_0005", .caption = "&Patches", .index = 6,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},
        {.name = "M_Select(7)", .menu = "M_0005", .caption = "&Flats", .index = 7,
         .ticked = KindTicked, .run = [](WinZarv& w, int kind) { w.SelectKind(kind); }},

        {.name = "M_Picture(0)", .menu = "M_Options", .caption = "&Bitmap", .index = 0,
         .ticked = PictureTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Picture, item); }},
        {.name = "M_Picture(1)", .menu = "M_Options", .caption = "&Gif", .index = 1,
         .ticked = PictureTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Picture, item); }},
        {.name = "M_Picture(2)", .menu = "M_Options", .caption = "&PPM", .index = 2,
         .ticked = PictureTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Picture, item); }},
        {.name = "M_Picture(3)", .menu = "M_Options", .caption = "P&NG", .index = 3,
         .ticked = PictureTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Picture, item); }},
        {.name = "M_Sound(0)", .menu = "M_Options", .caption = "&Wave", .separated = true,
         .index = 0, .ticked = SoundTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Sound, item); }},
        {.name = "M_Sound(1)", .menu = "M_Options", .caption = "&Au (SUN)", .index = 1,
         .ticked = SoundTicked, .run = [](WinZarv& w, int item) { w.choose(Choice::Sound, item); }},
        {.name = "M_Sound(2)", .menu = "M_Options", .caption = "&Voc", .index = 2,
         .ticked = SoundTicked, .run = [](WinZarv& w, int item) { w.choose(Choice::Sound, item); }},
        // The engines a PWAD is built and checked for: a vanilla engine with
        // -file (chocolate-doom, which Debian's freedoom runs by default), or
        // a source port or -merge.
        {.name = "M_Engine(0)", .menu = "M_Options", .caption = "Vanilla &Engine (-file)",
         .tip = "PWADs for chocolate-doom and DOOM with -file: whole sprite and flat ranges",
         .separated = true, .index = 0, .ticked = EngineTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Engine, item); }},
        {.name = "M_Engine(1)", .menu = "M_Options", .caption = "Source Port or -&merge",
         .tip = "PWADs for source ports and -merge, which merge the ranges", .index = 1,
         .ticked = EngineTicked,
         .run = [](WinZarv& w, int item) { w.choose(Choice::Engine, item); }},

        {.name = "M_About", .menu = "M_0006", .caption = "&About",
         .run = [](WinZarv& w, int) { w.ShowAbout(); }},
        {.name = "M_help", .menu = "M_0006", .caption = "&Help",
         .run = [](WinZarv& w, int) { w.ShowHelp(); }},
        {.name = "M_Author", .menu = "M_0006", .caption = "A&uthor",
         .run = [](WinZarv& w, int) { w.ShowAuthor(); }},

        // Buttons of their own. The PNG box over Extract Entries is Options,
        // PNG in one click; cleared, bitmaps.
        {.name = "PicPng", .button = "PicPng",
         .buttonTip = "Extract the pictures as PNG files with their offsets, as Options, PNG "
                      "does; cleared, as bitmaps",
         .index = 3, .ticked = PictureTicked,
         .run = [](WinZarv& w, int png) {
             // The same click sets and clears, so the new value is worked out from the stored
             // choice and not from the box. With PNG (3) chosen the result is 0, bitmap; with
             // bitmap, Gif (1) or PPM (2) it is 3. The earlier format is not remembered: from Gif,
             // two clicks go to PNG and then to bitmap, not back to Gif. The 0 and this row's
             // index 3 have to stay equal to the indexes of M_Picture(0) and M_Picture(3), or the
             // box and the menu would mean different formats.
             w.choose(Choice::Picture, w.m_state.chosen(Choice::Picture) == png ? 0 : png); }},
        {.name = "CmdWadinfo", .button = "CmdWadinfo",
         .buttonTip = "Open wadinfo.txt, the creation-directive file, in the text editor",
         .run = [](WinZarv& w, int) { w.m_tools.RunEditText(w.WadinfoPath); }},
        {.name = "CmdColDf", .button = "CmdColDf",
         .buttonTip = "Make the transparent color cyan (0 255 255) again",
         .run = [](WinZarv& w, int) { w.CmdColDfClick(); }},
    };
    // clang-format on
    return commands;
}

} // namespace winzarv
