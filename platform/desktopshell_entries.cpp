/*
 * Writes program groups and their items as freedesktop files below the user's data and
 * configuration folders. DESK_WriteGroup writes a directory entry and a menu merge file;
 * DESK_WriteItem splits the command line, registers document types, installs an icon, writes the
 * .desktop file and then has the merge file rewritten. The files on disk serve as the record of a
 * group's items: WriteMergeFile finds them by the group id at the start of their names. Text
 * passes through EntryValue, DESK_ExecArgument or XmlText, depending on the format it goes into.
 */
#include "platform/desktopshell_entries.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/cp1252.h"
#include "platform/desktopshell.h"
#include "platform/inidoc.h"
#include "platform/inifile.h"
#include "platform/profile.h"

namespace {

// Only an absolute path in the variable counts; a relative or empty one is ignored. With
// XDG_DATA_HOME unset and HOME set to /home/u, the data folder is /home/u/.local/share.
std::string HomeBased(const char* var, const char* fallback)
{
    const char* v = getenv(var);
    if (v && v[0] == '/')
        return v;
    const char* home = getenv("HOME");
    return std::string(home ? home : "") + fallback;
}

// stat follows symbolic links, so a link to a regular file counts as a file.
bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name: /opt/app.d/run has no extension and
    // stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string Extension(const std::string& path)
{
    // Searching the base name alone keeps a dot in a folder name from being taken for an
    // extension.
    std::string base = BaseName(path);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? std::string() : base.substr(dot + 1);
}

// A value of a desktop entry or directory entry: UTF-8, no control characters.
std::string EntryValue(const std::string& text)
{
    std::string out;
    for (char c : DESK_ToUtf8(text)) {
        // Compared as unsigned, since the bytes of a UTF-8 sequence could be negative as plain
        // char and would pass for control characters.
        unsigned char u = (unsigned char)c;
        // A backslash starts an escape in entry files and is therefore doubled. A line feed
        // becomes a space; otherwise the rest of the value would be read as a line of its own.
        if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string XmlText(const std::string& text)
{
    std::string out;
    for (char c : DESK_ToUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // XML 1.0 does not allow most control characters even when escaped, so they are
            // dropped. Line feeds and carriage returns go with them.
            if ((unsigned char)c >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

bool WriteFileIn(const std::string& folder, const std::string& name, const std::string& bytes)
{
    return INI_MakeFolders(folder) && INI_ReplaceFile(folder + "/" + name, bytes);
}

// A name without ASCII letters or digits has an empty id, and "group" takes its place so that the
// file names stay usable. Names with the same id, such as "My Tools" and "my-tools", share their
// files.
std::string GroupId(const std::string& groupName)
{
    std::string id = DESK_NameId(groupName);
    return id.empty() ? "group" : id;
}

std::string ApplicationsFolder() { return DESK_DataHome() + "/applications"; }

// Rewrites the group's submenu with every entry of the group.
bool WriteMergeFile(const std::string& groupName)
{
    std::string id = GroupId(groupName);
    std::string prefix = id + "-";
    std::string includes;
    std::string folder = ApplicationsFolder();
    std::vector<std::string> names;
    // Reading the folder brings in entries written in earlier runs as well. If the folder does not
    // exist yet, the submenu is written without entries.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            // ".desktop" is 8 characters long, and the size test keeps the subtraction that
            // follows it from wrapping around.
            if (n.compare(0, prefix.size(), prefix) == 0 && n.size() > 8 &&
                n.compare(n.size() - 8, 8, ".desktop") == 0)
                names.push_back(n);
        }
        closedir(dir);
    }
    // readdir returns names in no particular order; sorting makes the same set of entries give the
    // same file.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        includes += "      <Filename>" + XmlText(n) + "</Filename>\n";
    // Menu readers take a merge file without a document type declaration.
    std::string xml =
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + XmlText(groupName) + "</Name>\n"
        "    <Directory>" + id + ".directory</Directory>\n"
        "    <Include>\n" + includes +
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    return WriteFileIn(DESK_ConfigHome() + "/menus/applications-merged", id + ".menu", xml);
}

// Width and height of a PNG file; false when it is not one.
bool PngSize(const std::string& bytes, unsigned* w, unsigned* h)
{
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    // The first 24 bytes are the 8-byte signature, the header chunk's length and type at 8 and 12,
    // and then width and height at 16 and 20. Shorter input is refused before any of them is read.
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string(sig, 8)) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG numbers are big-endian: the bytes 00 00 01 00 give 256. The casts through unsigned char
    // prevent sign extension of bytes from 0x80 up.
    auto be32 = [&](size_t at) {
        return ((unsigned)(unsigned char)bytes[at] << 24) | ((unsigned)(unsigned char)bytes[at + 1] << 16) |
               ((unsigned)(unsigned char)bytes[at + 2] << 8) | (unsigned)(unsigned char)bytes[at + 3];
    };
    *w = be32(16);
    *h = be32(20);
    // The size becomes part of a folder name in the icon theme, so zero and anything above 1024
    // are refused.
    return *w > 0 && *w <= 1024 && *h > 0 && *h <= 1024;
}

// Installs the item's icon into the user's icon theme; its name, or "" when none is found.
std::string InstallIcon(const std::string& iconFile, int index)
{
    std::string ext = Extension(iconFile);
    std::string file;
    if ((INI_SameName(ext, "png") || INI_SameName(ext, "svg")) && IsFile(iconFile)) {
        file = iconFile;
    } else {
        // Other files are not opened for their icons; an image lying beside them is looked for.
        // For /opt/app/tool.exe and index 2 that is /opt/app/tool-2.png, then /opt/app/tool-2.svg,
        // and the first one found wins.
        std::string stem = WithoutExtension(iconFile) + "-" + std::to_string(index);
        for (const char* e : {".png", ".svg"})
            if (file.empty() && IsFile(stem + e))
                file = stem + e;
    }
    if (file.empty())
        return std::string();
    std::string bytes;
    if (INI_ReadFile(file, &bytes) != INI_READ_OK)
        return std::string();
    // The theme looks icons up by name, so the result carries neither folder nor extension.
    std::string name = DESK_NameId(WithoutExtension(BaseName(file)));
    std::string theme = DESK_DataHome() + "/icons/hicolor/";
    unsigned w = 0, h = 0;
    bool ok = false;
    // A vector image fits all sizes and has one folder, while a PNG goes into the folder of its
    // own size, such as 48x48/apps. PNG data that PngSize refuses leaves ok false, and the item
    // gets no icon.
    if (INI_SameName(Extension(file), "svg"))
        ok = WriteFileIn(theme + "scalable/apps", name + ".svg", bytes);
    else if (PngSize(bytes, &w, &h))
        ok = WriteFileIn(theme + std::to_string(w) + "x" + std::to_string(h) + "/apps", name + ".png", bytes);
    return ok && !name.empty() ? name : std::string();
}

// Drops the folder as well: /opt/app/edit.exe becomes edit. A file called just ".exe" keeps its
// name, so the result does not become empty by the cut.
std::string StripExe(const std::string& program)
{
    std::string base = BaseName(program);
    if (base.size() > 4 && INI_SameName(base.substr(base.size() - 4), ".exe"))
        base.resize(base.size() - 4);
    return base;
}

// Document types the settings file assigns to this program.
std::vector<std::string> ExtensionsOf(const std::string& program)
{
    std::vector<std::string> exts;
    std::string settings = PROF_SettingsFilePath();
    for (const std::string& ext : PROF_ListKeys("Extensions", settings)) {
        std::string value;
        GetPrivateProfileString("Extensions", ext, "", &value, settings);
        // Only the first word of the value names the program. Without a blank the position is
        // npos, and substr then takes the whole value.
        size_t blank = value.find_first_of(" \t");
        std::string assigned = value.substr(0, blank);
        // Both sides are reduced to the bare program name, so the settings may give it with or
        // without folder and extension. Extensions whose id would be empty are skipped, because
        // the id goes into file and type names.
        if (!assigned.empty() && INI_SameName(StripExe(assigned), StripExe(program)) && !DESK_NameId(ext).empty())
            exts.push_back(DESK_NameId(ext));
    }
    return exts;
}

// The type in the mime package and the one in the item's MimeType key must be identical, so both
// are built here. The program /opt/edit.exe and the extension doc give application/x-edit-doc.
std::string MimeTypeName(const std::string& program, const std::string& ext)
{
    return "application/x-" + DESK_NameId(StripExe(program)) + "-" + ext;
}

// A thumbnailer's field codes: input file, output file, size, input URI.
bool IsThumbnailerCode(const std::string& arg) { return arg == "%i" || arg == "%o" || arg == "%s" || arg == "%u"; }

// The file managers' thumbnailer of the document type, when the settings
// file's "Thumbnailers" section gives a command for the extension.
void RegisterThumbnailer(const std::string& program, const std::string& ext, const std::string& type)
{
    std::string command;
    GetPrivateProfileString("Thumbnailers", ext, "", &command, PROF_SettingsFilePath());
    // Without a command for the extension the list is empty, and no thumbnailer is written.
    std::vector<std::string> args = DESK_SplitCommandLine(command);
    if (args.empty())
        return;
    std::string exec;
    // Field codes have to stay as they are: DESK_ExecArgument would turn %i into %%i, a literal
    // text.
    for (const std::string& a : args)
        exec += (exec.empty() ? "" : " ") + (IsThumbnailerCode(a) ? a : DESK_ExecArgument(a));
    std::string entry =
        "[Thumbnailer Entry]\n"
        "TryExec=" + EntryValue(args[0]) + "\n"
        "Exec=" + exec + "\n"
        "MimeType=" + type + ";\n";
    WriteFileIn(DESK_DataHome() + "/thumbnailers", DESK_NameId(StripExe(program)) + "-" + ext + ".thumbnailer", entry);
}

// Registers the document type with shared-mime-info, and its thumbnailer.
bool RegisterMimeType(const std::string& program, const std::string& ext, const std::string& itemName)
{
    std::string type = MimeTypeName(program, ext);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + XmlText(type) + "\">\n"
        "    <comment>" + XmlText(itemName) + " document</comment>\n"
        "    <glob pattern=\"*." + XmlText(ext) + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string mime = DESK_DataHome() + "/mime";
    std::string file = DESK_NameId(StripExe(program)) + "-" + ext + ".xml";
    // The package has to be on disk before update-mime-database runs, since that program builds
    // its database from the packages folder.
    if (!WriteFileIn(mime + "/packages", file, xml))
        return false;
    RegisterThumbnailer(program, ext, type);
    int status = 0;
    DESK_StartProgram({"update-mime-database", mime}, true, &status);   // absent: nothing to update
    return true;
}

}  // namespace

std::string DESK_DataHome() { return HomeBased("XDG_DATA_HOME", "/.local/share"); }

std::string DESK_ConfigHome() { return HomeBased("XDG_CONFIG_HOME", "/.config"); }

// Makes a name for files, types and icons from a-z, 0-9 and single hyphens, with none at either
// end: "My Tools (2)" becomes my-tools-2. No slash can get through, so the result stays one path
// component. Each byte outside ASCII counts as a separator, and the result can be empty.
std::string DESK_NameId(const std::string& text)
{
    std::string id;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep)
            id += c;
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    return id;
}

std::string DESK_ToUtf8(const std::string& text)
{
    // Valid UTF-8 stays as it is.
    bool valid = true;
    for (size_t i = 0; i < text.size() && valid;) {
        unsigned char c = (unsigned char)text[i];
        // n is the number of continuation bytes the lead byte calls for, and 99 marks a byte that
        // cannot lead. 0xC0 and 0xC1 are left out because they would only begin overlong forms.
        size_t n = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2
                 : (c >= 0xF0 && c <= 0xF4) ? 3 : 99;
        // A sequence cut off by the end of the text is invalid. In "caf" followed by 0xE9, the
        // last byte calls for two more, so the whole text is converted from code page 1252.
        valid = n != 99 && i + n < text.size();
        for (size_t k = 1; valid && k <= n; ++k)
            valid = ((unsigned char)text[i + k] >> 6) == 2;
        i += n + 1;
    }
    if (valid)
        return text;
    return CP1252_ToUtf8(text);
}

// Two layers of escaping are applied in order: first the quoting rules of the Exec key, then
// EntryValue's rules for any value. So a$b is quoted as "a\$b" and written as "a\\$b", and one
// backslash in the argument ends up as four.
std::string DESK_ExecArgument(const std::string& arg)
{
    static const char reserved[] = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    // An empty argument needs quotes too, or it would vanish from the command line. The size less
    // one leaves the array's closing NUL out of the set.
    bool needQuotes = arg.empty() || arg.find_first_of(std::string(reserved, sizeof reserved - 1)) != std::string::npos;
    if (needQuotes) {
        quoted = "\"";
        for (char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += "\"";
    } else {
        quoted = arg;
    }
    // Field codes are not ours: a literal "%" is written "%%".
    std::string out;
    for (char c : EntryValue(quoted)) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

// Quotes count only at the start of a word. The second pass exists for paths with blanks that were
// given without quotes.
std::vector<std::string> DESK_SplitCommandLine(const std::string& commandLine)
{
    // Words first: blanks split, double quotes group.
    struct Word {
        std::string text;
        bool quoted;
    };
    std::vector<Word> words;
    size_t i = 0;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t'))
            ++i;
        if (i >= commandLine.size())
            break;
        Word w{std::string(), false};
        if (commandLine[i] == '"') {
            w.quoted = true;
            // A missing closing quote lets the word run to the end of the line; i then lies past
            // the end and the loop stops.
            size_t close = commandLine.find('"', i + 1);
            if (close == std::string::npos)
                close = commandLine.size();
            w.text = commandLine.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < commandLine.size() && commandLine[i] != ' ' && commandLine[i] != '\t')
                w.text += commandLine[i++];
        }
        words.push_back(w);
    }
    // Then unquoted words are joined again where they make up an existing path.
    std::vector<std::string> args;
    for (size_t k = 0; k < words.size();) {
        size_t take = 1;
        // For /opt/My App/run x, where /opt/My App/run exists, the first two words become one
        // argument and x stays separate. A quoted word is never joined and ends the search.
        if (!words[k].quoted) {
            std::string joined = words[k].text;
            for (size_t j = k + 1; j < words.size() && !words[j].quoted; ++j) {
                joined += " " + words[j].text;
                struct stat st;
                // The search goes on after a hit, so the longest existing path wins. Words are
                // joined with one blank, so a path holding several in a row is not found.
                if (stat(joined.c_str(), &st) == 0)
                    take = j - k + 1;
            }
        }
        std::string arg = words[k].text;
        for (size_t j = k + 1; j < k + take; ++j)
            arg += " " + words[j].text;
        args.push_back(arg);
        k += take;
    }
    return args;
}

namespace {

// Applies to items written after it is set; when empty, the Categories key is left out.
std::string g_categories;

}  // namespace

void DESK_SetEntryCategories(const std::string& categories) { g_categories = categories; }

bool DESK_WriteGroup(const std::string& groupName)
{
    std::string id = GroupId(groupName);
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Directory\n"
        "Version=1.0\n"
        "Name=" + EntryValue(groupName) + "\n";
    // The directory entry comes first because the merge file refers to it by name. Writing an
    // existing group again keeps its items, since they are gathered from the folder.
    if (!WriteFileIn(DESK_DataHome() + "/desktop-directories", id + ".directory", entry))
        return false;
    return WriteMergeFile(groupName);
}

bool DESK_WriteItem(const std::string& groupName, const DeskItem& item, std::string* entryPath)
{
    std::vector<std::string> args = DESK_SplitCommandLine(item.commandLine);
    if (args.empty())
        return false;
    std::string name = item.name.empty() ? StripExe(args[0]) : item.name;
    std::string exec;
    for (const std::string& a : args)
        exec += (exec.empty() ? "" : " ") + DESK_ExecArgument(a);
    std::string mimeTypes;
    // Only a command line that is the program alone takes document types, as the document then
    // becomes its one argument. The %f is added after the quoting, so its percent sign is not
    // doubled.
    if (args.size() == 1) {
        for (const std::string& ext : ExtensionsOf(args[0])) {
            if (RegisterMimeType(args[0], ext, name))
                mimeTypes += MimeTypeName(args[0], ext) + ";";
        }
        if (!mimeTypes.empty())
            exec += " %f";
    }
    // Without an icon file the program's path is used, so for /opt/edit.exe and index 0 the image
    // beside it would be /opt/edit-0.png. An icon that is not found only leaves out the Icon key.
    std::string icon = InstallIcon(item.iconFile.empty() ? args[0] : item.iconFile, item.iconIndex);
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=" + EntryValue(name) + "\n"
        "Exec=" + exec + "\n";
    if (!icon.empty())
        entry += "Icon=" + icon + "\n";
    if (!mimeTypes.empty())
        entry += "MimeType=" + mimeTypes + "\n";
    if (!g_categories.empty())
        entry += "Categories=" + g_categories + "\n";
    entry += "Terminal=false\n";
    std::string itemId = DESK_NameId(name);
    // The group id in front is what WriteMergeFile searches for: "Editor" in "My Tools" becomes
    // my-tools-editor.desktop. An item with the same id in the same group replaces the earlier
    // file.
    std::string file = GroupId(groupName) + "-" + (itemId.empty() ? "item" : itemId) + ".desktop";
    if (!WriteFileIn(ApplicationsFolder(), file, entry))
        return false;
    // Runs after the entry is written, because the cache is built from the entries in the folder.
    // Its outcome does not affect the result.
    if (!mimeTypes.empty()) {
        int status = 0;
        // The desktop's document-type cache; absent: the desktop reads the entries itself.
        DESK_StartProgram({"update-desktop-database", ApplicationsFolder()}, true, &status);
    }
    if (entryPath)
        *entryPath = ApplicationsFolder() + "/" + file;
    // Has to follow the writing of the entry, or the folder listing would miss the new item.
    return WriteMergeFile(groupName);
}
