#pragma once

#include "wizard/stepeditors.h"

// The category list of step 200: each category drops down as its name with its description as
// a second, lighter line beneath it; the drop-down is at least as wide as the editor, wide enough
// for the longest name, and 250 pixels high.
class RegTypeCombo : public LookupCombo {
    Q_OBJECT
public:
    explicit RegTypeCombo(Table *regTypes, QWidget *parent = nullptr);
    void showPopup() override;

private:
    // Width a list needs to show its longest category name on one line.
    int widestRow() const;

    Table *m_types;
};
