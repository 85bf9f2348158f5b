#pragma once

// Installs the real presenters behind the program's seams: the message box
// (a QMessageBox captioned "orvendal") and the modal dialogs (exec()). Called
// once by main before the application starts.
//
// With the environment variable ORVENDAL_MESSAGES_TO_STDERR=1 the message box
// writes "orvendal: <text>" to standard error instead of showing a box and
// answers at once (OK, or No / Cancel for a question), so that a script can
// run the program without a person and read what it said.
void InstallWidgetPresenters();
