#pragma once
// Wires the undo journal (store/undo.h) to the object stream, deleting the
// selection, the layout and the chart window. The menu hooks are the shell's.
void EDIT_ConnectJournal();
