#pragma once

#include "framework/ui/dialog.h"

class QLineEdit;

// Enter Document Size: the width and height of a new grid, each checked to lie
// from 2 to 256 when OK is pressed, the height first.
class CDocSizeDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CDocSizeDlg(QWidget *parent = nullptr);

    // In this order, as the exchange takes them.
    int m_height = 0;
    int m_width = 0;

protected:
    void DoDataExchange(CDataExchange &dx) override;
    bool OnInitDialog() override;

private:
    QLineEdit *m_widthEdit;
    QLineEdit *m_heightEdit;
};
