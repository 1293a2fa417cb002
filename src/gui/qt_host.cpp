#include "gui/qt_host.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

#include "gui/text.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

const char* kProgramTitle = "Trovel for Windows";

QMessageBox::Icon ToQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtHost::QtHost(QWidget* mainWindow) : main_(mainWindow) {}
QtHost::~QtHost() = default;

Answer QtHost::message(const std::string& text, Buttons buttons, Icon icon, int defaultButton,
                       const std::string& title)
{
    QMessageBox box(ToQt(icon), title.empty() ? QString::fromUtf8(kProgramTitle) : FromUtf8(title),
                    FromUtf8(text), QMessageBox::NoButton, main_);
    struct Choice {
        QString caption;
        QMessageBox::ButtonRole role;
        Answer answer;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok}}; break;
    case Buttons::OkCancel:
        choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok},
                   {QString::fromUtf8("ｷｬﾝｾﾙ"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        choices = {{QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole, Answer::No}};
        break;
    case Buttons::YesNoCancel:
        choices = {{QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole, Answer::Yes},
                   {QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole, Answer::No},
                   {QString::fromUtf8("ｷｬﾝｾﾙ"), QMessageBox::RejectRole, Answer::Cancel}};
        break;
    }
    std::vector<QPushButton*> pushed;
    for (const Choice& c : choices) pushed.push_back(box.addButton(c.caption, c.role));
    const std::size_t def = defaultButton >= 1 && static_cast<std::size_t>(defaultButton) <= pushed.size()
                                ? static_cast<std::size_t>(defaultButton - 1)
                                : 0;
    box.setDefaultButton(pushed[def]);
    // Escape answers like the last button of a question (No or Cancel), or OK.
    box.setEscapeButton(pushed.back());
    box.exec();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return choices[i].answer;
    return choices.back().answer;
}

std::optional<std::string> QtHost::inputBox(const std::string& prompt, const std::string& title,
                                            const std::string& initial)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(main_, title.empty() ? QString::fromUtf8(kProgramTitle) : FromUtf8(title),
                              FromUtf8(prompt), QLineEdit::Normal, FromUtf8(initial), &ok);
    if (!ok) return std::nullopt;
    return ToStd(answer);
}

void QtHost::playSound(const std::string& file)
{
    // A sound effect that failed stays failed, so each play gets a fresh one; finished ones
    // are dropped on the next play.
    std::erase_if(sounds_, [](const std::unique_ptr<QSoundEffect>& s) {
        return !s->isPlaying() && s->status() != QSoundEffect::Loading;
    });
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(FromUtf8(file)));
    QSoundEffect* raw = effect.get();
    QObject::connect(raw, &QSoundEffect::statusChanged, raw, [raw] {
        if (raw->status() == QSoundEffect::Ready) raw->play();
    });
    if (raw->status() == QSoundEffect::Ready) raw->play();
    sounds_.push_back(std::move(effect));
}

void QtHost::beginWait()
{
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtHost::endWait()
{
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

Placement QtHost::screenTwips()
{
    const QScreen* s = main_ && main_->screen() ? main_->screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
    return {0, 0, ToTwips(r.width()), ToTwips(r.height()), 0};
}

Placement QtHost::mainPlacement()
{
    if (!main_) return {};
    const QRect g = main_->normalGeometry().isValid() ? main_->normalGeometry() : main_->geometry();
    const int state = main_->isMinimized() ? 1 : main_->isMaximized() ? 2 : 0;
    return {ToTwips(g.x()), ToTwips(g.y()), ToTwips(g.width()), ToTwips(g.height()), state};
}

}  // namespace trovel::gui
