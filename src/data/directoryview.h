#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeView>

// Cells whose text wraps at word boundaries, the row growing to hold every line; a word
// wider than the column is cut with an ellipsis. The available width is the view's own
// column width (less the tree's indentation), which the stock delegate never learns.
class WrapDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit WrapDelegate(QTreeView *view);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int textWidth(const QModelIndex &index) const;
    QTreeView *m_view;
};

// A header whose captions are centred and wrap onto several lines when the section is narrow.
class WrapHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit WrapHeaderView(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// The read-only directory view of both pickers (a tree of units, a flat list of schools):
// whole rows selected, wrapping names, and incremental search over the names that also
// finds rows inside collapsed nodes and expands the way to them.
class DirectoryView : public QTreeView {
    Q_OBJECT
public:
    explicit DirectoryView(QWidget *parent = nullptr);

    // The column whose text the incremental search compares (SearchNameMatches).
    void setSearchColumn(int column) { m_searchColumn = column; }
    const QString &searchText() const { return m_search; }
    void keyboardSearch(const QString &text) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QModelIndex findFrom(const QModelIndex &start, const QString &text) const;
    QModelIndex nextInTree(const QModelIndex &index) const;
    void focusFound(const QModelIndex &index);

    QString m_search;
    int m_searchColumn = 0;
    bool m_searching = false;
};

// A column of a directory view known by its name, as the controls are: its caption is the
// model's header text, its visibility the view's.
class ViewColumn : public QObject {
    Q_OBJECT
public:
    ViewColumn(const QString &name, QTreeView *view, int column, bool visible);

    int column() const { return m_column; }
    QString caption() const;
    void setCaption(const QString &caption);

private:
    QTreeView *m_view;
    int m_column;
};
