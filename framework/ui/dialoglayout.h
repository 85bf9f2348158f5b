#pragma once

class CDialog;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// Small helpers the program's dialogs share: a fixed-size frame with a caption
// and a close box, edits and buttons named after their resource ids, and an OK
// (default) and Cancel button row. Enter presses the focused button; with the
// focus elsewhere it presses OK.
namespace dialoglayout {

void SetUpFrame(CDialog &dialog, const QString &title);
QLineEdit *MakeEdit(CDialog &dialog, const char *objectName);
QPushButton *MakeButton(CDialog &dialog, const QString &text, const char *objectName);
QBoxLayout *MakeButtons(CDialog &dialog);
// How wide a dialog must be for the usual window managers to show its whole
// caption in the title bar at their default fonts, beside the window's icon
// and its three buttons.
int TitleBarWidth(const QWidget &dialog);
// Keeps a dialog at least TitleBarWidth() wide: a spacer in its top layout,
// so a fixed-size layout keeps it too. Call once the title and layout are set.
void FitTitle(QWidget &dialog, QBoxLayout &layout);

} // namespace dialoglayout
