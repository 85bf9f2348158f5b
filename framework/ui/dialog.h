#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class CDialog;

// One pass of a dialog's field exchange. Saving reads the controls into the
// values and checks them in order; the first failure shows its message, puts
// the focus back into the control with its whole text selected, and stops
// the pass, so later fields are neither read nor checked.
class CDataExchange
{
public:
    CDataExchange(CDialog *dialog, bool saveAndValidate)
        : m_pDlg(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control that later checks refer to.
    void PrepareEditCtrl(QLineEdit *edit) { m_lastEdit = edit; }
    // Shows nothing itself; marks the pass failed and focuses the last control.
    void Fail();
    bool Failed() const { return m_failed; }

    CDialog *const m_pDlg;
    const bool m_bSaveAndValidate;

private:
    QLineEdit *m_lastEdit = nullptr;
    bool m_failed = false;
};

// Integer fields: blanks and tabs around a signed decimal number are allowed;
// anything else shows "Please enter an integer.".
void DDX_Text(CDataExchange &dx, QLineEdit *edit, int &value);
void DDX_Text(CDataExchange &dx, QLineEdit *edit, QString &value);
// "Please enter an integer between %1 and %2."
void DDV_MinMaxInt(CDataExchange &dx, int value, int minValue, int maxValue);
// "Please enter no more than %1 characters."; also limits the edit on opening.
void DDV_MaxChars(CDataExchange &dx, const QString &value, int maxChars, QLineEdit *edit);

// A modal dialog with field exchange. Controls carry their resource names as
// object names (IDC_WIDTH, ...), so tests can find them.
class CDialog : public QDialog
{
    Q_OBJECT
public:
    enum Result { IDOK = 1, IDCANCEL = 2 };

    explicit CDialog(QWidget *parent = nullptr);

    // Runs the dialog through the modal seam; IDOK or IDCANCEL.
    int DoModal();
    // Exchanges the fields; false when a check failed (saving only).
    bool UpdateData(bool saveAndValidate = true);

    // What OK does: read and check the fields, close with IDOK when they pass.
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange &) {}
    // Called once the controls exist, before the dialog is shown. The default
    // puts the values into the controls.
    virtual bool OnInitDialog();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    bool m_initialised = false;
    friend int RunModalDefault(CDialog &);
    friend void PrepareDialog(CDialog &);
};

// The seam every modal dialog goes through. The default shows the dialog with
// exec(); tests install a presenter that fills the controls and presses the
// buttons itself. The presenter returns IDOK or IDCANCEL.
using ModalPresenter = std::function<int(CDialog &)>;
ModalPresenter SetModalPresenter(ModalPresenter presenter);
// Runs OnInitDialog without showing anything: for presenters in tests.
void PrepareDialog(CDialog &dialog);
