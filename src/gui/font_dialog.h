// The font dialog of the two font commands: the installed families, the style (標準, 斜体, 太字,
// 太字 斜体, made by the font engine where a family has no such face), the size in points, the
// effects strike-out and underline, the colour, a sample, and OK, Cancel and a help button.
// Only an installed family can be chosen.
#pragma once

#include <QDialog>
#include <optional>

#include "core/app/font_command.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace trovel::gui {

class frmFont : public QDialog {
    Q_OBJECT
public:
    // Preset from `preset`; the printing font lists scalable families only, as bitmap fonts do
    // not scale to a printer.
    frmFont(const FontRecord& preset, FontRecordKind kind, QWidget* parent = nullptr);

    // The record as the controls show it now: the family, the size rounded to whole points,
    // the styles and the colour.
    FontRecord chosen() const;

    QLineEdit* familyEdit() const { return familyEdit_; }
    QListWidget* familyList() const { return families_; }
    QListWidget* styleList() const { return styles_; }
    QLineEdit* sizeEdit() const { return sizeEdit_; }
    QListWidget* sizeList() const { return sizes_; }
    QCheckBox* strikeOutBox() const { return strikeOut_; }
    QCheckBox* underlineBox() const { return underline_; }
    QComboBox* colourBox() const { return colours_; }
    QLabel* sample() const { return sample_; }
    QPushButton* helpButton() const { return help_; }

    // Shows the dialog modally: the chosen record, or nothing when it was cancelled.
    static std::optional<FontRecord> Choose(const FontRecord& preset, FontRecordKind kind, QWidget* parent);

    // OK: refused with a message while the name is not an installed family or the size is not
    // a number from 1 to 999.
    void accept() override;

private:
    // The installed family the name edit names (without regard to case), or "".
    QString familyNamed() const;
    double sizeValue() const;
    void familyEdited(const QString& text);
    void fillSizes();
    void updateSample();

    QLineEdit* familyEdit_ = nullptr;
    QListWidget* families_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colours_ = nullptr;
    QLabel* sample_ = nullptr;
    QPushButton* help_ = nullptr;
    bool syncing_ = false;
};

}  // namespace trovel::gui
