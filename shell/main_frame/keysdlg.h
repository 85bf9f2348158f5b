#pragma once

#include "framework/ui/dialog.h"

class QTreeWidget;

// Help > Keys and Mouse: every input of the program in two columns, the
// input and what it does. The lines come from the command tables (the keys
// from the accelerator table the menus name their keys from), so the page
// lists what the program does and no more. Read-only; OK, Enter, Esc and the
// close box close it.
class CKeysDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CKeysDlg(QWidget *parent = nullptr);

    QTreeWidget *List() const { return m_list; }

private:
    QTreeWidget *m_list = nullptr;
};
