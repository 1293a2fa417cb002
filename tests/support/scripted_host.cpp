/*
 * Records requests from the core and answers them from queues that a test fills beforehand. Each
 * dialog call is logged first, then takes the front entry of its queue, so answers must be queued
 * in the order the dialogs will appear. View calls append short strings to one shared list, which
 * keeps their relative order checkable.
 */
#include "support/scripted_host.h"

namespace trovel::test {

Answer ScriptedHost::message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                             const std::string& title)
{
    messages.push_back({text, buttons, icon, defaultButton, title});
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return Host::message(text, buttons, icon, defaultButton, title);
}

namespace {
// An exhausted queue gives nullopt, the same result as a scripted nullopt, so callers cannot tell
// the two apart.
std::optional<std::string> Next(std::deque<std::optional<std::string>>& q)
{
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
}
}  // namespace

std::optional<std::string> ScriptedHost::inputBox(const std::string& prompt, const std::string& title,
                                                  const std::string& initial)
{
    messages.push_back({prompt, Buttons::OkCancel, Icon::None, 1, title});
    // Unlike the file dialogs, an empty script here returns the initial text unchanged; nullopt
    // has to be queued explicitly.
    if (inputs.empty()) return initial;
    return Next(inputs);
}

std::optional<std::string> ScriptedHost::openFiles(const FileDialogRequest& request)
{
    openRequests.push_back(request);
    return Next(openAnswers);
}

std::optional<std::string> ScriptedHost::saveFile(const FileDialogRequest& request)
{
    saveRequests.push_back(request);
    return Next(saveAnswers);
}

std::optional<std::string> ScriptedHost::pickDirectory(const std::string&) { return Next(directoryAnswers); }

bool ScriptedHost::viewCreate(int slot)
{
    // Logged even when createFails makes the call return false.
    views.push_back("create " + std::to_string(slot));
    return !createFails;
}

int ScriptedHost::viewWindowState(int slot)
{
    const auto it = windowStates.find(slot);
    return it == windowStates.end() ? 0 : it->second;
}

void ScriptedHost::viewSetWindowState(int slot, int state)
{
    views.push_back("state " + std::to_string(slot) + " " + std::to_string(state));
    // Stored so that a later viewWindowState for this slot reports it.
    windowStates[slot] = state;
}

bool ScriptedHost::libraryInfo(int slot)
{
    views.push_back("library " + std::to_string(slot));
    // The emptiness test comes first because calling an empty std::function throws.
    return onLibraryInfo && onLibraryInfo(slot);
}

std::vector<std::string> ScriptedHost::messageTexts() const
{
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
}

}  // namespace trovel::test
