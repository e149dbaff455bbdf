#pragma once
// Text between the program's Windows-1252 strings and Qt (internal to platform/).
#include <QString>
#include <string>

QString PLT_ToQt(const std::string& text);
std::string PLT_FromQt(const QString& text);
