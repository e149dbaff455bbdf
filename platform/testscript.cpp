// Scripted answers and the journal of boxes and dialogs.
#include "platform/testscript.h"

#include <cstdio>
#include <deque>
#include <map>

namespace {

// One first-in, first-out queue per number, so answers for different numbers may be used in any
// order relative to each other.
std::map<int, std::deque<std::function<int()>>> messageAnswers;
std::map<int, std::deque<std::function<int(HWND)>>> dialogAnswers;
std::vector<TS_Entry> journal;
std::vector<std::string> failures;
// This handler and the scripted flag are settings, not test results: TS_Reset leaves both alone.
void (*failureHandler)(const std::string&) = nullptr;
bool scripted = false;

}  // namespace

void TS_Reset()
{
    messageAnswers.clear();
    dialogAnswers.clear();
    journal.clear();
    failures.clear();
}

void TS_AnswerMessage(int stringNumber, int button)
{
    // Wrapped as a callback so that fixed and running answers share one queue and keep their
    // order.
    messageAnswers[stringNumber].push_back([button] { return button; });
}

void TS_AnswerMessageThen(int stringNumber, std::function<int()> whileShown)
{
    messageAnswers[stringNumber].push_back(std::move(whileShown));
}

void TS_AnswerDialog(int templateNumber, std::function<int(HWND)> answer)
{
    dialogAnswers[templateNumber].push_back(std::move(answer));
}

int TS_PendingAnswers()
{
    size_t n = 0;
    // Adds up queue lengths, since a used-up queue stays in the map with length 0.
    for (auto& [k, q] : messageAnswers)
        n += q.size();
    for (auto& [k, q] : dialogAnswers)
        n += q.size();
    return (int)n;
}

const std::vector<TS_Entry>& TS_Journal() { return journal; }
const std::vector<std::string>& TS_Failures() { return failures; }
void TS_SetFailureHandler(void (*handler)(const std::string&)) { failureHandler = handler; }
void TS_SetScripted(bool on) { scripted = on; }
bool TS_Scripted() { return scripted; }

bool TS_TakeMessageAnswer(int number, int* button)
{
    auto it = messageAnswers.find(number);
    if (it == messageAnswers.end() || it->second.empty())
        return false;
    // Taken off the queue before it runs: the callback may pump messages and bring up another box
    // with the same number, which must get the next answer and not this one again.
    std::function<int()> answer = std::move(it->second.front());
    it->second.pop_front();
    *button = answer();
    return true;
}

// Hands the callback over without running it, because it needs the dialog's handle, which the
// caller supplies.
bool TS_TakeDialogAnswer(int number, std::function<int(HWND)>* answer)
{
    auto it = dialogAnswers.find(number);
    if (it == dialogAnswers.end() || it->second.empty())
        return false;
    *answer = std::move(it->second.front());
    it->second.pop_front();
    return true;
}

void TS_Record(const TS_Entry& e) { journal.push_back(e); }

void TS_Fail(const std::string& what)
{
    // Recorded first, so the failure is listed even if the handler does not return.
    failures.push_back(what);
    if (failureHandler)
        failureHandler(what);
    else
        std::fprintf(stderr, "unscripted: %s\n", what.c_str());
}
