// Windows-1252 text to and from Qt strings.
#include "platform/qttext.h"

#include "platform/cp1252.h"

QString PLT_ToQt(const std::string& text) { return QString::fromStdString(CP1252_ToUtf8(text)); }

std::string PLT_FromQt(const QString& text) { return CP1252_FromUtf8(text.toStdString()); }
