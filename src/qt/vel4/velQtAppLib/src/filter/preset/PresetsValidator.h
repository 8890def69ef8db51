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
// ignored). A taken name is only intermediate, so that the user can go on
// typing; without a presets controller no name is acceptable.
class PresetsValidator : public QRegularExpressionValidator {
    Q_OBJECT
    Q_MOC_INCLUDE("filter/preset/PresetsController.h")
    Q_PROPERTY(ui::preset::PresetsController* presetsController READ presetsController WRITE setPresetsController NOTIFY
                   presetsControllerChanged)
    // The lower-case name of the preset being renamed, which it may keep.
    Q_PROPERTY(QString selfCheckName READ selfCheckName WRITE setSelfCheckName)

public:
    explicit PresetsValidator(QObject* parent = nullptr);

    PresetsController* presetsController() const;
    void setPresetsController(PresetsController* controller);
    QString selfCheckName() const { return m_selfCheckName; }
    void setSelfCheckName(const QString& name) { m_selfCheckName = name; }

    State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    void presetsControllerChanged();

private:
    QPointer<PresetsController> m_presetsController;
    QString m_selfCheckName;
};

} // namespace ui::preset
