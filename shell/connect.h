#pragma once
// Connects the parts of the program that call each other through hooks.
void APP_ConnectParts();
// The hooks through which the object store keeps the data of the layers above
// it in step (font use counts, notes of freed boxes). APP_ConnectParts makes
// them too; programs and tests that use the chart without the shell call this.
void APP_ConnectLayers();
