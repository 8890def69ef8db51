#pragma once

#include <QPointer>
#include <QRegularExpressionValidator>
#include <QString>

namespace ui::preset {

class PresetsController;

inline constexpr int kMaxPresetNameLength = 100;

// A name from a file made one that the rules below accept: each character
// they do not allow becomes "_", and the name is cut to the length.
QString validPresetName(const QString& name, int length = kMaxPresetNameLength);

// A preset name: 1 to 100 letters, digits, underscores, blanks and the
// characters ~ ! # $ & + ' , ( ) [ ] -, that no other preset has (letter case
// ignored), and not blanks alone. A taken or blank name is only
// intermediate, so that the user can go on typing; without a presets
// controller no name is acceptable.
//
// A field refuses an edit that its validator finds invalid, without a word.
// With `leavesOutRefused` set, the characters a name cannot hold are taken
// out of the text instead, and named in `leftOut`, so that a field can say
// what it dropped from a typed or pasted name.
class PresetsValidator : public QRegularExpressionValidator {
    Q_OBJECT
    Q_MOC_INCLUDE("preset/PresetsController.h")
    Q_PROPERTY(ui::preset::PresetsController* presetsController READ presetsController WRITE setPresetsController NOTIFY
                   presetsControllerChanged)
    // The lower-case name of the preset being renamed, which it may keep.
    Q_PROPERTY(QString selfCheckName READ selfCheckName WRITE setSelfCheckName)
    // The characters left out since the last `forgetLeftOut`, each once, in
    // the order they came.
    Q_PROPERTY(QString leftOut READ leftOut NOTIFY leftOutChanged)

public:
    explicit PresetsValidator(QObject* parent = nullptr);

    PresetsController* presetsController() const;
    void setPresetsController(PresetsController* controller);
    QString selfCheckName() const { return m_selfCheckName; }
    void setSelfCheckName(const QString& name) { m_selfCheckName = name; }
    bool leavesOutRefused() const { return m_leavesOutRefused; }
    void setLeavesOutRefused(bool leaveOut) { m_leavesOutRefused = leaveOut; }
    QString leftOut() const { return m_leftOut; }
    // For a new field: nothing has been left out of it yet.
    void forgetLeftOut();

    State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    void presetsControllerChanged();
    void leftOutChanged();

private:
    // Takes the refused characters out of the input, keeping the cursor on
    // the same character, and notes them.
    void leaveOutRefused(QString& input, int& pos) const;

    QPointer<PresetsController> m_presetsController;
    QString m_selfCheckName;
    bool m_leavesOutRefused = false;
    // Written while validating, which QValidator declares const.
    mutable QString m_leftOut;
};

} // namespace ui::preset
