#include "editors/texture/EdtTextu.h"

#include "editors/texture/ComposedTexture.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/ui/FixedFont.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/services/Chooser.h"
#include "shared/services/ExternalTools.h"
#include "shared/services/Services.h"
#include "shared/textures/TextureDefinitions.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

namespace winzarv {

namespace {

QListWidget* NamedList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter belongs to the name box; no button takes it as the default.
    button->setAutoDefault(false);
    return button;
}

// The width exponent the composer shows a width with: the next power of two,
// 4 at least and 512 at most.
int WidthExponent(int width)
{
    int k = 1;
    while (k < 9 && (1 << k) < width)
        ++k;
    return std::max(k, 2);
}

QString WithoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// The patch files, in the order a patch's file is looked for in a directory:
// a bitmap before a PNG file (the pictures of an extraction with -png).
const QStringList PatchExtensions{QStringLiteral(".bmp"), QStringLiteral(".png")};

bool IsBitmapName(const QString& fileName)
{
    return fileName.endsWith(PatchExtensions.first(), Qt::CaseInsensitive);
}

} // namespace

void EdtTextu::TextureList::add(const QString& row, const QString& patchRecords)
{
    box->addItem(row);
    records.append(patchRecords);
}

void EdtTextu::TextureList::clear()
{
    box->clear();
    records.clear();
}

EdtTextu::EdtTextu(Services& services, QWidget* parent) : EditorWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("EdtTextu"));
    setWindowTitle(QStringLiteral("Texture"));
    buildControls();
    connect(Which, &CaptionLabel::captionChanged, this, &EdtTextu::whichSet);
    connect(WorkDirec, &CaptionLabel::captionChanged, this, &EdtTextu::patchDirectories);
    connect(WadInfo, &CaptionLabel::captionChanged, this, &EdtTextu::load);
    connect(m_composed, &ComposedTexture::modified, this, &EdtTextu::setModified);
    m_modified = false;
}

void EdtTextu::buildControls()
{
    m_texuName = new QLineEdit(QStringLiteral("Texture"), this);
    m_texuName->setObjectName(QStringLiteral("TexuName"));
    m_newTextures.box = NamedList(QStringLiteral("TexuNew"), this);
    m_oldTextures.box = NamedList(QStringLiteral("TexuOld"), this);
    for (QListWidget* list : {m_newTextures.box, m_oldTextures.box}) {
        list->setFont(FixedPitchFont());
        // Room for the widest row, «NAMENAME 512 128».
        list->setMinimumWidth(
            list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW 1024 128")) + 24);
    }
    m_texuLst = NamedList(QStringLiteral("TexuLst"), this);
    m_texuLst->hide();
    auto* cmdOld = NamedButton(QStringLiteral("CmdOld"), QStringLiteral("Add Old Tex"), this);
    auto* cmdAdd = NamedButton(QStringLiteral("CmdAdd"), QStringLiteral("Add Textures"), this);
    auto* cmdSave = NamedButton(QStringLiteral("CmdSave"), QStringLiteral("Save"), this);
    auto* exit = NamedButton(QStringLiteral("Exit"), QStringLiteral("Done"), this);
    m_patches = NamedList(QStringLiteral("Patches"), this);
    m_dPatches = NamedList(QStringLiteral("DPatches"), this);
    for (QListWidget* list : {m_patches, m_dPatches}) {
        // Room for a whole file name, «WWWWWWWW.BMP», beside the scroll bar.
        list->setMinimumWidth(
            list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW.BMP")) +
            list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    auto* cmdAddP = NamedButton(QStringLiteral("CmdAddP"), QStringLiteral("Add Patch"), this);
    m_composed = new ComposedTexture(m_services.messages, this);

    auto* textures = new QVBoxLayout;
    textures->addWidget(m_texuName);
    textures->addWidget(new QLabel(QStringLiteral("New Textures"), this));
    textures->addWidget(m_newTextures.box);
    textures->addWidget(new QLabel(QStringLiteral("Doom Textures"), this));
    textures->addWidget(m_oldTextures.box);
    textures->addWidget(cmdOld);
    textures->addWidget(cmdAdd);

    auto* patches = new QVBoxLayout;
    patches->addWidget(new QLabel(QStringLiteral("New Patches"), this));
    patches->addWidget(m_patches);
    patches->addWidget(cmdAddP);
    patches->addWidget(new QLabel(QStringLiteral("Doom Patches"), this));
    patches->addWidget(m_dPatches);
    patches->addWidget(cmdSave);
    patches->addWidget(exit);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(textures);
    layout->addWidget(m_composed, 1);
    layout->addLayout(patches);

    connect(m_texuName, &QLineEdit::returnPressed, this, &EdtTextu::newTexture);
    connect(m_newTextures.box, &QListWidget::itemDoubleClicked, this, &EdtTextu::openSelected);
    connect(cmdOld, &QPushButton::clicked, this, &EdtTextu::addOldTexture);
    connect(cmdAdd, &QPushButton::clicked, this, &EdtTextu::addTextures);
    connect(cmdAddP, &QPushButton::clicked, this, &EdtTextu::addPatch);
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveTextureFile(textureFilePath()); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_patches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_patches, m_patchesDir, item); });
    connect(m_dPatches, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { patchClicked(m_dPatches, m_dPatchesDir, item); });
    connect(m_patches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ExternalTools(m_services).RunEditBmp(PathJoin(m_patchesDir, item->text()));
    });
}

void EdtTextu::whichSet(const QString& caption)
{
    const QString n = caption.left(1);
    Which->setText(n);
    m_textureSection = QStringLiteral("TEXTURE") + n;
    m_textureFile = QStringLiteral("TEXTURE") + n + QStringLiteral(".TXT");
    m_oldTextureFile = QStringLiteral("OLDTEX") + n + QStringLiteral(".TXT");
}

void EdtTextu::patchDirectories(const QString& workDirectory)
{
    // The patch directories are siblings of the work directory ("textures")
    // in the data directory.
    auto locate = [&](const QString& name) {
        const QString dir = QDir::cleanPath(workDirectory + QStringLiteral("/../") + name);
        const QString existing = ExistingPath(dir);
        return existing.isEmpty() ? dir : existing;
    };
    m_patchesDir = locate(QStringLiteral("patches"));
    m_dPatchesDir = locate(QStringLiteral("oldpatch"));
    fillPatchList(m_patches, m_patchesDir);
    fillPatchList(m_dPatches, m_dPatchesDir);
}

void EdtTextu::fillPatchList(QListWidget* list, const QString& directory)
{
    list->clear();
    const bool exists = DirExists(directory);
    list->setEnabled(exists);
    if (!exists)
        return;
    // Without QDir::CaseSensitive the patterns match "*.BMP" as well.
    QStringList patterns;
    for (const QString& extension : PatchExtensions)
        patterns << QLatin1Char('*') + extension;
    const QStringList files =
        QDir(directory).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A patch that has a bitmap is listed by its bitmap alone, the file its
    // texture draws.
    QSet<QString> bitmaps;
    for (const QString& file : files)
        if (IsBitmapName(file))
            bitmaps.insert(WithoutExtension(file).toUpper());
    for (const QString& file : files)
        if (IsBitmapName(file) || !bitmaps.contains(WithoutExtension(file).toUpper()))
            list->addItem(file);
}

void EdtTextu::patchClicked(QListWidget* list, const QString& directory, QListWidgetItem* item)
{
    if (!item || !list->isEnabled())
        return;
    m_composed->SetCurrentPatch(WithoutExtension(item->text()), PathJoin(directory, item->text()));
}

void EdtTextu::load(const QString& wadInfo)
{
    keepDirectivePointing(wadInfo);
    m_newTextures.clear();
    ReadTextureFile(PathJoin(WorkDirec->caption(), m_textureFile), m_newTextures);
    m_oldTextures.clear();
    ReadTextureFile(PathJoin(WorkDirec->caption(), m_oldTextureFile), m_oldTextures);
    m_modified = false;
}

void EdtTextu::keepDirectivePointing(const QString& wadInfo)
{
    const SectionRows section = LoadSectionRows(wadInfo, m_textureSection, 7);
    if (!section.error.isEmpty()) {
        m_services.messages.error(section.error);
        return;
    }
    if (section.found) {
        m_texuLst->clear();
        m_texuLst->addItems(section.rows);
    }
    QStringList rows;
    for (int i = 0; i < m_texuLst->count(); ++i)
        rows.append(m_texuLst->item(i)->text());
    if (rows.contains(m_textureFile))
        return;
    const QString row = FormatEntryLine(m_textureFile, NoOffset, NoOffset, QString(), false);
    m_texuLst->addItem(row);
    rows.append(row);
    QString error;
    if (!SaveSectionRows(wadInfo, m_textureSection, rows, &error))
        m_services.messages.error(error);
}

void EdtTextu::ReadTextureFile(const QString& file, TextureList& list)
{
    const QString path = ExistingPath(file);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QList<TextureText> textures;
    QString error;
    if (!ReadTextureDefinitionFile(path, &textures, &error)) {
        m_services.messages.error(error);
        return;
    }
    for (const TextureText& texture : textures)
        list.add(texture.row, texture.records);
}

bool EdtTextu::SaveTextureFile(const QString& file)
{
    const QString path = PathForWrite(file);
    QString backup;
    if (QFileInfo(path).isFile() && path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        backup = PathForWrite(path.left(path.size() - 3) + QStringLiteral("bak"));
    StoreTexture();
    QList<TextureText> textures;
    for (int i = 0; i < m_newTextures.box->count(); ++i)
        textures.append(
            TextureText{m_newTextures.box->item(i)->text(), m_newTextures.records.at(i)});
    QString error;
    if (!WriteTextureDefinitionFile(path, textures, backup, &error)) {
        m_services.messages.error(error);
        return false;
    }
    m_modified = false;
    return true;
}

void EdtTextu::OpenTexture(const QString& name, int width, int height, const QString& records)
{
    m_composed->SetTextureName(name);
    m_composed->EmptyTexture();
    m_composed->SetScrollSize(height, WidthExponent(width));
    for (const DecodedPatch& patch : DecodePatches(records)) {
        QString file;
        for (const QString& dir : {m_patchesDir, m_dPatchesDir}) {
            if (dir.isEmpty())
                continue;
            for (const QString& extension : PatchExtensions) {
                file = ExistingPath(PathJoin(dir, patch.name + extension));
                if (!file.isEmpty())
                    break;
            }
            if (!file.isEmpty())
                break;
        }
        m_composed->AddPatch(patch.name, patch.x, patch.y, file);
    }
}

void EdtTextu::StoreTexture()
{
    // Any open texture goes back, one-letter names too: a definition file may
    // hold them, and their edits would otherwise be dropped without a word.
    const QString name = m_composed->TextureName();
    if (name.isEmpty())
        return;
    const QString row = name + QLatin1Char(' ') + QString::number(m_composed->TextureWidth()) +
                        QLatin1Char(' ') + QString::number(m_composed->TextureHeight());
    PutTexture(name, row, m_composed->EncodePatches());
}

void EdtTextu::PutTexture(const QString& name, const QString& row, const QString& records)
{
    const QString prefix = name + QLatin1Char(' ');
    for (int i = m_newTextures.box->count() - 1; i >= 0; --i) {
        if (m_newTextures.box->item(i)->text().startsWith(prefix)) {
            m_newTextures.box->item(i)->setText(row);
            m_newTextures.records[i] = records;
            return;
        }
    }
    m_newTextures.add(row, records);
}

void EdtTextu::openSelected()
{
    const int row = m_newTextures.box->currentRow();
    if (row < 0)
        return;
    StoreTexture();
    const QStringList words = SplitWords(m_newTextures.box->item(row)->text());
    if (words.size() < 3)
        return;
    OpenTexture(words.at(0), TextureNumericValue(words.at(1)), TextureNumericValue(words.at(2)),
                m_newTextures.records.at(row));
    m_composed->RedrawTexture();
}

void EdtTextu::newTexture()
{
    const QString text = m_texuName->text();
    if (text.size() < 2)
        return;
    const QString name = text.left(8).toUpper();
    m_texuName->setText(name);
    PutTexture(name, name + QStringLiteral(" 128 128"), QString());
    const QString prefix = name + QLatin1Char(' ');
    for (int i = m_newTextures.box->count() - 1; i >= 0; --i) {
        if (m_newTextures.box->item(i)->text().startsWith(prefix)) {
            m_newTextures.box->setCurrentRow(i);
            break;
        }
    }
    setModified();
    openSelected();
}

void EdtTextu::addOldTexture()
{
    const int index = m_oldTextures.box->currentRow();
    if (index < 0)
        return;
    const QString row = m_oldTextures.box->item(index)->text();
    const qsizetype blank = row.indexOf(QLatin1Char(' '));
    const QString name = blank > 0 ? row.left(blank) : row;
    PutTexture(name, row, m_oldTextures.records.at(index));
    setModified();
}

void EdtTextu::addTextures()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.txt"), true);
    if (!FileExists(file))
        return;
    const int before = m_newTextures.box->count();
    ReadTextureFile(file, m_newTextures);
    if (m_newTextures.box->count() != before)
        setModified();
}

void EdtTextu::addPatch()
{
    const QString file =
        AskFile(m_services.chooser, QStringLiteral("."), QStringLiteral("*.bmp;*.png"), true);
    const QString source = ExistingPath(file);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    // The new-patch directory is made when it is missing: it is where the
    // tool looks for the new patches.
    if (!DirExists(m_patchesDir) && !QDir().mkpath(m_patchesDir)) {
        m_services.messages.error(QStringLiteral("Cannot create the directory ") + m_patchesDir);
        return;
    }
    QString error;
    const QString target = PathForWrite(PathJoin(m_patchesDir, FileNamePart(source)));
    if (!CopyFileReplacing(source, target, &error))
        m_services.messages.error(error);
    fillPatchList(m_patches, m_patchesDir);
}

QString EdtTextu::textureFilePath() const
{
    return PathJoin(WorkDirec->caption(), m_textureFile);
}

void EdtTextu::setModified()
{
    m_modified = true;
}

void EdtTextu::done(int result)
{
    if (m_modified) {
        MessageRequest question;
        question.text = QStringLiteral("Save file ") + textureFilePath() + QStringLiteral(" ?");
        question.title = QStringLiteral("Warning");
        question.icon = MessageIcon::Stop;
        question.buttons = MessageButtons::OkCancel;
        question.defaultAnswer = MessageAnswer::Cancel;
        // A save that fails keeps the window open, so the edits are not lost
        // with it; the failure has been reported.
        if (m_services.messages.show(question) == MessageAnswer::Ok &&
            !SaveTextureFile(textureFilePath()))
            return;
    }
    QDialog::done(result);
}

} // namespace winzarv
