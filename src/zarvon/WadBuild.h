#pragma once
// The tool's own: the build of one WAD from a directive file, its rows read
// on the pool and written in order (WadBuild.cpp), the rows of each kind of
// section (BuildSections.cpp), the texture lists (BuildTextures.cpp) and the
// rules the directive file must keep before anything is built
// (BuildRules.cpp). Builder.cpp runs it for -make.

#include "platform/FileOps.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/textures/TextureSet.h"
#include "wad/Palette.h"
#include "wad/WadFile.h"
#include "zarvon/RowJob.h"
#include "zarvon/ZarvonContext.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// Picture and sound file extensions, the chosen one first.
QStringList PictureExtensions(PictureFormat first);
QStringList SoundExtensions(SoundFormat first);

class WadBuild
{
public:
    WadBuild(const ZarvonContext& context, const DirectiveDocument& document,
             const QString& directivePath, const QString& targetPath, const QString& writePath)
        : context_(context), document_(document), directivePath_(directivePath),
          targetPath_(targetPath), writePath_(writePath), target_(IdentityOf(targetPath)),
          writer_(context.options().iwad ? WadType::Iwad : WadType::Pwad)
    {
    }

    // Builds the WAD into a temporary file beside the target, entry by
    // entry; commit() then puts it in place.
    bool run();
    bool commit(QString* error) { return writer_.commit(error); }
    int count() const { return writer_.count(); }
    // Before run(): the WAD stays in memory while it takes at most `bytes`.
    void holdUpTo(qint64 bytes) { writer_.setHoldUpTo(bytes); }
    // After commit(), the WAD when it was held, not written.
    std::optional<WadFile> held() const
    {
        return writer_.holding() ? std::optional<WadFile>(writer_.heldWad()) : std::nullopt;
    }

private:
    const QList<DirectiveEntry>& entries(const QString& section) const;
    bool selected(int bits) const { return context_.options().selected(bits); }
    bool buildTexturesNow() const;
    // The entry's file in DATA/section: its file part (as written, then
    // with each extension), without regard to case.
    QString entryFile(const QString& section, const DirectiveEntry& entry,
                      const QStringList& extensions, qint64* size = nullptr);
    // Empty, with the build refused, when the file found (of that identity,
    // as findEntryFile gives it) is the target: the build would write over
    // its own input.
    QString notTarget(const QString& found, const FileIdentity& identity, const QString& section,
                      const DirectiveEntry& entry);
    // Empty, with the build refused, for a file reached through a link that
    // leads out of the data directory ("LINK (to DESTINATION)").
    QString leadsOut(const QString& link, const QString& section, const DirectiveEntry& entry);
    std::optional<QByteArray> readFile(const QString& path);
    QString missingMessage(const QString& section, const DirectiveEntry& entry) const;
    bool missing(const QString& section, const DirectiveEntry& entry);
    // A row without its file: its error comes in its turn, after those of
    // the rows before it. False when the build is refused already.
    bool missingRow(RowJob& job);
    bool ensurePalette();
    bool namesFit();
    bool filesInside();
    bool offsetsFit();
    void warnUnknownSections();
    void warnTwiceInRange();

    bool buildLevels();
    bool buildLumps();
    bool buildSounds();
    bool planSound(RowJob& job, RowWork* work);
    bool buildTextures();
    bool readTextureSection(const QString& section, QList<SetTexture>* definitions);
    QStringList patchNames(const QList<SetTexture>& all);
    bool findTexturePatches(const QList<SetTexture>& textures);
    // The TEXTURE1/TEXTURE2 lump of a section's definitions; nullopt, with
    // the build refused, when a patch's PNAMES index passes 16 bits.
    std::optional<QByteArray> textureLump(const QString& section,
                                          const QList<SetTexture>& definitions,
                                          const QStringList& names);
    bool buildPictures(const QString& section, int bit, const QString& start, const QString& end,
                       bool flat);
    // Builds the rows of a section. plan() finds a row's file and gives the
    // work that reads and converts it (none for a row complete as it is), or
    // returns false to end the build; the work runs on the tool's thread
    // pool while the next rows are planned, and the results join the WAD in
    // directive order, with their warnings. The first error ends the build.
    bool buildRows(const QString& section, const QList<DirectiveEntry>& rows,
                   const std::function<bool(RowJob&, RowWork*)>& plan);

    // A failed write names the target, not the scratch file it is built in.
    bool fail(const QString& message)
    {
        context_.report().error(QString(message).replace(writePath_, targetPath_));
        return false;
    }
    void warn(const QString& message) { context_.report().warning(message); }

    const ZarvonContext& context_;
    const DirectiveDocument& document_;
    const QString directivePath_;
    const QString targetPath_;
    const QString writePath_; // the target, or where -changes builds the whole WAD
    const std::optional<FileIdentity> target_;
    bool refused_ = false; // an input is the target or lies outside: reported once
    WadWriter writer_;
    std::optional<Palette> palette_;
    QList<DirectiveEntry> extraPatches_; // patches of the textures found in patches/ only
};

} // namespace winzarv
