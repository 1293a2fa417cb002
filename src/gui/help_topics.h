// The help topics compiled into the program: the contents page, help on help, and a topic for
// every help context number that a dialog or command sets, plus the general topics a user needs.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace trovel::gui {

struct HelpTopic {
    int context;  // the help context number; 0 for a topic without one
    QString id;   // the name in internal links: "topic:" + id
    QString title;
    QStringList keywords;  // entries of the keyword search
    QString html;          // the whole page, title heading and related links included
};

// The id of the contents page and of the help on help.
inline constexpr const char* kContentsTopicId = "contents";
inline constexpr const char* kHelpOnHelpTopicId = "helponhelp";

// Every topic, the contents page first.
const QList<HelpTopic>& HelpTopics();

// The topic of a context number (nullptr when none; 0 finds nothing).
const HelpTopic* FindHelpTopic(int context);

// The topic of an id (nullptr when none).
const HelpTopic* FindHelpTopicById(const QString& id);

}  // namespace trovel::gui
