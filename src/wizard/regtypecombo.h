#pragma once

#include "wizard/stepeditors.h"

// The category list of step 200: each category drops down as its name with its description as
// a second, lighter line beneath it; the drop-down is as wide as the editor and 250 pixels high.
class RegTypeCombo : public LookupCombo {
    Q_OBJECT
public:
    explicit RegTypeCombo(Table *regTypes, QWidget *parent = nullptr);
    void showPopup() override;

private:
    Table *m_types;
};
