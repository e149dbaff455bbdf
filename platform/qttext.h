#pragma once
// Text between the program's Windows-1252 strings and Qt (internal to platform/).
#include <QString>
#include <string>

QString PLT_ToQt(const std::string& text);
std::string PLT_FromQt(const QString& text);
// Takes out the characters Windows-1252 cannot hold; *pos (when given) follows the text.
// True when something was taken out.
bool PLT_DropUnencodable(QString* text, int* pos = nullptr);
