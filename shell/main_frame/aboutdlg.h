#pragma once

#include "framework/ui/dialog.h"

// The About box: the program's icon, its name and version, and OK. It has no
// behaviour of its own; OK, Enter, Esc and the close box close it.
class CAboutDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
