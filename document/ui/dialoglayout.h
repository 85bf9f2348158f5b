#pragma once

class CDialog;
class QBoxLayout;
class QLineEdit;
class QString;

// Small helpers the document's dialogs share: a fixed-size frame with a
// caption and a close box, edits named after their resource ids, and an OK
// (default) and Cancel button row.
namespace dialoglayout {

void SetUpFrame(CDialog &dialog, const QString &title);
QLineEdit *MakeEdit(CDialog &dialog, const char *objectName);
QBoxLayout *MakeButtons(CDialog &dialog);

} // namespace dialoglayout
