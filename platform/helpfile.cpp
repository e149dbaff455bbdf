// The help file split into its topics.
#include "platform/helpfile.h"

#include <fstream>
#include <sstream>

namespace {

// Cuts help text into topics by walking from one anchor to the next. PLT_ReadHelpFile loads the
// whole file and hands it to PLT_ParseHelp, which takes each topic's bounds from nextAnchor and
// its title from firstHeading. Anchors are matched as exact text, so another spacing or attribute
// order starts no topic. Each call builds a new book, and nothing is kept between calls.
constexpr char AnchorOpen[] = "<a name=\"";
constexpr char AnchorClose[] = "\"></a>";
constexpr size_t HelpFileLimit = 16u * 1024 * 1024;

// Where the next topic anchor starts at or after `from`, and its key.
size_t nextAnchor(const std::string& text, size_t from, std::string* key)
{
    for (size_t at = text.find(AnchorOpen, from); at != std::string::npos; at = text.find(AnchorOpen, at + 1)) {
        size_t start = at + sizeof AnchorOpen - 1;
        size_t end = text.find('"', start);
        if (end == std::string::npos)
            return std::string::npos;
        // Anchors with an empty key, or with anything between the quote and the closing tag, are
        // passed over and the search goes on behind them.
        if (end > start && text.compare(end, sizeof AnchorClose - 1, AnchorClose) == 0) {
            *key = text.substr(start, end - start);
            return at;
        }
    }
    return std::string::npos;
}

// The text of an element's content with the tags dropped and the entities
// the help file uses turned back into characters.
std::string plainText(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            // A bare > is dropped even outside a tag; text that needs one has to write it as an
            // entity.
            inTag = false;
        } else if (!inTag) {
            static const struct {
                const char* entity;
                char ch;
            } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
            bool replaced = false;
            for (const auto& e : entities)
                if (html.compare(i, std::char_traits<char>::length(e.entity), e.entity) == 0) {
                    out += e.ch;
                    // Stops on the entity's last character, since the loop steps once more. The
                    // replacement is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
                    i += std::char_traits<char>::length(e.entity) - 1;
                    replaced = true;
                    break;
                }
            if (!replaced)
                out += c;
        }
    }
    return out;
}

std::string firstHeading(const std::string& html)
{
    // The level decides before the position: an h1 wins over an h2 that stands earlier. A heading
    // without its closing tag is skipped for the next level.
    for (const char* tag : {"h1", "h2", "h3"}) {
        // The opening tag is searched without its > so that headings with attributes are found
        // too.
        std::string open = std::string("<") + tag, close = std::string("</") + tag + ">";
        size_t at = html.find(open);
        if (at == std::string::npos)
            continue;
        size_t body = html.find('>', at);
        size_t end = body == std::string::npos ? body : html.find(close, body);
        if (end != std::string::npos)
            return plainText(html.substr(body + 1, end - body - 1));
    }
    return std::string();
}

}  // namespace

PLT_HelpBook PLT_ParseHelp(const std::string& text)
{
    PLT_HelpBook book;
    book.read = true;
    std::string key;
    size_t at = nextAnchor(text, 0, &key);
    // Only the last topic is cut here, to keep the file's closing tags out of it; without the tag
    // it runs to the end of the text.
    size_t bodyEnd = text.rfind("</body>");
    while (at != std::string::npos) {
        std::string next;
        // Searching from at + 1 steps past the current anchor, which would otherwise be found
        // again without end.
        size_t following = nextAnchor(text, at + 1, &next);
        size_t end = following == std::string::npos ? (bodyEnd != std::string::npos && bodyEnd > at ? bodyEnd
                                                                                                    : text.size())
                                                    : following;
        if (!book.topics.count(key)) {
            PLT_HelpTopic t;
            t.html = text.substr(at, end - at);
            t.title = firstHeading(t.html);
            book.topics.emplace(key, std::move(t));
            book.order.push_back(key);
        }
        key = next;
        at = following;
    }
    return book;
}

PLT_HelpBook PLT_ReadHelpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return PLT_HelpBook{};
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // A file over the limit is treated like one that cannot be read, and the caller gets an empty
    // book.
    if (in.bad() || text.size() > HelpFileLimit)
        return PLT_HelpBook{};
    PLT_HelpBook book = PLT_ParseHelp(text);
    // A file without a single topic is no help file.
    book.read = !book.order.empty();
    return book;
}
