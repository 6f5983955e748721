#include "wizard/step230page.h"

#include "wizard/mainform.h"

TStep230Page::TStep230Page(TfrmMain *frm, QWidget *parent) : QWidget(parent), m_frm(frm) {}

void TStep230Page::Step230CheckEditorsState()
{
    // Until the subjects exist nothing here is complete.
    m_frm->btnForward->setEnabled(false);
}
