#include "data/directoryview.h"

#include "core/namesearch.h"

#include <QKeyEvent>

WrapDelegate::WrapDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

int WrapDelegate::textWidth(const QModelIndex &index) const
{
    int width = m_view->columnWidth(index.column());
    if (m_view->header()->visualIndex(index.column()) == 0) {
        int depth = m_view->rootIsDecorated() ? 1 : 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++depth;
        width -= depth * m_view->indentation();
    }
    return qMax(1, width);
}

QSize WrapDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // A valid rect tells the style to wrap at its width instead of measuring one long line.
    opt.rect = QRect(0, 0, textWidth(index), 1);
    opt.features |= QStyleOptionViewItem::WrapText;
    return QStyledItemDelegate::sizeHint(opt, index);
}

WrapHeaderView::WrapHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Elision would cut the caption to one line before the wrap is tried.
    setTextElideMode(Qt::ElideNone);
    setSectionsClickable(false);
    setSortIndicatorShown(false);
}

QSize WrapHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!model())
        return size;
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int width = qMax(1, sectionSize(logicalIndex) - 2 * margin);
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, width, 10000),
                                               Qt::AlignCenter | Qt::TextWordWrap, text);
    size.setHeight(qMax(size.height(), r.height() + 2 * margin + 2));
    return size;
}

QSize WrapHeaderView::sizeHint() const
{
    // Not cached: the height follows the width of the sections.
    QSize hint = QHeaderView::sizeHint();
    int height = 0;
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i))
            height = qMax(height, sectionSizeFromContents(i).height());
    hint.setHeight(qMax(hint.height(), height));
    return hint;
}

DirectoryView::DirectoryView(QWidget *parent) : QTreeView(parent)
{
    setHeader(new WrapHeaderView(this));
    setItemDelegate(new WrapDelegate(this));
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(true);
}

namespace {

// Keys pressed on the way to a letter (Shift for a capital, the layout switch): they are part
// of typing, not a new start of the search.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DirectoryView::keyPressEvent(QKeyEvent *event)
{
    if (isModifierKey(event->key())) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_Backspace) {
        if (!m_search.isEmpty()) {
            m_search.chop(1);
            if (!m_search.isEmpty())
                focusFound(findFrom(currentIndex(), m_search));
        }
        event->accept();
        return;
    }
    // A leading blank is not a search: it stays the view's own key.
    if (plain && !text.isEmpty() && text.at(0).isPrint()
        && !(text.at(0).isSpace() && m_search.isEmpty())) {
        keyboardSearch(text);
        event->accept();
        return;
    }
    m_search.clear();
    QTreeView::keyPressEvent(event);
}

void DirectoryView::keyboardSearch(const QString &text)
{
    if (!model() || text.isEmpty())
        return;
    const QString wanted = m_search + text;
    QModelIndex start = currentIndex();
    if (!start.isValid())
        start = model()->index(0, 0, rootIndex());
    const QModelIndex found = findFrom(start, wanted);
    // A letter that matches nothing is refused; the search keeps what it had.
    if (found.isValid()) {
        m_search = wanted;
        focusFound(found);
    }
}

QModelIndex DirectoryView::nextInTree(const QModelIndex &index) const
{
    const QAbstractItemModel *m = model();
    if (m->rowCount(index) > 0 && m->columnCount(index) > 0)
        return m->index(0, 0, index);
    for (QModelIndex i = index; i.isValid(); i = i.parent()) {
        const QModelIndex parent = i.parent();
        if (i.row() + 1 < m->rowCount(parent))
            return m->index(i.row() + 1, 0, parent);
    }
    return m->index(0, 0, rootIndex());  // round again from the first row
}

QModelIndex DirectoryView::findFrom(const QModelIndex &start, const QString &text) const
{
    if (!start.isValid())
        return {};
    const QModelIndex first = start.siblingAtColumn(0);
    QModelIndex i = first;
    do {
        const QString name = i.siblingAtColumn(m_searchColumn).data().toString();
        if (SearchNameMatches(name, text))
            return i;
        i = nextInTree(i);
    } while (i.isValid() && i != first);
    return {};
}

void DirectoryView::focusFound(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        expand(p);
    m_searching = true;
    setCurrentIndex(index);
    m_searching = false;
    scrollTo(index);
}

void DirectoryView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_searching)
        m_search.clear();
    QTreeView::currentChanged(current, previous);
}

void DirectoryView::mousePressEvent(QMouseEvent *event)
{
    m_search.clear();
    QTreeView::mousePressEvent(event);
}

void DirectoryView::resizeEvent(QResizeEvent *event)
{
    const bool widthChanged = event->size().width() != event->oldSize().width();
    QTreeView::resizeEvent(event);
    // Row heights depend on the width the names wrap at.
    if (widthChanged)
        scheduleDelayedItemsLayout();
}

ViewColumn::ViewColumn(const QString &name, QTreeView *view, int column, bool visible)
    : QObject(view), m_view(view), m_column(column)
{
    setObjectName(name);
    view->setColumnHidden(column, !visible);
}

QString ViewColumn::caption() const
{
    return m_view->model() ? m_view->model()->headerData(m_column, Qt::Horizontal).toString()
                           : QString();
}

void ViewColumn::setCaption(const QString &caption)
{
    if (m_view->model())
        m_view->model()->setHeaderData(m_column, Qt::Horizontal, caption);
}
