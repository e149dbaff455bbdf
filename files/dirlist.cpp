/*
 * Path arithmetic and folder reading on top of POSIX calls. DIR_Join and DIR_Normalize build a
 * path, while DIR_FolderOf, DIR_NameOf and DIR_Extension take it apart as plain text without
 * asking whether the file exists. DIR_List and DIR_DiskCase do read the disk. Both compare names
 * through fold, so matching ignores case, while names read from a folder are handed back in the
 * spelling they have there.
 */
#include "files/dirlist.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// tolower is undefined for negative values other than EOF, and bytes above 127 are negative where
// char is signed, hence the cast.
char fold(char c) { return (char)std::tolower((unsigned char)c); }

bool isFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link
    // does not.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool DIR_Match(const std::string& pattern, const std::string& name)
{
    // Iterative match with one backtrack point for the last "*".
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // The star takes one more character and the rest of the pattern is tried again. With
            // "*.txt" and "a.b.txt" the first "." fits at index 1, "t" fails on "b", and the
            // restarts move on until ".txt" fits at index 3.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool DIR_HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool DIR_List(const std::string& folder, const std::string& pattern, std::vector<std::string>* files,
              std::vector<std::string>* folders)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return false;
    std::vector<std::string> noFiles, noFolders;
    if (!files)
        files = &noFiles;
    if (!folders)
        folders = &noFolders;
    // Cleared only once the folder is open, so a failed call leaves the caller's lists as they
    // were.
    files->clear();
    folders->clear();
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == ".")
            continue;
        std::string full = DIR_Join(folder, name);
        if (isFolder(full)) {
            // Folders are not held against the pattern. The root is recognised after normalizing,
            // so "/usr/.." loses its ".." entry too.
            if (name != ".." || DIR_Normalize(folder) != "/")
                folders->push_back(name);
        } else if (DIR_Match(pattern, name)) {
            files->push_back(name);
        }
    }
    ::closedir(d);
    auto byFold = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return fold(x) < fold(y); });
    };
    std::sort(files->begin(), files->end(), byFold);
    std::sort(folders->begin(), folders->end(), byFold);
    return true;
}

std::string DIR_FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For "/etc" the cut would leave an empty string, so the root is returned by itself.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DIR_NameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DIR_Home()
{
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/";
}

std::string DIR_Current()
{
    char buf[4096];
    // getcwd also fails when the path does not fit the buffer; the root is used then.
    return ::getcwd(buf, sizeof buf) ? buf : "/";
}

std::string DIR_Join(const std::string& folder, const std::string& name)
{
    // An absolute name and the two home forms disregard `folder`, so they are tested before
    // anything is joined.
    if (!name.empty() && name[0] == '/')
        return name;
    if (name == "~")
        return DIR_Home();
    if (name.rfind("~/", 0) == 0)
        return DIR_Home() + name.substr(1);
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string DIR_Normalize(const std::string& path)
{
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t i = 0;
    // The "<=" gives the piece after the last slash its turn, even when it is empty; j + 1 then
    // passes the end and stops the loop.
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            // A ".." cancels the step before it. With none left it is dropped in an absolute path
            // and kept in a relative one: "/a/../../b" gives "/b", "a/../../b" gives "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k)
        out += (k ? "/" : "") + parts[k];
    return out.empty() ? "." : out;
}

std::string DIR_Extension(const std::string& path)
{
    std::string name = DIR_NameOf(path);
    size_t dot = name.find_last_of('.');
    // A leading dot marks a hidden file, not an extension: ".profile" has none, "a.tar.gz" has
    // ".gz".
    if (dot == std::string::npos || dot == 0)
        return "";
    return name.substr(dot);
}

std::string DIR_ReplaceExtension(const std::string& path, const std::string& ext)
{
    std::string old = DIR_Extension(path);
    // A lower-case extension stays lower case (the disk tells the cases apart).
    bool lower = std::any_of(old.begin(), old.end(), [](char c) { return std::islower((unsigned char)c); }) &&
                 std::none_of(old.begin(), old.end(), [](char c) { return std::isupper((unsigned char)c); });
    std::string added = ext;
    // With ".CSV" as `ext`, "plan.txt" becomes "plan.csv" and "PLAN.TXT" becomes "PLAN.CSV"; a
    // path without extension gets `ext` unchanged.
    if (lower)
        std::transform(added.begin(), added.end(), added.begin(), fold);
    return path.substr(0, path.size() - old.size()) + added;
}

bool DIR_IsValidFileName(const std::string& path)
{
    std::string name = DIR_NameOf(path);
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    // Looks at the whole path, so a control character in the folder part is refused as well.
    return std::none_of(path.begin(), path.end(), [](char c) { return (unsigned char)c < 0x20; });
}

std::string DIR_DiskCase(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return path;
    std::string folder = DIR_FolderOf(path);
    std::string name = DIR_NameOf(path);
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return path;
    std::string found;
    int matches = 0;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return fold(a) == fold(b); })) {
            found = n;
            ++matches;
        }
    }
    ::closedir(d);
    // With two or more candidates there is no telling which is meant, so the path goes back as
    // given.
    if (matches != 1)
        return path;
    // A bare name stays bare; joining it to the "." from DIR_FolderOf would give "./name".
    return path.find('/') == std::string::npos ? found : DIR_Join(folder, found);
}
