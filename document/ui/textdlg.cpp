/*
 * Asks for a single line of text through one line edit. DoDataExchange passes it between the edit
 * and m_text with no check of its own, so an empty line is accepted too. The caller reads m_text
 * after IDOK.
 */
#include "document/ui/textdlg.h"

#include "framework/ui/dialoglayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

CTextDlg::CTextDlg(QWidget *parent) : CDialog(parent)
{
    dialoglayout::SetUpFrame(*this, QStringLiteral("Enter Text"));
    auto *label = new QLabel(QStringLiteral("Text:"), this);
    m_edit = dialoglayout::MakeEdit(*this, "IDC_TEXT");
    // No length limit: a line edit scrolls sideways as the text grows.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    // The layout fixes the dialog's size, so the edit needs a useful width from the start: at 7
    // pixels for an average character this gives 280.
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 40);
    label->setBuddy(m_edit);

    auto *field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_edit, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(dialoglayout::MakeButtons(*this));
    dialoglayout::FitTitle(*this, *layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CTextDlg::DoDataExchange(CDataExchange &dx)
{
    DDX_Text(dx, m_edit, m_text);
}

bool CTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit->setFocus(Qt::OtherFocusReason);
    // As in MFC, false says that the focus has already been set here.
    return false;
}
