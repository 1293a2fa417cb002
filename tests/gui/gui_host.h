// The real desktop Host with its modal questions answered by a script, so that gui tests can
// drive the main window without blocking.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt_host.h"

namespace trovel::test {

class GuiHost : public gui::QtHost {
public:
    GuiHost() { SetHost(this); }
    ~GuiHost() override { SetHost(nullptr); }

    std::deque<Answer> answers;
    std::vector<std::string> messages;
    std::vector<std::string> sounds;
    // Answers of the file dialogs; without one a file dialog counts as cancelled.
    std::deque<std::optional<std::string>> openAnswers, saveAnswers, directoryAnswers;
    std::vector<FileDialogRequest> openRequests;
    // Messages for which this holds are shown in the real, modal message box, for the test to
    // answer through QApplication::activeModalWidget().
    std::function<bool(const std::string&)> realBox;

    std::optional<std::string> openFiles(const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        if (openAnswers.empty()) return std::nullopt;
        auto a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
    std::optional<std::string> saveFile(const FileDialogRequest&) override
    {
        if (saveAnswers.empty()) return std::nullopt;
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }

    // The scripted folder, else the real picker (which a test then drives itself).
    std::optional<std::string> pickDirectory(const std::string& initialDir) override
    {
        if (directoryAnswers.empty()) return QtHost::pickDirectory(initialDir);
        auto a = directoryAnswers.front();
        directoryAnswers.pop_front();
        return a;
    }

    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override
    {
        messages.push_back(text);
        if (realBox && realBox(text)) return QtHost::message(text, buttons, icon, defaultButton, title);
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return Host::message(text, buttons, icon, defaultButton, title);
    }
    void playSound(const std::string& file) override { sounds.push_back(file); }
};

}  // namespace trovel::test
