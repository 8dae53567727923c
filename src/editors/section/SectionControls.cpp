/*
 * Supplies the list, picture and name-box widgets used by section editors. The list works with two
 * row numbers: the shown row, which counts what is visible, and the entry row, which is the row in
 * the source model when a proxy lies between. Selection and drops are reported in entry rows, and
 * selectEntryRow converts back before selecting. Keys, clicks and dropped files become signals, so
 * the widgets change no entries themselves.
 */
#include "editors/section/SectionControls.h"

#include "platform/ui/FixedFont.h"
#include "platform/ui/ThemeColours.h"
#include "shared/directive/SectionModel.h"
#include "shared/ui/IdentBox.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>

namespace winzarv {

namespace {

// Web links and other non-file URLs are left out. An empty result is what makes the drag handlers
// refuse, so a mix of links and files is accepted with the files alone.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// A row the build refuses is drawn struck out in red (readable on the
// theme's base colour); its tooltip says why.
class RefusedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the option from the model; a font or text
        // colour supplied there could otherwise replace the ones set below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(RefusalRole).toString().isEmpty())
            return;
        option->font.setStrikeOut(true);
        const QColor base = option->palette.color(QPalette::Base);
        option->palette.setColor(QPalette::Text, ReadableOn(QColor(176, 0, 0), base, TextContrast,
                                                            option->palette.color(QPalette::Text)));
    }
};

} // namespace

SectionListView::SectionListView(const QString& name, QWidget* parent) : QListView(parent)
{
    setItemDelegate(new RefusedRowDelegate(this));
    setObjectName(name);
    setFont(FixedPitchFont());
    // The view then measures one row for all, so the delegate must not give refused rows another
    // height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    // Drag events over the rows arrive at the viewport, so it has to accept drops as well as the
    // view.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

// Gives the row in the source model, or -1 for an invalid index. If a proxy shows entries 2, 5 and
// 7, shown row 1 gives 5. One proxy level is undone, and the index must belong to the view's
// current model.
int SectionListView::entryRowOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model()))
        return proxy->mapToSource(index).row();
    return index.row();
}

// The selected row, not the current one: a mouse press makes a row current
// before it selects it, and the editors react to the selection.
int SectionListView::selectedEntryRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : entryRowOf(rows.first());
}

// The reverse of entryRowOf: with entries 2, 5 and 7 shown, 5 gives 1, while 3 gives -1 because
// the proxy has no row for it.
int SectionListView::shownRowOf(int entryRow) const
{
    if (!model() || entryRow < 0)
        return -1;
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model()))
        return proxy->mapFromSource(proxy->sourceModel()->index(entryRow, 0)).row();
    return entryRow < model()->rowCount() ? entryRow : -1;
}

// An entry that is filtered out, or a negative row, clears the selection instead of leaving the
// old one.
void SectionListView::selectEntryRow(int row)
{
    if (model())
        selectShownRow(shownRowOf(row));
}

void SectionListView::selectShownRow(int row)
{
    if (!model() || !selectionModel())
        return;
    const QModelIndex index = row < 0 ? QModelIndex() : model()->index(row, 0);
    if (!index.isValid()) {
        // Clearing the selection does not clear the current index, so that is reset separately;
        // NoUpdate keeps this second step from touching the selection.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Moves the current index and the selection together, so keyboard movement continues from the
    // selected row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void SectionListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QListView::keyPressEvent(event);
}

void SectionListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (LocalFiles(event->mimeData()).isEmpty())
        return event->ignore();
    event->acceptProposedAction();
}

// The base class is not called, because it would judge the drag by the model's own data types and
// drop flags rather than by the files it carries.
void SectionListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (LocalFiles(event->mimeData()).isEmpty())
        return event->ignore();
    event->acceptProposedAction();
}

void SectionListView::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return event->ignore();
    event->acceptProposedAction();
    // The position is in viewport coordinates, as indexAt expects. A drop below the last row hits
    // no index and is reported with row -1.
    Q_EMIT filesDropped(paths, entryRowOf(indexAt(event->position().toPoint())));
}

ClickablePicture::ClickablePicture(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A button pressed on the picture but released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

// A double-click also passes through mouseReleaseEvent twice, so a receiver sees clicked,
// doubleClicked and clicked again.
void ClickablePicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

// If the resource cannot be loaded, the result is a null pixmap and no error is raised.
QPixmap WasteBinPixmap()
{
    return QPixmap(QStringLiteral(":/winzarv/waste-bin.png"));
}

QComboBox* MakeIdentBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    SetUpIdentBox(box);
    box->setFont(FixedPitchFont());
    // A longer list scrolls within its popup, except in styles that ignore this limit.
    box->setMaxVisibleItems(16);
    return box;
}

} // namespace winzarv
