// The Host: everything that asks, tells or shows. The desktop program implements it with real
// widgets, trovel-cli with fixed answers, and the tests with a scripted double. Core never
// blocks on a person except through these calls.
//
// Every text passed here is UTF-8 for people; content (Shift-JIS) is converted by the caller.
#pragma once

#include <optional>
#include <string>

namespace trovel {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Common file dialogs. filterIndex chooses an entry 1..7 of the file-type list.
struct FileDialogRequest {
    std::string title;  // "" = the system's default title
    int filterIndex = 6;
    std::string initialDir;  // native path
    std::string fileName;    // proposed name
    bool multiSelect = false;
    int helpContext = 0;
};

// Window placement in twips; state 0 normal, 1 minimised, 2 maximised.
struct Placement {
    int left = 0, top = 0, width = 0, height = 0, state = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // A message box. An empty title means "Trovel for Windows". defaultButton counts the
    // buttons from 1.
    virtual Answer message(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           int defaultButton = 1, const std::string& title = {});
    // A text input box; nothing when cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& initial);
    // The open dialog returns a file specification (see filespec.h); the save dialog a path.
    virtual std::optional<std::string> openFiles(const FileDialogRequest& request);
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request);
    virtual std::optional<std::string> pickDirectory(const std::string& initialDir);

    // The status bar's progress box.
    virtual void progressShow() { }
    virtual void progressSet(int /*percent*/) { }
    virtual void progressFinish() { }

    // Plays a wave file (a full path) asynchronously; silent when it cannot.
    virtual void playSound(const std::string& /*file*/) { }

    // The hourglass pointer.
    virtual void beginWait() { }
    virtual void endWait() { }
    // Repaints the toolbar, the status bar and every child window at once (after a dialog
    // covered them, before a long operation that keeps the event loop from doing it).
    virtual void repaintWindows() { }

    // Today's date as yyyy/mm/dd ($TROVEL_TODAY when set).
    virtual std::string today();

    // Screen size and the main window's current placement, in twips.
    virtual Placement screenTwips() { return {0, 0, 1024 * 15, 768 * 15, 0}; }
    virtual Placement mainPlacement() { return {}; }
    // The main window's left and top edges with the width and height of its inner area.
    virtual Placement mainInner() { return mainPlacement(); }

    // Views of document slots. viewCreate returns false when the window could not be built
    // (lack of memory).
    virtual bool viewCreate(int /*slot*/) { return true; }
    virtual void viewClose(int /*slot*/) { }
    virtual void viewTitleChanged(int /*slot*/) { }
    virtual void viewHeadingChanged(int /*slot*/) { }
    virtual void viewRedraw(int /*slot*/) { }
    virtual int viewWindowState(int /*slot*/) { return 0; }
    virtual void viewSetWindowState(int /*slot*/, int /*state*/) { }
    // The status bar's counters, the enabling of commands and the recent-file items need
    // refreshing.
    virtual void countersChanged() { }
    virtual void commandStatesChanged() { }
    virtual void recentFilesChanged() { }

    // The library information dialog, modal, for a slot: true when the user confirmed it.
    virtual bool libraryInfo(int /*slot*/) { return false; }
};

// The Host in use; a silent one that takes every default answer until a front end sets its own.
Host& host();
void SetHost(Host* h);

// Shows the hourglass for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() : WaitCursor(host()) { }
    explicit WaitCursor(Host& h) : host_(h) { host_.beginWait(); }
    ~WaitCursor() { host_.endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host_;
};

// The status-bar progress box of one long operation: shown at 0% on construction, redrawn
// only when the whole percentage changes, finished on finish() or destruction.
class Progress {
public:
    Progress() : Progress(host()) { }
    explicit Progress(Host& h);
    ~Progress() { finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void set(int percent);
    // Shows done / total as a whole percentage (rounded, ties to even, at most 100). Cheap to
    // call for every line: the percentage is worked out only when it can have changed.
    void count(long long done, long long total)
    {
        if (done >= next_) recount(done, total);
    }
    void finish();
    // The smallest `done` at which count() can show another percentage.
    long long nextCount() const { return next_; }

private:
    Host& host_;
    int shown_ = 0;
    bool open_ = true;
    void recount(long long done, long long total);
    long long next_ = 0;  // the smallest `done` whose percentage differs from shown_
};

// Collects the first error of an operation, which goes on with its next step, and reports it
// once at the end in a plain message box.
class ErrorTrap {
public:
    void note(const std::string& text)
    {
        if (first_.empty()) first_ = text;
    }
    bool any() const { return !first_.empty(); }
    const std::string& text() const { return first_; }
    // Shows the first error, if any, and clears it.
    void report();

private:
    std::string first_;
};

}  // namespace trovel
