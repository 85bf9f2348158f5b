/*
 * Asks for a grid's two dimensions in a pair of line edits. The caller sets m_width and m_height
 * before DoModal and reads them back only after IDOK. DoDataExchange carries the values between
 * those members and the edits and checks them against the document's own size limits.
 */
#include "document/ui/docsizedlg.h"

#include "document/orvendaldoc.h"
#include "framework/ui/dialoglayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDocSizeDlg::CDocSizeDlg(QWidget *parent) : CDialog(parent)
{
    dialoglayout::SetUpFrame(*this, QStringLiteral("Enter Document Size"));
    // Created in tab order: Width above Height.
    auto *widthLabel = new QLabel(QStringLiteral("&Width:"), this);
    m_widthEdit = dialoglayout::MakeEdit(*this, "IDC_WIDTH");
    auto *heightLabel = new QLabel(QStringLiteral("&Height:"), this);
    m_heightEdit = dialoglayout::MakeEdit(*this, "IDC_HEIGHT");
    // The buddy makes the letter after the ampersand work: Alt+W moves the focus to the width
    // edit, Alt+H to the height edit.
    widthLabel->setBuddy(m_widthEdit);
    heightLabel->setBuddy(m_heightEdit);

    auto *fields = new QGridLayout;
    fields->addWidget(widthLabel, 0, 0);
    fields->addWidget(m_widthEdit, 0, 1);
    fields->addWidget(heightLabel, 1, 0);
    fields->addWidget(m_heightEdit, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(dialoglayout::MakeButtons(*this));
    dialoglayout::FitTitle(*this, *layout);
    // The dialog is held at the size its layout asks for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDocSizeDlg::DoDataExchange(CDataExchange &dx)
{
    // Height first: when both entries are wrong, its message is the one shown.
    DDX_Text(dx, m_heightEdit, m_height);
    // Each range check directly follows the exchange of its own field, as in MFC, so that a
    // failure is tied to that edit.
    DDV_MinMaxInt(dx, m_height, COrvendalDoc::kMinSize, COrvendalDoc::kMaxSize);
    DDX_Text(dx, m_widthEdit, m_width);
    DDV_MinMaxInt(dx, m_width, COrvendalDoc::kMinSize, COrvendalDoc::kMaxSize);
}

bool CDocSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_widthEdit->setFocus(Qt::OtherFocusReason);
    // selectAll marks only text already in the edit, so it has to come after the fields are
    // filled.
    m_widthEdit->selectAll();
    return false;
}
