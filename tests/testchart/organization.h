#pragma once
// Seeded organizations of any size for the big-chart tests and benchmarks:
// a top, then level by level two to eight reports a manager, now and then an
// assistant, written as an outline or as delimited text (a comma or tab
// between cells, names or ids for the managers).
#include <string>
#include <vector>

struct TC_Person {
    std::string name, title;
    int manager = -1;        // index of the manager; -1 for the top
    bool assistant = false;
};

// `people` persons with unique names, each listed after their manager; the
// same seed gives the same organization on every machine.
std::vector<TC_Person> TC_Organization(int people, unsigned seed);
// The organization as an outline ("Name","Title"), reports in list order.
std::string TC_OrganizationOutline(const std::vector<TC_Person>& org);
// As delimited text with a heading: "Name", "Title" and "Manager", or with
// ids "Employee Id", "Name", "Title" and "Manager Id"; lines end with CR LF.
std::string TC_OrganizationDelimited(const std::vector<TC_Person>& org, char separator, bool ids);
// Each person's name with the name of the manager ("" for the top), the tree
// an import must give.
std::vector<std::pair<std::string, std::string>> TC_OrganizationPairs(const std::vector<TC_Person>& org);
