#include "wizard/regtypecombo.h"

#include "core/table.h"

#include <QAbstractItemView>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

constexpr int kPad = 3;

// Name in bold with the description beneath it, both wrapped to the list's width.
class RegTypeDelegate : public QStyledItemDelegate {
public:
    RegTypeDelegate(Table *types, QObject *parent) : QStyledItemDelegate(parent), m_types(types) {}

    QString description(const QModelIndex &index) const
    {
        return m_types->lookup("RegTypeID", index.data(Qt::UserRole), "RegTypeDesc").toString();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int w = qMax(50, option.rect.width() > 0 ? option.rect.width() : 340) - 2 * kPad;
        QFont bold = option.font;
        bold.setBold(true);
        const int flags = Qt::TextWordWrap;
        int h = QFontMetrics(bold).boundingRect(0, 0, w, 1000, flags, index.data().toString()).height();
        const QString desc = description(index);
        if (!desc.isEmpty())
            h += QFontMetrics(option.font).boundingRect(0, 0, w, 1000, flags, desc).height();
        return {w + 2 * kPad, h + 2 * kPad};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        const QRect r = opt.rect.adjusted(kPad, kPad, -kPad, -kPad);
        QFont bold = opt.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        QRect used;
        p->drawText(r, Qt::TextWordWrap, index.data().toString(), &used);
        p->setFont(opt.font);
        p->setPen(selected ? opt.palette.highlightedText().color() : QColor(96, 96, 96));
        p->drawText(r.adjusted(0, used.height(), 0, 0), Qt::TextWordWrap, description(index));
        p->restore();
    }

private:
    Table *m_types;
};

}  // namespace

RegTypeCombo::RegTypeCombo(Table *regTypes, QWidget *parent)
    : LookupCombo(regTypes, "RegTypeID", "RegTypeName", parent), m_types(regTypes)
{
    auto *v = new QListView(this);
    v->setObjectName(QStringLiteral("Step200viewRegTypes"));
    v->setWordWrap(true);
    v->setUniformItemSizes(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(v);
    setItemDelegate(new RegTypeDelegate(regTypes, this));
    setMaxVisibleItems(20);
    // The closed editor cuts a long name: the whole of it is the hint.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

int RegTypeCombo::widestRow() const
{
    QFont bold = view()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(itemText(i)));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
    return widest + 2 * kPad + scrollBar + 2 * view()->frameWidth() + 4;
}

void RegTypeCombo::showPopup()
{
    LookupCombo::showPopup();
    QWidget *popup = view()->window();
    // The editor keeps its size; the list is wide enough for the longest name on one line,
    // within the screen.
    int w = qMax(width(), widestRow());
    if (const QScreen *screen = this->screen())
        w = qMin(w, screen->availableGeometry().width());
    popup->setFixedWidth(w);
    popup->setFixedHeight(250);
    if (const QScreen *screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        QPoint at = popup->pos();
        at.setX(qBound(avail.left(), at.x(), avail.right() + 1 - w));
        popup->move(at);
    }
}
