#pragma once

class CDialog;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QString;

// Small helpers the program's dialogs share: a fixed-size frame with a caption
// and a close box, edits and buttons named after their resource ids, and an OK
// (default) and Cancel button row. Enter presses the focused button; with the
// focus elsewhere it presses OK.
namespace dialoglayout {

void SetUpFrame(CDialog &dialog, const QString &title);
QLineEdit *MakeEdit(CDialog &dialog, const char *objectName);
QPushButton *MakeButton(CDialog &dialog, const QString &text, const char *objectName);
QBoxLayout *MakeButtons(CDialog &dialog);
// Keeps a fixed-size dialog at least as wide as its caption needs in the
// title bar, beside the window manager's buttons. Call once the layout is set.
void FitTitle(CDialog &dialog, QBoxLayout &layout);

} // namespace dialoglayout
