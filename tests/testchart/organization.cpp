/*
 * Makes a test organization from a seed and writes it in the forms an import reads. People sit in
 * one list where a manager is an index into that list, always lower than the person's own, and the
 * top is entry 0. The writers rely on that shape: the outline walks it as a tree, while the
 * delimited text and the pairs go straight through the list.
 */
#include "tests/testchart/organization.h"

#include <random>

namespace {

const char* const GIVEN[] = {"Ada", "Ben", "Carla", "Dev", "Erin", "Farid", "Grace", "Hugo", "Ines", "Jon",
                             "Kira", "Luis", "Mona", "Nils", "Olga", "Pia", "Quinn", "Rosa", "Sven", "Tara"};
const char* const FAMILY[] = {"Marsh", "Okafor", "Diaz", "Patel", "Walsh", "Haddad", "Lin", "Berg", "Costa",
                              "Dunn", "Eze", "Fox", "Gray", "Holt", "Ito", "Jung", "Kahn", "Lund", "Moss", "Nash"};
const char* const TITLES[] = {"Director", "Manager", "Team Lead", "Engineer", "Analyst", "Designer",
                              "Coordinator", "Specialist", "Consultant", "Assistant"};

// Given names repeat every 20 and family names change every 20, so 400 pairs come before a number
// is needed: 21 gives Ben Okafor, 400 gives Ada Marsh 2.
std::string nameOf(int i)
{
    std::string name = std::string(GIVEN[i % 20]) + " " + FAMILY[(i / 20) % 20];
    if (i >= 400)
        name += " " + std::to_string(i / 400 + 1);
    return name;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void preOrder(const std::vector<std::vector<int>>& children, int at, int depth, const std::vector<TC_Person>& org,
              std::string* out)
{
    const TC_Person& p = org[(size_t)at];
    *out += std::string((size_t)depth, '\t') + (p.assistant ? "-" : "") + quoted(p.name) + "," + quoted(p.title) + "\n";
    for (int c : children[(size_t)at])
        preOrder(children, c, depth + 1, org, out);
}

}  // namespace

std::vector<TC_Person> TC_Organization(int people, unsigned seed)
{
    // The standard fixes this engine's raw output but not that of its distributions, hence the
    // plain remainders below.
    std::mt19937 rng(seed);
    std::vector<TC_Person> org;
    if (people <= 0)
        return org;
    org.push_back(TC_Person{nameOf(0), "President", -1, false});
    // The list is its own queue: next is the manager being served while new people go on the end.
    // It cannot run dry, because each manager served gets at least two reports and at most one of
    // them is an assistant.
    for (size_t next = 0; (int)org.size() < people && next < org.size(); next++) {
        if (org[next].assistant)
            continue;
        int reports = 2 + (int)(rng() % 7);
        for (int k = 0; k < reports && (int)org.size() < people; k++) {
            int i = (int)org.size();
            // The draw happens just for a first report in a group of four or more; changing this
            // test shifts every later draw and so the whole organization.
            bool assistant = k == 0 && reports >= 4 && rng() % 8 == 0;
            org.push_back(TC_Person{nameOf(i), TITLES[rng() % 10], (int)next, assistant});
        }
    }
    return org;
}

std::string TC_OrganizationOutline(const std::vector<TC_Person>& org)
{
    std::vector<std::vector<int>> children(org.size());
    for (size_t i = 1; i < org.size(); i++)
        children[(size_t)org[i].manager].push_back((int)i);
    std::string out = "\"Name\",\"Title\"\n";
    if (!org.empty())
        preOrder(children, 0, 0, org, &out);
    return out;
}

std::string TC_OrganizationDelimited(const std::vector<TC_Person>& org, char separator, bool ids)
{
    std::string sep(1, separator);
    std::string out = ids ? "Employee Id" + sep + "Name" + sep + "Title" + sep + "Manager Id\r\n"
                          : "Name" + sep + "Title" + sep + "Manager\r\n";
    for (size_t i = 0; i < org.size(); i++) {
        const TC_Person& p = org[i];
        // Ids are the list index plus 1000, so reports of the top carry manager id 1000; the top's
        // own cell stays empty.
        std::string manager = p.manager < 0 ? "" : ids ? std::to_string(1000 + p.manager) : org[(size_t)p.manager].name;
        if (ids)
            out += std::to_string(1000 + i) + sep;
        out += p.name + sep + p.title + sep + manager + "\r\n";
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> TC_OrganizationPairs(const std::vector<TC_Person>& org)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const TC_Person& p : org)
        out.push_back({p.name, p.manager < 0 ? "" : org[(size_t)p.manager].name});
    return out;
}
