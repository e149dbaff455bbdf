#pragma once
// Edit widgets that take in only what Windows-1252 can hold (internal to platform/): a character
// outside it, typed or pasted, is left out with a beep, so the text never changes behind the user.
class QLineEdit;
class QPlainTextEdit;

void PLT_KeepLineEditCp1252(QLineEdit* edit);
QPlainTextEdit* PLT_MakeCp1252TextEdit();
