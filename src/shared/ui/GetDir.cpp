#include "shared/ui/GetDir.h"

#include "platform/FileOps.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Twips.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace winzarv {

namespace {

void name(QObject* object, const char* objectName)
{
    object->setObjectName(QLatin1String(objectName));
}

} // namespace

GetDir::GetDir(QWidget* parent)
    : QDialog(parent), SelectFD(new QLabel(QStringLiteral("Nothing"), this)),
      Info0(new QLabel(QStringLiteral("Contents"), this)),
      Info1(new QLabel(QStringLiteral("Directory"), this)),
      NewFile(new QLineEdit(QStringLiteral(" "), this)),
      NewDir(new QLineEdit(QStringLiteral(" "), this)), Files(new FileListBox(this)),
      Direc(new DirListBox(this)), Driv(new DriveListBox(this)),
      CmdOkay(new QPushButton(QStringLiteral("Okay"), this)),
      CmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      Result(new CaptionLabel(QStringLiteral(" "), this)),
      IsFile(new QCheckBox(QStringLiteral("Is File"), this)),
      PathTitle(new QLabel(QStringLiteral("&Path:"), this)), PathBox(new QLineEdit(this))
{
    setObjectName(QStringLiteral("GetDir"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    UseDialogFont(this);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    placeControls();
    connectControls();
    // Until told otherwise the lists show the home directory: the program's
    // current directory holds nothing a user picks.
    showDirectory(QDir::homePath());
}

void GetDir::placeControls()
{
    name(SelectFD, "SelectFD");
    name(Info0, "Info(0)");
    name(Info1, "Info(1)");
    name(NewFile, "NewFile");
    name(NewDir, "NewDir");
    name(Files, "Files");
    name(Direc, "Direc");
    name(Driv, "Driv");
    name(CmdOkay, "CmdOkay");
    name(CmdCancel, "CmdCancel");
    name(Result, "Result");
    name(IsFile, "IsFile");
    name(PathTitle, "PathTitle");
    name(PathBox, "PathBox");

    // A row under the path line for a typed directory.
    setFixedSize(Twips(5445), Twips(3915));
    PlaceTwips(SelectFD, 180, 60, 3855, 255);
    SelectFD->setAlignment(Qt::AlignCenter);
    PlaceTwips(Info0, 660, 420);
    PlaceTwips(Info1, 2640, 420);
    // The two headings lie under the text boxes: each shows where its text
    // box is hidden in the current mode.
    PlaceTwips(NewFile, 180, 360, 1695, 315);
    PlaceTwips(NewDir, 2040, 360, 1995, 315);
    // A file name of any length, or a whole path typed or pasted.
    NewFile->setMaxLength(4096);
    NewDir->setMaxLength(8);
    PlaceTwips(Files, 180, 720, 1695, 2370);
    PlaceTwips(Direc, 2040, 720, 1995, 2055);
    PlaceTwips(Driv, 2040, 2820, 1995);
    PlaceTwips(CmdOkay, 4260, 420, 1095, 315);
    PlaceTwips(CmdCancel, 4260, 900, 1095, 315);
    PlaceTwips(Result, 180, 3180, 3855, 255);
    PlaceTwips(IsFile, 4320, 120);
    PlaceTwips(PathTitle, 180, 3540, 540, 255);
    PlaceTwips(PathBox, 720, 3480, 3315, 315);
    PathTitle->setBuddy(PathBox);
    PathBox->setMaxLength(4096);
    PathBox->setPlaceholderText(QStringLiteral("a directory, typed or pasted"));
    NewDir->setPlaceholderText(QStringLiteral("New directory"));
    IsFile->hide();
    CmdOkay->setDefault(true);
    nameControls();
}

// The names a screen reader says for the boxes and lists, and what the two
// text boxes are for.
void GetDir::nameControls()
{
    NewFile->setAccessibleName(QStringLiteral("File name"));
    NewFile->setToolTip(QStringLiteral("The file's name, or a path typed or pasted"));
    NewDir->setAccessibleName(QStringLiteral("New directory"));
    NewDir->setToolTip(
        QStringLiteral("Type a name and press Enter to create a directory here and move into it"));
    PathBox->setAccessibleName(QStringLiteral("Path"));
    PathBox->setToolTip(QStringLiteral("Type or paste a directory and press Enter to choose it"));
    Files->setAccessibleName(QStringLiteral("Files"));
    Direc->setAccessibleName(QStringLiteral("Directories"));
    Driv->setAccessibleName(QStringLiteral("Drive"));
    Result->setAccessibleName(QStringLiteral("Path chosen"));
}

void GetDir::connectControls()
{
    connect(Result, &CaptionLabel::captionChanged, this, [this] { ResultChange(); });
    connect(Driv, &DriveListBox::driveChosen, this, &GetDir::DrivChange);
    connect(Direc, &DirListBox::pathChanged, this, [this](const QString& path) {
        Files->setPath(path);
        Driv->showDriveOf(path);
        // The path line shows the directory listed (its caption stays the
        // protocol's value until Okay or Cancel sets it).
        if (m_resultSet)
            Result->setText(path);
    });
    connect(Files, &QListWidget::itemClicked, this, [this] { FilesPick(); });
    // A double click on a file chooses it, as picking it and Okay do.
    connect(Files, &QListWidget::itemDoubleClicked, this, [this] {
        if (!IsFile->isChecked())
            return;
        FilesPick();
        CmdOkayClick();
    });
    connect(Files, &QListWidget::itemSelectionChanged, this, [this] { FilesPick(); });
    connect(Files, &FileListBox::pathChanged, this, [this] { FilesPick(); });
    connect(Files, &FileListBox::patternChanged, this, [this] { FilesPick(); });
    // The name box starts with a single blank; a name typed after it must not
    // keep it (it would become part of the file name, and take one of the 12
    // characters).
    connect(NewFile, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.startsWith(QLatin1Char(' ')) && !text.trimmed().isEmpty())
            NewFile->setText(text.trimmed());
    });
    connect(CmdOkay, &QPushButton::clicked, this, &GetDir::CmdOkayClick);
    connect(CmdCancel, &QPushButton::clicked, this, &GetDir::reject);
    NewDir->installEventFilter(this);
    PathBox->installEventFilter(this);
}

void GetDir::showDirectory(const QString& directory)
{
    if (!Direc->setPath(directory))
        Direc->setPath(QDir::homePath());
}

void GetDir::ResultChange()
{
    const QString caption = Result->caption();
    m_start = caption;
    if (IsFile->isChecked()) {
        NewFile->show();
        NewDir->hide();
        PathTitle->hide();
        PathBox->hide();
        SelectFD->setText(QStringLiteral("Select a File"));
        if (FileExists(caption)) {
            const QFileInfo file(ExistingPath(caption));
            Direc->setPath(file.absolutePath());
            Files->setFileName(file.fileName());
        } else if (DirExists(caption)) {
            // A directory to choose a file in: the lists show it, as the
            // path line does.
            Direc->setPath(ExistingPath(caption));
        } else if (const QFileInfo file(caption);
                   !caption.trimmed().isEmpty() && DirExists(file.absolutePath())) {
            // A new file (a target WAD not built yet): its directory listed,
            // its name offered in the name box.
            Direc->setPath(ExistingPath(file.absolutePath()));
            NewFile->setText(file.fileName());
        }
    } else {
        NewFile->hide();
        NewDir->show();
        PathTitle->show();
        PathBox->show();
        // The design's blank would hide what the box is for.
        if (NewDir->text().trimmed().isEmpty())
            NewDir->clear();
        Direc->setPath(ExistingPath(caption));
        SelectFD->setText(QStringLiteral("Select a Directory"));
    }
    Driv->showDriveOf(Direc->path());
    if (!m_resultSet) {
        m_resultSet = true;
        // The starting path is shown until the lists move.
        Result->setText(caption);
    }
}

void GetDir::reject()
{
    // Cancel, Escape or the window's close: the caption holds the starting
    // path again.
    m_chosen = false;
    if (m_resultSet)
        Result->setText(m_start);
    QDialog::reject();
}

void GetDir::DrivChange(const QString& drive)
{
    // A drive that cannot be read leaves the lists where they were.
    if (!Direc->setPath(drive))
        Driv->showDriveOf(Direc->path());
}

void GetDir::FilesPick()
{
    const QString picked = Files->fileName();
    if (!picked.isEmpty())
        NewFile->setText(picked);
}

QString GetDir::typedPath(const QString& typed) const
{
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (QDir::isRelativePath(path))
        path = PathJoin(Direc->path(), path);
    return QDir::cleanPath(path);
}

bool GetDir::GoToTypedPath(const QString& typed)
{
    const QString path = typedPath(typed);
    if (DirExists(path)) {
        // A directory: the lists show it and the dialog stays.
        Direc->setPath(ExistingPath(path));
        NewFile->setText(QString());
        return true;
    }
    if (!typed.contains(QLatin1Char('/')) && !typed.startsWith(QLatin1Char('~')))
        return false;
    // A path to a file: chosen when its directory exists (the file itself
    // need not, for a new target WAD); else the dialog stays as it is.
    const QFileInfo file(path);
    if (!DirExists(file.absolutePath()))
        return true;
    Choose(FileExists(path) ? ExistingPath(path) : path);
    return true;
}

void GetDir::CmdOkayClick()
{
    // Blanks around a typed name are no part of it. In file mode a box with
    // no name names no file: the dialog stays, rather than give the directory
    // (or the directory and a blank) as the file chosen.
    const QString name = NewFile->text().trimmed();
    if (IsFile->isChecked() && (name.isEmpty() || GoToTypedPath(name)))
        return;
    if (!IsFile->isChecked() && !PathBox->text().trimmed().isEmpty()) {
        ChooseTypedDirectory();
        return;
    }
    Choose(IsFile->isChecked() ? PathJoin(Direc->path(), name) : Direc->path());
}

void GetDir::Choose(const QString& result)
{
    m_chosen = true;
    // The choice stays the caption: the lists it moves no longer show in it.
    m_resultSet = false;
    Result->setCaption(result);
    accept();
}

void GetDir::CreateDirectory()
{
    // A directory name holds no blanks at its ends and no "/".
    QString text = NewDir->text().trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('/')))
        return;
    text = text.toLower().left(8);
    const QString path = PathJoin(Direc->path(), text);
    QDir().mkdir(path);
    if (DirExists(path)) {
        Direc->setPath(ExistingPath(path));
        NewDir->setText(QString());
    }
}

void GetDir::ChooseTypedDirectory()
{
    const QString typed = PathBox->text().trimmed();
    if (typed.isEmpty())
        return;
    const QString path = typedPath(typed);
    if (!DirExists(path)) {
        Result->setText(QStringLiteral("No directory %1").arg(path));
        return;
    }
    Choose(ExistingPath(path));
}

bool GetDir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PathBox && event->type() == QEvent::KeyPress &&
        !PathBox->text().trimmed().isEmpty()) {
        // An empty box leaves Enter to Okay.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ChooseTypedDirectory();
            return true;
        }
    }
    if (watched == NewDir && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CreateDirectory();
            // Enter makes a directory here; it does not press Okay.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace winzarv
