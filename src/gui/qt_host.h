// The desktop program's Host: real message boxes, dialogs, sounds and the wait cursor.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "core/platform/host.h"

class QWidget;
class QSoundEffect;

namespace trovel::gui {

class QtHost : public Host {
public:
    explicit QtHost(QWidget* mainWindow = nullptr);
    ~QtHost() override;
    void setMainWindow(QWidget* w) { main_ = w; }

    Answer message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                   const std::string& title) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void playSound(const std::string& file) override;
    void beginWait() override;
    void endWait() override;
    Placement screenTwips() override;
    Placement mainPlacement() override;

private:
    QWidget* main_;
    std::vector<std::unique_ptr<QSoundEffect>> sounds_;
    int waitDepth_ = 0;
};

}  // namespace trovel::gui
