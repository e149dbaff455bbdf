// Registered clipboard formats, numbered in order of first registration.
#include "platform/clipboard.h"

#include <vector>

#include "platform/inidoc.h"

namespace {

// Index i holds the name of format 0xC000 + i, as first spelt.
std::vector<std::string> g_formats;

}  // namespace

UINT RegisterClipboardFormat(const std::string& name)
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < g_formats.size(); ++i)
        if (INI_SameName(g_formats[i], name))
            return CF_FIRST_REGISTERED + (UINT)i;
    if (g_formats.size() > CF_LAST_REGISTERED - CF_FIRST_REGISTERED)
        return 0;
    try {
        g_formats.push_back(name);
    } catch (...) {
        return 0;
    }
    return CF_FIRST_REGISTERED + (UINT)(g_formats.size() - 1);
}

std::string GetClipboardFormatName(UINT format)
{
    if (format < CF_FIRST_REGISTERED || format - CF_FIRST_REGISTERED >= g_formats.size())
        return std::string();
    return g_formats[format - CF_FIRST_REGISTERED];
}
