#include "gui/frm_about.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "core/platform/host.h"
#include "gui/dialog_convention.h"
#include "gui/toolbar_art.h"
#include "gui/twips.h"

namespace trovel::gui {

namespace {

// Geometry in twips (15 to a pixel at 96 dpi).
constexpr int kWidth = 5550;
constexpr int kHeight = 2190;
constexpr int kMargin = 240;
constexpr int kIconSize = 480;  // 32 x 32 pixels
constexpr int kTextLeft = 1080;
constexpr int kLine1Top = 240;
constexpr int kLine2Top = 600;
constexpr int kRuleTop = 1140;
constexpr int kRuleLeft = kMargin;
constexpr int kRuleRight = kWidth - kMargin;
constexpr int kRuleOffset = 15;  // the white line: this much lower and further out on each side
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 390;
constexpr int kButtonTop = 1500;
constexpr int kTickMs = 100;

QRect Twips(int left, int top, int width, int height)
{
    return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

QLabel* BoldLabel(const QString& text, int left, int top, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->adjustSize();
    label->move(ToPixels(left), ToPixels(top));
    return label;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      bounce_(0, 0, 0, 0)
{
    setWindowTitle(QString::fromUtf8("バージョン情報"));
    setModal(true);
    setFixedSize(ToPixels(kWidth), ToPixels(kHeight));

    Label1_ = BoldLabel(QStringLiteral("Trovel for Windows"), kTextLeft, kLine1Top, this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = BoldLabel(QString::fromUtf8("Ver2.10 (16bit版)"), kTextLeft, kLine2Top, this);
    Label2_->setObjectName(QStringLiteral("Label2"));

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(Twips(kMargin, kMargin, kIconSize, kIconSize));
    const qreal ratio = devicePixelRatioF();
    QPixmap icon = ProgramIcon(qRound(Image1_->width() * ratio));
    icon.setDevicePixelRatio(ratio);
    Image1_->setPixmap(icon);
    Image1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(Twips(kWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    // The icon passes over the texts but behind the button, which stays usable.
    cmdOK_->raise();
    cmdOK_->setFocus();

    // The icon moves inside the dialog's inner area, counted in twips of the real size.
    bounce_ = AboutBounce(ToTwips(width()), ToTwips(height()), ToTwips(Image1_->width()), ToTwips(Image1_->height()),
                          ToTwips(Image1_->x()), ToTwips(Image1_->y()));

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(kTickMs);
    connect(Timer1_, &QTimer::timeout, this, &frmAbout::Timer1_Timer);

    PlaceOverMain(this);
}

void frmAbout::ShowModal(QWidget* parent)
{
    frmAbout box(parent);
    box.exec();
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Timer1_->start();
}

void frmAbout::hideEvent(QHideEvent* event)
{
    Timer1_->stop();
    QDialog::hideEvent(event);
}

void frmAbout::MoveIcon()
{
    bounce_.tick();
    // Rounding twips to pixels must not push the icon a pixel out of the dialog either.
    const int x = std::clamp(ToPixels(bounce_.left()), 0, std::max(0, width() - Image1_->width()));
    const int y = std::clamp(ToPixels(bounce_.top()), 0, std::max(0, height() - Image1_->height()));
    Image1_->move(x, y);
}

void frmAbout::Timer1_Timer()
{
    std::string error;
    try {
        MoveIcon();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "予期しないエラーが発生しました。";
    }
    // Stopped before the message, whose own event loop would otherwise go on ticking.
    Timer1_->stop();
    host().message(error);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const int y = ToPixels(kRuleTop);
    // Flat ends, so that each line ends exactly where it is drawn to.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), ToPixels(30), Qt::SolidLine, Qt::FlatCap));  // 2 pixels at 96 dpi
    p.drawLine(ToPixels(kRuleLeft), y, ToPixels(kRuleRight), y);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
    const int yWhite = ToPixels(kRuleTop + kRuleOffset);
    p.drawLine(ToPixels(kRuleLeft - kRuleOffset), yWhite, ToPixels(kRuleRight + kRuleOffset), yWhite);
}

}  // namespace trovel::gui
