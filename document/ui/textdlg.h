#pragma once

#include "framework/ui/dialog.h"

#include <QString>

class QLineEdit;

// Enter Text: one line of text to place at the insertion point.
class CTextDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CTextDlg(QWidget *parent = nullptr);

    QString m_text;

protected:
    void DoDataExchange(CDataExchange &dx) override;
    bool OnInitDialog() override;

private:
    QLineEdit *m_edit;
};
