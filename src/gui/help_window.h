// The help window: one top-level, non-modal window over the compiled-in help topics, with the
// contents, a keyword search, back and forward, and links between topics ("topic:<id>").
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace trovel::gui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The one help window, created on first use; it lives for the run.
    static HelpWindow* instance();

    void showContents();            // help command 3
    void showKeywordSearch();       // the keyword search (command &H105 with an empty keyword)
    void showHelpOnHelp();          // command 4
    void showContext(int context);  // a numbered topic; an unknown number shows the contents

    // The id of the topic on show ("" before the first one), and whether the keyword search is
    // on show instead.
    QString currentTopicId() const;
    bool keywordSearchShown() const;

private:
    HelpWindow();

    struct KeywordEntry {
        QString keyword;
        QString folded;   // the keyword as the filter compares it
        QStringList ids;  // the topics that list it, in topic order
    };

    void bringUp();
    // Makes the window a window of `dialog` (nullptr: a window of its own), keeping its place.
    void followDialog(QWidget* dialog);
    void openTopic(const QString& id);
    void goBack();
    void goForward();
    void updateState();
    void filterKeywords(const QString& text);
    void showTopicsOfKeyword();
    void openChosenTopic();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<KeywordEntry> keywords_;
    QPushButton* contentsButton_;
    QPushButton* keywordButton_;
    QPushButton* backButton_;
    QPushButton* forwardButton_;
    QStackedWidget* pages_;
    QTextBrowser* browser_;
    QWidget* keywordPage_;
    QLineEdit* keywordEdit_;
    QListWidget* keywordList_;
    QListWidget* topicList_;
};

// F1 in a dialog opens the help topic of its context number.
void BindHelpKey(QWidget* dialog, int context);

}  // namespace trovel::gui
