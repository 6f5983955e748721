#pragma once

#include "data/directorypicker.h"

class QLineEdit;
class QSortFilterProxyModel;
class QSplitter;
class TableListModel;
class ViewColumn;

// The school picker of step 200: the tree of regions, cities, districts and city districts
// on the left, the schools (or, in the penitentiary edition, the institutions) of the focused
// unit on the right. "Обрати" returns the school in focus; with no school in focus (an empty
// list) it changes nothing.
class TfrmSchool : public DirectoryPicker {
    Q_OBJECT
public:
    explicit TfrmSchool(QWidget *parent = nullptr);

    // Shows the picker modally over the active window. Returns the EOID of the school chosen
    // with "Обрати", or AValue after "Відмовитися" or when no school was in focus.
    static QVariant GetSchool(const QVariant &AValue, const QString &ARegID, bool IsPrison);

    // The two halves of GetSchool around its modal loop (see TfrmAddress).
    void Prepare(const QVariant &AValue, const QString &ARegID, bool IsPrison);
    QVariant Answer() const;

protected:
    void tlKOATUUFocusedNodeChanged() override;

private:
    void focusFirstSchool();
    void listCurrentChanged();
    int focusedSchool() const;  // storage row of mdSchools, -1 when the list shows none

    QVariant m_value;  // AValue of the opening

    QSplitter *Splitter1;
    QWidget *grdSchools;
    QLineEdit *viewSchoolsFilterRow;
    DirectoryView *viewSchools;
    TableListModel *m_schools;
    QSortFilterProxyModel *m_seen;  // what the filter row lets through
    ViewColumn *tlKOATUUTerName;
    ViewColumn *viewSchoolsEOName;
};
