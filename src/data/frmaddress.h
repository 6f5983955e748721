#pragma once

#include "data/directorypicker.h"

class QComboBox;
class QLabel;

// The territorial-unit picker of step 210: a region list and the tree of that region's units.
// "Обрати" is enabled only on a unit that can carry a postal address.
class TfrmAddress : public DirectoryPicker {
    Q_OBJECT
public:
    explicit TfrmAddress(QWidget *parent = nullptr);

    // Shows the picker modally over the active window. Returns the TerID of the unit chosen
    // with "Обрати", or AValue when the applicant pressed "Відмовитися".
    static QVariant GetAddress(const QVariant &AValue, const QString &ARegID);

    // The two halves of GetAddress around its modal loop, so the window can also be driven
    // without one: Prepare runs the opening steps, Answer gives the result once it closed.
    void Prepare(const QVariant &AValue, const QString &ARegID);
    QVariant Answer() const;

protected:
    void tlKOATUUFocusedNodeChanged() override;

private:
    void lcbRegionsPropertiesEditValueChanged();
    void putRegion(const QVariant &regID);  // sets the list's value and commits it

    QVariant m_value;        // AValue of the opening
    QVariant m_regionValue;  // the list's value; may name no listed region ("99")

    QLabel *cxLabel1;
    QComboBox *lcbRegions;
    QLabel *cxLabel2;
};
