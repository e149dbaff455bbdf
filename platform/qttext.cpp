// Windows-1252 text to and from Qt strings.
#include "platform/qttext.h"

#include "platform/cp1252.h"

// Converts between Windows-1252 strings and Qt's UTF-16 by way of UTF-8, and strips from a Qt text
// what Windows-1252 cannot hold.
QString PLT_ToQt(const std::string& text) { return QString::fromStdString(CP1252_ToUtf8(text)); }

std::string PLT_FromQt(const QString& text) { return CP1252_FromUtf8(text.toStdString()); }

bool PLT_DropUnencodable(QString* text, int* pos)
{
    QString kept;
    kept.reserve(text->size());
    int keptBeforePos = -1;
    for (int i = 0; i < text->size();) {
        // Records how much was kept before *pos: "aЖb" with *pos 2 becomes "ab" with *pos 1.
        if (pos && i >= *pos && keptBeforePos < 0)
            keptBeforePos = (int)kept.size();
        char32_t cp = text->at(i).unicode();
        int units = 1;
        if (text->at(i).isHighSurrogate() && i + 1 < text->size() && text->at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text->at(i), text->at(i + 1));
            units = 2;
        }
        BYTE ignored;
        if (CP1252_FromUnicode(cp, &ignored))
            kept.append(text->mid(i, units));
        i += units;
    }
    // Characters are just dropped or kept, so equal length means unchanged.
    if (kept.size() == text->size())
        return false;
    if (pos)
        *pos = keptBeforePos < 0 ? (int)kept.size() : keptBeforePos;
    *text = kept;
    return true;
}
