/*
 * Runs the modal box that yields one tool character. OnInitDialog prepares the box for typing, a
 * saving DoDataExchange moves its text from m_edit to m_tool and refuses what a cell cannot hold,
 * and OnAuto fills m_tool itself and closes the dialog. In each case the caller finds the result
 * in m_tool once the dialog has ended.
 */
#include "view/tools/newtooldlg.h"

#include "framework/message.h"
#include "framework/ui/dialoglayout.h"
#include "view/tools/toolsettings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A cell holds one byte: the ISO 8859-1 characters a stroke may write.
bool IsCellCharacter(QChar c)
{
    // The range test has to come first, because the cast keeps only the low byte: U+0141 would
    // become 0x41 and pass as the letter A.
    return c.unicode() <= 0xFF && toolsettings::IsToolCharacter(static_cast<unsigned char>(c.unicode()));
}

} // namespace

CNewToolDlg::CNewToolDlg(QWidget *parent) : CDialog(parent)
{
    dialoglayout::SetUpFrame(*this, QStringLiteral("Select New Tool"));
    m_edit = dialoglayout::MakeEdit(*this, "IDC_TOOL");
    m_edit->setFixedWidth(m_edit->fontMetrics().averageCharWidth() * 12);

    QPushButton *ok = dialoglayout::MakeButton(*this, tr("OK"), "IDOK");
    ok->setDefault(true);
    QPushButton *autoButton = dialoglayout::MakeButton(*this, tr("&Auto"), "IDC_AUTO");
    QPushButton *cancel = dialoglayout::MakeButton(*this, tr("Cancel"), "IDCANCEL");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(autoButton, &QPushButton::clicked, this, &CNewToolDlg::OnAuto);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(autoButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 0, Qt::AlignLeft);
    layout->addSpacing(m_edit->sizeHint().height());
    layout->addLayout(buttons);
    dialoglayout::FitTitle(*this, *layout);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CNewToolDlg::NotACellCharacterText()
{
    return QStringLiteral("Please enter a character of the ISO 8859-1 set (codes 1 to 255, "
                          "line feed and Ctrl-Z excepted).");
}

void CNewToolDlg::DoDataExchange(CDataExchange &dx)
{
    DDX_Text(dx, m_edit, m_tool);
    // Checked before the length, so that a character outside the set is
    // named as such even when it takes two units of the text.
    if (dx.m_bSaveAndValidate && !dx.Failed()) {
        // The loop sees UTF-16 units: a character above U+FFFF comes as two surrogates, and the
        // first, at least 0xD800, already fails. An empty text skips the loop and so passes.
        // as_const keeps the loop from detaching the shared string.
        for (QChar c : std::as_const(m_tool)) {
            if (!IsCellCharacter(c)) {
                AfxMessageBox(NotACellCharacterText());
                dx.Fail();
                return;
            }
        }
    }
    DDV_MaxChars(dx, m_tool, 1, m_edit);
}

bool CNewToolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit->setFocus(Qt::OtherFocusReason);
    // With the old character selected, the next key replaces it instead of making a second one
    // that the length check refuses.
    m_edit->selectAll();
    // By the MFC convention, false says that the focus has been set here already.
    return false;
}

void CNewToolDlg::OnAuto()
{
    // At once, without reading or checking the box.
    m_tool = QString(QChar(0xFF));
    done(IDOK);
}
