// A Host for tests: records everything the core shows and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/host.h"

namespace trovel::test {

struct ShownMessage {
    std::string text;
    Buttons buttons;
    Icon icon;
    int defaultButton;
    std::string title;
};

class ScriptedHost : public Host {
public:
    ScriptedHost() { SetHost(this); }
    ~ScriptedHost() override { SetHost(nullptr); }

    // Answers for the next message boxes, in order; without one the default button answers.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> inputs, openAnswers, saveAnswers, directoryAnswers;

    std::vector<ShownMessage> messages;
    std::vector<FileDialogRequest> openRequests, saveRequests;
    std::vector<std::string> sounds;
    std::vector<std::string> progress;  // "show", "37", "finish"
    std::vector<std::string> views;     // "create 1", "title 1", "redraw 1", "repaint", ...
    Placement screen{0, 0, 1024 * 15, 768 * 15, 0};
    Placement main{};
    std::string todayValue = "1996/05/03";
    int waitDepth = 0;
    bool createFails = false;
    // The window state each slot's view reports (0 when not listed).
    std::map<int, int> windowStates;
    // Plays the user's part in the library information dialog for a slot (for example through
    // LibraryInfoModel::accept) and says whether it was confirmed; without it the dialog is
    // cancelled.
    std::function<bool(int)> onLibraryInfo;

    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    std::optional<std::string> openFiles(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::optional<std::string> pickDirectory(const std::string& initialDir) override;
    void progressShow() override { progress.push_back("show"); }
    void progressSet(int percent) override { progress.push_back(std::to_string(percent)); }
    void progressFinish() override { progress.push_back("finish"); }
    void playSound(const std::string& file) override { sounds.push_back(file); }
    void beginWait() override { ++waitDepth; }
    void endWait() override { --waitDepth; }
    void repaintWindows() override { views.push_back("repaint"); }
    std::string today() override { return todayValue; }
    Placement screenTwips() override { return screen; }
    Placement mainPlacement() override { return main; }
    bool viewCreate(int slot) override;
    void viewClose(int slot) override { views.push_back("close " + std::to_string(slot)); }
    void viewTitleChanged(int slot) override { views.push_back("title " + std::to_string(slot)); }
    void viewHeadingChanged(int slot) override { views.push_back("heading " + std::to_string(slot)); }
    void viewRedraw(int slot) override { views.push_back("redraw " + std::to_string(slot)); }
    int viewWindowState(int slot) override;
    void viewSetWindowState(int slot, int state) override;
    void countersChanged() override { views.push_back("counters"); }
    void commandStatesChanged() override { views.push_back("commands"); }
    void recentFilesChanged() override { views.push_back("recent"); }
    bool libraryInfo(int slot) override;

    // The texts of all messages shown so far.
    std::vector<std::string> messageTexts() const;
};

}  // namespace trovel::test
