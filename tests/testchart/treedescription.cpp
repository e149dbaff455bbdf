// Trees of boxes from a one-line description: "T{S (assistant), A{A1, A2}, B, C{C1}}".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/testchart/testchart.h"

namespace {

// Keeps one read position in text that the methods move forward. The text is held by reference, so
// the description must outlive the parser.
struct Parser {
    const std::string& text;
    size_t at = 0;
    bool failed = false;

    // Only the first failure is reported, because parsing runs on for a few steps after it and
    // would add follow-on errors.
    void fail(const std::string& why)
    {
        if (!failed)
            ADD_FAILURE() << "tree description \"" << text << "\" at " << at << ": " << why;
        failed = true;
    }
    void blanks()
    {
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    // Skips blanks even when c does not follow, so a failed take may still move the position past
    // them, but never past a mark.
    bool take(char c)
    {
        blanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Text up to the next mark, blanks at either end dropped.
    std::string word(const char* stops)
    {
        blanks();
        size_t from = at;
        while (at < text.size() && !std::strchr(stops, text[at]))
            ++at;
        size_t to = at;
        while (to > from && text[to - 1] == ' ')
            --to;
        return text.substr(from, to - from);
    }
};

struct Node {
    TC_Box box;
    bool assistant = false;
    std::vector<Node> reports;
};

// Reads one box and, by recursion, its reports. It stops at the first character it cannot use,
// leaving ',' or '}' to the caller's loop: in "T{A, B}" the call for A stops at the comma.
Node parseBox(Parser& p)
{
    Node n;
    std::string name = p.word("/[({},");
    n.box.name = name;
    // The title's stops leave out '/', so "Ann/VP/Ops" gives the name "Ann" and the title
    // "VP/Ops".
    if (p.take('/'))
        n.box.title = p.word("[({},");
    for (;;) {
        if (p.take('[')) {
            std::string size = p.word("]");
            if (std::sscanf(size.c_str(), "%d x %d", &n.box.width, &n.box.height) != 2)
                p.fail("a size is written [width x height]");
            if (!p.take(']'))
                p.fail("']' missing");
        } else if (p.take('(')) {
            if (p.word(")") != "assistant")
                p.fail("the only mark is (assistant)");
            if (!p.take(')'))
                p.fail("')' missing");
            n.assistant = true;
        } else {
            break;
        }
    }
    if (p.take('{')) {
        // The body runs before any check, so "A{}" gives A one report with an empty name.
        do
            n.reports.push_back(parseBox(p));
        while (!p.failed && p.take(','));
        if (!p.take('}'))
            p.fail("'}' missing");
    }
    return n;
}

// The box is made before its reports because they need its reference as their manager. An
// assistant mark on the root has no effect, since the missing manager is tested first.
void build(TestChart& tc, const Node& n, ObjRef manager, TC_Tree& tree)
{
    ObjRef b = !manager      ? tc.top(n.box)
               : n.assistant ? tc.assistant(manager, n.box)
                             : tc.sub(manager, n.box);
    if (!tree.top)
        tree.top = b;
    // Boxes without a name are built but cannot be looked up. With a repeated name the map keeps
    // the first box.
    if (!n.box.name.empty() && !tree.boxes.emplace(n.box.name, b).second)
        ADD_FAILURE() << "tree description names \"" << n.box.name << "\" twice";
    for (const Node& r : n.reports)
        build(tc, r, b, tree);
}

}  // namespace

TC_Tree TestChart::tree(const std::string& description)
{
    Parser p{description};
    Node root = parseBox(p);
    p.blanks();
    // A second root ends up here: "A, B" stops at the comma.
    if (p.at != description.size())
        p.fail("text after the tree");
    TC_Tree t;
    // Building waits for a complete parse, so a bad description adds no boxes and returns an empty
    // tree.
    if (!p.failed)
        build(*this, root, NULL_REF, t);
    return t;
}

ObjRef TC_Tree::operator[](const std::string& name) const
{
    auto it = boxes.find(name);
    if (it == boxes.end()) {
        ADD_FAILURE() << "no box \"" << name << "\" in the tree";
        return NULL_REF;
    }
    return it->second;
}
