/*
 * Lets the user pick a font record and shows a live sample of it. The constructor builds the
 * controls, applies the preset while no change handler is connected, and only then connects them.
 * Typing a family selects it in the list, refills the sizes and redraws the sample; picking from a
 * list writes back to the edit. The controls hold the whole state: chosen() reads them into a
 * record, both for the sample and for the caller after OK. accept() is the gate that keeps an
 * unknown family or a bad size from leaving the dialog.
 */
#include "gui/font_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/platform/host.h"
#include "core/text/sjis.h"
#include "gui/colours.h"
#include "gui/dialog_convention.h"
#include "gui/fonts.h"
#include "gui/help_window.h"
#include "gui/text.h"

namespace trovel::gui {

namespace {

// Shared by the check in accept() and the clamp in chosen(); the message in accept() spells the
// limit out, so change both together.
constexpr int kMaxSize = 999;

// The styles in the order of the list: bold, italic.
struct StyleChoice {
    const char* name;
    bool bold, italic;
};
// The row number is also the index: bold counts 2 and italic 1. The constructor computes the row
// that way and chosen() indexes this table by it, so the order must stay.
const StyleChoice kStyles[] = {
    {"標準", false, false}, {"斜体", false, true}, {"太字", true, false}, {"太字 斜体", true, true}};

// The colours a font may take; the palette's window-text colour comes first as 自動.
struct ColourChoice {
    const char* name;
    QColor rgb;
};
const ColourChoice kColours[] = {
    {"黒", QColor(0, 0, 0)},           {"栗色", QColor(128, 0, 0)},     {"緑", QColor(0, 128, 0)},
    {"オリーブ", QColor(128, 128, 0)}, {"紺", QColor(0, 0, 128)},       {"紫", QColor(128, 0, 128)},
    {"青緑", QColor(0, 128, 128)},     {"灰色", QColor(128, 128, 128)}, {"銀色", QColor(192, 192, 192)},
    {"赤", QColor(255, 0, 0)},         {"黄緑", QColor(0, 255, 0)},     {"黄", QColor(255, 255, 0)},
    {"青", QColor(0, 0, 255)},         {"赤紫", QColor(255, 0, 255)},   {"水色", QColor(0, 255, 255)},
    {"白", QColor(255, 255, 255)},
};

// drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so the
// frame is shrunk to 23 x 13 to keep its right and bottom edges inside the 24 x 14 pixmap.
QIcon Swatch(const QColor& c)
{
    QPixmap p(24, 14);
    p.fill(c);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return QIcon(p);
}

// The 'g' format drops trailing zeros, so 12.0 becomes "12" and matches the whole-number entries
// of the size list exactly; 10.5 stays "10.5".
QString Size(double points) { return QString::number(points, 'g', 4); }

}  // namespace

frmFont::frmFont(const FontRecord& preset, FontRecordKind kind, QWidget* parent) : QDialog(parent)
{
    WaitCursor wait;
    setWindowTitle(QString::fromUtf8(kind == FontRecordKind::Print ? "印刷フォントの選択" : "フォント"));
    auto* grid = new QGridLayout;

    familyEdit_ = new QLineEdit(this);
    families_ = new QListWidget(this);
    // This list decides what can be chosen: familyNamed() searches it and not the font database,
    // so a family skipped here is refused by accept() even when its name is typed.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        if (kind == FontRecordKind::Print && !QFontDatabase::isScalable(family)) continue;
        families_->addItem(family);
    }
    styles_ = new QListWidget(this);
    for (const StyleChoice& s : kStyles) styles_->addItem(QString::fromUtf8(s.name));
    sizeEdit_ = new QLineEdit(this);
    sizes_ = new QListWidget(this);
    auto* familyLabel = new QLabel(QString::fromUtf8("フォント名(&F):"), this);
    auto* styleLabel = new QLabel(QString::fromUtf8("スタイル(&Y):"), this);
    auto* sizeLabel = new QLabel(QString::fromUtf8("サイズ(&S):"), this);
    familyLabel->setBuddy(familyEdit_);
    styleLabel->setBuddy(styles_);
    sizeLabel->setBuddy(sizeEdit_);
    grid->addWidget(familyLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(familyEdit_, 1, 0);
    grid->addWidget(sizeEdit_, 1, 2);
    grid->addWidget(families_, 2, 0);
    // The style column has no edit above its list, so the list spans both rows.
    grid->addWidget(styles_, 1, 1, 2, 1);
    grid->addWidget(sizes_, 2, 2);
    // The style and size columns are as wide as their entries; the family list takes the rest.
    const QFontMetrics fm(font());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the longest style name, two average characters of padding and a scroll bar; a
    // longer name in kStyles needs a new measure here.
    styles_->setFixedWidth(fm.horizontalAdvance(QString::fromUtf8("太字 斜体")) + 2 * fm.averageCharWidth() +
                           scrollBar);
    sizes_->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000")) + 2 * fm.averageCharWidth() + scrollBar);
    sizeEdit_->setFixedWidth(sizes_->width());
    families_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("M")) * 22);
    grid->setColumnStretch(0, 1);

    auto* effects = new QGroupBox(QString::fromUtf8("文字飾り"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    strikeOut_ = new QCheckBox(QString::fromUtf8("取り消し線(&K)"), effects);
    underline_ = new QCheckBox(QString::fromUtf8("下線(&U)"), effects);
    colours_ = new QComboBox(effects);
    auto* colourLabel = new QLabel(QString::fromUtf8("色(&C):"), effects);
    colourLabel->setBuddy(colours_);
    // The item data is the colour as an int, the form in which findData() looks up the preset and
    // chosen() reads it back. This entry stores the window-text constant and not the palette's
    // present colour, which only its swatch shows.
    colours_->addItem(Swatch(QApplication::palette().color(QPalette::WindowText)), QString::fromUtf8("自動"),
                      static_cast<int>(kWindowTextColour));
    for (const ColourChoice& c : kColours)
        colours_->addItem(Swatch(c.rgb), QString::fromUtf8(c.name), static_cast<int>(ToBgr(c.rgb)));
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(colourLabel);
    effectsLayout->addWidget(colours_);
    effectsLayout->addStretch(1);

    auto* sampleBox = new QGroupBox(QString::fromUtf8("サンプル"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sample_ = new QLabel(QString::fromUtf8("Aaあぁアァ亜宇"), sampleBox);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(200, 60);
    sampleLayout->addWidget(sample_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sampleBox, 1);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    help_ = buttons->button(QDialogButtonBox::Help);
    help_->setText(QString::fromUtf8("ヘルプ(&H)"));
    const int context = FontHelpContext(kind);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmFont::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmFont::reject);
    // The context is captured by value because the constructor's local is gone by the time the
    // button is clicked.
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [context] { HelpWindow::instance()->showContext(context); });
    BindHelpKey(this, context);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    // The preset.
    const QFont font = RecordQFont(preset);
    // This call selects the family in the list, but it runs while the edit is still empty and so
    // fills in the standard sizes. fillSizes() is called again below, once the edit names the
    // family.
    familyEdited(font.family());
    familyEdit_->setText(font.family());
    // Bold and italic together give 2 + 1 = 3, the last row of kStyles.
    styles_->setCurrentRow((preset.bold ? 2 : 0) + (preset.italic ? 1 : 0));
    fillSizes();
    sizeEdit_->setText(Size(preset.size > 0 ? preset.size : kSystemFontSize));
    // fillSizes() ran before the size was set, so the matching row is selected here. A size that
    // the list lacks stays in the edit alone.
    if (const auto found = sizes_->findItems(sizeEdit_->text(), Qt::MatchExactly); !found.isEmpty())
        sizes_->setCurrentItem(found.front());
    strikeOut_->setChecked(preset.strikethru);
    underline_->setChecked(preset.underline);
    int at = colours_->findData(static_cast<int>(preset.colour));
    if (at < 0) {
        // A colour of QX.INI that the list does not hold stays choosable.
        colours_->addItem(Swatch(FromBgr(preset.colour)), QString::fromUtf8("設定ファイルの色"),
                          static_cast<int>(preset.colour));
        at = colours_->count() - 1;
    }
    colours_->setCurrentIndex(at);

    // textEdited fires for typing only, not for setText(), so a name written by the list handler
    // below does not come back through familyEdited().
    connect(familyEdit_, &QLineEdit::textEdited, this, &frmFont::familyEdited);
    connect(families_, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        // Without the flag, typing the first letters of a name would select a family and this
        // handler would at once replace the letters with its full name. The text is empty when the
        // list has no current item.
        if (syncing_ || family.isEmpty()) return;
        familyEdit_->setText(family);
        fillSizes();
        updateSample();
    });
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& size) {
        if (syncing_ || size.isEmpty()) return;
        sizeEdit_->setText(size);
        updateSample();
    });
    connect(sizeEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Selecting the matching row must not reach the handler above, which would write the text
        // back into the edit while the user types.
        const QSignalBlocker block(sizes_);
        const auto found = sizes_->findItems(text, Qt::MatchExactly);
        if (found.isEmpty()) sizes_->clearSelection();
        else sizes_->setCurrentItem(found.front());
        updateSample();
    });
    connect(styles_, &QListWidget::currentRowChanged, this, &frmFont::updateSample);
    connect(strikeOut_, &QCheckBox::toggled, this, &frmFont::updateSample);
    connect(underline_, &QCheckBox::toggled, this, &frmFont::updateSample);
    connect(colours_, &QComboBox::currentIndexChanged, this, &frmFont::updateSample);
    // The earlier call, made through familyEdited(), ran before style, size and colour were set;
    // this one shows the complete preset.
    updateSample();
    familyEdit_->setFocus();
    familyEdit_->selectAll();
    PlaceOverMain(this);
}

void frmFont::familyEdited(const QString& text)
{
    // The list follows the name typed: the first family that begins with it.
    syncing_ = true;
    // A full match, without regard to case, goes before a longer name that merely begins with the
    // text.
    const auto exact = families_->findItems(text, Qt::MatchFixedString);
    const auto starts = exact.isEmpty() ? families_->findItems(text, Qt::MatchStartsWith) : exact;
    // Every name starts with the empty string, so without the first test clearing the edit would
    // jump to the first family. When nothing matches, the list keeps its old row, which is why
    // familyNamed() goes by the edit.
    if (!text.isEmpty() && !starts.isEmpty()) {
        families_->setCurrentItem(starts.front());
        families_->scrollToItem(starts.front(), QAbstractItemView::PositionAtTop);
    }
    syncing_ = false;
    fillSizes();
    updateSample();
}

QString frmFont::familyNamed() const
{
    // Returns the list's own spelling: " ipagothic " gives "IPAGothic" if that family is listed.
    const auto found = families_->findItems(familyEdit_->text().trimmed(), Qt::MatchFixedString);
    return found.isEmpty() ? QString() : found.front()->text();
}

double frmFont::sizeValue() const
{
    bool ok = false;
    const double v = sizeEdit_->text().trimmed().toDouble(&ok);
    // Text that is no number counts as 0, which accept() refuses because it is below 1.
    return ok ? v : 0;
}

void frmFont::fillSizes()
{
    const QString family = familyNamed();
    // Scalable families, and a name not yet complete, get the standard sizes; a bitmap family
    // offers just the sizes it has.
    QList<int> sizes = family.isEmpty() || QFontDatabase::isScalable(family) ? QFontDatabase::standardSizes()
                                                                             : QFontDatabase::pointSizes(family);
    if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
    // Clearing and reselecting would otherwise fire the size handler, which could overwrite the
    // size in the edit and redraw the sample midway.
    const QSignalBlocker block(sizes_);
    const QString current = sizeEdit_->text();
    sizes_->clear();
    for (int s : sizes) sizes_->addItem(QString::number(s));
    if (const auto found = sizes_->findItems(current, Qt::MatchExactly); !found.isEmpty())
        sizes_->setCurrentItem(found.front());
}

void frmFont::updateSample()
{
    const FontRecord r = chosen();
    QFont f = RecordQFont(r);
    // While the name is incomplete the sample falls back to the dialog's own font, styles and size
    // included; the chosen colour still applies.
    if (familyNamed().isEmpty()) f = font();
    sample_->setFont(f);
    QPalette p = sample_->palette();
    p.setColor(QPalette::WindowText, FromBgr(r.colour, QApplication::palette().color(QPalette::WindowText)));
    sample_->setPalette(p);
}

FontRecord frmFont::chosen() const
{
    FontRecord r;
    r.name = ToStd(familyNamed());
    const double size = sizeValue();
    // The sample calls this while the user types, so the size may be out of range here: an empty
    // edit gives 0 and becomes 1, and 5000 becomes 999. After OK, accept() has already checked the
    // range.
    r.size = static_cast<int>(std::clamp<long long>(sj::RoundHalfEven(size), 1, kMaxSize));
    // currentRow() is -1 until a row is set, as in the first sample drawn from the constructor;
    // that counts as the plain style.
    const int style = std::max(0, styles_->currentRow());
    r.bold = kStyles[style].bold;
    r.italic = kStyles[style].italic;
    r.strikethru = strikeOut_->isChecked();
    r.underline = underline_->isChecked();
    r.colour = static_cast<Colour>(colours_->currentData().toInt());
    return r;
}

void frmFont::accept()
{
    if (familyNamed().isEmpty()) {
        host().message("その名前のフォントはありません。\nフォントの一覧から選んでください。", Buttons::Ok,
                       Icon::Exclamation);
        familyEdit_->setFocus();
        return;
    }
    const double size = sizeValue();
    // Tested before rounding, so 0.6 and 999.4 are both refused. The negated form also refuses
    // "nan", since every comparison with it is false.
    if (!(size >= 1 && size <= kMaxSize)) {
        host().message("サイズは 1 から 999 までの数値で指定してください。", Buttons::Ok, Icon::Exclamation);
        sizeEdit_->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<FontRecord> frmFont::Choose(const FontRecord& preset, FontRecordKind kind, QWidget* parent)
{
    frmFont dialog(preset, kind, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog is hidden but not yet destroyed after exec(), so its controls can still be read.
    return dialog.chosen();
}

}  // namespace trovel::gui
