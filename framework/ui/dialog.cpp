/*
 * Runs modal dialogs and moves their fields between controls and values. DoModal goes through one
 * shared seam to RunModalDefault or an installed presenter; PrepareDialog then fills the controls
 * through OnInitDialog and UpdateData(false). OK runs the same DoDataExchange in the saving
 * direction, where the DDX functions store values and the DDV functions check them. The
 * CDataExchange object carries the failure flag and the last edit from one call to the next.
 */
#include "framework/ui/dialog.h"

#include "framework/message.h"
#include "framework/seam.h"

#include <QLineEdit>

namespace {

CSeam<int(CDialog &)> &Seam()
{
    // Built on first use and shared by DoModal and SetModalPresenter.
    static CSeam<int(CDialog &)> seam;
    return seam;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A signed decimal number with blanks and tabs around it, and nothing else.
// A number that does not fit an int is refused like any other bad text.
bool parseInteger(const QString &text, int &value)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    const QString number = text.mid(begin, end - begin);
    qsizetype digits = 0;
    if (!number.isEmpty() && (number.at(0) == QLatin1Char('-') || number.at(0) == QLatin1Char('+')))
        digits = 1;
    // Refuses empty text and a lone sign. For " -12" and a tab, begin is 1 and end is 4, so number
    // is "-12" and the digits start at 1.
    if (digits >= number.size())
        return false;
    // toInt by itself would also skip other white space, such as a line break.
    for (qsizetype i = digits; i < number.size(); ++i)
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
            return false;
    bool ok = false;
    const int n = number.toInt(&ok);
    if (ok)
        value = n;
    return ok;
}

} // namespace

void CDataExchange::Fail()
{
    m_failed = true;
    if (m_lastEdit) {
        m_lastEdit->setFocus(Qt::OtherFocusReason);
        m_lastEdit->selectAll();
    }
}

void DDX_Text(CDataExchange &dx, QLineEdit *edit, int &value)
{
    if (dx.Failed())
        return;
    dx.PrepareEditCtrl(edit);
    if (!dx.m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    int n = 0;
    if (!parseInteger(edit->text(), n)) {
        AfxMessageBox(QStringLiteral("Please enter an integer."));
        dx.Fail();
        return;
    }
    value = n;
}

void DDX_Text(CDataExchange &dx, QLineEdit *edit, QString &value)
{
    if (dx.Failed())
        return;
    dx.PrepareEditCtrl(edit);
    if (dx.m_bSaveAndValidate)
        value = edit->text();
    else
        edit->setText(value);
}

// Takes no edit, so it must directly follow the DDX_Text of its field: Fail focuses the edit
// prepared last.
void DDV_MinMaxInt(CDataExchange &dx, int value, int minValue, int maxValue)
{
    if (dx.Failed() || !dx.m_bSaveAndValidate)
        return;
    if (value >= minValue && value <= maxValue)
        return;
    AfxMessageBox(QStringLiteral("Please enter an integer between %1 and %2.").arg(minValue).arg(maxValue));
    dx.Fail();
}

void DDV_MaxChars(CDataExchange &dx, const QString &value, int maxChars, QLineEdit *edit)
{
    if (dx.Failed())
        return;
    if (!dx.m_bSaveAndValidate) {
        if (edit)
            edit->setMaxLength(maxChars);
        return;
    }
    if (value.size() <= maxChars)
        return;
    AfxMessageBox(QStringLiteral("Please enter no more than %1 characters.").arg(maxChars));
    dx.Fail();
}

// The friend declaration in the class does not make this name visible to DoModal.
int RunModalDefault(CDialog &dialog);

CDialog::CDialog(QWidget *parent) : QDialog(parent) {}

int CDialog::DoModal()
{
    const int r = Seam().Ask(RunModalDefault, *this);
    // A second DoModal on the same object starts from its values again.
    m_initialised = false;
    return r;
}

// Values are stored field by field, so a pass that fails midway keeps those already read.
bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open.
    if (UpdateData(true))
        done(IDOK);
}

void CDialog::OnCancel()
{
    done(IDCANCEL);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

int RunModalDefault(CDialog &dialog)
{
    PrepareDialog(dialog);
    const int r = dialog.exec();
    // exec() answers 0 when the dialog could not be shown at all.
    return r == CDialog::IDOK ? CDialog::IDOK : CDialog::IDCANCEL;
}

ModalPresenter SetModalPresenter(ModalPresenter presenter)
{
    return Seam().Install(std::move(presenter));
}

void PrepareDialog(CDialog &dialog)
{
    if (dialog.m_initialised)
        return;
    // Set before the call, so a nested PrepareDialog returns at once.
    dialog.m_initialised = true;
    dialog.OnInitDialog();
}
