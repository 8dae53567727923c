// The pictures of the composed texture's patches, found in the patch
// directories (a bitmap, else a PNG file) or drawn from the game's WAD and
// kept until their file changes, and the redraw of the texture from them.

#include "editors/texture/ComposedTexture.h"

#include "editors/texture/ComposedTextureParts.h"
#include "editors/texture/PictureBox.h"
#include "editors/texture/TextureDrawing.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/WholeFile.h"
#include "shared/textures/TextureChecks.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace winzarv {

namespace {

// The patch files, in the order a patch's file is looked for in a directory:
// a bitmap before a PNG file (the pictures of an extraction with -png).
const QStringList PatchExtensions{QStringLiteral(".bmp"), QStringLiteral(".png")};

} // namespace

// The game's WAD and its palette, for the patches found only there.
struct GamePatches
{
    std::optional<WadFile> wad;
    std::optional<Palette> palette;
};

void ComposedTexture::SetPatchDirectories(const QStringList& directories)
{
    m_directories = directories;
}

void ComposedTexture::SetGameWad(const QString& path)
{
    m_gameWad = path;
    m_game.reset();
    m_gamePatches.clear();
}

std::optional<QImage> ComposedTexture::gamePatch(const QString& name)
{
    const QString key = name.toUpper();
    if (const auto found = m_gamePatches.constFind(key); found != m_gamePatches.cend())
        return *found;
    if (!m_game) {
        auto game = std::make_shared<GamePatches>();
        QString error;
        if (!m_gameWad.isEmpty())
            game->wad = WadFile::fromFile(m_gameWad, &error);
        if (game->wad)
            if (const std::optional<QByteArray> playpal = game->wad->find(QStringLiteral("PLAYPAL")))
                game->palette = Palette::fromPlaypal(*playpal, &error);
        m_game = game;
    }
    std::optional<QImage> image;
    if (m_game->wad && m_game->palette) {
        QString error;
        const std::optional<QByteArray> lump = m_game->wad->find(key);
        const std::optional<DoomPicture> picture =
            lump ? DecodePicture(*lump, &error) : std::nullopt;
        if (picture)
            image = ToTextureImage(PictureToImage(*picture, *m_game->palette, m_transparent));
    }
    m_gamePatches.insert(key, image);
    return image;
}

std::optional<QImage> ComposedTexture::patchImage(int i)
{
    const QString file = PatchFile(i);
    return file.isEmpty() ? gamePatch(Patch(i).name) : LoadBitmap(file);
}

std::optional<int> ComposedTexture::PatchWidth(const QString& name)
{
    const QString file = findPatchFile(name);
    const std::optional<QImage> image = file.isEmpty() ? gamePatch(name) : LoadBitmap(file);
    if (!image)
        return std::nullopt;
    return image->width();
}

QString ComposedTexture::findPatchFile(const QString& name) const
{
    for (const QString& dir : m_directories) {
        if (dir.isEmpty())
            continue;
        for (const QString& extension : PatchExtensions) {
            const QString file = ExistingPath(PathJoin(dir, name + extension));
            if (!file.isEmpty())
                return file;
        }
    }
    return QString();
}

void ComposedTexture::RedrawTexture()
{
    // A redraw asked for while one runs is dropped: the running one finishes.
    if (m_redrawing)
        return;
    m_redrawing = true;
    m_texRedrawing->show();
    QElapsedTimer total;
    total.start();
    qint64 paused = 0;
    QPointer<ComposedTexture> self(this);
    QImage outside;
    int margin = 0;
    auto start = [&] {
        m_redrawStale = false;
        m_texImg->clearImage();
        // The room the patches outside the texture need.
        int overhang = 0;
        for (int i = 0; i < PatchCount(); ++i) {
            const std::optional<QImage> image = patchImage(i);
            if (!image)
                continue;
            const SetPatch& patch = Patch(i);
            overhang =
                std::max({overhang, -patch.x, -patch.y, patch.x + image->width() - TextureWidth(),
                          patch.y + image->height() - TextureHeight()});
        }
        margin = m_hasTexture
                     ? std::min(MaxMargin, (overhang + MarginStep - 1) / MarginStep * MarginStep)
                     : 0;
        margin = std::max(margin, m_hasTexture ? MarginStep : 0);
        outside = QImage(TextureWidth() + 2 * margin, TextureHeight() + 2 * margin,
                         QImage::Format_ARGB32);
        outside.fill(0);
    };
    start();
    // The list may change while pending events run: it is read afresh at
    // every step.
    for (int i = 0; i < PatchCount(); ++i) {
        if (const std::optional<QImage> image = patchImage(i)) {
            const SetPatch& patch = Patch(i);
            DrawTransparent(m_texImg->image(), *image, patch.x, patch.y, m_transparent);
            DrawTransparent(outside, *image, patch.x + margin, patch.y + margin, m_transparent);
            m_texImg->update();
        }
        QElapsedTimer pause;
        pause.start();
        QCoreApplication::processEvents();
        paused += pause.nsecsElapsed();
        if (!self)
            return;
        if (m_redrawStale) {
            // The texture changed under the running redraw (a patch removed,
            // moved or the size changed): start over so the picture matches.
            start();
            i = -1;
        }
    }
    m_texImg->setOutside(margin, outside);
    // What the engines will draw wrong: the columns no patch covers.
    const QStringList bare =
        m_hasTexture ? UncoveredColumnWarnings(m_texture, [this](const QString& name) {
            return PatchWidth(name);
        })
                     : QStringList();
    m_texBare->setText(bare.join(QLatin1Char('\n')));
    m_texBare->setVisible(!bare.isEmpty());
    if (Placing())
        placeMovingCopy(m_movingAt);
    m_lastDrawingNs = total.nsecsElapsed() - paused;
    m_redrawing = false;
    m_texRedrawing->hide();
    Q_EMIT redrawFinished();
}

std::optional<QImage> ComposedTexture::LoadBitmap(const QString& file)
{
    const QFileInfo info(file);
    // A patch whose file went away stays listed and is not drawn.
    if (!info.isFile())
        return std::nullopt;
    CachedBitmap& cached = m_bitmaps[file];
    if (cached.size == info.size() && cached.modified == info.lastModified())
        return cached.image;
    cached.size = info.size();
    cached.modified = info.lastModified();
    // Errors are reported once for each version of the file, not at every
    // redraw.
    if (IsPngFile(file)) {
        // A patch extracted as PNG: its transparent pixels are those of alpha
        // 0, which the drawing keys on as the transparent colour. Its grAb
        // offsets play no part, as a bitmap has none: a patch lies with its
        // top-left corner at its position.
        QByteArray bytes;
        QString why;
        std::optional<PngImage> png;
        if (const int code = ReadFileBytes(file, &bytes); code == 0)
            png = DecodePng(bytes, &why);
        else
            why = QString::fromLocal8Bit(std::strerror(code));
        if (!png) {
            cached.image.reset();
            m_messages.error(QStringLiteral("Cannot read the bitmap %1: %2").arg(file, why));
            return std::nullopt;
        }
        cached.image = KeyedTextureImage(png->image, m_transparent);
        return cached.image;
    }
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        cached.image.reset();
        m_messages.error(
            QStringLiteral("Cannot read the bitmap %1: %2").arg(file, reader.errorString()));
        return std::nullopt;
    }
    cached.image = ToTextureImage(image);
    return cached.image;
}

const QImage& ComposedTexture::TextureImage() const
{
    return m_texImg->image();
}

QImage ComposedTexture::ExportImage() const
{
    return ClearedOfColour(TextureImage(), m_transparent);
}

} // namespace winzarv
