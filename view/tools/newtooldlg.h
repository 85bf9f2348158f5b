#pragma once

#include "framework/ui/dialog.h"

#include <QString>

class QLineEdit;

// "Select New Tool": one character typed into a box, or the Auto button. The
// text value holds what was chosen; the Auto button sets it to the single
// character 0xFF, which as a tool means Auto mode.
class CNewToolDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CNewToolDlg(QWidget *parent = nullptr);

    // Before DoModal: the box's text; after OK: the chosen character, or
    // empty when the box was left empty.
    QString m_tool;

    // The message for a character that cannot be a tool.
    static QString NotACellCharacterText();

protected:
    void DoDataExchange(CDataExchange &dx) override;
    bool OnInitDialog() override;

private:
    void OnAuto();

    QLineEdit *m_edit = nullptr;
};
