#pragma once
// Connects the parts of the program that call each other through hooks.
void APP_ConnectParts();
