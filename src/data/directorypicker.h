#pragma once

#include <QDialog>
#include <QVariant>

class DirectoryView;
class QPushButton;
class TShape;
class UnitTreeModel;

// Makes the unit tree the pickers share, with the links between all units, so that the first
// picker a user opens only lays out the units its filter accepts. For the splash's idle time.
void PrepareDirectoryPickers();

// What the two directory pickers share: a borderless modal window that closes only through
// its two buttons ("Обрати" and "Відмовитися"), and the tree of territorial units that keeps
// its focused node on the current row of mdKOATUU, both ways.
class DirectoryPicker : public QDialog {
    Q_OBJECT
public:
    bool canCloseForm() const { return CanCloseForm; }

public slots:
    // Escape lands here; it closes nothing until a button has allowed it.
    void reject() override;

protected:
    DirectoryPicker(QWidget *parent, const QString &caption, QSize size);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Scrolls the tree so that the focused unit is in view with its parent above it (when
    // both fit), not at an edge.
    void revealFocusedUnit();

    // The focused-node handler of the window; runs after every change of the focused unit.
    virtual void tlKOATUUFocusedNodeChanged() = 0;

    // The tree takes the table's current row as its focused node (none when the table has no
    // current row) and the focused-node handler runs once.
    void focusCurrentUnit();
    // Storage row of mdKOATUU behind the focused node, -1 when none is focused.
    int focusedUnit() const;
    // The unit tree stops (false) or resumes (true, rebuilt once) following the filter.
    void setTreeAttached(bool attached);

    bool CanCloseForm = false;

    TShape *Shape1;
    DirectoryView *tlKOATUU;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    UnitTreeModel *m_units;

private:
    void btnOkClick();
    void btnCancelClick();
    void treeCurrentChanged();

    bool m_following = false;
};
