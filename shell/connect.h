#pragma once
// Connects the parts of the program that call each other through hooks.
void APP_ConnectParts();
// The hooks through which lower layers keep the data of the layers above them
// in step: font use counts and the notes of freed boxes (store), reading the
// preferences file and freeing the chart's notes (doc). APP_ConnectParts makes
// them too; programs and tests that use charts without the shell call this.
void APP_ConnectLayers();
// Where Print Information gets the boxes' notes and pictures from (the note
// ring and the boxes' picture files). APP_ConnectParts makes it too.
void APP_ConnectPrinting();
