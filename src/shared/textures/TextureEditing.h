#pragma once
// The edits the texture composer makes on its textures, without widgets:
// finding the patch under a pixel, moving several patches at once and on a
// grid, reordering, the clipboard form of patches, and the texture list's
// names, order, filter and use of patches. Each takes values and gives the
// texture or list it makes; the composer keeps them in its undo history.

#include "shared/textures/TextureSet.h"

#include <functional>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

namespace winzarv {

// A patch offset is an int16 of the TEXTUREx lump.
inline constexpr int MinPatchOffset = -32768;
inline constexpr int MaxPatchOffset = 32767;
// A texture's width and height as the build takes them.
inline constexpr int MinTextureSize = 1;
inline constexpr int MaxTextureSize = 32767;

// The topmost patch whose picture covers the pixel: the last in drawing
// order. `sizes` holds each patch's picture size (an empty size for a patch
// not drawn). -1 when none does.
int PatchAt(const SetTexture& texture, const QList<QSize>& sizes, QPoint pixel);
// The same, the patch whose own pixel there is drawn (`opaque` tells, for a
// patch and a pixel of its picture): a hole shows what lies below, and that
// is what a click there picks. Where only holes lie, the topmost rectangle.
int PatchAt(const SetTexture& texture, const QList<QSize>& sizes, QPoint pixel,
            const std::function<bool(int patch, QPoint at)>& opaque);

// The texture with the patches of `indices` moved by `delta`, each offset
// kept within the int16 range.
SetTexture MovedPatches(const SetTexture& texture, const QList<int>& indices, QPoint delta);

// The value on a grid of `step` pixels nearest to it (step 0: the value).
int Snapped(int value, int step);

// The texture with patch `from` taken out and put in at `to` (both in the
// list as it was); the same texture when either is no patch.
SetTexture ReorderedPatch(const SetTexture& texture, int from, int to);

// The texture without the patches of `indices`.
SetTexture WithoutPatches(const SetTexture& texture, const QList<int>& indices);

// The clipboard form of patches: the patch lines of a definition file
// ("*" TAB name TAB X TAB Y, CR LF), so that a paste into a text editor
// gives lines the file takes. PatchesFromText reads every patch line of a
// text and nothing else.
QString PatchesToText(const QList<SetPatch>& patches);
QList<SetPatch> PatchesFromText(const QString& text);

// Whether a name can be a texture's or a patch's in the definition file:
// 1 to 8 characters, none of them a blank, a tab, "#", ";" or a control
// character. A texture name also begins with a letter (the file's texture
// lines do).
bool FitsEntryName(const QString& name);
bool FitsTextureName(const QString& name);

// A name that none of `taken` has (compared without regard to case): `base`
// itself when free, else `base` with a number in place of its last
// characters (STARTAN3 gives STARTA2, STARTA3 ...), at most 8 characters.
QString UniqueTextureName(const QString& base, const QStringList& taken);

// The textures sorted by name (a stable sort, upper case first as the
// DOS names are); the index of each in the list given.
QList<int> SortedTextureOrder(const QList<SetTexture>& textures);

// Whether the row of a texture (or a patch's file name) shows under a
// filter: the filter's words each found in it, without regard to case.
bool MatchesFilter(const QString& text, const QString& filter);

// What the list tells of a texture of the set against the file as it was
// read or last saved and the game's own textures.
enum class TextureStatus
{
    Game,     // as the game has it
    New,      // a name the game does not have, as saved
    Replaces, // the game's name, other patches or size, as saved
    Changed,  // changed since it was read or last saved
    Added,    // not in the file yet
};
// `saved` and `game`: the texture of that name in the file and in the game,
// nullptr when there is none.
TextureStatus StatusOf(const SetTexture& texture, const SetTexture* saved, const SetTexture* game);
QString StatusText(TextureStatus status);
// The same name, size and patches (names, in any letter case, and places).
bool SameComposition(const SetTexture& a, const SetTexture& b);

// The names of the textures that use a patch, in list order, each once.
QStringList TexturesUsingPatch(const QList<SetTexture>& textures, const QString& patch);
// The patch names of `patches` no texture of the lists uses.
QStringList UnusedPatches(const QStringList& patches, const QList<QList<SetTexture>>& lists);

// The textures of the list no map shows, given the names (upper case) the
// maps show. Kept as shown: the sky textures SKY1 to SKY4, the other half of
// a switch whose SW1 or SW2 a map shows, every frame of the engines'
// animated walls (BLODGR, SLADRIP, FIREWAL ... by their stems), and the
// list's first texture, which the engines never draw but need in its place.
QStringList UnusedTextures(const QList<SetTexture>& textures, const QSet<QString>& shown);

// The vanilla engines' drawing of a texture of that size, as warnings: a
// width that is not a power of two repeats after the power of two below it,
// and rows past 128 repeat the top ones (the column is drawn with its row
// masked by 127). Empty when the engines draw it as it is.
QStringList VanillaSizeWarnings(int width, int height);

} // namespace winzarv
